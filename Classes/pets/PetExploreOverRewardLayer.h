#pragma once

#include "pets/PetExploreData.h"
#include "ui/BaseLayer.h"

#include "cocos2d.h"

namespace spine {
class SkeletonAnimation;
}

// The end of an expedition: the site chest and, when the site had a box, the box chest. A tapped
// chest opens, its reward is rolled, kept due with the site's change in one commit and granted
// through the reward service; the screen goes when no chest is left and the last view closed.
class PetExploreOverRewardLayer : public BaseLayer {
 public:
  static PetExploreOverRewardLayer* create(const PetExploreData& record);

  // Opens the chest under a point of this layer's space; true when one opened.
  bool openAt(const cocos2d::Vec2& point);
  bool hasSiteChest() const { return _hasSiteChest; }
  bool hasBoxChest() const { return _hasBoxChest; }
  spine::SkeletonAnimation* siteChest() const { return _siteChest; }
  spine::SkeletonAnimation* boxChest() const { return _boxChest; }
  // The hit area of a chest in this layer's space.
  static cocos2d::Rect hitArea(spine::SkeletonAnimation* chest);

 private:
  PetExploreOverRewardLayer() = default;
  bool init(const PetExploreData& record);
  spine::SkeletonAnimation* makeChest(const std::string& key, float x);
  void open(bool box);
  void rewardViewClosed();

  int _siteId = 0;
  bool _hasSiteChest = false;
  bool _hasBoxChest = false;
  spine::SkeletonAnimation* _boxChest = nullptr;
  spine::SkeletonAnimation* _siteChest = nullptr;
};

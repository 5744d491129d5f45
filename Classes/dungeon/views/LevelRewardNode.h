#pragma once

#include "dungeon/runtime/LevelRewardSource.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <optional>

namespace cocos2d {
class Label;
}
namespace spine {
class SkeletonAnimation;
}
class GoodsData;

// The small box of the dungeon-entry screen that shows the next floor-milestone reward of the
// chosen difficulty: closed under its goal, glowing once reached; a tap claims it into mode 1.
class LevelRewardNode : public cocos2d::Node {
 public:
  static constexpr const char* kSkeleton = "treasure_clearancebox";
  static constexpr const char* kBagFullTitle = "700068";
  static constexpr int kGoldKey = 101;
  static constexpr int kDiamondKey = 102;
  static constexpr int kClaimSound = 148;

  static LevelRewardNode* create();
  bool init() override;

  void refreshReward(bool initial);
  void receiveReward();

  bool isReady() const { return ready; }
  const std::optional<LevelReward>& getReward() const { return reward; }
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
  cocos2d::Label* getLabel() const { return label; }
  int getRewardGold() const { return rewardGold; }
  int getRewardDiamonds() const { return rewardDiamonds; }
  const cocos2d::Vector<GoodsData*>& getRewardGoods() const { return rewardGoods; }

 private:
  LevelRewardNode() = default;
  void onTrackComplete(int track);
  void showRewardDialog();
  bool contains(const cocos2d::Vec2& worldPoint) const;

  std::optional<LevelReward> reward;
  cocos2d::Vector<GoodsData*> rewardGoods;
  int rewardGold = 0;
  int rewardDiamonds = 0;
  bool ready = false;
  spine::SkeletonAnimation* skeleton = nullptr;
  cocos2d::Label* label = nullptr;
};

#pragma once

#include "cocos2d.h"

namespace spine {
class SkeletonAnimation;
}
class SubDramaData;

// A story paper lying on a floor cell; the hero picks it up by walking onto it.
class DramaObject : public cocos2d::Node {
 public:
  static DramaObject* create(SubDramaData* entry);
  bool init(SubDramaData* entry);

  void setVec(const cocos2d::Vec2& cell) { _cell = cell; }
  const cocos2d::Vec2& getVec() const { return _cell; }
  int getDramaId() const { return _dramaId; }

  // Opens the paper screen, flying from this cell to the hero, takes the paper off the floor and
  // collects its story. Nothing when the store no longer holds the paper.
  void trigger();

  void setVisible(bool visible) override;
  void onEnter() override;

 private:
  DramaObject() = default;

  spine::SkeletonAnimation* _skeleton = nullptr;
  cocos2d::Vec2 _cell;
  int _dramaId = 0;
};

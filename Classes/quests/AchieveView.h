/*
 * Declares a reusable tile node that shows one achievement at a time and can be marked as
 * selected.
 */
#pragma once

#include "cocos2d/scene/Node.h"

class AchieveEntity;
namespace cocos2d {
class Sprite;
}
namespace spine {
class SkeletonAnimation;
}

// One achievement tile: finished or not, collected mark, title and the selection effect.
class AchieveView : public cocos2d::Node {
 public:
  static AchieveView* create();
  ~AchieveView() override;

  const cocos2d::Size& getContentSize() const override;
  void setAchieveEntity(AchieveEntity* entity);
  void setSelected(bool on);
  cocos2d::Sprite* getBanner() const { return banner; }
  spine::SkeletonAnimation* getSelectEffect() const { return selectEffect; }

 private:
  // Retained while shown, and released on replacement or destruction.
  AchieveEntity* entity = nullptr;
  cocos2d::Sprite* banner = nullptr;
  spine::SkeletonAnimation* selectEffect = nullptr;
  // Backs the reference that the const getContentSize returns, hence mutable.
  mutable cocos2d::Size tileSize;
};

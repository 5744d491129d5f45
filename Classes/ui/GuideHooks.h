#pragma once

#include "cocos2d.h"

#include <functional>

// Where the toolkit's widgets hand over to the novice guides. The story subsystem and the dungeon's
// item bar install the handlers; until then no guide is shown.
class GuideHooks {
 public:
  using NoviceGuide = std::function<void(int guideId, const cocos2d::Vec2& worldPoint)>;
  using ItemBarGuide = std::function<void(int guideType)>;

  static void setNoviceGuide(const NoviceGuide& handler);
  static void setItemBarGuide(const ItemBarGuide& handler);

  // Shows the novice guide unless its one-time flag is already set.
  static void showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint);
  static void triggerItemBarGuide(int guideType);
};

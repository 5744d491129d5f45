#pragma once

#include "cocos2d.h"

#include <functional>

// Where the toolkit's widgets hand over to the novice guides. The story subsystem and the dungeon's
// item bar install the handlers; without them no guide is shown.
class GuideHooks {
 public:
  using NoviceGuide = std::function<void(int guideId, const cocos2d::Vec2& worldPoint)>;
  using ItemBarGuide = std::function<void(int guideType)>;
  // A guide that runs `finished` when the player has gone through it.
  using FinishingGuide = std::function<void(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished)>;

  static void setNoviceGuide(const NoviceGuide& handler);
  static void setItemBarGuide(const ItemBarGuide& handler);
  static void setFinishingGuide(const FinishingGuide& handler);

  // Shows the novice guide unless its one-time flag is already set.
  static void showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint);
  // As above, then `finished` once the guide is over; false (and nothing run) when its flag is set.
  // Without a guide screen that can tell its end, the guide is shown as above (or logged) and
  // `finished` runs at once, so nothing waits for an end that never comes.
  static bool showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished);
  // Shows the guide step whatever its flag (the caller has decided), then `finished` as above.
  static void showGuideStep(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished);
  static void triggerItemBarGuide(int guideType);
};

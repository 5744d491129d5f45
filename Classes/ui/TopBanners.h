#pragma once

#include "cocos2d/scene/Node.h"

#include <string>

// The short banners that play at the top middle of the window over whatever is running (the
// check point, an achievement). A banner placed while another is showing goes just below it, so
// neither hides the other.
namespace TopBanners {

inline constexpr float kRise = 300.0f;  // above the window's middle
inline constexpr float kGap = 8.0f;
inline const std::string kCheckPointName = "CheckPointBanner";
inline const std::string kAchievementName = "AchievementBanner";

// The banner's box in window coordinates (its drawn parts and children).
cocos2d::Rect windowBox(const cocos2d::Node* banner);

// Places a banner already added to its parent: at the top middle, or below every banner of the
// running scene whose box it would meet there.
void place(cocos2d::Node* banner);

}  // namespace TopBanners

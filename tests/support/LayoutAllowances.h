#pragma once

// Captions the game's layouts lay on their own button's picture, each named with the rule that puts
// it there; the screens that show them add these to their check.

#include "cocos2d/testing/ScreenCheck.h"

namespace test_support {

// The home's building views: the name stands 5 points below the foot of the square building
// picture, so its upper half lies on the picture's lower edge.
inline void allowHomeNamesOnPictures(cocos2d::testing::ScreenCheck::Expect& expect)
{
  constexpr const char* kFoot = "the name stands 5 points below the foot of the square building picture";
  expect.captionsOnIcons.push_back({"PlaceName", kFoot});
  expect.captionsOnIcons.push_back({"BuildingName", kFoot});
}

// The bag's pages: the naga book's caption is written 22 points below its icon's
// centre, across the lower half; the race page's captions stand 26 points below their buttons' centres, over the foot.
inline void allowBagCaptionsOnPictures(cocos2d::testing::ScreenCheck::Expect& expect)
{
  expect.captionsOnIcons.push_back({"NagaBookCaption", "the caption is written 22 points below the book's centre"});
  expect.captionsOnIcons.push_back(
      {"BagRaceCaption_detailed attributes", "the caption stands 26 points below its button's centre"});
}

}  // namespace test_support

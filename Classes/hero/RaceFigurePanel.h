#pragma once

#include "cocos2d.h"

struct RaceData;
class HeroFigure;

// The turnable race figure with its two arrows and the rating bars, as the recruit view and the
// race attribute details show them.
namespace RaceFigurePanel {

constexpr int kTapSound = 140;

// The facing after one arrow step: front 0 -> side 2 -> back 1 -> other side 3 -> front; -1 outside 0-3.
int nextFacing(int facing);
// Adds the figure at (158, 436) and the arrows at (68, 477) and (238, 472) to board; the figure or null.
HeroFigure* addFigure(cocos2d::Node* board, RaceData* race);
// One rating bar: index 1 attack, 2 survival, 3 function (any other index as 1); value in percent.
cocos2d::Node* createRatingNode(float value, int index);
// The three bars of a race at (274, 518), (274, 468) and (274, 418).
void addRatings(cocos2d::Node* board, const RaceData& race);

}  // namespace RaceFigurePanel

#pragma once

#include "cocos2d.h"

#include <string>

// The pictures of the rune-block colours 1 to 4, shared by every rune-block screen; an empty name
// for any other colour.
namespace runeframes {

constexpr const char* kSheet = "game_ui_runeblock.plist";
constexpr const char* kButtonSheet = "game_ui_runeblock_btn.plist";
constexpr int kClickSound = 140;
constexpr float kTapTravel = 10.0f;

// Scales a label down so that it is at most width points wide (as shown).
void fitWidth(cocos2d::Label* label, float width);
// A cell of a block.
std::string cellFrame(int colour);
// The small swatch of a colour (filters, attribute rows).
std::string swatchFrame(int colour);

}  // namespace runeframes

#pragma once

#include "web/WebTextLine.h"

#include "cocos2d.h"

// A styled web line as a system-font label: its colour ("#rrggbb", white when unreadable), its
// size (18 when not positive; sizeOverride > 0 replaces it) and, when bold, a one-pixel outline in
// its own colour. A width above 0 wraps the text at that width.
namespace StyledLabel {

constexpr const char* kFont = "Helvetica";
constexpr int kDefaultSize = 18;

int sizeOf(const WebTextLine& line, int sizeOverride = 0);
cocos2d::Label* create(const WebTextLine& line, float width = 0, int sizeOverride = 0);

}  // namespace StyledLabel

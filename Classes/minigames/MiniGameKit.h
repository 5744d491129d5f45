#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// Pieces the dungeon event games share: their board texts, the give-up question, the result
// handed to the event that opened them and the note to the event dialog when they leave.
namespace minigame {

constexpr int kScreenZ = 999;
constexpr int kCardSound = 140;
constexpr int kTickSound = 147;
constexpr int kQuitText = 700117;
constexpr float kTapSlop = 10;
constexpr const char* kFont = "font_text_content.fnt";
const cocos2d::Color3B kPanelText(55, 33, 16);
const cocos2d::Color3B kHeaderText(251, 249, 225);

std::string text(int id);
// The list under a key of a table entry; empty when it is missing or no list.
cocos2d::ValueVector listOf(const cocos2d::ValueMap& map, const char* key);
// A label of the board font fitted into the box (never scaled above 1); a line width above 0
// wraps it first.
cocos2d::Label* boardLabel(const std::string& words, const cocos2d::Color3B& colour, const cocos2d::Size& box,
                           float lineWidth = 0);
// The plot result (goods, buffs...) and the event result at the event's cell.
void grantPlotResult(int resultId);
void applyEventResult(int resultId);
// "EVENT_LAYER_SET_VISIBLE" with the flag: the event dialog hides or shows itself.
void setEventDialogVisible(bool visible);
// The give-up question over a game; onQuit runs on confirmation while the game is still shown (it
// may have ended on its own meanwhile), a cancel changes nothing.
void askToQuit(cocos2d::Node* game, const std::function<void()>& onQuit);
// A skeleton of the file pair that plays the animation once, runs done and removes itself; null
// (done not run) when the files are missing.
spine::SkeletonAnimation* playOnce(const std::string& file, const std::string& animation, const std::function<void()>& done);
// World rectangle of a node's bounding box.
cocos2d::Rect worldBox(cocos2d::Node* node);
// A swallowing one-by-one listener bound to the layer's own touch handlers.
void listenTouches(cocos2d::Layer* layer);
// Dims the whole window under a game's panel (added below the layer's other children), so what lies
// beneath shows as behind a dialog.
void veil(cocos2d::Layer* layer);
void playSound(int id);

}  // namespace minigame

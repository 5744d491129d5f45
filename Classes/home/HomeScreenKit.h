#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <string>

// What the home's screens share: labels, tips, buttons made of one frame, the vertical lists
// that hang their rows from the top, the novice-guide steps and tap detection.
namespace HomeScreenKit {

constexpr int kButtonSound = 140;
constexpr int kDialogZ = 999;
constexpr float kTapPoints = 10;
constexpr const char* kTitleFont = "font_title.fnt";
constexpr const char* kTextFont = "font_text_content.fnt";

const cocos2d::Color3B kLight(255, 244, 208);
const cocos2d::Color3B kWhite(245, 245, 245);
const cocos2d::Color3B kDark(57, 42, 4);

cocos2d::Label* label(const char* font, const std::string& text, const cocos2d::Color3B& colour, float scale);
// Shrinks a one-line label to a width, its scale never above cap.
void fitWidth(cocos2d::Label* label, float width, float cap);
// The text of an id in the player's language.
std::string text(int textId);
std::string text(const std::string& textId);
// A one-button tip with the text of an id; a confirmation that runs onConfirm.
void tip(int textId);
void confirm(int textId, std::function<void()> onConfirm);
void playButtonSound();
// Adds a dialog to the running scene at z 999; false when there is none.
bool addToScene(cocos2d::Node* node);
// A menu item whose normal and selected image is one frame, with its own disabled frame.
cocos2d::MenuItemSprite* frameButton(const std::string& frame, const std::string& disabledFrame, std::function<void()> onTap);
// A dimming layer over the whole window.
cocos2d::LayerColor* veil();

// A vertical list of the view size at a position of parent; the returned content layer (anchor (0, 1))
// takes the rows, hung from its top edge.
cocos2d::extension::ScrollView* makeList(cocos2d::Node* parent, const cocos2d::Size& view, const cocos2d::Vec2& position,
                                         cocos2d::extension::ScrollViewDelegate* delegate, cocos2d::Layer*& content);
// Sizes the content (at least the view's height), shows its top, and keeps a saved offset that
// still fits (y at most 0 and above view height - height). Returns the height.
float fitList(cocos2d::extension::ScrollView* list, cocos2d::Layer* content, float height, const cocos2d::Vec2& saved);

// A resource of the home's prices: an item of the bag (its goods view, a tap shows its details), or
// one of the game-state counters 93001-93011 (its own picture). Null when neither is known.
cocos2d::Node* resourceIcon(int resourceId, cocos2d::extension::ScrollView* scrollView);
std::string resourceName(int resourceId);

bool guideDone(int guideId);
// Shows a guide step unless done, then finished (may be empty) once it is over.
void showGuide(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished = {});
// Runs a step after 0.1 s on a node.
void afterGuideDelay(cocos2d::Node* node, std::function<void()> step);

// A touch that counts as a tap while it stays within 10 points of where it began.
struct Tap {
  cocos2d::Vec2 start;
  bool tapping = false;
  void begin(const cocos2d::Vec2& at, bool claimed)
  {
    start = at;
    tapping = claimed;
  }
  // Begins on a row: claimed when the touch lies in the row's box in its parent's space.
  bool beginOn(const cocos2d::Node* row, const cocos2d::Vec2& at)
  {
    const cocos2d::Node* parent = row->getParent();
    const bool inside = parent && row->getBoundingBox().containsPoint(parent->convertToNodeSpace(at));
    begin(at, inside);
    return inside;
  }
  void move(const cocos2d::Vec2& at)
  {
    if (at.distance(start) >= kTapPoints) tapping = false;
  }
  // True when the touch was a tap; clears it.
  bool end()
  {
    const bool was = tapping;
    tapping = false;
    return was;
  }
};

}  // namespace HomeScreenKit

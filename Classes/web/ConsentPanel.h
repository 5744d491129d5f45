#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>
#include <vector>

// What the consent and notice screens share: the dimmed backdrop that takes every touch, the
// grown-button look, and a scrolling column of text that opens at its first line.
namespace consent_panel {

inline const cocos2d::Color3B kTextColour(82, 68, 46);
constexpr int kZOrder = 1000;
constexpr int kButtonSound = 140;

// A black layer at 128 over the window (swallowing every touch) and a grey one at 170.
void addBackdrop(cocos2d::Layer* layer);
// A swallowing listener on the layer itself: touches the buttons miss end here.
cocos2d::EventListenerTouchOneByOne* swallowTouches(cocos2d::Layer* layer);
// The panel sprite centred on the layer.
cocos2d::Sprite* addPanel(cocos2d::Layer* layer, const char* frame);
// The privacy screens' shades over the two ends of the text and their title; gives the shades back.
void addPrivacyDressing(cocos2d::Sprite* panel, cocos2d::Sprite** upperShade, cocos2d::Sprite** lowerShade);
// A frame button; with grow, its pressed image is the frame at 1.1 around the same centre.
cocos2d::MenuItemSprite* frameButton(const char* frame, const cocos2d::ccMenuCallback& callback, bool grow);
// The lines of a text-table range, ids first, first + 1, ... (count of them).
std::vector<std::string> linesOf(int firstId, int count);

// Stacks one system-font label per line (first line on top) in a vertical scroll view of the
// given size at `origin` on the panel; `band` points stay free at the bottom for `foot`, which
// stands at `footX` in the column, centred in the band. The view opens at the first line; returns it.
cocos2d::extension::ScrollView* addTextColumn(cocos2d::Node* panel, const std::vector<std::string>& lines,
                                              const cocos2d::Size& viewSize, const cocos2d::Vec2& origin,
                                              float band = 0, cocos2d::Node* foot = nullptr, float footX = 0);
// One scroll view over a single node (a long label) that hangs from the top of the view.
cocos2d::extension::ScrollView* addScrolling(cocos2d::Node* panel, cocos2d::Node* content, const cocos2d::Size& viewSize,
                                             const cocos2d::Vec2& origin);

}  // namespace consent_panel

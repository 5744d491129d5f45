#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <string>

// What the expedition screens share: their texts and labels, the frame's pop-in and close, the
// backdrop that closes on a tap outside, the scroll lists and the drop icons filled one by one.
namespace exploreui {

constexpr int kScreenZ = 999;
constexpr int kOpenSound = 140;
constexpr int kRefreshSound = 148;

std::string text(const std::string& id);
cocos2d::Label* label(const std::string& words, float scale, const cocos2d::Color3B& colour, float lineWidth = 0);
// The frame grows from 0.01 to 1 in the given time.
void popIn(cocos2d::Node* frame, float seconds);
// The frame shrinks to 0 in 0.2 s, then the screen leaves its parent.
void closeScreen(cocos2d::Node* screen, cocos2d::Node* frame);
// A dim backdrop that swallows touches and closes the screen on a tap that begins off the
// rectangle (world space) the given function answers and ends off the end rectangle (the same one
// when none). The back key closes it too, or, without backCloses, is swallowed and does nothing.
void closeOutside(cocos2d::Node* screen, cocos2d::Node* frame, const cocos2d::Color4B& dim,
                  std::function<cocos2d::Rect()> area, std::function<cocos2d::Rect()> endArea = nullptr,
                  bool backCloses = true);
// A rectangle of a size at the window centre, offset inside by the margin.
cocos2d::Rect centredArea(const cocos2d::Size& frame, float margin, const cocos2d::Size& area);

// A vertical list: content of the view's width whose height is at least the view's; opened at its top.
struct List {
  cocos2d::extension::ScrollView* view = nullptr;
  cocos2d::Node* content = nullptr;
};
List makeList(const cocos2d::Size& viewSize, cocos2d::extension::ScrollViewDelegate* delegate);
void setListHeight(const List& list, float height);

// Adds the goods icons of ";"-joined ids to the list, one each 0.1 s, in rows of `columns`; an id
// that makes no goods stops the filling there. Runs on `host`.
void fillDrops(cocos2d::Node* host, const List& list, const std::string& ids, int columns);

// A menu of one button whose pressed image is the same picture at 1.1, about its centre.
cocos2d::Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap);
// The dialog that says the time server did not answer, named kTimeFailedTip, unless one is up
// already: later failures while it is up pass quietly.
constexpr const char* kTimeFailedTip = "ExploreTimeFailed";
void showTimeFailure();

}  // namespace exploreui

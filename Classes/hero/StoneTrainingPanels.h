#pragma once

#include "cocos2d.h"

#include <functional>

class SlideInUILayer;
class StoneBag;
class StoneDetailBox;

// The frame the stone devour screen and the race training screen share: the top panel with its
// background, the bag panel, the detail panel and the outside-tap close.
namespace StoneTrainingPanels {

constexpr float kTopHeight = 448.0f;
constexpr float kTopRaise = 127.0f;
constexpr int kTapSound = 140;
constexpr int kScreenZOrder = 999;

// The top panel; its background and title are handed back. The help button opens helpType.
cocos2d::Node* makeTop(cocos2d::Sprite** background, cocos2d::Label** title, const std::string& titleId, int helpType);
cocos2d::Node* makeBottom(StoneBag* bag);
cocos2d::Node* makeRight(StoneDetailBox* box);
// How far the top panel rests above the base's place: raised, less the top safe-area inset.
float topPanelLift();
// A swallowing listener: a touch that begins and ends outside every panel of a shown screen closes it.
void listenForOutsideTap(SlideInUILayer* screen, std::function<void()> close);
// "Lv.%d" of the level, or its Chinese form.
std::string levelText(int level);
// The help button at a point: sound 140, then the help panel of the type on the running scene.
cocos2d::Menu* helpButton(int helpType, const cocos2d::Vec2& at);
// A button of one frame (pressed 1.1 times larger about its centre) alone in a menu at (0, 0).
cocos2d::Menu* button(const std::string& frame, const std::string& disabledFrame, const cocos2d::Vec2& at,
                      const std::function<void()>& action, cocos2d::MenuItemSprite** item);

}  // namespace StoneTrainingPanels

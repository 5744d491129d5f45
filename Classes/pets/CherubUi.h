#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// Building blocks shared by the cherub screens.
namespace cherubui {

constexpr int kTapSound = 140;
constexpr int kPaySound = 148;
constexpr float kTapSlop = 10.0f;
constexpr int kPopupZOrder = 999;
const cocos2d::Color3B kPlainText(247, 234, 210);
const cocos2d::Color3B kWhite(244, 244, 244);
const cocos2d::Color3B kBrightWhite(247, 247, 247);
const cocos2d::Color3B kGreen(0, 255, 127);
const cocos2d::Color3B kRed(244, 10, 10);
const cocos2d::Color3B kBrown(78, 60, 18);

void loadSheets(std::initializer_list<const char*> sheets);
std::string text(const std::string& id);
cocos2d::Sprite* sprite(const std::string& frame);
cocos2d::Label* label(const std::string& font, const std::string& words, float scale, const cocos2d::Color3B& colour);
// A one-item menu whose pressed image is the frame at scale 1.1 (scaled: false keeps it plain).
cocos2d::Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap,
                      bool scaled = true);
void playSound(int sound);
// A one-button message with the text of id.
void showTip(const std::string& id);
// Adds a popup to the running scene at z-order 999; false without a scene.
bool addToRunningScene(cocos2d::Node* popup);
// "Lv.%d", or "等级.%d" in simplified Chinese.
std::string levelText(int level);
bool isChinese();

}  // namespace cherubui

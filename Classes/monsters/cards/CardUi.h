#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class FilterSprite;

// Small building blocks shared by the card screens.
namespace cardui {

constexpr int kTapSound = 140;
constexpr float kTapSlop = 10.0f;
const cocos2d::Color3B kBrown(57, 42, 4);
const cocos2d::Color3B kLight(251, 255, 240);
const cocos2d::Color3B kDark(54, 41, 10);

// Loads the card sheets once per call site (the cache keeps them).
void loadSheets();
std::string text(const std::string& id);
// text(id) used as a printf format with one argument.
std::string formatText(const std::string& id, int value);
std::string formatText(const std::string& id, const std::string& value);
cocos2d::Sprite* sprite(const std::string& frame);
FilterSprite* filterSprite(const std::string& frame);
cocos2d::Label* label(const std::string& font, const std::string& words, float scale, const cocos2d::Color3B& colour);
// A one-item menu whose item uses the frame for all three images; the item is named name.
cocos2d::Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap);
void playTap();
// A one-button message with the text of id.
void showMessage(const std::string& id);
// A question; onConfirm runs when the player confirms.
void askQuestion(const std::string& words, const std::function<void()>& onConfirm);
void dispatch(const char* event);
// Adds a popup to the running scene at z-order 999; false (and the popup dropped) without one.
bool addToRunningScene(cocos2d::Node* popup);
// A veil that swallows every touch of the layer it is added to.
void swallowTouches(cocos2d::Node* layer);

// Asks the time server; onTime runs only when a time arrived, and without one nothing more
// happens (the player may press again). The owner is kept alive until the answer.
void withServerTime(cocos2d::Node* owner, const std::function<void()>& onTime);
// The same with the answer itself: onAnswer(false) when no time arrived.
void askServerTime(cocos2d::Node* owner, const std::function<void(bool)>& onAnswer);
// Tests and the gallery answer the request themselves (an empty function restores the server).
using TimeRequester = std::function<void(std::function<void(bool)>)>;
void setTimeRequester(TimeRequester requester);

// The two guide steps a card page starts when it is built: 0.1 s later the first step at
// firstPoint(), whose end shows the second step unless it was shown meanwhile; with the first
// already shown, the second alone; with both shown, nothing. Points are taken when a step shows.
constexpr float kGuideDelay = 0.1f;
void checkGuideSteps(cocos2d::Node* page, int firstStep, std::function<cocos2d::Vec2()> firstPoint, int secondStep,
                     std::function<cocos2d::Vec2()> secondPoint);

}  // namespace cardui

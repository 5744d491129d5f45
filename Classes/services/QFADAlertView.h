#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// The ad module's notices, its two-button prompt and its busy spinner, laid over a parent node
// (the running scene when none is given).
class QFADAlertView {
 public:
  static constexpr const char* kNoticeName = "QFADNotice";
  static constexpr const char* kAlertName = "QFADAlert";
  static constexpr const char* kHudName = "QFADHud";
  static constexpr int kZOrder = 10000;

  struct Action {
    std::string title;
    std::function<void()> action;
  };

  // A notice that goes by itself after `seconds`.
  static void showAlter(const std::string& text, float seconds, cocos2d::Node* parent = nullptr);
  // A prompt; each button closes it and then runs its action.
  static void showAlertTitle(const std::string& title, const std::string& message, const std::vector<Action>& actions,
                             cocos2d::Node* parent = nullptr);
  // The spinner; `hideAfter` > 0 takes it down by itself.
  static void showHud(cocos2d::Node* parent = nullptr, float hideAfter = 0.0f);
  static void hideHud(cocos2d::Node* parent = nullptr);
  static bool isHudShown(cocos2d::Node* parent = nullptr);
  // The node the module presents over.
  static cocos2d::Node* activityViewController();
};

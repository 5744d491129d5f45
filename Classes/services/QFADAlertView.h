#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// One button of an alert: its title and the action it runs (given the title), if any.
struct QFADAlerActionContent {
  std::string title;
  std::function<void(const std::string&)> alertAction;
};

// The ad module's notices, its two-button prompt and its busy spinner, laid over a parent node
// (the running scene when none is given).
class QFADAlertView {
 public:
  static constexpr const char* kNoticeName = "QFADNotice";
  static constexpr const char* kAlertName = "QFADAlert";
  static constexpr const char* kHudName = "QFADHud";
  static constexpr int kZOrder = 10000;

  // A notice that goes by itself after `seconds`; without a parent it may be asked for from any
  // thread and shows on the next frame.
  static void showAlter(const std::string& text, float seconds, cocos2d::Node* parent = nullptr);
  // A prompt that stays until a button is pressed; the button closes it and then runs its action.
  static void showAlertTitle(const std::string& title, const std::string& message,
                             const std::vector<QFADAlerActionContent>& actions,
                             cocos2d::Node* parent = nullptr);
  // The module's one spinner, over the whole of the parent (the running scene by default); a new
  // one replaces the one shown. `hideAfter` > 0 takes it down by itself.
  static void showHud(cocos2d::Node* parent = nullptr, float hideAfter = 0.0f);
  // Hides the spinner on screen, whoever showed it (the parent is not looked at).
  static void hideHud(cocos2d::Node* parent = nullptr);
  // The spinner is on screen, on the given parent when one is given.
  static bool isHudShown(cocos2d::Node* parent = nullptr);
  // The node the module presents over.
  static cocos2d::Node* activityViewController();

 private:
  static void showAlterNow(const std::string& text, float seconds, cocos2d::Node* parent);
};

#pragma once

#include <functional>
#include <string>

// Opens the game's store page for rating, and the two-button rating prompt that remembers,
// under a key naming the app version, that the player agreed to rate. Without a store id in the
// build's settings there is no store page and nothing opens.
class GiveAMarkUtil {
 public:
  static constexpr const char* kRatedKey = "GIVEAMARK_KEY_1.0.4";
  static constexpr int kCancelButton = 0;
  static constexpr int kRateButton = 1;
  // Systems from this major version on take the app page; older ones the review page.
  static constexpr int kAppPageSince = 7;
  // The store's hosts are the platform's; the desktop has no store, so these name none.
  static constexpr const char* kAppPageHost = "apps.store.invalid";
  static constexpr const char* kReviewHost = "reviews.store.invalid";
  static constexpr const char* kPromptName = "RatingPrompt";
  static constexpr const char* kCaptionName = "RatingButtonCaption";
  static constexpr const char* kPlainRateFrame = "ui_tips_btn_blank_ok.png";
  static constexpr const char* kPlainCancelFrame = "ui_tips_btn_blank_cancel.png";

  static GiveAMarkUtil* getInstance();

  static std::string storeUrl(int systemMajor, int storeId);
  // The build's store id; 0 while the build names none.
  void setStoreId(int storeId) { _storeId = storeId; }
  void goToAppStore();

  // Shows the prompt: no title, the content, the cancel button (index 0) labelled button1 and the
  // rating button (index 1) labelled button2; an empty text keeps the button's own words.
  // onRated, when given, runs after the rating button opened the store and set the flag.
  // Returns the prompt's number for onButton.
  int showAlertDialog(const std::string& title, const std::string& content, const std::string& button1,
                      const std::string& button2, std::function<void()> onRated = nullptr);
  // A button of a prompt: only the last prompt's rating button opens the store, sets the flag and
  // runs that prompt's onRated (once).
  void onButton(int prompt, int index);
  static bool isRated();

 private:
  GiveAMarkUtil() = default;
  int _storeId = 0;
  // The desktop reports no system version: the newer page.
  const int _systemMajor = kAppPageSince;
  int _lastPrompt = 0;
  int _prompts = 0;
  std::function<void()> _onRated;
};

namespace cocos2d {
class __String;
}

// Opens the game's store page (the utility's goToAppStore).
void openStoreRatingPage();

// Holds the rating key text for the comment action, which makes it; nothing reads it.
class GiveAMarkKeyHolder {
 public:
  static GiveAMarkKeyHolder* getInstance();
  const cocos2d::__String* getKey() const { return _key; }

 private:
  GiveAMarkKeyHolder();
  cocos2d::__String* _key = nullptr;
};

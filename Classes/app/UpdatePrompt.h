#pragma once

#include <functional>
#include <string>

class TipsLayer;

// Asks the player to update when the version check found a newer game: a forced update every
// time it runs, an optional one outside the dungeon once per UTC day and launch.
class UpdatePrompt {
 public:
  static UpdatePrompt* getInstance();
  // Deletes the shared instance (a fresh start in tests); the next getInstance makes a new one.
  static void destroyInstance();
  ~UpdatePrompt();

  void judgeUpdateVersion(bool forcedNow);

  // Set here or by the version reply's switches; either one shows the prompt.
  void setUpdateAvailable(bool on) { _updateAvailable = on; }
  void setForcedUpdate(bool on) { _forced = on; }
  // The reply's update address, when it has one, replaces this one.
  void setUpdatePageUrl(const std::string& url) { _updatePageUrl = url; }
  bool isAnswered() const { return _answered; }
  // Ends the game when the optional update is accepted without an address; tests replace it.
  void setEndGame(std::function<void()> endGame) { _endGame = std::move(endGame); }
  // Forgets the dialogs and the answer, as a new launch would.
  void reset();

 private:
  UpdatePrompt();
  void drop(TipsLayer*& dialog);
  bool keepShown(TipsLayer*& dialog);
  void showForced();
  void showOptional(long long now);
  void answerOptional(long long shownAt);

  bool _updateAvailable = false;
  bool _forced = false;
  bool _answered = false;
  std::string _updatePageUrl;
  TipsLayer* _forcedDialog = nullptr;
  TipsLayer* _optionalDialog = nullptr;
  std::function<void()> _endGame;
};

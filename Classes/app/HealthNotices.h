#pragma once

#include "cocos2d.h"
#include "ui/PlayTimePaper.h"

#include <functional>
#include <string>

class TipsLayer;

// The play-time notices for minors and the two notices that end the game: the note of minutes
// left, the play-time-over dialog and the damaged-data notice of an empty data table.
class HealthNotices {
 public:
  static constexpr const char* kPaperName = PlayTimePaper::kName;

  static HealthNotices* getInstance();
  // Deletes the shared instance (a fresh start in tests); the next getInstance makes a new one.
  static void destroyInstance();
  ~HealthNotices();

  void showAboutToExitNode(int minutes);
  // Once per launch, for a minor: the minutes left before 21:00 at the given local hour and minute.
  void showFirstAATips(bool isMinor, int hour, int minute);
  // The same for the player now: a minor by the play-time rules, the device clock's local time.
  void showFirstAATips();
  void showItsGameTime(bool flag, float seconds);
  // Loads a data table; an empty one marks the data as damaged and shows the notice.
  cocos2d::ValueMap getPlistDictionary(const std::string& fileName);
  void showViolationTips();

  bool isViolation() const;
  bool isGameTimeShown() const { return _gameTimeShown; }
  void setEndGame(std::function<void()> endGame) { _endGame = std::move(endGame); }

 private:
  HealthNotices();

  bool _gameTimeShown = false;
  bool _onlineTimeShown = false;
  TipsLayer* _violationDialog = nullptr;
  TipsLayer* _gameTimeDialog = nullptr;
  std::function<void()> _endGame;
};

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The community-service wrapper: no community client runs, so no one is logged in, the avatar
// address is empty and a reported score goes nowhere; the last one of each board is kept.
class RAVazuDedozav {
 public:
  // The community service's leaderboard kinds (the client's board ids).
  static const std::vector<int>& leaderboardTypes();

  static RAVazuDedozav* getInstance();
  void reportScore(int leaderboardId, int value) { _lastScores[leaderboardId] = value; }
  // The last score reported to the board, -1 when none was.
  int lastReportedScore(int leaderboardId) const;
  void setPlayerName(const std::string& /*name*/) {}
  void refresh(bool) {}
  bool isLoggedIn() const { return false; }
  std::string getAvatarIconURL() const { return {}; }
  // Empties the first stored callback and its counter.
  void clearCallback();
  void onSaveRestored() {}

 private:
  RAVazuDedozav() = default;
  std::function<void()> _callback;
  std::function<void()> _secondCallback;
  int _counter = 0;
  std::map<int, int> _lastScores;
};

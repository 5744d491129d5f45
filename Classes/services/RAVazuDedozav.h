#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The community-service wrapper: no community client runs, so no one is logged in, the avatar
// address is empty and what the game reports goes nowhere; the last score of each board, the last
// name and the count of town refreshes and save restores are kept, for a look only.
class RAVazuDedozav {
 public:
  // The community service's leaderboard kinds (the client's board ids).
  static const std::vector<int>& leaderboardTypes();

  static RAVazuDedozav* getInstance();
  void reportScore(int leaderboardId, int value) { _lastScores[leaderboardId] = value; }
  // The last score reported to the board, -1 when none was.
  int lastReportedScore(int leaderboardId) const;
  void setPlayerName(const std::string& name) { _lastName = name; }
  const std::string& lastPlayerName() const { return _lastName; }
  void refresh(bool) { ++_refreshes; }
  int refreshCount() const { return _refreshes; }
  bool isLoggedIn() const { return false; }
  std::string getAvatarIconURL() const { return {}; }
  // Empties the first stored callback and its counter.
  void clearCallback();
  void onSaveRestored() { ++_restores; }
  int restoreCount() const { return _restores; }

 private:
  RAVazuDedozav() = default;
  std::function<void()> _callback;
  std::function<void()> _secondCallback;
  int _counter = 0;
  std::map<int, int> _lastScores;
  std::string _lastName;
  int _refreshes = 0;
  int _restores = 0;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

// The community-service wrapper: no community client runs, so every operation is empty, no one
// is logged in and the avatar address is empty.
class RAVazuDedozav {
 public:
  // The community service's leaderboard kinds (the client's board ids).
  static const std::vector<int>& leaderboardTypes();

  static RAVazuDedozav* getInstance();
  void reportScore(int /*leaderboardId*/, int /*value*/) {}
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
};

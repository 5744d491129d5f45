#pragma once

#include <string>

// The community-service wrapper: no community client runs, so no one is logged in, nothing is
// reported and the avatar is empty.
class RAVazuDedozav {
 public:
  static RAVazuDedozav* getInstance();
  void reportScore(long long, int) {}
  void setPlayerName(const std::string&) {}
  void refresh(bool) {}
  bool isLoggedIn() const { return false; }
  std::string getAvatarIconURL() const { return {}; }
  void clearCallback() {}
  void onSaveRestored() {}
};

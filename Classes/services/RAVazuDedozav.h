#pragma once

// The community-service wrapper: no community client runs, so no one is logged in.
class RAVazuDedozav {
 public:
  static RAVazuDedozav* getInstance();
  void refresh(bool) {}
  bool isLoggedIn() const { return false; }
};

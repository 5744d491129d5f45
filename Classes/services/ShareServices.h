#pragma once

#include <string>

// Sharing, rating and the community service on the desktop: none of their apps or stores is
// installed here, so every request answers that and nothing is sent, opened or granted.
namespace ShareServices {

constexpr int kChatApp = 0;
constexpr int kSocialNetwork = 1;
// The tip of an app that is not installed.
constexpr const char* kNotInstalledText = "700061";

enum class ShareResult { kNotInstalled, kUnknownChannel };

bool isChatAppInstalled();
bool isSocialNetworkInstalled();
// Starts a share; on the desktop it never reaches a client. Nothing is stored and no reward follows.
ShareResult shareGame(int channel, int kind);

// Opens the game's store page for rating; there is no store here, so it opens nothing and
// returns false. Nothing is ever granted for a review.
bool openStoreRatingPage();

}  // namespace ShareServices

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

#pragma once

#include <cstddef>
#include <string>

// The chat-app message of a share: an app-extend object under the share text's title.
struct ChatShareMessage {
  static constexpr size_t kFileDataBytes = 102400;
  static constexpr int kTimelineScene = 1;
  std::string title;
  std::string thumbnail = "Icon-120.png";
  std::string extInfo = "<xml>extend info</xml>";
  std::string url;
  size_t fileDataBytes = kFileDataBytes;  // zero bytes
  bool textOnly = false;
  int scene = kTimelineScene;
};

// What sharing and rating ask of the platform: the chat app and the social network's share
// dialog, and opening an address outside the game. Results come back through ShareManager
// (chat-app responses) and FacebookManager (the dialog's results).
class SharePlatform {
 public:
  virtual ~SharePlatform() = default;
  virtual bool isChatAppInstalled() = 0;
  virtual void sendChatMessage(const ChatShareMessage& message) = 0;
  virtual void showLinkShareDialog(const std::string& link) = 0;
  // False when nothing could open it.
  virtual bool openUrl(const std::string& url) = 0;
};

// The desktop's answer: neither app is installed and no store opens. The chat app is never sent
// anything; the share dialog fails at once with "not installed".
class NotInstalledSharePlatform : public SharePlatform {
 public:
  static constexpr const char* kNotInstalled = "not installed";
  bool isChatAppInstalled() override;
  void sendChatMessage(const ChatShareMessage& message) override;
  void showLinkShareDialog(const std::string& link) override;
  bool openUrl(const std::string& url) override;
};

#pragma once

#include <functional>
#include <string>

// The chat app's side of a URL hand-off. The chat app answers a send-message request by opening
// "<app id>://sendmessage?errCode=N"; an answer counts only for a message the game asked it to
// send, once. The desktop has no chat app: nothing is ever sent, so every answer is refused.
class ChatAppUrlClient {
 public:
  static constexpr const char* kDefaultAppId = "vornchat";

  explicit ChatAppUrlClient(std::string appId = kDefaultAppId) : _appId(std::move(appId)) {}

  // A send-message request went out to the chat app.
  void messageSent() { ++_outstanding; }
  // A URL of the chat app: true when it was this client's, whether or not it answered a request.
  // A send-message answer to an outstanding request reaches onResponse with its code.
  bool handleOpenUrl(const std::string& url, const std::function<void(int code)>& onResponse);
  int outstanding() const { return _outstanding; }

 private:
  std::string _appId;
  int _outstanding = 0;
};

// The application controller's platform hand-offs on the desktop: URLs given to the game, and
// the moments the game's window loses and gains the player's attention.
namespace AppLinks {

// Routes by the channel of the last share: 1 to the social network's handler (the desktop has
// none: the URL is recorded and not handled), every other value to the chat app's client, whose
// answers go to the share rules. Returns the handling client's answer.
bool openUrl(const std::string& url);
ChatAppUrlClient& chatApp();
// Leaving the foreground resets the application icon's badge; coming back tells the social
// network's client that the game became active. Listens on the engine's activation events.
void listenForActivation();

}  // namespace AppLinks

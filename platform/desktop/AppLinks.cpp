/*
 * Routes a URL handed to the game by the channel of the last share, and records activation changes
 * in the partner log. A chat-app URL is matched by its scheme, then parsed for an answer code,
 * then checked against the count of outstanding requests; the share manager hears of it when all
 * three steps pass.
 */
#include "AppLinks.h"

#include "PartnerService.h"

#include "services/ShareManager.h"

#include "cocos2d/app/AppEvents.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/base/Log.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kSendMessagePath = "sendmessage";
constexpr const char* kCodeKey = "errCode=";

// The value of "errCode=" in a query, when it is a whole decimal number.
bool readCode(const std::string& query, int& code)
{
  // The first "errCode=" pair decides: a bad value there ends the search instead of trying later
  // pairs. "a=1&errCode=-2" skips "a=1" and gives -2.
  size_t at = 0;
  while (at <= query.size()) {
    const size_t end = query.find('&', at);
    const std::string pair = query.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (pair.rfind(kCodeKey, 0) == 0) {
      const std::string digits = pair.substr(std::char_traits<char>::length(kCodeKey));
      char* stop = nullptr;
      // strtol reports overflow through errno and leaves it alone on success, so an old value has
      // to be cleared first.
      errno = 0;
      const long value = std::strtol(digits.c_str(), &stop, 10);
      // Refuses an empty value, trailing characters as in "5x", and codes outside -1000 to 1000;
      // the output is left untouched.
      if (digits.empty() || *stop != '\0' || errno != 0 || value < -1000 || value > 1000) return false;
      code = static_cast<int>(value);
      return true;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

}  // namespace

bool ChatAppUrlClient::handleOpenUrl(const std::string& url, const std::function<void(int code)>& onResponse)
{
  const std::string prefix = _appId + "://";
  if (url.rfind(prefix, 0) != 0) return false;
  const std::string rest = url.substr(prefix.size());
  const size_t question = rest.find('?');
  int code = 0;
  // The test for a missing '?' must come before readCode: npos + 1 wraps to 0, and the path itself
  // would be read as a query.
  if (rest.substr(0, question) != kSendMessagePath || question == std::string::npos ||
      !readCode(rest.substr(question + 1), code)) {
    PartnerService("chat-app").record("open URL: not a send-message answer, ignored");
    return true;
  }
  if (_outstanding == 0) {
    PartnerService("chat-app").record("open URL: answer " + std::to_string(code) + " to no message sent, ignored");
    return true;
  }
  // Taken off before the callback runs, so a callback that looks at the count finds this request
  // already answered.
  --_outstanding;
  PartnerService("chat-app").record("open URL: answer " + std::to_string(code));
  if (onResponse) onResponse(code);
  return true;
}

namespace AppLinks {

ChatAppUrlClient& chatApp()
{
  static ChatAppUrlClient client;
  return client;
}

bool openUrl(const std::string& url)
{
  ShareManager* share = ShareManager::getInstance();
  if (share->getShareChannel() == ShareManager::kSocialNetwork) {
    PartnerService("social-network").record("open URL: no social-network app here, not handled");
    return false;
  }
  return chatApp().handleOpenUrl(url, [share](int code) { share->onChatResponse(code); });
}

void listenForActivation()
{
  cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
  static bool listening = false;
  // Later calls return here; a second pair of listeners would record each activation change twice.
  if (listening) return;
  listening = true;
  // The desktop has no icon badge to clear; the reset is recorded where a badge would be.
  events->addCustomEventListener(cocos2d::AppEvents::kWillResignActive,
                                 [](cocos2d::EventCustom*) { PartnerService("app-icon").record("badge 0"); });
  events->addCustomEventListener(cocos2d::AppEvents::kDidBecomeActive, [](cocos2d::EventCustom*) {
    PartnerService("social-network").record("app activated");
  });
}

}  // namespace AppLinks

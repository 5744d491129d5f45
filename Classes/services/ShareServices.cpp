/*
 * Answers share and rating requests with a refusal and a log line, keeping no state between calls.
 */
#include "services/ShareServices.h"

#include "cocos2d/base/Log.h"

bool ShareServices::isChatAppInstalled() { return false; }
bool ShareServices::isSocialNetworkInstalled() { return false; }

ShareServices::ShareResult ShareServices::shareGame(int channel, int kind)
{
  // Checked before the log line, whose wording knows just two channels: anything but the chat app
  // would be called the social network.
  if (channel != kChatApp && channel != kSocialNetwork) return ShareResult::kUnknownChannel;
  cocos2d::log("share: the %s is not installed on this machine; nothing was shared (kind %d)",
               channel == kChatApp ? "chat app" : "social network", kind);
  return ShareResult::kNotInstalled;
}

bool ShareServices::openStoreRatingPage()
{
  cocos2d::log("rating: no store on this machine; no page was opened");
  return false;
}

RAVazuDedozav* RAVazuDedozav::getInstance()
{
  static RAVazuDedozav* wrapper = new RAVazuDedozav();
  return wrapper;
}

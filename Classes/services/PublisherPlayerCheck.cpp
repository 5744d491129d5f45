/*
 * Hands a player's name to the installed check, which starts as a default that accepts the name at
 * once, inside the caller's own call.
 */
#include "services/PublisherPlayerCheck.h"

#include "cocos2d/base/Log.h"

namespace {

void unchecked(const std::string& name, const PublisherPlayerCheck::Reply& reply)
{
  cocos2d::log("publisher player check: not available yet; the name was not checked with a publisher (%zu bytes), accepted",
               name.size());
  if (reply) reply(PublisherPlayerCheck::kAccepted, name);
}

PublisherPlayerCheck::Check& installed()
{
  static PublisherPlayerCheck::Check check = unchecked;
  return check;
}

}  // namespace

void PublisherPlayerCheck::pelmoraReportPlayer(const std::string& name, const Reply& reply) { installed()(name, reply); }

// An empty function becomes the default, so the stored check can be called without a test.
void PublisherPlayerCheck::install(Check check) { installed() = check ? std::move(check) : Check(unchecked); }

/*
 * Runs a share from the button press to the reward tip. shareGame() checks the channel, picks a
 * text and hands the message to the platform, directly for the chat app or through FacebookManager
 * for the social network. Results come back by onChatResponse() or FacebookManager's callbacks and
 * meet in onShareSucceeded() or onShareFailed(). Game and service access goes through the
 * replaceable functions in _sources, which setSources() keeps callable.
 */
#include "services/ShareManager.h"

#include "services/EventAnalytics.h"
#include "services/GiveAMarkUtil.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"

#include <vector>

namespace {

void showTipsLayer(const std::string& text)
{
  if (TipsLayer* tips = TipsLayer::createSingle(text, "", nullptr, "CENTER")) tips->show();
}

}  // namespace

bool NotInstalledSharePlatform::isChatAppInstalled() { return false; }

void NotInstalledSharePlatform::sendChatMessage(const ChatShareMessage& /*message*/)
{
  cocos2d::log("share: the chat app is %s on this machine; nothing was sent", kNotInstalled);
}

void NotInstalledSharePlatform::showLinkShareDialog(const std::string& /*link*/)
{
  // The failure is reported before this call returns, so the failure tip is raised while
  // shareGame() is still running.
  FacebookManager::getInstance()->onShareFailed(std::string("the social network is ") + kNotInstalled + " on this machine");
}

bool NotInstalledSharePlatform::openUrl(const std::string& url)
{
  cocos2d::log("share: no store is installed on this machine; \"%s\" was not opened", url.c_str());
  return false;
}

// With the switch on, shares at 08:00 and 20:00 UTC of one day earn once, while shares at 23:59
// and 00:01 fall on two days and earn twice.
ShareManager::Outcome ShareManager::rewardFor(bool switchOn, long long lastShare, long long now)
{
  if (switchOn && DataController::isLaterUtcDay(lastShare, now)) return {true, kRewardTip};
  return {false, kNoRewardTip};
}

ShareManager* ShareManager::getInstance()
{
  static ShareManager* manager = new ShareManager();
  return manager;
}

// An empty Sources makes setSources() fill in every default. Without it the first use of a source
// would call an empty std::function, which throws.
ShareManager::ShareManager() : _platform(std::make_unique<NotInstalledSharePlatform>()) { setSources({}); }

void ShareManager::setPlatform(std::unique_ptr<SharePlatform> platform)
{
  // _platform is never left null, because platform() and isChatAppInstalled() dereference it
  // unchecked.
  _platform = platform ? std::move(platform) : std::make_unique<NotInstalledSharePlatform>();
}

// The whole set is replaced on each call: a member left unset goes back to its default, not to the
// function given by an earlier call.
void ShareManager::setSources(Sources sources)
{
  if (!sources.shareSwitch) sources.shareSwitch = [] { return false; };
  if (!sources.serverTime) sources.serverTime = [] { return DataController::serverTimeForResets(); };
  if (!sources.showTip) sources.showTip = showTipsLayer;
  if (!sources.refreshSwitches) sources.refreshSwitches = [] {};
  if (!sources.shareSucceeded) sources.shareSucceeded = [] {};
  if (!sources.commentReward) sources.commentReward = [] {};
  _sources = std::move(sources);
}

bool ShareManager::isShareSwitchOn() const { return _sources.shareSwitch(); }

void ShareManager::tip(const std::string& text) const { _sources.showTip(text); }

void ShareManager::shareGame(int channel, int kind)
{
  if (channel == kChatApp) {
    // Only the chat app is checked beforehand. A social network that cannot share reports that
    // through FacebookManager::onShareFailed().
    if (!isChatAppInstalled()) {
      tip(LocalString::getLocalString(kNotInstalledTip));
      return;
    }
  } else if (channel != kSocialNetwork) {
    return;
  }
  _channel = channel;
  _kind = kind;
  sendShareMessage(channel, kind, getShareText(), getStoreLink());
}

std::string ShareManager::getShareText() const
{
  // The texts have consecutive ids, so a pick of 0 gives 521001 and a pick of 5 gives 521006.
  const int pick = RandomSource::getInstance()->getRandomInt(0, kShareTexts - 1);
  return LocalString::getLocalString(std::to_string(kFirstShareText + pick));
}

void ShareManager::sendShareMessage(int channel, int /*kind*/, const std::string& text, const std::string& link)
{
  if (channel == kChatApp) {
    ChatShareMessage message;
    message.title = text;
    message.url = link;
    _platform->sendChatMessage(message);
  } else if (channel == kSocialNetwork) {
    // The text goes no further than facebookShare(), which passes only the link to the dialog.
    FacebookManager::getInstance()->facebookShare(text, link);
  }
}

void ShareManager::onShareSucceeded(int channel)
{
  // Without a server time the day cannot be judged, so nothing is granted and the stored share
  // time stays as it is.
  const std::optional<long long> now = _sources.serverTime();
  GameController* game = GameController::getInstance();
  // The old share time has to be read here, before setShareTime() below overwrites it; afterwards
  // the share would be compared with itself.
  Outcome outcome = now ? rewardFor(isShareSwitchOn(), game->getShareTime(), *now) : Outcome{};
  {
    // The diamonds and the share time that spends the day's reward are one commit.
    SaveAction action;
    if (outcome.grant) game->addDiamond(kShareDiamonds);
    // Stored for unrewarded shares as well, whenever the time is known.
    if (now) game->setShareTime(*now);
    if (!action.commit()) {
      cocos2d::log("share: the share reward was not saved");
      // Drops the grant so that neither the analytics entry nor the reward tip announces diamonds
      // that were not saved.
      outcome = Outcome{};
    }
  }
  if (outcome.grant) {
    logReward(channel == kSocialNetwork ? AnalyticsCodes::kRewardSocialShare : AnalyticsCodes::kRewardChatShare,
              kShareDiamonds);
    const std::string amount = std::to_string(kShareDiamonds);
    tip(SafeFormat::fill(LocalString::getLocalString(kRewardTip), {amount, amount}));
  } else {
    tip(LocalString::getLocalString(kNoRewardTip));
  }
  // Runs after the save scope has closed, and also when the commit failed, since the share itself
  // went through.
  _sources.shareSucceeded();
}

void ShareManager::onShareFailed() { tip(LocalString::getLocalString(kFailedTip)); }

void ShareManager::onChatResponse(int code)
{
  // Codes other than these three are ignored: no tip, no reward and no stored time.
  if (code == kChatSent) {
    onShareSucceeded(kChatApp);
  } else if (code == kChatFailed || code == kChatRefused) {
    onShareFailed();
  }
}

void ShareManager::commentGame()
{
  GiveAMarkKeyHolder::getInstance();
  openStoreRatingPage();
  rewardComment();
}

FacebookManager* FacebookManager::getInstance()
{
  static FacebookManager* manager = new FacebookManager();
  return manager;
}

void FacebookManager::facebookShare(const std::string& /*text*/, const std::string& link)
{
  ShareManager::getInstance()->platform().showLinkShareDialog(link);
}

void FacebookManager::onShareCompleted(const std::string& results)
{
  cocos2d::log("completed share:%s", results.c_str());
  ShareManager::getInstance()->onShareSucceeded(ShareManager::kSocialNetwork);
}

void FacebookManager::onShareFailed(const std::string& error)
{
  cocos2d::log("sharing error:%s", error.c_str());
  ShareManager::getInstance()->onShareFailed();
}

// A cancelled share is neither success nor failure, so the player sees no tip.
void FacebookManager::onShareCancelled() { cocos2d::log("share cancelled"); }

/*
 * Connects the web controller, town screens, share bar and analytics to the game, and carries mail
 * attachments from claim to grant. A claim is first noted as a due reward under "claim:" and the
 * mail id. Once confirmed, grantMailRewards replaces such notes with one combined due reward and
 * marks the mails as granted. settleClaimsLeftBehind does the same for notes left over, judged by
 * the server's mail list. The due rewards and the granted table are the state shared by these
 * steps, and grantDueRewards pays out what is ready.
 */
#include "app/WebWiring.h"

#include "app/LeaderboardPlayerFill.h"
#include "hero/GamePlayer.h"

#include "bag/BagOpeners.h"
#include "bag/BagRootLayer.h"
#include "bag/BagRootLayerListener.h"
#include "dungeon/views/GameLayer.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "shop/RedeemManageLayer.h"
#include "web/WebRequestController.h"
#include "web/PrivacyLayer.h"
#include "app/PlatformServices.h"
#include "app/GlobalSchedule.h"
#include "services/AnalyticsManager.h"
#include "town/TownsRootLayer.h"
#include "town/TownsVornLayer.h"
#include "quests/AchievementManager.h"
#include "services/EventAnalytics.h"
#include "services/GiveAMarkUtil.h"
#include "services/RAVazuDedozav.h"
#include "quests/AnnouncementLayer.h"
#include "quests/MailBoxLayer.h"
#include "quests/MailLetter.h"
#include "quests/PetsnoticeLayer.h"
#include "town/TownScreens.h"
#include "web/AnnouncementDataManager.h"
#include "services/ShareLayer.h"
#include "services/ShareManager.h"
#include "web/WebSettings.h"
#include "state/GameController.h"
#include "ui/TotalLayer.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// The bag opened from a reward's bag-full dialog; its closing retries the reward.
class RewardBagListener : public BagRootLayerListener {
 public:
  void onBagRootLayerClosed() override
  {
    // The callback is taken out of the field before it runs, because the retried reward may open
    // the bag again and store a new callback here.
    auto onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (onClosed) onClosed();
  }
  std::function<void()> _onClosed;
};

// When there is no scene or the bag cannot open, onClosed is not called; it is also cleared, so it
// cannot fire on a later closing.
void openBagOnScene(RewardBagListener& listener, int zOrder, std::function<void()> onClosed)
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return;
  listener._onClosed = std::move(onClosed);
  if (!BagRootLayer::openOn(scene, &listener, zOrder)) listener._onClosed = nullptr;
}

void openBagForReward(std::function<void()> onClosed)
{
  // Static because the bag keeps using the listener after this function has returned.
  static RewardBagListener listener;
  openBagOnScene(listener, MultifunctionControlManager::kBagZOrder, std::move(onClosed));
}

// The reward queue's clean-up: over a played floor the dungeon pauses under its bag, elsewhere the
// bag covers the running scene.
void openBagForQueuedReward(std::function<void()> onClosed)
{
  static RewardBagListener listener;
  // onClosed is passed on without being moved, so it is still usable below if the dungeon does not
  // open its bag.
  if (EquipmentManager::inDungeon() && GameLayer::getInstance() && BagOpeners::openFromDungeon(onClosed)) return;
  openBagOnScene(listener, RedeemManageLayer::kBagZOrder, std::move(onClosed));
}

}  // namespace

namespace WebWiring {

namespace {

// Marks due rewards that still wait for the server's word; grantDueRewards skips sources that
// begin with it.
constexpr const char* kClaimPrefix = "claim:";
// Mails whose attachments became due once: a later claim of one (from a stale list) grants nothing.
constexpr const char* kGrantedTable = "table_mail_granted";

std::string claimSource(int mailId) { return kClaimPrefix + std::to_string(mailId); }

// Can be called before every write, since an existing table is left as it is.
bool ensureGrantedTable()
{
  return DataController::excSqlVec(
      {{std::string("create table if not exists ") + kGrantedTable + " (mail_id integer primary key)", {}}});
}

std::set<int> grantedMails()
{
  std::set<int> ids;
  // Before the first grant there is no table, which simply means that no mail was granted.
  if (!DataController::tableIsExist(kGrantedTable)) return ids;
  for (const SqlRow& row :
       DataController::selectExc({std::string("select mail_id from ") + kGrantedTable, {}}, kSaveDatabaseName)) {
    ids.insert(std::atoi(row.at("mail_id").c_str()));
  }
  return ids;
}

SqlStatement markGrantedSql(int mailId)
{
  // The mail id is the primary key, so marking a mail a second time changes nothing instead of
  // failing the batch.
  return {std::string("insert or ignore into ") + kGrantedTable + " (mail_id) values (?)", {std::to_string(mailId)}};
}

// Used for mails already granted, whose note would otherwise come up again with the next list. A
// failure is only logged.
void dropClaim(int mailId)
{
  if (!MultifunctionControlManager::getInstance()->dropDue(claimSource(mailId))) {
    cocos2d::log("mail: a claim of mail %d could not be forgotten", mailId);
  }
}

}  // namespace

void install()
{
  MultifunctionControlManager::getInstance()->setBagOpener(openBagForReward);
  RedeemManageLayer::setBagOpener(openBagForQueuedReward);
  WebRequestController* web = WebRequestController::getInstance();
  web->setMailClaimHandler(noteClaimsSent);
  web->setMailRewardHandler(grantMailRewards);
  web->setMailListHandler(settleClaimsLeftBehind);
  web->setLoginHandler(onLoggedIn);
  web->setRoleNameListener([](const std::string& name) {
    RAVazuDedozav::getInstance()->setPlayerName(name);
    logUserName(name);
  });
  web->setRoleNameSource([] {
    // The name can be asked for before the player has a nickname; fill is then run first. Without
    // a player the answer is an empty name.
    GamePlayer* player = LeaderboardPlayerFill::shared().getCurrentPlayer(false);
    if (!player) return std::string();
    if (player->getNickName().empty()) LeaderboardPlayerFill::fill(*player, true);
    return player->getNickName();
  });
  // The dungeon entrance's board and the guard's chatter about unread notices.
  TownsVornLayer::setAnnouncementOpener(openAnnouncements);
  TownsVornLayer::setAnnouncementsSeenSource([] { return AnnouncementDataManager::getInstance()->isAllAnnouncementsSeen(); });
  TownScreens::setOpener(TownScreen::Mail, openMailBox);
  TownsRootLayer::setMailLetterMaker([](const WebMail& mail, std::function<void()> onClose) -> cocos2d::Node* {
    return MailLetter::create(mail, std::move(onClose));
  });
  TownScreens::setOpener(TownScreen::PetsNotice, openPetsNotice);
  web->setCouponChangeHandler(
      [](int change, int held) { AnalyticsManager::getInstance()->trackCouponSpend(change, held); });
  // The share bar reads the switch server's share switch.
  ShareManager::Sources share;
  share.shareSwitch = [web] { return web->getSwitches().shareInfo; };
  share.refreshSwitches = [web] { web->httpRequestMainProfile(); };
  share.shareSucceeded = [] { AchievementManager::getInstance()->countAchievement225001(); };
  share.commentReward = [] { AchievementManager::getInstance()->scheduleAchievement226001(); };
  ShareManager::getInstance()->setSources(std::move(share));
  // The store page of this build's settings; none when they name no store.
  ShareManager::getInstance()->setStoreLink(WebSettings::getInstance()->getStoreUrl());
  GiveAMarkUtil::getInstance()->setStoreId(WebSettings::getInstance()->getStoreId());
  TotalLayer::installShareBar([]() -> cocos2d::Node* { return ShareLayer::create(false); });
  // The privacy consent's push registration goes to whatever platform is installed at the time.
  PrivacyLayer::setPushRegistration(
      [](std::function<void()> completion) { PlatformServices::getInstance()->registerPushNotifications(std::move(completion)); });
}

// Without a running scene no board is made, and a board that cannot be created is skipped.
void openAnnouncements()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  AnnouncementLayer* board = scene ? AnnouncementLayer::create() : nullptr;
  if (board) scene->addChild(board, AnnouncementLayer::kZOrder);
}

// Only at a server time the game has; without one the notice waits for a later arrival.
void openPetsNotice()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  const std::optional<long long> now = DataController::serverTimeForResets();
  if (!scene || !now || !PetsnoticeLayer::isDue(*now)) return;
  if (PetsnoticeLayer* board = PetsnoticeLayer::create()) scene->addChild(board, PetsnoticeLayer::kZOrder);
}

void openMailBox()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  MailBoxLayer* box = scene ? MailBoxLayer::create() : nullptr;
  if (box) scene->addChild(box, MailBoxLayer::kZOrder);
}

void onLoggedIn(int loadingType)
{
  // Other kinds of loading skip the login analytics, but the identity check below runs for all of
  // them.
  if (loadingType == kLoginFromHome) {
    AnalyticsManager* analytics = AnalyticsManager::getInstance();
    analytics->login();
    // A device marked during this run is a new player.
    if (GameController::getInstance()->getIsNewPlayerMarkId()) {
      analytics->onNewPlayerRegister();
      analytics->onNewPlayerCreateRole();
    }
    analytics->onRoleLogin();
  }
  checkTownIdentity();
}

void checkTownIdentity()
{
  // Does nothing outside the town; onLoggedIn is one of the ways to get here.
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
    town->showIdentityBinding(
        [] {
          if (GlobalSchedule* schedule = GlobalSchedule::getInstance()) (void)schedule->uupdateAntiAddiction();
        },
        [] { GlobalSchedule::showBlockingDialog(false); });
  }
}

// Due rewards and granted marks go in the same batch: marks left alone would block mails with the
// same ids after a reset.
void dropTables()
{
  const SqlBatch drops = {{std::string("drop table if exists ") + MultifunctionControlManager::kDueTable, {}},
                          {std::string("drop table if exists ") + kGrantedTable, {}}};
  if (!DataController::excSqlVec(drops)) cocos2d::log("reset: the due rewards and granted mails were not dropped");
}

// Writes down each claim while its outcome is open, so that settleClaimsLeftBehind can find it if
// no confirmation is handled. Mails without attachments and mails already granted are not noted.
void noteClaimsSent(const std::vector<WebMail>& mails)
{
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  const std::set<int> granted = grantedMails();
  for (const WebMail& mail : mails) {
    const std::string reward = mail.rewardText();
    if (granted.count(mail.id) != 0) continue;
    if (!reward.empty() && !rewards->addDueReward(claimSource(mail.id), reward)) {
      cocos2d::log("mail: the claim of mail %d could not be noted", mail.id);
    }
  }
}

// Joins the confirmed mails into one due reward: mails 7 and 9 with "90010:10" and "90130:10"
// become source "mail:7,9" and text "90010:10;90130:10". Mails in the granted table lose their
// note and add nothing.
void grantMailRewards(const std::vector<WebMail>& mails)
{
  std::string source = "mail:";
  std::string text;
  SqlBatch claimsSettled;
  const std::set<int> granted = grantedMails();
  for (const WebMail& mail : mails) {
    if (granted.count(mail.id) != 0) {
      dropClaim(mail.id);
      continue;
    }
    // "mail:" is 5 characters long, so a comma is added only once an id already follows it.
    source += (source.size() > 5 ? "," : "") + std::to_string(mail.id);
    const std::string reward = mail.rewardText();
    if (!reward.empty()) text += (text.empty() ? "" : ";") + reward;
    // Two statements per mail, one settling its claim note and one marking it granted; both are
    // handed to addDueReward together with the combined reward.
    claimsSettled.push_back(MultifunctionControlManager::settleDueSql(claimSource(mail.id)));
    claimsSettled.push_back(markGrantedSql(mail.id));
  }
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  // Older due rewards are handled before the new one is added, and also when these mails carry no
  // attachments.
  grantDueRewards();
  if (text.empty()) return;
  // The table must exist first, as the batch inserts into it. If either step fails, nothing from
  // these mails is granted here.
  if (!ensureGrantedTable() || !rewards->addDueReward(source, text, claimsSettled)) {
    cocos2d::log("mail: the claimed attachments could not be saved as due");
    return;
  }
  // The reward is saved as due before it is granted. This one uses kGrantAndView, while the
  // rewards caught up in grantDueRewards use kGrantOnly.
  rewards->grantDue(source, nullptr, MultifunctionControlManager::kGrantAndView, false);
}

// Goes through the noted claims with a fresh mail list: a mail the server shows as received is
// granted now, and a note whose mail is unreceived or not in the list is dropped.
void settleClaimsLeftBehind(const std::vector<WebMail>& list)
{
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  std::vector<WebMail> confirmed;
  const std::set<int> granted = grantedMails();
  for (const auto& [source, text] : rewards->dueRewards()) {
    if (source.rfind(kClaimPrefix, 0) != 0) continue;
    // Skips the prefix and reads the id, so "claim:42" gives 42.
    const int id = std::atoi(source.c_str() + std::string(kClaimPrefix).size());
    if (granted.count(id) != 0) {
      dropClaim(id);
      continue;
    }
    auto mail = std::find_if(list.begin(), list.end(), [id](const WebMail& each) { return each.id == id; });
    if (mail != list.end() && mail->hasReceivedReward) {
      WebMail claimed = *mail;
      // The list's own mail is collected, so the reward text comes from the server's list and not
      // from the note.
      confirmed.push_back(claimed);
    } else if (!rewards->dropDue(source)) {
      cocos2d::log("mail: a claim the server never took could not be forgotten");
    }
  }
  // grantMailRewards calls grantDueRewards itself, so the other due rewards are handled once in
  // either branch.
  if (!confirmed.empty()) {
    grantMailRewards(confirmed);
  } else {
    grantDueRewards();
  }
}

// Tries everything that is ready, such as a "mail:" reward saved earlier but not yet granted.
// Noted claims stay until a list or a confirmation settles them.
void grantDueRewards()
{
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  for (const auto& [source, text] : rewards->dueRewards()) {
    // Claims the server has not confirmed yet, and credits that wait for the server.
    if (source.rfind(kClaimPrefix, 0) == 0 || source.rfind(MultifunctionControlManager::kServerCreditPrefix, 0) == 0) continue;
    rewards->grantDue(source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  }
  // Credits skipped in the loop because they wait for the server are sent again here.
  rewards->resendServerCurrencies();
}

}  // namespace WebWiring

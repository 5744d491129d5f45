// The mail store's rules, and claims of server mail through the one grant path: a confirmed claim
// is granted once, also when the list lost its mail meanwhile or the game was killed mid-claim.
#include "ServicesFixture.h"

#include "app/WebWiring.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "web/MailManager.h"

#include "cocos2d/io/UserDefault.h"

#include <cstdlib>
#include <ctime>

using namespace web_test;

namespace {

WebMail mail(int id, size_t rewards, bool read, bool received, int showType = 2)
{
  WebMail made;
  made.id = id;
  for (size_t i = 0; i < rewards; ++i) made.rewards.push_back({93001, 1});
  made.hasRead = read;
  made.hasReceivedReward = received;
  made.showType = showType;
  return made;
}

std::vector<int> idsOf(const std::vector<const WebMail*>& mails)
{
  std::vector<int> ids;
  for (const WebMail* each : mails) ids.push_back(each->id);
  return ids;
}

TEST(MailRules, HandledClaimableAndDisplayOrder)
{
  struct Case {
    WebMail mail;
    bool handled;
    bool claimable;
  };
  const std::vector<Case> cases = {
      {mail(1, 0, false, false), false, false},  // unread letter
      {mail(2, 0, true, false), true, false},    // read letter
      {mail(3, 2, true, false), false, true},    // read, attachments waiting
      {mail(4, 1, false, true), true, false},    // attachments received, never opened
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MailManager::isMailHandled(c.mail), c.handled) << c.mail.id;
    EXPECT_EQ(MailManager::isClaimable(c.mail), c.claimable) << c.mail.id;
  }
  // A: no rewards, unread; B: 2 waiting; C: 3 received; D: 1 waiting.
  const WebMail a = mail(10, 0, false, false), b = mail(11, 2, false, false), c = mail(12, 3, true, true),
                d = mail(13, 1, false, false);
  std::vector<const WebMail*> list = {&a, &b, &c, &d};
  MailManager::sortMails(list);
  EXPECT_EQ(idsOf(list), (std::vector<int>{11, 13, 10, 12}));
}

TEST(MailRules, TheReadListGrowsOnceAndKeepsOnlyListedMails)
{
  EXPECT_EQ(MailManager::withReadId("", 7), "7");
  EXPECT_EQ(MailManager::withReadId("3_9", 7), "3_9_7");
  EXPECT_EQ(MailManager::withReadId("3_9_7", 7), "3_9_7");
  EXPECT_EQ(MailManager::withReadId("_17_", 7), "_17__7") << "pieces are whole ids";

  std::vector<WebMail> listed = {mail(3, 0, false, false), mail(7, 0, false, false), mail(9, 0, false, false)};
  EXPECT_EQ(MailManager::applyReadList(listed, "3_9_7"), "3_9_7");
  EXPECT_TRUE(listed[0].hasRead && listed[1].hasRead && listed[2].hasRead);
  std::vector<WebMail> without9 = {mail(3, 0, false, false), mail(7, 0, false, false)};
  EXPECT_EQ(MailManager::applyReadList(without9, "3_9_7"), "3_7");
  std::vector<WebMail> none;
  EXPECT_EQ(MailManager::applyReadList(none, "3_9_7"), "");
  // A piece counts by the id it reads as and is kept as written.
  std::vector<WebMail> seventh = {mail(7, 0, false, false)};
  EXPECT_EQ(MailManager::applyReadList(seventh, "07_8"), "07");
  EXPECT_TRUE(seventh[0].hasRead);
}

TEST(MailRules, MailTimesAreShownInUtcPlusEightAndAMinuteOn)
{
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  for (const char* zone : {"CST-8", "UTC0"}) {
    setenv("TZ", zone, 1);
    tzset();
    // 2026-03-04 23:59:00 in UTC+8 is 15:59:00 UTC.
    const long long at = 1772639940;
    EXPECT_EQ(MailManager::formatMailTime(at), "2026-03-05 00:00") << zone;
  }
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

class MailClaims : public ServicesFixture {
 protected:
  // Logs in, then starts a game whose grants the claims reach.
  int start()
  {
    const int pk = logIn();
    game()->initRootTable();
    game()->createDefaultTable();
    rewards()->reset();
    EXPECT_TRUE(rewards()->ensureDueTable());
    WebWiring::install();
    cocos2d::UserDefault::getInstance()->setStringForKey(MailManager::kReadListKey, "");
    return pk;
  }
  static GameController* game() { return GameController::getInstance(); }
  static MultifunctionControlManager* rewards() { return MultifunctionControlManager::getInstance(); }
  static int gems() { return game()->getDiamond(kSaveDatabaseName); }
};

TEST_F(MailClaims, TheListCarriesReadMarksAndTheBannerRules)
{
  const int pk = start();
  const int letter = services->addMail(pk, R"([{"text":"Hello"}])", "[]", "[]");
  const int gift = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":5}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  MailManager* store = MailManager::getInstance();
  EXPECT_TRUE(store->hasUnhandledMail());
  EXPECT_TRUE(store->hasUnreceivedReward());
  store->markMailRead(letter);
  EXPECT_TRUE(store->getMailDataById(letter)->hasRead);
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(MailManager::kReadListKey, ""), std::to_string(letter));

  web()->httpRequestReceiveAward({gift});
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(store->hasUnreceivedReward());
  EXPECT_FALSE(store->hasUnhandledMail()) << "the letter stays read across the new list";
  web()->httpRequestDeleteMailID({letter, gift});
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(store->getMailDataById(letter), nullptr);
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(MailManager::kReadListKey, ""), "")
      << "a mail gone from the list leaves the read list";
}

// Each way a claim reply can fail keeps the player's attachments: granted by the next list when
// the server took the claim, claimable again when it did not.
TEST_F(MailClaims, EveryFailureOfAClaimEndsWithEachTakenMailGrantedOnce)
{
  const int pk = start();
  const std::vector<std::pair<services::FaultMode, bool>> faults = {
      {services::FaultMode::Lost, true},       {services::FaultMode::Abort, false},
      {services::FaultMode::HttpError, false}, {services::FaultMode::NotJson, false},
      {services::FaultMode::NoStatus, false},  {services::FaultMode::Refused, false},
      {services::FaultMode::Slow, true},
  };
  for (const auto& [mode, taken] : faults) {
    const int id = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":3}])");
    web()->httpRequestMailData();
    ASSERT_TRUE(allAnswered());
    const int before = gems();
    services->addFault({mode, "vorn/v1/client/message/" + std::to_string(id) + "/", 0, 1});
    web()->httpRequestReceiveAward({id});
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(services->mailReceived(id), taken) << static_cast<int>(mode);
    web()->httpRequestMailData();
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(gems(), before + (taken ? 3 : 0)) << static_cast<int>(mode);
    EXPECT_TRUE(rewards()->dueRewards().empty()) << static_cast<int>(mode);
    web()->httpRequestReceiveAward({id});
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(gems(), before + 3) << "claimed again when the server had not taken it, never twice";
  }
}

// The list is replaced while a batch waits and no longer holds one of its mails: the confirmed
// claim is granted from what was claimed, and the other mails of the batch are not voided.
TEST_F(MailClaims, AConfirmedClaimOfAMailTheNewListLacksIsGranted)
{
  const int pk = start();
  const int kept = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":5}])");
  const int gone = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":7}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  const int before = gems();
  // The claim of the second mail is taken and answered late; meanwhile a list arrives without it.
  services->addFault({services::FaultMode::Slow, "vorn/v1/client/message/" + std::to_string(gone) + "/", 300, 1});
  web()->httpRequestReceiveAward({kept, gone});
  // The player deletes it as well: no later list names it again.
  web()->httpRequestDeleteMailID({gone});
  std::vector<WebMail> shorter;
  for (const WebMail& each : web()->getMails()) {
    if (each.id != gone) shorter.push_back(each);
  }
  // What a list reply without that mail leaves in the store.
  web()->applyReadList([&shorter](std::vector<WebMail>& mails) {
    mails = shorter;
    return std::string();
  });
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(services->mailDeleted(gone));
  EXPECT_EQ(gems(), before + 5 + 7);
  EXPECT_TRUE(rewards()->dueRewards().empty());
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(gems(), before + 5 + 7) << "granted once";
}

// A reset of all game data empties the store while a claim waits: the late reply grants nothing to
// the new game, and a claim of the next list is taken at once.
TEST_F(MailClaims, AResetEmptiesTheStoreAndClosesAWaitingClaim)
{
  const int pk = start();
  const int old = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":6}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  MailManager* store = MailManager::getInstance();
  store->openMailId = old;
  services->addFault({services::FaultMode::Slow, "vorn/v1/client/message/" + std::to_string(old) + "/", 300, 1});
  web()->httpRequestReceiveAward({old});
  ASSERT_FALSE(web()->isMailAwardReady());
  // The reset's two mail steps, in its order: the save's due claims, then the store.
  WebWiring::dropTables();
  store->init();
  EXPECT_TRUE(web()->getMails().empty());
  EXPECT_FALSE(store->hasUnhandledMail());
  EXPECT_EQ(store->openMailId, 0);
  EXPECT_TRUE(web()->isMailAwardReady());
  rewards()->reset();
  ASSERT_TRUE(rewards()->ensureDueTable());
  const int before = gems();
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(services->mailReceived(old)) << "the server took the old claim";
  EXPECT_EQ(gems(), before) << "its late reply grants nothing after the reset";

  const int fresh = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":2}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  web()->httpRequestReceiveAward({fresh});
  ASSERT_TRUE(allAnswered());
  EXPECT_TRUE(services->mailReceived(fresh));
  EXPECT_EQ(gems(), before + 2);
}

// A kill after the server took a claim and before its reply: the next launch's list grants it.
TEST_F(MailClaims, AKillDuringAClaimLosesNoAttachment)
{
  const int pk = start();
  const int id = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":9}])");
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  const int before = gems();
  services->addFault({services::FaultMode::Slow, "vorn/v1/client/message/" + std::to_string(id) + "/", 400, 1});
  web()->httpRequestReceiveAward({id});
  // The process dies with the claim sent: nothing of memory survives, the save does.
  ASSERT_TRUE(stepUntil([&] { return services->mailReceived(id); }));
  web()->reset();
  web()->setPrompter(prompter);
  rewards()->reset();
  EXPECT_EQ(rewards()->dueRewards().size(), 1u) << "the claim was noted in the save before it was sent";
  EXPECT_EQ(gems(), before);

  WebWiring::install();
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(gems(), before + 9);
  EXPECT_TRUE(rewards()->dueRewards().empty());
  web()->httpRequestMailData();
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(gems(), before + 9) << "never twice";
}

}  // namespace

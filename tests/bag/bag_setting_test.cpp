// The option page: switches and controls, the cloud save and load through the backup folder, the
// time gates, a load killed in a child process, and the game reset.
#include "BagTestSupport.h"

#include "../support/LogCapture.h"
#include "../support/KillChild.h"

#include "services/ICloudBridge.h"
#include "services/RAVazuDedozav.h"
#include "bag/BagRootLayer.h"
#include "bag/BagSettingLayer.h"
#include "bag/BagSettingRules.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "hero/GamePlayer.h"
#include "hero/HeroManager.h"
#include "state/GameControllerColumns.h"
#include "items/MultifunctionControlManager.h"
#include "quests/ActivityNewData.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "shop/MonthlyRecharge.h"
#include "quests/NotesTaskManager.h"
#include "data/SignDataManage.h"
#include "net/CloudStorageManager.h"
#include "state/GameReset.h"
#include "pets/PetExploreManager.h"
#include "ui/MyUtil.h"
#include "ui/GuideHooks.h"
#include "ui/SafeFormat.h"
#include "web/MailManager.h"
#include "web/PrivacyLayer.h"
#include "web/WebRequestController.h"
#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"
#include "../support/TestLanguages.h"

#include "cocos2d/testing/LogGuard.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace bagtest;
USING_NS_CC;

namespace {

// Held records of one cached player of a name.
TopPlayerRecords cachedPlayer(const std::string& name)
{
  TopPlayerRecords records;
  GamePlayer* player = GamePlayer::create();
  player->setUsername(name);
  records.players.push_back(player);
  records.held.pushBack(player);
  return records;
}

class SettingPage : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    std::filesystem::remove_all(ICloudBridge::folderPath());
    std::filesystem::remove(ICloudBridge::downloadPath());
    for (const char* key : {BagSettingLayer::kLastSaveKey, BagSettingLayer::kLastHourKey}) {
      UserDefault::getInstance()->setDoubleForKey(key, 0.0);
    }
    game()->setIcloudDownloadTime(0);
  }
  BagSettingLayer* open()
  {
    BagSettingLayer* page = BagSettingLayer::create();
    scene->addChild(page);
    driver.step(1);
    return page;
  }
  static void setGold(int amount) { game()->addGold(1, amount - game()->getGold(1)); }
  static int savedGold() { return game()->getGoldFromDb(1, false); }
  // Steps until a named node shows, at most two seconds.
  bool waitFor(const std::string& name)
  {
    for (int i = 0; i < 120 && !driver.findNode(name); ++i) driver.step(1);
    return driver.findNode(name) != nullptr;
  }
  void dismissMessages()
  {
    while (Node* message = driver.findNode("BagSettingMessage")) message->removeFromParent();
  }
};

TEST_F(SettingPage, EachSwitchFlipsItsStoredValueAndTheTickFollows)
{
  game()->setMusicFlag(false);
  game()->setSoundFlag(true);
  game()->setShowNextFloorStage(false);
  ASSERT_TRUE(HeroManager::getInstance()->setEquipSwitch(true));
  struct Case {
    int tag;
    std::function<bool()> stored;
    bool before;
  };
  const Case cases[] = {
      {BagSettingLayer::kMusic, [] { return game()->getMusicFlagFromDb() != 0; }, false},
      {BagSettingLayer::kSound, [] { return game()->getSoundFlagFromDb() != 0; }, true},
      {BagSettingLayer::kNextFloor, [] { return game()->getShowNextFloorStage(); }, false},
      {BagSettingLayer::kEquipLook, [] { return HeroManager::getInstance()->equipSwitch; }, true},
  };
  BagSettingLayer* page = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(page->getTick(c.tag)->isVisible(), c.before);
    page->clickTag(c.tag);
    EXPECT_EQ(c.stored(), !c.before);
    EXPECT_EQ(page->getTick(c.tag)->isVisible(), !c.before);
  }
  // A new page reads the stored values again.
  page->removeFromParent();
  BagSettingLayer* again = open();
  for (const Case& c : cases) EXPECT_EQ(again->getTick(c.tag)->isVisible(), !c.before) << c.tag;
}

TEST_F(SettingPage, TheControlTabOfTheStoredModeIsTheChosenOne)
{
  struct Case {
    int panel;
    bool tapEnabled;
    bool joystickEnabled;
  };
  for (const Case& c : {Case{1, false, true}, Case{0, true, false}, Case{7, true, true}}) {
    GameController::setControlPanel(c.panel);
    BagSettingLayer* page = open();
    EXPECT_EQ(page->getTapTab()->isEnabled(), c.tapEnabled) << c.panel;
    EXPECT_EQ(page->getJoystickTab()->isEnabled(), c.joystickEnabled) << c.panel;
    page->removeFromParent();
  }
  BagSettingLayer* page = open();
  page->clickTag(BagSettingLayer::kJoystickControl);
  EXPECT_EQ(GameController::getControlPanel(), 0);
  EXPECT_FALSE(page->getJoystickTab()->isEnabled());
  page->clickTag(BagSettingLayer::kTapControl);
  EXPECT_EQ(GameController::getControlPanel(), 1);
}

TEST_F(SettingPage, TheTownsSaveGuideRequestShowsTheGuideAtTheUploadButtonATenthOfASecondLater)
{
  std::vector<std::pair<int, Vec2>> shown;
  GuideHooks::setNoviceGuide([&shown](int id, const Vec2& point) { shown.push_back({id, point}); });
  DataController::setIsFinishGuide(BagSettingLayer::kSaveGuide, false);
  // Inside the dungeon the cloud block is greyed: the request waits for the town.
  game()->setLocation(2);
  BagRootLayer::setOpenOnOptionTab(true);
  BagSettingLayer* dungeonPage = open();
  driver.step(20);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(BagRootLayer::getOpenOnOptionTab());
  dungeonPage->removeFromParent();
  game()->setLocation(kTown);
  BagSettingLayer* page = open();
  // At 60 frames a second: four frames after opening (0.083 s) nothing yet, three more (0.133 s) the guide.
  driver.step(4);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(BagRootLayer::getOpenOnOptionTab());
  driver.step(3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, 1000041);
  Node* upload = page->getChildByName("uploadBtn");
  ASSERT_NE(upload, nullptr);
  EXPECT_EQ(shown[0].second, page->convertToWorldSpace(upload->getPosition()));
  EXPECT_FALSE(BagRootLayer::getOpenOnOptionTab()) << "the request is answered";
  page->removeFromParent();
  // Without the request no guide shows.
  BagSettingLayer* plain = open();
  driver.step(20);
  EXPECT_EQ(shown.size(), 1u);
  plain->removeFromParent();
  GuideHooks::setNoviceGuide(nullptr);
  DataController::setIsFinishGuide(BagSettingLayer::kSaveGuide, true);
}

TEST_F(SettingPage, InChineseThePrivacyButtonOpensThePolicyOverTheScene)
{
  test_support::PlainApplication app;  // the language is the application's
  test_support::useLocale("zh_CN.UTF-8");
  {
    const test_support::LanguageFolder folder;
    BagSettingLayer* page = open();
    auto* privacy = dynamic_cast<MenuItem*>(driver.findNode("BagPrivacy"));
    ASSERT_NE(privacy, nullptr);
    privacy->activate();
    driver.step(1);
    PrivacyLayer* policy = nullptr;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* found = dynamic_cast<PrivacyLayer*>(child)) policy = found;
    }
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->getLocalZOrder(), 1000);
    policy->removeFromParent();
    page->removeFromParent();
  }
  test_support::useLocale("en_US.UTF-8");
  LocalString::reset();
  BagSettingLayer* english = open();
  EXPECT_EQ(driver.findNode("BagPrivacy"), nullptr) << "other languages have no privacy button";
  english->removeFromParent();
}

// The save note under the cloud buttons is read at a size a player reads in every language, in town
// and in the dungeon: lines at least 18 points high, clear of the buttons and inside the window.
TEST_F(SettingPage, TheSaveNoteIsReadableInEveryLanguage)
{
  constexpr float kReadableLine = 18;
  test_support::PlainApplication app;  // the language is the application's
  for (const test_support::TestLanguage& language : test_support::kAllLanguages) {
    SCOPED_TRACE(language.code);
    test_support::useLocale(language.locale);
    const test_support::LanguageFolder folder;
    for (const int place : {1, 2}) {
      game()->setLocation(place);
      BagSettingLayer* page = open();
      auto* note = dynamic_cast<Label*>(driver.findNode("BagCloudCaption"));
      ASSERT_NE(note, nullptr);
      SCOPED_TRACE(note->getString());
      EXPECT_GE(note->getLineHeight() * note->getNodeToWorldAffineTransform().a, kReadableLine);
      const auto box = [](Node* node) {
        return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
      };
      const Rect words = box(note);
      const Size window = Director::getInstance()->getWinSize();
      EXPECT_GE(words.getMinX(), 0);
      EXPECT_LE(words.getMaxX(), window.width);
      // The buttons, or their greyed pictures, stand just above the note.
      for (Node* child : page->getChildren()) {
        Node* button = dynamic_cast<Menu*>(child) && !child->getChildren().empty() ? child->getChildren().front() : child;
        if (button == note || (!dynamic_cast<Sprite*>(button) && !dynamic_cast<MenuItem*>(button))) continue;
        const Rect area = box(button);
        if (area.getMinY() > words.getMaxY() + 40 || area.getMaxY() < words.getMinY()) continue;
        if (area.size.width > window.width * 0.8f) continue;  // the banner behind
        EXPECT_FALSE(area.intersectsRect(words)) << "meets a button at " << area.origin.x << "," << area.origin.y;
      }
      page->removeFromParent();
    }
  }
  game()->setLocation(1);
  test_support::useLocale("en_US.UTF-8");
}

TEST_F(SettingPage, TheTimeGatesFollowTheirRules)
{
  using namespace bagsetting;
  const long long now = 1'800'000'000;
  struct Wait {
    long long last;
    int minutes;
  };
  // Five calendar minutes between saves and loads, seconds ignored: now stands at a minute's start,
  // so 240 s back lies four minutes before and 241 s to 299 s back five.
  ASSERT_EQ(now % 60, 0);
  for (const Wait& w : {Wait{0, 0}, Wait{now - 60, 4}, Wait{now - 240, 1}, Wait{now - 241, 0}, Wait{now - 299, 0}, Wait{now - 300, 0},
                        Wait{now - 1000, 0}, Wait{now + 120, 5}}) {
    EXPECT_EQ(minutesUntilFiveMinutesPassed(w.last, now), w.minutes) << w.last - now;
  }
  EXPECT_EQ(minutesUntilHourPassed(now - 60, now), 59);
  EXPECT_EQ(minutesUntilHourPassed(now - 3540, now), 1);
  EXPECT_EQ(minutesUntilHourPassed(now - 3599, now), 0) << "the hour's last seconds are not counted";
  // Exactly an hour after the last download the load still waits; a second later it may go.
  EXPECT_EQ(downloadWaitSeconds(now, now - 3600), 0);
  EXPECT_LT(downloadWaitSeconds(now, now - 3601), 0);
  EXPECT_EQ(downloadWaitMinutes(now, now - 3600), 1) << "the last second of the hour still waits a minute";
  EXPECT_EQ(downloadWaitMinutes(now, now - 3601), 0);
  EXPECT_EQ(downloadWaitMinutes(now, now - 600), 50);
  for (const auto& [mode, toTown] : {std::pair{1, false}, std::pair{2, true}, std::pair{3, true}, std::pair{5, true}}) {
    EXPECT_EQ(leaveGoesToTown(mode), toTown) << "mode " << mode;
  }
  EXPECT_TRUE(checkToLoadIcloudData("2.6.11", "2.6.11"));
  EXPECT_FALSE(checkToLoadIcloudData("2.7.0", "2.6.11"));
  EXPECT_TRUE(checkToLoadIcloudData("", "2.6.11"));
  // One reset per UTC day; the wait counts 86400 s from the last reset.
  const long long midnight = (now / kDay) * kDay;
  EXPECT_FALSE(resetAllowed(midnight + 10, midnight + 5));
  EXPECT_TRUE(resetAllowed(midnight + kDay, midnight + kDay - 1));
  EXPECT_EQ(resetWait(midnight + 7200, midnight).amount, 22);
  EXPECT_STREQ(resetWait(midnight + 7200, midnight).unitId, "700072");
  EXPECT_EQ(resetWait(midnight + kDay - 600, midnight).amount, 10);
  EXPECT_STREQ(resetWait(midnight + kDay - 600, midnight).unitId, "700073");
  EXPECT_EQ(resetWait(midnight + kDay - 3600, midnight).amount, 1) << "a whole hour left counts in hours";
  EXPECT_STREQ(resetWait(midnight + kDay - 3600, midnight).unitId, "700072");
}

TEST_F(SettingPage, ACloudSaveThenALoadOnAChangedSaveGivesBackTheSavedState)
{
  setGold(1234);
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  BagSettingLayer* page = open();
  ASSERT_TRUE(page->isCloudAvailable());
  page->clickTag(BagSettingLayer::kCloudSave);
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700010")));
  EXPECT_TRUE(ICloudBridge::isWholeSave(ICloudBridge::backupPath()));
  EXPECT_GT(UserDefault::getInstance()->getDoubleForKey(BagSettingLayer::kLastSaveKey), 0.0);
  dismissMessages();

  // A second save within five minutes is refused with the minutes left.
  page->clickTag(BagSettingLayer::kCloudSave);
  EXPECT_TRUE(sceneShowsText(SafeFormat::fill(LocalString::getLocalString("1200015"), {"5"})));
  dismissMessages();

  setGold(7);
  ASSERT_TRUE(goodsModel()->removeGoods(sword));
  UserDefault::getInstance()->setDoubleForKey(BagSettingLayer::kLastSaveKey, 0.0);
  CloudStorageManager::getInstance()->setTopPlayers(cachedPlayer("kept"));
  const int restores = RAVazuDedozav::getInstance()->restoreCount();
  page->clickTag(BagSettingLayer::kCloudLoad);
  ASSERT_TRUE(press("ConfirmButton"));
  // Offline the server time fails and the device clock's hour rule lets the load go.
  ASSERT_TRUE(waitFor("BagLoadConfirm"));
  EXPECT_EQ(RAVazuDedozav::getInstance()->restoreCount(), restores) << "not before the save is replaced";
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700012")));
  EXPECT_EQ(RAVazuDedozav::getInstance()->restoreCount(), restores + 1) << "the community wrapper is told";
  EXPECT_EQ(savedGold(), 1234);
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath())) << "the download became the save";
  goodsModel()->updateData(1, false);
  EXPECT_EQ(goodsModel()->getGoodsVec(0).size(), 1u) << "the backed-up sword is back";
  ASSERT_EQ(CloudStorageManager::getInstance()->getTopPlayers().size(), 1u) << "the own account's load keeps the cloud player";
  EXPECT_EQ(CloudStorageManager::getInstance()->getTopPlayers()[0]->getUsername(), "kept");
}

// The month's spending belongs to the device: a load brings back the save, not its spending.
TEST_F(SettingPage, ALoadKeepsTheDevicesSpendingOfTheMonth)
{
  constexpr long long kMonthStart = 1'800'000'000;
  ASSERT_TRUE(MonthlyRecharge::store({6, kMonthStart}));
  BagSettingLayer* page = open();
  page->clickTag(BagSettingLayer::kCloudSave);
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  dismissMessages();
  // Spent after the backup: 6 + 30 + 68.
  ASSERT_TRUE(MonthlyRecharge::store({104, kMonthStart}));
  UserDefault::getInstance()->setDoubleForKey(BagSettingLayer::kLastSaveKey, 0.0);
  page->clickTag(BagSettingLayer::kCloudLoad);
  ASSERT_TRUE(press("ConfirmButton"));
  ASSERT_TRUE(waitFor("BagLoadConfirm"));
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  ASSERT_TRUE(sceneShowsText(LocalString::getLocalString("700012")));
  const std::optional<MonthlyRecharge::Month> month = MonthlyRecharge::read();
  ASSERT_TRUE(month.has_value());
  EXPECT_EQ(month->spent, 104);
  EXPECT_EQ(month->started, kMonthStart);
}

TEST_F(SettingPage, AnotherAccountsLoadRebindsTheCloudPlayer)
{
  BagSettingLayer* page = open();
  page->clickTag(BagSettingLayer::kCloudSave);
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  dismissMessages();
  game()->setAccountId("ZEMBRA_another-device");
  UserDefault::getInstance()->setDoubleForKey(BagSettingLayer::kLastSaveKey, 0.0);
  // No cache file in the data folder: a reload leaves no cached players.
  std::filesystem::remove(TopPlayersCache::defaultPath());
  CloudStorageManager::getInstance()->setTopPlayers(cachedPlayer("before"));
  page->clickTag(BagSettingLayer::kCloudLoad);
  ASSERT_TRUE(press("ConfirmButton"));
  ASSERT_TRUE(waitFor("BagLoadConfirm"));
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700055")));
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700012")));
  EXPECT_TRUE(CloudStorageManager::getInstance()->getTopPlayers().empty()) << "the cached players were read again";
}

// Each step of a backup and of a restore is logged in its order.
TEST_F(SettingPage, ABackupAndARestoreLogTheirSteps)
{
  BagSettingLayer* page = open();
  const auto inOrder = [](const test_support::LogCapture& log, const std::vector<std::string>& steps) {
    size_t next = 0;
    for (const std::string& line : log.lines) {
      if (next < steps.size() && line == steps[next]) ++next;
    }
    return next == steps.size();
  };
  {
    test_support::LogCapture log;
    ICloudBridge::getInstance()->saveToICloud(page);
    EXPECT_TRUE(inOrder(log, {"iCloud path = " + ICloudBridge::folderPath(), "iCloud Documents directory does not exist",
                              "Full ubiquity path = " + ICloudBridge::backupPath(), "Saved to cloud for overwriting"}));
  }
  {
    test_support::LogCapture log;
    ICloudBridge::getInstance()->saveToICloud(page);
    EXPECT_TRUE(inOrder(log, {"iCloud Documents directory exists", "Saved to cloud for overwriting"}));
  }
  {
    test_support::LogCapture log;
    ICloudBridge::getInstance()->loadFromICloud(page);
    EXPECT_TRUE(inOrder(log, {"starting query", "File exists in cloud", "get cloud doc"}));
  }
  dismissMessages();
  std::ofstream(ICloudBridge::backupPath(), std::ios::trunc) << "not a save";
  {
    test_support::LogCapture log;
    ICloudBridge::getInstance()->loadFromICloud(page);
    EXPECT_TRUE(inOrder(log, {"starting query", "File exists in cloud", "Not get cloud doc"}));
  }
  std::filesystem::remove_all(ICloudBridge::folderPath());
  {
    test_support::LogCapture log;
    ICloudBridge::getInstance()->loadFromICloud(page);
    EXPECT_TRUE(inOrder(log, {"starting query", "File does not exist in cloud"}));
  }
}

// A file where the backups go leaves no backup place: each transfer says so and changes nothing.
TEST_F(SettingPage, WithoutABackupPlaceEachTransferSaysItIsNotAvailable)
{
  setGold(55);
  BagSettingLayer* page = open();
  std::string folder = ICloudBridge::folderPath();
  folder.pop_back();
  std::ofstream(folder) << "in the way";
  const std::string unavailable = LocalString::getLocalString(ICloudBridge::kUnavailableText);
  ASSERT_FALSE(unavailable.empty());
  ASSERT_NE(unavailable, ICloudBridge::kUnavailableText) << "the text is in the tables";
  ICloudBridge::getInstance()->saveToICloud(page);
  EXPECT_TRUE(sceneShowsText(unavailable));
  EXPECT_FALSE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kUploadFailedText)));
  dismissMessages();
  ICloudBridge::getInstance()->loadFromICloud(page);
  EXPECT_TRUE(sceneShowsText(unavailable));
  EXPECT_FALSE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kNoCloudSaveText)));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  EXPECT_EQ(savedGold(), 55);
  std::filesystem::remove(folder);
}

TEST_F(SettingPage, ABrokenBackupOrDownloadNeverTouchesTheSave)
{
  setGold(55);
  BagSettingLayer* page = open();
  ICloudBridge::getInstance()->loadFromICloud(page);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kNoCloudSaveText))) << "no backup at all";
  dismissMessages();
  std::filesystem::create_directories(ICloudBridge::folderPath());
  std::ofstream(ICloudBridge::backupPath()) << "not a database at all";
  ICloudBridge::getInstance()->loadFromICloud(page);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kDamagedCloudSaveText)));
  EXPECT_FALSE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kNoCloudSaveText)));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  dismissMessages();
  // A download that arrived broken is removed and the save stays.
  std::ofstream(ICloudBridge::downloadPath()) << "broken";
  page->loadFromiCloudCallback(nullptr);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700108")));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  EXPECT_FALSE(ICloudBridge::replaceSaveWithDownload());
  EXPECT_EQ(savedGold(), 55);
  dismissMessages();
  // So is a save without the game-state twin.
  std::filesystem::copy_file(DataController::getSavePath(), ICloudBridge::downloadPath());
  ASSERT_EQ(DBUtil::initDB(ICloudBridge::downloadPath()), DBUtil::OK);
  EXPECT_TRUE(DBUtil::excSql({"drop table table_GameController_temp", {}}));
  DBUtil::closeAll();
  page->loadFromiCloudCallback(nullptr);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700108")));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  EXPECT_EQ(savedGold(), 55);
}

// A backup replaces nothing unless every page of it reads whole, and a file bigger than any save
// is refused without being read.
TEST_F(SettingPage, ABackupWithADamagedPageOrPastTheSizeLimitIsRefused)
{
  const cocos2d::testing::LogAllowance damagedPages("has damaged pages");  // the backups this case damages
  setGold(66);
  // Rows enough that the last pages of the file belong to this table.
  SqlBatch filler{{"create table backup_filler(note text)", {}}};
  for (int i = 0; i < 400; ++i) filler.push_back({"insert into backup_filler values(?)", {std::string(300, 'f')}});
  ASSERT_TRUE(DataController::excSqlVec(filler));
  ICloudBridge::getInstance()->saveToICloud(nullptr);
  ASSERT_TRUE(ICloudBridge::isWholeSave(ICloudBridge::backupPath()));
  const std::string whole = [] {
    std::ifstream in(ICloudBridge::backupPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_GT(whole.size(), 8u * 4096);

  std::string damaged = whole;
  const size_t page = (damaged.size() / 4096 - 2) * 4096;
  for (size_t i = page + 256; i < page + 2048; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x3c);
  std::ofstream(ICloudBridge::backupPath(), std::ios::binary | std::ios::trunc) << damaged;
  EXPECT_FALSE(ICloudBridge::isWholeSave(ICloudBridge::backupPath()));
  BagSettingLayer* page_ = open();
  ICloudBridge::getInstance()->loadFromICloud(page_);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kDamagedCloudSaveText)));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  dismissMessages();

  // A whole backup that cannot be copied out (a folder stands in the download's place) is not
  // called damaged.
  std::ofstream(ICloudBridge::backupPath(), std::ios::binary | std::ios::trunc) << whole;
  std::filesystem::create_directories(ICloudBridge::downloadPath() + "/in_the_way");
  ICloudBridge::getInstance()->loadFromICloud(page_);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kCopyFailedText)));
  EXPECT_FALSE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kDamagedCloudSaveText)));
  std::filesystem::remove_all(ICloudBridge::downloadPath());
  dismissMessages();

  // Past the size limit: the whole backup with a sparse tail, refused before it is read.
  std::filesystem::resize_file(ICloudBridge::backupPath(), ICloudBridge::kMaxSaveBytes + 1);
  ICloudBridge::getInstance()->loadFromICloud(page_);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(ICloudBridge::kDamagedCloudSaveText)));
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  EXPECT_EQ(savedGold(), 66);
}

// Kibibytes of one line ("VmRSS:", "VmHWM:") of this process's status.
long statusKib(const char* field)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

// A sparse backup of 300 MiB, past the limit, is refused by a child process whose peak resident
// memory grows by far less than the file (a fork starts its peak at what it holds).
TEST_F(SettingPage, ABackupPastTheSizeLimitIsRefusedInBoundedMemory)
{
  constexpr long long kBackupBytes = 300LL << 20;
  std::filesystem::create_directories(ICloudBridge::folderPath());
  std::ofstream(ICloudBridge::backupPath(), std::ios::binary | std::ios::trunc) << "SQLite format 3";
  std::filesystem::resize_file(ICloudBridge::backupPath(), kBackupBytes);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    const long before = statusKib("VmRSS:");
    ICloudBridge::getInstance()->loadFromICloud(nullptr);
    const long grown[2] = {before, statusKib("VmHWM:") - before};
    _exit(write(fds[1], grown, sizeof grown) == static_cast<ssize_t>(sizeof grown) ? 0 : 3);
  }
  close(fds[1]);
  long grown[2] = {-1, -1};
  const bool reported = read(fds[0], grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GT(grown[0], 0) << "no resident size read";
  EXPECT_LT(grown[1], 32L << 10) << "peak growth in KiB while a " << (kBackupBytes >> 20) << " MiB backup was refused";
  EXPECT_FALSE(std::filesystem::exists(ICloudBridge::downloadPath()));
  std::filesystem::remove(ICloudBridge::backupPath());
}

// A second reset the same UTC day asks the server's time behind a wait overlay, then names the
// hours (or, in the last hour of the day, the minutes) to wait; without the time it says so.
TEST_F(SettingPage, AResetTheSameDayWaitsForTheServerTimeThenSaysHowLongToWait)
{
  constexpr long long kDay = 86400;
  const long long midnight = 20000 * kDay;
  struct Case {
    long long lastReset, now;
    bool answered;
    std::string text;
  };
  const auto wait = [](int amount, const char* unit) {
    return SafeFormat::fill(LocalString::getLocalString("700071"),
                            {std::to_string(amount) + " " + LocalString::getLocalString(unit)});
  };
  // Two hours after a reset 86400 - 7200 s are left: 22 hours. Twenty minutes before midnight,
  // after a reset at 00:10, 86400 - 84600 = 1800 s: 30 minutes.
  const Case cases[] = {{midnight + 10 * 3600, midnight + 12 * 3600, true, wait(22, "700072")},
                        {midnight + 600, midnight + kDay - 1200, true, wait(30, "700073")},
                        {midnight + 10 * 3600, midnight + 12 * 3600, false, LocalString::getLocalString("700053")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    game()->setTimeReset(c.lastReset);
    DataController::setNetWorkTime(c.now);
    BagSettingLayer* page = open();
    page->clickTag(BagSettingLayer::kReset);
    EXPECT_NE(driver.findNode("BagResetWait"), nullptr) << "the page waits for the server's time";
    if (Node* circle = driver.findNode("BagWaitCircle")) {
      // The reset's overlay has no text: its turning circle takes the window's centre.
      const Size win = Director::getInstance()->getWinSize();
      const Vec2 at = circle->getParent()->convertToWorldSpace(circle->getPosition());
      EXPECT_NEAR(at.x, win.width / 2, 0.5f);
      EXPECT_NEAR(at.y, win.height / 2, 0.5f);
    } else {
      ADD_FAILURE() << "the reset overlay has no turning circle";
    }
    EXPECT_EQ(driver.findNode("BagResetQuestion"), nullptr);
    EXPECT_EQ(driver.findNode("BagSettingMessage"), nullptr);
    if (c.answered) {
      // The web controller's answer for this page: the stored network time is the server's.
      WebRequestController::getInstance()->removeTimeServerListener(page);
      page->httpRequestTimeServerCallback(true);
    }
    // Without an answer the request fails: this test has no time server.
    EXPECT_TRUE(waitFor("BagSettingMessage"));
    EXPECT_EQ(driver.findNode("BagResetWait"), nullptr);
    EXPECT_EQ(driver.findNode("BagResetQuestion"), nullptr);
    EXPECT_TRUE(sceneShowsText(c.text));
    EXPECT_EQ(game()->getTimeReset(), c.lastReset) << "nothing changes";
    dismissMessages();
    page->removeFromParent();
  }
}

// The waits are modal: while the page waits for the server's time the back key leaves the bag open,
// and the answer still reaches the page.
TEST_F(SettingPage, TheBackKeyLeavesTheBagOpenWhileAWaitIsShown)
{
  const long long now = 20000LL * 86400 + 12 * 3600;
  struct Case {
    int tag;
    const char* wait;
  };
  const Case cases[] = {{BagSettingLayer::kReset, "BagResetWait"}, {BagSettingLayer::kCloudLoad, "BagLoadWait"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    game()->setTimeReset(now - 3600);
    DataController::setNetWorkTime(now);
    BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
    driver.step(2);
    bag->selectTab(BagRootLayer::kTabOption);
    auto* page = dynamic_cast<BagSettingLayer*>(bag->getPage());
    ASSERT_NE(page, nullptr);
    page->clickTag(c.tag);
    if (c.tag == BagSettingLayer::kCloudLoad) {
      ASSERT_TRUE(press("ConfirmButton"));
    }
    ASSERT_NE(driver.findNode(c.wait), nullptr);
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    driver.step(1);
    EXPECT_EQ(driver.findNode("BagRootLayer"), bag) << "the bag stays open under the wait";
    // Offline the time request fails and the page answers it.
    EXPECT_TRUE(waitFor("BagSettingMessage") || waitFor("BagLoadConfirm"));
    EXPECT_EQ(driver.findNode(c.wait), nullptr);
    dismissMessages();
    while (Node* question = driver.findNode("BagLoadConfirm")) question->removeFromParent();
    bag->removeFromParent();
    driver.step(1);
  }
}

TEST_F(SettingPage, InTheDungeonTheCloudAndTheResetAreGreyed)
{
  game()->setLocation(2);
  BagSettingLayer* page = open();
  EXPECT_FALSE(page->isCloudAvailable());
  EXPECT_EQ(driver.findNode("BagCloudSave"), nullptr);
  EXPECT_EQ(driver.findNode("BagReset"), nullptr);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("513012")));
  page->clickTag(BagSettingLayer::kCloudSave);
  EXPECT_EQ(driver.findNode("BagSaveQuestion"), nullptr);
}

TEST_F(SettingPage, ALoadKilledAtAnyWriteLeavesAWholeSave)
{
  // Two saves that differ in their gold: the live one and the backup.
  setGold(111);
  ICloudBridge::getInstance()->saveToICloud(nullptr);
  ASSERT_TRUE(ICloudBridge::isWholeSave(ICloudBridge::backupPath()));
  const std::string other = ICloudBridge::folderPath() + "other.db";
  setGold(222);
  ASSERT_TRUE(ICloudBridge::copyVerified(DataController::getSavePath(), other));
  const std::string backupOf111 = ICloudBridge::folderPath() + "first.db";
  ASSERT_TRUE(ICloudBridge::copyVerified(ICloudBridge::backupPath(), backupOf111));
  DBUtil::closeAll();
  for (int delay : {1, 3, 7, 15, 30}) {
    SCOPED_TRACE(delay);
    const bool killed = killWriterAfter(delay, [&](int readyFd) {
      for (int round = 0;; ++round) {
        // Each round the backup alternates between the two saves and is loaded over the live one.
        if (!ICloudBridge::copyVerified(round % 2 ? other : backupOf111, ICloudBridge::backupPath())) _exit(2);
        ICloudBridge::getInstance()->loadFromICloud(nullptr);
        if (!ICloudBridge::replaceSaveWithDownload()) _exit(3);
        if (round == 0 && write(readyFd, "r", 1) != 1) _exit(5);
      }
    });
    ASSERT_TRUE(killed);
    DBUtil::closeAll();
    ASSERT_TRUE(ICloudBridge::isWholeSave(DataController::getSavePath()));
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    const int gold = savedGold();
    EXPECT_TRUE(gold == 111 || gold == 222) << gold;
  }
}

// What a finished reset leaves: no game state, no feature tables, no diamonds, first-launch settings.
class ResetPage : public SettingPage {
 protected:
  static constexpr long long kServerTime = 1'800'000'000;

  void SetUp() override
  {
    SettingPage::SetUp();
    ASSERT_FALSE(GameReset::drops().empty()) << "the wiring adds the stores' drops";
    DataController::setNetWorkTime(kServerTime);
    game()->setTimeReset(kServerTime - 2 * bagsetting::kDay);
    game()->setGems(77);
    ASSERT_NE(add(kSword), nullptr);
    DataController::setIsFirstPlayGame(false);
    DataController::setIsDoneTheSlideGuide(true);
    DataController::setTownsEventNum(3);
    DataController::setWebUserID("player-1");
    ASSERT_TRUE(MonthlyRecharge::store({30, kServerTime}));
    ASSERT_TRUE(MultifunctionControlManager::getInstance()->addDueReward("claim:1", "1,1"));
    ASSERT_TRUE(DataController::excSqlVec({{"create table if not exists table_mail_granted (mail_id integer primary key)", {}}}));
    ASSERT_TRUE(PetExploreManager::getInstance()->createTables());
    ASSERT_TRUE(NotesTaskManager::getInstance()->initDatabase());
    ASSERT_TRUE(DataController::excSqlVec({ActivityNewData::getCreateTableSql()}));
    ASSERT_TRUE(AchievementManager::getInstance()->initDatabase());
    LevelRewardManager::getInstance()->loadRewardData();
    SignDataManage::getInstance()->initTable();
    SignDataManage::getInstance()->setSignLampNumber();
    ASSERT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 1);
    UserDefault::getInstance()->flush();
    // A listed mail with an attachment, opened next time the mailbox draws.
    WebRequestController::getInstance()->applyReadList([](std::vector<WebMail>& mails) {
      WebMail gift;
      gift.id = 5;
      gift.rewards.push_back({93002, 4});
      mails = {gift};
      return std::string();
    });
    MailManager::getInstance()->openMailId = 5;
    ASSERT_TRUE(MailManager::getInstance()->hasUnhandledMail());
  }
  static bool tableExists(const std::string& name)
  {
    return queryInt("select count(*) from sqlite_master where type='table' and name = '" + name + "'") != 0;
  }
  static void expectWiped()
  {
    EXPECT_FALSE(GameReset::isPending());
    EXPECT_FALSE(tableExists(GameColumns::TABLE_GAME_CONTROLLER));
    EXPECT_FALSE(tableExists("equip_wear"));
    EXPECT_FALSE(tableExists("hero_race"));
    EXPECT_FALSE(tableExists("table_Monsters"));
    EXPECT_FALSE(tableExists(MultifunctionControlManager::kDueTable));
    EXPECT_FALSE(tableExists("table_mail_granted"));
    EXPECT_FALSE(tableExists(PetExploreData::kTable));
    EXPECT_FALSE(tableExists(PetExploreManager::kRecordTable));
    EXPECT_FALSE(tableExists(NotesTaskManager::kTable));
    EXPECT_FALSE(tableExists("table_Task_temp"));
    EXPECT_FALSE(tableExists(ActivityNewData::kTable));
    EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 0);
    EXPECT_EQ(game()->getTimeReset(), kServerTime);
    EXPECT_TRUE(DataController::getIsFirstPlayGame());
    EXPECT_FALSE(DataController::getIsDoneTheSlideGuide());
    EXPECT_EQ(DataController::getTownsEventNum(), 0);
    EXPECT_EQ(DataController::getWebUserID(), "");
    EXPECT_FALSE(tableExists(MonthlyRecharge::kTable)) << "a minor's spending of the month";
    EXPECT_FALSE(tableExists(AchievementManager::kTable));
    EXPECT_FALSE(tableExists(AchievementManager::tableName(true)));
    EXPECT_FALSE(tableExists(LevelRewardManager::kTable));
    EXPECT_FALSE(tableExists("lamp_Task")) << "the daily lamp's lights";
    EXPECT_TRUE(WebRequestController::getInstance()->getMails().empty()) << "the mail store is emptied";
    EXPECT_FALSE(MailManager::getInstance()->hasUnhandledMail());
    EXPECT_EQ(MailManager::getInstance()->openMailId, 0);
    EXPECT_TRUE(WebRequestController::getInstance()->isMailAwardReady());
  }
};

TEST_F(ResetPage, TwoConfirmationsWipeTheGameAndTheStartScreenLoads)
{
  ASSERT_TRUE(tableExists(GameColumns::TABLE_GAME_CONTROLLER));
  open()->clickTag(BagSettingLayer::kReset);
  ASSERT_NE(driver.findNode("BagResetQuestion"), nullptr);
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(1);
  ASSERT_NE(driver.findNode("BagResetQuestion2"), nullptr);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 77) << "nothing changes before the second yes";
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  expectWiped();
  EXPECT_NE(driver.findNode("LoadingLayer"), nullptr);
  // The same UTC day a second reset is refused.
  EXPECT_FALSE(bagsetting::resetAllowed(DataController::getNetworkTime(), game()->getTimeReset()));
}

TEST_F(ResetPage, AResetKilledAtAnyWriteFinishesAtTheNextLaunch)
{
  const std::string path = DataController::getSavePath();
  const std::string before = ICloudBridge::folderPath() + "before-reset.db";
  std::filesystem::create_directories(ICloudBridge::folderPath());
  ASSERT_TRUE(ICloudBridge::copyVerified(path, before));
  const std::string settings = UserDefault::getXMLFilePath();
  const std::string settingsBefore = settings + ".before";
  std::filesystem::copy_file(settings, settingsBefore, std::filesystem::copy_options::overwrite_existing);
  for (int delay : {0, 1, 2, 4, 8, 16}) {
    SCOPED_TRACE(delay);
    DBUtil::closeAll();
    ASSERT_TRUE(ICloudBridge::copyVerified(before, path));
    std::filesystem::copy_file(settingsBefore, settings, std::filesystem::copy_options::overwrite_existing);
    UserDefault::destroyInstance();
    const bool killed = killWriterAfter(delay, [&](int readyFd) {
      if (write(readyFd, "r", 1) != 1) _exit(5);
      GameReset::run(kServerTime);
      for (;;) pause();
    });
    ASSERT_TRUE(killed);
    // The next launch: the settings and the save as the kill left them.
    DBUtil::closeAll();
    UserDefault::destroyInstance();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    if (!GameReset::isPending() && tableExists(GameColumns::TABLE_GAME_CONTROLLER)) {
      // Killed before the reset began: the game is whole.
      EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 77);
      EXPECT_TRUE(DataController::getIsDoneTheSlideGuide());
      continue;
    }
    (void)GameReset::finishPending();
    expectWiped();
  }
}

}  // namespace

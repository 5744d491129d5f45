// What the game state tells the features above it and asks of them, through the installed links.
#include "StateTestSupport.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveLog.h"
#include "shop/ShopWallet.h"
#include "state/GameStateLinks.h"
#include "ui/MyUtil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using statetest::SaveTest;
using statetest::savePath;

namespace {

class RecordingReports : public GameStateLinks::ProgressReports {
 public:
  void addActivityProgress(int kind, int id, int amount) override { calls.push_back(text("activity", kind, id, amount)); }
  void runTaskAction(int kind, int id, int amount) override { calls.push_back(text("task", kind, id, amount)); }
  void addGoldProgress(int amount) override { calls.push_back(text("gold", 0, 0, amount)); }
  void addLicenceTaskProgress(int kind, int amount) override { calls.push_back(text("licence", kind, 0, amount)); }

  static std::string text(const char* what, int kind, int id, int amount)
  {
    return std::string(what) + " " + std::to_string(kind) + " " + std::to_string(id) + " " + std::to_string(amount);
  }
  std::vector<std::string> calls;
};

class FixedServices : public GameStateLinks::Services {
 public:
  int floorGameMode() override { return mode; }
  bool saveRunData(int saved) override
  {
    savedModes.push_back(saved);
    return true;
  }
  bool isFreePacks() override { return true; }
  std::string digestOf(const std::string& text) override { return "digest of " + text.substr(0, text.find('_')); }
  void showViolationTips() override { ++violationNotices; }
  int violationNotices = 0;
  int mode = 1;
  std::vector<int> savedModes;
};

class GameStateLinksTest : public SaveTest {
 protected:
  void SetUp() override
  {
    SaveTest::SetUp();
    makeFreshSave();
    GameStateLinks::install(&_reports, nullptr);
  }
  void TearDown() override { GameStateLinks::install(nullptr, nullptr); }

  RecordingReports _reports;
};

TEST_F(GameStateLinksTest, SpendingAndEarningAreReportedAsTheActivitiesCountThem)
{
  using R = RecordingReports;
  struct Case {
    const char* name;
    std::function<void(GameController*)> change;
    std::vector<std::string> expected;
  };
  game()->addGold(1, 100);
  game()->addSlotMachine(1, 10);
  game()->addDiamond(10);
  game()->addEndlessScore(10);
  const Case cases[] = {
      {"gold spent", [](GameController* g) { g->addGold(1, -30); }, {R::text("activity", 2, 93001, 30), R::text("licence", 2, 0, 30)}},
      {"gold earned", [](GameController* g) { g->addGold(1, 40); }, {R::text("gold", 0, 0, 40)}},
      // 210 gold left: the whole 500 asked for counts as spent, though the balance stops at 0.
      {"gold overspent", [](GameController* g) { g->addGold(1, -500); }, {R::text("activity", 2, 93001, 500), R::text("licence", 2, 0, 500)}},
      // Gold spent in the same transaction as other writes (the smithy, the home) and by a shop's
      // own write of the balance counts as any other.
      {"gold spent with other writes", [](GameController* g) { EXPECT_TRUE(g->addCurrencyWith(GameController::Currency::Gold, 1, -20, {})); },
       {R::text("activity", 2, 93001, 20), R::text("licence", 2, 0, 20)}},
      {"gold spent by a shop",
       [](GameController*) {
         const auto write = ShopWallet::changeSql(ShopWallet::Kind::Gold, 1, -15);
         ASSERT_TRUE(write && DataController::excSqlVec(*write));
         ShopWallet::changed(ShopWallet::Kind::Gold, 1, -15);
       },
       {R::text("activity", 2, 93001, 15), R::text("licence", 2, 0, 15)}},
      {"slot coins spent", [](GameController* g) { g->addSlotMachine(1, -3); }, {R::text("task", 2, 93008, 3)}},
      {"slot coins earned", [](GameController* g) { g->addSlotMachine(1, 3); }, {}},
      {"diamonds spent", [](GameController* g) { g->addDiamond(-4); }, {R::text("activity", 2, 93002, 4)}},
      {"endless score spent", [](GameController* g) { g->addEndlessScore(-5); }, {R::text("task", 2, 93003, 5)}},
      {"stones spent", [](GameController* g) { g->addStrengtheningStone(1, -1); }, {}},
  };
  ASSERT_TRUE(game()->getWhriteToDb()) << "the town's balances are saved at once";
  for (const Case& c : cases) {
    _reports.calls.clear();
    c.change(game());
    EXPECT_EQ(_reports.calls, c.expected) << c.name;
  }
}

TEST_F(GameStateLinksTest, WithoutServicesNoMarkIdIsMadeAndNoPackIsFree)
{
  GameStateLinks::install(nullptr, nullptr);
  game()->addGold(1, -1);  // nothing to tell, and nothing breaks
  game()->initPlayerMarkId("device");
  EXPECT_EQ(game()->getPlayerMarkId(), "");
  EXPECT_FALSE(game()->getIsNewPlayerMarkId());
  EXPECT_FALSE(game()->isRedMarket());

  FixedServices services;
  GameStateLinks::install(nullptr, &services);
  game()->initPlayerMarkId("device");
  EXPECT_EQ(game()->getPlayerMarkId(), "digest of device");
  EXPECT_TRUE(game()->getIsNewPlayerMarkId());
  EXPECT_TRUE(game()->isRedMarket());
}

// The mark id digests the device id, a draw brought to 1..100000 and the clock's seconds, joined
// by "_"; it counts as new in this launch even when the save could not take it.
TEST_F(GameStateLinksTest, TheMarkIdDigestsDeviceDrawAndSecondsAndIsNewEvenWhenTheWriteFails)
{
  const struct {
    const char* device;
    unsigned int draw;
    long long seconds;
    const char* text;
  } cases[] = {{"D", 6, 1400000000, "D_7_1400000000"},    {"D", 0, 1400000000, "D_1_1400000000"},
               {"D", 99999, 5, "D_100000_5"},            {"D", 100000, 5, "D_1_5"},
               {"D", 4294967295u, 5, "D_67296_5"},       {"", 41, 5, "_42_5"}};
  for (const auto& c : cases) EXPECT_EQ(GameController::playerMarkText(c.device, c.draw, c.seconds), c.text) << c.draw;

  struct Recording : FixedServices {
    std::string digestOf(const std::string& text) override
    {
      digested.push_back(text);
      return "0123456789abcdef0123456789abcdef";
    }
    std::vector<std::string> digested;
  } services;
  GameStateLinks::install(nullptr, &services);
  const long long before = MyUtil::getCurrentTimeLong();
  game()->initPlayerMarkId("device-1");
  const long long after = MyUtil::getCurrentTimeLong();
  ASSERT_EQ(services.digested.size(), 1u);
  const std::vector<std::string> pieces = GameController::split(services.digested[0], "_");
  ASSERT_EQ(pieces.size(), 3u) << services.digested[0];
  EXPECT_EQ(pieces[0], "device-1");
  const long long draw = std::atoll(pieces[1].c_str());
  EXPECT_GE(draw, 1);
  EXPECT_LE(draw, 100000);
  const long long seconds = std::atoll(pieces[2].c_str());
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  EXPECT_EQ(game()->getPlayerMarkId(), "0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(game()->getIsNewPlayerMarkId());

  // A save that cannot be read: a new id is made, not stored, and still counts as new.
  DBUtil::closeAll();
  SaveLog::removeSideFiles(savePath());
  std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << "not a database";
  game()->initPlayerMarkId("device-1");
  EXPECT_EQ(services.digested.size(), 2u);
  EXPECT_EQ(game()->getPlayerMarkId(), "");
  EXPECT_TRUE(game()->getIsNewPlayerMarkId());
  GameStateLinks::install(nullptr, nullptr);
}

// A data table that loads empty marks the game data damaged for the rest of the run and asks for
// the notice; a table that loads does neither.
TEST_F(GameStateLinksTest, AnEmptyDataTableMarksTheDataDamagedAndAsksForTheNotice)
{
  FixedServices services;
  GameStateLinks::install(nullptr, &services);
  EXPECT_FALSE(game()->getPlistDictionary("generalConfig.plist").empty());
  EXPECT_EQ(services.violationNotices, 0);
  EXPECT_FALSE(game()->getIsViolation());

  EXPECT_TRUE(game()->getPlistDictionary("no_such_table.plist").empty());
  EXPECT_EQ(services.violationNotices, 1);
  EXPECT_TRUE(game()->getIsViolation());
  EXPECT_FALSE(game()->getPlistDictionary("generalConfig.plist").empty());
  EXPECT_TRUE(game()->getIsViolation()) << "never cleared while the game runs";
}

// Leaving a floor by the stairs reads it once more; on floors 2001-2011 of the main mode that saves
// the run (mode 1) and copies the save as the archive point.
TEST_F(GameStateLinksTest, LeavingASpecialFloorOfTheMainModeTakesTheArchivePoint)
{
  FixedServices services;
  GameStateLinks::install(nullptr, &services);
  const std::string archive = DataController::getWritableFilePath(kArchivePointName);
  struct Case {
    int floor;
    int mode;
    bool taken;
  };
  const Case cases[] = {{2000, 1, false}, {2001, 1, true}, {2011, 1, true}, {2012, 1, false},
                        {2005, 2, false}, {2005, 3, false}, {5, 1, false}};
  for (const Case& c : cases) {
    game()->removeVornArchivePoint();
    services.savedModes.clear();
    services.mode = c.mode;
    game()->setCurrentFloor(c.floor);
    EXPECT_EQ(game()->getRealCurrentFloor(), c.floor);
    EXPECT_EQ(std::filesystem::exists(archive), c.taken) << "floor " << c.floor << ", mode " << c.mode;
    EXPECT_EQ(services.savedModes, c.taken ? std::vector<int>{1} : std::vector<int>{}) << "floor " << c.floor;
  }
  EXPECT_FALSE(game()->verifyDBFileCorrectness(kArchivePointName)) << "no archive point";
  game()->setCurrentFloor(2003);
  services.mode = 1;
  (void)game()->getRealCurrentFloor();
  EXPECT_TRUE(game()->verifyDBFileCorrectness(kArchivePointName)) << "the copy is a whole save";
  game()->removeVornArchivePoint();
}

}  // namespace

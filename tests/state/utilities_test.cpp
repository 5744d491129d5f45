// Digests, version texts, value texts, random draws, file copies and the game-state services.
#include "StateTestSupport.h"

#include "data/HeaderStringConstants.h"
#include "shop/MonthlyRecharge.h"
#include "ui/AUtils.h"
#include "web/MD5.h"
#include "cocos2d/io/UserDefault.h"
#include "ui/MyUtil.h"

#include <cstdlib>
#include <ctime>
#include <set>

using namespace statetest;

namespace {

// Checks small helpers against fixed answers, such as digests, version order, text parsing, random
// draws and local dates, and then the services that work on real save files. The restore cases
// share one path: make a save, take an archive point on floor 2005, change both the run and the
// account, and call vornReadFiles. Gold must then go back to the archive point while gems,
// packages and other account values stay as they were just before the call. The time zone belongs
// to the whole process, so the case that changes it puts it back.
TEST(Digest, MatchesTheRfcSuite)
{
  const std::pair<const char*, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : suite) {
    EXPECT_EQ(MD5(text).toString(), digest) << text;
  }
}

TEST(Digest, MoreBytesAfterADigestExtendIt)
{
  MD5 md5("ab");
  EXPECT_EQ(md5.toString(), MD5("ab").toString());
  md5.update(reinterpret_cast<const unsigned char*>("c"), 1);
  // Finishing a digest pads the message, and that padding must not stay in the running state:
  // "ab", printed and then extended by "c", has to equal the digest of "abc".
  EXPECT_EQ(md5.toString(), "900150983cd24fb0d6963f7d28e17f72");
}

// Parts compare as numbers, so 2.6.3 is older than 2.6.11 although "11" sorts before "3" as text.
// A missing part counts as 0, which makes 2.6 and 2.6.0 equal, and an empty text is older than
// 0.0.1. Equal versions are not older.
TEST(Versions, CompareAsNumbers)
{
  const struct {
    const char* stored;
    const char* current;
    bool older;
  } cases[] = {{"2.6.3", "2.6.11", true}, {"2.6.11", "2.6.3", false}, {"2.6", "2.6.0", false},
               {"2.6.3.9", "2.6.3", false}, {"", "0.0.1", true},      {"10.0.0", "9.9.9", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(MyUtil::checkToUpdataTable(c.stored, c.current), c.older) << c.stored << " vs " << c.current;
  }
}

TEST(ValueTexts, ParseAndPrint)
{
  // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -0.5 gives 0.
  EXPECT_EQ(AUtils::vec2String({2.9f, -0.5f}), "(2,0)");
  EXPECT_EQ(AUtils::stringToVec("(12,5)").x, 12);
  EXPECT_EQ(AUtils::stringToVec("(12,5)").y, 5);
  EXPECT_EQ(AUtils::stringToVec("(7)").y, 0);
  // A text without numbers still yields a rect, with -1 as its origin's x and a width of 0.
  const auto rect = AUtils::string2Rect("()");
  EXPECT_EQ(rect.origin.x, -1);
  EXPECT_EQ(rect.size.width, 0);
  // A piece that is no number becomes 0 and keeps its place, so the later values do not move up.
  EXPECT_EQ(AUtils::stringToIntVec("3,x,5"), (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(AUtils::split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // An empty piece in the middle is kept but the one after a last separator is not, so "," gives
  // one empty piece and not two.
  EXPECT_EQ(AUtils::split("a,b,", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(AUtils::split(",", ','), (std::vector<std::string>{""}));
  EXPECT_TRUE(AUtils::stringToVec2Vector("").empty());
  EXPECT_EQ(AUtils::vec2VectorToString({{1, 2}, {3, 4}}), "(1,2)|(3,4)");
  // Unlike AUtils::split, this one drops every empty piece, wherever it stands.
  EXPECT_EQ(GameController::split(";a;;b;", ";"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(GameController::split("", ";").empty());
  // An overlong result is cut, not refused: of the 200000 characters asked for, 102399 come back.
  EXPECT_EQ(AUtils::formatString("%s", std::string(200000, 'x').c_str()).size(), 102399u);
}

TEST(RandomDraws, StayInRangeAndDistinct)
{
  EXPECT_EQ(AUtils::getRandomInt(5, 5), 5);
  // A range given the wrong way round yields its first argument.
  EXPECT_EQ(AUtils::getRandomInt(7, 3), 7);
  std::set<int> seen;
  // Both ends belong to the range. With fair draws, the chance that 200 of them miss one of the
  // two values is 2 in 2^200, so the size check below does not fail by bad luck.
  for (int i = 0; i < 200; ++i) {
    const int value = AUtils::getRandomInt(0, 1);
    ASSERT_TRUE(value == 0 || value == 1);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 2u);
  // Three draws from three numbers can only make up the whole set if none repeats.
  const auto draw = AUtils::getRandomNums(1, 3, 3);
  EXPECT_EQ(std::set<int>(draw.begin(), draw.end()), (std::set<int>{1, 2, 3}));
  // Asking for more than the list holds gives each entry once, 2 here, and does not fill up with
  // repeats.
  EXPECT_EQ(AUtils::getRandomNums(std::vector<int>{8, 9}, 5).size(), 2u);
  EXPECT_TRUE(AUtils::getRandomNums(std::vector<int>{8, 9}, 0).empty());
}

TEST(LocalTime, DateTextsAndDayChanges)
{
  // Copied into a string, because setenv may overwrite the storage that getenv points to.
  const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
  setenv("TZ", "Europe/Berlin", 1);
  // The C library takes up a changed TZ for certain only after tzset, so it follows the change
  // here and the restoring one at the end.
  tzset();
  ::testing::internal::CaptureStdout();
  // 1400000000 is 16:53:20 UTC, and Berlin is two hours ahead in May. Read as winter time, the
  // text would give a stamp 3600 higher.
  EXPECT_EQ(GameController::standardToStamp("2014-05-13 18:53:20"), 1400000000) << "summer time counts";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "2014-5-13 18:53:20\n") << "the fields read";
  // The stamps are only 120 seconds apart but lie on both sides of local midnight. It is the
  // calendar day that counts, not the time passed, and a second stamp on an earlier day is no
  // crossing.
  EXPECT_TRUE(GameController::judgeCrossDays(1400018340, 1400018460)) << "23:59 and 00:01 local";
  EXPECT_FALSE(GameController::judgeCrossDays(1400000000, 1400003600));
  EXPECT_FALSE(GameController::judgeCrossDays(1400018460, 1400018340));
  // Across a new year the day of the year starts again: 2014-12-31 23:59 and 2015-01-01 00:01 local.
  const long long lastMinuteOfYear = 1420070400 - 3600 - 60;
  const long long firstMinuteOfYear = 1420070400 - 3600 + 60;
  EXPECT_TRUE(GameController::judgeCrossDays(lastMinuteOfYear, firstMinuteOfYear)) << "a later year";
  EXPECT_FALSE(GameController::judgeCrossDays(firstMinuteOfYear, lastMinuteOfYear)) << "an earlier year";
  // An empty TZ would mean UTC to the C library, so the variable is removed when there was none
  // before.
  zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
  tzset();
}

class Services : public SaveTest {};

TEST_F(Services, CopyFileNeedsASourceAndReplacesWhole)
{
  const std::string target = DataController::getWritableFilePath("copy.db");
  {
    std::ofstream(target) << "old";
  }
  // The source has to be found missing before the target is opened for writing, or "old" would
  // already be cut away.
  EXPECT_FALSE(MyUtil::copyFile("missing.db", "copy.db"));
  EXPECT_EQ(fileBytes(target), "old");
  makeFreshSave();
  EXPECT_TRUE(MyUtil::copyFile(kSaveDatabaseName, "copy.db"));
  EXPECT_EQ(fileBytes(target), fileBytes(savePath()));
}

TEST_F(Services, ArchivePointOnlyOnSpecialFloors)
{
  makeFreshSave();
  const std::string archive = DataController::getWritableFilePath(kArchivePointName);
  // The floor that takes no archive point comes first; after a saved one the file would exist
  // anyway.
  game()->setCurrentFloor(2012);
  game()->saveVornArchivePoint();
  EXPECT_FALSE(std::filesystem::exists(archive));
  game()->setCurrentFloor(2005);
  game()->saveVornArchivePoint();
  EXPECT_TRUE(std::filesystem::exists(archive));
  EXPECT_TRUE(game()->verifyDBFileCorrectness(kArchivePointName));
  game()->removeVornArchivePoint();
  EXPECT_FALSE(std::filesystem::exists(archive));
}

// Dying after a purchase must not take the bought diamonds back with the run.
TEST_F(Services, RestoredArchivePointKeepsTheAccountRow)
{
  EXPECT_FALSE(game()->vornReadFiles()) << "no archive point";
  makeFreshSave();
  // The archive point gets 3 gems and the save later has 50, so a plain copy of the archive point
  // over the save would show 3 below.
  game()->setGems(3);
  game()->setCurrentFloor(2005);
  game()->saveVornArchivePoint();
  game()->addGold(1, 900);
  game()->setGems(50);
  // The apostrophe would end a quoted SQL text, so this value survives only if the account row is
  // carried over as data.
  game()->setVersion("it's 3.0");

  ASSERT_TRUE(game()->vornReadFiles());
  // Gold belongs to the run: the 900 added after the archive point are gone and the 100 held when
  // it was taken are back.
  EXPECT_EQ(game()->getGold(1), 100);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 50);
  EXPECT_EQ(game()->getVersion(kSaveDatabaseName), "it's 3.0");
  EXPECT_EQ(game()->getPreviousPayGiftTime(), 1400000000);
}

// A minor's spending of the month is the device's: a run restored from its archive point keeps it.
TEST_F(Services, RestoredArchivePointKeepsTheSpendingOfTheMonth)
{
  constexpr long long kMonthStart = 1'800'000'000;
  makeFreshSave();
  ASSERT_TRUE(MonthlyRecharge::store({6, kMonthStart}));
  game()->setCurrentFloor(2005);
  game()->saveVornArchivePoint();
  // Bought during the run: 6 + 30.
  ASSERT_TRUE(MonthlyRecharge::store({36, kMonthStart}));

  ASSERT_TRUE(game()->vornReadFiles());
  const std::optional<MonthlyRecharge::Month> month = MonthlyRecharge::read();
  ASSERT_TRUE(month.has_value());
  // Had the restore brought back the month as it stood at the archive point, this would read 6.
  EXPECT_EQ(month->spent, 36);
  EXPECT_EQ(month->started, kMonthStart);
}

// Files a restore may leave next to the save: the copy it builds and that copy's journal.
std::vector<std::string> restoreLeftovers()
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataController::getWritableFilePath(""))) {
    const std::string name = entry.path().filename().string();
    // The suffix is 8 characters long, and the size check keeps the subtraction from wrapping
    // round for shorter names. A journal with bytes in it is not skipped and goes on to the prefix
    // check.
    if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0 && entry.file_size() == 0) {
      continue;  // an empty journal is never hot: the kept connection's, between changes
    }
    if (name == std::string(kSaveDatabaseName) + "-wal") {
      continue;  // the save's own log, while its connection is kept
    }
    if (name != kSaveDatabaseName && name.rfind(kSaveDatabaseName, 0) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

// Writes the column with SQL of its own instead of a setter of game(). The update has no where
// clause, so it reaches every row of the table.
void setPurchasedGems(int value)
{
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  EXPECT_TRUE(DBUtil::excSql({"update table_GameController set COL_NAME_PURCHASED_GEMS = ?", {static_cast<long long>(value)}}));
  DBUtil::closeDB();
}

// Removes the archive point before and after a case, so that vornReadFiles can only find one the
// case took itself. SetUp can run again within a case; the failure table calls it for each of its
// rows.
class ArchivePointRestore : public SaveTest {
 protected:
  void SetUp() override
  {
    SaveTest::SetUp();
    GameController::getInstance()->removeVornArchivePoint();
  }
  void TearDown() override { game()->removeVornArchivePoint(); }

  static std::string archivePath() { return DataController::getWritableFilePath(kArchivePointName); }

  // Moves the run to floor 2005, where an archive point is written. The ASSERT leaves only this
  // helper, so after a failure the calling case still goes on.
  static void takeArchivePoint()
  {
    game()->setCurrentFloor(2005);
    game()->saveVornArchivePoint();
    ASSERT_TRUE(std::filesystem::exists(archivePath()));
  }
};

// A purchase during the run outlives the death that takes the run back.
TEST_F(ArchivePointRestore, KeepsPurchasesMadeSinceTheArchivePoint)
{
  makeFreshSave();
  // Bought before the archive point, which therefore holds "7"; the save's later "7_12" must win.
  game()->setOneTimePackagesId("7");
  takeArchivePoint();

  game()->addGold(1, 900);
  game()->setGems(80);
  game()->setIsFirstPay(false);
  game()->setIsFirstPayOne(false);
  game()->setIsFirstCouponPayEight(false);
  game()->setOneTimePackagesId("7_12");
  game()->setAllPackagesId("3_4_5");
  game()->setWebPackagesIdAndLimitNum("12x1");
  game()->setLimitedTime(1700000000);
  setPurchasedGems(60);

  ASSERT_TRUE(game()->vornReadFiles());
  EXPECT_EQ(game()->getGold(1), 100) << "the run goes back";
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 80);
  EXPECT_FALSE(game()->getIsFirstPay());
  EXPECT_FALSE(game()->getIsFirstPayOne());
  // This flag was not touched after the archive point and must still be true, which shows that the
  // flags are carried over one by one and not cleared together.
  EXPECT_TRUE(game()->getIsFirstPayTwo());
  EXPECT_FALSE(game()->getIsFirstCouponPayEight());
  EXPECT_EQ(game()->getOneTimePackagesId(), "7_12");
  EXPECT_EQ(game()->getAllPackagesId(), "3_4_5");
  EXPECT_EQ(game()->getWebPackagesIdAndLimitNum(), "12x1");
  EXPECT_EQ(game()->getLimitedTime(), 1700000000);
  EXPECT_EQ(game()->getPurchasedGems(), 60);
  EXPECT_TRUE(game()->verifyDBFileCorrectness(kSaveDatabaseName));
  EXPECT_EQ(restoreLeftovers(), std::vector<std::string>{});
}

// An archive point taken before an upgrade lacks the newer account columns; their values still survive.
TEST_F(ArchivePointRestore, KeepsAccountColumnsTheArchivePointLacks)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  game()->initRootTable();
  game()->createDefaultTable();
  takeArchivePoint();
  // The upgrade runs only after the archive point is taken, so the two columns set next exist in
  // the save but not in the archive point.
  game()->updateTable();
  game()->setRechargeCumulativeAmount(30);
  game()->setIsRefillGiftPack(1);

  ASSERT_TRUE(game()->vornReadFiles());
  EXPECT_EQ(game()->getRechargeCumulativeAmount(), 30);
  EXPECT_TRUE(game()->getIsRefillGiftPack());
  EXPECT_EQ(restoreLeftovers(), std::vector<std::string>{});
}

// Whatever fails, the save stays as it was, byte for byte, and no copy is left behind.
TEST_F(ArchivePointRestore, AFailureLeavesTheSaveUntouched)
{
  const struct {
    const char* what;
    void (*spoil)();
  } cases[] = {
      {"save keyed with another key",
       [] {
         std::filesystem::remove(savePath());
         rawExec(savePath(), "create table table_root_table(_gems integer); insert into table_root_table values(9);",
                 "another-key-123");
       }},
      {"save without its game row", [] { rawExec(savePath(), "delete from table_GameController;", VORN_DB_PASSPHRASE); }},
      {"archive point not a database", [] { std::ofstream(archivePath(), std::ios::trunc) << "not a database"; }},
      {"archive point without its game row",
       [] { rawExec(archivePath(), "delete from table_GameController;", VORN_DB_PASSPHRASE); }},
  };
  for (const auto& c : cases) {
    // Each row damages a file for good, so the next one starts again from a new set-up, save and
    // archive point.
    SetUp();
    makeFreshSave();
    takeArchivePoint();
    // Changed after the archive point, so the two files differ and a restore that stopped halfway
    // would show in the save's bytes.
    game()->setGems(70);
    c.spoil();
    DBUtil::closeAll();  // the save's log goes into its file: its bytes then hold all of it
    const std::string save = fileBytes(savePath());
    const std::string archive = fileBytes(archivePath());

    EXPECT_FALSE(game()->vornReadFiles()) << c.what;
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole databases.
    EXPECT_TRUE(fileBytes(savePath()) == save) << c.what << ": the save changed";
    EXPECT_TRUE(fileBytes(archivePath()) == archive) << c.what << ": the archive point changed";
    EXPECT_EQ(restoreLeftovers(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(Services, FlagsFloorsAndDailyReset)
{
  // The second argument is a set of bits, the lowest one for difficulty 1: 5 is 101 in binary,
  // which allows 1 and 3 but not 2.
  EXPECT_TRUE(GameController::checkDifficultyOfEvent(1, 5));
  EXPECT_FALSE(GameController::checkDifficultyOfEvent(2, 5));
  EXPECT_TRUE(GameController::checkDifficultyOfEvent(3, 5));

  DataController::setNetWorkTime(1704585600);
  // The time set above is a multiple of 86400, a UTC midnight, and the answer is one second short
  // of a full day.
  EXPECT_EQ(GameController::calculationAfterWebTime(), 86399);

  makeFreshSave();
  EXPECT_EQ(game()->getCompleteMaxVornLevel(), 1);
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 37, 3);
  // Each difficulty below the unlocked one adds 100 to the floor: (3 - 1) * 100 + 37 = 237. With
  // difficulty 1 unlocked, its floor 30 counts as it is.
  EXPECT_EQ(game()->getCompleteMaxVornLevel(), 237);
  // The floor counted is the unlocked difficulty's own: a difficulty outside 1 to 4 has none.
  game()->setMaxFloor(1, 30, 1);
  const struct {
    int unlocked;
    int level;
  } levels[] = {{1, 30}, {3, 237}, {5, 1}, {0, 1}};
  for (const auto& c : levels) {
    game()->setUnlockDifficulty(1, c.unlocked);
    EXPECT_EQ(game()->getCompleteMaxVornLevel(), c.level) << "difficulty " << c.unlocked;
  }

  // The day is the device's UTC day; no server time is stored at all.
  cocos2d::UserDefault::getInstance()->deleteValueForKey("KEY_NETWORK_TIME_NEW");
  const long long now = MyUtil::getCurrentTimeLong();
  const long long yesterday = now - 86400;
  // The values differ from what a reset leaves (0, true and 0), so both a reset and its absence
  // can be seen.
  const auto setCounters = [](long long stamp) {
    DataController::setTreasureNumberTime(stamp);
    DataController::setOnlineAnnouncementTime(stamp);
    DataController::setShopRefreshNumberTime(stamp);
    DataController::setTreasureNumber(4);
    DataController::setOnlineAnnouncementMayWatch(false);
    DataController::setShopRefreshNumber(7);
  };
  setCounters(now);
  game()->updateCrossDaysLocalData();
  EXPECT_EQ(DataController::getTreasureNumber(), 4) << "same UTC day: nothing resets";
  EXPECT_FALSE(DataController::getOnlineAnnouncementMayWatch());
  EXPECT_EQ(DataController::getShopRefreshNumber(), 7);

  setCounters(yesterday);
  game()->updateCrossDaysLocalData();
  EXPECT_EQ(DataController::getTreasureNumber(), 0) << "the next UTC day";
  EXPECT_TRUE(DataController::getOnlineAnnouncementMayWatch());
  EXPECT_EQ(DataController::getShopRefreshNumber(), 0);
  for (const long long stamp : {DataController::getTreasureNumberTime(), DataController::getOnlineAnnouncementTime(),
                                DataController::getShopRefreshNumberTime()}) {
    EXPECT_GE(stamp, now) << "the device clock is stored";
    // The clock is read anew for the upper bound, since it has moved on since now was taken.
    EXPECT_LE(stamp, MyUtil::getCurrentTimeLong());
  }
  // A server time stored long ago does not hold the device's day back.
  DataController::setNetWorkTime(1704585600);
  // The reset before this stamped the counters with today, so they are set back to yesterday or
  // the next call would have nothing to do. If the old server time decided the day, the 4 would
  // stay.
  setCounters(yesterday);
  game()->updateCrossDaysLocalData();
  EXPECT_EQ(DataController::getTreasureNumber(), 0);
}

} // namespace

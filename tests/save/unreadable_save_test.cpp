// A save the game's key cannot read is said at the start screen; the file stays untouched until
// the player starts a new save, and is then kept aside under another name.
#include "SaveSafetySupport.h"

#include "../road/RoadDriver.h"

#include "app/SaveWriteNotice.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "cocos2d/testing/LogGuard.h"
#include "data/SaveAtLaunch.h"
#include "services/ICloudBridge.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace savesafety;

namespace {

void writeForeignSave()
{
  removeSaveFiles();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DataController::getSavePath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(db, "otherkey", 8), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "create table table_GameController(_id integer); insert into table_GameController "
                             "values(1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A save keyed with the game's key that still opens, but with one data page overwritten, as a
// damaged disk leaves it; kept in rollback-journal mode on request, as an older save is.
void writeDamagedSave(bool rollbackJournal = false)
{
  removeSaveFiles();
  ASSERT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
  ASSERT_TRUE(DBUtil::excSql({"create table table_GameController(_id integer, note text)", {}}));
  ASSERT_EQ(DBUtil::beginTransaction(), DBUtil::OK);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(DBUtil::excSql({"insert into table_GameController values(?, ?)",
                                {std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))}}));
  }
  ASSERT_EQ(DBUtil::endTransaction(), DBUtil::OK);
  DBUtil::closeAll();
  if (rollbackJournal) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DataController::getSavePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, VORN_DB_PASSPHRASE, int(sizeof(VORN_DB_PASSPHRASE) - 1)), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  std::string bytes = readFile(DataController::getSavePath());
  ASSERT_GT(bytes.size(), 40u * 4096);
  for (size_t i = 20 * 4096 + 512; i < 20 * 4096 + 1536; ++i) {
    bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  }
  writeFile(DataController::getSavePath(), bytes);
}

struct Language {
  const char* locale;
  const char* shot;
};

class UnreadableSave : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }
  void TearDown() override { removeSaveFiles(); }
};

TEST_P(UnreadableSave, StartScreenAsksAndANewSaveKeepsTheOldFileAside)
{
  writeForeignSave();
  const std::string save = DataController::getSavePath();
  const std::string before = readFile(save);

  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(road.waitFor("UnreadableSave", 2));
  auto* content = dynamic_cast<cocos2d::Label*>(road.driver().findNode("Content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("730101"));
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + GetParam().shot));
  EXPECT_TRUE(SaveAtLaunch::isUnreadable());
  EXPECT_EQ(readFile(save), before) << "the launch wrote to the unreadable save";

  // Start is refused while the question stands.
  road.driver().step(30);
  EXPECT_EQ(readFile(save), before);

  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  ASSERT_TRUE(road.waitFor("MainScene"));
  road.driver().step(10);
  EXPECT_EQ(road.driver().findNode("UnreadableSave"), nullptr);
  EXPECT_FALSE(SaveAtLaunch::isUnreadable());
  EXPECT_EQ(readFile(save + ".unreadable"), before) << "the old file is kept aside, byte for byte";
  EXPECT_EQ(DBUtil::inspectFile(save), DBUtil::FileKind::Keyed);
  EXPECT_EQ(queryValue("select count(*) from sqlite_master where name = 'table_GameController'"), "1");
}

// The launch check reads every page: a save that opens but holds a damaged page is kept aside the
// way an unreadable one is, never written into.
TEST(DamagedSave, ASaveWithADamagedPageIsUnreadableAndIsKeptAsideWhole)
{
  writeDamagedSave();
  const std::string save = DataController::getSavePath();
  const std::string before = readFile(save);
  EXPECT_EQ(DBUtil::inspectFile(save), DBUtil::FileKind::Unreadable);
  EXPECT_FALSE(SaveAtLaunch::setUp());
  EXPECT_TRUE(SaveAtLaunch::isUnreadable());
  EXPECT_EQ(readFile(save), before);
  std::string keptAs;
  ASSERT_TRUE(SaveAtLaunch::setAsideAndStartNew(&keptAs));
  EXPECT_EQ(readFile(keptAs), before);
  EXPECT_EQ(DBUtil::inspectFile(save), DBUtil::FileKind::Keyed);
  removeSaveFiles();
}

// A launch that finds a damaged save opens nothing of it for writing, start-up requests and payment
// records included, until the player chose: its bytes stay as they were, and the copy set aside on
// Confirm is the player's file.
TEST(DamagedSave, ALaunchThatWaitsAtTheQuestionLeavesTheDamagedSaveByteForByte)
{
  writeDamagedSave(true);
  const std::string save = DataController::getSavePath();
  const std::string before = readFile(save);
  // The launch reads the damaged file as it stands: its damage and its missing tables are logged.
  const cocos2d::testing::LogAllowance damage("has damaged pages");
  const cocos2d::testing::LogAllowance pageError("returns error code");
  const cocos2d::testing::LogAllowance tables("no such table");
  const cocos2d::testing::LogAllowance columns("no such column");
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(road.waitFor("UnreadableSave", 2));
  road.driver().step(300);
  EXPECT_EQ(readFile(save), before) << "the launch wrote to the damaged save";
  EXPECT_FALSE(std::filesystem::exists(save + "-wal"));
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("MainScene"));
  EXPECT_EQ(readFile(save + ".unreadable"), before) << "the copy set aside is the player's file";
  removeSaveFiles();
}

// A downloaded backup under the restore check is only looked at: a damaged one keeps its bytes,
// its journal mode included, whatever the check finds.
TEST(DamagedSave, ABackupUnderCheckIsNeverWritten)
{
  writeDamagedSave(true);
  const std::string backup = ICloudBridge::downloadPath();
  std::filesystem::rename(DataController::getSavePath(), backup);
  const std::string before = readFile(backup);
  const cocos2d::testing::LogAllowance damage("has damaged pages");
  const cocos2d::testing::LogAllowance pageError("error code");
  const cocos2d::testing::LogAllowance malformed("malformed");
  (void)GameController::getInstance()->verifyDBFileCorrectness(ICloudBridge::kDownloadName);
  EXPECT_FALSE(ICloudBridge::isWholeSave(backup));
  DBUtil::closeAll();
  EXPECT_EQ(readFile(backup), before) << "the check wrote to the backup";
  EXPECT_FALSE(std::filesystem::exists(backup + "-wal"));
  std::filesystem::remove(backup);
  removeSaveFiles();
}

// However often the save refuses a change, the player is told once, in their language, over the
// screen that runs.
TEST_P(UnreadableSave, ASaveThatCannotBeWrittenIsToldOnce)
{
  removeSaveFiles();
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  SaveWriteWatch* watch = DBUtil::writeWatch();
  ASSERT_NE(watch, nullptr) << "the game installs a watch on the save";
  for (int i = 0; i < 3; ++i) {
    watch->saveCannotBeWritten(SaveWriteWatch::Problem::ReadOnlyFile);
  }
  road.driver().step(2);
  std::vector<cocos2d::Node*> notices;
  std::function<void(cocos2d::Node*)> collect = [&](cocos2d::Node* node) {
    if (node->getName() == SaveWriteNotice::kNodeName) notices.push_back(node);
    for (cocos2d::Node* child : node->getChildren()) collect(child);
  };
  collect(cocos2d::Director::getInstance()->getRunningScene());
  ASSERT_EQ(notices.size(), 1u);
  cocos2d::Label* content = nullptr;
  std::function<void(cocos2d::Node*)> findContent = [&](cocos2d::Node* node) {
    if (!content && node->getName() == "Content") content = dynamic_cast<cocos2d::Label*>(node);
    for (cocos2d::Node* child : node->getChildren()) findContent(child);
  };
  findContent(notices.front());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("730104"));
  EXPECT_NE(LocalString::getLocalString("730104"), "730104");
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/unwritable_" + GetParam().shot));
  removeSaveFiles();
}

INSTANTIATE_TEST_SUITE_P(Languages, UnreadableSave,
                         ::testing::Values(Language{"en_US.UTF-8", "unreadable_save_en.png"},
                                           Language{"zh_CN.UTF-8", "unreadable_save_zh.png"}));

} // namespace

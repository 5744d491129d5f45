// A launch killed at any of its writes leaves a save the next launch opens with the game's key,
// whole and holding either the old rows or the new ones.
#include "SaveSafetySupport.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace savesafety;

namespace {

constexpr char kKey[] = VORN_DB_PASSPHRASE;
constexpr int kOldGold = 777;
constexpr int kOldGems = 45;

GameController* game()
{
  return GameController::getInstance();
}

// A save as an earlier version left it: plain, with a changed gold and gem count.
std::string plainOldSave()
{
  removeSaveFiles();
  EXPECT_TRUE(runLaunch());
  game()->addGold(1, kOldGold - game()->getGold(1));
  game()->addDiamond(kOldGems - game()->getDiamond(kSaveDatabaseName));
  DBUtil::closeAll();
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(DataController::getSavePath().c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_key(db, kKey, sizeof(kKey) - 1), SQLITE_OK);
  EXPECT_EQ(sqlite3_rekey(db, nullptr, 0), SQLITE_OK) << "the fixture is made plain";
  sqlite3_close(db);
  const std::string bytes = readFile(DataController::getSavePath());
  EXPECT_EQ(bytes.compare(0, 15, "SQLite format 3"), 0);
  removeSaveFiles();
  return bytes;
}

// The keying step of earlier versions, in place: a probe table, a re-key, the probe dropped.
void oldKeyingStep()
{
  sqlite3* db = nullptr;
  sqlite3_open(DataController::getSavePath().c_str(), &db);
  sqlite3_exec(db, "create table test(tid integer)", nullptr, nullptr, nullptr);
  sqlite3_rekey(db, kKey, sizeof(kKey) - 1);
  sqlite3_exec(db, "drop table test", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// After a kill: the file is never one the game cannot key, the next launch finishes the work,
// and the save is whole and the same as after an uninterrupted launch.
void expectRecovered(long write, const std::string& expected)
{
  SCOPED_TRACE("killed at write " + std::to_string(write));
  ASSERT_NE(DBUtil::inspectFile(DataController::getSavePath()), DBUtil::FileKind::Unreadable);
  ASSERT_TRUE(runLaunch());
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(saveContents(), expected);
  EXPECT_EQ(DBUtil::inspectFile(DataController::getSavePath()), DBUtil::FileKind::Keyed);
}

// Kills body at its 1st, 2nd, ... write until it runs to its end; returns the number of kills.
long killAtEveryWrite(const std::function<void()>& prepare, const std::function<void()>& body,
                      const std::string& expected)
{
  long write = 1;
  for (;; ++write) {
    prepare();
    if (!runKilledAtWrite(write, body)) {
      break;
    }
    expectRecovered(write, expected);
    if (::testing::Test::HasFatalFailure()) {
      break;
    }
  }
  return write - 1;
}

using KillPoint = KillPointTest;

TEST_F(KillPoint, FirstLaunch)
{
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  const std::string expected = saveContents();
  ASSERT_NE(expected.find("table_GameController"), std::string::npos);

  const long kills = killAtEveryWrite(removeSaveFiles, [] { runLaunch(); }, expected);
  EXPECT_GT(kills, 10) << "the launch writes the save";
}

TEST_F(KillPoint, LaunchKeyingAnOldPlainSave)
{
  const std::string fixture = plainOldSave();
  const auto restoreFixture = [&fixture] {
    removeSaveFiles();
    writeFile(DataController::getSavePath(), fixture);
  };
  restoreFixture();
  ASSERT_TRUE(runLaunch());
  const std::string expected = saveContents();
  EXPECT_EQ(game()->getGold(1), kOldGold);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), kOldGems);

  // The keyed copy's file steps (its side files removed, the rename over the original) are kill
  // points too.
  countRenames(true);
  const long kills = killAtEveryWrite(restoreFixture, [] { runLaunch(); }, expected);
  countRenames(false);
  EXPECT_GT(kills, 5);
}

// An earlier version's in-place keying, killed anywhere: the next launch rolls it back or finishes it.
TEST_F(KillPoint, OldInPlaceKeyingInterrupted)
{
  const std::string fixture = plainOldSave();
  const auto restoreFixture = [&fixture] {
    removeSaveFiles();
    writeFile(DataController::getSavePath(), fixture);
  };
  restoreFixture();
  ASSERT_TRUE(runLaunch());
  const std::string expected = saveContents();
  ASSERT_EQ(expected.find("test: "), std::string::npos) << "no probe table is left";

  const long kills = killAtEveryWrite(restoreFixture, oldKeyingStep, expected);
  EXPECT_GT(kills, 3);
}

// One change through the game's own path is all or nothing.
TEST_F(KillPoint, GoldChange)
{
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  const int before = game()->getGold(1);
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    if (!runKilledAtWrite(write, [] { game()->addGold(1, 5); })) {
      break;
    }
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    const int gold = game()->getGold(1);
    EXPECT_TRUE(gold == before || gold == before + 5) << gold;
    if (write == 1) {
      EXPECT_EQ(gold, before) << "killed before anything reached the file";
    }
  }
  EXPECT_GE(write, 3);
  EXPECT_EQ(game()->getGold(1), before + 5) << "the uninterrupted change is on disk";
}

} // namespace

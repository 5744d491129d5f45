// Whether a player has a save is read from the database: lost settings or a failed read never
// turn a returning player into a new one.
#include "StateTestSupport.h"

#include "data/HeaderStringConstants.h"

#include "cocos2d/base/Log.h"

using namespace statetest;

namespace {

// The save state has three outcomes here: NoSave without a file or a character, Saved once the
// character exists, and Unreadable for a file under another key. The tests bring the save file
// into each condition and ask the game controller, which must answer from the database even when
// the settings disagree. The rest check which tables a complete save needs and what the log may
// contain.
class SaveState : public SaveTest {};

TEST_F(SaveState, NoFileOrNoCharacterIsNoSave)
{
  EXPECT_EQ(game()->getSaveState(), GameController::SaveState::NoSave);
  makeFreshSave();
  EXPECT_EQ(game()->getSaveState(), GameController::SaveState::NoSave) << "tables, but no character yet";
  game()->setIsCreateCharacter(true);
  EXPECT_EQ(game()->getSaveState(), GameController::SaveState::Saved);
}

TEST_F(SaveState, LostSettingsFileKeepsTheSave)
{
  makeFreshSave();
  game()->setIsCreateCharacter(true);
  // Added to the 100 gold of a fresh save, this gives the 500 read back at the end.
  game()->addGold(1, 400);
  DataController::setIsFirstPlayGame(false);
  cocos2d::UserDefault::getInstance()->flush();

  // Drops the settings held in memory; otherwise the flag could still be answered from there after
  // the file is gone.
  cocos2d::UserDefault::destroyInstance();
  std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath());
  EXPECT_TRUE(DataController::getIsFirstPlayGame()) << "the settings forgot the player";
  EXPECT_EQ(game()->getSaveState(), GameController::SaveState::Saved);
  EXPECT_EQ(game()->getGold(1), 500);
}

TEST_F(SaveState, UnreadableSaveIsNeitherNewNorTouched)
{
  ASSERT_EQ(rawExec(savePath(), "create table table_GameController(_id integer);", "otherkey"), SQLITE_OK);
  const std::string before = fileBytes(savePath());

  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::NOT_A_DATABASE);
  EXPECT_EQ(game()->getSaveState(), GameController::SaveState::Unreadable);
  // Creating and upgrading tables both write to a usable save, so they are run here to show that
  // they leave this one's bytes alone.
  game()->initRootTable();
  game()->updateTable();
  EXPECT_EQ(fileBytes(savePath()), before);
}

TEST_F(SaveState, CompleteSaveCheckNeedsAllThreeTables)
{
  EXPECT_FALSE(game()->verifyDBFileCorrectness(kTempDatabaseName));
  makeFreshSave();
  EXPECT_TRUE(game()->verifyDBFileCorrectness(kSaveDatabaseName));
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  EXPECT_TRUE(DBUtil::excSql({"drop table table_GameController_temp", {}}));
  DBUtil::closeDB();
  EXPECT_FALSE(game()->verifyDBFileCorrectness(kSaveDatabaseName));
}

// The key is a build setting and never reaches a log line, even when everything fails.
TEST_F(SaveState, PassphraseNeverLogged)
{
  std::vector<std::string> lines;
  cocos2d::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  // A file under another key makes the setup below fail, which gives the log something to report.
  rawExec(savePath(), "create table t(a integer);", "otherkey");
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::NOT_A_DATABASE);
  game()->addGold(1, 5);
  DataController::excSqlVec({{"insert into missing values(1)", {}}});
  cocos2d::setLogSink(nullptr);
  // Without any captured line the loop below would pass having checked nothing.
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(VORN_DB_PASSPHRASE), std::string::npos) << line;
  }
}

} // namespace

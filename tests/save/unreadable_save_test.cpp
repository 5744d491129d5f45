// A save the game's key cannot read is said at the start screen; the file stays untouched until
// the player starts a new save, and is then kept aside under another name.
#include "SaveSafetySupport.h"

#include "../road/RoadDriver.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAtLaunch.h"
#include "ui/LocalString.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <filesystem>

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

INSTANTIATE_TEST_SUITE_P(Languages, UnreadableSave,
                         ::testing::Values(Language{"en_US.UTF-8", "unreadable_save_en.png"},
                                           Language{"zh_CN.UTF-8", "unreadable_save_zh.png"}));

} // namespace

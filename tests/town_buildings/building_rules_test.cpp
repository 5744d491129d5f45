// The town buildings' tables: stage icons and start floors, the sign and chatter by language,
// the warehouse door's widened area and the task marks' states.
#include "town/TownTaskMarks.h"
#include "town/TownsInfiniteVornLayer.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "town/TownsVornLayer.h"
#include "town/TownsWarehouseLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(StageSelectRules, EveryRowStartsAtItsStageAndTheIconFollowsDifficultyAndLanguage)
{
  // Row i carries tag i * 10 + 1 and starts floor 2001 + i (first floor i * 10 + 1).
  for (int row = 0; row < TownsVornLayer::kStageRows; ++row) {
    EXPECT_EQ(TownsVornLayer::startFloorOfTag(row * 10 + 1), 2001 + row) << row;
  }
  struct Case {
    int difficulty;
    bool chinese;
    const char* icon;
  };
  const Case cases[] = {
      {1, false, "ui_stageselect_icon_normal.png"},     {1, true, "ui_modeselect_icon_normal_ban.png"},
      {2, false, "ui_stageselect_icon_hard.png"},       {2, true, "ui_modeselect_icon_nightmare_ban.png"},
      {3, false, "ui_stageselect_icon_Infernal.png"},   {3, true, "ui_modeselect_icon_Infernal_ban.png"},
      {4, false, "ui_modeselect_icon_purgatory.png"},   {4, true, "ui_modeselect_icon_purgatory_ban.png"},
  };
  for (const Case& c : cases) {
    const char* icon = TownsVornLayer::stageIcon(c.difficulty, c.chinese);
    ASSERT_NE(icon, nullptr) << c.difficulty;
    EXPECT_STREQ(icon, c.icon) << c.difficulty << " " << c.chinese;
  }
  EXPECT_EQ(TownsVornLayer::stageIcon(0, false), nullptr);
  EXPECT_EQ(TownsVornLayer::stageIcon(5, true), nullptr);
}

TEST(DungeonEntranceRules, TheSignAndTheChatterFollowTheLanguage)
{
  struct Case {
    int language;
    const char* sign;  // null: the sign stays
    float chatter;
  };
  const Case cases[] = {
      {0, "vorn-level%d_en", 0.675f}, {1, "vorn-level%d_cn", 0.75f}, {2, "vorn-level%d_ft", 0.75f},
      {5, "vorn-level%d_de", 0.5625f}, {8, "vorn-level%d_ru", 0.6f}, {9, "vorn-level%d_kr", 0.75f},
      {10, "vorn-level%d_jp", 0.75f},  {3, nullptr, 0.75f},
  };
  for (const Case& c : cases) {
    const char* sign = TownsVornLayer::levelSignFormat(c.language);
    if (c.sign) {
      ASSERT_NE(sign, nullptr) << c.language;
      EXPECT_STREQ(sign, c.sign);
    } else {
      EXPECT_EQ(sign, nullptr) << c.language;
    }
    EXPECT_FLOAT_EQ(TownsVornLayer::chatterScale(c.language), c.chatter) << c.language;
  }
  // Nine lines, 513080 to 513088, drawn by a 32-bit draw modulo 9.
  EXPECT_EQ(TownsVornLayer::chatterTextOf(0), 513080);
  EXPECT_EQ(TownsVornLayer::chatterTextOf(8), 513088);
  EXPECT_EQ(TownsVornLayer::chatterTextOf(9), 513080);
  EXPECT_EQ(TownsVornLayer::chatterTextOf(4294967295u), 513080 + static_cast<int>(4294967295u % 9u));
}

TEST(WarehouseRules, TheDoorCountsTenPointsAroundAndNinetyAboveAndTheBoardFollowsTheLanguage)
{
  const cocos2d::Rect door(100, 200, 120, 160);
  const cocos2d::Rect area = TownsWarehouseLayer::widenedDoor(door);
  EXPECT_TRUE(area.containsPoint(cocos2d::Vec2(95, 200)));    // 5 points left of the door
  EXPECT_TRUE(area.containsPoint(cocos2d::Vec2(160, 192)));   // 8 below
  EXPECT_TRUE(area.containsPoint(cocos2d::Vec2(160, 449)));   // 89 above the door's top (360)
  EXPECT_FALSE(area.containsPoint(cocos2d::Vec2(160, 452)));  // 92 above
  EXPECT_FALSE(area.containsPoint(cocos2d::Vec2(88, 250)));   // 12 left
  EXPECT_STREQ(TownsWarehouseLayer::boardAttachment(1), "warehouse-bbsborad_cn");
  EXPECT_STREQ(TownsWarehouseLayer::boardAttachment(8), "warehouse-bbsborad_ru");
  EXPECT_STREQ(TownsWarehouseLayer::boardAttachment(4), "warehouse-bbsborad_en") << "unsupported languages read English";
}

// The crack counts down to the end of the server's UTC day, less the device time since the answer.
TEST(CrackCountdown, EndsWithTheServersUtcDay)
{
  DataController::setNetWorkTime(1767225599 - 100);  // 100 s before midnight UTC
  const int left = GameController::calculationAfterWebTime();
  EXPECT_EQ(left, 100);
  const long long answered = 5000;
  struct Case {
    long long now;
    int expected;
  };
  const Case cases[] = {{answered, 100}, {answered + 40, 60}, {answered + 100, 0}, {answered + 500, 0}, {answered - 30, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(TownsInfiniteVornLayer::secondsToDayEnd(left, answered, c.now), c.expected) << c.now - answered;
  }
}

TEST(TaskMarkRules, TheEndlessKeepersDailyTaskWinsAndEachPictureHasItsState)
{
  EXPECT_EQ(TownsInfiniteVornLayer::endlessMark("ui_task_new.png", "2810001_3"), "ui_task_everyday.png");
  EXPECT_EQ(TownsInfiniteVornLayer::endlessMark("", "12_2810001"), "ui_task_everyday.png");
  EXPECT_EQ(TownsInfiniteVornLayer::endlessMark("ui_task_new.png", "2810002"), "ui_task_new.png");
  EXPECT_EQ(TownsInfiniteVornLayer::endlessMark("", ""), "");
  EXPECT_EQ(TownTaskMarks::stateOf("ui_task_complete.png"), "complete");
  EXPECT_EQ(TownTaskMarks::stateOf("ui_task_everyday.png"), "dailyComplete");
  EXPECT_EQ(TownTaskMarks::stateOf("ui_task_new.png"), "receive");
  // Without the NPC tasks installed nobody has a task.
  EXPECT_EQ(TownTaskMarks::taskId(1), 0);
  EXPECT_EQ(TownTaskMarks::taskIcon(0), "");
}

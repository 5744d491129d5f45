// An activity task row on its own: the goal sentence of each server task kind, the festival
// characters, and the reward icons that come one after another.
#include "ActivityTestSupport.h"

#include "../support/TestLanguages.h"

#include "items/GoodsIds.h"
#include "quests/ActivityTaskCell.h"
#include "quests/TaskRewardIcon.h"
#include "ui/LocalString.h"

using namespace activitytest;
USING_NS_CC;

namespace {

// Fixture for a row tested away from the activity's screen. The language is fixed to English
// because the tests compare whole sentences. Tests build an ActivityNewData, hand its address to
// ActivityTaskCell::create and look at the children of the row's background, so the task is kept
// as a local that outlives the row's checks.
class ActivityTaskRow : public ActivityTest {
 protected:
  void SetUp() override
  {
    // The locale comes first, then the reset, then the base SetUp, so that text looked up while
    // the base builds its state is already English. TearDown resets again, after the base is done,
    // so the next suite starts afresh.
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
    ActivityTest::SetUp();
  }
  void TearDown() override
  {
    ActivityTest::TearDown();
    LocalString::reset();
  }
  // Builds a task as the server would describe it. A target of 0 stands for "anything of this
  // kind" and leaves isTargeted at 0; a target such as 1001 sets it to 1. The two fields have to
  // agree, so tests go through here.
  static ActivityNewData serverTask(int kind, int target, int count)
  {
    ActivityNewData task;
    task.activityType = kActivityTasks;
    task.taskKind = kind;
    task.targetID = target;
    task.isTargeted = target != 0 ? 1 : 0;
    task.targetNum = count;
    return task;
  }
  // The icons hang on the row's first child, its background, and not on the row, so the row must
  // already have that child. They come back in child order, which the reward test relies on when
  // it matches positions and counts. The pointers are not retained.
  static std::vector<Node*> icons(ActivityTaskCell* row)
  {
    std::vector<Node*> found;
    for (Node* child : row->getChildren().front()->getChildren()) {
      if (child->getName() == TaskRewardIcon::kName) found.push_back(child);
    }
    return found;
  }
};

TEST_F(ActivityTaskRow, EachServerTaskKindHasItsGoalSentence)
{
  // Checked first, because the sentence for target 1001 contains this name. If the text table
  // changes, the test stops here and not at a puzzling goal mismatch.
  const std::string mouse = LocalString::getLocalString("600001");
  ASSERT_EQ(mouse, "Cave Mouse");
  const struct {
    int kind, target, count;
    std::string goal;
  } cases[] = {
      {1, 0, 7, "Defeat 7 monsters"},
      {1, 1001, 5, "Defeat 5× Cave Mouse"},  // a monster of the first monster table
      {2, 0, 300, "Spend 300 in all"},
      {2, 10000, 1, "Spend 1 Worn sword"},  // goods are named by their own table
      {3, 0, 4, "Open 4 chests"},
      {3, 2001, 2, "Open 2× wooden chest"},
      {3, 2003, 1, "Open 1× bronze chest"},
      {3, 2004, 3, "Open 3× silver chest"},
      {3, 2005, 3, "Open 3× silver chest"},  // silver either way
      {3, 2007, 6, "Open 6× gold chest"},
      {1, 987654, 5, ""},  // no goods, no monster: no sentence
      {9, 0, 5, ""},       // a kind the table has no sentence for
  };
  // goalOf needs no row, so each case is a plain lookup. The message carries kind and target,
  // since several cases share a kind: 2004 and 2005, for instance, give the same silver sentence.
  for (const auto& c : cases) {
    EXPECT_EQ(ActivityTaskCell::goalOf(serverTask(c.kind, c.target, c.count)), c.goal) << c.kind << " " << c.target;
  }
}

TEST_F(ActivityTaskRow, ServerRowsShowTheirGoalAndFestivalRowsTheirCharacter)
{
  // Chest 2006 is not among the cases of the sentence test, so this row also covers the crystal
  // name.
  ActivityNewData chests = serverTask(3, 2006, 2);
  ActivityTaskCell* row = ActivityTaskCell::create(&chests, nullptr, nullptr);
  ASSERT_NE(row, nullptr);
  auto* goal = dynamic_cast<Label*>(row->getChildren().front()->getChildByName("ActivityTaskGoal"));
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->getString(), "Open 2× crystal chest");
  EXPECT_EQ(goal->getPosition(), Vec2(32, 82));

  // Outcome k of the fireworks collects the character of target k; outcome 0 none.
  const char* expected[] = {nullptr,
                            "ui_springfestival_character_4.png",
                            "ui_springfestival_character_5.png",
                            "ui_springfestival_character_6.png",
                            "ui_springfestival_character_7.png",
                            "ui_springfestival_character_2.png",
                            "ui_springfestival_character_3.png",
                            "ui_springfestival_character_1.png",
                            nullptr};
  // Runs one step past the seven characters at either end, so targets 0 and 8 show that a value
  // outside 1 to 7 gives no sprite. The bounds must match the nine entries of expected, which is
  // indexed by target.
  for (int target = 0; target <= 8; ++target) {
    ActivityNewData festival;
    festival.activityType = kActivityFireworks;
    festival.taskTarget = ActivityTaskCell::kCharacterTarget;
    festival.targetID = target;
    // Seven done of three asked: the label has to hold the first number at 3.
    festival.targetNum = 3;
    festival.taskValue = 7;
    ActivityTaskCell* cell = ActivityTaskCell::create(&festival, nullptr, nullptr);
    ASSERT_NE(cell, nullptr);
    Node* background = cell->getChildren().front();
    auto* character = dynamic_cast<Sprite*>(background->getChildByName("ActivityTaskCharacter"));
    // Without a character there is nothing more to compare, so the progress label is left
    // unchecked for targets 0 and 8.
    if (!expected[target]) {
      EXPECT_EQ(character, nullptr) << target;
      continue;
    }
    ASSERT_NE(character, nullptr) << target;
    EXPECT_TRUE(character->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(expected[target]))) << target;
    EXPECT_EQ(character->getPosition(), Vec2(255, 97));
    auto* progress = dynamic_cast<Label*>(background->getChildByName("ActivityTaskProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getString(), "(3/3)") << "progress past the target shows the target";
  }
}

TEST_F(ActivityTaskRow, RewardIconsComeOneAfterAnotherWithTheirCounts)
{
  ActivityNewData task = serverTask(1, 0, 1);
  // The award text is a list of id,count pairs parted by semicolons. The three pairs here must
  // give three icons in the same order, with the counts 30, 5 and 2.
  task.award = "93001,30;93002,5;" + std::to_string(goods::kStartWeaponId) + ",2";
  ActivityTaskCell* row = ActivityTaskCell::create(&task, nullptr, nullptr);
  ASSERT_NE(row, nullptr);
  // The icons are added over time, so the row has to be in the scene, and the driver has to step,
  // before the first one appears.
  scene->addChild(row);
  EXPECT_TRUE(icons(row).empty()) << "none before the row runs";
  driver.step(1);
  EXPECT_EQ(icons(row).size(), 1u) << "the first at once";
  driver.step(10);
  const std::vector<Node*> shown = icons(row);
  ASSERT_EQ(shown.size(), 3u);
  const char* counts[] = {"30", "5", "2"};
  for (size_t i = 0; i < shown.size(); ++i) {
    // Icons stand 65 apart, starting at 57: x is 57, 122 and 187, all at height 43.
    EXPECT_EQ(shown[i]->getPosition(), Vec2(57 + 65 * static_cast<float>(i), 43)) << i;
    EXPECT_FLOAT_EQ(shown[i]->getScale(), 0.8f);
    auto* count = dynamic_cast<Label*>(shown[i]->getChildByName(TaskRewardIcon::kCountName));
    ASSERT_NE(count, nullptr) << i;
    EXPECT_EQ(count->getString(), counts[i]);
  }
  row->removeFromParent();
}

TEST_F(ActivityTaskRow, ARowRemovedBeforeItsIconsAddsNone)
{
  ActivityNewData task = serverTask(1, 0, 1);
  task.award = "93001,30;93002,5";
  ActivityTaskCell* row = ActivityTaskCell::create(&task, nullptr, nullptr);
  ASSERT_NE(row, nullptr);
  // The scene would hold the last reference, so removing the row would free it while icons(row)
  // still has to read it. The release at the end balances this.
  row->retain();
  scene->addChild(row);
  driver.step(1);
  row->removeFromParent();
  // As many steps as gave the previous test all of its icons. The count staying at 1 therefore
  // shows that the row stopped adding, not that the wait was too short.
  driver.step(10);
  EXPECT_EQ(icons(row).size(), 1u);
  row->release();
}

}  // namespace

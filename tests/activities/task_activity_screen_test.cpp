// The task-activity panel as a player sees it, in every language: the folded banner, the
// unfolded rows, a collection that rebuilds the list, and the taps that close the panel.
#include "ActivityTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServerWords.h"

#include "app/AppDelegate.h"
#include "quests/ActivityTaskCell.h"
#include "quests/TaskActivityGruopCell.h"
#include "quests/TaskActivityLayer.h"
#include "quests/TaskRewardIcon.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/Scale9Sprite.h"

using namespace activitytest;
#include <memory>

USING_NS_CC;

namespace {

constexpr long long kBegin = 1'700'000'000;
// The goal sentences of "activityDataLanguages.plist" for an untargeted task of kind 1 and 3.
constexpr const char* kKillGoal = "5199151";
constexpr const char* kChestGoal = "5199155";
constexpr const char* kSpendGoal = "5199154";
constexpr const char* kDiamondsName = "902007";
// The server sends the activity's title in the player's language.
const web_test::ServerWords kTitle{"Autumn hunt", "秋季狩猎", "秋季狩獵", "Herbstjagd", "Осенняя охота", "가을 사냥", "秋の狩り"};

class TaskActivityScreen : public ActivityTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ActivityTest::SetUp();
  }
  void TearDown() override
  {
    ActivityTest::TearDown();
    LocalString::reset();
  }
  // Activity 9 with three server tasks: monsters (done), treasures and diamonds spent.
  void announce()
  {
    ActivityData tasks = activity(9, kActivityTasks, kBegin, kBegin + 10 * kDay);
    tasks.title = kTitle.in(GetParam().code);
    tasks.tasks = {{0, 1, 0, 2, "93001,50"}, {1, 3, 0, 4, "93001,60;93002,5"}, {2, 2, 93002, 100, "93002,10"}};
    manager()->setActivities({tasks}, kBegin + kDay + 10);
    manager()->addActivityProgress(1, 101, 2);
  }
  TaskActivityLayer* open()
  {
    TaskActivityLayer* panel = TaskActivityLayer::create();
    scene->addChild(panel, TaskActivityLayer::kZOrder);
    driver.step(2);
    return panel;
  }
  static TaskActivityGruopCell* group(TaskActivityLayer* panel)
  {
    return dynamic_cast<TaskActivityGruopCell*>(panel->getScrollView()->getContainer()->getChildByName("TaskActivityGroup"));
  }
  static std::vector<ActivityTaskCell*> rows(TaskActivityGruopCell* cell)
  {
    std::vector<ActivityTaskCell*> found;
    Node* holder = cell->getBanner()->getChildByName("ActivityPanel");
    if (!holder) return found;
    for (Node* child : holder->getChildren()) {
      if (auto* row = dynamic_cast<ActivityTaskCell*>(child)) found.push_back(row);
    }
    return found;
  }
  void drag(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    driver.step(1);
    driver.touchMove(to);
    driver.step(1);
    driver.touchUp(to);
    driver.step(1);
  }
  // Taps the row's receive button; the task updates it sent.
  int receive(ActivityTaskCell* row)
  {
    int updates = 0;
    auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        TaskActivityGruopCell::kTaskUpdateEvent, [&updates](EventCustom*) { ++updates; });
    driver.tap(centreOf(row->getReceiveButton()));
    driver.step(2);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    return updates;
  }
  Vec2 centreOf(Node* node)
  {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
  }
  AppDelegate app;
};

TEST_P(TaskActivityScreen, TheBannerUnfoldsItsTasksAndACollectionRebuildsTheList)
{
  announce();
  TaskActivityLayer* panel = open();
  TaskActivityGruopCell* cell = group(panel);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getContentSize(), Size(485, 180));
  EXPECT_NE(cell->getBanner()->getChildByName("ActivityHint"), nullptr) << "a task can be collected";
  Node* flag = cell->getBanner()->getChildren().size() > 0 ? cell->getBanner()->getChildren().at(0) : nullptr;
  auto* title = flag ? dynamic_cast<Label*>(flag->getChildByName("ActivityTitle")) : nullptr;
  ASSERT_NE(title, nullptr);
  const std::string code = GetParam().code;
  EXPECT_EQ(title->getString(), kTitle.in(code));
  if (title->getLabelType() == Label::LabelType::STRING_TEXTURE) {
    // Letters the title font lacks: the title is drawn in a system font.
    EXPECT_EQ(title->getSystemFontSize(), 30);
  } else {
    EXPECT_EQ(title->getBMFontFilePath(), "font_title.fnt");
    // At 0.75, or less where a longer title shrinks onto the flag.
    EXPECT_LE(title->getScale(), 0.75f);
    if (code == "en") {
      EXPECT_FLOAT_EQ(title->getScale(), 0.75f);
    }
  }
  EXPECT_EQ(title->getPosition(), Vec2(35, flag->getContentSize().height / 2 + 2));
  test_support::checkShot(driver, "task_activity_folded", GetParam().code);

  driver.tap(centreOf(cell->getBanner()));
  driver.step(2);
  cell = group(panel);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getContentSize(), Size(485, 180 + 120 + 3 * 112));
  std::vector<ActivityTaskCell*> list = rows(cell);
  ASSERT_EQ(list.size(), 3u);
  // The panel is cut in nine and stretched to 120 + 112 per task; it is not scaled.
  auto* backing = dynamic_cast<ui::Scale9Sprite*>(cell->getBanner()->getChildByName("ActivityPanel"));
  ASSERT_NE(backing, nullptr);
  EXPECT_EQ(backing->getContentSize().height, 120 + 3 * 112);
  EXPECT_FLOAT_EQ(backing->getScaleY(), 1);
  EXPECT_EQ(backing->getCapInsets(), Rect(10, 10, backing->getOriginalSize().width - 10, 180 - 10));
  const float top = backing->getContentSize().height;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_FLOAT_EQ(top - list[i]->getPositionY(), 120 + 108.0f / 2 + 112 * static_cast<float>(i)) << i;
  }
  // Goal sentences in the player's language, the texts the table of goal sentences names for an
  // untargeted kill (kind 1) and chest (kind 3) task; the chest task pays gold and diamonds.
  const auto goalOf = [](ActivityTaskCell* row) {
    auto* goal = dynamic_cast<Label*>(row->getChildren().front()->getChildByName("ActivityTaskGoal"));
    return goal ? goal->getString() : std::string("<none>");
  };
  EXPECT_EQ(goalOf(list[0]), SafeFormat::fill(LocalString::getLocalString(kKillGoal), {"2"}));
  EXPECT_EQ(goalOf(list[1]), SafeFormat::fill(LocalString::getLocalString(kChestGoal), {"4"}));
  // Diamonds spent: a currency, named by its text, not looked up as goods.
  EXPECT_EQ(goalOf(list[2]), SafeFormat::fill(LocalString::getLocalString(kSpendGoal),
                                              {"100", LocalString::getLocalString(kDiamondsName)}));
  if (code == "en" || code == "zh") {
    EXPECT_EQ(goalOf(list[0]), code == "zh" ? "击败2只怪物" : "Defeat 2 monsters");
    EXPECT_EQ(goalOf(list[1]), code == "zh" ? "开启4个宝箱" : "Open 4 chests");
    EXPECT_EQ(goalOf(list[2]), code == "zh" ? "消耗100个钻石" : "Spend 100 Diamonds");
  }
  driver.step(10);
  std::vector<Vec2> icons;
  for (Node* child : list[1]->getChildren().front()->getChildren()) {
    if (child->getName() == TaskRewardIcon::kName) icons.push_back(child->getPosition());
  }
  EXPECT_EQ(icons, (std::vector<Vec2>{Vec2(57, 43), Vec2(122, 43)}));
  ASSERT_NE(list[0]->getReceiveButton(), nullptr);
  EXPECT_EQ(list[1]->getReceiveButton(), nullptr) << "not finished";
  test_support::checkShot(driver, "task_activity_unfolded", GetParam().code);

  const int gold = game()->getGold(1);
  const int updates = receive(list[0]);
  EXPECT_EQ(game()->getGold(1), gold + 50);
  EXPECT_EQ(updates, 1);
  cell = group(panel);
  ASSERT_NE(cell, nullptr) << "the list was rebuilt";
  list = rows(cell);
  ASSERT_EQ(list.size(), 3u) << "still unfolded";
  EXPECT_EQ(list[0]->getReceiveButton(), nullptr);
  EXPECT_NE(list[0]->getChildren().front()->getChildByName("ActivityTaskSeal"), nullptr);
  EXPECT_EQ(cell->getBanner()->getChildByName("ActivityHint"), nullptr) << "nothing left to collect";
  EXPECT_EQ(storedTask("900", "activity_is_receive"), "1");
  // Close the reward dialog the grant opened.
  driver.step(30);
}

// A rebuilt list goes back to the offset the player left it at when that offset lies within the
// list (0 down to view height - h, that end excluded); otherwise it shows its top.
TEST_P(TaskActivityScreen, ARebuiltListKeepsTheScrollOffsetThePlayerLeftItAt)
{
  ActivityData tasks = activity(9, kActivityTasks, kBegin, kBegin + 10 * kDay);
  tasks.title = kTitle.in(GetParam().code);
  tasks.tasks = {{0, 1, 0, 2, "93001,50"}, {1, 3, 0, 4, "93001,60"}, {2, 1, 0, 5, "93001,10"},
                 {3, 1, 0, 6, "93001,10"}, {4, 1, 0, 7, "93001,10"}};
  manager()->setActivities({tasks}, kBegin + kDay + 10);
  TaskActivityLayer* panel = open();
  TaskActivityGruopCell* cell = group(panel);
  ASSERT_NE(cell, nullptr);
  const Vec2 folded = panel->getScrollView()->getContentOffset();
  driver.tap(centreOf(cell->getBanner()));
  driver.step(2);
  cell = group(panel);
  ASSERT_NE(cell, nullptr);
  const float view = TaskActivityLayer::kListHeight;
  const float h = 12 + cell->getContentSize().height;
  ASSERT_GT(h, view) << "five unfolded tasks scroll";
  const float top = view - h;
  const bool kept = folded.y <= 0 && folded.y > top;
  EXPECT_EQ(panel->getScrollView()->getContentOffset(), kept ? folded : Vec2(0, top)) << "unfolding rebuilt the list";
  struct Case {
    float left;
    float shown;
  };
  for (const Case& c : {Case{-60, -60}, Case{0, 0}, Case{top + 1, top + 1}, Case{top - 40, top}, Case{5, top}}) {
    panel->getScrollView()->setContentOffset(Vec2(0, c.left), false);
    panel->showView();
    EXPECT_FLOAT_EQ(panel->getScrollView()->getContentOffset().y, c.shown) << "left at " << c.left;
  }
}

TEST_P(TaskActivityScreen, ABagWithoutRoomForTheRewardsKeepsTheTaskAndOffersTwoButtons)
{
  announce();
  // One free cell short of the monster task's single reward.
  while (goodsModel()->hasBagSpace(1)) ASSERT_NE(add(bagtest::kHelmet), nullptr);
  TaskActivityLayer* panel = open();
  driver.tap(centreOf(group(panel)->getBanner()));
  driver.step(2);
  std::vector<ActivityTaskCell*> list = rows(group(panel));
  ASSERT_EQ(list.size(), 3u);
  ASSERT_NE(list[0]->getReceiveButton(), nullptr);
  const int gold = game()->getGold(1);
  const int updates = receive(list[0]);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(game()->getGold(1), gold);
  EXPECT_NE(storedTask("900", "activity_is_receive"), "1");
  auto* content = dynamic_cast<Label*>(driver.findNode("Content"));
  ASSERT_NE(content, nullptr) << "the bag-full dialog";
  const std::string format = LocalString::getLocalString(std::to_string(TaskActivityGruopCell::kBagFullText));
  EXPECT_EQ(content->getString(), SafeFormat::fill(format, {"1"}));
  ASSERT_NE(driver.findNode("CancelButton"), nullptr) << "confirm and cancel";
  dynamic_cast<MenuItem*>(driver.findNode("CancelButton"))->activate();
  driver.step(2);
  EXPECT_EQ(driver.findNode("Content"), nullptr) << "cancel closes the dialog";
  EXPECT_EQ(rows(group(panel))[0]->getReceiveButton() != nullptr, true) << "the task can still be collected";
}

TEST_P(TaskActivityScreen, ATapOutsideThePanelClosesItAndADragDoesNot)
{
  TaskActivityLayer* panel = open();
  // Kept alive whatever closes it, so a wrong close fails the checks below rather than the program.
  panel->retain();
  const auto release = std::unique_ptr<TaskActivityLayer, void (*)(TaskActivityLayer*)>(
      panel, [](TaskActivityLayer* kept) { kept->release(); });
  EXPECT_EQ(panel->getScrollView()->getContainer()->getChildByName("TaskActivityGroup"), nullptr)
      << "no task activity: an empty list";
  EXPECT_EQ(panel->getScrollView()->getContentSize().height, TaskActivityLayer::kListHeight);
  test_support::checkShot(driver, "task_activity_empty", GetParam().code);
  const Vec2 outside(10, 10);
  driver.tap(centreOf(panel->getBackground()));
  EXPECT_NE(panel->getParent(), nullptr) << "a tap inside stays";
  drag(outside, outside + Vec2(0, 10));
  EXPECT_NE(panel->getParent(), nullptr) << "a drag of 10 points is no tap";
  drag(outside, outside + Vec2(0, 9));
  EXPECT_EQ(panel->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, TaskActivityScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

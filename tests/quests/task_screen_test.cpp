// The notice board, the task board and its cards, and the dungeon notes panel as a player sees
// them, in English and Chinese.
#include "TaskTestSupport.h"

#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "quests/AchievementLayer.h"
#include "quests/NewTaskCell.h"
#include "quests/NewTaskLayer.h"
#include "quests/NotesRootLayer.h"
#include "quests/NotesTaskVorn.h"
#include "quests/TaskRewardIcon.h"
#include "story/NoviceGuideLayer.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "../support/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>

using namespace tasktest;
// Plays the task screens through a test driver that steps frames, taps, drags and presses keys,
// once per language. A case writes the saved task texts, calls a refresh so that the manager
// parses them into lists, and then builds the board or the panel from those lists. A later change
// shows up after a refresh call or a dispatched refresh event. Results are read from the node
// tree, the saved text and the gem count, and some cases also compare a picture. The last case
// needs no screen and tests the camp task rule directly.
USING_NS_CC;

namespace {

// Each case runs with one language as its parameter. The locale is chosen and LocalString reset
// before the base fixture is set up, so text made during the setup is already in that language. A
// second reset in TearDown keeps the strings from reaching the next case.
class TaskScreens : public TaskTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    TaskTest::SetUp();
    DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
    tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
    // Only the lists a case writes: no branch offer, no weekly draw.
    tasks()->completedBranchTasks = "3001;3002";
    // With no weekly draw and the branch tasks marked completed, the card counts below depend on
    // nothing but the main and daily texts a case writes.
    tasks()->weekTaskCount = 0;
  }
  void TearDown() override
  {
    TaskTest::TearDown();
    LocalString::reset();
  }
  void check(const std::string& name)
  {
    test_support::checkShot(driver, name, GetParam().code, 30);
  }
  // Walks the scene depth first and returns the cards in tree order. The pointers are borrowed
  // from the tree: after a rebuild of the board the old ones must not be used, so the cases call
  // this again.
  std::vector<NewTaskCell*> cells() const
  {
    std::vector<NewTaskCell*> found;
    std::function<void(Node*)> walk = [&](Node* node) {
      if (auto* cell = dynamic_cast<NewTaskCell*>(node)) found.push_back(cell);
      for (Node* child : node->getChildren()) walk(child);
    };
    walk(scene);
    return found;
  }
  // The read-only flag is written before the board is created, because the board opens according
  // to it. Thirty frames are half a second, past the 0.2 s of the opening and the first staggered
  // cards.
  NotesRootLayer* openBoard(bool fromDungeon)
  {
    tasks()->openedInDungeon = fromDungeon;
    NotesRootLayer* board = NotesRootLayer::create();
    scene->addChild(board, 999);
    driver.step(30);
    return board;
  }
  AppDelegate app;
};

TEST_P(TaskScreens, TheBoardListsOpenTasksWithLuckBarsAndPassesTheScreenCheck)
{
  tasks()->mainTasks = "1002;2;0";
  // An entry is id;progress;received, with commas between entries. Here 2001 is finished and
  // uncollected, 2003 is not begun, and both entries of 2002 are received, so two daily cards
  // remain.
  tasks()->dailyTasks = "2001;3;0,2002;1;1,2003;0;0,2002;3;1";
  tasks()->dailyTaskLucky = 7;
  tasks()->refreshAllTasks();
  NotesRootLayer* board = openBoard(false);
  ASSERT_NE(board->getTaskLayer(), nullptr);
  EXPECT_TRUE(board->hasBadge(true)) << "a finished task waits";
  {
    // One badge on each of the tab's images; the active image's is larger and further in.
    MenuItemSprite* tab = board->getTabItem(NotesRootLayer::kMissionTab);
    struct Place {
      Node* image;
      Vec2 at;
      float scale;
    };
    // The plain and the pressed image carry the badge at the same place. The active one, which the
    // item keeps as its disabled image, has it 3.5 further right, 2.5 higher and a tenth larger.
    for (const Place& place : {Place{tab->getNormalImage(), Vec2(125, 55), 1}, Place{tab->getSelectedImage(), Vec2(125, 55), 1},
                               Place{tab->getDisabledImage(), Vec2(128.5f, 57.5f), 1.1f}}) {
      Node* badge = place.image->getChildByName("TabBadge");
      ASSERT_NE(badge, nullptr);
      EXPECT_EQ(badge->getPosition(), place.at);
      EXPECT_FLOAT_EQ(badge->getScale(), place.scale);
    }
  }
  NewTaskLayer* page = board->getTaskLayer();
  EXPECT_NE(driver.findNode("TaskSection521238"), nullptr);
  EXPECT_EQ(driver.findNode("TaskSection521239"), nullptr) << "no branch task";
  EXPECT_NE(driver.findNode("TaskSection521240"), nullptr);
  EXPECT_EQ(driver.findNode("TaskSection521241"), nullptr) << "no weekly task without a list";
  EXPECT_EQ(cells().size(), 3u) << "main 1002 and the two daily tasks not received";
  // Counter 7 of 8: 87.5 % and the plain luck text; at 8 the next re-roll is lucky.
  ASSERT_NE(page->getLuckBar(true), nullptr);
  EXPECT_FLOAT_EQ(page->getLuckBar(true)->getPercentage(), 87.5f);
  EXPECT_EQ(page->getLuckLabel(true)->getString(), LocalString::getLocalString("521242"));
  // Writing the counter does not touch the page; the event does. 8 of 8 fills the bar to 100 % and
  // changes the text.
  tasks()->dailyTaskLucky = 8;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NewTaskManager::kLuckRefreshEvent);
  EXPECT_FLOAT_EQ(page->getLuckBar(true)->getPercentage(), 100.0f);
  EXPECT_EQ(page->getLuckLabel(true)->getString(), LocalString::getLocalString("513092"));
  // Content: main header 43, card 246; daily header and luck panel 128, two cards 492.
  EXPECT_FLOAT_EQ(page->getScrollView()->getContentSize().height, 43 + 246 + 128 + 2 * 246);
  check("task_board");
  // A coin's amount is written clear of the coin and of the next reward.
  int coins = 0;
  // Goods icons can carry the same node name, so the cast leaves them out and coins remain. A
  // failed ASSERT in here returns from this one call of the lambda, and the walk goes on with the
  // next sibling.
  std::function<void(Node*)> walk = [&](Node* node) {
    if (node->getName() == TaskRewardIcon::kName && !dynamic_cast<GoodsView*>(node)) {
      Node* count = node->getChildByName(TaskRewardIcon::kCountName);
      ASSERT_NE(count, nullptr);
      ++coins;
      const Rect coin(node->getParent()->convertToWorldSpace(node->getBoundingBox().origin), node->getBoundingBox().size);
      // The amount is a child of the icon, so its box is in the icon's units and has to be scaled:
      // a label 80 wide in an icon at 0.5 takes up 40 on the screen.
      const Rect amount(node->convertToWorldSpace(count->getBoundingBox().origin),
                        count->getBoundingBox().size * node->getScale());
      EXPECT_FALSE(coin.intersectsRect(amount)) << "the amount " << static_cast<Label*>(count)->getString() << " is over its coin";
      EXPECT_LE(amount.size.width, 62) << "wider than the room between two rewards";
    }
    for (Node* child : node->getChildren()) walk(child);
  };
  walk(page);
  // Without a minimum count the checks in the walk would also pass on a page where no coin was
  // found.
  EXPECT_GE(coins, 2) << "the tasks' gold rewards";
}

TEST_P(TaskScreens, CardsAppearAtTheirStepsAndARebuildKeepsTheOffsetThatStillFits)
{
  // Main 1002 and twelve daily tasks, none finished.
  cocos2d::ValueMap config = fixtureTasks();
  std::string daily;
  // Makes the ids 2101 to 2112, each with an entry in the config and one in the daily text such as
  // "2101;0;0". The config must be installed before the refresh, which looks the ids up in it.
  for (int i = 0; i < 12; ++i) {
    const std::string id = std::to_string(2101 + i);
    config[id] = task(3, 1, 4, 3, "93001,1");
    daily += (daily.empty() ? "" : ",") + id + ";0;0";
  }
  tasks()->setTaskConfig(config);
  tasks()->mainTasks = "1002;0;0";
  tasks()->dailyTasks = daily;
  tasks()->refreshAllTasks();
  NewTaskLayer* board = NewTaskLayer::create(nullptr, false);
  ASSERT_NE(board, nullptr);
  scene->addChild(board);
  // A frame of zero length lets the scene take in the board without moving its clock, so the times
  // below count from the build.
  driver.step(1, 0.0f);
  // Both sections start at once: card n of a section appears n x 0.05 s after the build.
  const struct {
    float until;
    size_t shown;
  } steps[] = {{0.045f, 0}, {0.055f, 2}, {0.095f, 2}, {0.105f, 3}, {0.495f, 10}, {0.505f, 11}, {0.7f, 13}};
  float now = 0;
  for (const auto& step : steps) {
    // The driver takes a frame length and not a point in time, so the difference is passed: from
    // 0.045 to 0.055 is a frame of 0.01 s.
    driver.step(1, step.until - now);
    now = step.until;
    EXPECT_EQ(cells().size(), step.shown) << "at " << step.until << " s";
  }
  // Main header and card 43 + 246, daily header and luck panel 128, twelve cards of 246.
  const float height = 43 + 246 + 128 + 12 * 246;
  extension::ScrollView* view = board->getScrollView();
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->getContentSize().height, height);
  // The height is 3369, so the top lies at 732 - 3369 = -2637 and the bottom at 0. The offset of
  // -1000 set next is between the two and stays valid after a rebuild of the same height.
  EXPECT_FLOAT_EQ(view->getContentOffset().y, 732 - height) << "the first build shows the top";
  view->setContentOffset(Vec2(0, -1000), false);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NewTaskManager::kLayerRefreshEvent);
  // The view is asked for again after each refresh event, because the pointer taken earlier may
  // belong to the previous build.
  ASSERT_NE(board->getScrollView(), nullptr);
  EXPECT_FLOAT_EQ(board->getScrollView()->getContentOffset().y, -1000) << "the reader's place still fits";
  // Eleven daily tasks received: 43 + 246 + 128 + 246 = 663, shorter than the view.
  daily = "2101;0;0";
  // 2101 stays open while 2102 to 2112 are finished and received, which leaves one daily card
  // under its header.
  for (int i = 1; i < 12; ++i) daily += "," + std::to_string(2101 + i) + ";3;1";
  tasks()->dailyTasks = daily;
  // The refresh turns the new text into the task list; the event further down makes the board read
  // that list. Without the refresh the board would be rebuilt from the old tasks.
  tasks()->refreshDailyTasks();
  board->getScrollView()->setContentOffset(Vec2(0, -1000), false);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NewTaskManager::kLayerRefreshEvent);
  ASSERT_NE(board->getScrollView(), nullptr);
  // The content is 663 high and is raised to the view's 732. That leaves no room to scroll, so the
  // old offset of -1000 cannot be kept.
  EXPECT_FLOAT_EQ(board->getScrollView()->getContentSize().height, 732.0f);
  EXPECT_FLOAT_EQ(board->getScrollView()->getContentOffset().y, 0.0f) << "too short for the old place: the top";
  // Nothing open at all: no section, an empty view of 732.
  tasks()->mainTasks.clear();
  // An empty main text alone would let the refresh offer a main task again; marking these ids
  // completed prevents that.
  tasks()->completedMainTasks = "1002;1010";
  tasks()->dailyTasks = "2101;3;1";
  tasks()->refreshMainTasks();
  tasks()->refreshDailyTasks();
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NewTaskManager::kLayerRefreshEvent);
  // Sixty frames are a second, longer than the last card took above, so an empty board here means
  // no cards and not cards still to come.
  driver.step(60);
  EXPECT_TRUE(cells().empty());
  EXPECT_EQ(driver.findNode("TaskSection521240"), nullptr) << "a received list shows no luck panel";
  EXPECT_FLOAT_EQ(board->getScrollView()->getContentSize().height, 732.0f);
  EXPECT_FLOAT_EQ(board->getScrollView()->getContentOffset().y, 0.0f);
}

TEST_P(TaskScreens, TappingAFinishedCardCollectsAndTheBoardRebuilds)
{
  // 2003 needs 3 and has 3, so it waits to be collected. The main tasks are marked completed to
  // make it the one card on the board.
  tasks()->dailyTasks = "2003;3;0";
  tasks()->completedMainTasks = "1002;1010";
  tasks()->refreshAllTasks();
  const int gemsBefore = game()->getDiamond(kSaveDatabaseName);
  NotesRootLayer* board = openBoard(false);
  std::vector<NewTaskCell*> shown = cells();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_NE(shown[0]->getRewardAnimation(), nullptr) << "a finished card glows";
  EXPECT_NE(driver.findNode("TaskRerollButton"), nullptr);
  // The card sits in the scrolled container, so its position is converted through its parent to
  // the window point that the driver taps.
  const Vec2 at = shown[0]->getParent()->convertToWorldSpace(shown[0]->getPosition());
  driver.tap(at);
  driver.step(90);
  // The reward of 2003 is 7 gems. The tap pays it, turns the last field of the saved entry from 0
  // to 1 and has the board rebuilt without the card.
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gemsBefore + 7);
  EXPECT_EQ(stored("dailyTasks"), "2003;3;1");
  EXPECT_TRUE(cells().empty()) << "the received task leaves the board";
  EXPECT_FALSE(board->hasBadge(true));
}

TEST_P(TaskScreens, AFinishedCardShowsItsCountCappedInGreenAndADragOfTenCollectsNothing)
{
  // 2003 stands at 5 of 3, beyond its goal, to show that the card caps the count it displays while
  // the saved progress stays 5. 2001 at 1 of 3 is the open card to compare with.
  tasks()->dailyTasks = "2003;5;0,2001;1;0";
  tasks()->completedMainTasks = "1002;1010";
  tasks()->refreshAllTasks();
  const int gemsBefore = game()->getDiamond(kSaveDatabaseName);
  openBoard(false);
  std::vector<NewTaskCell*> shown = cells();
  ASSERT_EQ(shown.size(), 2u);
  // The two cards are told apart by task id, so the case does not depend on the order in which the
  // board lists them.
  NewTaskCell* done = shown[0]->getTaskData()->taskID == "2003" ? shown[0] : shown[1];
  NewTaskCell* open = done == shown[0] ? shown[1] : shown[0];
  const auto labelOf = [](NewTaskCell* cell, const char* name) {
    return dynamic_cast<Label*>(cell->getBackground()->getChildByName(name));
  };
  ASSERT_NE(labelOf(done, "TaskProgress"), nullptr);
  EXPECT_EQ(labelOf(done, "TaskProgress")->getString(), "(3/3)") << "progress 5 of 3 shows 3 of 3";
  EXPECT_EQ(labelOf(done, "TaskProgress")->getColor(), Color3B(81, 165, 30));
  EXPECT_EQ(labelOf(done, "TaskHeading")->getColor(), Color3B(81, 165, 30));
  EXPECT_EQ(labelOf(open, "TaskProgress")->getString(), "(1/3)");
  EXPECT_EQ(labelOf(open, "TaskHeading")->getColor(), Color3B(69, 56, 23));
  EXPECT_EQ(open->getRewardAnimation(), nullptr);
  ASSERT_NE(done->getRewardAnimation(), nullptr);

  const Vec2 at = done->getParent()->convertToWorldSpace(done->getPosition());
  driver.touchDown(at);
  driver.step();
  // This move and the one of 9 below stand on either side of the limit between a scroll and a tap:
  // 10 points collect nothing, 9 points still collect.
  driver.touchMove(at + Vec2(10, 0));
  driver.step();
  driver.touchUp(at + Vec2(10, 0));
  driver.step(90);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gemsBefore) << "a drag of 10 is a scroll";
  // The first eight characters are the whole entry of 2003, so the entry of 2001 behind it does
  // not matter here.
  EXPECT_EQ(stored("dailyTasks").substr(0, 8), "2003;5;0");
  driver.touchDown(at);
  driver.step();
  driver.touchMove(at + Vec2(9, 0));
  driver.step();
  driver.touchUp(at + Vec2(9, 0));
  driver.step(90);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gemsBefore + 7) << "a movement of 9 is still a tap";
}

TEST_P(TaskScreens, OpenedFromTheDungeonOnlyTheMissionPageWorksAndCardsAreReadOnly)
{
  tasks()->dailyTasks = "2003;3;0";
  tasks()->completedMainTasks = "1002;1010";
  tasks()->refreshAllTasks();
  // A rank page the board could open, as the game modes install one.
  int rankPagesMade = 0;
  NotesRootLayer::setRankPageMaker([&rankPagesMade]() -> Node* {
    ++rankPagesMade;
    return Node::create();
  });
  // The maker refers to the local counter but is kept beyond this case by the board's class. A
  // destructor clears it on every way out, including the early return of a failed ASSERT.
  struct MakerReset {
    ~MakerReset() { NotesRootLayer::setRankPageMaker(nullptr); }
  } makerReset;
  NotesRootLayer* board = openBoard(true);
  ASSERT_EQ(cells().size(), 1u);
  EXPECT_EQ(driver.findNode("TaskRerollButton"), nullptr) << "no re-roll in read-only mode";
  // The board is a parameter because the same tap is made later on a second board, the one opened
  // in town.
  const auto tapTab = [this](NotesRootLayer* on, int tab) {
    MenuItemSprite* item = on->getTabItem(tab);
    driver.tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    driver.step();
  };
  tapTab(board, NotesRootLayer::kAchievementTab);
  tapTab(board, NotesRootLayer::kRankTab);
  EXPECT_EQ(rankPagesMade, 0);
  EXPECT_EQ(board->getRankPage(), nullptr);
  EXPECT_EQ(board->getAchievementLayer(), nullptr);
  ASSERT_NE(board->getTaskLayer(), nullptr) << "the mission page stays";
  EXPECT_EQ(board->getTaskLayer()->getParent(), board->getBanner());
  // The tab of the page being shown is the disabled one, so a disabled mission tab means that
  // neither tap changed the page.
  EXPECT_FALSE(board->getTabItem(NotesRootLayer::kMissionTab)->isEnabled());
  const int gemsBefore = game()->getDiamond(kSaveDatabaseName);
  // The card is finished and would pay 7 gems in town. Here the count and the saved "2003;3;0"
  // have to stay as they are.
  driver.tap(cells()[0]->getParent()->convertToWorldSpace(cells()[0]->getPosition()));
  driver.step(90);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gemsBefore) << "only the hint";
  EXPECT_EQ(stored("dailyTasks"), "2003;3;0");
  TipsLayer* hint = nullptr;
  for (Node* child : scene->getChildren()) hint = hint ? hint : dynamic_cast<TipsLayer*>(child);
  ASSERT_NE(hint, nullptr) << "the hint says where to collect";
  // The hint is taken away before the picture is made, so that the picture shows the board alone.
  hint->removeFromParent();
  check("task_board_dungeon");
  // A tap outside the banner closes the board and clears the flag.
  driver.tap(Vec2(5, 5));
  driver.step(30);
  EXPECT_EQ(driver.findNode("NotesRootLayer"), nullptr);
  EXPECT_FALSE(tasks()->openedInDungeon);
  // The same tap on a board opened in town opens the rank page.
  NotesRootLayer* town = openBoard(false);
  tapTab(town, NotesRootLayer::kRankTab);
  EXPECT_EQ(rankPagesMade, 1);
  EXPECT_NE(town->getRankPage(), nullptr);
}

TEST_P(TaskScreens, TheBoardHangsItsPagesAndShowsTheFirstVisitGuideOnceOpened)
{
  constexpr int kGuide = 1000001;
  std::vector<std::pair<int, Vec2>> guides;
  GuideHooks::setNoviceGuide([&](int id, const Vec2& at) { guides.emplace_back(id, at); });
  DataController::setIsFinishGuide(kGuide, false);
  NotesRootLayer* board = NotesRootLayer::create();
  scene->addChild(board, 999);
  // 0.19 s to open, 0.01 s pause, then the guide: not at 0.18 s, there by 0.22 s.
  driver.step(11);
  EXPECT_TRUE(guides.empty()) << "not before the board has opened";
  driver.step(2);
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(guides[0].first, kGuide);
  const Node* tab = board->getTabItem(NotesRootLayer::kAchievementTab)->getParent();
  EXPECT_NEAR(guides[0].second.x, tab->getPositionX(), 0.5f) << "the guide points at the achievement tab";
  EXPECT_NEAR(guides[0].second.y, tab->getPositionY(), 0.5f);
  // The pressed images: the mission tab's by its active image, 10 left and 3 down; the others centred.
  for (int tab : {NotesRootLayer::kMissionTab, NotesRootLayer::kAchievementTab, NotesRootLayer::kRankTab}) {
    MenuItemSprite* item = board->getTabItem(tab);
    Node* pressed = item->getSelectedImage();
    EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
    const Size own = pressed->getContentSize();
    const Size bounds = pressed->getBoundingBox().size;
    const Size active = item->getDisabledImage()->getBoundingBox().size;
    // The offset makes the enlarged image grow from its middle. An image 100 wide is 110 at scale
    // 1.1 and sits at (100 - 110) / 2 = -5. If the mission tab's active image were also 110 wide,
    // its pressed image would sit at -5 - 10 = -15.
    const Vec2 expected = tab == NotesRootLayer::kMissionTab
                              ? Vec2((own.width - active.width) / 2 - 10, (own.height - active.height) / 2 - 3)
                              : Vec2((own.width - bounds.width) / 2, (own.height - bounds.height) / 2);
    EXPECT_FLOAT_EQ(pressed->getPositionX(), expected.x) << tab;
    EXPECT_FLOAT_EQ(pressed->getPositionY(), expected.y) << tab;
  }
  // The task page hangs on the banner, the achievement page on the board.
  EXPECT_EQ(board->getTaskLayer()->getParent(), board->getBanner());
  board->switchMenu(NotesRootLayer::kAchievementTab);
  ASSERT_NE(board->getAchievementLayer(), nullptr);
  EXPECT_EQ(board->getAchievementLayer()->getParent(), board);
  EXPECT_EQ(board->getAchievementLayer()->getLocalZOrder(), 11);
  // The first board leaves the scene before the second is added, so the guide count below depends
  // on the second board alone.
  board->removeFromParent();

  DataController::setIsFinishGuide(kGuide, true);
  scene->addChild(NotesRootLayer::create(), 999);
  driver.step(30);
  EXPECT_EQ(guides.size(), 1u) << "a guide already seen is not shown again";
  GuideHooks::setNoviceGuide(nullptr);
}

// The first visit's guide cuts the achievement tab out of its cover, and no part of its
// neighbours: no tab reads half sharp and half under the cover.
TEST_P(TaskScreens, TheFirstVisitGuideUncoversTheAchievementTabAlone)
{
  constexpr int kGuide = 1000001;
  Vec2 point;
  bool asked = false;
  GuideHooks::setNoviceGuide([&](int id, const Vec2& at) {
    asked = id == kGuide;
    point = at;
  });
  DataController::setIsFinishGuide(kGuide, false);
  NotesRootLayer* board = NotesRootLayer::create();
  scene->addChild(board, 999);
  driver.step(30);
  // The hook refers to locals of this case, so it is cleared as soon as the board has called it
  // and before the first ASSERT that could return.
  GuideHooks::setNoviceGuide(nullptr);
  ASSERT_TRUE(asked);
  // The guide is built at the very point the board handed to the hook, so the case checks the
  // board's point and the guide's hole together.
  NoviceGuideLayer* guide = NoviceGuideLayer::create(kGuide, point, {}, false);
  ASSERT_NE(guide, nullptr);
  guide->show();
  driver.step(30);
  Sprite* stencil = guide->getStencil();
  ASSERT_NE(stencil, nullptr);
  // The stencil belongs to the cover's clipping node, which lies on the guide layer's origin.
  const Rect hole(guide->convertToWorldSpace(stencil->getBoundingBox().origin), stencil->getBoundingBox().size);
  const auto tabBox = [&](int tab) {
    Node* image = board->getTabItem(tab);
    return Rect(image->getParent()->convertToWorldSpace(image->getBoundingBox().origin), image->getBoundingBox().size);
  };
  const Rect achievement = tabBox(NotesRootLayer::kAchievementTab);
  EXPECT_TRUE(hole.containsPoint(Vec2(achievement.getMidX(), achievement.getMidY())));
  // The hole may be at most a tenth narrower than the tab: a tab 200 wide needs a hole of at least
  // 180.
  EXPECT_GE(hole.size.width, achievement.size.width * 0.9f) << "the tab's words are cut by the cover";
  for (int tab : {NotesRootLayer::kMissionTab, NotesRootLayer::kRankTab}) {
    const Rect other = tabBox(tab);
    // The shared width of two spans, negative when there is a gap. A hole from 100 to 300 and a
    // tab from 290 to 450 give 300 - 290 = 10 and fail; a tab starting at 310 gives -10 and
    // passes.
    const float overlap = std::min(hole.getMaxX(), other.getMaxX()) - std::max(hole.getMinX(), other.getMinX());
    EXPECT_LE(overlap, 0) << "tab " << tab << " is partly uncovered";
  }
  // The ring and the pointer stand on the tab the text names, the pointer within the window.
  ASSERT_NE(guide->getFrame(), nullptr);
  ASSERT_NE(guide->getPointer(), nullptr);
  const auto worldBoxOf = [](Node* node) {
    const Rect local = node->getBoundingBox();
    return Rect(node->getParent()->convertToWorldSpace(local.origin), local.size);
  };
  const Rect ring = worldBoxOf(guide->getFrame());
  const Rect pointer = worldBoxOf(guide->getPointer());
  EXPECT_TRUE(ring.containsPoint(Vec2(achievement.getMidX(), achievement.getMidY())));
  EXPECT_TRUE(pointer.getMidX() >= achievement.getMinX() && pointer.getMidX() <= achievement.getMaxX());
  const Rect window(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  // Two opposite corners inside the window are enough, as both boxes are upright rectangles.
  EXPECT_TRUE(window.containsPoint(pointer.origin) && window.containsPoint(Vec2(pointer.getMaxX(), pointer.getMaxY())));
  constexpr const char* kAchievementTabCaption = "521268";  // the words on the tab's picture
  const std::string caption = LocalString::getLocalString(kAchievementTabCaption);
  ASSERT_FALSE(caption.empty());
  // The caption is looked up in the language under test, so a translation that calls the tab
  // something else in the guide's text fails here.
  EXPECT_NE(guide->getTextLabel()->getString().find(caption), std::string::npos)
      << "the guide's text does not name the tab it rings, \"" << caption << "\"";
  test_support::checkShot(driver, "notes_board_guide", GetParam().code, 2);
  guide->removeFromParent();
  board->removeFromParent();
}

TEST_P(TaskScreens, TheBackKeyClosesABoardFromTheDungeonAndLiftsItsLock)
{
  openBoard(true);
  ASSERT_TRUE(tasks()->openedInDungeon);
  // The back key is a second way to close the board beside the tap outside the banner, and it too
  // has to clear the flag, which lives in the task manager and outlasts the board.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(30);
  EXPECT_EQ(driver.findNode("NotesRootLayer"), nullptr);
  EXPECT_FALSE(tasks()->openedInDungeon) << "the next board opened in town is not read-only";
}

// Each status label of a notes panel's list in order: its text, scale and place.
struct ShownStatus {
  std::string text;
  float scale;
  Vec2 position;
  // Compares the floats exactly. That is sound here because both sides are laid out by the same
  // code from the same tasks.
  bool operator==(const ShownStatus&) const = default;
};

// The list is the first child of the scroll container and must exist. Its labels are read in child
// order, so the index of a status tells its place in the list.
std::vector<ShownStatus> shownStatuses(NotesTaskVorn* panel)
{
  std::vector<ShownStatus> out;
  for (Node* child : panel->getScrollView()->getContainer()->getChildren().at(0)->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child); label && label->getName() == "NotesStatus") {
      out.push_back({label->getString(), label->getScale(), label->getPosition()});
    }
  }
  return out;
}

// Returns the manager's own task object, or null when the id is not in that type's list. The cases
// write progress and received straight into it, and the panel shows the change at its next
// refresh.
NewTaskData* listedTask(int type, const std::string& id)
{
  for (NewTaskData* task : NewTaskManager::getInstance()->listOf(type)) {
    if (task->taskID == id) return task;
  }
  return nullptr;
}

TEST_P(TaskScreens, TheNotesPanelListsTasksFoldsForTheGameAndOpensTheBoard)
{
  tasks()->mainTasks = "1002;2;0";
  tasks()->dailyTasks = "2001;3;1,2003;1;0";
  tasks()->refreshAllTasks();
  NotesTaskVorn* panel = NotesTaskVorn::create();
  panel->setPosition(Vec2(10, 1000));
  scene->addChild(panel);
  driver.step();
  // Main 1002 finished and listed; daily 2001 received and gone; 2003 listed.
  int lines = 0;
  for (Node* child : panel->getScrollView()->getContainer()->getChildren().at(0)->getChildren()) lines += child->getName() == "NotesLine";
  EXPECT_EQ(lines, 2);
  // The list part has a minimum of 100: a view 80 high still gives a background of 100 plus the
  // title's height.
  EXPECT_FLOAT_EQ(panel->getBackground()->getContentSize().height,
                  std::max(NotesTaskVorn::kMinListHeight, panel->getScrollView()->getViewSize().height) + NotesTaskVorn::kTitleHeight);
  // The title: centred at x 80, 21 below the top in the narrow-script languages, else 18.
  const int language = GameController::getLanguage();
  auto* title = dynamic_cast<Label*>(panel->getChildByName("NotesTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), LocalString::getLocalString("521053"));
  EXPECT_EQ(title->getColor(), Color3B(151, 126, 63));
  EXPECT_FLOAT_EQ(title->getScale(), 0.8f);
  EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(title->getPosition(), Vec2(80, language == 1 || language == 9 || language == 2 ? -21 : -18));
  // Lines and statuses at 0.55 in the text colour; each line is its wrapped lines at its scale plus 8.
  // A line wraps in the room left of the status column (4 points from the widest status, 85), so a
  // task reads in at most three lines, and is drawn smaller only for a word wider than that.
  Node* list = panel->getScrollView()->getContainer()->getChildren().at(0);
  Node* firstStatus = list->getChildByName("NotesStatus");
  ASSERT_NE(firstStatus, nullptr);
  // The status is placed by its centre, so half the widest status and the gap are taken off. With
  // a status at x 200 the room is 200 - 42.5 - 4 = 153.5.
  const float room = firstStatus->getPositionX() - 85 / 2.0f - 4;
  float top = 0;
  for (Node* child : list->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getColor(), Color3B(151, 126, 63)) << label->getString();
    if (label->getName() != "NotesLine") {
      EXPECT_FLOAT_EQ(label->getScale(), 0.55f) << label->getString();
      continue;
    }
    EXPECT_LE(label->getScale(), 0.55f + 1e-6f) << label->getString();
    // The wrap width is in the label's own units, before scaling. For a room of 153.5 at scale
    // 0.55 the label wraps at about 279.
    EXPECT_NEAR(label->getMaxLineWidth() * label->getScale(), room, 0.01f) << label->getString();
    EXPECT_LE(label->getStringNumLines(), 3) << label->getString();
    // Lines hang downwards from 0, each below the sum of those before it. A first label of two
    // lines, 30 high each at 0.55, takes 33 + 8 = 41, so the next one starts at -41.
    EXPECT_FLOAT_EQ(label->getPositionY(), -top);
    top += label->getStringNumLines() * label->getLineHeight() * label->getScale() + 8;
  }
  EXPECT_FLOAT_EQ(list->getPositionY(), std::max(top, NotesTaskVorn::kMinListHeight)) << "the list is as tall as its lines, 100 at least";
  check("notes_panel");
  // Only a camp task's status is drawn smaller when wide; a task's own keeps its size.
  NewTaskData* daily = listedTask(NewTaskManager::kDaily, "2003");
  ASSERT_NE(daily, nullptr);
  const int quantity = daily->quantity;
  // Large numbers make the status wider than its column, to show that a task's own status keeps
  // 0.55 all the same.
  daily->quantity = 99999999;
  daily->progress = 12345678;
  panel->refreshTaskList();
  bool wideShown = false;
  for (const ShownStatus& status : shownStatuses(panel)) {
    if (status.text != "(12345678/99999999)") continue;
    wideShown = true;
    EXPECT_FLOAT_EQ(status.scale, 0.55f);
  }
  // The loop checks nothing when the wide text is missing, so its presence is checked on its own.
  EXPECT_TRUE(wideShown);
  daily->quantity = quantity;
  daily->progress = 0;
  panel->refreshTaskList();
  // Taken camp tasks follow a divider: a finished one darker, with the finished text.
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  // The deepest floor is 10 at the first difficulty, which adds nothing to it. The task for floor
  // 10 is therefore done and the one for floor 25 is still open.
  game()->setMaxFloor(1, 10, 1);
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  npcs->addNewTask("1001");  // reach floor 10
  npcs->addNewTask("1002");  // reach floor 25
  panel->refreshTaskList();
  // Each line with its colour and the status beside it.
  std::map<std::string, std::pair<Color3B, std::string>> shown;
  list = panel->getScrollView()->getContainer()->getChildren().at(0);
  // Remembers the last line seen, because a status follows its line among the children; this is
  // how each status finds its text.
  const Label* line = nullptr;
  for (Node* child : list->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getName() == "NotesLine") line = label;
    if (label && label->getName() == "NotesStatus" && line) shown[line->getString()] = {line->getColor(), label->getString()};
  }
  // Two tasks from the lists and two camp tasks. The count comes before the lookups, as operator[]
  // on the map would add an entry for a text that is missing.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[LocalString::getLocalString("907010")], std::make_pair(Color3B(113, 92, 44), LocalString::getLocalString("521068")));
  EXPECT_EQ(shown[LocalString::getLocalString("907020")], std::make_pair(Color3B(151, 126, 63), LocalString::getLocalString("521052")));
  check("notes_panel_camp");
  npcs->removeNewTask("1001");
  npcs->removeNewTask("1002");
  panel->refreshTaskList();
  // A fold by the game hides the list and marks it as folded automatically, but leaves the
  // player's own choice, isExpanded(), alone. That is how unfoldPanel() knows it may show the list
  // again.
  panel->foldPanel();
  EXPECT_FALSE(panel->isShown());
  EXPECT_TRUE(panel->isAutoFolded());
  EXPECT_TRUE(panel->isExpanded());
  panel->unfoldPanel();
  EXPECT_TRUE(panel->isShown());
  EXPECT_FALSE(panel->isAutoFolded());
  driver.step(30);
  // The fold button, tapped in its area 40 to the left of it, folds and unfolds the list.
  auto* fold = dynamic_cast<Sprite*>(panel->getChildByName("NotesFoldButton"));
  ASSERT_NE(fold, nullptr);
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  const Rect foldArea = panel->foldArea();
  // The point lies 30 to the left of the button's picture, so the tap tests the wider touch area
  // and not the sprite.
  const Vec2 foldTap = panel->convertToWorldSpace(Vec2(fold->getBoundingBox().getMinX() - 30, foldArea.getMidY()));
  const auto tapFold = [&] {
    driver.tap(foldTap);
    // Half a second lets the fold movement end, so that the scale checked afterwards is exactly 0
    // or 1.
    driver.step(30);
  };
  // The player's choice, what is on the screen and the game's own fold are kept apart, since each
  // can differ from the others.
  struct FoldState {
    bool expanded;
    bool shown;
    bool autoFolded;
    const char* frame;
    float scaleY;
  };
  const auto expectState = [&](const FoldState& want, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(panel->isExpanded(), want.expanded);
    EXPECT_EQ(panel->isShown(), want.shown);
    EXPECT_EQ(panel->isAutoFolded(), want.autoFolded);
    EXPECT_TRUE(fold->isFrameDisplayed(frames->getSpriteFrameByName(want.frame))) << want.frame;
    EXPECT_FLOAT_EQ(panel->getContentNode()->getScaleY(), want.scaleY);
  };
  tapFold();
  expectState({false, false, false, "ui_missioninfo_btn_unfold.png", 0}, "folded by the player");
  // The player folded the list, so the game's unfold has to leave it closed; the state expected
  // here is the same as before the call.
  panel->unfoldPanel();
  driver.step(30);
  expectState({false, false, false, "ui_missioninfo_btn_unfold.png", 0}, "the game's unfold leaves the player's fold");
  tapFold();
  expectState({true, true, false, "ui_missioninfo_btn_fold.png", 1}, "unfolded by the player");
  // A tap while the game has folded the panel folds it again; a second tap opens it at once.
  panel->foldPanel();
  driver.step(30);
  tapFold();
  // The game's fold had left the player's choice at expanded, so the first tap turns that to
  // folded and the list stays hidden. The second tap turns it back and shows the list, while the
  // mark of the game's fold remains set through both.
  expectState({false, false, true, "ui_missioninfo_btn_unfold.png", 0}, "tapped while folded by the game");
  tapFold();
  expectState({true, true, true, "ui_missioninfo_btn_fold.png", 1}, "tapped again");
  // The magnifier opens the notice board.
  const Rect area = panel->magnifierArea();
  driver.tap(panel->convertToWorldSpace(Vec2(area.getMidX(), area.getMidY())));
  driver.step(30);
  EXPECT_NE(driver.findNode("NotesRootLayer"), nullptr);
}

// Takes a newly made panel as the measure for one that has been refreshed many times. Whatever the
// older panel left over or failed to move would differ from the list the new one builds.
TEST_P(TaskScreens, TheNotesPanelShowsEachRefreshAsANewPanelsFirstRefreshDoes)
{
  tasks()->mainTasks = "1002;0;0";
  tasks()->dailyTasks = "2001;1;0,2003;0;0";
  tasks()->refreshAllTasks();
  NotesTaskVorn* panel = NotesTaskVorn::create();
  scene->addChild(panel);
  driver.step();
  NewTaskData* daily = listedTask(NewTaskManager::kDaily, "2001");
  ASSERT_NE(daily, nullptr);
  // The panel against one made now: its first refresh builds the list whole.
  const auto refreshed = [&] {
    NotesTaskVorn* fresh = NotesTaskVorn::create();
    scene->addChild(fresh);
    // Both panels are in the scene and get the same event, so they show the same tasks when they
    // are compared. The new one is removed again before the next round.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NewTaskManager::kPanelRefreshEvent);
    const std::vector<ShownStatus> expected = shownStatuses(fresh);
    EXPECT_FLOAT_EQ(panel->getBackground()->getContentSize().height, fresh->getBackground()->getContentSize().height);
    fresh->removeFromParent();
    return shownStatuses(panel) == expected;
  };
  // A refresh with nothing changed, a step of progress twice, the task finished (its line moves
  // and reads the finished text), then received and gone.
  EXPECT_TRUE(refreshed()) << "unchanged";
  for (const ShownStatus& status : shownStatuses(panel)) {
    EXPECT_FLOAT_EQ(status.position.x, NotesTaskVorn::kListWidth / 2 + 75) << "a refresh sets the statuses by the list's width";
  }
  daily->progress = 2;
  EXPECT_TRUE(refreshed()) << "progress";
  EXPECT_EQ(shownStatuses(panel).size(), 3u);
  // The main task comes first, and the open 2001 stands last. Once finished it moves up to second
  // place, ahead of 2003, which is why the index changes from 2 to 1 below.
  EXPECT_EQ(shownStatuses(panel)[2].text, "(2/3)");
  daily->progress = daily->quantity;
  EXPECT_TRUE(refreshed()) << "finished";
  ASSERT_EQ(shownStatuses(panel).size(), 3u) << "a finished daily task stays listed until it is received";
  EXPECT_EQ(shownStatuses(panel)[1].text, LocalString::getLocalString("521068")) << "first of the daily tasks, as finished";
  // The flag is set on the task object and nothing is collected, so the list changes through the
  // refresh alone.
  daily->received = true;
  EXPECT_TRUE(refreshed()) << "received";
  EXPECT_EQ(shownStatuses(panel).size(), 2u) << "a received daily task leaves the list";
  // Only daily and weekly tasks leave once received: a finished, received main task stays listed.
  NewTaskData* main = listedTask(NewTaskManager::kMain, "1002");
  ASSERT_NE(main, nullptr);
  main->progress = main->quantity;
  main->received = true;
  EXPECT_TRUE(refreshed()) << "main received";
  const std::vector<ShownStatus> statuses = shownStatuses(panel);
  ASSERT_EQ(statuses.size(), 2u) << "the received main task is still listed";
  // Two statuses are left, main 1002 and daily 2003. One finished text means that 1002 has it and
  // that 2003, still without progress, does not.
  EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                          [](const ShownStatus& status) { return status.text == LocalString::getLocalString("521068"); }),
            1)
      << "and reads the finished text";
}

// A taken camp task's status: a floor task counts the deepest floor of the normal descent at its
// highest unlocked difficulty plus 100 for each chosen difficulty above the first; a boss task
// looks its boss up among the killed bosses.
TEST_F(TaskTest, ACampTaskIsDoneByTheFloorCountedAcrossDifficultiesOrByItsKilledBoss)
{
  // A camp task reduced to the fields the check is given here: its type, the floor or boss it asks
  // for, and a text.
  const auto mission = [](int type, int condition) {
    return ValueMap{{"type", Value(type)}, {"condition", Value(condition)}, {"text", Value("1")}};
  };
  game()->setChooseVornMode(1);
  game()->setUnlockDifficulty(1, 2);
  game()->setMaxFloor(1, 6, 2);
  // The 40 reached at the first difficulty must not count, since the highest unlocked difficulty
  // is the second. If it did, the task for floor 7 further down would be done.
  game()->setMaxFloor(1, 40, 1);
  game()->setChooseDifficulty(1, 2);
  // 6 + (2 - 1) x 100 = 106.
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(1, 105)), std::optional<bool>(true));
  // The floor asked for counts as reached when it is equal: 105 and 106 are done at 106, 107 is
  // not.
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(1, 106)), std::optional<bool>(true));
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(1, 107)), std::optional<bool>(false));
  game()->setChooseDifficulty(1, 1);
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(1, 7)), std::optional<bool>(false)) << "the unlocked difficulty's floor, 6";
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(1, 6)), std::optional<bool>(true));

  DataController::setIsKillBossIds("");
  // An empty record still gives a plain "not done". The missing answer is kept for a record
  // without a single id in it and for an unknown type.
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(2, 3)), std::optional<bool>(false)) << "no boss killed";
  DataController::setIsKillBossIds("1_30_4");
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(2, 30)), std::optional<bool>(true));
  // The record splits at the underscores into 1, 30 and 4. A search for "3" in the whole text
  // would find it inside 30 and report the wrong boss.
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(2, 3)), std::optional<bool>(false)) << "a whole id, not a part of one";
  DataController::setIsKillBossIds("__");
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(2, 3)), std::nullopt) << "a text of separators alone";
  EXPECT_EQ(NotesTaskVorn::npcTaskDone(mission(3, 3)), std::nullopt) << "another type";
  // The record is held by DataController and not by the fixture, so it is emptied again for the
  // cases that follow.
  DataController::setIsKillBossIds("");
}

// Runs every TaskScreens case once for each language in the list, with the language in the case's
// name. The camp task case belongs to TaskTest and runs once.
INSTANTIATE_TEST_SUITE_P(Languages, TaskScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace

// The endless entry screen over a plain scene: its entries and ticket line, the ticket guard of
// both lists, the stage panels as the progress opens them, a stage paying its ticket and starting
// the run in one commit, the closing taps; screen checks in both languages.
#include "../support/FreshGameTables.h"
#include "../support/ScreenCheck.h"
#include "ModesScreenSupport.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "modes/DifficultBtnCell.h"
#include "modes/EndlessCell.h"
#include "modes/EndlessLoginInformLayer.h"
#include "modes/EndlessRules.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SceneRoute.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/testing/TestDriver.h"

USING_NS_CC;

namespace {

class EndlessEntry : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step();
    SceneRoute::install([this](int type) {
      loadingTypes.push_back(type);
      return Scene::create();
    });
  }
  void TearDown() override
  {
    SceneRoute::install(nullptr);
    if (screen) screen->release();
  }
  // Tickets, the normal descent's unlocked difficulty and its deepest floor, the best endless stage.
  void progress(int tickets, int unlocked, int floor, int best)
  {
    GameController* game = GameController::getInstance();
    game->addEndlessScore(tickets - game->getEndlessScore());
    game->setUnlockDifficulty(1, unlocked);
    game->setMaxFloor(1, floor, unlocked);
    game->setEndlessAchievementsDifficulty(best);
  }
  EndlessLoginInformLayer* open()
  {
    screen = EndlessLoginInformLayer::create();
    screen->retain();
    scene->addChild(screen, EndlessLoginInformLayer::kZOrder);
    driver.step(40);  // popped in
    return screen;
  }
  EndlessCell* entry(ENDLESS_CELL_TYPE type) const
  {
    for (Node* node : screen->getEntries()) {
      auto* cell = dynamic_cast<EndlessCell*>(node);
      if (cell && cell->getType() == type) return cell;
    }
    return nullptr;
  }
  void tapNode(Node* node) { modes_test::tapCentre(driver, node, 5); }
  // The stage panel of the normal entry opened, then closed by a tap outside the board.
  void openThePanelAndTapOutside()
  {
    progress(1, 4, 100, 0);
    open();
    tapNode(entry(ENDLESS_CELL_NORMAL)->getBanner());
    ASSERT_NE(screen->getStageNode(), nullptr);
    driver.tap(Vec2(20, 20));
    driver.step(5);
    ASSERT_EQ(screen->getStageNode(), nullptr);
  }
  // The panel's rows, top first: the stage of each button, 0 for a locked placeholder.
  std::vector<int> rows() const
  {
    std::vector<int> stages;
    Node* container = screen->getStageRows();
    for (Node* row : container->getChildren()) {
      auto* button = dynamic_cast<DifficultBtnCell*>(row);
      stages.push_back(button ? button->getStage() : 0);
    }
    return stages;
  }
  // The reached endless floor as the save holds it.
  static std::string savedEndlessFloor()
  {
    if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return std::string();
    const auto rows = DBUtil::searchData({"select COL_NAME_REACH_ENDLESSLAND_FLOOR from table_GameController", {}});
    DBUtil::closeDB();
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
  }
  static int openCount(const std::vector<int>& stages)
  {
    return static_cast<int>(std::count_if(stages.begin(), stages.end(), [](int s) { return s > 0; }));
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  EndlessLoginInformLayer* screen = nullptr;
  std::vector<int> loadingTypes;
};

// A timed entry counts its window down once a second on the scheduler's clock, shows 00:00:00 for
// one second and then asks for the list to be rebuilt.
TEST_F(EndlessEntry, ATimedEntryCountsDownAndAsksForARebuildOnTheTickAfterZero)
{
  const long long start = MyUtil::getCurrentTimeLong() - 10800 + 5;
  ASSERT_TRUE(DataController::excSqlVec({{"update table_GameController set COL_NAME_ENDLESS_GOLD_TIME = ?", {start}}}));
  open();  // the entry lives in the list of the screen, which holds its sheets
  EndlessCell* cell = entry(ENDLESS_CELL_GOLD);
  ASSERT_NE(cell, nullptr);
  const int left = cell->getSecondsLeft();
  ASSERT_TRUE(left > 0 && left <= 5) << left << " (the clock ticks while the board pops in)";
  ASSERT_NE(cell->getCountdownLabel(), nullptr);
  EXPECT_EQ(cell->getCountdownLabel()->getString(), EndlessRules::timeString(left));
  int refreshes = 0;
  auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(EndlessCell::kRefreshEvent,
                                                                                          [&](EventCustom*) { ++refreshes; });
  for (int tick = 1; tick <= left; ++tick) {
    driver.step(1, 1.0f);
    EXPECT_EQ(cell->getCountdownLabel()->getString(), EndlessRules::timeString(left - tick)) << tick;
    EXPECT_EQ(refreshes, 0) << tick;
  }
  EXPECT_EQ(cell->getCountdownLabel()->getString(), "00:00:00");
  driver.step(1, 1.0f);
  EXPECT_EQ(refreshes, 1) << "the tick after 00:00:00";
  driver.step(3, 1.0f);
  EXPECT_EQ(refreshes, 1) << "once";
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_TRUE(DataController::excSqlVec({{"update table_GameController set COL_NAME_ENDLESS_GOLD_TIME = '0'", {}}}));
}

// The board pops in over 0.4 s (1.05, 0.95, 1.0); then, with the daily dungeon unlocked, the
// guide step 1000035 opens at the zero point, once.
TEST_F(EndlessEntry, TheGuideStepFollowsThePopIn)
{
  std::vector<std::pair<int, Vec2>> guides;
  GuideHooks::setNoviceGuide([&](int id, const Vec2& at) {
    guides.emplace_back(id, at);
    DataController::setIsFinishGuide(id, true);
  });
  DataController::setIsFinishGuide(EndlessLoginInformLayer::kGuideId, false);
  GameController::getInstance()->setUnlockDailyDuplicate(true);
  screen = EndlessLoginInformLayer::create();
  ASSERT_NE(screen, nullptr);
  screen->retain();
  scene->addChild(screen, EndlessLoginInformLayer::kZOrder);
  driver.step(1, 0);
  driver.step(2, 0.1f);
  EXPECT_NEAR(screen->getBoard()->getScale(), 1.05f, 0.001f) << "after 0.2 s";
  driver.step(1, 0.1f);
  EXPECT_NEAR(screen->getBoard()->getScale(), 0.95f, 0.001f) << "after 0.3 s";
  EXPECT_TRUE(guides.empty()) << "not before the pop-in ends";
  driver.step(2, 0.1f);
  EXPECT_FLOAT_EQ(screen->getBoard()->getScale(), 1.0f);
  ASSERT_EQ(guides.size(), 1u);
  EXPECT_EQ(guides[0].first, 1000035);
  EXPECT_EQ(guides[0].second, Vec2::ZERO);
  GuideHooks::setNoviceGuide({});
  GameController::getInstance()->setUnlockDailyDuplicate(false);
}

TEST_F(EndlessEntry, WithoutTimedWindowsTheListHoldsTheTwoStageListsAndTheBalance)
{
  progress(3, 1, 57, 0);
  open();
  const std::vector<Node*> entries = screen->getEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(dynamic_cast<EndlessCell*>(entries[0])->getType(), ENDLESS_CELL_NORMAL);
  EXPECT_EQ(dynamic_cast<EndlessCell*>(entries[1])->getType(), ENDLESS_CELL_HARD);
  // The content is the view's height: 20 + 258 + 258 of entries fit in 727.
  EXPECT_FLOAT_EQ(screen->getListView()->getContentSize().height, EndlessLoginInformLayer::kListHeight);
  EXPECT_EQ(screen->getTicketLabel()->getString(), "3");
  Node* cover = entry(ENDLESS_CELL_HARD)->getChildByTag(EndlessCell::kCoverTag);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->isVisible()) << "best stage 0 keeps the hard list covered";
}

TEST_F(EndlessEntry, TheStagePanelsOpenAsTheProgressAllows)
{
  struct Case {
    int unlocked, floor, best;
    ENDLESS_CELL_TYPE list;
    int open, first;  // open rows and the first row's stage
  };
  const Case cases[] = {
      {1, 57, 0, ENDLESS_CELL_NORMAL, 5, 1},  {3, 9, 0, ENDLESS_CELL_NORMAL, 20, 1},
      {4, 100, 0, ENDLESS_CELL_NORMAL, 40, 1}, {1, 0, 40, ENDLESS_CELL_HARD, 1, 41},
      {1, 0, 79, ENDLESS_CELL_HARD, 40, 41},
  };
  for (const Case& c : cases) {
    progress(1, c.unlocked, c.floor, c.best);
    if (screen) {
      screen->removeFromParent();
      screen->release();
      screen = nullptr;
    }
    open();
    tapNode(entry(c.list)->getBanner());
    ASSERT_NE(screen->getStageNode(), nullptr) << c.unlocked << "/" << c.floor << "/" << c.best;
    const std::vector<int> stages = rows();
    ASSERT_EQ(stages.size(), 40u);
    EXPECT_EQ(openCount(stages), c.open) << c.unlocked << "/" << c.floor << "/" << c.best;
    EXPECT_EQ(stages.front(), c.first);
    // 40 rows of 63 from 36.5 down: the content is 2556.5 high and shows row 1 at the top.
    EXPECT_FLOAT_EQ(screen->getStageView()->getContentSize().height, 2556.5f);
  }
}

TEST_F(EndlessEntry, WithoutATicketBothListsShowTheTipAndALockedHardListDoesNothing)
{
  progress(0, 4, 100, 0);
  open();
  tapNode(entry(ENDLESS_CELL_NORMAL)->getBanner());
  EXPECT_TRUE(modes_test::tipShown());
  EXPECT_EQ(screen->getStageNode(), nullptr);
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) child->removeFromParent();
  }
  tapNode(entry(ENDLESS_CELL_HARD)->getBanner());
  EXPECT_TRUE(modes_test::tipShown()) << "no ticket wins over the lock";

  progress(2, 4, 100, 39);
  screen->removeFromParent();
  screen->release();
  screen = nullptr;
  open();
  tapNode(entry(ENDLESS_CELL_HARD)->getBanner());
  EXPECT_EQ(screen->getStageNode(), nullptr) << "stage 39 keeps the hard list shut";
}

TEST_F(EndlessEntry, AStagePaysOneTicketAndStartsTheEndlessRunInOneCommit)
{
  progress(1, 2, 30, 0);
  GameController* game = GameController::getInstance();
  game->setChooseVornMode(1);
  game->setIsKillBoss(true);
  game->setRevivalTimes(2);
  game->setReachEndlessLandFloor(7);
  open();
  tapNode(entry(ENDLESS_CELL_NORMAL)->getBanner());
  ASSERT_NE(screen->getStageNode(), nullptr);
  auto* button = dynamic_cast<DifficultBtnCell*>(screen->getStageRows()->getChildren().at(2));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getLabel()->getString(),
            LocalString::getLocalString("513064").replace(LocalString::getLocalString("513064").find("%d"), 2, "3"));
  const long commits = DBUtil::commitCount();
  tapNode(button);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the ticket and the run's start are one commit";
  EXPECT_EQ(game->getEndlessScore(), 0);
  EXPECT_EQ(game->getEndlessDifficulty(), 3);
  EXPECT_EQ(game->getChooseVornMode(), 3);
  EXPECT_EQ(game->getCurrentFloor(), 1);
  EXPECT_FALSE(game->getIsKillBoss());
  EXPECT_EQ(game->getRevivalTimes(), 0);
  EXPECT_EQ(savedEndlessFloor(), "1");
  ASSERT_EQ(loadingTypes.size(), 1u);
  EXPECT_EQ(loadingTypes[0], SceneRoute::kEnterRun);
  // Read back from the save, not the caches.
  EXPECT_EQ(game->getChooseVornModeFromDb(), 3);
}

// A list cell claims a touch only inside itself and inside the list window (58, 153) of 524 x 825;
// a drag of 10 points cancels the tap, 9.9 points does not.
TEST_F(EndlessEntry, ATouchOutsideTheListWindowOrADragOfTenPointsOpensNothing)
{
  Node* holder = Node::create();
  scene->addChild(holder);
  Node* cell = Node::create();
  cell->setContentSize(Director::getInstance()->getWinSize() * 2);
  holder->addChild(cell);
  const struct {
    Vec2 at;
    bool claimed;
  } points[] = {{{58, 153}, true},   {{57.9f, 500}, false}, {{582, 978}, true},
                {{582.1f, 500}, false}, {{300, 152.9f}, false}, {{300, 978.1f}, false}};
  for (const auto& p : points) EXPECT_EQ(EndlessCell::claims(cell, p.at), p.claimed) << p.at.x << "," << p.at.y;
  cell->setPosition(400, 0);
  EXPECT_FALSE(EndlessCell::claims(cell, Vec2(300, 500))) << "inside the window, outside the cell";

  progress(1, 4, 100, 0);
  open();
  Sprite* banner = entry(ENDLESS_CELL_NORMAL)->getBanner();
  const Vec2 centre = banner->convertToWorldSpace(Vec2(banner->getContentSize() / 2));
  ASSERT_TRUE(EndlessCell::listWindow().containsPoint(centre));
  driver.touchDown(centre);
  driver.touchMove(centre + Vec2(6, 8));
  driver.touchUp(centre + Vec2(6, 8));
  driver.step(5);
  EXPECT_EQ(screen->getStageNode(), nullptr) << "a drag of exactly 10 points is no tap";
  driver.touchDown(centre);
  driver.touchMove(centre + Vec2(0, 9.9f));
  driver.touchUp(centre + Vec2(0, 9.9f));
  driver.step(5);
  EXPECT_NE(screen->getStageNode(), nullptr) << "9.9 points still taps";
}

TEST_F(EndlessEntry, TapsOutsideCloseThePanelFirstAndThenTheScreen)
{
  ASSERT_NO_FATAL_FAILURE(openThePanelAndTapOutside());
  EXPECT_NE(screen->getParent(), nullptr) << "only the panel closed";

  // A drag of 10 points that starts outside the board does not close it.
  driver.touchDown(Vec2(20, 20));
  driver.touchMove(Vec2(30, 20));
  driver.touchUp(Vec2(30, 20));
  driver.step(20);
  EXPECT_NE(screen->getParent(), nullptr);
  driver.tap(Vec2(20, 20));
  driver.step(20);
  EXPECT_EQ(screen->getParent(), nullptr);
}

// The outside tap that closed the panel leaves the close armed: a later touch that begins on the
// board and ends outside it, without a drag between, closes the screen.
TEST_F(EndlessEntry, TheOutsideTapThatClosedThePanelStaysArmedForTheScreen)
{
  ASSERT_NO_FATAL_FAILURE(openThePanelAndTapOutside());
  // On the board, left of the list window, where no entry takes the touch.
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 onBoard(40, win.height / 2);
  ASSERT_FALSE(EndlessCell::listWindow().containsPoint(onBoard));
  driver.touchDown(onBoard);
  driver.step();
  driver.touchUp(Vec2(20, 20));
  driver.step(20);
  EXPECT_EQ(screen->getParent(), nullptr);
}

using EndlessEntryLanguages = modes_test::InLanguages<EndlessEntry>;

TEST_P(EndlessEntryLanguages, TheListAndTheStagePanelPassTheScreenCheck)
{
  progress(4, 2, 40, 45);
  open();
  test_support::checkShot(driver, "endless_entry", GetParam().code);
  tapNode(entry(ENDLESS_CELL_HARD)->getBanner());
  test_support::checkShot(driver, "endless_stages", GetParam().code);
}

// An entry's pieces stand where its kind's shift puts them, at the sizes and line widths of the
// language: English, German and Russian shrink the title and the cost caption and move the ticket.
TEST_P(EndlessEntryLanguages, AnEntryIsLaidOutByItsKindAndTheLanguage)
{
  progress(1, 1, 1, 0);
  open();
  const int language = GameController::getLanguage();
  const bool longWords = language == 5 || language == 8;
  const bool moved = longWords || language == 0;
  struct Kind {
    ENDLESS_CELL_TYPE type;
    int texts[3];
    float shift;
  };
  const Kind kinds[] = {{ENDLESS_CELL_NORMAL, {513052, 513056, 513060}, 23},
                        {ENDLESS_CELL_GOLD, {513054, 513058, 513062}, 0}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.type);
    EndlessCell* cell = EndlessCell::create(kind.type);
    ASSERT_NE(cell, nullptr);
    Sprite* banner = cell->getBanner();
    const float w = banner->getContentSize().width;
    EXPECT_EQ(cell->getContentSize(), banner->getContentSize());
    const auto labelOf = [banner](const std::string& words) -> Label* {
      for (Node* child : banner->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        if (label && label->getString() == words) return label;
      }
      return nullptr;
    };
    Label* title = labelOf(LocalString::getLocalString(std::to_string(kind.texts[0])));
    Label* subtitle = labelOf(LocalString::getLocalString(std::to_string(kind.texts[1])));
    Label* description = labelOf(LocalString::getLocalString(std::to_string(kind.texts[2])));
    Label* caption = labelOf(LocalString::getLocalString("513073"));
    Label* cost = labelOf("1");
    ASSERT_TRUE(title && subtitle && description && caption && cost);
    const float s = kind.shift;
    EXPECT_EQ(title->getPosition(), Vec2(w / 2, 228 - s));
    EXPECT_FLOAT_EQ(title->getScale(), language == 0 ? 0.8f : (longWords ? 0.7f : 0.9f));
    EXPECT_EQ(subtitle->getPosition(), Vec2(w / 2, 194 - s));
    EXPECT_FLOAT_EQ(subtitle->getScale(), 0.55f);
    EXPECT_FLOAT_EQ(subtitle->getMaxLineWidth(), w - 40);
    EXPECT_EQ(subtitle->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(description->getPosition(), Vec2(188, 93 - s));
    EXPECT_EQ(description->getAnchorPoint(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(description->getScale(), longWords ? 0.55f : 0.7f);
    EXPECT_FLOAT_EQ(description->getMaxLineWidth(), w * 0.6f);
    EXPECT_EQ(caption->getPosition(), Vec2(w / 2 - 20, 30));
    EXPECT_FLOAT_EQ(caption->getScale(), moved ? 0.5f : 0.7f);
    const float ticket = SpriteFrameCache::getInstance()->getSpriteFrameByName("symbol_gaming_daily.png")->getOriginalSize().width;
    const float ticketX = w / 2 + ticket * 0.65f / 2 + 10 + (moved ? 15 : 0);
    EXPECT_FLOAT_EQ(cost->getPositionX(), moved ? ticketX + 17 : w / 2 + ticket * 0.65f + 15);
    EXPECT_FLOAT_EQ(cost->getPositionY(), 30);
    Label* countdown = cell->getCountdownLabel();
    if (kind.type == ENDLESS_CELL_GOLD) {
      ASSERT_NE(countdown, nullptr);
      EXPECT_EQ(countdown->getPosition(), Vec2(115, 70));
      EXPECT_FLOAT_EQ(countdown->getScale(), 0.6f);
    } else {
      EXPECT_EQ(countdown, nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EndlessEntryLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

// The return to town: the scroll asks first, is spent exactly once whatever the game mode, a busy
// hero refuses it without spending it, and each mode leaves the dungeon its own way.
#include "PanelsTestSupport.h"

#include "dungeon/runtime/DungeonNpcInteractions.h"
#include "hero/HeroManager.h"
#include "items/ItemEffects.h"
#include "services/AnalyticsManager.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/TotalLayer.h"

#include <optional>
#include <vector>

namespace {

using itembartest::kScroll;
using panelstest::PanelsTest;

class ReturnToTown : public PanelsTest {
 protected:
  void TearDown() override
  {
    GameController::getInstance()->setChooseVornMode(1);
    PanelsTest::TearDown();
  }
  // Uses one scroll and answers its question: the return's effect starts, the mode's way out
  // follows it. Nothing when no report came.
  std::optional<bool> useScroll(const char* answer = "ConfirmButton")
  {
    ItemData* scroll = goods()->findBagItem(kScroll, false);
    if (!scroll) return std::nullopt;
    std::optional<bool> used;
    scroll->use([&used](bool done) { used = done; }, false);
    driver.step();
    if (driver.findNode("ReturnItemQuestion")) {
      EXPECT_FALSE(used.has_value()) << "nothing is reported before the answer";
      EXPECT_TRUE(tapNamed(answer));
      driver.step();
    }
    return used;
  }
  std::string questionText()
  {
    auto* ask = dynamic_cast<TipsLayer*>(driver.findNode("ReturnItemQuestion"));
    return ask ? ask->content : std::string();
  }
};

TEST_F(ReturnToTown, TheScrollIsSpentOnceInEveryMode)
{
  struct Case {
    int mode;
    const char* wayOut;  // the summary screen, or straight to the loading screen
  };
  const Case cases[] = {{1, "TotalLayer"}, {2, "LoadingLayer"}, {3, "TotalLayer"}, {4, "LoadingLayer"}, {5, "LoadingLayer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A fresh floor for every mode: each way out leaves the dungeon.
    if (!GameLayer::getInstance()) {
      GameController::getInstance()->setChooseVornMode(1);
      MapManager::destroyInstance();
      GameLogic::getInstance()->installGameState();
      driver.runWithScene(GameLayer::createScene());
      driver.step();
      layer = GameLayer::getInstance();
      ASSERT_NE(layer, nullptr);
    }
    DungeonNpcInteractions::install();
    ItemData* scroll = goods()->findBagItem(kScroll, false);
    if (!scroll) scroll = addItem(kScroll, 2);
    ASSERT_NE(scroll, nullptr);
    const int before = goods()->getItemCount(kScroll);
    GameController::getInstance()->setChooseVornMode(c.mode);
    ASSERT_EQ(useScroll(), std::optional<bool>(true)) << ItemEffects::lastRefusal();
    EXPECT_EQ(goods()->getItemCount(kScroll), before - 1) << "spent when the return starts";
    EXPECT_NE(driver.findNode("HeroReturnEffect"), nullptr);
    for (int frame = 0; frame < 120 && !driver.findNode(c.wayOut); ++frame) driver.step();
    ASSERT_NE(driver.findNode(c.wayOut), nullptr);
    if (std::string(c.wayOut) == "TotalLayer") {
      // The summary's return button leaves without spending the scroll a second time.
      auto* total = dynamic_cast<TotalLayer*>(driver.findNode("TotalLayer"));
      ASSERT_NE(total, nullptr);
      total->clickFunction(total);
      EXPECT_EQ(goods()->getItemCount(kScroll), before - 1) << "the summary spends nothing more";
    }
    driver.runWithScene(cocos2d::Scene::create());
    driver.step();
  }
}

TEST_F(ReturnToTown, AFightingHeroRefusesTheScrollAndKeepsIt)
{
  DungeonNpcInteractions::install();
  addItem(kScroll, 1);
  hero()->setStatus(Hero::kFighting);
  EXPECT_FALSE(hero()->canReturnToTown());
  EXPECT_EQ(useScroll(), std::optional<bool>(false));
  EXPECT_EQ(driver.findNode("ReturnItemQuestion"), nullptr) << "a busy hero is not asked";
  EXPECT_EQ(goods()->getItemCount(kScroll), 1);
  EXPECT_EQ(driver.findNode("HeroReturnEffect"), nullptr);
  for (const int status : {Hero::kEscaping, Hero::kLeaving, Hero::kDead}) {
    hero()->setStatus(status);
    EXPECT_FALSE(hero()->backTown(nullptr, true)) << status;
  }
  hero()->setStatus(Hero::kReady);
  EXPECT_TRUE(hero()->canReturnToTown());
}

TEST_F(ReturnToTown, TheQuestionCancelledReportsFalseAndConfirmedStartsTheReturnWithItsSound)
{
  DungeonNpcInteractions::install();
  addItem(kScroll, 2);
  HeroManager::getInstance()->wasExplorer = false;
  std::optional<bool> used;
  goods()->findBagItem(kScroll, false)->use([&used](bool done) { used = done; }, false);
  driver.step();
  EXPECT_EQ(questionText(), LocalString::getLocalString("700015"));
  ASSERT_TRUE(tapNamed("CancelButton"));
  EXPECT_EQ(used, std::optional<bool>(false));
  EXPECT_EQ(goods()->getItemCount(kScroll), 2);
  EXPECT_EQ(driver.findNode("HeroReturnEffect"), nullptr);

  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  AnalyticsManager::getInstance()->exitKind = 1;
  EXPECT_EQ(useScroll(), std::optional<bool>(true));
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(AnalyticsManager::getInstance()->exitKind, 3) << "the return by an item";
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 103), sounds.end());
  EXPECT_EQ(goods()->getItemCount(kScroll), 1);
  EXPECT_NE(driver.findNode("HeroReturnEffect"), nullptr);
}

// A hired explorer whose find needs a bag place warns when the bag is full; the return then skips
// the find. A full bag without the explorer, or the diamond explorer, asks the plain question.
TEST_F(ReturnToTown, AFullBagWithAnExplorerWarnsAndTheReturnSkipsTheFind)
{
  DungeonNpcInteractions::install();
  addItem(kScroll, 1);
  for (int piece = 0; piece < 200 && !goods()->isBagFull(); ++piece) {
    ASSERT_TRUE(goods()->addGoods(1, goods()->createGoodsData(1, 10000, true, false), true));  // one place each
  }
  ASSERT_TRUE(goods()->isBagFull());
  HeroManager* heroes = HeroManager::getInstance();
  struct Case {
    bool explorer;
    int level;
    const char* text;
  };
  const Case cases[] = {{true, 1, "1200006"}, {true, 3, "700015"}, {false, 1, "700015"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    heroes->wasExplorer = c.explorer;
    heroes->explorerLevel = c.level;
    goods()->findBagItem(kScroll, false)->use(nullptr, false);
    driver.step();
    EXPECT_EQ(questionText(), LocalString::getLocalString(c.text));
    ASSERT_TRUE(tapNamed("CancelButton"));
  }
  heroes->wasExplorer = true;
  heroes->explorerLevel = 1;
  heroes->explorerRewardHaveId = 77;  // the find's reckoning starts by clearing it
  ASSERT_EQ(useScroll(), std::optional<bool>(true));
  for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
  ASSERT_NE(driver.findNode("TotalLayer"), nullptr);
  EXPECT_EQ(heroes->explorerRewardHaveId, 77) << "no find reckoned for the full bag";
  heroes->wasExplorer = false;
}

// The town portal: stepped onto, it returns the hero at once with the explorer's find and the
// portal as the reason; with the find lost to a full bag it asks first, and cancel keeps the hero.
TEST_F(ReturnToTown, ThePortalReturnsAtOnceOrAsksWhenTheExplorersFindWouldBeLost)
{
  DungeonNpcInteractions::install();
  MapManager* map = MapManager::getInstance();
  int direction = -1;
  TileData* portal = nullptr;
  for (int d = 0; d < 4 && !portal; ++d) {
    TileData* next = map->getTileData(MapManager::stepCell(heroCell(), d, 1));
    if (next && next->type == TILE_GROUND && next->isEmpty() && next->triggerObjects.empty()) {
      portal = next;
      direction = d;
    }
  }
  ASSERT_NE(portal, nullptr);
  portal->occupyType = 67;
  const cocos2d::Vec2 from = heroCell();
  HeroManager* heroes = HeroManager::getInstance();
  AnalyticsManager* analytics = AnalyticsManager::getInstance();
  // Steps onto the portal; the frames of the step.
  const auto stepOn = [&] {
    putHeroOn(from);
    hero()->setStatus(Hero::kReady);
    analytics->exitKind = 1;
    EXPECT_EQ(layer->moveHero(direction, 1), 1);
    for (int frame = 0; frame < 30 && hero()->isMoving(); ++frame) driver.step();
    driver.step();
  };
  const auto question = [&] { return dynamic_cast<TipsLayer*>(driver.findNode("PortalQuestion")); };

  // A full bag and an explorer whose find needs a place: the question, and cancel changes nothing.
  for (int piece = 0; piece < 200 && !goods()->isBagFull(); ++piece) {
    ASSERT_TRUE(goods()->addGoods(1, goods()->createGoodsData(1, 10000, true, false), true));
  }
  ASSERT_TRUE(goods()->isBagFull());
  heroes->wasExplorer = true;
  heroes->explorerLevel = 1;
  heroes->explorerRewardHaveId = 77;  // the find's reckoning starts by clearing it
  stepOn();
  EXPECT_EQ(analytics->exitKind, 5) << "the portal is the reason";
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(question()->content, LocalString::getLocalString("1200006"));
  ASSERT_TRUE(tapNamed("CancelButton"));
  EXPECT_EQ(driver.findNode("HeroReturnEffect"), nullptr);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(heroCell(), portal->getCell());
  // Asked again, confirm returns without the find.
  stepOn();
  ASSERT_NE(question(), nullptr);
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  EXPECT_NE(driver.findNode("HeroReturnEffect"), nullptr);
  for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
  ASSERT_NE(driver.findNode("TotalLayer"), nullptr);
  EXPECT_EQ(heroes->explorerRewardHaveId, 77) << "no find reckoned for the full bag";
  heroes->wasExplorer = false;
}

// The diamond explorer, or no explorer, leaves by the portal without a question.
TEST_F(ReturnToTown, ThePortalAsksNothingOfTheDiamondExplorerOrWithoutAnExplorer)
{
  DungeonNpcInteractions::install();
  MapManager* map = MapManager::getInstance();
  for (int piece = 0; piece < 200 && !goods()->isBagFull(); ++piece) {
    ASSERT_TRUE(goods()->addGoods(1, goods()->createGoodsData(1, 10000, true, false), true));
  }
  HeroManager* heroes = HeroManager::getInstance();
  struct Case {
    bool explorer;
    int level;
  };
  for (const Case& c : {Case{true, 3}, Case{false, 1}}) {
    SCOPED_TRACE(c.level);
    if (!GameLayer::getInstance()) {
      MapManager::destroyInstance();
      GameLogic::getInstance()->installGameState();
      driver.runWithScene(GameLayer::createScene());
      driver.step();
      layer = GameLayer::getInstance();
      ASSERT_NE(layer, nullptr);
      map = MapManager::getInstance();
    }
    int direction = -1;
    TileData* portal = nullptr;
    for (int d = 0; d < 4 && !portal; ++d) {
      TileData* next = map->getTileData(MapManager::stepCell(heroCell(), d, 1));
      if (next && next->type == TILE_GROUND && next->isEmpty() && next->triggerObjects.empty()) {
        portal = next;
        direction = d;
      }
    }
    ASSERT_NE(portal, nullptr);
    portal->occupyType = 67;
    heroes->wasExplorer = c.explorer;
    heroes->explorerLevel = c.level;
    heroes->explorerRewardHaveId = 77;
    hero()->setStatus(Hero::kReady);
    EXPECT_EQ(layer->moveHero(direction, 1), 1);
    for (int frame = 0; frame < 30 && hero()->isMoving(); ++frame) driver.step();
    driver.step();
    EXPECT_EQ(driver.findNode("PortalQuestion"), nullptr);
    EXPECT_NE(driver.findNode("HeroReturnEffect"), nullptr);
    for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
    ASSERT_NE(driver.findNode("TotalLayer"), nullptr);
    if (c.explorer) {
      EXPECT_NE(heroes->explorerRewardHaveId, 77) << "the diamond explorer's find is reckoned";
    }
    driver.runWithScene(cocos2d::Scene::create());
    driver.step();
  }
  heroes->wasExplorer = false;
}

}  // namespace

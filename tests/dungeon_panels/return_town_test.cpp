// The return to town: a return scroll is spent exactly once whatever the game mode, a busy hero
// refuses it without spending it, and each mode leaves the dungeon its own way.
#include "PanelsTestSupport.h"

#include "dungeon/runtime/DungeonNpcInteractions.h"
#include "items/ItemEffects.h"
#include "ui/TotalLayer.h"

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
  // Uses one scroll: the return's effect starts, the mode's way out follows it.
  bool useScroll()
  {
    ItemData* scroll = goods()->findBagItem(kScroll, false);
    if (!scroll) return false;
    bool used = false;
    scroll->use([&used](bool done) { used = done; }, false);
    driver.step();
    return used;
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
    ASSERT_TRUE(useScroll()) << ItemEffects::lastRefusal();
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
  EXPECT_FALSE(useScroll());
  EXPECT_EQ(goods()->getItemCount(kScroll), 1);
  EXPECT_EQ(driver.findNode("HeroReturnEffect"), nullptr);
  for (const int status : {Hero::kEscaping, Hero::kLeaving, Hero::kDead}) {
    hero()->setStatus(status);
    EXPECT_FALSE(hero()->backTown(nullptr, true)) << status;
  }
  hero()->setStatus(Hero::kReady);
  EXPECT_TRUE(hero()->canReturnToTown());
}

}  // namespace

// A run abandoned with the back key, as the player leaves it: the loading screen to the start
// screen, the start button to the town. No manager stays on the run's copies afterwards.
#include "../town/TownScreenSupport.h"
#include "../state/StateTestSupport.h"

#include "bag/BagRootLayer.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "dungeon/events/VornEventManager.h"
#include "items/EquipmentManager.h"
#include "hero/NagaSkillManager.h"
#include "monsters/MonsterManager.h"
#include "quests/AchievementManager.h"
#include "shop/VornShopManager.h"
#include "story/DramaManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace townscreen;

constexpr int kMetMonster = 10001;
constexpr int kRunBuff = 5000101;

// Which manager reads or writes the run's copy; each name listed is one that does.
std::string onRunCopies()
{
  std::string found;
  const auto note = [&found](bool onCopy, const char* name) {
    if (onCopy) found += std::string(found.empty() ? "" : ", ") + name;
  };
  GameController* game = GameController::getInstance();
  note(game->getUseTempTable() || !game->getWhriteToDb(), "game state");
  const HeroManager* hero = HeroManager::getInstance();
  note(hero->useTempTable || !hero->whriteToDb, "hero");
  const EquipmentManager* goods = EquipmentManager::getInstance();
  note(goods->getUseTempTable() || !goods->getWhriteToDb(), "bag");
  note(SkillManager::getInstance()->getUseTempTable(), "skills");
  note(NagaSkillManager::getInstance()->getUseTempTable(), "naga skills");
  const AchievementManager* achievements = AchievementManager::getInstance();
  note(achievements->getUseTempTable() || !achievements->getReadFromDatabase(), "achievements");
  const VornEventManager* events = VornEventManager::getInstance();
  note(events->getUseDlTable() || !events->getSaveEnabled(), "events");
  const PetManager* pets = PetManager::getInstance();
  note(pets->getUseTempTable() || !pets->getWhriteToDb(), "pets");
  note(DramaManager::getInstance()->getUseTemp(), "story");
  return found;
}

TEST(RunAbandon, TheBackKeyEndsTheRunOnTheMainTablesWithTheMonstersMetKeptAndTheShopStockGone)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController::getInstance()->setIsCreateCharacter(true);  // a player with a hero
  ASSERT_TRUE(road.enterDungeon());
  ASSERT_TRUE(road.waitFor("GameLayer", 12));
  road.driver().step(30);
  ASSERT_EQ(GameController::getInstance()->getChooseVornMode(), 1);
  EXPECT_FALSE(onRunCopies().empty()) << "the run works on its copies";
  EXPECT_TRUE(DataController::getIsCrash());
  // The run met a monster and a shopkeeper stocked his goods.
  MonsterManager::getInstance()->addKnownMonsterId(1, kMetMonster, 1);
  VornShopManager::getInstance()->saveShop();
  const std::string shopTable = VornShopManager::getShopTableName("vorn_shop", 1);
  ASSERT_TRUE(DataController::tableIsExist(shopTable));
  // And the hero took a buff, kept with the run.
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kRunBuff);
  ASSERT_NE(buffs->findBuff(kRunBuff), nullptr);
  ASSERT_TRUE(buffs->saveBuffs());
  const std::string buffRows = "select count(*) from table_Vorn_Buff where vorn_buff_id = " + std::to_string(kRunBuff);
  ASSERT_EQ(statetest::queryValue(buffRows), "1");

  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  ASSERT_TRUE(road.waitFor("LeaveDialog", 1));
  EXPECT_TRUE(GameController::getInstance()->getIsBagOpened()) << "the screen waits under the question";
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("MainScene", 12));
  EXPECT_EQ(onRunCopies(), "");
  EXPECT_EQ(buffs->findBuff(kRunBuff), nullptr) << "the abandoned run's buffs end with it";
  EXPECT_EQ(statetest::queryValue(buffRows), "0");
  EXPECT_FALSE(DataController::getIsCrash()) << "the start button does not resume the run";
  EXPECT_EQ(statetest::queryValue("select _monster_diffculty1 from table_Monsters where _monsterId = " + std::to_string(kMetMonster)),
            "1");
  EXPECT_FALSE(DataController::tableIsExist(shopTable));

  road.driver().step(30);
  ASSERT_TRUE(road.tap("StartButton"));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  EXPECT_EQ(road.driver().findNode("GameLayer"), nullptr);
  EXPECT_EQ(onRunCopies(), "");
}

}  // namespace

namespace {

// Leaving a normal run from the bag's option tab: the run is dropped unsaved and every manager
// forgets its state before the start screen.
TEST(RunAbandon, TheBagsLeaveButtonDropsTheRunAndClearsTheManagers)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController::getInstance()->setIsCreateCharacter(true);
  ASSERT_TRUE(road.enterDungeon());
  ASSERT_TRUE(road.waitFor("GameLayer", 12));
  road.driver().step(30);
  ASSERT_EQ(GameController::getInstance()->getChooseVornMode(), 1);
  static int forgotten = 0;
  static bool unsaved = false;  // the run's save was off when the managers forgot
  forgotten = 0;
  GameController::addManagerCacheStep(10000, "test: counts", [] {
    ++forgotten;
    unsaved = GameController::getInstance()->getSuppressDungeonSave();
  });
  // The bag button sits 20 points from the right edge, 10 above the bottom (84 x 84).
  road.driver().tap(cocos2d::Vec2(640 - 42 - 20, 42 + 10));
  ASSERT_TRUE(road.waitFor("BagRootLayer", 2));
  EXPECT_TRUE(GameController::getInstance()->getIsBagOpened()) << "the screen waits under the bag";
  auto* bag = dynamic_cast<BagRootLayer*>(road.driver().findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  bag->selectTab(BagRootLayer::kTabOption);
  ASSERT_TRUE(road.waitFor("BagLeave", 1));
  ASSERT_TRUE(road.tap("BagLeave"));
  ASSERT_TRUE(road.waitFor("BagLeaveQuestion", 1));
  EXPECT_EQ(forgotten, 0) << "nothing before the answer";
  ASSERT_TRUE(road.tap("ConfirmButton"));
  EXPECT_EQ(forgotten, 1) << "the managers forget their state";
  EXPECT_TRUE(unsaved) << "the abandoned run is not saved from the answer on";
  ASSERT_TRUE(road.waitFor("MainScene", 12));
  EXPECT_EQ(onRunCopies(), "");
  EXPECT_FALSE(DataController::getIsCrash());
}

}  // namespace

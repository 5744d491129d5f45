// A run's working copies as the dungeon sets them up: which managers write at once and which read
// their database while a run goes on, what a start and a resume read, and the floor shop's stock.
#include "ShopTestSupport.h"

#include "../support/CreationTables.h"

#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/FashionManager.h"
#include "monsters/MonsterManager.h"
#include "pets/Pet.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"
#include "pets/PetRun.h"
#include "quests/NotesTaskManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/VornShopManager.h"
#include "story/CartoonManager.h"
#include "story/SubCartoonData.h"

#include <string>

using namespace shoptest;

namespace {

class RunLifecycle : public ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    makeCreationTables();  // a made character's tables, which the run copies
    ASSERT_TRUE(petrun::openTables());
    GameController::getInstance()->setChooseVornMode(1);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->finishRun();
    NotesTaskManager::getInstance()->setUseTempTable(false);
    ShopTest::TearDown();
  }
  // The loading screen's first dungeon step, after a clean exit (a start) or a kill (a resume).
  static void enterRun(bool afterKill)
  {
    DataController::setIsCrash(afterKill);
    (void)GameLogic::getInstance()->prepareDungeon(1);
  }
  static bool stockStands() { return DataController::tableIsExist("vorn_shop"); }
};

// Run flags and normal flags: the expeditions stop writing, the explorer supply and the costumes stop
// reading their database during a run and take it up again at its end; the notes tasks stay on
// their copy until the loading screen switches them.
TEST_F(RunLifecycle, TheRunsFlagsAndTheirEnd)
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  FashionManager* fashions = FashionManager::getInstance();
  NotesTaskManager* notes = NotesTaskManager::getInstance();
  for (const bool afterKill : {false, true}) {
    SCOPED_TRACE(afterKill ? "resumed" : "started");
    enterRun(afterKill);
    EXPECT_FALSE(explore->getWhriteToDb());
    EXPECT_FALSE(supply->getReadFromDatabase());
    EXPECT_FALSE(fashions->getReadFromDatabase());
    EXPECT_TRUE(notes->usesTempTable());
    EXPECT_EQ(notes->getReadFromDatabase(), false);
    GameLogic::getInstance()->finishRun();
    EXPECT_TRUE(explore->getWhriteToDb());
    EXPECT_TRUE(supply->getReadFromDatabase());
    EXPECT_TRUE(fashions->getReadFromDatabase());
    EXPECT_TRUE(notes->usesTempTable()) << "the run's end leaves the notes tasks' table alone";
  }
}

// A new run drops the stock an earlier keeper left; a run resumed after a kill keeps its keeper's.
TEST_F(RunLifecycle, ANewRunDropsTheFloorShopsStockAndAResumedOneKeepsIt)
{
  enterRun(false);
  shops()->loadShop(kShopkeeper);
  ASSERT_TRUE(stockStands());
  enterRun(true);
  EXPECT_TRUE(stockStands()) << "the resumed floor's keeper sells what he did";
  ASSERT_TRUE(DataController::getIsCrash());
  shops()->loadShop(kShopkeeper);
  ASSERT_TRUE(stockStands());
  enterRun(false);
  EXPECT_FALSE(stockStands());
}

// A start reads the monsters met from the save; a resume reads the comics from the copy the run's
// start took, not from the main table.
TEST_F(RunLifecycle, AStartReadsTheMonstersMetAndAResumeTheComicsOfItsCopy)
{
  constexpr int kMet = 1001;
  ASSERT_TRUE(DataController::excSqlVec({{"delete from table_Monsters", {}},
                                         {"insert into table_Monsters (_monsterId, _monster_diffculty1) values (?, 1)", {kMet}}}));
  enterRun(false);
  MonsterManager* monsters = MonsterManager::getInstance();
  ASSERT_NE(monsters->getKnownMonsters(), nullptr);
  ASSERT_EQ(monsters->getKnownMonsters()->count(), 1);
  EXPECT_EQ(static_cast<Struct_KnownMonster*>(monsters->getKnownMonsters()->getObjectAtIndex(0))->monsterId, kMet);

  const int comic = queryInt("select id from cartoon_temp order by id limit 1");
  ASSERT_GT(comic, 0) << "the start copied the comics";
  ASSERT_EQ(queryInt("select collected from cartoon where id = " + std::to_string(comic)), 0);
  ASSERT_TRUE(DataController::excSqlVec({{"update cartoon_temp set collected = 1 where id = ?", {comic}}}));
  enterRun(true);
  SubCartoonData* read = CartoonManager::getInstance()->getSubCartoonData(comic);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->isCollected());
}

// A pet obtained in a run lives in the run's copy (obtained in the dungeon it stays at rest), comes
// back from the copy after a kill, and reaches home only when the run is kept.
TEST_F(RunLifecycle, APetObtainedDuringARunIsInItsCopyAndGoesHomeWithAKeptRun)
{
  PetManager* pets = PetManager::getInstance();
  const int home = queryInt("select count(*) from pet_attr");
  (void)pets->obtainPet(101, false);
  ASSERT_EQ(queryInt("select count(*) from pet_attr"), home + 1);
  enterRun(false);
  GameController::getInstance()->setLocation(2);
  ASSERT_FALSE(pets->getWhriteToDb());

  Pet* spirit = pets->obtainPet(102, true);
  ASSERT_NE(spirit, nullptr) << "the reload kept the new pet";
  EXPECT_EQ(spirit->getPetData()->actStatus, PetData::kAtRest) << "no war by being obtained in the dungeon";
  EXPECT_EQ(queryInt("select count(*) from pet_attr_temp"), home + 2);
  EXPECT_EQ(queryInt("select count(*) from pet_attr"), home + 1) << "home only when the run ends";

  // A killed run resumes from its copy.
  pets->resetForTests();
  enterRun(true);
  EXPECT_NE(pets->getPetById(102), nullptr);

  ASSERT_TRUE(petrun::leaveRun(1, true));
  EXPECT_EQ(queryInt("select count(*) from pet_attr"), home + 2);
  EXPECT_NE(pets->getPetById(102), nullptr);
  EXPECT_TRUE(pets->getWhriteToDb());
  GameController::getInstance()->setLocation(1);
}

}  // namespace

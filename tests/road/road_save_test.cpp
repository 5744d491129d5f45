// The save file after a floor change: what it holds without the log beside it.
#include "RoadSessions.h"

#include "../save/SaveSafetySupport.h"

#include "actors/ExplorerReward.h"
#include "app/LoadingLayer.h"
#include "data/DBUtil.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveLog.h"
#include "dungeon/dialogs/GameReviveLayer.h"
#include "hero/HeroManager.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetManager.h"
#include "ui/MyUtil.h"

#include <cstdlib>

namespace {

using namespace roadsession;

// A floor change ends with the save's log written into its file: the file's own bytes, without
// the log beside it, hold the descent and the commit a step left in the log before it.
TEST(RoadSaveTest, FloorChangeLeavesEveryCommitInTheSaveFileItself)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int session = runSession([](RoadDriver& road) {
    savesafety::installWriteCounter();
    createHero(road);
    descend(road, 1);
    GameController::getInstance()->addGold(1, 5);  // waits in the log, as a hero step's commit does
    const std::string path = DataController::getSavePath();
    const std::string before = savesafety::saveContents();
    savesafety::resetSyncCount();
    ASSERT_TRUE(GameLogic::getInstance()->goDownstairs());
    EXPECT_LE(savesafety::syncCount(), 2) << "one durable commit a floor change";
    const std::string fileAlone = savesafety::readFile(path);
    const std::string whole = savesafety::saveContents();
    EXPECT_TRUE(whole != before) << "the floor change writes the save";
    DBUtil::closeAll();
    SaveLog::removeSideFiles(path);
    savesafety::writeFile(path, fileAlone);
    EXPECT_TRUE(savesafety::saveContents() == whole) << "the file alone holds everything committed";
  });
  EXPECT_TRUE(exitedCleanly(session));
  clearDataFolder();
}

// The town's loading resets the day's counters by the device clock, with no server time stored.
// A death after the archive point, read to its end, puts the archive point back and goes
// straight into the dungeon (loading type 1): the run resumes as it was on the special floor.
TEST(RoadSaveTest, TheTownResetsTheDayByTheDeviceClockAndADeathGoesBackToTheArchivePoint)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int session = runSession([](RoadDriver& road) {
    const long long launched = MyUtil::getCurrentTimeLong();
    DataController::setTreasureNumberTime(launched - 86400);
    DataController::setTreasureNumber(4);
    DataController::setShopRefreshNumberTime(launched - 86400);
    DataController::setShopRefreshNumber(7);
    DataController::setOnlineAnnouncementTime(launched - 86400);
    DataController::setOnlineAnnouncementMayWatch(false);
    createHero(road);
    EXPECT_EQ(DataController::getNetworkTime(), 1400000000) << "no server time was ever stored";
    EXPECT_EQ(DataController::getTreasureNumber(), 0);
    EXPECT_EQ(DataController::getShopRefreshNumber(), 0);
    EXPECT_TRUE(DataController::getOnlineAnnouncementMayWatch());
    EXPECT_GE(DataController::getTreasureNumberTime(), launched);

    ASSERT_TRUE(road.enterDungeon());
    ASSERT_TRUE(road.waitFor("LoadingLayer"));
    ASSERT_TRUE(road.waitFor("GameLayer"));
    road.driver().step(30);
    GameController* game = GameController::getInstance();
    const int floor = currentFloor();
    ASSERT_EQ(floor, 2001) << "a new run starts on its check point";
    // Leaving the special floor takes the archive point; the gold found after it is not in it.
    EXPECT_EQ(game->getRealCurrentFloor(), floor);
    ASSERT_TRUE(std::filesystem::exists(DataController::getWritableFilePath(kArchivePointName)));
    const int gold = game->getGold(1);
    game->addGold(1, 5);
    ASSERT_EQ(game->getGold(1), gold + 5);

    HeroManager::getInstance()->nowHp = 0;
    ASSERT_TRUE(road.waitFor("GameReviveLayer", 10));
    ASSERT_TRUE(road.tap("GiveUpButton"));
    ASSERT_NE(road.driver().findNode("BlackTextLayer"), nullptr);
    for (int frame = 0; frame < 15 * 60 && !road.driver().findNode("BlackTextHint"); ++frame) road.driver().step();
    EXPECT_EQ(road.labelText("BlackTextHint"), LocalString::getLocalString("521185")) << "the archive point is offered";
    ASSERT_TRUE(test_support::passStoryScreens(road.driver()));
    for (int frame = 0; frame < 200 && !road.driver().findNode("LoadingLayer"); ++frame) road.driver().step();
    auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadingType(), 1) << "into the dungeon, not the start screen";
    bool startScreenSeen = false;
    for (int frame = 0; frame < 8 * 60 && !road.driver().findNode("GameLayer"); ++frame) {
      road.driver().step();
      startScreenSeen = startScreenSeen || road.driver().findNode("MainScene") != nullptr;
    }
    ASSERT_NE(road.driver().findNode("GameLayer"), nullptr);
    EXPECT_FALSE(startScreenSeen);
    EXPECT_EQ(currentFloor(), floor);
    EXPECT_EQ(game->getGold(1), gold) << "the run as it was at the archive point";
    road.driver().step(30);
    Hero* hero = GameLogic::getInstance()->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->getHeroStatus(), Hero::kDead);
    EXPECT_GT(HeroManager::getInstance()->nowHp, 0);
  });
  EXPECT_TRUE(exitedCleanly(session));
  clearDataFolder();
}

int storedPetExp(int petId, bool temp)
{
  const auto rows = DataController::selectExc(
      {"select now_exp from " + PetData::tableName(temp) + " where id = ?", {static_cast<long long>(petId)}},
      kSaveDatabaseName);
  return rows.empty() ? -1 : std::atoi(rows.front().at("now_exp").c_str());
}

// What a run holds in memory since its last floor change is saved when the run is left: a
// finished run takes it home, a lost run drops it with its copies. A hired explorer is paid once,
// by the finished run only.
TEST(RoadSaveTest, LeavingARunSavesWhatItsLastFloorHeldAndKeepsItOnlyWhenFinished)
{
  constexpr int kPet = 101;
  constexpr int kHeldExp = 7;
  constexpr int kExplorerDiamonds = 50;
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int session = runSession([](RoadDriver& road) {
    createHero(road);
    PetManager* pets = PetManager::getInstance();
    // Owned before the run, without the performance of a new pet over the town.
    ASSERT_TRUE(DataController::excSqlVec(pets->newPetSql(kPet, false)));
    ASSERT_TRUE(pets->loadPets(false));
    for (const bool finished : {true, false}) {
      SCOPED_TRACE(finished ? "finished" : "lost");
      const int home = storedPetExp(kPet, false);
      ASSERT_GE(home, 0);
      descend(road, 1);
      Pet* pet = pets->getPetById(kPet);
      ASSERT_TRUE(pet && pet->getPetData());
      ASSERT_FALSE(pets->getWhriteToDb()) << "the run holds the pets until its next save point";
      pet->getPetData()->nowExp += kHeldExp;
      ASSERT_TRUE(pets->savePet(pet));
      const int held = pet->getPetData()->nowExp;
      ASSERT_NE(storedPetExp(kPet, true), held) << "held in memory only";
      HeroManager* heroes = HeroManager::getInstance();
      heroes->wasExplorer = true;
      heroes->explorerLevel = ExplorerReward::kDiamondKind;
      heroes->explorerDiamonds = kExplorerDiamonds;
      heroes->explorerGoodsId = 0;
      GameController* game = GameController::getInstance();
      const int diamonds = game->getDiamond(kSaveDatabaseName);
      if (finished) {
        GameLogic::getInstance()->leaveDungeon();
      } else {
        GameLogic::getInstance()->leaveToLoadingType3();
      }
      ASSERT_TRUE(road.waitFor("LoadingLayer"));
      ASSERT_TRUE(road.waitFor("TownsRootLayer"));
      EXPECT_EQ(storedPetExp(kPet, false), finished ? held : home);
      ASSERT_NE(pets->getPetById(kPet), nullptr);
      EXPECT_EQ(pets->getPetById(kPet)->getPetData()->nowExp, finished ? held : home) << "the town's pet";
      EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + (finished ? kExplorerDiamonds : 0));
      heroes->wasExplorer = false;
      heroes->explorerDiamonds = 0;
      EXPECT_FALSE(DataController::getIsCrash());
    }
  });
  EXPECT_TRUE(exitedCleanly(session));
  clearDataFolder();
}

}  // namespace

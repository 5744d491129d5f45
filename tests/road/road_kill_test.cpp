// Kills at every point of a floor change and before the crash flag, and the stopping rules of
// the background and the foreground.
#include "RoadSessions.h"

#include "../save/SaveSafetySupport.h"

#include "actors/MonsterBase.h"
#include "data/SaveLog.h"
#include "data/DBUtil.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/model/MapData.h"
#include "app/LoadingLayer.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetManager.h"

namespace {

using namespace roadsession;

// A run killed at each point of a floor change resumes on the floor the game state names, with
// the hero on a cell of it: the floor change is one commit, so a kill before it resumes on the old
// floor where the hero stood, and one after it on the new floor's entrance.
TEST(RoadKillTest, FloorChangeKilledAtEveryPointResumesConsistently)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const std::string stateFile = std::string(std::getenv("VORN_DATA_DIR")) + "/kill.txt";
  const GameLogic::RunPoint points[] = {GameLogic::RunPoint::FloorNumberSet, GameLogic::RunPoint::RunDataWritten,
                                        GameLogic::RunPoint::FloorBuilt, GameLogic::RunPoint::FloorWritten,
                                        GameLogic::RunPoint::FloorChangeSaved};
  bool first = true;
  for (const GameLogic::RunPoint point : points) {
    const int killed = runSession([&](RoadDriver& road) {
      if (first) {
        createHero(road);
      } else {
        startFromTitle(road);
        ASSERT_TRUE(road.waitFor("TownsRootLayer"));
      }
      const int floor = descend(road, 1);
      const Vec2 stood = GameLogic::getInstance()->getHero()->getVec();
      GameLogic::getInstance()->setRunPointHook([&](GameLogic::RunPoint reached) {
        if (reached != point) {
          return;
        }
        const Vec2 cell = MapManager::getInstance()->getEntrance();
        std::ofstream(stateFile) << floor << " " << stood.x << " " << stood.y << " " << cell.x << " " << cell.y;
        raise(SIGKILL);
      });
      GameLayer::getInstance()->showSceneSwitch();
      for (int frame = 0; frame < 240; ++frame) {
        road.driver().step();
      }
      ADD_FAILURE() << "the run point was never reached";
    });
    first = false;
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << static_cast<int>(point);

    int before = 0;
    Vec2 stood;
    Vec2 entrance;
    std::ifstream(stateFile) >> before >> stood.x >> stood.y >> entrance.x >> entrance.y;
    const bool committed = point == GameLogic::RunPoint::FloorChangeSaved;
    const int resumed = runSession([&](RoadDriver& road) {
      resumeFromTitle(road);
      EXPECT_EQ(currentFloor(), committed ? before + 1 : before) << static_cast<int>(point);
      Hero* hero = GameLogic::getInstance()->getHero();
      ASSERT_NE(hero, nullptr);
      TileData* tile = MapManager::getInstance()->getTileData(hero->getVec());
      ASSERT_NE(tile, nullptr);
      EXPECT_NE(tile->type, TILE_WALL);
      EXPECT_EQ(hero->getVec(), committed ? entrance : stood) << static_cast<int>(point);
      returnToTown(road);
    });
    EXPECT_TRUE(exitedCleanly(resumed)) << static_cast<int>(point);
  }
  clearDataFolder();
}

// Runs body in a child killed at its 1st, 2nd, ... write until one runs to its end, each from the
// same save; after each kill the save opens with its key and is exactly as before the action or as
// after it. Returns the number of kills.
long killAtEachWrite(const std::function<void()>& body)
{
  // No audio thread may hold the mixer's lock when a child is forked: the child plays its own.
  cocos2d::experimental::AudioEngine::end();
  const std::string path = DataController::getSavePath();
  DBUtil::closeAll();
  const std::string saved = savesafety::readFile(path);
  const auto restore = [&] {
    DBUtil::closeAll();
    SaveLog::removeSideFiles(path);
    savesafety::writeFile(path, saved);
  };
  const std::string before = savesafety::saveContents();
  EXPECT_FALSE(savesafety::runKilledAtWrite(0, body));
  const std::string after = savesafety::saveContents();
  EXPECT_NE(after, before) << "the action writes the save";
  long write = 1;
  for (;; ++write) {
    restore();
    if (!savesafety::runKilledAtWrite(write, body)) break;
    DBUtil::closeAll();
    EXPECT_EQ(DBUtil::setUpDB(path), DBUtil::OK) << write;
    const std::string found = savesafety::saveContents();
    EXPECT_TRUE(found == before || found == after) << "killed at write " << write << " the save holds part of the action";
    if (::testing::Test::HasFailure()) break;
  }
  restore();
  return write - 1;
}

// A floor change (the stair card taken and the descent) and a monster kill with its rewards, each
// killed at every one of its writes: all of it is in the save or none of it.
TEST(RoadKillTest, FloorChangeAndKillKilledAtEachWriteAreWholeOrAbsent)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  // The renderer works on the calling thread, so a forked child that builds a floor needs no
  // thread it does not have.
  setenv("LP_NUM_THREADS", "0", 1);
  const int session = runSession([](RoadDriver& road) {
    savesafety::installWriteCounter();
    createHero(road);
    descend(road, 2);
    GameLogic* logic = GameLogic::getInstance();
    // The dialog is up before the action: what showing it writes is not the player's choice.
    ASSERT_TRUE(DownstairsChoiceLayer::offer([logic] { (void)logic->goDownstairs(); }, nullptr));
    auto* dialog = dynamic_cast<DownstairsChoiceLayer*>(road.driver().findNode("DownstairsChoiceLayer"));
    ASSERT_NE(dialog, nullptr);
    const long floorKills = killAtEachWrite([dialog, logic] {
      dialog->toggleCard(0);
      dialog->goDownClicked();
      if (logic->isFloorChangeOpen()) _exit(4);
    });
    EXPECT_GT(floorKills, 20) << "the new floor is written";

    // A monster beside the hero, fought and killed by one blow.
    Hero* hero = logic->getHero();
    MapManager* model = MapManager::getInstance();
    TileData* target = nullptr;
    int direction = 0;
    for (int d = 0; d < 4 && !target; ++d) {
      TileData* tile = model->getTileData(MapManager::stepCell(hero->getVec(), d, 1));
      if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty()) {
        target = tile;
        direction = d;
      }
    }
    ASSERT_NE(target, nullptr);
    target->occupyType = OCCUPY_MONSTER;
    target->objectID = 1002;
    std::vector<TileData*> added{target};
    model->postFloorEvent("TileOccupyUpdate", &added, false, 0);
    road.driver().step();
    MonsterBase* monster = nullptr;
    for (MonsterBase* m : logic->getMonsterVec()) monster = m->getVec() == target->getCell() ? m : monster;
    ASSERT_NE(monster, nullptr);
    hero->handleAttack(target->getCell(), direction, monster);
    const long monsterKills = killAtEachWrite([hero, monster] {
      if (monster->beAttack(monster->hp + 1000, RoleBase::kNoDamage, 2, 0, false) == 4) _exit(3);
      hero->handleMonsterDead();
      if (!SaveAction::commitHeld()) _exit(4);
    });
    EXPECT_GE(monsterKills, 2) << "the kill writes its rewards";
  });
  unsetenv("LP_NUM_THREADS");
  EXPECT_TRUE(exitedCleanly(session));
  clearDataFolder();
}

// Killed after the run's copies were taken but before the crash flag was set: the next launch
// stays in town and a new entry takes the copies again, so nothing of a half-taken copy is used.
// Whether a run resumes is kept in the save: a run killed in the dungeon goes back to its floor at
// Start even when the settings file is lost, never to the opening story.
TEST(RoadKillTest, ARunKilledInTheDungeonResumesWithoutItsSettingsFile)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int killed = runSession([](RoadDriver& road) {
    createHero(road);
    (void)descend(road, 1);
    ASSERT_TRUE(DataController::getIsCrash());
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  ASSERT_TRUE(std::filesystem::remove(std::string(std::getenv("VORN_DATA_DIR")) + "/UserDefault.xml"));
  const int resumed = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    EXPECT_TRUE(DataController::getIsCrash()) << "read from the save";
    if (road.driver().findNode("PrivacyConsent")) {
      ASSERT_TRUE(road.acceptConsents());
    }
    ASSERT_TRUE(road.tap("StartButton"));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12)) << "the town asks whether the run resumes";
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("GameLayer"));
    EXPECT_EQ(road.driver().findNode("BlackTextLayer"), nullptr) << "the opening story replayed";
    EXPECT_EQ(road.driver().findNode("CreateCharacter"), nullptr);
    EXPECT_EQ(currentFloor(), 1);
    returnToTown(road);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
  clearDataFolder();
}

TEST(RoadKillTest, RunKilledBeforeItsCrashFlagStartsAfresh)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int killed = runSession([](RoadDriver& road) {
    createHero(road);
    GameLogic::getInstance()->setRunPointHook([](GameLogic::RunPoint reached) {
      if (reached == GameLogic::RunPoint::CopiesTaken) {
        raise(SIGKILL);
      }
    });
    EXPECT_TRUE(road.enterDungeon());
    for (int frame = 0; frame < 240; ++frame) {
      road.driver().step();
    }
    ADD_FAILURE() << "the copies were never taken";
  });
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  const int next = runSession([](RoadDriver& road) {
    EXPECT_FALSE(DataController::getIsCrash());
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("TownsRootLayer"));
    EXPECT_EQ(descend(road, 1), 1);
    returnToTown(road);
  });
  EXPECT_TRUE(exitedCleanly(next));
  clearDataFolder();
}

TEST(RoadLifecycleTest, BackgroundAndForegroundFollowTheStoppingRules)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  const int session = runSession([](RoadDriver& road) {
    createHero(road);
    std::vector<std::string> events;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const std::string& name : {AppDidEnterBackground, AppDidEnterForeground}) {
      dispatcher->addCustomEventListener(name, [&events, name](EventCustom*) { events.push_back(name); });
    }
    const int floor = descend(road, 1);
    road.app().applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimationRunning());
    road.app().applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimationRunning());
    EXPECT_EQ(events, (std::vector<std::string>{AppDidEnterBackground, AppDidEnterForeground}));
    // The dungeon's values were already in the run's copy when the game went to the background.
    EXPECT_EQ(GameController::getInstance()->getCurrentFloorFromDb(true), floor);

    // In the dungeon the run is saved, unless a confirmed exit is under way; in town the player
    // record goes to the cloud store instead.
    GameLogic* logic = GameLogic::getInstance();
    CloudStorageManager* cloud = CloudStorageManager::getInstance();
    const int commits = logic->getCommitCount();
    const int cloudSaves = cloud->getSaveRequests();
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    GameController::getInstance()->setSuppressDungeonSave(true);
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    GameController::getInstance()->setSuppressDungeonSave(false);
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves);
    returnToTown(road);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves + 1) << "a finished main run saves the player record";
    road.app().applicationDidEnterBackground();
    road.app().applicationWillEnterForeground();
    EXPECT_EQ(logic->getCommitCount(), commits + 1);
    EXPECT_EQ(cloud->getSaveRequests(), cloudSaves + 2);
  });
  EXPECT_TRUE(exitedCleanly(session));
}

int storedPetExp(int petId)
{
  const auto rows = DataController::selectExc(
      {"select now_exp from " + PetData::tableName(false) + " where id = ?", {static_cast<long long>(petId)}},
      kSaveDatabaseName);
  return rows.empty() ? -1 : std::atoi(rows.front().at("now_exp").c_str());
}

// A finished run killed after each step of the loading screen that leaves it: the next launch
// resumes the run where the crash flag says so and leaves it again. The pet's progress of the
// last floor is kept and the hired explorer's goods reach the bag exactly once.
TEST(RoadKillTest, LeavingAFinishedRunKilledAfterEachStepKeepsItsDataAndPaysTheExplorerOnce)
{
  constexpr int kPet = 101;
  constexpr int kHeldExp = 7;
  constexpr int kExplorerGoods = 110010;
  RoadDriver::useLanguage("en_US.UTF-8");
  const std::string stateFile = std::string(std::getenv("VORN_DATA_DIR")) + "/leave.txt";
  for (const int killedAfter : {1, 2, 3, 4}) {
    SCOPED_TRACE(killedAfter);
    clearDataFolder();
    const int killed = runSession([&](RoadDriver& road) {
      createHero(road);
      PetManager* pets = PetManager::getInstance();
      ASSERT_TRUE(DataController::excSqlVec(pets->newPetSql(kPet, false)));
      ASSERT_TRUE(pets->loadPets(false));
      const int items = EquipmentManager::getInstance()->getItemCount(kExplorerGoods);
      descend(road, 1);
      Pet* pet = pets->getPetById(kPet);
      ASSERT_TRUE(pet && pet->getPetData());
      pet->getPetData()->nowExp += kHeldExp;
      // An explorer hired for the run, as the hire leaves it in the run's copy.
      HeroManager* heroes = HeroManager::getInstance();
      heroes->wasExplorer = true;
      heroes->explorerLevel = 1;
      heroes->explorerGoodsId = kExplorerGoods;
      ASSERT_TRUE(heroes->saveHeroExplorer(1, true));
      std::ofstream(stateFile) << pet->getPetData()->nowExp << " " << items;
      GameLogic::getInstance()->leaveDungeon();
      ASSERT_TRUE(road.waitFor("LoadingLayer"));
      auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
      ASSERT_NE(loading, nullptr);
      for (int frame = 0; frame < 600 && loading->getStep() < killedAfter; ++frame) road.driver().step();
      ASSERT_EQ(loading->getStep(), killedAfter);
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
    int held = 0;
    int items = 0;
    std::ifstream(stateFile) >> held >> items;
    const int next = runSession([&](RoadDriver& road) {
      startFromTitle(road);
      ASSERT_TRUE(road.waitFor("TownsRootLayer"));
      // The run counts as under way until the loading screen has ended it.
      EXPECT_EQ(DataController::getIsCrash(), killedAfter < 3);
      if (DataController::getIsCrash()) {
        ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
        ASSERT_TRUE(road.tap("ConfirmButton"));
        ASSERT_TRUE(road.waitFor("GameLayer"));
        returnToTown(road);
      }
      EXPECT_EQ(storedPetExp(kPet), held);
      EXPECT_EQ(EquipmentManager::getInstance()->getItemCount(kExplorerGoods), items + 1);
      EXPECT_FALSE(DataController::getIsCrash());
    });
    EXPECT_TRUE(exitedCleanly(next));
  }
  clearDataFolder();
}

}  // namespace

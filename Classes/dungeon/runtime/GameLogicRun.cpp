// The run's switch points: its copies taken or resumed, saved at each floor change, finished.
#include "dungeon/runtime/GameLogic.h"

#include "actors/ExplorerReward.h"
#include "actors/TaskEvents.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/events/VornEventManager.h"
#include "battle/BattleRules.h"
#include "battle/VornBuffManager.h"
#include "dungeon/runtime/FloorShop.h"
#include "dungeon/runtime/HeroRecords.h"
#include "dungeon/runtime/RunFeatureTables.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsRun.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "pets/PetRun.h"
#include "ui/SceneRoute.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

namespace {

constexpr int kFallbackDailyStyle = 1;
constexpr int kFirstDailyStyle = 6;

// A style number of the daily dungeon's style list; the fallback when the list is missing or empty.
int drawDailyStyle()
{
  const cocos2d::ValueMap table = cocos2d::FileUtils::getInstance()->getValueMapFromFile("dailyDungeonStyleIndex.plist");
  const auto entry = table.find("1");
  if (entry == table.end() || entry->second.getType() != cocos2d::Value::Type::MAP) {
    return kFallbackDailyStyle;
  }
  const cocos2d::ValueMap& row = entry->second.asValueMap();
  const auto styles = row.find("style");
  if (styles == row.end() || styles->second.getType() != cocos2d::Value::Type::VECTOR || styles->second.asValueVector().empty()) {
    return kFallbackDailyStyle;
  }
  const cocos2d::ValueVector& list = styles->second.asValueVector();
  const int index = RandomSource::getInstance()->getRandomNum(0, static_cast<int>(list.size()) - 1);
  const int style = list[static_cast<size_t>(index)].asInt();
  return style > 0 ? style : kFallbackDailyStyle;
}

}  // namespace

MapData* GameLogic::prepareDungeon(int step)
{
  installGameState();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  if (step != 2) {
    // The copies are taken before the crash flag is set: a kill while they are taken starts the
    // run afresh, and once the flag is durable every later start resumes from them.
    // A resumed run keeps the hero's health and mana; a new one starts full.
    const bool resumed = DataController::getIsCrash();
    game->setIsResumedRun(resumed);
    if (resumed) {
      resumeRunTables();
    } else {
      // A new run finds no stock of an earlier run's shopkeeper.
      FloorShop::get().discardFloorStock();
      startRunTables();
    }
    reachPoint(RunPoint::CopiesTaken);
    DataController::setIsCrash(true);
  }
  if (step == 1) {
    return nullptr;
  }
  if (mode == 3) {
    int style = game->getDailyDungeonStyleIndex();
    if (style < 0) {
      style = drawDailyStyle();
      if (DataController::getFristDailyDuplicate()) {
        style = kFirstDailyStyle;
        DataController::setFristDailyDuplicate(false);
      }
      game->setDailyDungeonStyleIndex(style);
    }
    game->setNeedShowEndlessModeGameOver(false);
  }
  return MapManager::getInstance()->enterFloor(game->getCurrentFloor());
}

void GameLogic::resumeRunTables()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  game->loadCachedValues(mode, true);
  BattleRules::enterRun(mode, true);
  goodsrun::enterRun(mode, true);
  petrun::enterRun(mode, true);
  // After the goods: the hero's sum reads what it wears in the run's bag.
  HeroRecords::enterRun(mode, true);
  TreasureItemManager::getInstance()->updateWingsData(mode);
  MapManager::getInstance()->restoreFloor();
  VornEventManager* events = VornEventManager::getInstance();
  events->loadEventTable(mode, true);
  events->setUseDlTable(true);
  events->setSaveEnabled(false);
  TaskEvents::get().enterRun(true);
  game->setUseTempTable(true);
  game->setWhriteToDb(true);
  RunFeatureTables::get().enterRun(true);
}

void GameLogic::startRunTables()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  game->loadCachedValues(mode, false);
  BattleRules::enterRun(mode, false);
  MapManager* model = MapManager::getInstance();
  MapManager::dropTables();
  MapManager::createTables();
  model->clearFloor();
  if (!game->copyValuesToTemp(mode)) {
    cocos2d::log("run: the game state's copy could not be taken");
  }
  if (!goodsrun::enterRun(mode, false)) {
    cocos2d::log("run: the bag's copy could not be taken");
  }
  HeroRecords::enterRun(mode, false);
  TreasureItemManager::getInstance()->updateWingsData(mode);
  VornEventManager* events = VornEventManager::getInstance();
  if (events->ensureTables()) {
    events->loadFromTable(mode, false);
  }
  events->setUseDlTable(true);
  events->setSaveEnabled(false);
  if (!petrun::enterRun(mode, false)) {
    cocos2d::log("run: the pets' copy could not be taken");
  }
  TaskEvents::get().enterRun(false);
  // Every change goes to the run's copy at once, as the bag's does: a price and the goods it buys
  // are then one commit, and a killed run resumes with neither or both.
  game->setUseTempTable(true);
  game->setWhriteToDb(true);
  RunFeatureTables::get().enterRun(false);
}

bool GameLogic::reloadAllData(int what)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Written through, every change is in the database already; the caches count only otherwise.
  bool saved = game->getWhriteToDb() || game->saveCachedValues(mode);
  saved = FloorShop::get().saveFloorStock() && saved;
  HeroRecords::saveRun(mode);
  saved = petrun::saveRun() && saved;
  saved = VornBuffManager::getInstance()->saveBuffs() && saved;
  TreasureItemManager::getInstance()->commitDataToDB();
  saved = VornEventManager::getInstance()->saveToTable(mode) && saved;
  saved = TaskEvents::get().saveTasks() && saved;
  saved = RunFeatureTables::get().saveRun() && saved;
  MapManager* model = MapManager::getInstance();
  // An unbeaten boss floor is saved too: skipping it would let a resume rebuild its chests.
  if (what == 1 && model->enterFloor(0)) {
    saved = model->saveMapData(false) && saved;
  }
  if (!saved) {
    cocos2d::log("run: a save of the run's data failed");
  }
  return saved;
}

bool GameLogic::commitAllDataToDb(int what)
{
  ++commits;
  const bool saved = reloadAllData(what);
  // A floor change under way is saved as it stands: the application may not come back.
  return endFloorChange() && saved;
}

void GameLogic::finishRun()
{
  (void)endFloorChange();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  if (!MonsterManager::getInstance()->saveMonsters(mode)) cocos2d::log("run: the monsters met were not saved");
  DataController::setIsCrash(false);
  game->setUseTempTable(false);
  game->setWhriteToDb(true);
  // Every manager back on its main tables, written through. What the run's copies hold stays
  // there: a run whose data is kept was taken back before (the loading screen's first step).
  HeroRecords::leaveRun(mode, false);
  if (!goodsrun::leaveRun(mode, false)) cocos2d::log("run: the bag was not read back");
  BattleRules::leaveRun(mode, false);
  if (!VornEventManager::getInstance()->leaveRun(mode, false)) cocos2d::log("run: the event lists stay");
  if (!petrun::leaveRun(mode, false)) cocos2d::log("run: the pets were not read back");
  RunFeatureTables::get().leaveRun();
  // The next run's shopkeeper draws a new stock.
  FloorShop::get().discardFloorStock();
  removeHero();
  MapManager::getInstance()->clearFloor();
  clearFloorObjects();
}

bool GameLogic::giveGoodsToHero(GoodsData* goods)
{
  if (!goods) return true;
  EquipmentManager* bag = EquipmentManager::getInstance();
  cocos2d::Vector<GoodsData*> list;
  list.pushBack(goods);
  if (!bag->hasBagSpaceFor(list)) return true;
  return !bag->addGoods(GameController::getInstance()->getChooseVornMode(), goods, true);
}

void GameLogic::grantExplorerReward()
{
  const HeroManager* heroes = HeroManager::getInstance();
  if (!heroes->wasExplorer) return;
  if (heroes->explorerLevel == ExplorerReward::kDiamondKind && heroes->explorerDiamonds > 0) {
    GameController::getInstance()->addDiamond(heroes->explorerDiamonds);
    return;
  }
  if (heroes->explorerGoodsId == 0) return;
  const int mode = GameController::getInstance()->getChooseVornMode();
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(mode, heroes->explorerGoodsId, true, false);
  if (!goods) return;
  goods->retain();
  goods->setGoldPoint(true);
  if (giveGoodsToHero(goods)) cocos2d::log("explorer: no room for goods %d", heroes->explorerGoodsId);
  goods->release();
}

void GameLogic::leaveDungeon()
{
  (void)endFloorChange();
  clearFloorObjects();
  removeHero();
  SceneRoute::goToLoading(SceneRoute::kFinishedRun);
}

void GameLogic::leaveToLoadingType3()
{
  (void)endFloorChange();
  removeHero();
  clearFloorObjects();
  SceneRoute::goToLoading(SceneRoute::kLostRun);
}

void GameLogic::leaveToLoadingType5()
{
  finishRun();
  SceneRoute::goToLoading(SceneRoute::kBackToStart);
}

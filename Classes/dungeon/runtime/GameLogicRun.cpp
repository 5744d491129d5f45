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
#include "actors/Hero.h"
#include "dungeon/runtime/HeroRecords.h"
#include "dungeon/runtime/RunSteps.h"
#include "hero/CompetenceManager.h"
#include "hero/FashionManager.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/PicturealbumManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "battle/SkillManager.h"
#include "monsters/cards/MonsterCardManager.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"
#include "ui/RecordManager.h"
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

using Step = RunSteps::Id;

constexpr int kTownMode = 1;
constexpr int kRelicMode = 5;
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
  if (mode == kRelicMode) {
    // The style is the stored one (1 when none is stored: the floor model's rule); a run of the
    // ruins starts without the last run's end.
    RunSteps::run({Step::RelicGameOverOff}, mode);
  }
  return MapManager::getInstance()->enterFloor(game->getCurrentFloor());
}

void GameLogic::resumeRunTables()
{
  HeroRecords::installHooks();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  EquipmentManager* goods = EquipmentManager::getInstance();
  HeroManager* hero = HeroManager::getInstance();
  SkillManager* skills = SkillManager::getInstance();
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  VornEventManager* events = VornEventManager::getInstance();
  // Every manager reads the copies the killed run left behind.
  game->loadCachedValues(mode, true);
  goods->updateData(mode, true);
  hero->resetUseData(mode, true);
  skills->reloadForMode(mode, true);
  naga->updateData(mode, true);
  RunSteps::run({Step::DramaLoadCopy, Step::CartoonLoadCopy,
                 Step::AchievementReloadCopy},
                mode);
  MonsterManager::getInstance()->loadMonsters();
  TreasureItemManager::getInstance()->updateWingsData(mode);
  events->loadEventTable(mode, true);
  RunSteps::run({Step::GhostLoad}, mode);
  MapManager::getInstance()->restoreFloor();
  VornBuffManager::getInstance()->loadBuffs();
  useRunTempFlags();
  useRunWriteFlags(true);
  readRunRecords(mode, true);
}

void GameLogic::startRunTables()
{
  HeroRecords::installHooks();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  EquipmentManager* goods = EquipmentManager::getInstance();
  HeroManager* hero = HeroManager::getInstance();
  SkillManager* skills = SkillManager::getInstance();
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  (void)PicturealbumManager::loadSavedRow(1);
  // Every manager reads the main tables, then the run works on copies of them.
  game->loadCachedValues(mode, false);
  goods->updateData(mode, false);
  hero->resetUseData(mode, false);
  skills->reloadForMode(mode, false);
  naga->updateData(mode, false);
  RunSteps::run({Step::DramaLoadMain, Step::CartoonLoadMain,
                 Step::AchievementReloadMain},
                mode);
  MonsterManager::getInstance()->loadMonsters();
  TreasureItemManager::getInstance()->updateWingsData(mode);
  VornEventManager* events = VornEventManager::getInstance();
  if (events->ensureTables()) {
    events->loadFromTable(mode, false);
  }
  useRunTempFlags();
  useRunWriteFlags(false);
  MapManager* model = MapManager::getInstance();
  MapManager::dropTables();
  MapManager::createTables();
  model->clearFloor();
  if (!game->copyValuesToTemp(mode)) {
    cocos2d::log("run: the game state's copy could not be taken");
  }
  // The story and the comics are copied too, so that a resumed run reads them as they were.
  RunSteps::run({Step::AchievementCopyToTemp, Step::NotesTaskCopyToTemp,
                 Step::DramaCopyToTemp, Step::CartoonCopyToTemp},
                mode);
  bool copied = hero->copyHeroTables(mode, false, true);
  copied = PetManager::getInstance()->copyTables(mode, false, true) && copied;
  goods->snapshotBagGoods(mode, false);
  copied = goods->copyGoodsTables(mode, false, true) && copied;
  copied = skills->copySkillTables(mode, false, true) && copied;
  copied = naga->copyTables(mode, false, true) && copied;
  if (!copied) {
    cocos2d::log("run: a copy of the player's data could not be taken");
  }
  if (mode == 2) {
    if (!goods->saveAllGoods(mode)) cocos2d::log("run: the dream bag was not saved");
    if (!hero->saveInVornStatus(mode)) cocos2d::log("run: the dream hero was not saved");
  }
  readRunRecords(mode, false);
}

// The run's flags: the managers work on their copies. Where a manager would hold its changes until
// the next save point it writes them to its copy at once instead (the game state, the hero, the
// bag, the skills, the naga skills), so a price and what it buys are one commit.
void GameLogic::useRunTempFlags()
{
  GameController::getInstance()->setUseTempTable(true);
  HeroManager::getInstance()->setUseTempTable(true);
  EquipmentManager::getInstance()->setUseTempTable(true);
  SkillManager::getInstance()->setUseTempTable(true);
  NagaSkillManager::getInstance()->setUseTempTable(true);
  RunSteps::run({Step::AchievementTempOn, Step::NotesTaskTempOn}, 0);
  VornEventManager::getInstance()->setUseDlTable(true);
  PetManager::getInstance()->setUseTempTable(true);
}

void GameLogic::useRunWriteFlags(bool resumed)
{
  EquipmentManager::getInstance()->setWhriteToDb(true);
  SkillManager::getInstance()->setSaveEnabled(true);
  NagaSkillManager::getInstance()->setWhriteToDb(true);
  HeroManager::getInstance()->setWhriteToDb(true);
  GameController::getInstance()->setWhriteToDb(true);
  VornEventManager::getInstance()->setSaveEnabled(false);
  PetManager::getInstance()->setWhriteToDb(false);
  PetExploreManager::getInstance()->setWhriteToDb(false);
  RunSteps::run({Step::ExploreSupplyReadOff}, 0);
  FashionManager::getInstance()->setReadFromDatabase(false);
  RunSteps::run({Step::AchievementReadOff}, 0);
  if (resumed) RunSteps::run({Step::NotesTaskReadOff}, 0);
}

// What the run shows from its copies: the hero's state and explorer, the pets, the buffs of the
// worn suits, the costumes and the album.
void GameLogic::readRunRecords(int mode, bool resumed)
{
  HeroManager* hero = HeroManager::getInstance();
  // A resumed run keeps the health, mana and experience its copy holds.
  hero->readSavedHeroAttr(mode, resumed);
  hero->loadHeroExplorer(mode, true);
  if (!PetManager::getInstance()->loadPets(true)) cocos2d::log("run: the pets were not read");
  if (!resumed) VornBuffManager::getInstance()->loadBuffs();
  VornBuffManager::getInstance()->refreshSuitBuffs();
  (void)FashionManager::getInstance()->loadFashionData();
  if (resumed) (void)PicturealbumManager::loadSavedRow(1);
}

bool GameLogic::reloadAllData(int what)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Written through, every change is in the database already; the caches count only otherwise.
  bool saved = game->getWhriteToDb() || game->saveCachedValues(mode);
  saved = FloorShop::get().saveFloorStock() && saved;
  SkillManager* skills = SkillManager::getInstance();
  saved = (!skills->getUseTempTable() || skills->saveAll(mode)) && saved;
  saved = NagaSkillManager::getInstance()->saveData(mode) && saved;
  saved = MonsterManager::getInstance()->saveMonsters(mode) && saved;
  saved = RunSteps::run({Step::AchievementSave}, mode) && saved;
  saved = VornEventManager::getInstance()->saveToTable(mode) && saved;
  saved = VornBuffManager::getInstance()->saveBuffs() && saved;
  MapManager* model = MapManager::getInstance();
  // An unbeaten boss floor is saved too: skipping it would let a resume rebuild its chests.
  if (what == 1 && model->enterFloor(0)) {
    saved = model->saveMapData(false) && saved;
  }
  EquipmentManager* goods = EquipmentManager::getInstance();
  saved = (!goods->getUseTempTable() || goods->saveAllGoods(mode)) && saved;
  saved = HeroManager::getInstance()->saveInVornStatus(mode) && saved;
  saved = petrun::saveRun() && saved;
  TreasureItemManager::getInstance()->commitDataToDB();
  saved = RunSteps::run({Step::DramaSave, Step::CartoonSave, Step::LicenceSave}, mode) && saved;
  saved = TaskEvents::get().saveTasks() && saved;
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
  // Every manager back on its main tables, written through (the notes tasks keep their table
  // until the loading screen switches them). What the run's copies hold stays there: a run whose
  // data is kept was taken back before (the loading screen's first step).
  game->setUseTempTable(false);
  HeroManager::getInstance()->setUseTempTable(false);
  EquipmentManager::getInstance()->setUseTempTable(false);
  SkillManager::getInstance()->setUseTempTable(false);
  NagaSkillManager::getInstance()->setUseTempTable(false);
  RunSteps::run({Step::AchievementTempOff}, mode);
  VornEventManager::getInstance()->setUseDlTable(false);
  PetManager::getInstance()->setUseTempTable(false);
  useWriteThrough();
  // The run's leftovers: its skills, runes and explorer, its events; the managers read their
  // main tables again.
  HeroRecords::leaveRun(mode, false);
  if (!goodsrun::leaveRun(mode, false)) cocos2d::log("run: the bag was not read back");
  BattleRules::leaveRun(mode, false);
  if (!VornEventManager::getInstance()->leaveRun(mode, false)) cocos2d::log("run: the event lists stay");
  if (!petrun::leaveRun(mode, false)) cocos2d::log("run: the pets were not read back");
  RunSteps::run({Step::AchievementReloadMain, Step::DramaLeaveRun}, mode);
  // The next run's shopkeeper draws a new stock.
  FloorShop::get().discardFloorStock();
  removeHero();
  MapManager::getInstance()->clearFloor();
  clearFloorObjects();
}

void GameLogic::useWriteThrough()
{
  EquipmentManager::getInstance()->setWhriteToDb(true);
  SkillManager::getInstance()->setSaveEnabled(true);
  NagaSkillManager::getInstance()->setWhriteToDb(true);
  HeroManager::getInstance()->setWhriteToDb(true);
  GameController::getInstance()->setWhriteToDb(true);
  VornEventManager::getInstance()->setSaveEnabled(true);
  PetManager::getInstance()->setWhriteToDb(true);
  PetExploreManager::getInstance()->setWhriteToDb(true);
  RunSteps::run({Step::ExploreSupplyReadOn}, 0);
  FashionManager::getInstance()->setReadFromDatabase(true);
  RunSteps::run({Step::AchievementReadOn}, 0);
}

void GameLogic::useMainTables()
{
  HeroRecords::installHooks();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  HeroManager* hero = HeroManager::getInstance();
  game->loadCachedValues(mode, false);
  RunSteps::run({Step::AchievementReloadMain}, mode);
  EquipmentManager::getInstance()->updateData(kTownMode, false);
  hero->resetUseData(kTownMode, false);
  if (!PetManager::getInstance()->loadPets(false)) cocos2d::log("town: the pets were not read");
  if (!PetExploreManager::getInstance()->loadExploreData()) cocos2d::log("town: the expedition sites were not read");
  RunSteps::run({Step::ExploreSupplyLoadRow}, mode);
  ZevuziDodOrazeru::getInstance()->loadRaces();
  SkillManager::getInstance()->reloadForMode(kTownMode, false);
  NagaSkillManager::getInstance()->updateData(kTownMode, false);
  RunSteps::run({Step::DramaLoadMain}, mode);
  FashionManager* fashions = FashionManager::getInstance();
  (void)fashions->loadFashionData();
  (void)FashionManager::loadSavedRow(1);
  RunSteps::run({Step::LicenceLoad, Step::NewTaskLoad, Step::BanditLoad,
                 Step::HomeLoad},
                mode);
  (void)RecordManager::loadData(1);
  (void)MonsterCardManager::getInstance()->loadCardTable();
  (void)PicturealbumManager::loadSavedRow(1);
  RunSteps::run({Step::LicenceExtraLoad, Step::GhostLoad}, mode);
  CompetenceManager::getInstance()->refreshPrivileges();
}

void GameLogic::restoreWriteThrough()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  RunSteps::run({Step::CartoonLoadMain}, mode);
  MonsterManager::getInstance()->loadMonsters();
  TreasureItemManager::getInstance()->updateWingsData(mode);
  useWriteThrough();
  PetExploreManager::getInstance()->checkPetStates();
}

bool GameLogic::giveGoodsToHero(GoodsData* goods)
{
  if (!goods) return true;
  EquipmentManager* bag = EquipmentManager::getInstance();
  cocos2d::Vector<GoodsData*> list;
  list.pushBack(goods);
  if (!bag->hasBagSpaceFor(list)) return true;
  if (hero) return !hero->obtainGoods(goods);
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

void GameLogic::leaveToLoadingType6()
{
  finishRun();
  SceneRoute::goToLoading(SceneRoute::kExpiredLogin);
}

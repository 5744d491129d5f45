// Floor set-up on the dungeon screen, the floor change and the floor numbers.
#include "dungeon/runtime/GameLogic.h"
#include "battle/VornBuffManager.h"

#include "actors/ActorDeeds.h"
#include "actors/Hero.h"
#include "actors/TaskEvents.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "data/SaveLog.h"
#include "data/SaveAction.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/RecordManager.h"
#include "data/DataController.h"
#include "ui/SoundController.h"
#include "pets/PetManager.h"
#include "services/EventAnalytics.h"
#include "dungeon/runtime/FloorShop.h"
#include "dungeon/runtime/TreasureItemManager.h"

#include "cocos2d/base/Director.h"

namespace {

constexpr int kBand1000 = 1000;
constexpr int kBand2000 = 2000;
constexpr int kFirstCheckPointFloor = 2001;
constexpr float kHeroDrop = 20;
constexpr float kDepthBase = 100000;
constexpr int kWornList = 1001;
constexpr int kMaxBackgroundStyle = 10;

bool inBand1000(int floor) { return floor >= kBand1000 && floor < kBand2000; }
bool inBand2000(int floor) { return floor >= kBand2000 && floor < 4000; }

// The music of a run's floors by mode; the ghost island (mode 4) has none.
int runMusicOf(int mode)
{
  switch (mode) {
    case 1: return RecordManager::kMainRun;
    case 2: return RecordManager::kDreamRun;
    case 3:
    case 5: return RecordManager::kEndlessRun;
    default: return 0;
  }
}

}  // namespace

int GameLogic::getNextFloor(int mode, int floor)
{
  if (mode == 3) {
    return floor % 5 == 0 ? floor / 5 + kBand1000 : floor + 1;
  }
  if (mode == 4) {
    return floor + 1;
  }
  if (mode == 5) {
    return floor >= 1 ? kBand1000 + 1 : floor + 1;
  }
  if (inBand1000(floor)) {
    return (floor % kBand1000) * 2 + kFirstCheckPointFloor;
  }
  if (inBand2000(floor)) {
    return (floor % kBand2000) * 10 - 9;
  }
  if (floor % 20 == 0) {
    return floor / 20 + kBand1000;
  }
  if (floor % 10 == 0) {
    return floor / 10 + kFirstCheckPointFloor;
  }
  return floor + 1;
}

int GameLogic::getNextFloor(int floor) const
{
  return getNextFloor(GameController::getInstance()->getChooseVornMode(), floor);
}

int GameLogic::getDisplayFloor(int floor)
{
  if (inBand1000(floor)) {
    return (floor % kBand1000) * 20;
  }
  if (inBand2000(floor)) {
    const int shown = (floor % kBand2000) * 10 - 10;
    return shown == 0 ? 1 : shown;
  }
  return floor;
}

bool GameLogic::updateCheckPoint()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int difficulty = game->getChooseDifficulty(mode);
  const int point = game->getCurrentFloor() % kBand2000;
  if (game->getCheckPoint(mode, difficulty) < point) {
    game->setCheckPoint(mode, difficulty, point);
    return true;
  }
  return false;
}

bool GameLogic::enterCurrentFloor()
{
  return loadFloor(GameController::getInstance()->getCurrentFloor());
}

bool GameLogic::loadFloor(int floor)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  if (mode == 1 && inBand2000(floor)) {
    // Each check-point floor draws the floors of the next ten whose boxes may hold wings.
    TreasureItemManager::getInstance()->updateTreasureWings(mode);
    if (floor > kBand2000 && updateCheckPoint()) {
      if (GameLayer* layer = GameLayer::getInstance()) {
        layer->showCheckPoint();
      }
    }
  }
  if (inBand1000(floor)) {
    // The boss starts its own music; a run resumed after an unclean exit during it plays it again.
    if (game->getIsResumedRun() && DataController::getIsPlayingBossBGM()) {
      RecordManager::getInstance()->playSceneMusic(RecordManager::kBoss, false);
    } else {
      SoundController::StopBGM();  // every sound, music included
    }
  } else if (ZevuziDodOrazeru::getInstance()->inBar) {
    RecordManager::getInstance()->playSceneMusic(RecordManager::kTavern, false);
  } else if (game->getIsSpecialFloor()) {
    RecordManager::getInstance()->playRecordMusic(RecordManager::kGhostIslandRecord);
  } else if (const int music = runMusicOf(mode); music != 0) {
    RecordManager::getInstance()->playSceneMusic(music, false);
  }
  logUserAction(AnalyticsCodes::kUserActionEnterDungeon);
  logFloorStart(std::to_string(getDisplayFloor(floor)), game->getChooseDifficulty(mode));
  return setupMap(floor);
}

void GameLogic::placeHeroAt(const cocos2d::Vec2& cell)
{
  const cocos2d::Vec2 centre = MapManager::getInstance()->cellToPosition(cell);
  hero->setPosition(centre.x, centre.y - kHeroDrop);
  hero->setVec(cell);
  // On arrival the hero's depth is its cell centre's; from its first step on its position's.
  hero->setLocalZOrder(static_cast<int>(kDepthBase - centre.y));
}

bool GameLogic::setupMap(int floor)
{
  MapManager* model = MapManager::getInstance();
  GameLayer* layer = GameLayer::getInstance();
  MapData* data = model->enterFloor(floor);
  sight.setMapData(data);  // the previous floor's record is gone
  if (!data || !layer) {
    return false;
  }
  // The map's reload removes its children: the hero leaves it first and keeps its state.
  const bool heroOnMap = hero && hero->getParent();
  if (heroOnMap) {
    hero->retain();
    hero->removeFromParentAndCleanup(false);
    hero->autorelease();
  }
  MapLayer* map = layer->showFloor(data);
  if (!hero) {
    setHero(Hero::create());
  }
  if (hero && !hero->getParent()) {
    hero->setName("DungeonHero");
    map->addChild(hero, GameLayer::kHeroZ);
    // A hero from the last floor's map keeps its look; one placed anew wears the worn goods.
    if (!heroOnMap) hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornList));
  }
  sight.setMapData(data);
  sight.replayOpenings();
  rebuildTileObjects(data->tiles);
  layer->refreshMiniMaps(data);
  const cocos2d::Vec2 entrance = model->getEntrance();
  if (hero) {
    placeHeroAt(entrance);
    (void)PetManager::getInstance()->placePetOnMap(map, hero);
  }
  layer->getMapHolder()->stopAllActions();
  map->stopAllActions();
  map->setPosition(model->getCenteringOffset(entrance));

  model->removeFloorEventListener(this);
  model->addFloorEventListener(
      TileOccupyUpdate,
      [this](MapEventUserData* event) {
        if (event && event->tiles) {
          const std::vector<TileData*> tiles = *event->tiles;
          createTileObjects(tiles, event->fadeIn, event->fadeDuration);
        }
      },
      this);

  const int mode = model->getVornMode();
  const int style = model->getMapStyleForFloor(floor, model->getChosenDifficulty(), mode);
  layer->showBackground(style > kMaxBackgroundStyle ? 1 : style);
  clearFloorFlags();  // a new floor's exit is found anew
  updateHeroCell(entrance);
  reachPoint(RunPoint::FloorBuilt);
  if (!model->saveMapData(false)) {
    cocos2d::log("floor %d: the floor was not saved", floor);
  }
  reachPoint(RunPoint::FloorWritten);
  // Every buff's effect again, on the new floor.
  VornBuffManager::getInstance()->updateBuffAttribute(false, nullptr);
  // What only the last floor drew leaves the texture cache once this one is drawn.
  cocos2d::Director::getInstance()->releaseUnusedTexturesAfterFrame();
  return true;
}

bool GameLogic::goDownstairs()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int left = game->getCurrentFloor();
  const int next = getNextFloor(mode, left);
  const int shown = getDisplayFloor(next);
  const int difficulty = game->getChooseDifficulty(mode);
  // The stair choice's grant, the new floor number, the run's data and the new floor are one
  // commit: a kill before it resumes on the old floor with the choice still to make.
  beginFloorChange();
  game->setCurrentFloor(next);
  reachPoint(RunPoint::FloorNumberSet);
  if (mode == 2) {
    game->setReachDreamLandFloor(shown);
  }
  if (game->getMaxFloor(mode, difficulty) < shown) {
    game->setMaxFloor(mode, shown, difficulty);
  }
  if (game->getVisitMaxFloor(mode, difficulty) < shown) {
    game->setVisitMaxFloor(mode, difficulty, shown);
  }
  FloorShop::get().discardFloorStock();
  logFloorFinish(std::to_string(getDisplayFloor(left)), difficulty);
  const bool loaded = loadFloor(next);
  // Counted on the floor now set up, and saved with the run's data in the floor change's commit.
  TaskEvents::get().taskEvent(TaskEvents::kFloorReached, nullptr, nullptr);
  ActorDeeds::get().floorReached();
  const bool saved = reloadAllData(2);
  reachPoint(RunPoint::RunDataWritten);
  if (!saved) {
    cocos2d::log("floor %d: the run's data was not saved", next);
  }
  if (!endFloorChange()) {
    cocos2d::log("floor %d: the floor change was not saved", next);
  }
  reachPoint(RunPoint::FloorChangeSaved);
  return loaded;
}

void GameLogic::beginFloorChange()
{
  if (!floorChange) {
    floorChange = std::make_unique<SaveAction>();
  }
}

bool GameLogic::endFloorChange()
{
  std::unique_ptr<SaveAction> action = std::move(floorChange);
  const bool saved = !action || action->commit();
  action.reset();
  // Between two floors no frame waits: the save's log goes into its file here, not in a step.
  (void)SaveLog::checkpoint();
  return saved;
}

void GameLogic::reachPoint(RunPoint point) const
{
  if (runPointHook) {
    runPointHook(point);
  }
}

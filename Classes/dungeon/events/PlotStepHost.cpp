/*
 * Carries out event steps against the running game, fetching singletons and layers at the moment
 * of the call and caching none of them. Work owned by the camp, the shop, the story and the
 * mini-games arrives through static setters whose callbacks are shared by all hosts; until one is
 * installed its step logs, and a step with an answer returns false. Hero steps go through
 * playHero, which may be null, and then do nothing or read 0. Delayed work is queued as an action
 * on the map layer or the running scene.
 */
#include "dungeon/events/PlotStepHost.h"

#include "actors/ActorDeeds.h"
#include "actors/FloorInteractions.h"
#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapConfig.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/events/PlayFloorPlacer.h"
#include "dungeon/events/VornEventManager.h"
#include "hero/CompetenceManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/ItemData.h"
#include "items/MultifunctionControlManager.h"
#include "pets/PetManager.h"
#include "services/AnalyticsManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/action/ActionInstant.h"
#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDungeonLocation = 2;
// Camp goods belong to the main mode's bag.
constexpr int kCampMode = 1;
constexpr float kTreasureDrop = 20.f;
constexpr int kFloorObjectDepth = 100000;
constexpr int kGoldGainKind = 6;
constexpr int kShakes = 5;
// The analytics reason of a run that an event sent home.
constexpr int kExitByEvent = 2;
const char* const kHomeQuestionName = "EventHomeQuestion";
constexpr float kShakeAmplitude = 5.0f;

void notAvailable(const char* what, int value)
{
  cocos2d::log("event: %s is not available yet (%d)", what, value);
}

// A function-local static is built on the first call, so an installer can run at any point of the
// start-up. It begins empty, and calling an empty std::function throws, which is why its users
// test it first.
PlotStepHost::MiniGameOpener& miniGameOpener()
{
  static PlotStepHost::MiniGameOpener opener;
  return opener;
}

PlotStepHost::CampTasks& campTasks()
{
  static PlotStepHost::CampTasks tasks;
  return tasks;
}

PlotStepHost::CampView& campView()
{
  static PlotStepHost::CampView view;
  return view;
}

RuntimeObjectPlacer placer() { return PlayFloorPlacer::placer(); }

Hero* playHero() { return GameLogic::getInstance()->getHero(); }

}  // namespace

bool PlotStepHost::inDungeon() const { return GameController::getInstance()->getLocation() == kDungeonLocation; }

TileData* PlotStepHost::tileAt(const cocos2d::Vec2& cell) const { return MapManager::getInstance()->getTileData(cell); }

cocos2d::Vec2 PlotStepHost::heroCell() const { return MapManager::getInstance()->getHeroCoord(); }

// Works on a copy of the floor's configuration and stores it back whole. Each occurrence of the
// old id changes: with 12 becoming 15, the list 12, 7, 12 ends as 15, 7, 15. Other modes, equal
// ids and a floor without a stored configuration leave everything as it was.
void PlotStepHost::replaceFloorEventId(int oldId, int newId)
{
  MapManager* model = MapManager::getInstance();
  if (runMode() != 1 || oldId == newId) return;
  const MapConfig* stored = model->findFloorConfig(model->getCurrentFloor());
  if (!stored) return;
  MapConfig changed = *stored;
  std::replace(changed.eventDialogueIDs.begin(), changed.eventDialogueIDs.end(), oldId, newId);
  model->setFloorConfig(model->getCurrentFloor(), changed);
}

bool PlotStepHost::removeNpcAtCell(const cocos2d::Vec2& cell)
{
  FloorNpc* npc = GameLogic::getInstance()->getNpcAtCell(cell);
  return npc && GameLogic::getInstance()->removeNpc(npc, true);
}

bool PlotStepHost::playNpcTrigger(const cocos2d::Vec2& cell)
{
  FloorNpc* npc = GameLogic::getInstance()->getNpcAtCell(cell);
  if (!npc) return false;
  npc->actEventTrigger(nullptr);
  return true;
}

TileData* PlotStepHost::makeEventMapObject(const cocos2d::Vec2& cell, int objectId) { return placer().makeEventTreasure(cell, objectId); }

TileData* PlotStepHost::makeEventObject(const cocos2d::Vec2& cell, int eventId) { return placer().makeEventMonster(cell, eventId); }

TileData* PlotStepHost::makeTransmitNpcObject(const cocos2d::Vec2& cell, int objectId)
{
  return placer().makeEventMonsterTransmitNPCObject(cell, objectId);
}

cocos2d::Vec2 PlotStepHost::makeEventMapObjectNearby(const cocos2d::Vec2& cell, int objectId)
{
  return placer().makeEventTreasureNear(cell, objectId);
}

cocos2d::Vec2 PlotStepHost::makeEventObjectNearby(const cocos2d::Vec2& cell, int eventId)
{
  return placer().makeEventMonsterNear(cell, eventId);
}

cocos2d::Vec2 PlotStepHost::makeTransmitNpcObjectNearby(const cocos2d::Vec2& cell, int objectId)
{
  return placer().makeTransmitNPCObjectNear(cell, objectId);
}

cocos2d::Vec2 PlotStepHost::makeEventObjectAtBackRoomEntrance(int eventId) { return placer().makeEventMonsterAtBackRoomEntrance(eventId); }

int PlotStepHost::revealFloor() { return GameLogic::getInstance()->getSight().revealFloor(); }

int PlotStepHost::revealExit() { return GameLogic::getInstance()->getSight().revealExit(); }

int PlotStepHost::revealObjectTiles(int count, int objectId) { return GameLogic::getInstance()->getSight().revealObjectsById(count, objectId); }

void PlotStepHost::renewMonsters()
{
  if (GameLogic* logic = GameLogic::getInstance()) (void)logic->renewMonsters([this](const cocos2d::Vec2& cell) { showCover(cell); });
}

TileData* PlotStepHost::findObjectTileById(int objectId) const { return MapManager::getInstance()->findTileByObjectId(objectId); }

void PlotStepHost::panCameraTo(const cocos2d::Vec2& cell)
{
  GameLayer* layer = GameLayer::getInstance();
  CameraLayer* camera = layer ? layer->getCameraLayer() : nullptr;
  if (camera) camera->moveCameraToEventTarget(MapManager::getInstance()->getCenteringOffset(cell), 1.0f, 0.1f);
}

void PlotStepHost::shakeView()
{
  // In the dungeon the camera shakes the map; elsewhere (the camp, the hub maps) the town view shakes.
  if (inDungeon()) {
    GameLayer* layer = GameLayer::getInstance();
    CameraLayer* camera = layer ? layer->getCameraLayer() : nullptr;
    if (camera) {
      camera->shakeScreen(kShakes, kShakeAmplitude, nullptr);
    } else {
      cocos2d::log("event: the dungeon camera for the shake not found");
    }
  } else if (campView().shake) {
    campView().shake(kShakes, kShakeAmplitude);
  } else {
    notAvailable("the camp view's shake", kShakes);
  }
}

void PlotStepHost::stopCampDrags()
{
  // Each callback of the struct is tested on its own, as an installed view may still leave one of
  // them empty.
  if (!campView().stopRingDrags) return notAvailable("the camp's ring", 0);
  campView().stopRingDrags();
}

void PlotStepHost::walkHeroTo(const cocos2d::Vec2& cell, float seconds)
{
  GameLayer* layer = GameLayer::getInstance();
  if (GameUiLayer* ui = layer ? layer->getUiLayer() : nullptr) {
    ui->gotoPosition(cell, seconds);
  } else {
    cocos2d::log("event: no dungeon screen walks the hero to %d,%d", static_cast<int>(cell.x), static_cast<int>(cell.y));
  }
}

void PlotStepHost::showCover(const cocos2d::Vec2& cell) { VornEventManager::getInstance()->showCommonCoverLoopOne(cell); }

void PlotStepHost::setCampView(CampView view) { campView() = std::move(view); }

void PlotStepHost::setMiniGameOpener(MiniGameOpener opener) { miniGameOpener() = std::move(opener); }

bool PlotStepHost::openMiniGame(int refreshType)
{
  if (miniGameOpener()) return miniGameOpener()(refreshType);
  cocos2d::log("event: no mini-game is installed (%d)", refreshType);
  return false;
}

int PlotStepHost::runMode() const { return GameController::getInstance()->getChooseVornMode(); }

void PlotStepHost::addGold(int amount) { GameController::getInstance()->addGold(runMode(), amount); }


void PlotStepHost::addDiamonds(int amount) { GameController::getInstance()->addDiamond(amount); }

void PlotStepHost::addEndlessScore(int amount) { GameController::getInstance()->addEndlessScore(amount); }

// Reads the extra from the hero data in use, but only while the game logic has a hero; without the
// hero or the data it is 0.
int PlotStepHost::coinExtra() const
{
  const HeroData* data = playHero() ? HeroManager::getInstance()->getUseData() : nullptr;
  return data ? data->coin_extra : 0;
}

// True means that the opening is queued, not that a treasure appears: the award index is looked up
// only when the delay ends, and an unknown one is logged then without reaching the caller.
bool PlotStepHost::openEventTreasure(const cocos2d::Vec2& cell, int awardIndex, int stepType, float delay, bool overFloorObject)
{
  GameLayer* layer = GameLayer::getInstance();
  MapLayer* map = layer ? layer->getMapLayer() : nullptr;
  if (!map) {
    cocos2d::log("event: the floor's map layer is not found for award treasure %d", awardIndex);
    return false;
  }
  // The treasure is made, placed and opened when its turn comes; the goods reach the bag then.
  auto open = [map, cell, awardIndex, stepType, overFloorObject] {
    TreasureItem* treasure = TreasureItemManager::getInstance()->createEventTreasureItem(awardIndex);
    if (!treasure) {
      cocos2d::log("event: award treasure %d is not found", awardIndex);
      return;
    }
    // Steps 31 to 33 are the award's source: items, anything, equipment.
    treasure->setSourceType(stepType);
    treasure->setVec(cell);
    const cocos2d::Vec2 centre = MapManager::getInstance()->cellToPosition(cell);
    treasure->setPosition(centre.x, centre.y - kTreasureDrop);
    // Depth falls as y rises, so a treasure lower on the screen draws in front of one higher up:
    // at y 100 it gets 99900, at y 300 only 99700. The position must be set first, because the
    // depth is read from it, the drop included.
    map->addChild(treasure, overFloorObject ? kFloorObjectDepth - static_cast<int>(treasure->getPositionY()) : 10);
    treasure->openIt(nullptr);
  };
  // The map layer runs the action itself, so the raw map pointer in the closure is used only while
  // that layer lives; a layer removed with cleanup drops the pending treasure.
  map->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay), cocos2d::CallFunc::create(open), nullptr));
  return true;
}

// The work belongs to the scene that runs now. If that scene is replaced before the seconds are
// over, its actions are stopped and the work never runs.
void PlotStepHost::runLater(float seconds, std::function<void()> work)
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) {
    cocos2d::log("event: no running scene is found for a step %.1f s later", seconds);
    return;
  }
  scene->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(seconds), cocos2d::CallFunc::create(std::move(work)), nullptr));
}

namespace {
PlotStepHost::RewardQueue& rewardQueue()
{
  static PlotStepHost::RewardQueue queue;
  return queue;
}
}  // namespace

void PlotStepHost::setRewardQueue(RewardQueue queue) { rewardQueue() = std::move(queue); }

namespace {
PlotStepHost::CurrencyQueue& currencyQueue()
{
  static PlotStepHost::CurrencyQueue queue;
  return queue;
}
}  // namespace

void PlotStepHost::setCurrencyQueue(CurrencyQueue queue) { currencyQueue() = std::move(queue); }

// Both amounts travel in one call, so they form a single reward. Without a queue neither is
// credited, and the false answer is how the caller learns of it.
bool PlotStepHost::queueCurrencyReward(int gold, int petBooks)
{
  if (!currencyQueue()) {
    cocos2d::log("event: the reward queue for %d gold and %d pet books not found", gold, petBooks);
    return false;
  }
  currencyQueue()(gold, petBooks);
  return true;
}

// Goes from award index to pool, from pool to a rolled goods id, and from the id to goods made for
// the main mode, whatever mode is chosen at the time. A zero at either of the first two stages
// skips the next lookup and ends in the same log line and a false answer.
bool PlotStepHost::grantCampEventAward(int awardIndex)
{
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  const int pool = treasures->createTownsEventPrizePoolId(awardIndex);
  // The index names a prize id: a prize pool, or an award pool for ids 8000000 to 8999999.
  const int goodsId = pool == 0 ? 0 : treasures->rollGoodsId(kCampMode, std::to_string(pool), false);
  GoodsData* goods = goodsId == 0 ? nullptr : EquipmentManager::getInstance()->createGoodsData(kCampMode, goodsId, true, false);
  if (!goods) {
    cocos2d::log("event: the goods of the camp's event award %d are not found", awardIndex);
    return false;
  }
  if (!rewardQueue()) {
    cocos2d::log("event: the camp's reward queue is not found for goods %d", goodsId);
    return false;
  }
  // The goods are made ready before the hand-over, because the queue may use them inside the call;
  // nothing here touches them afterwards.
  goods->changeHaveNum(1);
  goods->setGoldPoint(true);
  rewardQueue()(goods);
  return true;
}

// An absent item and a refused reduction both give false. The item bar is refreshed only in the
// dungeon and only after the count has changed; a missing layer skips the refresh, yet the answer
// stays true because the item was taken.
bool PlotStepHost::takeItem(int goodsId)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  ItemData* item = goods->findItemData(runMode(), goodsId, false);
  if (!item || !goods->reduceItem(item, 1)) return false;
  GameLayer* layer = GameLayer::getInstance();
  if (inDungeon() && layer && layer->getGameItemLayer()) layer->getGameItemLayer()->updateItemCounts();
  return true;
}

void PlotStepHost::showRewardPopup(int currencyKind, int amount)
{
  // The kind is the reward dialog's view index; the amount was granted already.
  const std::vector<int>& currencies = MultifunctionControlManager::currencyIds();
  // The check stands before the cast to size_t, where a negative kind would turn into a huge
  // index.
  if (currencyKind < 0 || currencyKind >= static_cast<int>(currencies.size())) {
    cocos2d::log("event: no reward dialog shows currency kind %d", currencyKind);
    return;
  }
  MultifunctionControlManager::getInstance()->getRewardAndView(
      std::to_string(currencies[static_cast<size_t>(currencyKind)]) + "," + std::to_string(amount), nullptr, false,
      MultifunctionControlManager::kViewOnly, false);
}

bool PlotStepHost::hasHero() const { return playHero() != nullptr; }

// A 0 here can also mean that there is no hero at all; hasHero tells the cases apart. The getters
// for maximum and mana below answer in the same way.
int PlotStepHost::heroHp() const { return playHero() ? playHero()->getHp() : 0; }

int PlotStepHost::heroMaxHp() const { return playHero() ? playHero()->getMaxHp() : 0; }

int PlotStepHost::heroMp() const { return playHero() ? playHero()->getMp() : 0; }

int PlotStepHost::heroMaxMp() const { return playHero() ? playHero()->getMaxMp() : 0; }

void PlotStepHost::healHero(int amount)
{
  if (Hero* hero = playHero()) (void)hero->changeHp(static_cast<float>(amount), false, true);
}

void PlotStepHost::hurtHero(int damage)
{
  if (Hero* hero = playHero()) (void)hero->beAttack(damage, -999, 3, 0, false);
}

void PlotStepHost::changeHeroMp(int amount)
{
  if (Hero* hero = playHero()) (void)hero->changeMp(amount, false, true);
}

// Kind 0 is changed to 6 on the way and other kinds pass through: a gain of kind 0 and amount 50
// reaches the hero as 6 and 50.
void PlotStepHost::showHeroGain(int kind, int amount)
{
  if (Hero* hero = playHero()) hero->runAddAttrBuff(kind == 0 ? kGoldGainKind : kind, amount);
}

void PlotStepHost::addBuff(int buffId) { VornBuffManager::getInstance()->addBuff(buffId); }

void PlotStepHost::pauseHeroForEvent()
{
  // The tap path ends here; the camera's pan that follows hands control back at its end.
  GameLayer* layer = GameLayer::getInstance();
  if (layer && layer->getUiLayer()) layer->getUiLayer()->clearMovePath();
  Hero* hero = GameLogic::getInstance()->getHero();
  // The hero is paused only when a camera exists, since the camera's pan gives control back and
  // without one nothing here would end the pause. A fighting hero is not paused, though the tapped
  // path has already been cleared by then.
  if (layer && layer->getCameraLayer() && hero && hero->getHeroStatus() != Hero::kFighting) hero->pauseForEvent();
}

// Asks first and leaves the rest to the answer; declining does nothing. The accepting callback
// holds this, so the host has to outlive the open question, and it looks the hero up again when
// the answer comes. The exit reason is stored before backTown so that it is in place while the run
// ends; the sound follows only when backTown returns true.
void PlotStepHost::sendHeroHome()
{
  TipsLayer* ask = TipsLayer::createNormal(
      LocalString::getLocalString("700015"), "",
      [this]() {
        AnalyticsManager::getInstance()->exitKind = kExitByEvent;
        Hero* hero = playHero();
        if (hero && hero->backTown(nullptr, false)) playSound(103);
      },
      [] {}, "CENTER");
  if (!ask) {
    cocos2d::log("event: the way-home question is not found");
    return;
  }
  ask->setName(kHomeQuestionName);
  ask->show();
}

// The tip has separate places for a plain value and an amount. The type decides which one is
// filled, the other being 0: gold with 50 passes 0 and 50, while a type other than gold or
// diamonds with 7 passes 7 and 0.
void PlotStepHost::floatTip(int type, int value)
{
  const auto kind = static_cast<TipsFlutterType>(type);
  const bool amount = kind == TipsFlutterType::GOLD || kind == TipsFlutterType::DIAMOND;
  TipsFlutterManager::getInstance()->addNormal(kind, amount ? 0 : value, amount ? value : 0, "");
}

void PlotStepHost::playSound(int effectId) { (void)SoundController::PlaySoundWithType(effectId); }

int PlotStepHost::crackStabilizerNumber() const { return CompetenceManager::getInstance()->getCrackStabilizerNumber(); }

// The parameter hides the method of the same name in this body, so the choice of tables follows
// the caller's argument, not the current location.
void PlotStepHost::obtainPet(int petId, bool inDungeon)
{
  // In a run the pet goes into the run's copy of the pet tables.
  if (!PetManager::getInstance()->obtainPet(petId, inDungeon)) cocos2d::log("event: no pet %d to give", petId);
}

int PlotStepHost::ownedPetCount() const { return PetManager::getInstance()->getPetCount(); }

void PlotStepHost::setCampTasks(CampTasks tasks) { campTasks() = std::move(tasks); }

void PlotStepHost::removeNewTask(const std::string& missionKey)
{
  if (!campTasks().removeNewTask) {
    cocos2d::log("event: no camp task list is installed (%s)", missionKey.c_str());
    return;
  }
  campTasks().removeNewTask(missionKey);
}

namespace {
PlotStepHost::ComicPages& comicPages()
{
  static PlotStepHost::ComicPages pages;
  return pages;
}
}  // namespace

void PlotStepHost::setComicPages(ComicPages pages) { comicPages() = std::move(pages); }

void PlotStepHost::collectComic(int comicId)
{
  // Collecting and showing are tested separately, so either can work while the other is not
  // installed.
  if (!comicPages().collect) return notAvailable("the comic collection", comicId);
  comicPages().collect(comicId);
}

void PlotStepHost::showComic(int comicId)
{
  if (!comicPages().show) return notAvailable("the comic page", comicId);
  comicPages().show(comicId);
}

void PlotStepHost::completeComicAchievement() { ActorDeeds::get().comicAchievementCompleted(); }

void PlotStepHost::updateNpcTasks(int stepType, int value)
{
  if (!campTasks().updateNpcTasks) return notAvailable("the camp's NPC task step", stepType);
  campTasks().updateNpcTasks(stepType, value);
}

void PlotStepHost::removeNpcTask(int npcList, int taskId)
{
  if (!campTasks().removeNpcTask) return notAvailable("the camp's NPC task list", npcList);
  campTasks().removeNpcTask(npcList, taskId);
}

void PlotStepHost::setSurveyFlag(int value) { GameController::getInstance()->setPelmoraInvestigation(value); }

void PlotStepHost::setCurrentFloor(int floor) { GameController::getInstance()->setCurrentFloor(floor); }

// A refusal by the route is only logged, so the caller does not learn that the scene change did
// not start.
void PlotStepHost::changeScene(int loadingType)
{
  if (!SceneRoute::goToLoading(loadingType)) notAvailable("the loading scene of the event", loadingType);
}

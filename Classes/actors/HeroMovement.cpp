// The dungeon hero's steps from cell to cell, what each step runs into, and the way on and off a
// floor.
#include "actors/DamageLayer.h"
#include "actors/FightScene.h"
#include "actors/FloorInteractions.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/VornBuffManager.h"
#include "data/RandomSource.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/generation/BackRoomBuilder.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/events/EventDialogOpener.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentSuitData.h"
#include "modes/AdventureLicenseManager.h"
#include "quests/ActivityManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "pets/PetLink.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <string>

namespace {

constexpr int kStepActionTag = 1;
constexpr float kDefaultMoveTime = 0.25f;
constexpr float kStandDrop = 20.0f;
constexpr float kBackStepTime = 0.15f;
constexpr int kMoveTrack = 1;
constexpr int kIdleTrack = 2;
constexpr int kAnimMove = 1;
constexpr int kAnimIdle = 2;
constexpr int kGuideFloor = 5;
constexpr int kMonsterGuide = 1000010;
constexpr int kBackRoomEntrance = 1;
constexpr int kBackRoomSound = 101;
constexpr int kPortalSound = 103;
constexpr int kRelict = 71;
constexpr int kTreasureBuffSuit = 569;
constexpr int kWalkingTreasureKind = 2006;

bool isOneOf(int value, std::initializer_list<int> values)
{
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

GameUiLayer* hud()
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getUiLayer() : nullptr;
}

void showTouchControls()
{
  if (GameUiLayer* ui = hud()) ui->showTouchControls();
}

void resetTouchControls()
{
  if (GameUiLayer* ui = hud()) ui->resetTouchControls();
}

void clearMovePath()
{
  if (GameUiLayer* ui = hud()) ui->clearMovePath();
}

// Every occupant 71 of the floor is triggered (none counts as all).
bool areAllType71Triggered()
{
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  if (!data) return true;
  for (const TileData* tile : data->tiles) {
    if (tile->occupyType == kRelict && !tile->isTriggered) return false;
  }
  return true;
}

// The suit effects of kind 569 grant their buffs.
void grantTreasureSuitBuffs(const cocos2d::Vector<EquipmentSuitData*>& suits)
{
  for (EquipmentSuitData* suit : suits) {
    if (suit->type == kTreasureBuffSuit && suit->buffId != 0) VornBuffManager::getInstance()->addBuff(suit->buffId);
  }
}

}  // namespace

// --- Status and timing ---

void Hero::setStatus(int status)
{
  const int old = _heroStatus;
  _heroStatus = status;
  if (status != kFighting) _attackBonus = 0;
  if (_isPlayHero && (old != status || _lastDirection != _direction)) isAccelerateEffectAndCreate(_direction);
}

bool Hero::canMove() const { return !isOneOf(_heroStatus, {kPaused, kFighting, kEscaping, kLeaving, kReturning, kTransforming}); }

bool Hero::canAct() const { return !isOneOf(_heroStatus, {kPaused, kFighting, kEscaping, kLeaving, kDead, kTransforming}); }

bool Hero::isBusy() const { return isOneOf(_heroStatus, {kPaused, kFighting, kDead}); }

float Hero::getMoveTime()
{
  const float t = VornBuffManager::getInstance()->getMoveTime();
  return std::fabs(t) > 1e-6f ? t : kDefaultMoveTime;
}

cocos2d::Vec2 Hero::getCellStandPosition(const cocos2d::Vec2& cell) const
{
  return FightScene::get().cellStandPosition(cell) - cocos2d::Vec2(0.0f, kStandDrop);
}

// --- A step ---

int Hero::tryStep(int direction, int controlMode)
{
  if (!canMove() || _heroStatus == kDead || _collisionBusy) return 0;
  _collisionBusy = true;
  if (hasPendingCountSkill() && (controlMode == 0 || controlMode == 2)) {
    static constexpr int kOpposite[] = {1, 0, 3, 2};
    if (direction >= 0 && direction <= 3) direction = kOpposite[direction];
  }
  if (direction < 0 || direction > 3) {
    _collisionBusy = false;
    return 0;
  }
  const cocos2d::Vec2 target = MapManager::stepCell(_vec, direction, 1);
  const float t = getMoveTime();
  const int r = enterVec(target, direction, t);
  // The tavern and event maps (their loading types) are not built: the per-step effects always run.
  if (r == 1) {
    tickStepTriggerSkills();
    if (countCellForStepEffects(_vec)) clearMovePath();
    VornBuffManager* buffs = VornBuffManager::getInstance();
    buffs->applyStepHealEffects();
    buffs->onTrigger(1);
  }
  _collisionBusy = false;
  if (_heroStatus == kFighting) return 2;
  return r == 2 ? 1 : r;
}

void Hero::setKeepMoving(bool keep)
{
  _keepMoving = keep;
  if (keep) {
    _isMoving = true;
    return;
  }
  if (!_isMoving && _heroStatus == kMoving) {
    runIdle();
    if (canAct()) setStatus(kReady);
  }
  _isMoving = false;
}

int Hero::enterVec(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  MapManager* model = MapManager::getInstance();
  TileData* tile = model->getTileData(cell);
  if (!tile) return 0;
  const MapData* data = model->enterFloor(0);
  if (tile->backRoomType == kBackRoomEntrance || (data && cell == data->backRoomDoor && tile->backRoomType != 0)) {
    BackRoomBuilder builder(*model, *RandomSource::getInstance());
    if (builder.openBackRoom()) {
      if (CameraLayer* camera = CameraLayer::getInstance()) camera->shake(0.3f, 8);
      (void)SoundController::PlaySoundWithType(kBackRoomSound);
      // The back-room achievement is counted by the achievements work.
    }
    tile = model->getTileData(cell);
    if (!tile) return 0;
  }
  int r = 0;
  if (tile->type == TILE_GROUND || tile->type == TILE_ENTRANCE) {
    r = handleCollision(tile, direction, moveTime);
  } else if (tile->type == TILE_EXIT) {
    r = 2;
    setDirection(direction);
    runIdle();
    if (areAllType71Triggered()) {
      proceedDownstairs(cell, direction, moveTime);
    } else {
      setStatus(kLeaving);
      auto* dialog = TipsLayer::createNormal(
          LocalString::getLocalString("521252"), "", [this, cell, direction, moveTime] { handleExit(cell, direction, moveTime); },
          [this] {
            setStatus(kReady);
            runIdle();
            showTouchControls();
          },
          "CENTER");
      dialog->setName("StairsDialog");
      dialog->show();
    }
  } else {
    setKeepMoving(false);
    if (_heroStatus != kReady) {
      runIdle();
      setStatus(kReady);
    } else {
      setDirection(direction);
      runIdle();
    }
  }
  if (GameLayer* layer = GameLayer::getInstance()) {
    if (_heroStatus == kFighting) {
      const cocos2d::Vec2 offset = direction == 2 ? cocos2d::Vec2(-13.0f, 0.0f) : direction == 3 ? cocos2d::Vec2(13.0f, 0.0f) : cocos2d::Vec2::ZERO;
      layer->focusOnCell(_fightCell, offset);
    } else {
      layer->moveMaps();
    }
  }
  if (r == 1) {
    const cocos2d::Vec2 tileCell = tile->getCell();
    runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(moveTime / 2),
                                        cocos2d::CallFunc::create([this] { handleTriggerObjects(_vec, true); }),
                                        cocos2d::DelayTime::create(moveTime / 2 - 0.01f),
                                        cocos2d::CallFunc::create([this, tileCell, direction, moveTime] {
                                          handleCollisionTrigger(MapManager::getInstance()->getTileData(tileCell), direction, moveTime);
                                          FightScene::get().heroTookCell(tileCell);
                                        }),
                                        nullptr));
  }
  return r;
}

int Hero::handleCollision(TileData* tile, int direction, float moveTime)
{
  GameLogic* logic = GameLogic::getInstance();
  const cocos2d::Vec2 cell = tile->getCell();
  const int occupy = tile->occupyType;
  const auto walk = [&] {
    moveTo(direction, cell, moveTime);
    setStatus(kMoving);
    return 1;
  };
  const auto face = [&] {
    if (_heroStatus != kReady) {
      faceDirection(direction);
      runIdle();
      setStatus(kReady);
    } else if (_direction != direction) {
      faceDirection(direction);
      runIdle();
    }
  };
  const auto fight = [&](MonsterBase* monster) {
    if (!monster || !monster->isAlive()) return walk();
    handleAttack(cell, direction, monster);
    return 2;
  };

  if (isOneOf(occupy, {OCCUPY_MONSTER, OCCUPY_BOSS, OCCUPY_EVENT_MONSTER})) return fight(logic->getMonsterAtCell(cell));
  if (occupy == 2 || occupy == OCCUPY_BOSS_PART) {
    EventObject* part = logic->getEventObjectAtCell(cell);
    MonsterBase* monster = part && !part->getCells().empty() ? logic->getMonsterAtCell(part->getCells().front()) : nullptr;
    return fight(monster);
  }
  if (occupy == OCCUPY_ITEM) {
    TreasureItem* treasure = logic->getTreasureAtCell(cell);
    if (!treasure) return walk();
    setDirection(direction);
    runIdle();
    setStatus(kReady);
    if (!tile->isTriggered) {
      const int kind = treasure->getType();
      const cocos2d::Vector<EquipmentSuitData*> suits = _suits;
      treasure->openIt([suits](bool granted) {
        // The cheer of the hero comes with its buff animations.
        if (granted) grantTreasureSuitBuffs(suits);
      });
      if (kind != kWalkingTreasureKind) grantTreasureSuitBuffs(_suits);
      ActivityManager::getInstance()->addActivityProgress(3, kind, 1);
    }
    clearMovePath();
    return 0;
  }
  if (isOneOf(occupy, {OCCUPY_COIN, OCCUPY_RUNE, OCCUPY_ESSENCE})) {
    walk();
    TreasureItem* treasure = logic->getTreasureAtCell(cell);
    if (treasure && !tile->isTriggered) {
      treasure->openIt(nullptr);
    }
    return 1;
  }
  if (occupy == OCCUPY_EVENT_DIALOGUE && EventDialogOpener::openAtCell(cell)) {
    face();
    clearMovePath();
    return 0;
  }
  if (isOneOf(occupy, {7, 16, 35, 36, 38, 41, 45, 47, 49, 54, 55, 56, 57, 58, 69, 71, 101})) {
    face();
    if (!tile->isTriggered || occupy == 69) FloorInteractions::get().triggerNpc(cell, _vec.x <= cell.x ? 3 : 2);
    clearMovePath();
    return 0;
  }
  if (isOneOf(occupy, {8, 17, 37, 39, 42, 46, 48, 50, 70, 72})) {
    face();
    if (!tile->isTriggered && !tile->relatedCoordinates.empty()) {
      const cocos2d::Vec2 main = tile->relatedCoordinates.front();
      FloorInteractions::get().triggerNpc(main, _vec.x < main.x ? 3 : 2);
    }
    clearMovePath();
    return 0;
  }
  if (occupy == OCCUPY_STORY) {
    face();
    if (!tile->isTriggered) FloorInteractions::get().triggerDrama(cell);
    return 0;
  }
  if (isOneOf(occupy, {6, 9, 12, 13, 33, 34, 40, 43, 44, 53}) || (occupy >= 18 && occupy <= 28)) {
    face();
    return 0;
  }
  return walk();
}

void Hero::handleCollisionTrigger(TileData* tile, int /*direction*/, float /*moveTime*/)
{
  if (!tile) return;
  triggerGuide(tile->getCell());
  const int occupy = tile->occupyType;
  if (isOneOf(occupy, {30, 31, 62, 63, 64, 65, 66, 68})) {
    if (EventObject* object = GameLogic::getInstance()->getEventObjectAtCell(tile->getCell())) {
      FloorInteractions::get().trigerEventObject(object);
    }
  } else if (occupy == 67) {
    setStatus(kReady);
    (void)SoundController::PlaySoundWithType(kPortalSound);
    // The explorer's reward waits in the explorer record: a full bag loses nothing here.
    (void)backTown(nullptr, false);
  }
}

void Hero::moveTo(int direction, const cocos2d::Vec2& cell, float moveTime)
{
  if (_vec == cell) return;
  setVec(cell);
  faceDirection(direction);
  setKeepMoving(true);
  const cocos2d::Vec2 point = getCellStandPosition(cell);
  stopActionByTag(kStepActionTag);
  auto* step = cocos2d::Sequence::create(cocos2d::MoveTo::create(moveTime, point), cocos2d::CallFunc::create([this, point] {
                                           setPosition(point);
                                           if (!_keepMoving) {
                                             runIdle();
                                             if (canAct()) setStatus(kReady);
                                           }
                                           _isMoving = false;
                                         }),
                                         nullptr);
  step->setTag(kStepActionTag);
  runAction(step);
}

void Hero::faceDirection(int direction)
{
  bool changed = direction != _direction;
  spine::SkeletonAnimation* before = _currentSkeleton;
  setDirection(direction);
  if (_currentSkeleton != before) changed = true;
  if (canMove() && (_animationState != kAnimMove || changed)) {
    _animationState = -1;
    runMove(1.0f);
  }
}

void Hero::runMove(float timeScale)
{
  if (_isPlayHero) PetLink::heroWalks(timeScale);
  if (!_currentSkeleton) return;
  _currentSkeleton->setTimeScale(timeScale);
  if (_animationState == kAnimMove) return;
  cocos2d::log("Hero::runMove timeScale: %f", timeScale);
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  _animationState = kAnimMove;
  _currentSkeleton->setAnimation(kMoveTrack, "move", true);
}

void Hero::runIdle()
{
  if (_isPlayHero) PetLink::heroIdles();
  if (_animationState == kAnimIdle || !_currentSkeleton) return;
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  _currentSkeleton->setTimeScale(1.0f);
  _animationState = kAnimIdle;
  _currentSkeleton->setAnimation(kIdleTrack, "idle", true);
}

// --- Speed-up effect ---

void Hero::isAccelerateEffectAndCreate(int direction)
{
  const float mt = VornBuffManager::getInstance()->getMoveTime();
  if (!(std::fabs(mt) > 1e-6f && mt < kDefaultMoveTime)) {
    removeAccelerateEffect();
    return;
  }
  _lastDirection = direction;
  if (!_accelerateEffect) {
    auto* effect = spine::SkeletonAnimation::createWithFile("event_move_speed_up.json", "event_move_speed_up.atlas", _heroScale);
    if (!effect) return;
    effect->setName("AccelerateEffect");
    addChild(effect, 0);
    _accelerateEffect = effect;
    effect->setCompleteListener([this](int track, int) {
      if (track == 2) removeAccelerateEffect();
    });
  }
  static const char* const kNames[4][3] = {
      {"up_start", "up", "up_end"}, {"down_start", "down", "down_end"}, {"right_start", "right", "right_end"}, {"left_start", "left", "left_end"}};
  const int d = direction >= 0 && direction <= 3 ? direction : 1;
  auto* effect = static_cast<spine::SkeletonAnimation*>(_accelerateEffect);
  effect->setToSetupPose();
  effect->setTimeScale(kDefaultMoveTime / mt);
  effect->stopAllActions();
  effect->clearTracks();
  effect->setLocalZOrder(d == 0 ? 2 : 0);
  if (_heroStatus == kMoving) {
    effect->setAnimation(1, kNames[d][0], false);
    effect->addAnimation(3, kNames[d][1], true, 0.0f);
  } else {
    effect->setAnimation(2, kNames[d][2], true);
  }
}

void Hero::removeAccelerateEffect()
{
  if (!_accelerateEffect) return;
  cocos2d::Node* effect = _accelerateEffect;
  _accelerateEffect = nullptr;
  effect->setVisible(false);
  effect->removeFromParent();
}

// --- Step back and guide ---

void Hero::backMove()
{
  cocos2d::Vec2 cell = _vec;
  int direction = -1;
  switch (_direction) {
    case 0: cell.y -= 1; direction = 1; break;
    case 1: cell.y += 1; direction = 0; break;
    case 2: cell.x -= 1; direction = 3; break;
    case 3: cell.x += 1; direction = 2; break;
    default: return;
  }
  moveTo(direction, cell, kBackStepTime);
  setKeepMoving(false);
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kBackStepTime), cocos2d::CallFunc::create([this] {
                                        setStatus(kReady);
                                        handleTriggerObjects(_vec, false);
                                        FightScene::get().heroSteppedBack(_vec);
                                      }),
                                      nullptr));
  if (GameLayer* layer = GameLayer::getInstance()) layer->moveMaps();
}

void Hero::triggerGuide(const cocos2d::Vec2& cell)
{
  // The guide flags are not stored yet: the hint's flag reads as clear.
  if (GameController::getInstance()->getCurrentFloor() != kGuideFloor) return;
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  MonsterBase* found = nullptr;
  for (int dx = -2; dx <= 2 && !found; ++dx) {
    for (int dy = -2; dy <= 2 && !found; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const cocos2d::Vec2 near(cell.x + dx, cell.y + dy);
      TileData* tile = model->getTileData(near);
      if (!tile || tile->occupyType != OCCUPY_MONSTER) continue;
      MonsterBase* monster = logic->getMonsterAtCell(near);
      if (monster && monster->getMonsterState() != 0) found = monster;
    }
  }
  if (!found) return;
  // Each hint its own key; a count, not the clock, so runs of one seed schedule alike.
  static unsigned hintCount = 0;
  const cocos2d::Vec2 monsterCell = found->getVec();
  scheduleOnce(
      [monsterCell](float) {
        // Looked up again: the monster may have gone in the meantime.
        MonsterBase* monster = GameLogic::getInstance()->getMonsterAtCell(monsterCell);
        if (!monster || !monster->getParent()) return;
        const cocos2d::Vec2 point = monster->getParent()->convertToWorldSpace(monster->getPosition() + cocos2d::Vec2(0.0f, 60.0f));
        FloorInteractions::get().showGuide(kMonsterGuide, point);
      },
      0.01f, "hero_triggerGuide_" + std::to_string(++hintCount));
}

// --- Leaving and arriving ---

void Hero::proceedDownstairs(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  GameController* game = GameController::getInstance();
  if (game->getChooseVornMode() == 5 && !GameLogic::getInstance()->getMonsterVec().empty()) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString("5193322"));
    return;
  }
  resetTouchControls();
  setStatus(kLeaving);
  if (game->getChooseVornMode() != 5 && DownstairsChoiceLayer::offer([this, cell, direction, moveTime] { handleExit(cell, direction, moveTime); },
                                   [this] {
                                     setStatus(kReady);
                                     runIdle();
                                     showTouchControls();
                                   })) {
    return;
  }
  setStatus(kReady);
  if (game->getShowNextFloorStage()) {
    resetTouchControls();
    setStatus(kLeaving);
    auto* dialog = TipsLayer::createNormal(
        LocalString::getLocalString("700016"), "", [this, cell, direction, moveTime] { handleExit(cell, direction, moveTime); },
        [this] {
          setStatus(kReady);
          runIdle();
          showTouchControls();
        },
        "CENTER");
    dialog->setName("NextFloorDialog");
    dialog->show();
    return;
  }
  handleExit(cell, direction, moveTime);
}

void Hero::handleExit(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  if (direction != -1) {
    moveTo(direction, cell, moveTime);
    runMove(1.0f);
  }
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(std::max(0.0f, moveTime)), cocos2d::CallFunc::create([this] {
                                        runIdle();
                                        setKeepMoving(false);
                                        if (GameLayer* layer = GameLayer::getInstance()) {
                                          if (GameHazeLayer* haze = layer->getHazeLayer()) haze->removeViewReduce();
                                        }
                                        stopAllActions();
                                        leaveFloor();
                                      }),
                                      nullptr));
  if (_damageLayer) {
    _damageLayer->removeFromParent();
    _damageLayer->release();
    _damageLayer = nullptr;
  }
  setStatus(kLeaving);
  if (GameUiLayer* ui = hud()) ui->disableControl();
}

void Hero::leaveFloor()
{
  setStatus(kLeaving);
  if (GameLayer* layer = GameLayer::getInstance()) layer->showSceneSwitch();
  VornBuffManager::getInstance()->removeUntimedBuffs();
  AdventureLicenseManager::getInstance()->addTaskProgress(4, 1, {});
}

void Hero::enterFloor(bool fromFloorChange)
{
  runIdle();
  GameController* game = GameController::getInstance();
  if (game->getLocation() == 2 && _heroStatus != kDead && getHp() <= 0) {
    die();
    return;
  }
  const int mode = game->getChooseVornMode();
  if (fromFloorChange && mode == 2) {
    const int f = game->getCurrentFloor();
    if ((f >= 1000 && f <= 1999) || (f >= 2000 && f <= 3999 && f != 2001)) {
      (void)changeHp(static_cast<float>(getMaxHp() / 2), false, true);
      (void)changeMp(getMaxMp() / 2, false, true);
    }
  }
  // The tavern and event maps are not built yet; a resumed run keeps what it had.
  if (!fromFloorChange && !game->getIsResumedRun()) {
    (void)changeHp(static_cast<float>(getMaxHp()), false, false);
    (void)changeMp(getMaxMp(), false, false);
  }
  handleTriggerObjects(_vec, true);
  handleCollisionTrigger(MapManager::getInstance()->getTileData(_vec), _direction, 0.0f);
  // The floor change ends the leaving of the floor before.
  if (_heroStatus == kLeaving) setStatus(kReady);
  if (GameUiLayer* ui = hud()) ui->enableControl();
}


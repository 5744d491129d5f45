// The dungeon hero's steps from cell to cell, what each step runs into, and the way on and off a
// floor.
#include "actors/ActorDeeds.h"
#include "actors/TaskEvents.h"
#include "actors/DamageLayer.h"
#include "actors/DungeonHud.h"
#include "actors/ExplorerReward.h"
#include "actors/FightScene.h"
#include "actors/FloorInteractions.h"
#include "actors/FloorView.h"
#include "actors/Hero.h"

#include "actors/HeroStatusBar.h"
#include "actors/HeroFloor.h"
#include "actors/MonsterBase.h"
#include "actors/PetCompanion.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentSuitData.h"
#include "services/AnalyticsManager.h"
#include "state/GameController.h"
#include "state/TimeFunctions.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <string>

namespace {

// moveTo stops a running step by this tag before starting the next. The arrival sequence queued by
// enterVec carries no tag, so stopping a step leaves it running.
constexpr int kStepActionTag = 1;
constexpr float kDefaultMoveTime = 0.25f;
constexpr float kStandDrop = 20.0f;
constexpr float kBackStepTime = 0.15f;
// Spine track numbers. They are separate from the two state values below, which go into
// _animationState.
constexpr int kMoveTrack = 1;
constexpr int kIdleTrack = 2;
constexpr int kAnimMove = 1;
constexpr int kAnimIdle = 2;
constexpr int kGuideFloor = 5;
constexpr int kMonsterGuide = 1000010;
constexpr int kBackRoomSound = 101;
// The opened back room shakes the view five times at this amplitude.
constexpr float kBackRoomShake = 5.0f;
constexpr int kPortalSound = 103;
constexpr int kExitByPortal = 5;
constexpr const char* kExplorerBagFullText = "1200006";
// Occupants of a cell (the floor tables' values) the step tells apart by name.
constexpr int kMonster = 1;
constexpr int kTreasure = 3;
constexpr int kCoin = 4;
constexpr int kRune = 5;
constexpr int kBoss = 10;
constexpr int kBossPart = 11;
constexpr int kEventMonster = 59;
constexpr int kStory = 61;
constexpr int kEssence = 100;
constexpr int kTreasureBuffSuit = 569;
constexpr int kWalkingTreasureKind = 2006;

// The occupant lists here hold a couple of dozen values at most, so a linear scan does.
bool isOneOf(int value, std::initializer_list<int> values)
{
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

void showTouchControls() { DungeonHud::get().showTouchControls(); }

void resetTouchControls() { DungeonHud::get().resetTouchControls(); }

void clearMovePath() { DungeonHud::get().clearMovePath(); }

// Every occupant 71 of the floor is triggered (none counts as all).
bool areAllType71Triggered() { return HeroFloor::get().areRelictsTriggered(); }

// The suit effects of kind 569 grant their buffs.
void grantTreasureSuitBuffs(const cocos2d::Vector<EquipmentSuitData*>& suits)
{
  for (EquipmentSuitData* suit : suits) {
    // A suit of this kind without a buff id (0) is passed over.
    if (suit->type == kTreasureBuffSuit && suit->buffId != 0) VornBuffManager::getInstance()->addBuff(suit->buffId);
  }
}

}  // namespace

// --- Status and timing ---

void Hero::setStatus(int status)
{
  // Kept because the notices below depend on the status being left as well as the new one.
  const int old = _heroStatus;
  _heroStatus = status;
  // Only a fight keeps its attack bonus and the skill shield.
  if (status != kFighting) {
    _attackBonus = 0;
    clearSkillShield();
  }
  // The item bar is redrawn on entering a fight and on leaving a fight or an escape. Setting
  // kFighting again redraws it too.
  if (status == kFighting || old == kFighting || old == kEscaping) DungeonHud::get().refreshItemBar();
  if (status == kMoving) DungeonHud::get().heroStartedWalking();
  if (status == kMoving) PetCompanion::get().heroSetOut(old == kFighting);
  // Ready shows the exit button and fighting hides it. Other statuses leave it as it was.
  if (_isPlayHero && (status == kFighting || status == kReady)) DungeonHud::get().showExitButton(status == kReady);
  if (_isPlayHero && (old != status || _lastDirection != _direction)) isAccelerateEffectAndCreate(_direction);
}

// kDead is not in this list, so tryStep tests for it separately. kReturning blocks walking but not
// canAct, which in turn does refuse a dead hero.
bool Hero::canMove() const { return !isOneOf(_heroStatus, {kPaused, kFighting, kEscaping, kLeaving, kReturning, kTransforming}); }

bool Hero::canAct() const { return !isOneOf(_heroStatus, {kPaused, kFighting, kEscaping, kLeaving, kDead, kTransforming}); }

bool Hero::isBusy() const { return isOneOf(_heroStatus, {kPaused, kFighting, kDead}); }

float Hero::getMoveTime()
{
  // A move time of zero from the buffs means no override and gives the default of 0.25 s. The
  // comparison uses a small tolerance because the value is a float.
  const float t = VornBuffManager::getInstance()->getMoveTime();
  return std::fabs(t) > 1e-6f ? t : kDefaultMoveTime;
}

// The hero's point lies 20 units below the stand position the fight scene gives for the cell.
// Slides aim here, so anything that places him by cell must use the same drop.
cocos2d::Vec2 Hero::getCellStandPosition(const cocos2d::Vec2& cell) const
{
  return FightScene::get().cellStandPosition(cell) - cocos2d::Vec2(0.0f, kStandDrop);
}

// --- A step ---

int Hero::tryStep(int direction, int controlMode)
{
  // _collisionBusy keeps a step from starting inside another one: a call made while this one is
  // still resolving gets 0.
  if (!canMove() || _heroStatus == kDead || _collisionBusy) return 0;
  _collisionBusy = true;
  // A pending count skill reverses the controls in modes 0 and 2: 0 swaps with 1 and 2 with 3, so
  // a push in direction 2 walks in direction 3.
  if (hasPendingCountSkill() && (controlMode == 0 || controlMode == 2)) {
    static constexpr int kOpposite[] = {1, 0, 3, 2};
    if (direction >= 0 && direction <= 3) direction = kOpposite[direction];
  }
  if (direction < 0 || direction > 3) {
    // Every return after the flag is set has to clear it, or all later steps would be refused.
    _collisionBusy = false;
    return 0;
  }
  const cocos2d::Vec2 target = HeroFloor::get().stepCell(_vec, direction);
  const float t = getMoveTime();
  const int r = enterVec(target, direction, t);
  // The tavern and the event maps walk without the per-step effects.
  const bool plainMap = !ZevuziDodOrazeru::getInstance()->inBar && !GameController::getInstance()->getIsSpecialFloor();
  // Only a real walk (1) counts as a step here. Bumping a wall, opening a treasure or starting a
  // fight ticks no skills and heals nothing.
  if (r == 1 && plainMap) {
    tickStepTriggerSkills();
    // _vec is already the new cell at this point, since moveTo updates it before the slide begins.
    if (countCellForStepEffects(_vec)) clearMovePath();
    VornBuffManager* buffs = VornBuffManager::getInstance();
    buffs->applyStepHealEffects();
    buffs->onTrigger(1);
  }
  _collisionBusy = false;
  // Callers see 0 for no step, 1 for a walk or an exit and 2 for a fight. enterVec's 2 covers both
  // fights and exits, so the status decides which it was, and an exit is turned into 1.
  if (_heroStatus == kFighting) return 2;
  return r == 2 ? 1 : r;
}

void Hero::setKeepMoving(bool keep)
{
  // _keepMoving says whether the hero should go on walking after the current step, and _isMoving
  // whether a slide is under way. On release during a slide only the flags drop, and the slide's
  // end callback brings him to idle. With no slide running, he idles here.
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

// Returns 0 when the hero stays where he is, 1 when he walks onto the cell, and 2 for a fight or
// an exit. Cells without a tile give 0 and leave status and camera alone.
int Hero::enterVec(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  HeroFloor& floor = HeroFloor::get();
  TileData* tile = floor.tileAt(cell);
  if (!tile) return 0;
  if (floor.cellOf(tile).opensBackRoom) {
    if (floor.openBackRoom()) {
      FloorView::get().shakeCamera(0.3f, kBackRoomShake);
      (void)SoundController::PlaySoundWithType(kBackRoomSound);
      ActorDeeds::get().backRoomOpened();
    }
    // Opening the back room may change what lies on this cell, so the tile is fetched again before
    // its ground is read.
    tile = floor.tileAt(cell);
    if (!tile) return 0;
  }
  const FloorCell::Ground ground = floor.cellOf(tile).ground;
  int r = 0;
  if (ground == FloorCell::Ground::Walkable) {
    r = handleCollision(tile, direction, moveTime);
  } else if (ground == FloorCell::Ground::Exit) {
    r = 2;
    setDirection(direction);
    runIdle();
    if (areAllType71Triggered()) {
      proceedDownstairs(cell, direction, moveTime);
    } else {
      // kLeaving makes canMove false, so no further step can start while the question is open.
      // Cancelling must set kReady again, or the hero would stay stuck. He has not moved onto the
      // exit yet; handleExit does that.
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
    // This call can itself set kReady when no slide is running, and the test below sees that new
    // status. The hero then turns towards the obstacle. If a slide is still under way, he only
    // goes idle and keeps his facing.
    setKeepMoving(false);
    if (_heroStatus != kReady) {
      runIdle();
      setStatus(kReady);
    } else {
      setDirection(direction);
      runIdle();
    }
  }
  if (_heroStatus == kFighting) {
    // The view centres on the fight cell, shifted by 13 units against the x direction of the
    // attack: -13 when attacking towards higher x (2), +13 towards lower x (3).
    const cocos2d::Vec2 offset = direction == 2 ? cocos2d::Vec2(-13.0f, 0.0f) : direction == 3 ? cocos2d::Vec2(13.0f, 0.0f) : cocos2d::Vec2::ZERO;
    FloorView::get().focusOnCell(_fightCell, offset);
  } else {
    FloorView::get().followHero();
  }
  if (r == 1) {
    const cocos2d::Vec2 tileCell = floor.cellOf(tile).cell;
    // Objects around the new cell are triggered halfway through the step and the arrival runs 0.01
    // s before its full time. With 0.25 s that is 0.125 s and then 0.115 s, so 0.24 s in all.
    // Fights and exits queue nothing here.
    runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(moveTime / 2),
                                        cocos2d::CallFunc::create([this] { handleTriggerObjects(_vec, true); }),
                                        cocos2d::DelayTime::create(moveTime / 2 - 0.01f),
                                        cocos2d::CallFunc::create([this, tileCell, direction, moveTime] {
                                          SaveAction step;  // what the arrival sets off and the cell: one commit
                                          // The tile is looked up by its cell at this moment, not
                                          // kept as a pointer across the delay, since the floor
                                          // may have changed. A null result is handled by the
                                          // callee.
                                          handleCollisionTrigger(HeroFloor::get().tileAt(tileCell), direction, moveTime);
                                          FightScene::get().heroTookCell(tileCell);
                                        }),
                                        nullptr));
  }
  return r;
}

int Hero::handleCollision(TileData* tile, int direction, float moveTime)
{
  HeroFloor& floor = HeroFloor::get();
  // This is a copy, so the occupant and triggered values below stay as they were before the hero
  // moved or anything was opened.
  const FloorCell here = floor.cellOf(tile);
  const cocos2d::Vec2 cell = here.cell;
  const int occupy = here.occupant;
  const auto walk = [&] {
    // The move comes before the status: moveTo turns the hero first, so setStatus compares the new
    // direction when it updates the speed-up effect.
    moveTo(direction, cell, moveTime);
    setStatus(kMoving);
    return 1;
  };
  // Turns the hero towards the cell without entering it. faceDirection may start the walk
  // animation, so runIdle has to follow it. A ready hero already facing that way is left
  // untouched.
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
    // A monster that is gone or dead no longer blocks: the hero walks onto its cell.
    if (!monster || !monster->isAlive()) return walk();
    handleAttack(cell, direction, monster);
    return 2;
  };

  if (isOneOf(occupy, {kMonster, kBoss, kEventMonster})) return fight(floor.monsterAt(cell));
  // These occupants are further cells of a larger monster, so the monster is found through its
  // part and not by this cell.
  if (occupy == 2 || occupy == kBossPart) return fight(floor.monsterOfPartAt(cell));
  // Treasures are opened from the neighbouring cell. The hero stops and turns, and the result is 0
  // even when the treasure opens, so no step effects run. Without a treasure object the cell is
  // walked like an empty one.
  if (occupy == kTreasure) {
    TreasureItem* treasure = floor.treasureAt(cell);
    if (!treasure) return walk();
    setDirection(direction);
    runIdle();
    setStatus(kReady);
    if (!here.triggered) {
      const int kind = floor.treasureKind(treasure);
      // The callback may run later, so it gets its own list, which also retains the suits, and
      // grants by what was worn when the treasure was opened.
      const cocos2d::Vector<EquipmentSuitData*> suits = _suits;
      floor.openTreasure(treasure, [this, suits](bool granted) {
        if (!granted) return;
        runHappy();
        grantTreasureSuitBuffs(suits);
      });
      if (kind != kWalkingTreasureKind) grantTreasureSuitBuffs(_suits);
      TaskEvents::get().taskEvent(TaskEvents::kTreasureOpened, nullptr, treasure);
      ActorDeeds::get().treasureOpened(kind);
    }
    clearMovePath();
    return 0;
  }
  // Unlike treasures, these are picked up by walking over them: the step always happens, and one
  // already triggered is simply crossed.
  if (isOneOf(occupy, {kCoin, kRune, kEssence})) {
    walk();
    TreasureItem* treasure = floor.treasureAt(cell);
    if (treasure && !here.triggered) {
      floor.openTreasure(treasure, [this](bool granted) {
        if (granted) runHappy();
      });
    }
    return 1;
  }
  if (isOneOf(occupy, {7, 16, 35, 36, 38, 41, 45, 47, 49, 54, 55, 56, 57, 58, 69, 71, 101})) {
    face();
    // Occupant 69 answers every time, the others only until triggered. The last argument points
    // from the cell back towards the hero: from x = 4 to a cell at x = 5 it is 3, the direction of
    // falling x. Equal x also gives 3.
    if (!here.triggered || occupy == 69) FloorInteractions::get().triggerNpc(cell, _vec.x <= cell.x ? 3 : 2);
    clearMovePath();
    return 0;
  }
  if (isOneOf(occupy, {8, 17, 37, 39, 42, 46, 48, 50, 70, 72})) {
    face();
    // These cells belong to a larger object and pass the contact on to its first related cell.
    // Without a related cell the hero only turns. Here equal x gives 2, as the comparison is
    // strict.
    if (!here.triggered && here.hasRelated) {
      const cocos2d::Vec2 main = here.firstRelated;
      FloorInteractions::get().triggerNpc(main, _vec.x < main.x ? 3 : 2);
    }
    clearMovePath();
    return 0;
  }
  if (occupy == kStory) {
    face();
    if (!here.triggered) FloorInteractions::get().triggerDrama(cell);
    return 0;
  }
  // Plain obstacles: the hero turns to them and nothing is triggered.
  if (isOneOf(occupy, {6, 9, 12, 13, 33, 34, 40, 43, 44, 53}) || (occupy >= 18 && occupy <= 28)) {
    face();
    return 0;
  }
  // Everything else, an empty cell included, can be entered. Occupants such as 30, 62 or 67 pass
  // through here and act on arrival, in handleCollisionTrigger.
  return walk();
}

void Hero::handleCollisionTrigger(TileData* tile, int /*direction*/, float /*moveTime*/)
{
  // Runs at the end of a step and also from enterFloor for the cell the hero starts on, so the
  // tile can be null.
  if (!tile) return;
  const FloorCell here = HeroFloor::get().cellOf(tile);
  triggerGuide(here.cell);
  const int occupy = here.occupant;
  if (isOneOf(occupy, {30, 31, 62, 63, 64, 65, 66, 68})) {
    if (EventObject* object = HeroFloor::get().eventObjectAt(here.cell)) {
      FloorInteractions::get().trigerEventObject(object);
    }
  } else if (occupy == 67) {
    // The hero is made ready before the portal asks, which is why the cancel callback below has
    // nothing to restore.
    setStatus(kReady);
    (void)SoundController::PlaySoundWithType(kPortalSound);
    AnalyticsManager::getInstance()->exitKind = kExitByPortal;
    if (ExplorerReward::findLostToFullBag()) {
      // The portal warns that the explorer's find is lost; cancelling keeps the hero here.
      auto* ask = TipsLayer::createNormal(
          LocalString::getLocalString(kExplorerBagFullText), "", [this] { (void)backTown(nullptr, true); }, [] {}, "CENTER");
      if (ask) {
        ask->setName("PortalQuestion");
        ask->show();
      }
    } else {
      (void)backTown(nullptr, false);
    }
  }
}

void Hero::moveTo(int direction, const cocos2d::Vec2& cell, float moveTime)
{
  // A move to the hero's own cell does nothing: no turn, no slide and no end callback.
  if (_vec == cell) return;
  // The logical position changes at once and the sprite follows over moveTime. Code running during
  // the slide therefore already finds the hero on the new cell.
  setVec(cell);
  faceDirection(direction);
  setKeepMoving(true);
  const cocos2d::Vec2 point = getCellStandPosition(cell);
  // The end callback of a stopped step never runs. The new step's callback takes over snapping to
  // the point and clearing _isMoving.
  stopActionByTag(kStepActionTag);
  auto* step = cocos2d::Sequence::create(cocos2d::MoveTo::create(moveTime, point), cocos2d::CallFunc::create([this, point] {
                                           setPosition(point);
                                           // While _keepMoving holds, the walk animation and
                                           // kMoving carry on, so consecutive steps join without a
                                           // flicker of idle. canAct keeps a late callback from
                                           // overriding a status such as kLeaving or kFighting.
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
  // setDirection can switch to another skeleton, which is not playing the walk yet. Comparing the
  // pointers catches that even when the direction number stayed the same.
  spine::SkeletonAnimation* before = _currentSkeleton;
  setDirection(direction);
  if (_currentSkeleton != before) changed = true;
  if (canMove() && (_animationState != kAnimMove || changed)) {
    // The state is reset because runMove returns early when it believes the walk is already
    // playing.
    _animationState = -1;
    runMove(1.0f);
  }
  if (_isPlayHero && _heroStatus != kMoving) PetCompanion::get().heroTurned(direction, true);
}

void Hero::runMove(float timeScale)
{
  if (!_currentSkeleton) return;
  // The speed is set before the early return, so a walk in progress can change pace without
  // restarting.
  _currentSkeleton->setTimeScale(timeScale);
  if (_animationState == kAnimMove) return;
  cocos2d::log("Hero::runMove timeScale: %f", timeScale);
  _currentSkeleton->stopAllActions();
  // Walk and idle use different tracks, and Spine plays tracks together. Without clearing, an idle
  // left on the higher track would lie over the walk.
  _currentSkeleton->clearTracks();
  _animationState = kAnimMove;
  _currentSkeleton->setAnimation(kMoveTrack, "move", true);
  // The pet starts its walk with the hero's (when the battle pet goes along).
  if (_isPlayHero) PetCompanion::get().heroWalks(timeScale);
}

void Hero::runIdle()
{
  if (_animationState == kAnimIdle || !_currentSkeleton) return;
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  // The walk may have left another speed behind; idle runs at normal pace.
  _currentSkeleton->setTimeScale(1.0f);
  _animationState = kAnimIdle;
  _currentSkeleton->setAnimation(kIdleTrack, "idle", true);
  if (_isPlayHero && GameController::getInstance()->getChooseVornMode() != 2) PetCompanion::get().heroIdles();
}

// --- Speed-up effect ---

void Hero::isAccelerateEffectAndCreate(int direction)
{
  const float mt = VornBuffManager::getInstance()->getMoveTime();
  // The effect is shown only for a set move time below the default. Once the speed-up ends, the
  // next call removes it.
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
    // The hero's child list owns the effect and this pointer only refers to it, so
    // removeAccelerateEffect must clear it when the node goes.
    _accelerateEffect = effect;
    effect->setCompleteListener([this](int track, int) {
      // Track 2 carries only the ending animation, so its first completed loop takes the effect
      // away, although it is started as looping.
      if (track == 2) removeAccelerateEffect();
    });
  }
  static const char* const kNames[4][3] = {
      {"up_start", "up", "up_end"}, {"down_start", "down", "down_end"}, {"right_start", "right", "right_end"}, {"left_start", "left", "left_end"}};
  // An unknown direction falls back to row 1, down, so the table is never read out of range.
  const int d = direction >= 0 && direction <= 3 ? direction : 1;
  auto* effect = static_cast<spine::SkeletonAnimation*>(_accelerateEffect);
  effect->setToSetupPose();
  // The effect speeds up with the hero: a move time of 0.125 s against 0.25 s plays it at double
  // speed.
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
  // Cleared before the node is detached, so a second call finds nothing to remove.
  _accelerateEffect = nullptr;
  effect->setVisible(false);
  effect->removeFromParent();
}

// --- Step back and guide ---

void Hero::backMove()
{
  // The cell behind follows from the facing: at (4,3) facing 2 he goes to (3,3) and turns to 3.
  // The move goes straight to moveTo, with no check of the cell's ground or occupant. An unknown
  // facing means no step back.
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
  // moveTo has just set both moving flags. Dropping them now lets this one slide finish and then
  // go idle, without waiting for another step.
  setKeepMoving(false);
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kBackStepTime), cocos2d::CallFunc::create([this] {
                                        setStatus(kReady);
                                        reloadEquipSkills();
                                        handleTriggerObjects(_vec, false);
                                        FightScene::get().heroSteppedBack(_vec);
                                      }),
                                      nullptr));
  FloorView::get().followHero();
}

void Hero::triggerGuide(const cocos2d::Vec2& cell)
{
  // Only on the guide floor while the hint was never had.
  if (GameController::getInstance()->getCurrentFloor() != kGuideFloor || DataController::getIsFinishGuide(kMonsterGuide)) return;
  const HeroFloor& floor = HeroFloor::get();
  MonsterBase* found = nullptr;
  // Searches the 5 by 5 square around the cell, leaving out its centre, and stops at the first
  // monster whose state is not 0.
  for (int dx = -2; dx <= 2 && !found; ++dx) {
    for (int dy = -2; dy <= 2 && !found; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const cocos2d::Vec2 near(cell.x + dx, cell.y + dy);
      const TileData* tile = floor.tileAt(near);
      if (!tile || floor.cellOf(tile).occupant != kMonster) continue;
      MonsterBase* monster = floor.monsterAt(near);
      if (monster && monster->getMonsterState() != 0) found = monster;
    }
  }
  if (!found) return;
  const cocos2d::Vec2 monsterCell = found->getVec();
  scheduleOnce(
      [monsterCell](float) {
        // Looked up again: the monster may have gone in the meantime.
        MonsterBase* monster = HeroFloor::get().monsterAt(monsterCell);
        if (!monster || !monster->getParent()) return;
        // The monster's position is relative to its parent, so it is converted to world
        // coordinates for the guide, at a point 60 units above the monster.
        const cocos2d::Vec2 point = monster->getParent()->convertToWorldSpace(monster->getPosition() + cocos2d::Vec2(0.0f, 60.0f));
        FloorInteractions::get().showGuide(kMonsterGuide, point);
      },
      0.01f, clockScheduleKey("hero_triggerGuide_"));
}

// --- Leaving and arriving ---

void Hero::proceedDownstairs(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  GameController* game = GameController::getInstance();
  // In mode 5 the stairs stay closed while the floor still has monsters: the player gets a hint
  // and nothing else changes.
  if (game->getChooseVornMode() == 5 && HeroFloor::get().hasMonsters()) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString("5193322"));
    return;
  }
  // The stair choice takes the archive point of a special floor itself, before its commit opens.
  const auto descend = [this, cell, direction, moveTime] { handleExit(cell, direction, moveTime); };
  // Only the choice's path holds the controls and the hero here; the plain exit takes them itself.
  if (game->getChooseVornMode() != 5 && HeroFloor::get().offerDownstairs(descend,
                                   [this] {
                                     setStatus(kReady);
                                     runIdle();
                                     showTouchControls();
                                   })) {
    // offerDownstairs returned true, so the choice is now open and one of the two callbacks
    // continues: going down, or giving the hero back his status and controls.
    resetTouchControls();
    setStatus(kLeaving);
    return;
  }
  if (game->getShowNextFloorStage()) {
    resetTouchControls();
    setStatus(kLeaving);
    auto* dialog = TipsLayer::createNormal(
        LocalString::getLocalString("700016"), "",
        [descend] {
          // Leaving by the stairs reads the floor once more, which takes the archive point.
          (void)GameController::getInstance()->getRealCurrentFloor();
          // Runs only after the player agrees, so cancelling the dialog keeps these ids.
          DataController::forgetNextVornRewardIDs();
          descend();
        },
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
  (void)game->getRealCurrentFloor();
  descend();
}

void Hero::handleExit(const cocos2d::Vec2& cell, int direction, float moveTime)
{
  // A direction of -1 leaves from the spot, without a last step.
  if (direction != -1) {
    moveTo(direction, cell, moveTime);
    // Needed after the dialogs, where the status is kLeaving: canMove is then false, so
    // faceDirection does not start the walk animation itself.
    runMove(1.0f);
  }
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(std::max(0.0f, moveTime)), cocos2d::CallFunc::create([this] {
                                        runIdle();
                                        setKeepMoving(false);
                                        FightScene::get().removeViewReduce();
                                        // Drops whatever is still queued on the hero, such as a
                                        // pending arrival, so that nothing acts on the old floor
                                        // once leaveFloor has run.
                                        stopAllActions();
                                        leaveFloor();
                                      }),
                                      nullptr));
  if (_damageLayer) {
    // The hero holds his own reference besides the parent's, hence the release. The pointer is
    // cleared so a second exit cannot release it again.
    _damageLayer->removeFromParent();
    _damageLayer->release();
    _damageLayer = nullptr;
  }
  // Set right away, before the delayed part runs. The step's end callback then finds canAct false
  // and does not make the hero ready again.
  setStatus(kLeaving);
  clearBlood();
  DungeonHud::get().disableControl();
  DungeonHud::get().refreshItemBar();
}

void Hero::leaveFloor()
{
  setStatus(kLeaving);
  // An essence not fought with stays on the floor it was found on.
  removeDreamEssence();
  FloorView::get().showSceneSwitch();
  VornBuffManager::getInstance()->removeUntimedBuffs();
  // A fish kept at this floor's ponds stays behind with the floor.
  DataController::setVornFishingPrizeClear(true);
  DataController::setVornFishingPrizePoolID(0);
  ActorDeeds::get().floorLeft();
}

void Hero::enterFloor(bool fromFloorChange)
{
  // The floor change ends the leaving of the floor before, ahead of what the new cell does.
  if (_heroStatus == kLeaving) setStatus(kReady);
  runIdle();
  GameController* game = GameController::getInstance();
  // A hero arriving at location 2 without health dies here. The rest is skipped, so neither the
  // cell's triggers nor the controls come on.
  if (game->getLocation() == 2 && _heroStatus != kDead && getHp() <= 0) {
    die();
    return;
  }
  const int mode = game->getChooseVornMode();
  if (fromFloorChange && mode == 2) {
    const int f = game->getCurrentFloor();
    // On these floors of mode 2 a floor change restores half of the maximum: with 300 health, 150
    // is passed on. Floor 2001 is left out, and so is everything from 4000 up.
    if ((f >= 1000 && f <= 1999) || (f >= 2000 && f <= 3999 && f != 2001)) {
      (void)changeHp(static_cast<float>(getMaxHp() / 2), false, true);
      (void)changeMp(getMaxMp() / 2, false, true);
    }
  }
  // A resumed run keeps what it had; so do the tavern and event maps.
  if (!fromFloorChange && !game->getIsResumedRun() && !ZevuziDodOrazeru::getInstance()->inBar &&
      !game->getIsSpecialFloor()) {
    (void)changeHp(static_cast<float>(getMaxHp()), false, false);
    (void)changeMp(getMaxMp(), false, false);
  }
  // The same order as in a normal step: first the objects around, then the cell itself. No slide
  // is involved, so the move time is 0.
  handleTriggerObjects(_vec, true);
  handleCollisionTrigger(HeroFloor::get().tileAt(_vec), _direction, 0.0f);
  // Undoes the disableControl of handleExit, only after the starting cell has had its effect.
  DungeonHud::get().enableControl();
  HeroStatusBar::get().refreshAll();
  reloadEquipSkills();
  refreshMiniMapFlag();
  HeroFloor::get().applySensitiveSmell();
}


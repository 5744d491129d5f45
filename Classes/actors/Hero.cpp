/*
 * Runs the hero's side of a dungeon fight, from the first blow to a kill, an escape or a death and
 * revival, and keeps its values, suits, bars and floating numbers in step. handleAttack opens the
 * fight; updateRole then counts the attack timer down and starts the attack animations, whose
 * named events land the blows through onSideEvent. _heroStatus decides which way a tick goes, and
 * _fightMonster is a retained reference that the kill, escape and death paths give back. Display
 * figures share the class but skip the play setup, so they do not become the hero of the fight
 * rules.
 */
#include "actors/Hero.h"

#include "actors/ActorCombatPort.h"
#include "actors/ActorDeeds.h"
#include "actors/TaskEvents.h"
#include "actors/DamageLayer.h"
#include "actors/DungeonHud.h"
#include "actors/FightAnalytics.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "actors/DayCycle.h"
#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/FloorInteractions.h"
#include "actors/FloorView.h"
#include "actors/HeroFloor.h"
#include "actors/HeroStatusBar.h"
#include "actors/MonsterBase.h"
#include "actors/PetCompanion.h"
#include "battle/RunesData.h"
#include "battle/Skill.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "hero/EquipmentHeroSource.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "items/GoodsIds.h"
#include "items/Imbue.h"
#include "items/ItemData.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "state/TimeFunctions.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <new>

namespace {

constexpr float kPlayHeroScale = 0.87f;
constexpr int kShieldSkill = 2018;
constexpr int kLowHealthGuide = 1000024;

// Where the map centre goes from the dead hero's cell, by the hero's direction.
cocos2d::Vec2 deathCameraOffset(int direction)
{
  // Directions 0 and 1 use the offsets handleAttack gives the attack position; 2 and 3 mirror each
  // other sideways, and any other value is taken as 3.
  switch (direction) {
    case 0: return {-13.0f, -10.0f};
    case 1: return {-13.0f, 33.0f};
    case 2: return {-67.0f, 0.0f};
    default: return {67.0f, 0.0f};
  }
}
// The bag's list of the goods that run as item skills.
constexpr int kItemSkillGoods = 3;
// A suit effect that shows every monster on the minimaps.
constexpr int kRevealSuitEffect = 401;
constexpr int kShieldMagicRune = 1181;
constexpr const char* kGhostJson = "fx_hero_ghost.json";
constexpr const char* kGhostAtlas = "fx_hero_ghost.atlas";
constexpr int kActionTagAttack = 3;
constexpr int kTownLocation = 1;
constexpr int kDungeonLocation = 2;
constexpr int kStepLeftSound = 9;
constexpr int kStepRightSound = 88;
constexpr int kMoveActionTag = 1;
constexpr int kWornListKind = 1001;
constexpr int kPetWornListKind = 1008;
// Idle loops in town and in the bag vary after more than four loops, three times in ten.
constexpr int kIdleLoopsBeforeVariation = 4;
// Compared by "greater than" with a draw of 0 to 99, so the thirty values 0 to 29 pass.
constexpr int kIdleVariationChance = 29;

// May be null, so readers test it first; useDataValue does that test for a single field and reads
// a missing record as 0.
const HeroData* useData() { return HeroManager::getInstance()->getUseData(); }

// A piece carries a suit effect as its own skill or in its suit's effect list.
bool carriesSuitEffect(const EquipmentData& piece, int suitId)
{
  if (piece.getSpSkill() && piece.getSpSkill()->suitId == suitId) return true;
  const auto& effects = piece.getSuitDatas();
  return std::any_of(effects.begin(), effects.end(), [suitId](const EquipmentSuitData* e) { return e && e->suitId == suitId; });
}

}  // namespace

Hero* Hero::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Hero(), [&](Hero* object) { return object->initHero(true); });
}

Hero* Hero::createForDisplay() { return createForDisplay(nullptr, 1.0f); }

Hero* Hero::createForDisplay(RaceData* race, float scale)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Hero(), [&](Hero* object) {
    // Race and scale have to be in place before initHero(false), because only the play branch sets
    // them there.
    object->_raceData = race;
    object->_heroScale = scale;
    return object->initHero(false);
  });
}

void Hero::installAsDisplayFigures()
{
  HeroFigure::setDisplayMaker([](RaceData* race, float scale) -> HeroFigure* { return createForDisplay(race, scale); });
}

bool Hero::initHero(bool playHero)
{
  // Nothing beyond the base node is set up for a display figure. The play branch fills in race,
  // scale, skeletons, attributes and skills, then registers this object as the hero and hands the
  // buff manager its combat port.
  if (!cocos2d::Node::init()) return false;
  _isPlayHero = playHero;
  if (playHero) {
    _raceData = ZevuziDodOrazeru::getInstance()->getSetOffRace();
    _heroScale = kPlayHeroScale;
    initSkeletons();
    (void)refreshUseData();
    setDirection(2);
    restoreSavedTriggerSkills();
    // The day cycle's second tick: the werewolf changes form at nightfall and at dawn.
    DayCycle::get().setSecondHook([] {
      // The hook captures nothing and asks for the current hero on each call, so it stays valid
      // after this hero is destroyed or replaced.
      if (Hero* hero = FightScene::hero()) hero->checkWerewolfTransform();
    });
    // The play hero and only it is the hero of the fight rules.
    FightScene::setHero(this);
    // The hero owns the port; the buff manager merely borrows it until the destructor withdraws
    // it.
    _port = new ActorCombatPort(this);
    VornBuffManager::getInstance()->setCombatPort(_port);
  }
  return true;
}

void Hero::restoreSavedTriggerSkills()
{
  restoreTriggerSkills(Skill::loadFromTable(GameController::getInstance()->getChooseVornMode()));
}

Hero::~Hero()
{
  // Gives back the references held on the monster, the reviving piece, the essence node, the
  // damage layer and the three views. A new retained member needs its release here.
  releaseFightMonster();
  setReviveSuitItem(nullptr);
  if (_dreamEssenceNode) _dreamEssenceNode->release();
  removeDamageLayer();
  if (_sideSkeleton) _sideSkeleton->release();
  if (_backSkeleton) _backSkeleton->release();
  if (_frontSkeleton) _frontSkeleton->release();
  if (_isPlayHero) {
    // A later play hero keeps its own port.
    if (FightScene::hero() == this) {
      FightScene::setHero(nullptr);
      VornBuffManager::getInstance()->setCombatPort(nullptr);
    }
    delete _port;
  }
}

void Hero::releaseFightMonster()
{
  // Setting the pointer to null matters as much as the release: the tick, the escape and the death
  // code take a non-null pointer as a monster to deal with. A second call does nothing.
  if (_fightMonster) _fightMonster->release();
  _fightMonster = nullptr;
}

void Hero::grantBossSuitBuffs()
{
  // Elites (grade 1 and up) and bosses.
  if (!_fightMonster || !(_fightMonster->isBoss() || _fightMonster->grade >= 1)) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (EquipmentSuitData* suit : _suits) {
    // Takes part only when the suit effect has type 558 and names a buff; buff id 0 stands for
    // none.
    if (suit->type != 558 || suit->buffId == 0) continue;
    buffs->addBuff(suit->buffId);
    buffs->applySuitBuffs();
  }
}

// --- Values ---

int Hero::useDataValue(int BaseData::*field) const
{
  // The field is chosen by pointer to member, so one null test serves level, defence, dodge and
  // the other plain values.
  const HeroData* data = useData();
  return data ? data->*field : 0;
}

int Hero::getHp() const { return HeroManager::getInstance()->nowHp; }
// The maximum is 0 without use data, so code that divides by it must test it first, as endFight
// does.
int Hero::getMaxHp() const { return useData() ? HeroManager::getInstance()->getMaxHp() : 0; }
int Hero::getMp() const { return HeroManager::getInstance()->nowMp; }
int Hero::getMaxMp() const { return useData() ? HeroManager::getInstance()->getMaxMp() : 0; }
int Hero::getCritical() const { return useData() ? VornBuffManager::getInstance()->getCritical() + useData()->crit : 0; }
int Hero::getDodge() const { return useData() ? VornBuffManager::getInstance()->getDodge() + useData()->dodge : 0; }
// Unlike critical and dodge above, magic and defence still return the buffs' share when there is
// no use data.
int Hero::getMgc() const { return useDataValue(&BaseData::mage) + VornBuffManager::getInstance()->getMgc(); }
int Hero::getDefence() const { return useDataValue(&BaseData::defence) + VornBuffManager::getInstance()->getDef(); }
int Hero::getLevel() const { return useDataValue(&BaseData::level); }

int Hero::getMageAtk(int element) const
{
  if (!useData()) return 0;
  const VornBuffManager* b = VornBuffManager::getInstance();
  // Elements run 1 fire, 2 water, 3 wood, 4 light, 5 dark, here and in getMageDefence.
  // getAttackByType counts on this order when it turns a kind into an element.
  switch (element) {
    case 1: return b->getMageAtkFireAttr() + useData()->atk_fire;
    case 2: return b->getMageAtkWaterAttr() + useData()->atk_water;
    case 3: return b->getMageAtkWoodAttr() + useData()->atk_wood;
    case 4: return b->getMageAtkOpticalAttr() + useData()->atk_light;
    case 5: return b->getMageAtkDarkAttr() + useData()->atk_dark;
    default: return 0;
  }
}

int Hero::getMageDefence(int element) const
{
  if (!useData()) return 0;
  const VornBuffManager* b = VornBuffManager::getInstance();
  switch (element) {
    case 1: return b->getMageDefenceFireAttr() + useData()->def_fire;
    case 2: return b->getMageDefenceWaterAttr() + useData()->def_water;
    case 3: return b->getMageDefenceWoodAttr() + useData()->def_wood;
    case 4: return b->getMageDefenceOpticalAttr() + useData()->def_light;
    case 5: return b->getMageDefenceDarkAttr() + useData()->def_dark;
    default: return 0;
  }
}

int Hero::rollAttack()
{
  const VornBuffManager* b = VornBuffManager::getInstance();
  const int lo = useDataValue(&BaseData::atk_min) + b->getMinAtk();
  const int hi = useDataValue(&BaseData::atk_max) + b->getMaxAtk();
  // Buffs can lift the lower end above the upper one: 10-14 with +5 on the minimum and nothing on
  // the maximum becomes 15-14, which is read as 15-15. range() still takes its draw then, so the
  // roll order of a seeded fight holds.
  return fightrandom::range(lo, std::max(lo, hi));
}

int Hero::getAttackByType(int kind)
{
  // Kind 1 is a rolled attack, 2 defence, 3 to 7 the elemental defences and 8 dodge; any other
  // kind gives 0. Kind 1 rolls anew on each call, so two calls may differ.
  const int hp = getHp();
  const int maxHp = getMaxHp();
  const int magic = getMgc();
  int value = 0;
  if (kind == 1) {
    const int rolled = rollAttack();
    const int a = rolled + _attackBonus;
    // The skill bonus is reckoned on the bare roll, before _attackBonus is added.
    value = a + getSkillAttributeBonus(1, rolled, hp, maxHp, magic);
  } else if (kind == 2) {
    value = getDefence() + getSkillAttributeBonus(2, 0, hp, maxHp, magic);
  } else if (kind >= 3 && kind <= 7) {
    // Kind 3 asks for element 1 (fire) and kind 7 for element 5 (dark).
    value = getMageDefence(kind - 2) + getSkillAttributeBonus(kind, 0, hp, maxHp, magic);
  } else if (kind == 8) {
    // The cap comes after buffs and suit stacks are added, so no bonus can lift dodge over
    // kDodgeCap.
    value = std::min(kDodgeCap, getDodge() + getSuitStackBonus(useDataValue(&BaseData::dodge)));
  }
  // Negative bonuses may outweigh the value, so the result stops at 0.
  return std::max(0, value);
}

float Hero::getDamageFactor() const { return _dreamEssenceState == 3 ? 2.0f : 1.0f; }

// --- Fight start and tick ---

void Hero::handleAttack(const cocos2d::Vec2& cell, int direction, MonsterBase* monster)
{
  if (!monster) return;
  FloorView::get().updateMiniMap();
  const cocos2d::Vec2 stand = FightScene::get().cellStandPosition(cell) + cocos2d::Vec2(0.0f, -20.0f);
  cocos2d::Vec2 attackPosition;
  // Directions 0 and 1 place the hero relative to the attacked cell, while 2 and 3 shift it 13
  // units sideways from where it stands now.
  switch (direction) {
    case 0: attackPosition = stand + cocos2d::Vec2(-13.0f, -10.0f); break;
    case 1: attackPosition = stand + cocos2d::Vec2(-13.0f, 33.0f); break;
    case 2:
      attackPosition = getPosition() + cocos2d::Vec2(13.0f, 0.0f);
      if (monster->isBoss()) {
        // A boss struck on its own cell raises the hero by 45; struck on another cell, it lowers
        // the hero by 25.
        attackPosition = getPosition() + (cell == monster->getVec() ? cocos2d::Vec2(13.0f, 45.0f) : cocos2d::Vec2(13.0f, -25.0f));
      }
      break;
    case 3: attackPosition = getPosition() + cocos2d::Vec2(-13.0f, 0.0f); break;
    default: cocos2d::log("handleAttack  direction err"); break;
  }
  setStatus(kFighting);
  _fightCell = cell;
  // The hero walks the short way to its attack position.
  faceDirection(direction);
  runMove(1.0f);
  runAction(cocos2d::MoveTo::create(0.15f, attackPosition));
  // The target is stored because the hero is still walking: for the next 0.15 seconds
  // getPosition() gives a point on the way.
  _fightPosition = attackPosition;
  clearPendingSkill();
  startFight(monster, direction);
  PetCompanion::get().heroAttacks(_vec, attackPosition, direction, monster);
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  MonsterManager::getInstance()->addKnownMonster(mode, monster, game->getChooseDifficulty(mode));
  // startFight has just set the side view's sign by direction, so the numbers layer takes its
  // scale after that call.
  if (_damageLayer && _sideSkeleton) _damageLayer->setScaleX(_sideSkeleton->getScaleX());
  reloadSuits();
  // The status was set before the monster and the worn suits were known: the boss suits act now.
  grantBossSuitBuffs();
  // The first blow waits out this delay and plays attack1. The counters reset below must start at
  // 0 here, because handleMonsterDead judges its achievements by this fight's attacks and suit
  // damage.
  _attackTimer = kFightStartDelay;
  _firstAttack = true;
  _attackCount = 0;
  _hitCount = 0;
  _attackTriggerCount = 0;
  _suitDamageTotal = 0;
  _damageTaken = 0;
  FightScene::get().showBattleLayer(monster);
  // A pad held or a press begun before the fight asks nothing more.
  DungeonHud::get().resetTouchControls();
  monster->startFight(this);
  // Fight-start buffs of effect 361 go to the monster.
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // The records are gathered first and added after the loop, so nothing addMonsterBuff does can
  // disturb the list being walked.
  std::vector<BuffPtr> starts;
  for (const BuffPtr& buff : buffs->getHeroBuffs()) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != 361) continue;
      for (const std::vector<int>* list : {&buff->target_value, &buff->target_value2, &buff->target_value3}) {
        // The three value lists run parallel to target_type, so one entry can start up to three
        // buffs. A list too short for the index, or a value of 0, starts none.
        if (i >= list->size() || (*list)[i] == 0) continue;
        BuffPtr record = makeBuff((*list)[i]);
        // An id still at 0 means the record has not been filled, so its data is loaded here.
        if (record->id == 0) record->setBuffData((*list)[i], true);
        starts.push_back(record);
      }
    }
  }
  for (BuffPtr& record : starts) buffs->addMonsterBuff(0, record);
}

void Hero::clearPendingSkill()
{
  _pendingSkillId = 0;
  // The notes stay folded during the fight; endFight unfolds them.
  DungeonHud::get().foldTaskNotes();
}

void Hero::startFight(MonsterBase* monster, int direction)
{
  if (_sideSkeleton) {
    showSkeleton(_sideSkeleton);
    // Whether or not the view changed, the mount effects hang on the fighting view.
    refreshMountIcons();
    remountBottomEffect();
    const float a = std::fabs(_sideSkeleton->getScaleX());
    // At a positive scale the side view faces direction 3. Taking the absolute value first keeps
    // the size and makes repeated calls give the same facing.
    _sideSkeleton->setScaleX(direction == 3 ? a : -a);
  }
  if (monster != _fightMonster) {
    // The new monster is retained before the old one is released, so the release cannot take the
    // new one with it.
    if (monster) monster->retain();
    releaseFightMonster();
    _fightMonster = monster;
  }
  setStatus(kFighting);
  if (_isPlayHero) DungeonHud::get().showItemBarMenu(false);
}

void Hero::updateRole(float dt)
{
  if (!FightScene::get().isDungeonPlayed() || !_isPlayHero) return;
  // While a boss introduction holds the fight, buffs, cooldowns and the attack timer all stand
  // still, as nothing below runs.
  if (FightScene::get().isFightHeld()) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->updateBuffCooldowns(dt);
  buffs->refreshShieldState();
  syncBloodAlpha();
  if (_heroStatus != kFighting && (!_fightMonster || !_fightMonster->isAlive())) {
    cancelSkillDataSkills(3);
    cancelSuitSkills(3);
  }
  RoleBase::updateRole(dt);
  updateDamageLayerPosition();
  // The lower the hero stands on the screen, the higher its order, so it covers what is behind it:
  // y = 250 gives 99750. During a skill attack in a fight the order is left as it is.
  if (!(_heroStatus == kFighting && _isSkillAttack)) setLocalZOrder(static_cast<int>(100000 - getPositionY()));
  // A monster may die while the hero is turning to flee, and that still counts as a kill. With a
  // living monster the call returns at once.
  if (_heroStatus == kEscaping) handleMonsterDead();
  // Health lost since the last tick is turned into a death here. The status test keeps die() from
  // running again on the following ticks.
  if (_heroStatus != kDead && getHp() < 1) die();
  // Timed buffs end with the hero, not with the health its revival gave back on its way back.
  if (_heroStatus == kDead && getHp() < 1) buffs->clearSecondsList();
  else buffs->tickSecondTimers(dt);
  if (_heroStatus != kFighting || !_fightMonster) return;
  if (!_fightMonster->isAlive()) {
    handleMonsterDead();
    return;
  }
  _attackTimer -= dt;
  if (_attackTimer > 0.0f) return;
  // A pending or repeated skill takes the place of the normal attack.
  if (usePendingSkill()) return;
  // A missing record or a speed of 0 or below is read as speed 1.
  const float interval = getAttackInterval(useData() && useData()->speed > 0.0f ? useData()->speed : 1.0f);
  // The timer starts again from the full interval; the time by which it ran below 0 is not carried
  // over.
  _attackTimer = interval;
  std::string name;
  if (_firstAttack) {
    _firstAttack = false;
    name = "attack1";
  } else {
    // After the opening attack1 the count alternates the two others: 1 gives attack3, 2 gives
    // attack2, 3 gives attack3 again.
    _attackCount += 1;
    name = _attackCount % 2 == 1 ? "attack3" : "attack2";
  }
  triggerAttack(kAttackTrack, cocos2d::Value(name), interval, 0.0f);
}

void Hero::triggerAttack(int track, const cocos2d::Value& animation, float timeA, float timeB)
{
  // Counted before the view is tested, so an attack without a side view counts too;
  // handleMonsterDead reads this number.
  _attackTriggerCount += 1;
  if (!_sideSkeleton) return;
  showSkeleton(_sideSkeleton);
  _animationState = track;
  _sideSkeleton->setTimeScale(1.0f);
  // Drops the previous attack's pending callback, which would otherwise switch to idle2 or reset
  // the pace in the middle of this animation.
  _sideSkeleton->stopAllActions();
  if (track == 6) {
    playSkillAttack(animation.asString(), timeB);
    return;
  }
  // A normal attack ends the skill state. Left set, the flag would hold the draw order in
  // updateRole and delay the walk after a kill.
  _isSkillAttack = false;
  _currentSkill = nullptr;
  _currentNagaSkill = nullptr;
  _sideSkeleton->clearTracks();
  spine::spTrackEntry* entry = _sideSkeleton->setAnimation(track, animation.asString(), false);
  if (!entry) return;
  const float duration = entry->endTime;
  const float interval = timeA + timeB;
  // The callbacks capture this pointer instead of the hero; the actions run on the same node, so
  // it is there whenever they fire.
  spine::SkeletonAnimation* skeleton = _sideSkeleton;
  // A short animation plays at its own pace and idle2 fills the rest: 0.6 s in an interval of 1.0
  // s leaves 0.4 s of idling. A longer one is sped up to fit: 1.2 s in 0.8 s plays at scale 1.5.
  if (duration < interval) {
    skeleton->runAction(cocos2d::Sequence::create(
        cocos2d::DelayTime::create(duration),
        cocos2d::CallFunc::create([skeleton, track] { skeleton->setAnimation(track, "idle2", true); }), nullptr));
  } else if (interval > 0.0f) {
    skeleton->setTimeScale(duration / interval);
    // Back to its own pace once the animation's unscaled length has passed (the next attack, due
    // after the interval, sets the pace itself).
    skeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(duration),
                                                  cocos2d::CallFunc::create([skeleton] { skeleton->setTimeScale(1.0f); }),
                                                  nullptr));
  }
}

void Hero::onSideEvent(int track, const std::string& name)
{
  // Blows and effects hang on events inside the animation, so they keep time with it when
  // triggerAttack changes its pace. A name not handled here does nothing.
  if (name == "attack_event_hurt") {
    triggerOneHurt();
  } else if (name == "hero_attack_sound") {
    // The draw is part of the fight's roll order, heard or not.
    (void)SoundController::PlaySoundWithType(fightrandom::raw() % 2 == 0 ? 86 : 87);
  } else if (name == "dead_event_ghost") {
    runDieBuff();
  } else if (name == "attack1_event_fx") {
    eventAttackFx(1);
  } else if (name == "attack2_event_fx") {
    eventAttackFx(2);
  } else if (name == "attack3_event_fx") {
    eventAttackFx(3);
  } else if (name == "attack_event_skill_fx") {
    eventWeaponFx();
  } else if (name == "attack_event_skill_fx2") {
    eventWeaponFx2();
  } else if (name == "attack_event_skill_fx_monster") {
    eventMonsterFx();
  } else if (name == "change_expression") {
    changeExpression(track);
  } else if (name == "hero_move_left" || name == "hero_move_right") {
    // Step sounds only on the dungeon floor.
    if (GameController::getInstance()->getLocation() == kDungeonLocation) {
      (void)SoundController::PlaySoundWithType(name == "hero_move_left" ? kStepLeftSound : kStepRightSound);
    }
  }
}

void Hero::changeExpression(int track)
{
  if (!_sideSkeleton || (track != 2 && track != 5)) return;
  spine::spSlot* eye = _sideSkeleton->findSlot("eye");
  spine::spSlot* heroEye = _sideSkeleton->findSlot("hero-eye");
  // Track 2 puts the race's second eye on the "eye" slot and hides "hero-eye"; track 5 turns that
  // round. Without a race name the attachment is "race-side-eye2", with no doubled dash.
  if (track == 2) {
    const std::string race = getRaceName();
    (void)_sideSkeleton->setAttachment("eye", "race-side" + (race.empty() ? std::string() : "-" + race) + "-eye2");
  }
  if (eye) eye->a = track == 2 ? 1.0f : 0.0f;
  if (heroEye) heroEye->a = track == 2 ? 0.0f : 1.0f;
}

void Hero::onSideComplete(int track, int /*loopCount*/)
{
  if (track == kReviveTrack) {
    if (!_reviving) return;
    // The animation may end before the health is back, so its end is just noted;
    // returnAfterRevival decides whether the hero can go on.
    _reviveTrackEnded = true;
    returnAfterRevival();
  } else if (track == 6) {
    onSkillTrackComplete();
  } else if (track == 102 || track == 202 || track == 302) {
    varyIdle(track);
  }
}

void Hero::varyIdle(int track)
{
  _idleVariationCount += 1;
  if (_idleVariationCount <= kIdleLoopsBeforeVariation || !_sideSkeleton) return;
  // The first four loops return above. The fifth resets the count before the roll, so a failed
  // roll means waiting five loops more.
  _idleVariationCount = 0;
  if (static_cast<int>(fightrandom::raw() % 100) > kIdleVariationChance) return;
  std::string variation;
  const char* loop = nullptr;
  if (track == 102) {
    variation = "idle2_town";
    loop = "idle1_town";
  } else if (track == 202) {
    // The low bit of the draw picks idle2_bag or idle3_bag.
    variation = "idle" + std::to_string(2 + static_cast<int>(fightrandom::raw() & 1u)) + "_bag";
    loop = "idle1_bag";
  } else {
    // The remainder 0 to 2 picks idle1_02_town, idle1_03_town or idle1_04_town.
    variation = "idle1_0" + std::to_string(2 + static_cast<int>(fightrandom::raw() % 3)) + "_town";
    loop = "idle1_01_town";
  }
  _sideSkeleton->clearTracks();
  spine::spTrackEntry* entry = _sideSkeleton->setAnimation(track, variation, false);
  // The loop is queued to begin when the single run of the variation ends, so the hero does not
  // freeze on its last frame.
  _sideSkeleton->addAnimation(track, loop, true, entry ? entry->endTime : 0.0f);
}

void Hero::returnAfterRevival()
{
  // The way back waits for both the animation and the revival's health: a hero still at 0 would
  // fall again, and one that may act before it is back could start a fight the step back ends.
  if (!_reviving || !_reviveTrackEnded || !_reviveHealed) return;
  // Cleared before the return starts, so a second call from the other condition finds nothing left
  // to do.
  _reviving = false;
  onReviveComplete();
}

void Hero::onReviveComplete()
{
  // die() kept the status from before the fall; the current one can no longer tell whether the
  // hero fell in a fight.
  if (_statusBeforeDeath == kFighting && _direction >= 0 && _direction <= 3) {
    // Died fighting: back to the attacked cell, then one step away from the monster.
    setVec(_fightCell);
    backMove();
  } else {
    runMove(1.0f);
    const float step = getMoveTime();
    const HeroFloor& floor = HeroFloor::get();
    const float tileWidth = std::fabs(floor.cellCentre(_vec + cocos2d::Vec2(1, 0)).x - floor.cellCentre(_vec).x);
    const cocos2d::Vec2 stand = getCellStandPosition(_vec);
    // The walk keeps the pace of a normal step: with 0.4 s per step and half a tile to go it takes
    // 0.2 s. A tile width of 0 gives a time of 0 instead of a division by zero.
    const float time = tileWidth > 0.0f ? step * getPosition().distance(stand) / tileWidth : 0.0f;
    // A step still running under this tag would pull the node against the new walk.
    stopActionByTag(kMoveActionTag);
    auto* walk = cocos2d::Sequence::create(cocos2d::MoveTo::create(time, stand), cocos2d::CallFunc::create([this] {
                                             // The hero becomes ready only at the end of the walk,
                                             // when its node stands on the cell that _vec names.
                                             runIdle();
                                             setStatus(kReady);
                                             reloadEquipSkills();
                                             handleTriggerObjects(_vec, false);
                                             DungeonHud::get().refreshItemBar();
                                           }),
                                           nullptr);
    walk->setTag(kMoveActionTag);
    runAction(walk);
  }
  setKeepMoving(false);
  DungeonHud::get().showTouchControls();
  updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornListKind));
  // Takes up the music that die() paused.
  SoundController::ResumeBGM();
}

// --- Kill, escape and death ---

void Hero::endFight()
{
  // Reads _fightMonster further down, so the kill, escape and death paths release the monster
  // after this call and not before.
  _pendingSkillId = 0;
  const int hp = getHp();
  const int maxHp = getMaxHp();
  // The hint wants a living hero below a quarter of its health: 24 of 100 shows it, 25 of 100 does
  // not.
  if (hp > 0 && maxHp > 0 && static_cast<float>(hp) / static_cast<float>(maxHp) < 0.25f &&
      !DataController::getIsFinishGuide(kLowHealthGuide)) {
    const cocos2d::Vec2 point = HeroStatusBar::get().guidePoint();
    scheduleOnce([point](float) { (void)FloorInteractions::get().showGuide(kLowHealthGuide, point); }, 0.01f,
                 clockScheduleKey("Hero_enfight_"));
  }
  // Passing 9999 seconds at once runs out any buff cooldown shorter than that, so it does not
  // reach into the next fight.
  VornBuffManager::getInstance()->updateBuffCooldowns(9999.0f);
  // After monster 5005 the task notes stay folded.
  if (_fightMonster && _fightMonster->monsterId == 5005) return;
  DungeonHud::get().unfoldTaskNotes();
}

void Hero::handleMonsterDead()
{
  if (!_fightMonster || _fightMonster->isAlive()) return;
  ActorDeeds& deeds = ActorDeeds::get();
  // Monster 5001 must fall to at most four attacks, and monster 5002 with less than 300 counted in
  // _suitDamageTotal. Both numbers were reset by handleAttack.
  if (_fightMonster->monsterId == 5001 && _attackTriggerCount < 5) deeds.countAchievement(203001);
  if (_fightMonster->monsterId == 5002 && _suitDamageTotal < 300) deeds.countAchievement(203002);
  removeDreamEssence();
  ++_bloodLevel;
  endFight();
  DungeonHud::get().showTouchControls();
  // A won fight gives the bag button back, as a fled one does.
  DungeonHud::get().showItemBarMenu(true);
  refreshBlood(true);
  PetCompanion::get().fightWon();
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  // The recovery after a kill goes through changeHp, so the treatment bonus raises it and buffs
  // bound to healing count it. At full health the call is left out and neither happens.
  if (getHp() < getMaxHp()) (void)changeHp(static_cast<float>(useDataValue(&BaseData::reply_hp) + buffs->getHpReply()), false, true);
  if (getMp() < getMaxMp()) (void)changeMp(useDataValue(&BaseData::reply_mp) + buffs->getMageReply(), false, true);
  const cocos2d::Vec2 monsterCell = _fightMonster->getVec();
  FightScene& scene = FightScene::get();
  // What the tile asks is read before the monster is released, because its cell is needed for that
  // and the release may free it.
  const FightScene::KilledTile killed = scene.killedTile(monsterCell);
  releaseFightMonster();
  stopAllActions();
  // The hero belongs to the monster's cell at once, while its node follows in the actions below;
  // when the tile wants the hero back, backMove starts from this cell.
  _vec = _fightCell;
  FloorView::get().followHero();
  handleTriggerObjects(_vec, true);
  tickStepTriggerSkills();
  const cocos2d::Vec2 stand = getCellStandPosition(_vec);
  // After a skill kill the hero waits for what is left of the attack timer, so the skill can play
  // on; after a normal attack it moves at once.
  const float delay = _isSkillAttack ? std::max(0.0f, _attackTimer) : 0.0f;
  if (killed.needBack) {
    runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay), cocos2d::CallFunc::create([this] { backMove(); }), nullptr));
    // Flipping the lowest bit gives the opposite direction: 0 and 1 change places, as do 2 and 3.
    // The extra 0.2 s puts the turn after the start of the step back.
    if (killed.placedMonster) {
      // A monster placed during play leaves the hero facing away from its cell.
      runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay + 0.2f),
                                          cocos2d::CallFunc::create([this] { setDirection(_direction ^ 1); }), nullptr));
    }
  } else {
    // Copied because _fightCell may have changed by the time the walk ends.
    const cocos2d::Vec2 cell = _fightCell;
    runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(delay), cocos2d::CallFunc::create([this] { runMove(1.0f); }),
                                        cocos2d::MoveTo::create(0.15f, stand), cocos2d::CallFunc::create([this, cell] {
                                          SaveAction step;
                                          runIdle();
                                          setStatus(kReady);
                                          handleCollisionTrigger(HeroFloor::get().tileAt(cell), _direction, 0.0f);
                                          FightScene::get().heroTookCell(cell);
                                        }),
                                        nullptr));
  }
  // The cell receives one object at most, and an NPC goes before an event object.
  if (killed.npcObject != 0) {
    scene.leaveNpcObject(monsterCell, killed.npcObject);
  } else if (killed.eventObject != 0) {
    scene.leaveEventObject(monsterCell, killed.eventObject);
  }
}

bool Hero::startEscape()
{
  // Only a living hero in a running fight with a living monster can flee; otherwise nothing is
  // changed.
  if (!isAlive() || _heroStatus != kFighting || !_fightMonster || !_fightMonster->isAlive()) return false;
  cancelSkillDataSkills(1);
  cancelSuitSkills(1);
  _fightMonster->cancelSkillDataSkills(3);
  _fightMonster->cancelSuitSkills(3);
  VornBuffManager::getInstance()->clearMonsterBuffs();
  if (_currentSkeleton) {
    _currentSkeleton->stopAllActions();
    _currentSkeleton->clearTrack(0);
  }
  // The hero turns its back on the monster.
  switch (_direction) {
    case 0: showSkeleton(_frontSkeleton); break;
    case 1: showSkeleton(_backSkeleton); break;
    case 2:
    case 3:
      showSkeleton(_sideSkeleton);
      if (_sideSkeleton) {
        const float a = std::fabs(_sideSkeleton->getScaleX());
        // The signs are the reverse of those in startFight, which turns the side view away from
        // the monster.
        _sideSkeleton->setScaleX(_direction == 2 ? a : -a);
      }
      break;
    default: return false;
  }
  runMove(1.0f);
  // With this status updateRole stops before the attack timer, so the hero strikes no more while
  // finishEscape is awaited.
  setStatus(kEscaping);
  return true;
}

bool Hero::finishEscape()
{
  // The fight ends first, whatever happened meanwhile.
  endFight();
  cancelSkillDataSkills(0);
  cancelSuitSkills(0);
  DungeonHud::get().showItemBarMenu(true);
  VornBuffManager::getInstance()->onTrigger(2);
  DungeonHud::get().refreshItemBar();
  updateAttributes(false);
  HeroStatusBar::get().refreshAll();
  // The hero may have died or the monster fallen since startEscape. Then die() or
  // handleMonsterDead has taken over the hero, and the step back must not run on top of it.
  if (!isAlive() || _heroStatus != kEscaping) return false;
  PetCompanion::get().fightLeft();
  // The step back starts from the monster's cell, which the floor takes as the hero's for its
  // sight; only the cell the step ends on is saved, so a run ended meanwhile never resumes there.
  _vec = _fightCell;
  FightScene::get().heroEnteredCell(_fightCell);
  backMove();
  removeDreamEssence();
  if (_fightMonster) {
    // Fleeing is reported as a lost level, the same as dying in the fight.
    if (_isPlayHero) FightAnalytics::lost(_fightMonster->monsterId);
    // The monster is reset while the reference still keeps it in existence.
    _fightMonster->resetFight();
    releaseFightMonster();
  }
  cancelSkillDataSkills(1);
  cancelSuitSkills(1);
  VornBuffManager::getInstance()->triggerLowHealthPetBuff();
  return true;
}

void Hero::die()
{
  if (_heroStatus == kFighting) endFight();
  // Saved after endFight and before the status becomes kDead; onReviveComplete needs it to choose
  // between stepping back and walking to the cell.
  _statusBeforeDeath = _heroStatus;
  setStatus(kDead);
  // A step cut short by the death still ends on its cell: the run resumes where the hero fell.
  if (_isPlayHero) FightScene::get().heroTookCell(_vec);
  (void)SoundController::PlaySoundWithType(106);
  SoundController::PauseBGM();
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  removeTriggerSkills();
  stopAllActions();
  // The fall plays on the side view, shown whichever way the hero faced.
  if (_sideSkeleton) showSkeleton(_sideSkeleton);
  if (_isPlayHero) ActorDeeds::get().heroDied();
  if (_isPlayHero) FloorView::get().focusOnCell(_vec, deathCameraOffset(_direction));
  FightScene::get().removeBattleLayer();
  if (_sideSkeleton) {
    _sideSkeleton->stopAllActions();
    _sideSkeleton->clearTracks();
    _sideSkeleton->setTimeScale(1.0f);
    // This animation's dead_event_ghost event leads to runDieBuff, where the ghost's countdown
    // decides between a revival and the dialog.
    _sideSkeleton->setAnimation(kDeadTrack, "dead", false);
  }
  // In the second mode the battle pet lives on.
  if (_isPlayHero && GameController::getInstance()->getChooseVornMode() != 2) PetCompanion::get().heroDied();
  if (_isPlayHero) {
    DungeonHud& hud = DungeonHud::get();
    hud.clearMovePath();
    hud.resetTouchControls();
    hud.refreshItemBar();
  }
  if (_fightMonster) {
    // Killed in a fight: the fight's level was lost.
    if (_isPlayHero) FightAnalytics::lost(_fightMonster->monsterId);
    _fightMonster->resetFight();
    releaseFightMonster();
  }
  VornBuffManager::getInstance()->onTrigger(2);
}

void Hero::setReviveSuitItem(EquipmentData* item)
{
  // Retaining first keeps the piece in existence when the one already held is passed in again.
  if (item) item->retain();
  if (_reviveSuitItem) _reviveSuitItem->release();
  _reviveSuitItem = item;
}

void Hero::dieWithReviveSuit(EquipmentSuitData* suit)
{
  // Read when the ghost's countdown ends, so it has to be set before die() starts the fall.
  _reviveBySuit = true;
  setReviveSuitItem(nullptr);
  EquipmentManager* bag = EquipmentManager::getInstance();
  // The hero's worn pieces are searched before the pet's, and the first one with the effect is
  // kept. If none is found the item stays null, but the revival by suit still goes ahead.
  for (int list : {kWornListKind, kPetWornListKind}) {
    for (GoodsData* goods : bag->getGoodsVec(list)) {
      auto* piece = dynamic_cast<EquipmentData*>(goods);
      if (!_reviveSuitItem && suit && piece && carriesSuitEffect(*piece, suit->suitId)) setReviveSuitItem(piece);
    }
  }
  die();
}

void Hero::runDieBuff()
{
  // Removes a ghost left from an earlier fall, so there is one at a time.
  if (_dieEffect) {
    _dieEffect->removeFromParent();
    _dieEffect = nullptr;
  }
  auto* ghost = spine::SkeletonAnimation::createWithFile(kGhostJson, kGhostAtlas, _heroScale);
  if (!ghost) return;
  _dieEffect = ghost;
  ghost->setName("HeroGhost");
  ghost->addAnimation(kGhostTrack, "ghost-idle1", false);
  ghost->setEventListener([this](int, spine::spEvent* event) {
    if (!event || !event->data || event->data->name != "dead_countdown") return;
    // A buff that names a buff no longer active brings the hero back; then a worn reviving suit;
    // the dialog otherwise.
    if (VornBuffManager::getInstance()->grantLinkedBuffs(false)) {
      revive(false, true);
      return;
    }
    if (_reviveBySuit) {
      // Used up before the revival, so the next death needs a new call of dieWithReviveSuit to be
      // undone by the suit.
      _reviveBySuit = false;
      revive(true, false);
      return;
    }
    FightScene::get().showReviveLayer(_fightMonster);
  });
  ghost->setCompleteListener([this](int, int) {
    if (!_dieEffect) return;
    cocos2d::Node* effect = _dieEffect;
    // Removing the ghost may destroy this callback along with it, so the member is cleared first
    // and nothing captured is touched afterwards.
    _dieEffect = nullptr;
    effect->removeFromParent();
  });
  // It faces as the shown view does (the side view's size is on its node, the ghost's in its data).
  if (_direction <= 2 && _currentSkeleton) ghost->setScaleX(std::copysign(ghost->getScaleX(), _currentSkeleton->getScaleX()));
  ghost->setPosition(_direction <= 2 ? cocos2d::Vec2(-10.0f, 20.0f) : cocos2d::Vec2(10.0f, 20.0f));
  addChild(ghost, 2);
}

void Hero::reloadSuits()
{
  cocos2d::Vector<EquipmentSuitData*> suits;
  for (const HeroSuitEffect& effect : HeroManager::getInstance()->getActiveSuits()) {
    // Effects whose record is not an EquipmentSuitData are passed over.
    if (auto* suit = dynamic_cast<EquipmentSuitData*>(effect.record)) suits.pushBack(suit);
  }
  setSuits(suits);
  // The skills' costs follow the suits and runes now in force.
  SkillManager::getInstance()->refreshSkillCosts();
}

void Hero::removeEquipment(EquipmentData* equipment)
{
  if (!equipment) return;
  EquipmentManager* bag = EquipmentManager::getInstance();
  // A refusal is only logged; view, attributes and suits are brought up to date either way.
  if (!bag->removeGoods(equipment)) cocos2d::log("hero: a worn piece was not removed");
  updateEquipView(bag->getGoodsVec(kWornListKind));
  updateAttributes(false);
  reloadSuits();
}

BuffLayer* Hero::getBuffLayer()
{
  const int location = GameController::getInstance()->getLocation();
  if (location == kDungeonLocation) return VornBuffManager::getInstance()->showBuffBar();
  // Anywhere but in the dungeon or the town the result is null, so callers must test it.
  return location == kTownLocation ? VornBuffManager::getInstance()->townBuffBar() : nullptr;
}

cocos2d::Node* Hero::getMountNode(const std::string& slot) const
{
  if (cocos2d::Node* node = RoleBase::getMountNode(slot)) return node;
  // A slot the base lookup does not find is looked for on the side view as well, unless that is
  // the view already shown.
  return _sideSkeleton && _sideSkeleton != _currentSkeleton ? _sideSkeleton->getMountNode(slot) : nullptr;
}

void Hero::freeze(float /*seconds*/) { cocos2d::log("hero frozen"); }

void Hero::reloadEquipSkills()
{
  // The old item skills go first; otherwise a reload would add the same goods' skill a second
  // time.
  removeType4Skills();
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kItemSkillGoods)) {
    addSkill(Skill::create(4, goods));
  }
  DungeonHud::get().refreshItemBar();
}

void Hero::refreshMiniMapFlag()
{
  const std::vector<HeroSuitEffect> suits = HeroManager::getInstance()->getActiveSuits();
  DungeonHud::get().setMiniMapsShowAll(
      std::any_of(suits.begin(), suits.end(), [](const HeroSuitEffect& effect) { return effect.type == kRevealSuitEffect; }));
}

void Hero::updateAttributes(bool /*recompute*/)
{
  // The order matters: worn suits first, then the buffs they bring, then the hero's attributes,
  // then the shield's factor on magic, and last the buff attributes.
  reloadSuits();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->refreshSuitBuffs();
  HeroManager* heroes = HeroManager::getInstance();
  // Health and mana always follow the new maxima.
  heroes->updateHeroAttribute(true);
  HeroData* use = heroes->getUseData();
  if (use && (_skillShield > 0 || buffs->hasBuff5070003())) {
    // Runes of the shield skill raise its magic by their kind-1181 values (in ten-thousandths).
    double sum = 0;
    for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(kShieldSkill)) {
      const std::vector<int>& kinds = rune->getValueTypes();
      const std::vector<int>& values = rune->getValues();
      // Kinds and values are paired by index, and an entry without a partner is ignored.
      for (size_t i = 0; i < kinds.size() && i < values.size(); ++i) {
        if (kinds[i] == kShieldMagicRune) sum += static_cast<double>(static_cast<float>(values[i]) / 10000.0f);
      }
    }
    // With magic 200 and one rune value of 2000 the sum is 0.2, so magic becomes 200 * 1.7 = 340.
    // Without such runes the shield gives 1.5 times the magic.
    use->mage = static_cast<int>(static_cast<double>(use->mage) * (1.5 + sum));
  }
  buffs->updateBuffAttribute(false, nullptr);
}

HeroData* Hero::refreshUseData()
{
  updateAttributes(false);
  HeroData* use = HeroManager::getInstance()->getUseData();
  // Gives the timer a starting value; handleAttack replaces it with the fight-start delay.
  if (use) _attackTimer = use->speed;
  return use;
}

HeroData* Hero::createEquipCompareData(GoodsData* goods) const
{
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  // Goods that are not equipment have nothing to compare and give null.
  if (!equipment) return nullptr;
  HeroManager* heroes = HeroManager::getInstance();
  HeroData* preview = HeroData::create();
  // The figures are worked out on a new record that takes just the level from the base data, so
  // the hero's own values are not touched by a preview.
  if (HeroData* base = heroes->getBaseData()) preview->level = base->level;
  const HeroWornPiece piece = EquipmentHeroSource::pieceOf(equipment);
  heroes->calcAttributes(preview, &piece);
  return preview;
}

// --- Health, mana, gold, experience ---

void Hero::removeDamageLayer()
{
  // Numbers on the screen go with the hero.
  if (!_damageLayer) return;
  _damageLayer->removeFromParent();
  _damageLayer->release();
  _damageLayer = nullptr;
}

void Hero::ensureDamageLayer()
{
  if (_damageLayer) return;
  _damageLayer = DamageLayer::create();
  // The layer may hang on the screen's node and not on the hero, so the hero keeps its own
  // reference; removeDamageLayer gives it back.
  _damageLayer->retain();
  if (_currentSkeleton) _damageLayer->setScaleX(_currentSkeleton->getScaleX());
  if (cocos2d::Node* screen = FightScene::get().heroNumbersHost()) {
    screen->addChild(_damageLayer, kScreenNumbersZOrder);
    updateDamageLayerPosition();
    return;
  }
  // Without a screen node the numbers ride on the hero itself, at a fixed height above its origin.
  _damageLayer->setPosition(cocos2d::Vec2(0.0f, 60.0f));
  addChild(_damageLayer, kOwnNumbersZOrder);
}

bool Hero::changeHp(float amount, bool withEffect, bool withNumber)
{
  if (amount > 0.0f) {
    // A heal grows by the treatment bonus and counts down the buffs bound to healing.
    VornBuffManager* buffs = VornBuffManager::getInstance();
    const float bonus = buffs->getTreatmentAddition();
    // The bonus is a fraction: a heal of 40 with a bonus of 0.5 becomes 60. Damage, being
    // negative, does not come this way.
    if (bonus > 0.0f) amount *= 1.0f + bonus;
    buffs->onTrigger(6);
  }
  // Fractions are cut off towards zero, so a heal or a loss of less than 1 becomes 0.
  const auto value = static_cast<int>(amount);
  // When the reflect roll takes the amount, health, bars and numbers are left alone and the caller
  // gets false.
  if (rollHealReflect(value)) return false;
  const bool changed = HeroManager::getInstance()->changeHp(value);
  HeroStatusBar::get().refreshHp();
  VornBuffManager::getInstance()->refreshHealthBuffs();
  if (value > 0 && withEffect) {
    runHappy();
    runHpOrMpBuff(true);
  }
  // Unlike mana, the number appears even when the manager reports no change.
  if (value > 0 && withNumber) {
    ensureDamageLayer();
    _damageLayer->showDamage(3, value);
  }
  return changed;
}

bool Hero::changeMp(int amount, bool withEffect, bool withNumber)
{
  const bool changed = HeroManager::getInstance()->changeMp(amount);
  DungeonHud::get().refreshItemBar();
  HeroStatusBar::get().refreshMp();
  if (amount > 0 && withEffect) {
    runHappy();
    runHpOrMpBuff(false);
  }
  if (changed && amount > 0 && withNumber) {
    ensureDamageLayer();
    _damageLayer->showDamage(4, amount);
  }
  return changed;
}

namespace {

constexpr int kPotionItemType = 4;

bool isPotion(const ItemData* item) { return item && item->getItemType() == kPotionItemType; }

}  // namespace

bool Hero::showPotionEffect(ItemData* potion)
{
  if (!isPotion(potion)) return false;
  const HeroManager* heroes = HeroManager::getInstance();
  const HeroData* use = heroes->getUseData();
  for (const Imbue* imbue : {potion->getImbue1(), potion->getImbue2()}) {
    // A potion holds up to two imbues; a missing or empty one is skipped, as is the whole effect
    // without use data.
    if (!imbue || !imbue->hasIm() || !use) continue;
    if (imbue->getIm() == "hp" && heroes->nowHp < use->hp) runHpOrMpBuff(true);
    if (imbue->getIm() == "mp" && heroes->nowMp < use->mp) runHpOrMpBuff(false);
  }
  // Answers whether the item is a potion, not whether an effect was shown.
  return true;
}

bool Hero::usePotion(ItemData* potion)
{
  if (!isPotion(potion)) return false;
  bool restored = false;
  for (const Imbue* imbue : {potion->getImbue1(), potion->getImbue2()}) {
    if (!imbue || !imbue->hasIm()) continue;
    if (imbue->getIm() == "hp" && getHp() < getMaxHp()) {
      (void)changeHp(static_cast<float>(imbue->level), false, true);
      restored = true;
    }
    if (imbue->getIm() == "mp" && getMp() < getMaxMp()) {
      (void)changeMp(imbue->level, false, true);
      restored = true;
    }
  }
  // False also for a potion that found health and mana full, so the caller can tell that it did
  // nothing.
  return restored;
}

bool Hero::drinkPotion(ItemData* potion)
{
  (void)showPotionEffect(potion);
  // The effect has to come first: it appears only while health or mana is short, and drinking may
  // fill both.
  return usePotion(potion);
}

bool Hero::addGold(int amount, int kind)
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  // Other kinds pay the amount as given, with no bonus.
  if (kind == 0 || kind == 1) {
    // A bonus that takes the factor to 0 or below leaves only the absolute bonus.
    const float base = kind == 1 && getGoldSuitPercent() > 0.0f ? 2.0f : 1.0f;
    const float m = std::max(0.0f, base + buffs->getGold() / 100.0f);
    // 100 gold with 10 extra, a 50 % bonus and 5 absolute gives 110 * 1.5 + 5 = 170. For kind 1
    // with the gold suit the factor is 2.5, which gives 280.
    amount = static_cast<int>((amount + useDataValue(&BaseData::coin_extra)) * m + buffs->getAbsGold());
  }
  const bool added = HeroManager::getInstance()->addGold(GameController::getInstance()->getChooseVornMode(), amount);
  HeroStatusBar::get().refreshMoney();
  runAddAttrBuff(6, amount);
  return added;
}

bool Hero::gainRuneAttribute(int attribute, int amount)
{
  const bool added = HeroManager::getInstance()->addHeroPlus(attribute, amount);
  // The attributes are worked out again before the bars are refreshed, so the bars show the new
  // maxima.
  updateAttributes(false);
  runAddAttrBuff(attribute, amount);
  if (attribute == 1) HeroStatusBar::get().refreshHp();
  if (attribute == 2) HeroStatusBar::get().refreshMp();
  return added;
}

bool Hero::obtainGoods(GoodsData* found)
{
  if (!found) return false;
  const bool added = EquipmentManager::getInstance()->addGoods(GameController::getInstance()->getChooseVornMode(), found, true);
  // A usable item may take a place on the bar, refused or not.
  if (found->getGoodsKind() == goods::kKindItem) DungeonHud::get().reloadItemBar();
  return added;
}

bool Hero::addExp(int amount)
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  // A bonus of -100 % or below leaves only the absolute bonus.
  const double factor = std::max(0.0, 1.0 + buffs->getExp() / 100.0);
  // 200 experience with 20 extra, a 25 % bonus and 10 absolute gives 220 * 1.25 + 10 = 285.
  const auto gained =
      static_cast<int>((amount + useDataValue(&BaseData::exp_extra)) * factor + buffs->getAbsExp());
  HeroManager* heroes = HeroManager::getInstance();
  // The level is noted before the gain, since afterwards there is nothing to compare it with.
  const int level = heroes->nowLevel;
  (void)heroes->addExp(gained);
  if (heroes->nowLevel > level) runLevelUpBuff();
  if (heroes->nowLevel != level) TaskEvents::get().taskEvent(TaskEvents::kHeroLevel, nullptr, nullptr);
  HeroStatusBar::get().refreshXp();
  runAddAttrBuff(7, gained);
  // The pet is told the amount with the hero's bonuses in it, not the bare one.
  if (_isPlayHero) PetCompanion::get().heroGainedExp(gained);
  return true;
}

/*
 * Builds a monster's skeleton views, switches its basic animations, adds buffs to its values and
 * loads its skills. The record must be filled before initView(), which reads the skeleton files,
 * id and grade from it; on the floor the parent, cell and boss mark must be set by then too.
 * initView() connects the skeleton's listeners to the monster and starts the first animation.
 * Separately, setMonsterData() turns the AI sheet into passive buff ids and skill records. The
 * main skeleton is held by its parent alone, while the branch, room and aura parts carry an extra
 * reference that dropPart() gives back.
 */
#include "actors/MonsterBase.h"

#include "actors/DamageLayer.h"
#include "actors/HeroFloor.h"
#include "battle/BattleLayer.h"
#include "battle/VornBuffManager.h"
#include "monsters/MonsterAIData.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/Animation.h"
#include "cocos2d/base/String.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>
#include <algorithm>
#include <new>

namespace {

constexpr int kBranchZ = 11;
constexpr int kRoomZ = 10;
constexpr int kMonster5003 = 5003;
constexpr int kMonster5005 = 5005;
constexpr int kMonster5102 = 5102;
const char* const kEliteEffect = "effect_elitemonster";

// A "%s" in a model's file name takes the skin variant ("" for the monster, "_branch" for the
// second skeleton of a special monster).
std::string modelFile(const cocos2d::__String* name, const char* variant)
{
  std::string file = name->getCString();
  // Only the first mark is replaced: "x%s.json" with "_branch" becomes "x_branch.json". A name
  // without the mark comes back unchanged, whatever the variant.
  const size_t mark = file.find("%s");
  return mark == std::string::npos ? file : file.replace(mark, 2, variant);
}

// Only for parts that went through retainedPart(), whose reference it releases. Taking the pointer
// by reference clears the caller's field, so a second call does nothing.
void dropPart(spine::SkeletonAnimation*& part)
{
  if (!part) return;
  part->removeFromParentAndCleanup(true);
  part->release();
  part = nullptr;
}

// The extra reference keeps the field valid even when the part's parent on the map lets go of it
// first. Null passes through.
spine::SkeletonAnimation* retainedPart(spine::SkeletonAnimation* part)
{
  if (part) part->retain();
  return part;
}

}  // namespace

MonsterBase* MonsterBase::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterBase(), [](MonsterBase* object) { return object->init(); });
}

MonsterBase::~MonsterBase()
{
  removeDamageLayer();
  // The main skeleton is absent here because it was never retained: it goes with the monster's
  // children. The room skeleton is dropped only here and in initRoomSkeleton().
  for (spine::SkeletonAnimation** part : {&_branchSkeleton, &_roomSkeleton, &_eliteEffectBack, &_eliteEffectFront}) {
    dropPart(*part);
  }
}

bool MonsterBase::init() { return cocos2d::Node::init(); }

std::string MonsterBase::battleName() const { return getMonsterName() ? getMonsterName()->getCString() : ""; }


void MonsterBase::playDeathViews()
{
  if (_skeleton) {
    _skeleton->clearTracks();
    _skeleton->setAnimation(kDeadTrack, "dead", false);
    if (GameController::getLanguage() == 1) {
      // Replaces the "dead" just set on the same track; a model without the softened animation
      // plays "dead" again.
      _skeleton->setAnimation(kDeadTrack, _skeleton->findAnimation("dead_harmonious") ? "dead_harmonious" : "dead", false);
    }
  }
  const auto endAura = [this](spine::SkeletonAnimation*& aura, const char* animation) {
    if (!aura) return;
    spine::spTrackEntry* entry = aura->setAnimation(0, animation, false);
    // A missing end animation gives length 0, so the aura leaves without a wait.
    const float length = entry && entry->animation ? entry->animation->duration : 0.0f;
    // The reference parameter names the member itself, so this address outlives the call. If the
    // monster goes first, dropPart() takes the aura off with cleanup, which stops the action
    // before it can use the address.
    spine::SkeletonAnimation** field = &aura;
    aura->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length),
                                              cocos2d::CallFunc::create([field] {
                                                // The aura leaves from its own action: freed after this frame.
                                                spine::SkeletonAnimation* done = *field;
                                                *field = nullptr;
                                                done->removeFromParentAndCleanup(true);
                                                done->autorelease();
                                              }),
                                              nullptr));
  };
  endAura(_eliteEffectBack, "end2");
  endAura(_eliteEffectFront, "end1");
  static constexpr std::pair<int, int> kDeathSounds[] = {{5001, 64},  {5002, 68},  {5003, 73},  {5004, 79},
                                                         {5005, 85},  {5101, 153}, {5102, 166}, {5103, 173},
                                                         {5104, 180}, {5105, 190}};
  for (const auto& [id, sound] : kDeathSounds) {
    if (id == monsterId) (void)SoundController::PlaySoundWithType(sound);
  }
  if (_branchSkeleton) _branchSkeleton->setAnimation(0, "dead", false);
}

void MonsterBase::removeDamageLayer()
{
  if (!_damageLayer) return;
  _damageLayer->removeFromParent();
  _damageLayer->release();
  _damageLayer = nullptr;
}

// Clears the way for a rebuild. The main skeleton needs no release, but the current-skeleton
// pointer must be cleared with it or it would dangle. The room skeleton stays; initRoomSkeleton()
// replaces it itself.
void MonsterBase::removeViewParts()
{
  if (_skeleton) {
    _skeleton->removeFromParentAndCleanup(true);
    _skeleton = nullptr;
    setCurrentSkeleton(nullptr);
  }
  dropPart(_branchSkeleton);
  dropPart(_eliteEffectBack);
  dropPart(_eliteEffectFront);
}

bool MonsterBase::initView(bool forDisplay)
{
  // Without file names nothing is rebuilt, and a view that already exists still counts as success.
  if (!getSkeletonJsonFile() || !getSkeletonAtlasFile()) return _skeleton != nullptr;
  // The old parts go before the load, so a failed load leaves the monster with no skeleton rather
  // than the old one.
  removeViewParts();
  _skeleton = spine::SkeletonAnimation::createWithFile(modelFile(getSkeletonJsonFile(), ""), modelFile(getSkeletonAtlasFile(), ""), modelScale);
  if (!_skeleton) return false;
  if (monsterId == kMonster5003) _skeleton->setSkin("a");
  if (monsterId == kMonster5102) shuffleSkinOrder();
  if (MonsterManager::isSpecialMonster(monsterId)) {
    _branchSkeleton = retainedPart(spine::SkeletonAnimation::createWithFile(modelFile(getSkeletonJsonFile(), "_branch"),
                                                                          modelFile(getSkeletonAtlasFile(), "_branch"), modelScale));
  }
  if (!isBoss() && std::rand() % 2 == 0) {
    _skeleton->setScaleX(-_skeleton->getScaleX());
    // Copies the scale after the flip: when the body goes from 1 to -1 the branch gets -1 too, and
    // both face the same way.
    if (_branchSkeleton) _branchSkeleton->setScaleX(_skeleton->getScaleX());
  }
  if (_branchSkeleton) {
    // On the floor the branch scrolls with the map without being the monster's child.
    if (forDisplay || !getParent()) {
      addChild(_branchSkeleton);
    } else {
      _branchSkeleton->setPosition(getPosition());
      getParent()->addChild(_branchSkeleton, kBranchZ);
    }
  }
  // Added after a branch that is also a child, so at equal z-order the body draws in front of it.
  addChild(_skeleton);
  setCurrentSkeleton(_skeleton);
  // Connected before any animation starts below, so the first one already reports its end and
  // events.
  _skeleton->setCompleteListener([this](int track, int loops) { onAnimationComplete(track, loops); });
  _skeleton->setEventListener([this](int track, spine::spEvent* event) {
    if (event && event->data) {
      // The text set on the event's key wins; an empty one falls back to the event's default text.
      onAnimationEvent(track, event->data->name, event->stringValue.empty() ? event->data->stringValue : event->stringValue);
    }
  });
  // Bosses return here, so they neither hide nor get the elite aura, whatever their grade.
  if (isBoss()) {
    if (!forDisplay) initRoomSkeleton();
    if (monsterId == kMonster5005) runIdle();
    else runAppear();
    return true;
  }
  // An ambusher leaves before the aura is made, which would give its hiding place away;
  // runTrigger() adds it later.
  if (!forDisplay && MonsterManager::isHidingMonster(monsterId)) {
    runHide();
    return true;
  }
  runIdle();
  if (grade >= 1) showEliteEffect();
  return true;
}

void MonsterBase::initRoomSkeleton()
{
  dropPart(_roomSkeleton);
  // The room hangs on the monster's parent at the centre of its cell, so the monster must be on
  // the floor with its cell set before this runs.
  if (!getThirdSkeletonJsonFile() || !getThirdSkeletonAtlasFile() || !getParent()) return;
  _roomSkeleton = retainedPart(
      spine::SkeletonAnimation::createWithFile(getThirdSkeletonJsonFile()->getCString(), getThirdSkeletonAtlasFile()->getCString(), 1.0f));
  if (!_roomSkeleton) return;
  _roomSkeleton->setAnimation(0, "idle1", true);
  // A separate track lets the room's objects move together with "idle1", and go on when
  // runRoomTrigger() changes track 0.
  _roomSkeleton->setAnimation(1, "obj_idle", true);
  _roomSkeleton->setPosition(HeroFloor::get().cellCentre(_vec));
  getParent()->addChild(_roomSkeleton, kRoomZ);
}

void MonsterBase::showEliteEffect()
{
  // Dropping the old pair first makes repeated calls leave one aura, not two.
  dropPart(_eliteEffectBack);
  dropPart(_eliteEffectFront);
  const std::string json = std::string(kEliteEffect) + ".json";
  const std::string atlas = std::string(kEliteEffect) + ".atlas";
  _eliteEffectBack = retainedPart(spine::SkeletonAnimation::createWithFile(json, atlas, 1.0f));
  if (_eliteEffectBack) {
    _eliteEffectBack->setAnimation(0, "idle2", true);
    // Depth -1 puts this half behind the body at 0; the other half goes in front at 1.
    addChild(_eliteEffectBack, -1);
  }
  _eliteEffectFront = retainedPart(spine::SkeletonAnimation::createWithFile(json, atlas, 1.0f));
  if (_eliteEffectFront) {
    _eliteEffectFront->setAnimation(0, "idle1", true);
    addChild(_eliteEffectFront, 1);
  }
}

void MonsterBase::runHide()
{
  _monsterState = kStateHidden;
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(0, "hide", true);
}

void MonsterBase::runTrigger()
{
  // The state changes even without a skeleton, so the monster counts as shown either way.
  _monsterState = kStateShown;
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(kTriggerTrack, "trigger", false);
  if (grade >= 1) showEliteEffect();
}

void MonsterBase::runRoomTrigger()
{
  if (!_roomSkeleton) return;
  _roomSkeleton->setAnimation(0, "trigger", false);
  // Queued behind "trigger" on the same track, so it begins when that ends.
  _roomSkeleton->addAnimation(0, "idle2", true);
}

void MonsterBase::runIdle()
{
  _monsterState = kStateShown;
  if (!_skeleton) return;
  _skeleton->clearTracks();
  // Boss 5005 keeps its second form's idle once enraged; everything else uses "idle1".
  _skeleton->setAnimation(kIdleTrack, monsterId == kMonster5005 && _isEnraged ? "idle4" : "idle1", true);
  if (_branchSkeleton) _branchSkeleton->setAnimation(0, "idle1", true);
}

void MonsterBase::runFightIdle()
{
  if (!_skeleton) return;
  // The ordinary idle runs on kIdleTrack, and a higher track overrides track 0, so it would cover
  // "idle3" if left running. The monster state is not touched here.
  _skeleton->clearTracks();
  _skeleton->setAnimation(0, "idle3", true);
  if (_branchSkeleton) _branchSkeleton->setAnimation(0, "idle3", false);
}

// Buffs are added on each read and never written into the record, so a buff's end needs no
// undoing.
int MonsterBase::getAtkMin() const { return atkMin + VornBuffManager::getInstance()->getMonsterAtkMin(); }
int MonsterBase::getAtkMax() const { return atkMax + VornBuffManager::getInstance()->getMonsterAtkMax(); }

std::array<int, 5> MonsterBase::getMageAttacks() const
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  return {atk_fire + buffs->getMonsterMageAtkFireAttr(), atk_water + buffs->getMonsterMageAtkWaterAttr(),
          atk_wood + buffs->getMonsterMageAtkWoodAttr(), atk_light + buffs->getMonsterMageAtkOpticalAttr(),
          atk_dark + buffs->getMonsterMageAtkDarkAttr()};
}

std::array<int, 5> MonsterBase::getMageDefences() const
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  const float keep = 1.0f - buffs->getRuneDefenceReduction();
  // The buff is added before the reduction, and the cast cuts the fraction: own 30, buff 5 and a
  // reduction of 0.1 give 35 * 0.9 = 31.5, so 31. Unlike getDefenceByType(), nothing stops the
  // result at zero.
  const auto scaled = [keep](int own, int buff) { return static_cast<int>((own + buff) * keep); };
  return {scaled(def_fire, buffs->getMonsterMageDefenceFireAttr()),
          scaled(def_water, buffs->getMonsterMageDefenceWaterAttr()),
          scaled(def_wood, buffs->getMonsterMageDefenceWoodAttr()),
          scaled(def_light, buffs->getMonsterMageDefenceOpticalAttr()),
          scaled(def_dark, buffs->getMonsterMageDefenceDarkAttr())};
}

int MonsterBase::getDefenceByType(int kind) const
{
  // Only kind 2 meets the plain defence; other kinds get 0. A buff cannot push it below zero:
  // defence 10 with a buff of -15 gives 0.
  return kind == 2 ? std::max(0, defence + VornBuffManager::getInstance()->getMonsterDef()) : 0;
}

// Rebuilds the records from _skillIds. They are keyed by id, so an id listed twice yields one
// record.
void MonsterBase::initSkills()
{
  _monsterSkills.clear();
  for (const std::string& id : _skillIds) {
    MonsterSkillData record;
    record.setMonsterSkillData(id);
    _monsterSkills[id] = record;
  }
}

void MonsterSkillData::setMonsterSkillData(const std::string& id)
{
  buffIds.clear();
  buffTargets.clear();
  skillName = id;
  const cocos2d::ValueMap& table = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  const auto row = table.find(id);
  // The lists were emptied and the name set above, so an unknown id leaves a named skill without
  // buffs.
  if (row == table.end() || row->second.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& values = row->second.asValueMap();
  const auto text = [&values](const char* key) {
    const auto entry = values.find(key);
    // A missing column reads as empty text, which then yields no ids.
    return entry == values.end() ? std::string() : entry->second.asString();
  };
  animation = text("animation");
  for (const std::string& piece : GameController::split(text("buffIDGroup"), ";")) {
    // Doubled or trailing separators add nothing: "12;;15;" gives "12" and "15".
    if (!piece.empty()) buffIds.push_back(piece);
  }
  for (const std::string& piece : GameController::split(text("buffAddTarget"), ";")) {
    if (!piece.empty()) buffTargets.push_back(piece);
  }
}

// Finds the row by skillName, so setMonsterSkillData() must have run first; that method leaves cd
// alone. A missing row or "CD" column keeps the present cd.
void MonsterSkillData::setSkillCD()
{
  const cocos2d::ValueMap& table = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  const auto row = table.find(skillName);
  if (row == table.end() || row->second.getType() != cocos2d::Value::Type::MAP) return;
  const auto entry = row->second.asValueMap().find("CD");
  if (entry != row->second.asValueMap().end()) cd = entry->second.asFloat();
}

void MonsterBase::setMonsterData(std::unique_ptr<MonsterAIData> data)
{
  _aiData = std::move(data);
  // Everything taken from the former sheet goes first, so null data leaves a monster without
  // passive buffs or skills.
  _passiveBuffIds.clear();
  _skillIds.clear();
  _monsterSkills.clear();
  if (!_aiData) {
    return;
  }
  const cocos2d::ValueMap& skills = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  for (const std::string& passive : _aiData->passiveSkillIds) {
    const auto entry = skills.find(passive);
    if (entry == skills.end() || entry->second.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const auto group = entry->second.asValueMap().find("buffIDGroup");
    if (group == entry->second.asValueMap().end()) {
      continue;
    }
    // Only ids the buff tables define become passive buffs.
    for (const std::string& buff : GameController::split(group->second.asString(), ";")) {
      // Text that is no number reads as 0 and faces the same check as other ids.
      const int id = std::atoi(buff.c_str());
      if (BuffTables::isKnownId(id)) _passiveBuffIds.push_back(id);
    }
  }
  for (const std::string& skill : _aiData->skillIds) {
    // Ids without a table row are left out, so initSkills() makes no empty records for them.
    if (skills.count(skill)) {
      _skillIds.push_back(skill);
    }
  }
  // Comes last because it reads the _skillIds just filled.
  initSkills();
}

BuffLayer* MonsterBase::getBuffLayer()
{
  BattleLayer* view = BattleLayer::current();
  // Null whenever no battle view is current, so callers must check before use.
  return view ? view->getBuffBar() : nullptr;
}

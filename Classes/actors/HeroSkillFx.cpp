// The skill events of the hero's skill animations: their effects on the hero and the monster,
// and the work done at them (the 2018 shield, the running skills, the 2006 rune buffs).
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "data/GameSettings.h"
#include "hero/HeroManager.h"
#include "items/EquipmentSuitData.h"
#include "state/GameController.h"
#include "data/RandomSource.h"

#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>

namespace {

constexpr int kDungeonLocation = 2;

// Effects are made at the hero's own skeleton scale.
spine::SkeletonAnimation* fileEffect(const std::string& name, float scale)
{
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", scale);
}

// Plays animation once on track 1 and lets the effect remove itself when it completes.
void showEffect(cocos2d::Node* mount, spine::SkeletonAnimation* effect, const std::string& animation)
{
  // Accepts a null mount or effect, so callers pass the results of their lookups and loads
  // unchecked.
  if (!mount || !effect) return;
  effect->setAnimation(1, animation, false);
  effect->setCompleteListener([effect](int, int) { effect->runAction(cocos2d::RemoveSelf::create()); });
  mount->addChild(effect);
}

// Turns a value in ten-thousandths into whole percent, so 2550 gives 25. The wider type keeps v *
// 100 from overflowing once v passes about 21 million.
int runeAmount(int v) { return static_cast<int>(static_cast<long long>(v) * 100 / 10000); }

// The suit's buff with the suit's value as first target value and its second value as stacking time.
BuffPtr suitBuff(const EquipmentSuitData& suit)
{
  BuffPtr record = makeBuff(suit.buffId);
  if (record->target_value.empty()) record->target_value.push_back(suit.value1);
  else record->target_value[0] = suit.value1;
  record->stacking_time = suit.value2;
  return record;
}

void addSuitBuffs(const cocos2d::Vector<EquipmentSuitData*>& suits, int kind)
{
  // The records are collected before the first addBuff, so nothing that call sets off can disturb
  // the loop over the suits.
  std::vector<BuffPtr> records;
  for (EquipmentSuitData* suit : suits) {
    if (suit->type == kind && suit->buffId != 0) records.push_back(suitBuff(*suit));
  }
  for (BuffPtr& record : records) VornBuffManager::getInstance()->addBuff(0, record);
}

}  // namespace

spine::SkeletonAnimation* Hero::createWeaponFx()
{
  spine::spSkeletonData* data = HeroManager::getInstance()->getWeaponFxData();
  if (!data) return nullptr;
  // The data is shared and kept, so the scale goes on the node.
  spine::SkeletonAnimation* effect = spine::SkeletonAnimation::createWithData(data, false);
  if (effect) effect->setScale(_heroScale);
  return effect;
}

// Builds the animation name from weapon type and attack: type 2 with attack 3 plays
// "fx_2_attack3". Attack 3 uses the second mount, the others the first.
void Hero::eventAttackFx(int attack)
{
  if (!_sideSkeleton) return;
  cocos2d::Node* mount = _sideSkeleton->getMountNode(attack == 3 ? "mount_fx2" : "mount_fx1");
  if (!mount) return;
  showEffect(mount, createWeaponFx(), "fx_" + std::to_string(_weaponType) + "_attack" + std::to_string(attack));
}

// Shows the current skill's own effect and returns, except for 2018, which leaves the switch to do
// the shield work below.
void Hero::eventWeaponFx()
{
  if (!_currentSkill) return;
  const int id = _currentSkill->getSkillId();
  const bool chinese = GameSettings::language() == 1;
  spine::SkeletonAnimation* shown = getCurrentSkeleton();
  switch (id) {
    case 2001:
      showEffect(getMountNode("mount_fx1"), fileEffect("effect_bloodkill_2001", _heroScale), chinese ? "trigger_harmonious" : "trigger");
      return;
    case 2002: showEffect(getMountNode("mount_bottom"), fileEffect("effect_heal_2002", _heroScale), "trigger"); return;
    case 2005: {
      spine::spTrackEntry* entry = shown ? shown->getCurrent(6) : nullptr;
      // Compared as a std::string, so the text decides and not the pointer.
      if (entry && entry->animation && entry->animation->name == std::string("attack2005_2")) {
        showEffect(getMountNode("mount_fx2"), createWeaponFx(), "fx_2005_2");
      } else {
        showEffect(getMountNode("mount_fx2"), fileEffect("effect_beatback_2005", _heroScale), "idle");
      }
      return;
    }
    case 2006: showEffect(getMountNode("mount_bottom"), fileEffect("effect_wind_2006", _heroScale), "trigger"); return;
    case 2009: showEffect(getMountNode("mount_fx2"), createWeaponFx(), "fx_2009"); return;
    case 2010:
    case 2014: showEffect(getMountNode("mount_icon"), fileEffect("effect_skillready_02", _heroScale), "trigger"); return;
    case 2013: showEffect(getMountNode("mount_center"), fileEffect("effect_angry_2013", _heroScale), "trigger"); return;
    case 2018: break;
    default: showEffect(getMountNode("mount_fx2"), createWeaponFx(), "fx_2017"); return;
  }
  // Skill 2018: the shield, or the buff of its rune instead.
  float bonus = 0.0f;
  int duration = 0;
  int buffId = 0;
  int amount = 0;
  if (RunesData* rune = SkillManager::getInstance()->getRuneData(2018)) {
    rune->forEachValue([&](int k, int v) {
      // Bonuses of this key add up, 2500 giving 0.25; for the other keys the last value seen
      // counts.
      if (k == 1021) bonus += static_cast<float>(v) / 10000.0f;
      // Whole units from ten-thousandths, so 50000 gives 5 and a remainder is dropped.
      if (k == 1023) duration = v / 10000;
      if (k == 1025) buffId = v;
      if (k == 1182) amount = runeAmount(v);
    });
  }
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // With a rune buff neither the running skill is added nor _skillShield set.
  if (buffId != 0) {
    BuffPtr record = makeBuff(buffId);
    record->timer_value = duration;
    if (record->target_value.empty()) record->target_value.push_back(std::abs(amount));
    else record->target_value[0] = std::abs(amount);
    buffs->addBuff(0, record);
    updateAttributes(false);
  } else {
    // Read before the skill is added and the attributes are updated, so the shield's own raise of
    // magic does not enter its size.
    const int magic = getMgc();
    addSkill(Skill::create(1, _currentSkill));
    // With 200 magic, attribute2 at 50, a bonus of 0.25 and attribute1 at 30, this gives 200 *
    // 0.75 + 30 = 180. Shares of 0.25 and 0.25 in the next step make it 270.
    _skillShield = static_cast<int>(static_cast<float>(magic) * (static_cast<float>(_currentSkill->getAttribute2()) / 100.0f + bonus) +
                                    static_cast<float>(_currentSkill->getAttribute1()));
    _skillShield = static_cast<int>(static_cast<float>(_skillShield) *
                                    (1.0f + buffs->getShieldPercent() + buffs->getForcefieldShieldPercent()));
    // At least one point, because clearSkillShield takes a value above 0 as the sign that a shield
    // was up.
    _skillShield = std::max(1, _skillShield);
    updateAttributes(false);
    addSuitBuffs(_suits, 529);
  }
  // Suits of this kind count in both branches, those of kind 529 just with the real shield.
  addSuitBuffs(_suits, 541);
}

void Hero::eventWeaponFx2()
{
  if (!_currentSkill) return;
  const int id = _currentSkill->getSkillId();
  if (id == 2001) {
    addSkill(Skill::create(1, _currentSkill));
  } else if (id == 2006) {
    // Key 1061 adds one and key 1062 sets the count to 1, so their order matters: 1061 then 1062
    // ends at 1, the reverse at 2. Suits of type 551 are added afterwards.
    int count = 3;
    for (RunesData* rune : SkillManager::getInstance()->getActiveRunesOfSkill(2006)) {
      bool proc = false;
      int buffId = 0;
      int amount = 0;
      rune->forEachValue([&](int k, int v) {
        if (k == 1025) buffId = v;
        if (k == 1061) count += 1;
        if (k == 1062) count = 1;
        // The roll goes from 1 to 10000, so a value of 2500 passes on rolls up to 2500.
        if (k == 1063) proc = v >= RandomSource::getInstance()->getRandomNum(1, 10000);
        if (k == 1064) amount = runeAmount(v);
      });
      // Tested after all values of the rune are read, so the order of its keys does not matter
      // here. The three variables start afresh for each rune.
      if (proc && buffId != 0) {
        BuffPtr record = makeBuff(buffId);
        if (record->target_value.empty()) record->target_value.push_back(std::abs(amount));
        else record->target_value[0] = std::abs(amount);
        VornBuffManager::getInstance()->addBuff(0, record);
      }
    }
    for (EquipmentSuitData* suit : _suits) {
      if (suit->type == 551) count += 1;
    }
    // A count of 4 loads "effect_rune_2006_4batter"; 3, or more than 5, falls back to the weapon
    // effect.
    if (count == 1 || count == 2 || count == 4 || count == 5) {
      showEffect(getMountNode("mount_fx2"), fileEffect("effect_rune_2006_" + std::to_string(count) + "batter", _heroScale), "trigger");
    } else {
      showEffect(getMountNode("mount_fx2"), createWeaponFx(), "fx_2017");
    }
  } else if (id == 2010) {
    showEffect(getMountNode("mount_icon"), fileEffect("effect_energyball_2010", _heroScale), "trigger");
  } else if (id == 2013) {
    showEffect(getMountNode("mount_fx2"), createWeaponFx(), "fx_2005_2");
  }
}

void Hero::eventMonsterFx()
{
  if (!_currentSkill || !_fightMonster) return;
  const int id = _currentSkill->getSkillId();
  if (id == 2009 || id == 2013) {
    Skill* inflicted = Skill::create(1, _currentSkill);
    // Set before the skill is handed over, so the monster receives it already marked as not its
    // own.
    inflicted->isOwn = false;
    _fightMonster->addSkill(inflicted);
  } else if (id == 2010) {
    showEffect(_fightMonster->getMountNode("mount_center"), fileEffect("effect_energybomb_2010", _heroScale), "trigger");
  } else if (id == 2014) {
    showEffect(_fightMonster->getMountNode("mount_center"), fileEffect("effect_magic_2014", _heroScale), "trigger");
  } else if (id == 2017) {
    showEffect(_fightMonster->getMountNode("mount_bottom"), fileEffect("effect_crit_2017", _heroScale), "trigger");
  }
}

void Hero::clearSkillShield()
{
  // Read before the points are cleared, since it decides at the end whether the attributes need a
  // new calculation.
  const bool hadPoints = _skillShield > 0;
  _skillShield = 0;
  removeRune2018Skills();
  // The magic raise of the shield goes with it.
  if (hadPoints && _isPlayHero && GameController::getInstance()->getLocation() == kDungeonLocation) updateAttributes(false);
}

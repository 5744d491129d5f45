// The pet's skills: starting one, its hits by skill id, beans, energy and the demon form.
#include "pets/Pet.h"

#include "actors/FightRandom.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BattleLayer.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "items/Retained.h"
#include "pets/PetManager.h"
#include "state/GameController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Marks a kind of damage that a hit does not deal, as opposed to an amount.
constexpr int kNo = RoleBase::kNoDamage;

// How one skill looks when it starts. An effect text may be empty but not null, because useSkill
// reads its first character to see whether there is one.
struct SkillRow {
  int id;
  const char* animation;
  const char* monsterEffect;  // on the monster's "mount_center"
  const char* petEffect;      // on the pet, looped for value 2 seconds
  const char* bombEffect;     // the bomb of 1032
};

// A skill without a row cannot be started: useSkill refuses it and getSkillDamage gives kNo. A new
// skill needs a row here and, for its effect, a case in dealSkillHit.
constexpr SkillRow kSkillRows[] = {
    {1001, "attack1", "", "", ""},
    {1002, "attack2", "", "", ""},
    {1003, "attack3", "", "", ""},
    {1011, "attack1", "effect_ice_spirit_attack1_xueqiu", "", ""},
    {1012, "attack2", "effect_ice_spirit_attack2_sanlianji", "", ""},
    {1013, "attack3", "", "", ""},
    {1021, "attack1", "effect_chimera_rabbit_attack1_muci", "", ""},
    {1022, "attack2", "", "", ""},
    {1023, "attack3_begin", "", "", ""},
    {1031, "attack1", "", "", ""},
    {1032, "attack2", "", "", "effect_arson_candle_attack2_zhadan"},
    {1033, "attack3", "", "effect_arson_candle_attack3_qianghua", ""},
    {1041, "attack1", "effect_diamond_apostle_attack1_guangqiu", "", ""},
    {1042, "attack2", "effect_diamond_apostle_attack2_baoshiguangxian", "", ""},
    {1043, "attack3", "", "", ""},
    {1051, "attack1", "effect_weird_doll_attack1_fushidaji", "", ""},
    {1052, "attack2", "effect_weird_doll_attack2_fushitouzhi", "", ""},
    {1053, "attack3", "effect_weird_doll_attack3_fushipentu", "", ""},
    {1081, "attack1", "", "", ""},
    {1082, "attack2", "", "", ""},
    {1083, "attack3", "", "", ""},
    {1101, "attack1", "", "", ""},
    {1102, "attack2", "", "", ""},
    {1121, "attack1", "", "", ""},
    {1122, "attack2", "", "", ""},
    {1123, "attack3", "", "", ""},
    {1131, "attack1", "", "", ""},
};

const SkillRow* rowOf(int id)
{
  for (const SkillRow& row : kSkillRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

VornBuffManager* buffs() { return VornBuffManager::getInstance(); }

// A buff made from its row and changed before it is given; none for id 0.
void heroBuff(int id, const std::function<void(BuffData&)>& change = {})
{
  if (id == 0) return;
  BuffPtr record = makeBuff(id);
  if (change) change(*record);
  buffs()->addBuff(0, record);
}

// The counterpart of heroBuff for the monster's list. A skill level without the buff has id 0 and
// gives nothing, so callers pass buff(n) untested.
void monsterBuff(int id, const std::function<void(BuffData&)>& change = {})
{
  if (id == 0) return;
  BuffPtr record = makeBuff(id);
  if (change) change(*record);
  buffs()->addMonsterBuff(0, record);
}

// Writes the first value whether or not the buff's row brought one; further values of the row are
// kept.
void setFirst(BuffData& buff, int value)
{
  if (buff.target_value.empty()) buff.target_value.push_back(value);
  else buff.target_value[0] = value;
}

void setSecond(BuffData& buff, int value)
{
  if (buff.target_value2.empty()) buff.target_value2.push_back(value);
  else buff.target_value2[0] = value;
}

// Stacks of the monster buffs that carry an effect, or of one buff id.
int monsterStacksOfEffect(int effect)
{
  // Sums over all matching buffs and counts a stack of 0 as one: stacks of 0 and 3 give 4.
  // monsterStacksOfBuff instead returns the plain count of the first buff with that id.
  int n = 0;
  for (const BuffPtr& buff : buffs()->getMonsterBuffs()) {
    if (buff->hasEffect(effect)) n += std::max(1, buff->stackCount);
  }
  return n;
}

int monsterStacksOfBuff(int id)
{
  for (const BuffPtr& buff : buffs()->getMonsterBuffs()) {
    if (buff->id == id) return buff->stackCount;
  }
  return 0;
}

bool monsterHasEffect(int effect) { return monsterStacksOfEffect(effect) > 0; }

// True by the monster's own weak point 4 or by a buff that makes it weak to light. The monster
// must not be null.
bool lightWeak(const MonsterBase* monster) { return monster->weakPoint == 4 || buffs()->getMonsterLightWeakness(); }

void refreshBattleBar()
{
  if (BattleLayer* layer = BattleLayer::current()) {
    layer->refreshPetBeans();
    layer->refreshPetSkills();
    layer->refreshPetEnergy();
  }
}

}  // namespace

// Keeps the order of the record's list and leaves out skills still locked at level 0. The pointers
// remain the record's.
std::vector<PetSkillData*> Pet::getActiveSkills() const
{
  std::vector<PetSkillData*> out;
  if (!_petData) return out;
  for (PetSkillData* skill : _petData->skills) {
    if (skill->getType() == PetSkillData::kActive && skill->getLevel() > 0) out.push_back(skill);
  }
  return out;
}

// Starts a skill; the damage and buffs come from dealSkillHit. The refusals are tested before
// anything changes, so false means that no bean was spent and no animation began. A free start
// skips the bean test and the payment but not the other conditions.
bool Pet::useSkill(int skillId, bool free)
{
  PetSkillData* skill = getPetSkillData(skillId);
  if (_status != kFighting || !_petData || !skill || skill->getLevel() <= 0) return false;
  if (!free && _petData->skillBeans < skill->getValues().skillCost) return false;
  if (!isFloraStateClear()) return false;
  const SkillRow* row = rowOf(skillId);
  if (!row) return false;
  _currentSkill = skill;
  playEffect("effect_skillready", "trigger", this, 0, false, -1.0f);
  Hero* hero = FightScene::hero();
  MonsterBase* monster = hero ? hero->getFightMonster() : nullptr;
  // The diamond's light ball shows only on a light-weak monster.
  if (*row->monsterEffect && monster && (skillId != 1041 || lightWeak(monster))) {
    if (cocos2d::Node* mount = monster->getMountNode("mount_center")) playEffect(row->monsterEffect, "begin", mount, 0, false, -1.0f);
  }
  if (*row->petEffect) playEffect(row->petEffect, "begin", this, 0, true, static_cast<float>(skill->value(2)));
  // The bomb's numbers are taken now, at the level the skill has at its start.
  if (*row->bombEffect && monster) startBomb(row->bombEffect, monster, skill->value(1), skill->value(2), skill->value(3));
  triggerAttack(kSkillTrack, cocos2d::Value(row->animation), 0.0f);
  // Set again because triggerAttack ran in between; after the start the field names this skill in
  // any case.
  _currentSkill = skill;
  bool paid = !free;
  const float conservation = buffs()->getPassiveEnergyConservation();
  if (paid && conservation > 0.0f) {
    // With a conservation of 0.25, rolls of 0 to 25 cost nothing and 26 pays.
    const int roll = static_cast<int>(fightrandom::unit() * 100.0f);
    // The chance is a sum of whole percents; the margin keeps r = c x 100 free despite float steps.
    if (static_cast<float>(roll) <= conservation * 100.0f + 0.001f) paid = false;
  }
  if (paid) addSkillBean(-skill->getValues().skillCost);
  _skillRunning = true;
  return true;
}

// Physical damage of the skills that have any; the others get kNo. Attack is multiplied before the
// division by 100, so small percentages are not lost to whole numbers. Reduction and the crit
// factor come last, and the result is at least 1. For 1001 with attack 200, value 1 of 150 and no
// reduction, a hit does 300, or 450 as a crit.
int Pet::getSkillDamage(bool crit, PetSkillData* skill)
{
  if (!skill || !rowOf(skill->getSkillId())) return kNo;
  int a = getAttributeByType(1);
  const int v1 = skill->value(1);
  const int v2 = skill->value(2);
  const int v3 = skill->value(3);
  switch (skill->getSkillId()) {
    case 1001: a = a * v1 / 100; break;
    case 1031: a = a * v1 / 100; break;
    // Attack 200 with values 100, 20 and 10 against 3 stacks gives 200 x 160 / 100 + 10 = 330.
    case 1051: a = a * (v1 + monsterStacksOfEffect(2003) * v2) / 100 + v3; break;
    case 1101: a = a * (v2 + v1 * monsterStacksOfBuff(6000010)) / 100; break;
    case 1102: break;
    default: return kNo;
  }
  const int damage = static_cast<int>(static_cast<float>(a) * getPhysicalReduction() * (crit ? 1.5f : 1.0f));
  return std::max(1, damage);
}

// Carries out a skill's hit by its id. Buffs and healing are given here at once, while damage is
// only returned through physical and magic, each kNo unless the case sets it. The pet's record,
// the skill and the monster must exist; the hero is tested where it is used. The meaning of values
// 1 to 4 and buffs 1 and 2 differs from case to case.
void Pet::dealSkillHit(PetSkillData* skill, MonsterBase* monster, bool crit, int& physical, int& magic)
{
  physical = kNo;
  magic = kNo;
  const int id = skill->getSkillId();
  const int v1 = skill->value(1);
  const int v2 = skill->value(2);
  const int v3 = skill->value(3);
  const int v4 = skill->value(4);
  const int b1 = skill->buff(1);
  const int b2 = skill->buff(2);
  Hero* hero = FightScene::hero();
  // Element damage below 1 becomes kNo, so such a hit counts as having no magic part.
  auto element = [this](int e, int base) {
    const int d = getElementDamage(0, e, base, true, rollSuitChance(), 2.0f);
    return d < 1 ? kNo : d;
  };
  const int water = _petData->getTotalAtkElement(2);
  const int wood = _petData->getTotalAtkElement(3);
  const int light = _petData->getTotalAtkElement(4);
  switch (id) {
    case 1001:
      physical = getSkillDamage(crit, skill);
      // The table holds the reduction as a positive number; 15 goes into the buff as -15.
      monsterBuff(b1, [v2](BuffData& b) { setFirst(b, -v2); });
      break;
    case 1002: {
      const int attack = getAttributeByType(1);
      const int defence = getAttributeByType(2);
      // Both buffs are shares of the pet's own stats at this moment: value 1 of 30 with attack 200
      // gives 60, kept for value 2 as its timer.
      heroBuff(b1, [&](BuffData& b) {
        setFirst(b, v1 * attack / 100);
        b.timer_value = v2;
      });
      heroBuff(b2, [&](BuffData& b) {
        setFirst(b, v1 * defence / 100);
        b.timer_value = v2;
      });
      break;
    }
    case 1003:
      // Heals the hero by a share of the pet's present health: 20 percent of 500 is 100.
      if (hero) (void)hero->changeHp(static_cast<float>(v1 * static_cast<int>(_petData->nowHp) / 100), true, true);
      heroBuff(b1, [v2](BuffData& b) { setFirst(b, v2); });
      break;
    case 1011: {
      int base = water * v1 / 100 + v3;
      // An extra share for a monster that carries effect 2001. Water 300 with values 120, 30, 10
      // and 5 gives 370, and 465 with the effect.
      if (monsterHasEffect(2001)) base += water * v2 / 100 + v4;
      magic = element(2, base);
      break;
    }
    case 1012:
      magic = element(2, water * v1 / 100 + v2);
      // Every third hit gives the buff and starts the count anew.
      if (++_comboCount > 2) {
        monsterBuff(b1);
        _comboCount = 0;
      }
      break;
    case 1013:
      monsterBuff(b2);
      heroBuff(b1, [&](BuffData& b) {
        b.timer_value = v2;
        setFirst(b, v1 * _petData->atk_water / 100);
      });
      break;
    case 1021: {
      magic = element(3, wood * v1 / 100 + v3);
      // Copied because magic is a reference to the caller's variable and the buff needs its
      // number. Damage of 240 with value 2 of 25 gives 60; without damage the buff gets 0.
      const int m = magic;
      heroBuff(b1, [m, v2](BuffData& b) { setFirst(b, m == kNo ? 0 : std::max(1, static_cast<int>(v2 / 100.0f * m))); });
      break;
    }
    case 1022:
      if (hero) {
        const int lost = hero->getMaxHp() - hero->getHp();
        // Lost health counts in full hundreds: 250 lost with values 10 and 5 gives 2 x 10 + 5 =
        // 25.
        heroBuff(b1, [lost, v1, v3](BuffData& b) { setFirst(b, std::max(1, lost / 100 * v1 + v3)); });
      }
      break;
    case 1023:
      heroBuff(b1, [&](BuffData& b) {
        setFirst(b, std::max(0, _petData->atk_wood * v2 / 100 + v3));
        b.timer_value = v1;
      });
      break;
    case 1031:
      physical = getSkillDamage(crit, skill);
      monsterBuff(b1);
      // Derived from the physical damage, which must therefore be worked out first.
      magic = getMagicDamage(physical);
      break;
    case 1033:
      // Deals nothing itself; it leaves a fire ratio, 0.4 for a value of 40, and the seconds it
      // lasts in the pet's fields.
      _strengthened = true;
      _strengthenFireRatio = static_cast<float>(v1) / 100.0f;
      _strengthenTimeLeft = static_cast<float>(v2);
      break;
    case 1041:
      // The healing does not depend on the monster; the light damage needs a light-weak one.
      if (hero) (void)hero->changeHp(static_cast<float>(light * v1 / 100 + v3), true, true);
      if (lightWeak(monster)) magic = element(4, light * v2 / 100 + v4);
      break;
    case 1042:
      // Light-weak monsters are hit with values 2 and 4, others with 1 and 3.
      magic = element(4, lightWeak(monster) ? light * v2 / 100 + v4 : light * v1 / 100 + v3);
      break;
    case 1043:
      monsterBuff(b2, [v2](BuffData& b) { b.stacking_time = v2; });
      heroBuff(b1, [v1, v2](BuffData& b) {
        setFirst(b, v1);
        b.stacking_time = v2;
      });
      break;
    case 1051:
      physical = getSkillDamage(crit, skill);
      break;
    case 1052:
      monsterBuff(b1, [v1](BuffData& b) { b.stackCount = v1; });
      break;
    case 1053: {
      // Counted before the new buff is given, so the hero's buff below rests on the old stacks as
      // well.
      const int n = monsterStacksOfEffect(2003);
      // Gives 5, 4 and 3 stacks for 0, 1 and 2 present, which adds up to 5 each time; from 3 on it
      // gives as many as there are.
      monsterBuff(b1, [n](BuffData& b) { b.stackCount = 2 * n < 5 ? 5 - n : n; });
      if (n > 0) {
        heroBuff(b2, [n, v1, v2](BuffData& b) {
          setFirst(b, v1 * n);
          b.timer_value = v2;
        });
      }
      break;
    }
    case 1081:
      monsterBuff(b1);
      monsterBuff(b2, [v1](BuffData& b) { setFirst(b, v1); });
      break;
    case 1082:
      heroBuff(b1, [v2](BuffData& b) { setFirst(b, v2); });
      heroBuff(b2, [v1](BuffData& b) { setFirst(b, v1); });
      break;
    case 1083:
      if (b1 != 0 && hero) {
        // The stacks must be read before they are removed below. Attack 300 with values 100 and 20
        // and 5 stacks gives 300 x 200 / 100 = 600.
        const int s = monsterStacksOfBuff(6000006);
        const int attack = hero->useDataValue(&BaseData::atk_max);
        heroBuff(b1, [=](BuffData& b) { setFirst(b, attack * (v1 + v2 * s) / 100); });
      }
      buffs()->removeMonsterBuff(6000006);
      break;
    case 1101:
      physical = getSkillDamage(crit, skill);
      break;
    case 1102:
      physical = getSkillDamage(crit, skill);
      heroBuff(b1, [v1, v2](BuffData& b) {
        setFirst(b, v1);
        setSecond(b, v2);
      });
      break;
    case 1121:
      heroBuff(b1, [&](BuffData& b) { setFirst(b, v2 * _petData->atk_wood / 100); });
      monsterBuff(b2, [v1](BuffData& b) {
        // Lowers the number of the buff's own row instead of replacing it: -10 with value 1 of 5
        // becomes -15.
        if (!b.target_value.empty()) b.target_value[0] -= v1;
      });
      break;
    case 1122:
      heroBuff(b1, [&](BuffData& b) { setFirst(b, v1 * _petData->hp / 100); });
      heroBuff(b2);
      break;
    case 1123:
      // A share of the health the monster has lost: 1000 at most and 400 left give 60 for 10
      // percent.
      magic = (monster->getMaxHp() - monster->hp) * v1 / 100;
      heroBuff(b1);
      break;
    case 1131:
      monsterBuff(b1, [v1](BuffData& b) { setFirst(b, v1); });
      // Comes before transformIntoDemon, which counts the demon stacks among the pet's buffs.
      if (b2 != 0) buffs()->addPetBuff(b2);
      // The demon form's own grants (effect 357) come with it.
      buffs()->grantPetEffect357Buffs();
      transformIntoDemon();
      break;
    // 1032 ends here with no damage of its own; explodeBomb deals it later.
    default:
      break;
  }
}

// Damage is collected only while the bomb is armed; amounts of 0 or less are ignored.
void Pet::addBombDamage(int amount)
{
  if (_bombArmed && amount > 0) _bombDamageSum += amount;
}

// Starts the bomb's picture on the monster and its two waits on the pet. If there is no mount or
// no animation the bomb runs unseen and is armed without a start delay. The monster must not be
// null.
void Pet::startBomb(const std::string& effectName, MonsterBase* monster, int v1, int v2, int v3)
{
  cocos2d::Node* mount = monster->getMountNode("mount_center");
  spine::SkeletonAnimation* bomb =
      mount ? spine::SkeletonAnimation::createWithFile(effectName + ".json", effectName + ".atlas", 1.0f) : nullptr;
  spine::spTrackEntry* entry = bomb ? bomb->setAnimation(0, "begin", false) : nullptr;
  if (bomb) mount->addChild(bomb);
  setRetained(_bombEffect, bomb);
  // Armed once the start effect has played; it explodes value 1 seconds later.
  const float armAfter = entry ? entry->endTime : 0.0f;
  // The waits are actions of the pet, so stopping its actions also stops the bomb. Only plain
  // numbers are captured; hero and monster are looked up again when a wait ends.
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(armAfter), cocos2d::CallFunc::create([this, v1, v2, v3] {
                                        if (_bombEffect) _bombEffect->setAnimation(0, "idle", true);
                                        _bombArmed = true;
                                        _bombDamageSum = 0;
                                        Hero* hero = FightScene::hero();
                                        if (!hero || !hero->getFightMonster()) return;
                                        runAction(cocos2d::Sequence::create(
                                            cocos2d::DelayTime::create(static_cast<float>(v1)),
                                            cocos2d::CallFunc::create([this, v1, v2, v3] { explodeBomb(v1, v2, v3); }), nullptr));
                                      }),
                                      nullptr));
}

void Pet::explodeBomb(int v1, int v2, int v3)
{
  Hero* hero = FightScene::hero();
  MonsterBase* monster = hero ? hero->getFightMonster() : nullptr;
  if (!monster || !_petData) return;
  _bombArmed = false;
  if (_bombEffect) {
    spine::SkeletonAnimation* bomb = _bombEffect;
    spine::spTrackEntry* end = bomb->setAnimation(0, "end", false);
    if (bomb->getParent()) {
      bomb->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(end ? end->endTime : 0.0f),
                                                cocos2d::RemoveSelf::create(), nullptr));
    }
    setRetained<spine::SkeletonAnimation>(_bombEffect, nullptr);
  }
  // A failed crit roll gets a second chance through the suit effect.
  bool crit = _petData->getTotalCrit() >= fightrandom::roll100();
  if (!crit) crit = checkSuitEffect(_hitCounter != 0, _petData->nowHp, static_cast<float>(_petData->hp));
  const int p = getAttributeByType(1);
  const int h = hero->getAttackByType(1);
  const float divisor = static_cast<float>((h + p) / 2) * static_cast<float>(v1) * 1.5f;
  // The collected damage is measured against the mean attack of hero and pet. With 300 and 200,
  // value 1 of 5 and 6000 collected, the divisor is 250 x 5 x 1.5 = 1875 and k is 3. Values 200
  // and 250 then make 50 x 3 + 200 = 350 percent of the pet's attack. k is at least 1, so the bomb
  // does no less than value 3 percent before reduction, and a divisor of 0 is not used.
  const int k = std::max(1, divisor > 0.0f ? static_cast<int>(static_cast<float>(_bombDamageSum) / divisor) : 1);
  const int percent = (v3 - v2) * k + v2;
  const int d = p * percent / 100;
  const int damage = static_cast<int>(static_cast<float>(d) * getPhysicalReduction() * (crit ? 1.5f : 1.0f));
  if (monster->beAttack(damage, kNo, kSkillHit, 0, crit) != 0) resetPosition();
  _bombDamageSum = 0;
}

// Adds or, with a negative amount, spends beans within 0 and the limit: 4 beans plus 3 with a
// limit of 5 give 5. The inner max keeps the upper bound from falling below the lower one, which
// clamp does not allow.
void Pet::addSkillBean(int amount)
{
  if (!_petData) return;
  _petData->skillBeans = std::clamp(_petData->skillBeans + amount, 0, std::max(0, _petData->beanLimit));
  if (amount > 0 && _currentSkeleton && getParent() && GameController::getInstance()->getLocation() == 2) showBeanGain(amount);
  refreshBattleBar();
}

// Shows the amount rising from the pet. The caller makes sure of a parent; the popup hangs there,
// so it does not follow the pet's movement.
void Pet::showBeanGain(int amount)
{
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPetSheet);
  auto* popup = cocos2d::Node::create();
  // Without this, FadeOut on the bare node would leave the bean and the number fully visible.
  popup->setCascadeOpacityEnabled(true);
  popup->setPosition(getPosition() + cocos2d::Vec2(0.0f, 110.0f));
  if (auto* bean = cocos2d::Sprite::createWithSpriteFrameName("ui_pets_bean_01.png")) {
    bean->setPosition(6.0f - bean->getContentSize().width / 2, 0.0f);
    popup->addChild(bean);
  }
  auto* count = cocos2d::Label::createWithBMFont("font_text_content.fnt", "x" + std::to_string(amount));
  count->setScale(0.55f);
  count->setColor(cocos2d::Color3B(248, 239, 205));
  count->setPosition(17.0f, 0.0f);
  popup->addChild(count);
  getParent()->addChild(popup, 1001);
  popup->runAction(cocos2d::Sequence::create(cocos2d::MoveBy::create(0.35f, cocos2d::Vec2(0.0f, 30.0f)),
                                             cocos2d::FadeOut::create(0.35f), cocos2d::RemoveSelf::create(), nullptr));
}

// Dealt damage charges the energy of skill 1145: 400 damage with value 1 of 5 adds 20, up to the
// limit. A product below 100 adds nothing.
void Pet::addEnergy(int damage)
{
  const PetSkillData* skill = getPetSkillData(1145);
  if (!_petData || !skill || skill->getLevel() <= 0 || damage <= 0) return;
  _petData->energy = std::min(_petData->energy + damage * skill->value(1) / 100, getEnergyLimit());
  refreshBattleBar();
}

// Value 2 as a percentage of the pet's total maximum attack: 200 percent of 350 is 700. Without
// the record or the skill the limit is 1.
int Pet::getEnergyLimit() const
{
  const PetSkillData* skill = getPetSkillData(1145);
  if (!_petData || !skill) return 1;
  return static_cast<int>(static_cast<float>(skill->value(2)) / 100.0f * static_cast<float>(_petData->getTotalMaxAtk()));
}

bool Pet::hasDemonForm() const
{
  for (const BuffPtr& buff : buffs()->getPetBuffs()) {
    if (buff->hasEffect(kDemonEffect)) return true;
  }
  return false;
}

// The stack count of the first buff with the demon effect; 0 means there is none.
int Pet::getDemonStacks() const
{
  for (const BuffPtr& buff : buffs()->getPetBuffs()) {
    if (buff->hasEffect(kDemonEffect)) return buff->stackCount;
  }
  return 0;
}

void Pet::reloadViews()
{
  // Goes through the addresses of the fields so that each one can be cleared after its view has
  // left its parent and the pet's reference is released.
  for (spine::SkeletonAnimation** view : {&_backSkeleton, &_frontSkeleton, &_sideSkeleton}) {
    if (!*view) continue;
    (*view)->removeFromParentAndCleanup(true);
    (*view)->release();
    *view = nullptr;
  }
  setCurrentSkeleton(nullptr);
  // The running skill's end was an action of the removed side view.
  _skillRunning = false;
  _currentSkill = nullptr;
  // Runs last, when no field points at an old view.
  refreshSkins();
}

// Turns the newly made views the way the pet faced before the change, so it must follow
// reloadViews. In a fight the side view is shown directly, except for directions 2 and 3.
void Pet::restoreViewAfterChange(int direction)
{
  if (_savedStatus != kFighting || direction == 2 || direction == 3) {
    // The old value described views that no longer exist.
    _viewDirection = -1;
    setDirection(direction);
    return;
  }
  showSkeleton(_sideSkeleton);
  // Taking the absolute value first gives the mirrored side whatever the sign was before; 0.5 and
  // -0.5 both become -0.5.
  if (_sideSkeleton) _sideSkeleton->setScaleX(-std::fabs(_sideSkeleton->getScaleX()));
}

// The first stack changes the pet's form; further ones only let it grow. With a base scale of 1
// and 3 stacks the target is 1 + 2 x 0.5 = 2.
void Pet::transformIntoDemon()
{
  const int stacks = getDemonStacks();
  if (stacks >= 2) {
    _targetScale = _baseScale + static_cast<float>(stacks - 1) * 0.5f;
    return;
  }
  // State 11 marks the change as begun, so the effect is not started a second time.
  if (_animationState != 11) {
    if (_currentSkeleton) {
      _currentSkeleton->stopAllActions();
      _currentSkeleton->clearTracks();
    }
    _animationState = 11;
    playEffect("fx_transform", "transform", this, 9999, false, -1.0f);
  }
  // While the status is kChanging, useSkill refuses to start a skill. The saved status also tells
  // restoreViewAfterChange whether the pet was fighting.
  _savedStatus = _status;
  _status = kChanging;
  _attackCooldown = 0.1f;
  const int direction = _requestedDirection;
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(0.05f), cocos2d::CallFunc::create([this, direction] {
                                        // A status set by something else during the wait is kept.
                                        if (_status == kChanging) _status = _savedStatus;
                                        reloadViews();
                                        restoreViewAfterChange(direction);
                                        runIdle();
                                        _attackCooldown = 0.05f;
                                      }),
                                      nullptr));
}

// Goes back to the ordinary form within this call, without the wait of transformIntoDemon. State
// 12 guards the effect in the same way as 11 does there.
void Pet::revertFromDemon()
{
  _targetScale = 1.0f;
  if (_animationState != 12) {
    if (_currentSkeleton) {
      _currentSkeleton->stopAllActions();
      _currentSkeleton->clearTracks();
    }
    _animationState = 12;
    playEffect("fx_transform", "transform", this, 9999, false, -1.0f);
  }
  reloadViews();
  restoreViewAfterChange(_requestedDirection);
  runIdle();
  _attackCooldown = 0.05f;
}

// Brings the passive skill 1035 into force. If the pet lacks it or it is locked, the flag and
// ratio are reset, so nothing remains from an earlier call. The hero's buff needs a monster in the
// fight, while the ratio, 0.3 for a value of 30, is set without one.
void Pet::applyFightPassive()
{
  const PetSkillData* skill = getPetSkillData(1035);
  if (!skill || skill->getLevel() <= 0) {
    _fightPassiveOn = false;
    _fightPassiveRatio = 0.0f;
    return;
  }
  Hero* hero = FightScene::hero();
  if (hero && hero->getFightMonster()) heroBuff(skill->buff(1), [skill](BuffData& b) { setFirst(b, skill->value(1)); });
  _fightPassiveOn = true;
  _fightPassiveRatio = static_cast<float>(skill->value(1)) / 100.0f;
}

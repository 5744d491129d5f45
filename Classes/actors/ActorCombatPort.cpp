/*
 * Forwards the battle rules' calls to the hero this port holds and to the monster that hero is
 * fighting, which is looked up on each call and not stored. When the actor is absent, queries give
 * a fallback value and commands do nothing. The hero is a raw pointer that the port neither
 * retains nor releases. Buff effects go to one of three places: the pet's port, the hero's own
 * handling, or a Spine node hung on the monster's skeleton. On the monster, showing and hiding
 * meet through the buff's id, which names the node.
 */
#include "actors/ActorCombatPort.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BuffData.h"

#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/spine/SkeletonAnimation.h"

MonsterBase* ActorCombatPort::monster() const { return _hero ? _hero->getFightMonster() : nullptr; }

int ActorCombatPort::heroStatus() const { return _hero ? _hero->getHeroStatus() : 0; }
int ActorCombatPort::heroHp() const { return _hero ? _hero->getHp() : 0; }
int ActorCombatPort::heroMp() const { return _hero ? _hero->getMp() : 0; }
int ActorCombatPort::heroAttackByType(int type) const { return _hero ? _hero->getAttackByType(type) : 0; }

StrikeResult ActorCombatPort::heroStrike(int percent, int damageKind, int baseKind, bool flag, int code, bool /*shown*/)
{
  if (!_hero) return {};
  const EffectHit hit = _hero->computeMagicDamage(percent, damageKind, baseKind, flag, code, 1);
  return {hit.result, hit.physical, hit.magic};
}

void ActorCombatPort::heroChangeHp(bool effect, bool number, float amount)
{
  // changeHp takes the amount first and the two display flags after it, unlike this method. Mixing
  // up the order would still compile, since bool and float convert into each other.
  if (_hero) (void)_hero->changeHp(amount, effect, number);
}

void ActorCombatPort::heroHeal(int amount)
{
  if (_hero) (void)_hero->changeHp(static_cast<float>(amount), true, true);
}

void ActorCombatPort::heroChangeMp(int amount, bool effect, bool number)
{
  if (_hero) (void)_hero->changeMp(amount, effect, number);
}

void ActorCombatPort::heroTakeDamage(int amount, int attackType, int subType)
{
  // The result is dropped here, whereas monsterTakeDamage acts on it.
  if (_hero) (void)_hero->beAttack(amount, RoleBase::kNoDamage, attackType, subType, false);
}

void ActorCombatPort::heroHandleMonsterDead()
{
  if (_hero) _hero->handleMonsterDead();
}

int ActorCombatPort::monsterHp() const { return monster() ? monster()->getHp() : 0; }
int ActorCombatPort::monsterMaxHp() const { return monster() ? monster()->getMaxHp() : 0; }
// The monster's own values, before its buffs: the monster buffs take their shares of these.
int ActorCombatPort::monsterAtkMin() const { return monster() ? monster()->atkMin : 0; }
int ActorCombatPort::monsterAtkMax() const { return monster() ? monster()->atkMax : 0; }
int ActorCombatPort::monsterDefence() const { return monster() ? monster()->defence : 0; }

std::array<int, 5> ActorCombatPort::monsterMagicAttacks() const
{
  const MonsterBase* m = monster();
  // The index order is fire, water, wood, light, dark, so index 2 is wood. monsterMagicDefences
  // uses the same order, which lets both arrays be matched by index. Without a monster all five
  // are 0.
  return m ? std::array<int, 5>{m->atk_fire, m->atk_water, m->atk_wood, m->atk_light, m->atk_dark} : std::array<int, 5>{};
}

std::array<int, 5> ActorCombatPort::monsterMagicDefences() const
{
  const MonsterBase* m = monster();
  return m ? std::array<int, 5>{m->def_fire, m->def_water, m->def_wood, m->def_light, m->def_dark} : std::array<int, 5>{};
}

void ActorCombatPort::monsterDealBuffDamageToHero(int percent, int damageType, int baseKind, int multiplier)
{
  if (MonsterBase* target = monster()) (void)target->dealEffectDamage(percent, damageType, baseKind, multiplier);
}

void ActorCombatPort::monsterTakeDamage(int amount, int attackType, int subType, bool critical)
{
  MonsterBase* target = monster();
  if (!target) return;
  // The blow lands first and its result decides the rest: 0 ends the call here, any other value
  // makes the hero run its handling of the monster's death.
  if (target->beAttack(amount, RoleBase::kNoDamage, attackType, subType, critical) != 0 && _hero) {
    _hero->handleMonsterDead();
  }
}

void ActorCombatPort::monsterHeal(int amount)
{
  if (MonsterBase* target = monster()) (void)target->heal(static_cast<float>(amount), true, true);
}

void ActorCombatPort::monsterFreeze(float seconds)
{
  if (MonsterBase* target = monster()) target->applyFreezeSuit(seconds);
}

int ActorCombatPort::heroSkillShield() const { return _hero ? _hero->getSkillShield() : 0; }

void ActorCombatPort::heroShieldAnim(int which, bool shown)
{
  if (!_hero) return;
  // 3 gives index 1, 4 gives index 2, and any other number, such as 0 or 7, gives index 0. Showing
  // and hiding share this mapping, so the same number reaches the same shield both times.
  const int index = which == 3 ? 1 : (which == 4 ? 2 : 0);
  if (shown) {
    if (index == 0) _hero->showBuffShieldAnim();
    if (index == 1) _hero->showBuffShield3Anim();
    if (index == 2) _hero->showBuffShield4Anim();
  } else {
    if (index == 0) _hero->hideBuffShieldAnim();
    if (index == 1) _hero->hideBuffShield3Anim();
    if (index == 2) _hero->hideBuffShield4Anim();
  }
}

namespace {

// The timer type whose effect stays on the monster, looping "idle" after its opening animation.
constexpr int kLastingTimer = 3;
constexpr const char* kBuffHolder = "showBuff";

// The holder of a buff's effects on the monster's skeleton; null without its mount (or holder).
cocos2d::Node* monsterEffectHolder(const MonsterBase* monster, const BuffData& buff, bool create)
{
  spine::SkeletonAnimation* skeleton = monster ? monster->getSkeleton() : nullptr;
  // The mount follows from the timer type alone, so hiding a buff searches the same mount that
  // showing it used.
  cocos2d::Node* mount = skeleton ? skeleton->getMountNode(buff.timer_type == kLastingTimer ? "mount_bottom" : "mount_center") : nullptr;
  if (!mount) return nullptr;
  cocos2d::Node* holder = mount->getChildByName(kBuffHolder);
  // Hiding passes create as false, so a search for an effect never leaves an empty holder behind.
  if (!holder && create) {
    holder = cocos2d::Node::create();
    holder->setName(kBuffHolder);
    mount->addChild(holder);
  }
  return holder;
}

}  // namespace

void ActorCombatPort::showBuffEffect(const BuffData& buff, bool onMonster, const std::string& animation)
{
  if (buff.effect.empty()) return;
  // Asked before the hero check, so a pet buff reaches the pet's port even without a hero. True
  // means the buff is dealt with and must not appear on the hero as well.
  if (!onMonster && showPetBuffEffect(buff, true)) return;
  if (!_hero) return;
  if (!onMonster) {
    _hero->addBuffEffectOffData(buff);
    return;
  }
  cocos2d::Node* holder = monsterEffectHolder(monster(), buff, true);
  if (!holder) return;
  auto* effect = spine::SkeletonAnimation::createWithFile(buff.effect + ".json", buff.effect + ".atlas", 1.0f);
  if (!effect) return;
  effect->setAnimation(0, animation.empty() ? "begin" : animation, false);
  const std::string name = std::to_string(buff.id);
  effect->setName(name);
  const bool lasting = buff.timer_type == kLastingTimer;
  // A lasting effect starts its "idle" loop on track 1 once track 0 ends; the loop's own
  // completions match neither branch, so it stays. Any other effect goes at its first completion.
  // Removal runs as an action, so the node is not detached from inside its own animation callback.
  effect->setCompleteListener([effect, lasting](int track, int) {
    if (lasting && track == 0) effect->setAnimation(1, "idle", true);
    else if (!lasting || track == 2) effect->runAction(cocos2d::RemoveSelf::create());
  });
  // Timer type 2 with source 3 is raised by 100, while timer type 8 or source 9 sits on the mount
  // itself. The position belongs to the shared holder, so it also moves effects already hanging
  // there.
  const bool flat = lasting || buff.timer_type > 7 || buff.source >= 9;
  holder->setPosition(flat ? cocos2d::Vec2::ZERO : cocos2d::Vec2(0.0f, 100.0f));
  // Keeps one effect per buff id under the holder. With two of the same name, hiding would find
  // just the first and leave the other on screen.
  if (cocos2d::Node* old = holder->getChildByName(name)) old->removeFromParent();
  holder->addChild(effect);
}

void ActorCombatPort::hideBuffEffect(const BuffData& buff, bool onMonster)
{
  if (!_hero) return;
  if (!onMonster && showPetBuffEffect(buff, false)) return;
  if (!onMonster) {
    _hero->removeBuffEffect(buff);
    return;
  }
  cocos2d::Node* holder = monsterEffectHolder(monster(), buff, false);
  // A missing monster, mount, holder or effect leaves this null, so hiding twice, or after the
  // effect has ended by itself, does nothing.
  if (cocos2d::Node* shown = holder ? holder->getChildByName(std::to_string(buff.id)) : nullptr) shown->removeFromParent();
}

int ActorCombatPort::monsterSkill2011Value() const
{
  const MonsterBase* target = monster();
  const Skill* dot = target ? target->findRunningSkill(1, 2011) : nullptr;
  // -1 tells "not running" apart from a running skill whose value is 0.
  return dot ? dot->atkNum : -1;
}

int ActorCombatPort::monsterSkill2011Stacks() const
{
  const MonsterBase* target = monster();
  const Skill* dot = target ? target->findRunningSkill(1, 2011) : nullptr;
  // The stacks are read from positionNum of the same entry whose atkNum gives the value.
  return dot ? dot->positionNum : -1;
}

void ActorCombatPort::playOnMonster(const std::string& skeleton, const std::string& animation,
                                   std::function<void()> onHurt)
{
  MonsterBase* target = monster();
  cocos2d::Node* mount = target ? target->getMountNode("mount_center") : nullptr;
  // On this return, and when the skeleton fails to load, onHurt is never called.
  if (!mount) return;
  auto* effect = spine::SkeletonAnimation::createWithFile(skeleton + ".json", skeleton + ".atlas", 1.0f);
  if (!effect) return;
  effect->setEventListener([onHurt = std::move(onHurt)](int, spine::spEvent* event) {
    // onHurt runs for each event of this name in the animation, so one without the event plays
    // with no callback. The listener keeps the callback, and what it captures must live as long as
    // the effect.
    if (event && event->data && event->data->name == "attack_event_hurt" && onHurt) onHurt();
  });
  effect->setCompleteListener([effect](int, int) { effect->runAction(cocos2d::RemoveSelf::create(true)); });
  effect->setAnimation(0, animation, false);
  mount->addChild(effect);
}

float ActorCombatPort::monsterScaleDamage(float amount) const
{
  const MonsterBase* target = monster();
  // Without a monster the amount comes back unscaled, not as 0.
  return target ? target->scaleDamageForMonster(amount) : amount;
}

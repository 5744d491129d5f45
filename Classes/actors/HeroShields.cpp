// The hero's side of the buffs: the three shield animations, the effect skeletons a buff names,
// and the treasure essences.
#include "actors/Hero.h"
#include "battle/BuffData.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <string>

namespace {

// The position in this table is also the index into _shieldAnim and _shieldAnimEnding, so callers
// must pass 0 to 2.
constexpr const char* kShieldFiles[3] = {"effect_shield", "effect_chimera_rabbit_buff_attack1_dun",
                                         "effect_chimera_rabbit_buff_attack2_dun"};
// Indexed by essence type minus 3, so types 3, 4 and 5 take the entries in this order.
constexpr const char* kEssenceFiles[3] = {"effect_runes_red", "effect_runes_yellow", "effect_runes_purple"};
constexpr const char* kBuffContainer = "showBuff";
constexpr const char* kEssenceName = "DreamEssence";
constexpr int kEssenceEndTrack = 2;
constexpr int kLastingTimer = 3;
constexpr int kOnHeroTarget = 341;

spine::SkeletonAnimation* effectFile(const std::string& name)
{
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
}

}  // namespace

// A filled slot, even one whose "end" is still playing, makes this call do nothing. A missing
// mount or file leaves the slot empty, so a later call can try again.
void Hero::showShield(int index)
{
  if (_shieldAnim[index]) return;
  cocos2d::Node* mount = getMountNode("mount_bottom");
  if (!mount) return;
  spine::SkeletonAnimation* effect = effectFile(kShieldFiles[index]);
  if (!effect) return;
  _shieldAnim[index] = effect;
  effect->setAnimation(0, "begin", false);
  // Track 0 is "begin", 1 the looping "idle" and 2 "end". Each loop of "idle" also reports here
  // with track 1 and matches neither test.
  effect->setCompleteListener([this, effect, index](int track, int) {
    if (track == 0) effect->setAnimation(1, "idle", true);
    if (track == 2 && _shieldAnim[index]) {
      effect->runAction(cocos2d::Sequence::create(cocos2d::RemoveSelf::create(), cocos2d::CallFunc::create([this, index] {
                                                    // The slot and its ending flag are reset together,
                                                    // once "end" has played; from then on showShield can
                                                    // fill the slot again.
                                                    _shieldAnim[index] = nullptr;
                                                    _shieldAnimEnding[index] = false;
                                                  }),
                                                  nullptr));
    }
  });
  mount->addChild(effect);
}

void Hero::hideShield(int index)
{
  if (!_shieldAnim[index] || _shieldAnimEnding[index]) return;
  // Keeps a repeated call from starting "end" over while it plays.
  _shieldAnimEnding[index] = true;
  static_cast<spine::SkeletonAnimation*>(_shieldAnim[index])->setAnimation(2, "end", false);
}

void Hero::addBuffEffectOffData(const BuffData& buff)
{
  // The work runs a tenth of a second later, when the caller's reference may no longer be valid,
  // so the lambda carries its own copy.
  const BuffData record = buff;
  runAction(cocos2d::Sequence::create(
      cocos2d::DelayTime::create(0.1f), cocos2d::CallFunc::create([this, record] {
        // Each of the three views gets its own effect, so the buff stays visible when the hero
        // turns.
        for (spine::SkeletonAnimation* skeleton : {getSideSkeleton(), getBackSkeleton(), getFrontSkeleton()}) {
          if (!skeleton || record.effect.empty()) continue;
          spine::SkeletonAnimation* effect = effectFile(record.effect);
          if (!effect) continue;
          effect->setAnimation(0, "begin", false);
          // The buff's id is the node's name, by which the replacement below and removeBuffEffect
          // find it.
          effect->setName(std::to_string(record.id));
          const bool lasting = record.timer_type == kLastingTimer;
          // A lasting effect goes from "begin" to "idle" and stays until removeBuffEffect takes
          // it; others remove themselves when they complete.
          effect->setCompleteListener([effect, lasting](int track, int) {
            if (lasting && track == 0) effect->setAnimation(0, "idle", true);
            if (!lasting) effect->runAction(cocos2d::RemoveSelf::create());
          });
          cocos2d::Node* mount = skeleton->getMountNode(lasting ? "mount_bottom" : "mount_center");
          if (!mount) continue;
          const bool onHero = record.firstEffectType() == kOnHeroTarget;
          cocos2d::Node* holder = onHero ? static_cast<cocos2d::Node*>(this) : mount;
          cocos2d::Node* container = holder->getChildByName(kBuffContainer);
          if (!container) {
            container = cocos2d::Node::create();
            container->setName(kBuffContainer);
            if (onHero) addChild(container, -1);
            else mount->addChild(container);
          }
          // The position is set on the shared container, so it also moves effects already held
          // there.
          const bool flat = lasting || record.effect == "effect_rat_princess_attack3_jiagong";
          container->setPosition(flat ? cocos2d::Vec2(0.0f, 0.0f) : cocos2d::Vec2(0.0f, 100.0f));
          // A buff shown again replaces its old effect. For target 341 the three views share one
          // container on the hero, so of up to three effects the last one made remains.
          if (cocos2d::Node* old = container->getChildByName(std::to_string(record.id))) old->removeFromParent();
          container->addChild(effect);
        }
      }),
      nullptr));
}

// Finds the effect by the same choice of mount, holder and name as addBuffEffectOffData, so
// changes to that choice must be made in both. The container itself stays for reuse.
void Hero::removeBuffEffect(const BuffData& buff)
{
  for (spine::SkeletonAnimation* skeleton : {getSideSkeleton(), getBackSkeleton(), getFrontSkeleton()}) {
    if (!skeleton) continue;
    cocos2d::Node* mount = skeleton->getMountNode(buff.timer_type == kLastingTimer ? "mount_bottom" : "mount_center");
    if (!mount) continue;
    cocos2d::Node* holder = buff.firstEffectType() == kOnHeroTarget ? static_cast<cocos2d::Node*>(this) : mount;
    cocos2d::Node* container = holder->getChildByName(kBuffContainer);
    if (!container) continue;
    if (cocos2d::Node* effect = container->getChildByName(std::to_string(buff.id))) effect->removeFromParent();
  }
}

// Types 1 and 2 act at once, and 3 to 5 replace the essence held before. The result is true for
// every type, known or not.
bool Hero::addDreamEssence(int type)
{
  // The fifth is cut to a whole number: 999 maximum health gives 199.
  if (type == 1) {
    (void)changeHp(static_cast<float>(static_cast<int>(getMaxHp() * 0.2)), false, true);
  } else if (type == 2) {
    (void)changeMp(static_cast<int>(getMaxMp() * 0.2), false, true);
  } else if (type >= 3 && type <= 5) {
    removeDreamEssence();
    // Must follow removeDreamEssence, which sets the state to 0. It is kept even if the effect
    // can't be loaded.
    _dreamEssenceState = type;
    spine::SkeletonAnimation* effect = effectFile(kEssenceFiles[type - 3]);
    if (effect) {
      effect->setName(kEssenceName);
      effect->setAnimation(0, "trigger", true);
      // Held while it shows: a view change may leave it without a parent for a while.
      effect->retain();
      _dreamEssenceNode = effect;
      if (cocos2d::Node* mount = getMountNode("mount_bottom")) mount->addChild(effect);
      else addChild(effect);
    }
  }
  return true;
}

void Hero::removeDreamEssence()
{
  _dreamEssenceState = 0;
  if (!_dreamEssenceNode) return;
  auto* effect = static_cast<spine::SkeletonAnimation*>(_dreamEssenceNode);
  // The hero forgets the node before its "end" plays, so a new essence can take the slot
  // meanwhile.
  _dreamEssenceNode = nullptr;
  if (effect->getParent()) {
    effect->setCompleteListener([effect](int track, int) {
      if (track == kEssenceEndTrack) effect->runAction(cocos2d::RemoveSelf::create());
    });
    // Without its "end" nothing would take it away.
    if (!effect->setAnimation(kEssenceEndTrack, "end", false)) effect->removeFromParent();
  }
  // Gives back the hold taken in addDreamEssence. An effect still playing "end" lives on through
  // its parent; one without a parent loses the hero's hold here.
  effect->release();
}

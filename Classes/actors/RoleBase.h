#pragma once

#include "battle/Skill.h"
#include "items/EquipmentSuitData.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <string>
#include <vector>

class BuffLayer;
class SkillData;
class SkillEffect;
class SkillEffectData;
class TriggerEffect;
namespace spine {
class SkeletonAnimation;
}

// What every fighting actor has: the suit effects it owns, its running skills, the skeleton it
// shows, and the damage intake and tick the concrete actors override.
class RoleBase : public cocos2d::Node {
 public:
  // Damage values: kNoDamage marks an absent part of a blow.
  static constexpr int kNoDamage = -999;
  // Seconds between two blows of the hero in the werewolf form, before the attack speed.
  static constexpr float kWolfAttackInterval = 0.55f;

  // Per-frame tick: the running skills. The engine runs it every frame once the actor is in the
  // scene.
  virtual void updateRole(float dt);
  void onEnter() override;
  void onExit() override;
  // Advances the running skills: damage over time, traps and the timed suit skills.
  void updateSkills(float dt);
  // The damage intake (physical, magic, attack type, sub-type, critical); see the actors.
  virtual int beAttack(int physical, int magic, int type, int little, bool critical) = 0;
  virtual bool isAlive() const = 0;
  // Multiplier of the actor's damage on monsters (the hero's dream essence doubles it).
  virtual float getDamageFactor() const { return 1.0f; }
  virtual int getSuitElementDamage(int /*damage*/, int /*element*/, int amount) { return amount; }
  virtual void recoverHp(int /*amount*/) {}
  virtual void gainGold(int /*amount*/) {}
  virtual void freeze(float /*seconds*/) {}
  virtual bool isBossActor() const { return false; }

  // The node the shown skeleton keeps at the named slot's bone; none for a name without a slot.
  virtual cocos2d::Node* getMountNode(const std::string& slot) const;
  // The actor's buff icon bar, where the icons of its running skills show; none by default.
  virtual BuffLayer* getBuffLayer() { return nullptr; }
  spine::SkeletonAnimation* getCurrentSkeleton() const { return _currentSkeleton; }

  // --- Suits ---
  const cocos2d::Vector<EquipmentSuitData*>& getSuits() const { return _suits; }
  void setSuits(const cocos2d::Vector<EquipmentSuitData*>& suits) { _suits = suits; }
  // Kind 12: the first blow of a fight (flag false); kind 25: a / b below V1 percent.
  bool checkSuitEffect(bool flag, float a, float b) const;
  // Kind 30 passes R100.
  bool rollSuitChance();
  // Kinds 3-7 for element 1-5: R101 puts a suit skill on the target; ceil(value x V2 / 100).
  int rollElementSuitProc(int value, int element, RoleBase* target);
  // After each blow of this actor (kinds 1, 2, 8, 9-11, 14, 15, 16, 207-209).
  void applyHitSuitEffects(int damage, RoleBase* target, int targetCoin, bool targetIsBoss);
  // Freezes this actor for the seconds under the freeze suit's running skill, with its sound.
  void applyFreezeSuit(float seconds);
  // Kind 28: sum of ceil(x x V1 / 100).
  int getSuitKind28Bonus(int x) const;
  // Kinds 403 and 404: ceil((physical + magic) x V1 / 100) off damage over time of kind 400 and 401;
  // the last matching suit wins, 0 otherwise.
  int getSuitDotReduction(int physical, int magic, int type, int little) const;
  // Kind 29 stacks: x x V1 / 100 x count over running kind-29 skills.
  int getSuitStackBonus(int x) const;
  // Kind 31: sum of V1 / 100.
  float getGoldSuitPercent() const;
  // The last owned kind-26 suit, or null.
  EquipmentSuitData* findDeathSuit() const;
  // Health gone: with a kind-26 suit owned, the death that a worn piece of it will revive.
  void checkDeathSuit();
  virtual void dieWithReviveSuit(EquipmentSuitData* /*suit*/) {}
  // Kind 1 attack bonuses of the running suit skills and of suit kind 27; kinds 2-7 overwrite.
  int getSkillAttributeBonus(int kind, int value, int hp, int maxHp, int magic) const;
  // base / (1 + attack speed + 0.5 per kind-14 step); each call spends one step of every kind-14
  // skill, so it is called exactly once per attack.
  float getAttackInterval(float base);
  // -999 passes; a monster's amount is scaled by the current hero's damage factor.
  float scaleDamageForMonster(float amount) const;
  bool isSuitKind16Running(bool flag) const;
  bool isSuitRunning(int suitId) const;
  // Kind 13: a free cast is ready while one runs; a free cast ends them.
  bool isSuitKind13Running() const;
  void endSuitKind13Skills();
  // Kind 17 keeps the skill used last for one repetition; takeRepeatSkill hands it back once.
  void applySkillUseSuitEffects(SkillData* skill);
  [[nodiscard]] SkillData* takeRepeatSkill();
  // Kind 410: a heal of the actor may turn into a fifth of it as damage; true when refused.
  [[nodiscard]] bool rollHealReflect(int amount);

  // --- Map trigger objects ---
  // The actor entered cell: its trigger objects act by effect type (instant ones only with
  // withInstant).
  void handleTriggerObjects(const cocos2d::Vec2& cell, bool withInstant);
  // Once per step: per-step trap skills hit and count.
  void tickStepTriggerSkills();
  // The reversed-controls trap still runs (below its cell count).
  bool hasPendingCountSkill() const;
  // A new cell for the reversed-controls traps; true when one ended on it (the walk stops).
  bool countCellForStepEffects(const cocos2d::Vec2& cell);
  virtual void onTriggerObjectDamage(TriggerEffect* /*object*/) {}

  // --- Running skills ---
  void addSkill(Skill* skill);
  // Saved trap skills back on the actor: each type-2 skill is appended as it stands.
  void restoreTriggerSkills(const cocos2d::Vector<Skill*>& skills);
  // The inserts that keep the running trap skills a floor change must carry (effect types 3, 5).
  SqlBatch getSavedTriggerSkillSql(int mode) const;
  const cocos2d::Vector<Skill*>& getSkills() const { return _skills; }
  Skill* findRunningSuitSkill(int kind) const;
  // Type 1: key is the skill id; type 3: the suit kind.
  Skill* findRunningSkill(int type, int key) const;
  void removeRune2018Skills();
  // Over the suit (type 3) or skill-data (type 1) skills: mode 0 queues all, 1 the own-side ones,
  // 2 the inflicted ones; mode 3 queues those without effects or with a bar icon and only stops the
  // others, which leave once their effects are done.
  void cancelSuitSkills(int mode);
  void cancelSkillDataSkills(int mode);
  void removeTriggerSkills();
  // Detaches the effect nodes of the skills granted by worn goods (type 4).
  void removeType4Skills();
  // Without effect nodes a skill ends at once; with them it waits for their end animations.
  void endSkills(const std::vector<Skill*>& skills);
  void endSkill(Skill* skill) { endSkills({skill}); }

  // --- Effect nodes ---
  // A bar icon for effect ids from 200 (but 207), and a body effect by the data's position kind.
  void attachSkillEffect(Skill* skill, SkillEffectData* data);
  // Hangs the effect on its mount node or the buff bar; false when there is none.
  bool attachEffectNode(SkillEffect* effect);
  void removeSkillEffects(Skill* skill);
  // After a change of skeleton the effects move to the new mount nodes.
  void refreshMountIcons();

 protected:
  // The effect icons' sheet is loaded for every actor.
  RoleBase();
  ~RoleBase() override;

  void setCurrentSkeleton(spine::SkeletonAnimation* skeleton) { _currentSkeleton = skeleton; }
  static int suitKindOf(const Skill& skill);
  // Running hero skills: 2011 and 2012 stack on the running one (true: the new one is dropped);
  // 2011 deals its damage over time.
  bool stackSkillDataSkill(Skill* skill);
  void tickSkillDataSkill(Skill& skill);
  // The body effect of a new skill-data skill, by its id; false when the skill is dropped.
  bool attachSkillDataEffect(Skill* skill);
  // The trigger object's effect for the skill's side, when it names one.
  void attachTriggerEffect(Skill* skill);
  void cancelSkills(int type, int mode);
  // Takes the collected and queued skills out of the list with their effect nodes.
  void flushRemovedSkills();

  cocos2d::Vector<EquipmentSuitData*> _suits;
  cocos2d::Vector<Skill*> _skills;
  spine::SkeletonAnimation* _currentSkeleton = nullptr;
  int _suitDamageTotal = 0;
  int _areaStepCounter = 0;
  cocos2d::Vector<SkillEffect*> _bottomEffects;
  cocos2d::Vector<SkillEffect*> _centerEffects;
  cocos2d::Vector<SkillEffect*> _iconEffects;
  cocos2d::Vector<SkillEffect*> _barEffects;
};

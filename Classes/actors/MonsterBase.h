#pragma once

#include "actors/RoleBase.h"
#include "actors/MonsterSkillData.h"
#include "battle/BattleMonster.h"
#include "monsters/MonsterRecord.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class __String;
}
class DamageLayer;
class Hero;
class MonsterAIData;
class SkillData;
struct BuffData;

// The monster actor: its record of values, names and skeleton files as the monster tables give
// them, its skeleton view, attack turns, damage intake, death and drop.
class MonsterBase : public RoleBase, public BattleMonster, public MonsterRecord {
 public:
  // States: 0 hidden, 1 shown, 2 fighting, 3 dead.
  static constexpr int kStateHidden = 0;
  static constexpr int kStateShown = 1;
  static constexpr int kStateFighting = 2;
  static constexpr int kStateDead = 3;
  // Spine tracks.
  static constexpr int kAttackTrack = 1;
  static constexpr int kIdleTrack = 2;
  static constexpr int kTriggerTrack = 4;
  static constexpr int kHurtTrack = 5;
  static constexpr int kDeadTrack = 6;
  // The room skeleton's track of boss 5105's skills.
  static constexpr int kRoomTrack = 11;
  static constexpr int kRoomDeadTrack = 3;
  // Seconds a dead monster stays on the floor.
  static constexpr float kRemoveDelay = 20.0f;
  // Seconds a killed monster that leaves an object or an event on its cell stays in view.
  static constexpr float kEventMonsterRemoveDelay = 0.5f;

  static MonsterBase* create();
  ~MonsterBase() override;

  bool init() override;

  // --- As the battle screen shows it ---
  cocos2d::Ref* battleObject() override { return this; }
  std::string battleName() const override;
  int battleGrade() const override { return grade; }
  int battleDefence() const override { return defence; }
  float battleSpeed() const override { return speed; }
  int battleWeakPoint() const override { return weakPoint; }

  // Binds the AI sheet for the monster's life, then takes the passive skills' buff ids
  // ("buffIDGroup" of "monsterSkill.plist") and the active skills the skill table knows.
  void setMonsterData(std::unique_ptr<MonsterAIData> data);
  MonsterAIData* getMonsterData() const { return _aiData.get(); }
  const std::vector<int>& getPassiveBuffIds() const { return _passiveBuffIds; }
  const std::vector<std::string>& getSkillIds() const { return _skillIds; }

  // --- View ---
  // Builds the skeleton from the skeleton files (again when it exists) and starts the monster:
  // a boss appears, an ambusher of the floor hides, others idle, elites with their aura; a
  // special monster gets its branch beside it, a boss on the floor its room. Monsters other than
  // bosses face a random side. False when the skeleton files are missing.
  bool initView(bool forDisplay = false);
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
  spine::SkeletonAnimation* getBranchSkeleton() const { return _branchSkeleton; }
  spine::SkeletonAnimation* getRoomSkeleton() const { return _roomSkeleton; }
  spine::SkeletonAnimation* getEliteEffectBack() const { return _eliteEffectBack; }
  spine::SkeletonAnimation* getEliteEffectFront() const { return _eliteEffectFront; }
  // The ambusher shows itself; the trigger's end returns it to idle.
  void runTrigger();
  void runIdle();
  void runFightIdle();
  // The boss room's "trigger", then its "idle2".
  void runRoomTrigger();
  int getMonsterState() const { return _monsterState; }
  void setMonsterState(int state) { _monsterState = state; }
  const cocos2d::Vec2& getVec() const { return _vec; }
  void setVec(const cocos2d::Vec2& cell) { _vec = cell; }
  // Set by the floor for its boss.
  bool isBoss() const { return _isBoss; }
  float getDamageRate() const { return _damageRate; }
  void setBoss(bool boss) { _isBoss = boss; }
  bool isBossActor() const override { return isBoss(); }
  DamageLayer* getDamageLayer() const { return _damageLayer; }

  // --- Values with the monster buffs ---
  int getAtkMin() const override;
  int getAtkMax() const override;
  // Fire, water, wood, light, dark.
  std::array<int, 5> getMageAttacks() const override;
  std::array<int, 5> getMageDefences() const override;
  int getDefenceByType(int kind) const;
  int getHp() const override { return hp; }
  int getMaxHp() const override { return maxHp; }

  // --- Fight ---
  void startFight(Hero* hero);
  int beAttack(int physical, int magic, int type, int little, bool critical) override;
  int applyDamage(int physical, int magic, int type, bool critical);
  // The monster strikes the hero with an effect's damage; the hero's intake result, 0 without one.
  int dealEffectDamage(int percent, int kind, int base, int times);
  bool heal(float amount, bool shown, bool apply);
  bool isAlive() const override { return _monsterState != kStateDead; }
  // The bar of the fight view while it is shown.
  BuffLayer* getBuffLayer() override;
  void freeze(float seconds) override;
  bool isFrozen() const { return _frozen > 0.0f; }
  // The first placement by coordinates is the home the fight reset returns to; lower monsters
  // draw in front. Placing by a point (actions) moves the node only.
  void setPosition(float x, float y) override;
  void setPosition(const cocos2d::Vec2& position) override;
  const cocos2d::Vec2& getHomePosition() const { return _homePosition; }
  // A hidden monster's animations stand still until it is shown again.
  void setVisible(bool visible) override;
  void onEnter() override;
  void pauseAnimations();
  void resumeAnimations();
  // Floor hooks: the appearance ("begin1"), the boss's second appearance ("begin2", its rockfall
  // and its sound), and the mirroring.
  void runAppear();
  void runAppear2();
  void showRockfallEffect();
  void setFlip(bool flip);
  void updateRole(float dt) override;
  // The per-frame turn check, scheduled from the first landed blow.
  void attackUpdate(float dt);
  bool isAttacking() const { return _isAttacking; }
  int getAttackState() const { return _attackState; }
  void setAttackState(int state) { _attackState = state; }
  // An AI skill condition ("type" or "type,param") for the fought hero; 105 and 106 reset their
  // counter when they qualify.
  bool conditionQualifies(const std::string& condition);
  int getHurtCount() const { return _hurtCount; }
  int getHurtCountForSkill() const { return _hurtCountForSkill; }
  int getAttackCountForSkill() const { return _attackCountForSkill; }
  // Attacks the monster started in this fight.
  int getAttackCount() const { return _attackCount; }
  const std::map<std::string, MonsterSkillData>& getMonsterSkills() const { return _monsterSkills; }
  // Pays out, drops, plays "dead" and leaves the floor after kRemoveDelay.
  void actDead();
  // Back to the state before the fight (the hero escaped or died): full health, no turns.
  void resetFight();

  // --- Bosses ---
  // Boss 5005's change into its second form (the float is not read).
  void bossSecondFight(float unused);
  // Skill 2012 of the hero: at most 3 stacks, each lowering the monster's blows by its first value.
  void addWeakenStack(SkillData* skill);
  int getWeakenStacks() const { return _weakenStacks; }
  bool isEnraged() const { return _isEnraged; }
  bool isChanging() const { return _isChanging; }
  // Bosses 5005 and 5101: the second of the first blow, then the seconds the first form took.
  long getFightStartTime() const { return _fightStartTime; }
  void setFightStartTime(long seconds) { _fightStartTime = seconds; }
  int getPhase() const { return _phase; }
  int getFinalStage() const { return _finalStage; }
  int getChannelBreakHits() const { return _channelBreakHits; }
  int getChannelVariant() const { return _channelVariant; }
  bool isChannelDone() const { return _channelDone; }
  bool isHeroUnhurt() const { return _heroUnhurt; }
  int getSkillHitCount() const { return _skillHitCount; }
  // Boss 5102: a random order of its skins 1-5, the one shown and its place in the order.
  void shuffleSkinOrder();
  const std::array<int, 5>& getSkinOrder() const { return _skinOrder; }
  int getSkinNumber() const { return _skinNumber; }
  int getSkinTarget() const { return _skinTarget; }

  // The skeleton's listeners.
  void onAnimationComplete(int track, int loopCount);
  // text: the event's string value.
  void onAnimationEvent(int track, const std::string& name, const std::string& text = {});
  // The monster's blow effect shown on the hero: plays once at the hero's place, then goes.
  void showAttackFx(const std::string& name);

 private:
  MonsterBase() = default;
  void initSkills();
  // The fire sword or the poison burst: its effect on the monster strikes at its hurt event.
  void startSuitStrike(const char* effect, float rate);
  void initRoomSkeleton();
  void runHide();
  void showEliteEffect();
  // The death of the views: "dead" (the softened one for Chinese players where it exists), the
  // branch's "dead", the aura's end animations after which the aura goes, the boss's death sound.
  void playDeathViews();
  void removeViewParts();
  // Takes the floating numbers off the floor.
  void removeDamageLayer();
  void startAttack();
  void startAiAttack();
  void setTurnTimeScale();
  void hitHero();
  void applySkillTurn();
  void dropTreasure();
  // The buff effects on the mount points play their "end" (and then go by their own listener).
  void endMountBuffEffects();
  // The fixed pattern of a boss turn; false for monsters without one.
  bool startBossAttack();
  // A boss blow by attack state at "attack_event_hurt"; false when the state is not a boss one.
  bool bossBlow();
  void hitHeroByChannel();
  // The sound of a plain attack: the table's, else one by the monster id.
  void playAttackSound();
 public:
  // The sound number of a plain attack of the monster given the table's sound (0: none in the
  // table); -1 when the monster plays none.
  static int attackSoundOf(int monsterId, int tableSound);
  // Plays "end" on track 2 of every effect in the node's "showBuff" holder.
  static void endShowBuffs(cocos2d::Node* node);

 private:
  // Boss 5105's guard (true: the blow is taken whole as zeros, result in result).
  bool bossGuard(int type, bool critical, int& result);
  // Health thresholds of a living boss and the boss branch at zero health (the result).
  void bossThresholds();
  int bossZeroHealth();
  // Attack-track and change/rage/extra/death track ends of the bosses.
  void onBossAttackEnd();
  // Sound events of every monster and the boss skill events; before the blow.
  void onEffectEvent(const std::string& name, const std::string& text);
  void onBossTrackComplete(int track);
  void resetBossFight();
  void bossMagicBlow(int damage, int kind1, int kind2);
  void giftSuitSkill(int suitId, int value);
  // Boss 5105's looping skill sound (the running one stopped first) and its room's skill animation.
  void startLoopSound(int sound);
  // A boss's own achievement at its death (5003-5005, 5102-5105 by their fight marks).
  void countBossDeathAchievements();
  void setRoomAnimation(const std::string& name);
  void bossHeal(int amount);
  void changeIntoSecondForm();
  // After the death animation of a last boss: its story text, then the unlocks of the mode.
  void runFinalBossEnding();
  void finishFinalBoss(int mode, int difficulty);
  void scheduleTurns();
  void unscheduleTurns();
  void shakeOnHurt();
  float defenceFactor(int heroDefence) const;
  void ensureDamageLayer();

  std::unique_ptr<MonsterAIData> _aiData;
  std::vector<int> _passiveBuffIds;
  std::vector<std::string> _skillIds;

  spine::SkeletonAnimation* _skeleton = nullptr;
  // Retained; the branch and the room stand on the map beside the monster.
  spine::SkeletonAnimation* _branchSkeleton = nullptr;
  spine::SkeletonAnimation* _roomSkeleton = nullptr;
  spine::SkeletonAnimation* _eliteEffectBack = nullptr;
  spine::SkeletonAnimation* _eliteEffectFront = nullptr;
  DamageLayer* _damageLayer = nullptr;
  Hero* _targetHero = nullptr;
  cocos2d::Vec2 _vec;
  cocos2d::Vec2 _fightPosition;
  cocos2d::Vec2 _homePosition{-1.0f, -1.0f};
  int _monsterState = kStateShown;
  bool _isBoss = false;
  bool _isAttacking = false;
  bool _turnsScheduled = false;
  // The analytics heard that this monster's fight started.
  int _attackState = 0;
  int _attackCount = 0;
  int _attackCountForSkill = 0;
  int _hurtCount = 0;
  int _hurtCountForSkill = 0;
  int _aiTurnIndex = 0;
  float _speedBonus = 0.0f;
  float _damageRate = 1.0f;
  float _skillDamageRate = 1.0f;
  float _defenceCoefA = 10.0f;
  float _defenceCoefB = 20.0f;
  float _frozen = 0.0f;
  cocos2d::Node* _rockfallEffect = nullptr;
  std::map<std::string, MonsterSkillData> _monsterSkills;
  // Boss state.
  bool _isEnraged = false;
  bool _isChanging = false;
  bool _heroUnhurt = true;
  bool _wildPlayed = false;
  bool _emergencyHealed = false;
  // Boss 5104's achievement mark; nothing sets it yet, the fight reset clears it.
  bool _achievementFlag = false;
  bool _phaseChangePending = false;
  bool _channelStart = false;
  bool _channelDone = false;
  int _phase = 0;
  int _finalStage = 1;
  int _channelBreakHits = 0;
  int _channelVariant = 1;
  int _heroDamageMark = 0;
  // Bosses 5005 and 5101: the wall-clock second of the first blow, then the seconds the first
  // form took; 0 untimed.
  long _fightStartTime = 0;
  int _skillHitCount = 0;
  int _loopSoundId = -1;
  int _weakenStacks = 0;
  std::array<int, 5> _skinOrder{};
  int _skinNumber = 0;
  int _skinIndex = 1;
  int _skinTarget = 1;
};

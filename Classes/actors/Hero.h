#pragma once

#include "actors/RoleBase.h"
#include "data/BaseData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <string>

class ActorCombatPort;
class DamageLayer;
class ItemData;
class MonsterBase;
class SkillData;
class TileData;

// One effect hit on the fought monster: the intake result (0 when none ran), both parts and
// whether it was critical.
struct EffectHit {
  int result = 0;
  int physical = RoleBase::kNoDamage;
  int magic = RoleBase::kNoDamage;
  bool critical = false;
};

struct DamageAdditions {
  float magicDamage = 0.0f;
  float elementDamage = 0.0f;
  float allAddition = 0.0f;
};

// The player's actor: walks into monsters, fights them with its side skeleton's attack
// animations, takes their blows, kills them or dies. Values come from the hero manager's use
// data and the buff manager.
class Hero : public RoleBase {
 public:
  // Statuses (getHeroStatus).
  static constexpr int kReady = 0;
  static constexpr int kPaused = 1;
  static constexpr int kMoving = 2;
  static constexpr int kFighting = 3;
  static constexpr int kEscaping = 4;
  static constexpr int kLeaving = 5;
  static constexpr int kDead = 6;
  static constexpr int kReturning = 7;
  static constexpr int kTransforming = 9;
  // Side skeleton tracks.
  static constexpr int kAttackTrack = 3;
  static constexpr int kDeadTrack = 2;
  static constexpr int kGhostTrack = 1;
  static constexpr float kFightStartDelay = 0.15f;
  static constexpr int kDodgeCap = 42;

  // The dungeon hero: ticks in the dungeon, is the hero of the fight rules, and installs the
  // actors' combat port on the buff manager while it lives.
  static Hero* create();
  // A hero that is only shown (town, bag): no fight tick, no port.
  static Hero* createForDisplay();
  ~Hero() override;

  // --- State ---
  int getHeroStatus() const { return _heroStatus; }
  void setStatus(int status);
  bool isAlive() const override { return _heroStatus != kDead; }
  bool isPlayHero() const { return _isPlayHero; }
  int getDirection() const { return _direction; }
  void setDirection(int direction) { _direction = direction; }
  const cocos2d::Vec2& getVec() const { return _vec; }
  void setVec(const cocos2d::Vec2& cell) { _vec = cell; }
  MonsterBase* getFightMonster() const { return _fightMonster; }
  spine::SkeletonAnimation* getSideSkeleton() const { return _sideSkeleton; }
  DamageLayer* getDamageLayer() const { return _damageLayer; }
  int getFightDamageTaken() const { return _damageTaken; }
  bool isReviveBySuit() const { return _reviveBySuit; }

  // --- Values ---
  int getHp() const;
  int getMaxHp() const;
  int getMp() const;
  int getMaxMp() const;
  int getCritical() const;
  int getDodge() const;
  int getMgc() const;
  int getDefence() const;
  // Element 1 fire .. 5 dark.
  int getMageAtk(int element) const;
  int getMageDefence(int element) const;
  int getLevel() const;
  int useDataValue(int BaseData::*field) const;
  int getAttackByType(int kind);
  int rollAttack();
  float getDamageFactor() const override;

  // --- Blow arithmetic ---
  float getPhysicalIntakeRatio() const;
  float getWeaknessFactor() const;
  int computeNormalDamage(bool critical, float factor);
  int computeElementDamage(int attack, int element, int value, bool addSuitBonus, bool forceWeakness, float factor);
  int computeElementDamageSum(int base);
  DamageAdditions getDamageAdditions(bool isSkill, SkillData* skill, bool keepNextSkillDamage);
  void triggerSuitBuffsOnAttack(bool isSkill, bool critical);
  EffectHit computeMagicDamage(int percent, int kind, int base, bool noIntake, int sourceId, int multiplier);
  int getSuitElementDamage(int damage, int element, int amount) override;

  // --- Fight ---
  void handleAttack(const cocos2d::Vec2& cell, int direction, MonsterBase* monster);
  void startFight(MonsterBase* monster, int direction);
  void updateRole(float dt) override;
  void triggerAttack(int track, const cocos2d::Value& animation, float timeA, float timeB);
  void triggerOneHurt();
  int beAttack(int physical, int magic, int type, int little, bool critical) override;
  void handleMonsterDead();
  void endFight();
  [[nodiscard]] bool startEscape();
  [[nodiscard]] bool finishEscape();
  void die();
  void runDieBuff();
  // A trap hurts the hero by its damage type (attack type 3).
  void onTriggerObjectDamage(TriggerObjectData* object) override;
  // Rebuilds the suit list from the suits the hero wears.
  void reloadSuits();

  // --- Movement and collisions (HeroMovement.cpp) ---
  // Step results: 0 nothing moved, 1 stepped, 2 a fight started (or the stairs were reached).
  int tryStep(int direction, int controlMode);
  void stopMoving() { setKeepMoving(false); }
  void setKeepMoving(bool keep);
  int enterVec(const cocos2d::Vec2& cell, int direction, float moveTime);
  int handleCollision(TileData* tile, int direction, float moveTime);
  void handleCollisionTrigger(TileData* tile, int direction, float moveTime);
  void moveTo(int direction, const cocos2d::Vec2& cell, float moveTime);
  void faceDirection(int direction);
  void runMove(float timeScale);
  void runIdle();
  bool canMove() const;
  bool canAct() const;
  bool isBusy() const;
  bool isMoving() const { return _isMoving; }
  void isAccelerateEffectAndCreate(int direction);
  void removeAccelerateEffect();
  cocos2d::Node* getAccelerateEffect() const { return _accelerateEffect; }
  void backMove();
  void triggerGuide(const cocos2d::Vec2& cell);
  // Seconds one step takes: the buffed move time, else 0.25.
  static float getMoveTime();
  cocos2d::Vec2 getCellStandPosition(const cocos2d::Vec2& cell) const;

  // --- Floor arrival and exit (HeroMovement.cpp) ---
  void proceedDownstairs(const cocos2d::Vec2& cell, int direction, float moveTime);
  void handleExit(const cocos2d::Vec2& cell, int direction, float moveTime);
  void leaveFloor();
  void enterFloor(bool fromFloorChange);
  // The return to town; not available yet.
  void backTown(ItemData* item, bool noExplorerReward);

  // --- Health, mana, gold, experience ---
  bool changeHp(float amount, bool withEffect, bool withNumber);
  bool changeMp(int amount, bool withEffect, bool withNumber);
  bool addGold(int amount, int kind);
  bool addExp(int amount);
  void recoverHp(int amount) override { (void)changeHp(static_cast<float>(amount), true, true); }
  void gainGold(int amount) override { (void)addGold(amount, 2); }

  // The side skeleton's listeners.
  void onSideEvent(int track, const std::string& name);
  void onSideComplete(int track, int loopCount);

 private:
  Hero() = default;
  bool initHero(bool playHero);
  void ensureDamageLayer();
  void releaseFightMonster();
  // The suit-558 buffs of a fight against a boss.
  void grantBossSuitBuffs();
  void hurtJolt();

  bool _isPlayHero = false;
  int _heroStatus = kReady;
  int _direction = 2;
  int _statusBeforeDeath = 0;
  cocos2d::Vec2 _vec;
  cocos2d::Vec2 _fightCell;
  cocos2d::Vec2 _fightPosition;
  // Retained while fought: a removed monster stays readable until the hero lets go.
  MonsterBase* _fightMonster = nullptr;
  spine::SkeletonAnimation* _sideSkeleton = nullptr;
  cocos2d::Node* _dieEffect = nullptr;
  DamageLayer* _damageLayer = nullptr;
  ActorCombatPort* _port = nullptr;
  float _attackTimer = 0.0f;
  bool _firstAttack = false;
  int _attackCount = 0;
  int _hitCount = 0;
  int _attackTriggerCount = 0;
  int _damageTaken = 0;
  int _attackBonus = 0;
  int _pendingSkillId = 0;
  bool _isSkillAttack = false;
  bool _reviveBySuit = false;

  // Movement.
  int _lastDirection = -1;
  int _animationState = -1;
  bool _keepMoving = false;
  bool _isMoving = false;
  bool _collisionBusy = false;
  cocos2d::Node* _accelerateEffect = nullptr;
  float _heroScale = 1.0f;
  cocos2d::Vec2 _exitCell;
  int _exitDirection = -1;
  float _exitMoveTime = 0.0f;
};

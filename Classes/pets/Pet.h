#pragma once

#include "actors/RoleBase.h"
#include "pets/PetData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <deque>
#include <string>
#include <vector>

class Hero;
class MonsterBase;
class GoodsData;
struct BuffData;
namespace spine {
class SkeletonAnimation;
struct spTrackEntry;
}

// The companion actor: shows one owned pet with three view skeletons, walks the hero's track
// twelve updates behind, and fights the hero's monster on its own attack timer. Monsters never
// hurt it.
class Pet : public RoleBase {
 public:
  static constexpr int kFollowing = 0;
  static constexpr int kFighting = 3;
  static constexpr int kChanging = 8;
  static constexpr size_t kFollowSteps = 12;
  static constexpr int kNormalHit = 100;
  static constexpr int kSkillHit = 101;
  static constexpr int kMoveTrack = 1;
  static constexpr int kIdleTrack = 2;
  static constexpr int kAttackTrack = 3;
  static constexpr int kHappyTrack = 4;
  static constexpr int kReviveTrack = 5;
  static constexpr int kSkillTrack = 6;
  static constexpr int kDeadFloraTrack = 7;
  static constexpr int kDemonEffect = 358;
  static constexpr float kFirstAttackDelay = 0.2f;
  // A hero buff effect that may add the follow-up buff after each pet hit.
  static constexpr int kFollowUpEffect = 235;
  static constexpr int kFollowUpBuff = 5100007;
  static constexpr const char* kPetSheet = "pet_icon.plist";

  struct MovePath {
    cocos2d::Vec2 position;
    int direction = 0;
  };

  static Pet* create();
  bool init() override;
  ~Pet() override;

  void onEnter() override;
  void updateRole(float dt) override;
  int beAttack(int physical, int magic, int type, int little, bool critical) override;
  bool isAlive() const override { return true; }
  int getSuitElementDamage(int damage, int element, int amount) override;

  // --- Record and views ---
  void setPetData(PetData* data);
  PetData* getPetData() const { return _petData; }
  int getPetId() const { return _petData ? _petData->id : 0; }
  PetSkillData* getPetSkillData(int skillId) const;
  void refreshData();
  void updatePetData();
  void refreshSkins();
  void removeSkeletons();
  // The figure of the cherub in battle slot 1, circling the pet in each view.
  void initCherubSide();
  void initCherubBack();
  void initCherubFront();
  void playCherubIdle();
  spine::SkeletonAnimation* getCurrentCherub() const { return _currentCherub; }
  void initBack();
  void initFront();
  void initSide();
  void changeSkin(const std::string& name);
  void showSkeleton(spine::SkeletonAnimation* skeleton);
  spine::SkeletonAnimation* getSideSkeleton() const { return _sideSkeleton; }
  spine::SkeletonAnimation* getFrontSkeleton() const { return _frontSkeleton; }
  spine::SkeletonAnimation* getBackSkeleton() const { return _backSkeleton; }
  // The file base the view loads: the demon side, pet 108's silver skin, or the pet's own.
  std::string viewFileBase(const std::string& view) const;

  // --- Walking and animations ---
  void setDirection(int direction);
  int getViewDirection() const { return _viewDirection; }
  void turnAndWalk(int direction);
  void playMove(float timeScale);
  void runIdle();
  // The town's walk and idle: the side view at a time scale, then back at 1.
  void playMoveWithTimeScale(float timeScale);
  void resumeIdle();
  void restartIdle() { runIdle(); }
  // While the flora flower (bud) state holds the pet, its animation calls loop "attack2_flower"
  // ("attack3_flower") on their own track instead; true while the state is on.
  bool playFlowerAnimation(int track);
  bool playBudAnimation(int track);
  // The side view loops the named animation on the attack track.
  void playLoopAnimation(const std::string& name);
  // The side view plays the named animation once on the attack track, then the pet idles (a
  // flora state still on makes that idle its flower).
  void playAnimationOnce(const std::string& name);
  // The cheer: "happy" once, then "idle1"; only while following.
  void runHappy();
  void playDead();
  void playRevive();
  void followHero(Hero* hero);
  void clearMovePath() { _movePath.clear(); }
  size_t getMovePathSize() const { return _movePath.size(); }
  cocos2d::Vec2 getStandPosition(const cocos2d::Vec2& cell) const;
  void setCell(const cocos2d::Vec2& cell) { _petCell = cell; }
  const cocos2d::Vec2& getCell() const { return _petCell; }
  bool canWalk() const { return _status != kFighting; }
  int getPetStatus() const { return _status; }
  void setPetStatus(int status);
  int getAnimationState() const { return _animationState; }
  // The hero goes back to town: the pet fades out in the move effect.
  void backTown();
  // The hero's short move (2023) or free move (2024) to a cell; the short move drops the track.
  void handleSkillEffect(const cocos2d::Vec2& cell, int usageType);
  static constexpr int kShortMoveSkill = 2023;
  static constexpr int kFreeMoveSkill = 2024;

  // --- Fight ---
  void handleAttack(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& heroStand, int direction, MonsterBase* monster);
  void faceMonster(int direction);
  virtual void triggerAttack(int track, const cocos2d::Value& animation, float interval);
  void hitMonster();
  float getAttackInterval(float base) const;
  float getAttackCooldown() const { return _attackCooldown; }
  bool isFloraStateClear() const;
  int rollAttack() const;
  int getAttributeByType(int kind) const;
  float getPhysicalReduction() const;
  int getPhysicalDamage(bool crit) const;
  int getElementDamage(int base, int element, int attack, bool addSuitBonus, bool forceWeakness, float multiplier);
  int getMagicDamage(int base);
  static float getWeaknessMultiplier() { return 2.0f; }
  void resetPosition();
  void stopFight();
  const cocos2d::Vec2& getStandPoint() const { return _standPoint; }
  int getHitCounter() const { return _hitCounter; }

  // --- Skills, beans, energy, demon form ---
  [[nodiscard]] bool useSkill(int skillId, bool free);
  std::vector<PetSkillData*> getActiveSkills() const;
  int getSkillDamage(bool crit, PetSkillData* skill);
  void addSkillBean(int amount);
  void addEnergy(int damage);
  int getEnergyLimit() const;
  bool hasDemonForm() const;
  int getDemonStacks() const;
  void transformIntoDemon();
  void revertFromDemon();
  bool isSkillRunning() const { return _skillRunning; }
  PetSkillData* getCurrentSkill() const { return _currentSkill; }
  bool isStrengthened() const { return _strengthened; }
  float getTargetScale() const { return _targetScale; }
  bool isBombArmed() const { return _bombArmed; }
  // Hits of skill 1012 since its last mark.
  int getComboCount() const { return _comboCount; }
  // The monster's intake collects what it takes while the bomb is armed.
  void addBombDamage(int amount);

  // --- Growth and equipment hooks ---
  [[nodiscard]] bool addExp(int amount);
  void checkLevelUp();
  void runLevelUpBuff();
  // A buff's effect skeleton on each view (0.1 s later), and its removal.
  void addBuffEffectOffData(const BuffData& buff);
  void removeBuffEffect(const BuffData& buff);
  void refreshSuits();
  cocos2d::Vector<EquipmentSuitData*> collectSuits() const;
  void applyHeroAttackShare();
  bool putOnEquipment(GoodsData*) { return true; }
  bool takeOffEquipment(GoodsData*) { return true; }
  // The worn list as the panel shows it; the pet reads its equipment from the manager instead.
  void setEquipments(const cocos2d::Vector<GoodsData*>& /*worn*/) {}
  PetData* createPreviewData(GoodsData* goods) const;

  int listPetId = 0;

 protected:
  Pet() = default;

 private:
  // The side view shown and its tracks cleared, the named animation set on the attack track.
  spine::spTrackEntry* playOnSide(const std::string& name, bool loop);
  spine::SkeletonAnimation* createView(const std::string& view);
  void onSideEvent(const std::string& name);
  void attackStep(float dt, MonsterBase* monster);
  void growToTargetScale();
  bool playFloraAnimation(int track);
  void dealSkillHit(PetSkillData* skill, MonsterBase* monster, bool crit, int& physical, int& magic);
  void applyNormalHitPassives();
  void rollHeroFollowUps();
  void applyFightPassive();
  void startBomb(const std::string& effectName, MonsterBase* monster, int v1, int v2, int v3);
  void explodeBomb(int v1, int v2, int v3);
  // The rising "x n" over the pet.
  void showBeanGain(int amount);
  // Plays on parent and removes itself after its length (or removeAfter when not negative),
  // whatever parent's own actions do; the effect, or null.
  spine::SkeletonAnimation* playEffect(const std::string& base, const std::string& animation, cocos2d::Node* parent,
                                       int z, bool loop, float removeAfter);
  void restoreViewAfterChange(int direction);
  void reloadViews();
  void initCherub(spine::SkeletonAnimation*& cherub, spine::SkeletonAnimation* const& petView, const std::string& view);
  void forgetCherub(spine::SkeletonAnimation*& cherub);
  void chooseCherubView(int direction);
  // The "showBuff" holder of a buff's effects on one view: the actor's own for lasting buffs,
  // else the view's mount; null without the mount (or the holder, unless created).
  cocos2d::Node* buffEffectHolder(spine::SkeletonAnimation* view, int timerType, bool create);
  void attachBuffEffect(spine::SkeletonAnimation* view, const BuffData& buff);

  int _comboCount = 0;
  int _bombDamageSum = 0;
  bool _bombArmed = false;
  // Shown on the monster's mount; held until it explodes.
  spine::SkeletonAnimation* _bombEffect = nullptr;
  float _strengthenTimeLeft = 0.0f;
  float _strengthenFireRatio = 0.0f;
  bool _strengthened = false;
  bool _fightPassiveOn = false;
  float _fightPassiveRatio = 0.0f;
  PetData* _petData = nullptr;
  float _baseScale = 1.0f;
  spine::SkeletonAnimation* _backSkeleton = nullptr;
  spine::SkeletonAnimation* _frontSkeleton = nullptr;
  spine::SkeletonAnimation* _sideSkeleton = nullptr;
  spine::SkeletonAnimation* _cherubBack = nullptr;
  spine::SkeletonAnimation* _cherubFront = nullptr;
  spine::SkeletonAnimation* _cherubSide = nullptr;
  spine::SkeletonAnimation* _currentCherub = nullptr;
  float _attackCooldown = 0.0f;
  bool _skillRunning = false;
  int _status = kFollowing;
  int _requestedDirection = -1;
  std::deque<MovePath> _movePath;
  int _viewDirection = -1;
  int _savedStatus = kFollowing;
  float _targetScale = 1.0f;
  int _hitCounter = 0;
  int _animationState = -1;
  cocos2d::Vec2 _fightReturnCell;
  cocos2d::Vec2 _standPoint;
  cocos2d::Vec2 _petCell;
  bool _firstAttack = true;
  int _attackCount = 0;
  int _triggerCount = 0;
  PetSkillData* _currentSkill = nullptr;
};

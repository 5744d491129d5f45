#pragma once

#include "actors/RoleBase.h"
#include "data/BaseData.h"
#include "hero/HeroFigure.h"
#include "items/GoodsData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Vec2.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ActorCombatPort;
class DamageLayer;
struct BuffData;
class EquipmentData;
class GoodsData;
class EquipmentSuitData;
class HeroData;
class ItemData;
class MonsterBase;
class NagaSkillData;
struct RaceData;
namespace cocos2d {
class FiniteTimeAction;
struct Color3B;
}  // namespace cocos2d
namespace spine {
struct spTrackEntry;
}  // namespace spine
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
class Hero : public RoleBase, public HeroFigure {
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
  static constexpr int kLedByTown = 8;
  static constexpr int kTransforming = 9;
  // The floating numbers' z-order on the dungeon screen, and on the hero without one.
  static constexpr int kScreenNumbersZOrder = 2;
  static constexpr int kOwnNumbersZOrder = 10;
  // Side skeleton tracks.
  static constexpr int kAttackTrack = 3;
  static constexpr int kDeadTrack = 2;
  static constexpr int kGhostTrack = 1;
  static constexpr int kReviveTrack = 5;
  static constexpr float kFightStartDelay = 0.15f;
  // Item skills that carry the hero to a cell.
  static constexpr int kInstantMoveSkill = 2023;
  static constexpr int kFreeMoveSkill = 2024;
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
  // In the dungeon the buff manager's bar, in town the town's own; elsewhere none.
  BuffLayer* getBuffLayer() override;
  // The shown view's node of the slot, else the side view's.
  cocos2d::Node* getMountNode(const std::string& slot) const override;
  // The hero cannot be frozen: the request is only logged.
  void freeze(float seconds) override;
  bool isPlayHero() const { return _isPlayHero; }
  int getDirection() const override { return _direction; }
  // 0 the back view, 1 the front view, 2 and 3 the side view (mirrored for 2).
  void setDirection(int direction) override;
  const cocos2d::Vec2& getVec() const { return _vec; }
  void setVec(const cocos2d::Vec2& cell) { _vec = cell; }
  MonsterBase* getFightMonster() const { return _fightMonster; }
  spine::SkeletonAnimation* getSideSkeleton() const { return _sideSkeleton; }
  DamageLayer* getDamageLayer() const { return _damageLayer; }
  // Takes the floating numbers off the screen (the run lets the hero go).
  void removeDamageLayer();
  int getFightDamageTaken() const { return _damageTaken; }
  int getAttackTriggerCount() const { return _attackTriggerCount; }
  bool isReviveBySuit() const { return _reviveBySuit; }
  // Dies knowing that a worn piece of the suit will be spent to revive the hero.
  void dieWithReviveSuit(EquipmentSuitData* suit) override;
  // The hero loses a worn piece: dressed again, attributes and suits recomputed.
  void removeEquipment(EquipmentData* equipment);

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
  void onTriggerObjectDamage(TriggerEffect* object) override;
  // Rebuilds the suit list from the suits the hero wears.
  void reloadSuits();
  // The running skills of the goods that work as item skills, made again from the bag's list.
  void reloadEquipSkills();
  // The minimaps show every monster while a worn suit has the reveal effect.
  void refreshMiniMapFlag();
  // Suits, their buffs, the hero manager's sums, the skill shield's magic and the buff attributes
  // again; health and mana always stay in step with their new maxima (the flag asks nothing more
  // of the hero manager's recomputation).
  void updateAttributes(bool recompute);
  // Attributes recomputed; the attack timer restarts at the use data's speed.
  HeroData* refreshUseData();
  // The hero's values as if the equipment were worn (a new autoreleased record); null for null and
  // for goods that are no equipment.
  HeroData* createEquipCompareData(GoodsData* goods) const;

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
  void runIdle() override;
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
  // The return to town, optionally through a return item (spent by its use); noExplorerReward
  // skips the explorer's reward. False, nothing done, while fighting, escaping, leaving or dead.
  bool backTown(ItemData* item, bool noExplorerReward);
  bool canReturnToTown() const;

  // --- Events and revival (HeroRevival.cpp) ---
  void pauseForEvent();
  void resumeAfterEvent();
  // An item skill that carries the hero to a cell (instant or free move): paused, faded out with
  // the effect, put on the cell with its triggers when the effect's first part ends, and ready
  // again when its second part ends. Any other type does nothing.
  void handleSkillEffect(const cocos2d::Vec2& cell, int usageType);
  // bySuit: the reviving suit brought the hero back; byBuff: a linked buff did; neither: the
  // revive dialog (counted in the game state, and the free or video revival spent).
  void revive(bool bySuit, bool byBuff);

  // --- Health, mana, gold, experience ---
  bool changeHp(float amount, bool withEffect, bool withNumber);
  bool changeMp(int amount, bool withEffect, bool withNumber);
  // Potions (item type 4): the gain glow while a value is below its base, then what each imbue
  // restores, with its number and no effect. The item's use spends the potion in the same save.
  bool showPotionEffect(ItemData* potion);
  bool usePotion(ItemData* potion);
  bool drinkPotion(ItemData* potion);
  bool addGold(int amount, int kind);
  bool addExp(int amount);
  // One goods object into the bag of the chosen mode; false for none or when the bag refuses.
  bool obtainGoods(GoodsData* goods);
  // A permanent gain (1 life, 2 mana, 3 attack, 4 defence, 5 intelligence) saved in the hero's
  // bonus record; the attributes are recomputed and the gain shown.
  bool gainRuneAttribute(int attribute, int amount);
  void recoverHp(int amount) override { (void)changeHp(static_cast<float>(amount), true, true); }
  void gainGold(int amount) override { (void)addGold(amount, 2); }
  void recoverMp(int amount) { (void)changeMp(amount, true, true); }

  // --- Skills ---
  // The skill bar's cast (skill id, pay mana, free cast): true when the skill started.
  bool useSkill(int skillId, bool payMana, bool freeCast);
  SkillData* getCurrentSkill() const { return _currentSkill; }
  NagaSkillData* getCurrentNagaSkill() const { return _currentNagaSkill; }
  bool isSkillAttack() const { return _isSkillAttack; }
  int getPendingSkillId() const { return _pendingSkillId; }
  // Drops the skill waiting for the next blow and folds the dungeon's task notes.
  void clearPendingSkill();
  int getSkillShield() const { return _skillShield; }
  void clearSkillShield();
  // Suit kind 532: enough mana spent on skills grants its buff and starts the count again.
  void checkManaLossSuits();
  // Physical part of a skill blow (-999 none, 0 when paying for it killed the hero).
  int getSkillDamage(bool critical, SkillData* skill);
  // Magic part of a skill blow (-999 none).
  int getSkillMagicDamage(bool critical, SkillData* skill);
  // The actions of the running naga skill's buffs; the blow's critical flag.
  bool triggerNagaSkillHurt();
  // Skill events of the side skeleton.
  void eventWeaponFx();
  void eventWeaponFx2();
  void eventMonsterFx();
  // A new weapon-effect skeleton at the hero's scale: the wolf's in the werewolf transformation.
  spine::SkeletonAnimation* createWeaponFx();
  // The plain attack's weapon trail: "fx_<weapon type>_attack<n>" on the side skeleton.
  void eventAttackFx(int attack);

  // --- Shields, buff effects and boons ---
  // Shield 1 (pools 1, 2, 5-11), 3 and 4: "begin", looping "idle", "end" before it goes.
  void showBuffShieldAnim() { showShield(0); }
  void hideBuffShieldAnim() { hideShield(0); }
  void showBuffShield3Anim() { showShield(1); }
  void hideBuffShield3Anim() { hideShield(1); }
  void showBuffShield4Anim() { showShield(2); }
  void hideBuffShield4Anim() { hideShield(2); }
  cocos2d::Node* getShieldAnim(int index) const { return _shieldAnim[index]; }
  void addBuffEffectOffData(const BuffData& buff);
  void removeBuffEffect(const BuffData& buff);
  // Treasure essences: 1 health, 2 mana, 3 red (double damage), 4 yellow, 5 purple.
  bool addDreamEssence(int type);
  void removeDreamEssence();
  // Effect 134: a meteor falls on the fought monster and strikes with the hero's magic at its hurt event.
  void dropSuitMeteors(MonsterBase* monster, bool critical);
  int getDreamEssenceState() const { return _dreamEssenceState; }
  // Kill blood on the side and front views: up to four kills, faded 8 s after the last one.
  void refreshBlood(bool afterKill);
  void setBloodLevel(int level);
  void setBloodAlpha(float alpha);
  void syncBloodAlpha();
  // The stains leave with the floor.
  void clearBlood();
  int getBloodLevel() const { return _bloodLevel; }
  // The trap skills the last save of the run kept for the chosen mode, back on the hero.
  void restoreSavedTriggerSkills();

  // The side skeleton's listeners.
  void onSideEvent(int track, const std::string& name);
  void onSideComplete(int track, int loopCount);

  // --- Looks: the three views and their dressing ---
  static Hero* createForDisplay(RaceData* race, float scale);
  // The hero screens' display figures are display heroes.
  static void installAsDisplayFigures();
  cocos2d::Node* figureNode() override { return this; }
  void initSkeletons() override;
  // allowWolf false keeps the race's files even in the wolf form.
  void initBack(bool allowWolf) override;
  void initFront(bool allowWolf) override;
  // noListeners: a display hero's side view without start, event and completion listeners.
  void initSide(bool noListeners, bool allowWolf) override;
  // Null keeps the shown skeleton and only refreshes which one is visible.
  void showSkeleton(spine::SkeletonAnimation* skeleton);
  // The dream essence hangs on the shown view's "mount_bottom" point.
  void remountBottomEffect();
  void updateEquipView(const cocos2d::Vector<GoodsData*>& worn) override;
  void setAppearance(int eye, int mouth, int helm, bool helmetVisible) override;
  // Whether the worn costumes dress the hero over its equipment (read by the next dressing).
  void setShowFashion(bool shown) override { _showFashion = shown; }
  bool isShowingFashion() const { return _showFashion; }
  // The dressing again with the goods it was last dressed with.
  void dressAgain();
  void setSkin(std::string& name);
  void setWeaponAttachment(const std::string& name);
  void setHelmAttachment(const std::string& name);
  void applyFaceParts();
  void tryOnEquipment(GoodsData* goods, bool apply);
  bool restoreEquipView(GoodsData* goods);
  // The bag's equipment page: the look of one armour piece before it is worn, and the worn look
  // again once a piece is taken off. Both return true.
  bool previewEquipment(GoodsData* goods);
  bool dressWornEquipment(GoodsData* goods);
  void updateWeaponView(const std::vector<int>& goodsIds) override;
  void onEnter() override;
  void setPosition(float x, float y) override;
  using RoleBase::setPosition;
  void updateDamageLayerPosition();
  spine::SkeletonAnimation* getBackSkeleton() const { return _backSkeleton; }
  spine::SkeletonAnimation* getFrontSkeleton() const { return _frontSkeleton; }
  // Takes the three views off the hero and forgets them.
  void removeSkeletons();
  int getAnimationState() const { return _animationState; }
  int getWeaponType() const { return _weaponType; }
  bool isWolfForm() const { return _isWolfForm; }
  RaceData* getRaceData() const override { return _raceData; }
  float getHeroScale() const { return _heroScale; }

  // --- Race forms (the werewolf at night) ---
  std::string getRaceName() const;
  void updateRaceView();
  // Once a second from the day cycle.
  void checkWerewolfTransform();
  void transformIntoWerewolf();
  void transformIntoHero();
  // The hero's "transform" entry; null when that transformation already plays.
  spine::spTrackEntry* playWerewolfTransform();
  spine::spTrackEntry* playHeroTransform();
  cocos2d::Node* getTransformEffect() const { return _transformEffect; }
  // The battle screen's skills (kind 11, learnt) and the item bar's (usable kind 21), in list order.
  cocos2d::Vector<SkillData*> getBattleSkillArray() const;
  cocos2d::Vector<SkillData*> getSkillArray() const;
  float getAttackTimer() const { return _attackTimer; }

  // --- Town and fishing animations (side view) ---
  void runTownMove(float timeScale);
  void runTownMoveVariant(int variant) override;
  void runTownIdle();
  void runTownIdleVariant() override;
  void runTownSleep() override;
  void runBagIdle() override;
  void playTouchable();
  void playTouchableEnd();
  void runTownCastIdle();
  void townHeroCastBack();
  void townHeroForwardCast();
  std::string townHeroFishing();
  void runTownFishingIdle();
  void townHeroLoseFish();
  void townHeroFishCatch();
  void runTownFishTook();
  void runVornCastIdle();
  void vornHeroCastBack();
  void vornHeroForwardCast();
  std::string vornHeroFishing();
  void runVornFishingIdle();
  void vornHeroLoseFish();
  void vornHeroFishCatch();
  void runVornFishTook();
  cocos2d::Vec2 getSplashPosition();

  // --- Small reactions ---
  void runHpOrMpBuff(bool isHp);
  void runHappy();
  void runLevelUpBuff();
  void runAddAttrBuff(int kind, int amount);
  static cocos2d::FiniteTimeAction* createAttrLabelAction(bool longRise, float delay);
  void runISeeDeadPeople();
  void drinkIdle() override;
  void runDance() override;
  void setSkeletonColor(const cocos2d::Color3B& color) override;
  void changeRace(int raceId);
  void setFaceParts(int eye, int mouth, int helm) override;
  void saveFaceParts() override;
  int getEyeId() const { return _eyeId; }
  int getMouthId() const { return _mouthId; }
  int getHelmId() const { return _helmId; }

 private:
  Hero() = default;
  bool initHero(bool playHero);
  void ensureDamageLayer();
  void releaseFightMonster();
  void finishRevival(bool bySuit, bool byBuff);
  void finishReturn(int itemGoodsId);
  // The item skill's landing on its cell: the cell's triggers and the map follow.
  void landSkillMove(const cocos2d::Vec2& cell, int usageType);
  // The suit-558 buffs of a fight against a boss.
  void grantBossSuitBuffs();
  void hurtJolt();
  // Skill blow of the current skill (not naga).
  void triggerSkillHurt(MonsterBase* monster);
  // A critical blow stacks skill 2007 when learned and takes the attack bonus of its stacks.
  void stackCriticalBonus();
  // The runes of skill 2015 or 2016 when it fired: a buff, health and mana by what is missing.
  void grantExecutionRunes(int skillId);
  void playSkillAttack(const std::string& animation, float extraSpeed);
  // The attack timer ran out: a pending or repeated skill; false when none started.
  bool usePendingSkill();
  // The end of a skill animation: skill 2005's runes of kind 1052 add its second part.
  void onSkillTrackComplete();
  // The side view's "change_expression" on its track (2: the race's second eye; 5: the plain eye).
  void changeExpression(int track);
  // A town or bag idle loop completed: now and then one variation before the loop goes on.
  void varyIdle(int track);
  // Once "revive" has ended and the revival's health is in: the way back.
  void returnAfterRevival();
  // Back to where the hero stood before it died; the status stays dead until it is there.
  void onReviveComplete();
  // Intake steps of the skills: weakening on a dodge, parry, skill shield, anti-injury.
  void onDodgedBySkills(MonsterBase* monster);
  [[nodiscard]] bool parryBySkill();
  // The intake after its early refusals; throws std::out_of_range on a buff value list too short.
  int takeBlow(int physical, int magic, int type, int little);
  int absorbBySkillShield(int& phys, int& mag, int total);
  // After a rune buff of a skill blow: the values recomputed, the status bar refreshed.
  void showRuneBuff();
  void strikeBackBySkill(MonsterBase* monster, int phys, int type);
  // Counterattack buffs of a blow of type: (applies, percent of the reduction).
  std::pair<bool, int> applyCounterattackBuffs(MonsterBase* monster, int type);
  // The combo count of skill 2006 that picks its animation.
  int skill2006ComboCount() const;
  void showShield(int index);
  void hideShield(int index);
  // Suit kind 24: the fought monster (not a boss) dies at once.
  void instantKill(bool flag, EquipmentSuitData* suit);

  bool _isPlayHero = false;
  int _heroStatus = kReady;
  int _direction = 2;
  int _statusBeforeDeath = 0;
  int _idleVariationCount = 0;
  // A revival under way: the way back waits for the end of "revive" and for the health.
  bool _reviving = false;
  bool _reviveTrackEnded = false;
  bool _reviveHealed = false;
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
  SkillData* _currentSkill = nullptr;
  NagaSkillData* _currentNagaSkill = nullptr;
  int _skillShield = 0;
  cocos2d::Node* _shieldAnim[3] = {nullptr, nullptr, nullptr};
  bool _shieldAnimEnding[3] = {false, false, false};
  int _dreamEssenceState = 0;
  cocos2d::Node* _dreamEssenceNode = nullptr;
  int _bloodLevel = 0;
  int _shownBloodLevel = 0;
  cocos2d::Node* _bloodFadeNode = nullptr;
  int _bloodAlpha = 255;
  bool _reviveBySuit = false;
  EquipmentData* _reviveSuitItem = nullptr;  // retained
  void setReviveSuitItem(EquipmentData* item);

  // --- Looks ---
  spine::SkeletonAnimation* createView(const char* view, bool allowWolf);
  void finishTransform(int direction);
  void startTransform(bool toWolf);
  spine::spTrackEntry* playTransform(int track, bool withSound);
  // False when the state was already playing (nothing restarted).
  bool runSideLoop(int state, const char* name);
  void runSideOnce(int state, const std::string& name, std::function<void()> followUp);
  RaceData* _raceData = nullptr;
  float _heroScale = 1.0f;
  bool _isWolfForm = false;
  spine::SkeletonAnimation* _backSkeleton = nullptr;
  spine::SkeletonAnimation* _frontSkeleton = nullptr;
  int _animationState = -1;
  cocos2d::Vector<GoodsData*> _wornItems;
  bool _showFashion = false;
  int _eyeId = 0;
  int _mouthId = 0;
  int _helmId = 0;
  bool _helmetVisible = true;
  int _weaponType = 1;
  int _statusBeforeTransform = 0;
  // The burst of the running transformation; removed when it ends.
  cocos2d::Node* _transformEffect = nullptr;
  double _attrBuffTime = 0.0;
  // Movement.
  int _lastDirection = 2;
  bool _keepMoving = false;
  bool _isMoving = false;
  bool _collisionBusy = false;
  cocos2d::Node* _accelerateEffect = nullptr;
  cocos2d::Vec2 _exitCell;
  int _exitDirection = -1;
  float _exitMoveTime = 0.0f;
};

#pragma once

#include "battle/BuffData.h"
#include "battle/BuffSources.h"
#include "battle/BuffValues.h"
#include "battle/CombatPort.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>
#include <vector>

class BuffLayer;
namespace cocos2d {
class Node;
}
// The single holder of the hero, seconds, monster and pet buff lists and of every value they add
// up to. Values are summed from scratch after every list change and are never stored; only the
// hero list is (table "table_Vorn_Buff"). The fighting actors are reached through a CombatPort and
// the granting features through the sources of BuffSources.h.
class VornBuffManager {
 public:
  using BuffList = std::vector<BuffPtr>;

  static VornBuffManager* getInstance();

  // --- Wiring ---
  // The actors' port (null: no hero, no monster, no pet). Not owned.
  void setCombatPort(CombatPort* port);
  CombatPort& combat() const { return *_port; }
  // The dungeon screen that shows the hero's buff bar, or null while there is none; the dungeon
  // installs it.
  void setBuffBarHost(std::function<cocos2d::Node*()> host) { _buffBarHost = std::move(host); }
  // The hero's buff bar of the town, or null without the town's hero; the town installs it.
  void setTownBuffBarHost(std::function<BuffLayer*()> host) { _townBuffBarHost = std::move(host); }
  // The town's hero bar, made on the first call; none outside the town's camp.
  BuffLayer* townBuffBar() const { return _townBuffBarHost ? _townBuffBarHost() : nullptr; }
  // The granting features (null entries answer "none"). Not owned.
  void setSources(const BuffSourceSet& sources) { _sources = sources; }
  const BuffSourceSet& getSources() const { return _sources; }
  EquipmentBuffSource& equipment() const;
  HeroDataSource& heroData() const;
  FeatureBuffSource& features() const;
  // Hero::getMaxHp and getMaxMp: the hero record's "hp" ("mp") plus the summed MaxHp (MaxMp).
  int heroMaxHp() const;
  int heroMaxMp() const;

  // --- Values (plain getters named after the value) ---
#define VORN_GETTER_INT(Name) int get##Name() const { return _hero.Name; }
#define VORN_GETTER_FLOAT(Name) float get##Name() const { return _hero.Name; }
#define VORN_GETTER_BOOL(Name) bool get##Name() const { return _hero.Name; }
  VORN_HERO_INT_VALUES(VORN_GETTER_INT)
  VORN_HERO_FLOAT_VALUES(VORN_GETTER_FLOAT)
  VORN_HERO_BOOL_VALUES(VORN_GETTER_BOOL)
#undef VORN_GETTER_INT
#undef VORN_GETTER_FLOAT
#undef VORN_GETTER_BOOL
#define VORN_GETTER_INT(Name) int get##Name() const { return _monster.Name; }
#define VORN_GETTER_FLOAT(Name) float get##Name() const { return _monster.Name; }
#define VORN_GETTER_BOOL(Name) bool get##Name() const { return _monster.Name; }
  VORN_MONSTER_INT_VALUES(VORN_GETTER_INT)
  VORN_MONSTER_FLOAT_VALUES(VORN_GETTER_FLOAT)
  VORN_MONSTER_BOOL_VALUES(VORN_GETTER_BOOL)
#undef VORN_GETTER_INT
#undef VORN_GETTER_FLOAT
#undef VORN_GETTER_BOOL
#define VORN_GETTER_INT(Name) int get##Name() const { return _pet.Name; }
#define VORN_GETTER_FLOAT(Name) float get##Name() const { return _pet.Name; }
  VORN_PET_INT_VALUES(VORN_GETTER_INT)
  VORN_PET_FLOAT_VALUES(VORN_GETTER_FLOAT)
#undef VORN_GETTER_INT
#undef VORN_GETTER_FLOAT
#define VORN_ACCESS_SHIELD(Name) \
  int get##Name() const { return _shields.Name; } \
  void set##Name(int value) { _shields.Name = value; }
  VORN_SHIELD_INT_VALUES(VORN_ACCESS_SHIELD)
#undef VORN_ACCESS_SHIELD

  float getMaxHp() const { return static_cast<float>(_hero.MaxHp); }
  float getMaxMp() const { return static_cast<float>(_hero.MaxMp); }
  float getGold() const;
  float getExp() const;
  float getIgnoreMonsterMageDefence() const;
  float getAllDamageAddition() const { return _hero.DamageAddition + _hero.AllDamageAdditionBonus; }
  float getMonsterDamage() const;
  float getFourSecondTimer() const { return _fourSecondTimer; }
  float getOneSecondTimer() const { return _shields.oneSecondTimer; }
  void setCritical(int value) { _hero.Critical = value; }
  bool getNextCrit() const { return _nextCrit; }
  void setNextCrit(bool value) { _nextCrit = value; }
  float getNextSkillDamage() const { return _nextSkillDamage; }
  void setNextSkillDamage(float value) { _nextSkillDamage = value; }
  int getFrozenBallAttackCount() const { return _frozenBallAttackCount; }
  void setFrozenBallAttackCount(int value) { _frozenBallAttackCount = value; }
  std::vector<int> getUseRuneVector() const { return _useRuneVector; }
  const BuffPtr& getCounterattackBuffData() const { return _counterattack; }
  const BuffPtr& getCounterattackBuffData2() const { return _counterattack2; }

  // --- Lists (read only) ---
  const BuffList& getHeroBuffs() const { return _heroBuffs; }
  const BuffList& getSecondsBuffs() const { return _secondsBuffs; }
  const BuffList& getMonsterBuffs() const { return _monsterBuffs; }
  const BuffList& getPetBuffs() const { return _petBuffs; }

  // --- State and persistence ---
  static SqlBatch getDropTableSql();
  [[nodiscard]] bool dropTables();
  [[nodiscard]] bool saveBuffs();
  void loadFromTable();
  void loadBuffs() { loadFromTable(); }
  [[nodiscard]] bool clearAll();
  void refreshAllSources();
  void clearPetBuffs() { _petBuffs.clear(); }
  static int scaleByStack(int value, int stackCount) { return stackCount > 0 ? value * stackCount : value; }

  // --- Adding and summing ---
  void addBuff(int id, BuffPtr record = nullptr);
  void addPetBuff(int id, BuffPtr record = nullptr);
  void updateBuffAttribute(bool adding, const BuffData* added);
  void updatePetBuffAttribute();
  void updateHeroBuffIcon(int change, const BuffData& buff);

  // --- Display ---
  // The hero's icon bar on the dungeon screen (made on first use there), or null elsewhere.
  BuffLayer* showBuffBar();
  // The dungeon screen goes: hero values back to 0 and the bar forgotten.
  void resetForLayerExit();
  // The text of one effect line of a buff's tips: the language text of key filled by the line's
  // description kind; empty when a value the kind needs is missing.
  std::string makeAttributeText(const BuffData& buff, const std::string& key, const cocos2d::ValueVector& values,
                                const cocos2d::ValueVector& values2, const cocos2d::ValueVector& kinds,
                                size_t index) const;

  // --- Sources ---
  void refreshFashionBuffs();
  void refreshHomeBuffs(bool store);
  void refreshRaceBuffs();
  void refreshCardBuffs();
  void refreshAlbumBuffs(bool noStore);
  void refreshPetBuffs();
  void refreshNagaBuffs(bool noStore);
  void refreshAttributeStoneBuffs();
  void refreshDrawingBuffs();
  void addCardBuff(BuffPtr record);
  // Suits: the goods side marks them changed; the next refreshSuitBuffs re-reads them.
  void markSuitsDirty() { _suitsDirty = true; }
  bool areSuitsDirty() const { return _suitsDirty; }
  void refreshSuitBuffs();
  void applySuitBuffs();

  // --- Removal, monster and pet lists, timers and triggers ---
  void removeBuff(int id, int effectType);
  void addMonsterBuff(int id, BuffPtr record = nullptr);
  void removeMonsterBuff(int id);
  void updateMonsterBuffIcon(int change, const BuffData& buff);
  void clearMonsterBuffs();
  void removeTimedMonsterBuffs();
  void removePetBuff(int id);
  void updateBuffCooldowns(float dt);
  static void restartBuffCooldown(BuffData& buff);
  void tickSecondTimers(float dt);
  void clearSecondsList();
  void tickMonsterBuffs(float dt);
  void onTrigger(int kind);
  void countDownStepBuffs(bool finish);
  void removeRaceBuffs();
  void removePetSkillBuffs();
  void removeUntimedBuffs();
  void applySkillBuffs(const PetSkillValues& skill);
  void applySkillBuffsSecondGroup(const PetSkillValues& skill);
  [[nodiscard]] bool grantLinkedBuffs(bool add);
  BuffPtr findBuff(int id) const;
  int sumEffectValue(int effectType, int timerType) const;
  static int getFirstEffectValue(const BuffData& buff, int list);
  BuffPtr findBuffWithEffect423() const;
  int getEffect107Value() const;
  bool hasBuff5070003() const { return findBuff(5070003) != nullptr; }
  bool hasEffect234() const;

  // --- Fight arithmetic ---
  void updateMonsterBuffAttribute(bool refill);
  void applyInstantBuff(int targetKind, const BuffData& buff);
  void applyHeroTickEffects(const BuffData& buff);
  void applyMonsterTickEffects(const BuffData& buff);
  void applyStepHealEffects();
  void applyMonsterDeathEffects();
  void triggerMonsterHotBuffAndSkillDot();
  // The wound-tear effect's hurt event: the extra ticks and the extra hit of skill 2011.
  void detonateMonsterDamageOverTime();
  void refreshShieldState();
  bool hasAnyShield() const;
  int getLostHealthPercent() const;
  int countKind400Stacks() const;
  int countKind401Stacks() const;
  int countKind402Stacks() const;
  int countKind403Stacks() const;
  void updateMoveTime();
  // After every change of the hero's health: the move time of effects 21, 101 and 105 again.
  void refreshHealthBuffs() { updateMoveTime(); }
  std::vector<float> getDamageReductions() const;
  float getRuneDefenceReduction() const;
  // The shields of the hero's damage intake, in order, against the damage as it stands after the
  // intake's reductions; returns the damage left. broken, when given, counts the pools that broke.
  int spendHeroShields(int damage, int attackType, int* broken = nullptr);

  // --- Triggers of attacks, hits and the pet ---
  void triggerAttackEffects(bool skillAttack, bool critical);
  void triggerSkillUseBuff();
  void addLoseMp(int mana);
  float rollExtraStrike();
  float rollCounterStrike();
  float getExtraStrikeGoldBonus() const;
  void payExtraStrikeGold();
  float getEffect124Value() const;
  float rollEffect110();
  float takeEffect117();
  void triggerMusicianBuffs();
  void triggerLowHealthPetBuff();
  void triggerLowHealthBuff();
  int getLostHealthPetBonus() const;
  void onPetCooldownEnded(BuffData& buff);
  void restartEffect3015Cooldowns();
  void triggerPetAttackEffects();
  void grantPetEffect357Buffs();
  void triggerOneSecondPetEffects();
  void triggerFourSecondPetEffects();

  // Back to a new manager: no buffs, every value 0 (tests and a new game).
  void resetForTests();

 private:
  VornBuffManager();

  void resetHeroValues();
  void resetMonsterValues();
  void resetPetValues() { _pet = {}; }
  void resetShieldValues() { _shields = {}; }

  // Sources helpers: take the buffs of the given sources out of a list; true when any were.
  bool eraseBySource(BuffList& list, std::initializer_list<int> sources, bool withIcons);
  static void eraseRecord(BuffList& list, const BuffData* record);
  static bool contains(const BuffList& list, const BuffData* record);
  void sumAndStore(bool changed, bool store);

  // Inputs of the summing.
  const BaseData& base() const;
  int heroMgc() const;
  const PetSkillValues* petSkill(int skillId, std::vector<PetSkillValues>& storage) const;
  void sumHeroEntry(const BuffData& buff, size_t index, struct SumAccumulators& acc, std::vector<int>& deferred307);
  bool healthBelowPercent(float percent) const;
  void strikeExecute();

  CombatPort* _port = nullptr;
  BuffSourceSet _sources;

  BuffList _heroBuffs;
  BuffList _secondsBuffs;
  BuffList _monsterBuffs;
  BuffList _petBuffs;

  HeroBuffValues _hero;
  MonsterBuffValues _monster;
  PetBuffValues _pet;
  ShieldValues _shields;
  float _fourSecondTimer = 0.0f;
  float _nextSkillDamage = 0.0f;
  bool _nextCrit = false;
  int _frozenBallAttackCount = 0;
  std::vector<int> _useRuneVector;
  BuffPtr _counterattack;
  BuffPtr _counterattack2;
  bool _suitsDirty = true;
  bool _addingPass = false;
  BuffLayer* _buffBar = nullptr;  // retained while shown
  std::function<cocos2d::Node*()> _buffBarHost;
  std::function<BuffLayer*()> _townBuffBarHost;
};

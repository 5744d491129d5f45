#pragma once

#include "data/DBUtil.h"

#include <optional>
#include <vector>

class BaseData;
namespace cocos2d {
class Ref;
}

// What the hero manager reads of the goods model, the battle rules, the pets and the dungeon.
// Every source answers "none" until its owner installs an implementation (HeroManager::setSources).

// One suit effect: its type (101-107 are attributes, the others the buff manager's) and "Value1".
struct HeroSuitEffect {
  int type = 0;
  int value1 = 0;
  cocos2d::Ref* record = nullptr;  // the goods model's suit record, for the buff manager
};

// One worn piece of equipment.
struct HeroWornPiece {
  BaseData* attributes = nullptr;  // the piece's attribute sum
  int part = 0;
  int wearerId = 0;  // 9999: worn by the pet
  int suitId = 0;
  std::optional<HeroSuitEffect> ownSuit;  // the piece's own retained suit record
  bool hasSuitEffects = false;            // the piece's suit effect list is not empty
  const void* goods = nullptr;            // the goods record itself, for the source's own look-ups
};

// An item plus in use: its item type and the value of its first imbue.
struct HeroItemPlus {
  int itemType = 0;
  int value = 0;
};

class HeroEquipmentSource {
 public:
  static constexpr int kHeroWorn = 1001;
  static constexpr int kPetWorn = 1008;
  virtual ~HeroEquipmentSource() = default;
  virtual std::vector<HeroWornPiece> getWornPieces(int /*wearerKind*/) const { return {}; }
  // Distinct pieces of the piece's suit in the worn list.
  virtual int getSuitPieceCount(const HeroWornPiece& /*piece*/, const std::vector<HeroWornPiece>& /*worn*/) const
  {
    return 0;
  }
  // The piece's suit effects active for that many pieces.
  virtual std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece& /*piece*/, int /*count*/) const
  {
    return {};
  }
  virtual std::vector<HeroItemPlus> getItemPluses() const { return {}; }
  // Rewrites the goods tables of the mode (the dungeon's progress save).
  virtual void saveAllGoods(int /*mode*/) {}
};

// One hero skill: id, level (0 not learnt) and the integer value of its current level.
struct HeroSkillLevel {
  int id = 0;
  int level = 0;
  int value = 0;
};

// One rune of a skill: its attribute ids and the parallel values in ten-thousandths.
struct HeroRuneValues {
  std::vector<int> attributeIds;
  std::vector<int> values;
};

class HeroSkillSource {
 public:
  virtual ~HeroSkillSource() = default;
  virtual std::vector<HeroSkillLevel> getSkills() const { return {}; }
  virtual std::optional<HeroSkillLevel> getSkillData(int /*skillId*/) const { return std::nullopt; }
  virtual std::vector<HeroRuneValues> getRunesByType(int /*skillId*/) const { return {}; }
  virtual void updateSkillPoints() {}
  virtual void saveAllSkills() {}
  // The active-skill and rune tables (created, dropped and emptied with the hero's).
  virtual SqlBatch getCreateTableSql() const { return {}; }
  virtual SqlBatch getDropTableSql(int /*mode*/) const { return {}; }
  virtual SqlBatch getDeleteAllSql(int /*mode*/) const { return {}; }
  // Inserts of the dungeon hero's active skills of type 2 whose data has kind 3 or 5.
  virtual SqlBatch getHeroSkillInsertSql(int /*mode*/) const { return {}; }
};

class HeroBuffSource {
 public:
  virtual ~HeroBuffSource() = default;
  virtual float getMaxHp() const { return 0.0f; }
  virtual float getMaxMp() const { return 0.0f; }
  // The active buffs' luck (the treasure draws add it to the hero's).
  virtual int getLuck() const { return 0; }
  virtual bool getMasterOfEquipment() const { return false; }
  virtual float getEquipProportionValue() const { return 0.0f; }
  virtual bool hasEffect234() const { return false; }
  virtual void removeSkillSourceBuffs() {}
  // applySkillBuffs and applySkillBuffsSecondGroup of one pet skill.
  virtual void applyPetSkillBuffs(int /*petSkillId*/, int /*level*/) {}
};

// The battle pet's skills and the values the hero takes a share of.
struct HeroPetSkill {
  int id = 0;
  int level = 0;
  int firstValue = 0;
  int secondValue = 0;
};
struct HeroBattlePet {
  std::vector<HeroPetSkill> skills;
  BaseData* values = nullptr;  // hp, atk_min, atk_max and defence with buff; the rest its own
};

class HeroPetSource {
 public:
  virtual ~HeroPetSource() = default;
  virtual std::optional<HeroBattlePet> getBattlePet() const { return std::nullopt; }
};

// The dungeon hero and scene as the manager needs them.
class HeroRunSource {
 public:
  virtual ~HeroRunSource() = default;
  virtual bool isDungeonScene() const { return false; }
  virtual bool isQuittingRun() const { return false; }
  virtual bool hasDungeonHero() const { return false; }
  virtual int getHeroStatus() const { return 0; }
  virtual int getDreamEssenceType() const { return 0; }
  // A level check that is not silent: the level achievements (the manager reports the level).
  virtual void onLevelReached(int /*level*/) {}
  // The item bar's skill buttons, guide 3 and items after a level-up; nothing outside the dungeon.
  virtual void onLevelUp() {}
  virtual void refreshItemBar() {}
  // The treasure's wings flag, written with the dungeon's progress save.
  virtual void saveCanGetWings() {}
};

struct HeroSources {
  HeroEquipmentSource* equipment = nullptr;
  HeroSkillSource* skills = nullptr;
  HeroBuffSource* buffs = nullptr;
  HeroPetSource* pet = nullptr;
  HeroRunSource* run = nullptr;
};

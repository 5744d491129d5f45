#pragma once

#include "battle/BuffData.h"

#include "cocos2d/base/Value.h"

#include <map>
#include <string>
#include <vector>

class BaseData;

// The features that grant buffs or feed the summing, each reached through the smallest interface
// its own subsystem will implement. Every default answers "none" until that subsystem lands.

// One worn equipment suit effect (kind, three values, buff id).
struct SuitEffect {
  int kind = 0;
  int value1 = 0;
  int value2 = 0;
  int value3 = 0;
  int buffId = 0;
};

// The attribute values of one worn equipment piece that effects 230 to 233 and 420 read.
struct WornEquipment {
  int part = 0;
  int atkMin = 0;
  int atkMax = 0;
  int defence = 0;
  int hp = 0;
};

// Goods and equipment: suits the hero wears and the pieces worn by the hero and the pet.
class EquipmentBuffSource {
 public:
  virtual ~EquipmentBuffSource() = default;
  virtual std::vector<SuitEffect> getActiveSuits() const { return {}; }
  virtual std::vector<WornEquipment> heroWornEquipment() const { return {}; }
  virtual std::vector<WornEquipment> petWornEquipment() const { return {}; }
};

// The hero record in use and the competence bonuses.
class HeroDataSource {
 public:
  virtual ~HeroDataSource() = default;
  virtual const BaseData* getUseData() const { return nullptr; }
  virtual float competenceGoldBonus() const { return 0.0f; }
  virtual float competenceExpBonus() const { return 0.0f; }
};

// A card in effect: its id, its level and the buff ids it grants.
struct CardInEffect {
  int cardId = 0;
  int level = 1;
  std::vector<int> buffIds;
};

// A naga skill in effect.
struct NagaSkillEffect {
  int skillId = 0;
  int skillType = 0;
  std::string effect;
  int replaceSkillId = 0;
};

// A drawing in effect: its buff map, its level, its level map and the ids effect 423 counts.
struct DrawingGrant {
  std::map<int, BuffPtr> buffs;
  int level = 0;
  std::map<int, BuffPtr> levelBuffs;
  std::vector<std::string> effect423Ids;
};

// A pet skill: id, level (counts above 0), bean cost and values (index 5: a buff id).
struct PetSkillValues {
  int id = 0;
  int type = 0;
  int level = 0;
  std::vector<int> values;
  int value(size_t index) const { return index < values.size() ? values[index] : 0; }
};

class FeatureBuffSource {
 public:
  virtual ~FeatureBuffSource() = default;
  // Costumes owned (buff ids, 0 for none).
  virtual std::vector<int> ownedFashionBuffIds() const { return {}; }
  // Hero home grants.
  virtual std::vector<int> homeBuffIds() const { return {}; }
  // Race in use: its id (0 without one) and its ";" talent keys.
  virtual int raceInUse() const { return 0; }
  virtual std::string raceTalentText() const { return {}; }
  // A row of "raceTalent.plist" ("buffid", "value"), or null.
  virtual const cocos2d::ValueMap* raceTalent(const std::string& /*key*/) const { return nullptr; }
  // Monster cards in effect, a card's attribute row ("value" per level), complete decks' "buffID" texts.
  virtual std::vector<CardInEffect> cardsInEffect() const { return {}; }
  virtual const cocos2d::ValueMap* cardAttributeRow(int /*cardId*/) const { return nullptr; }
  virtual std::vector<std::string> completeDeckBuffTexts() const { return {}; }
  // Picture album entries (buff ids, 0 for none).
  virtual std::vector<int> albumBuffIds() const { return {}; }
  // Buff texts ("id,v,v2,v3") of each cherub taken into battle.
  virtual std::vector<std::vector<std::string>> battleCherubBuffTexts() const { return {}; }
  // Naga race: active naga skills and the buff records of the carried magic pearls (refreshed).
  virtual std::vector<NagaSkillEffect> activeNagaSkills() const { return {}; }
  virtual std::vector<BuffPtr> carriedPearlBuffs() { return {}; }
  // Attribute stones set in the slots of the race in use that hold a buff record.
  virtual std::vector<BuffPtr> attributeStoneBuffs() const { return {}; }
  virtual std::vector<DrawingGrant> activeDrawings() const { return {}; }
  // The battle pet's skills.
  virtual std::vector<PetSkillValues> battlePetSkills() const { return {}; }
  virtual bool isNight() const { return false; }
};

// Non-owning pointers to the sources in force; null entries fall back to the "none" answers.
struct BuffSourceSet {
  EquipmentBuffSource* equipment = nullptr;
  HeroDataSource* hero = nullptr;
  FeatureBuffSource* features = nullptr;
};

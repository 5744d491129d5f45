#pragma once

#include "data/BaseData.h"
#include "data/DBUtil.h"
#include "pets/PetSkillData.h"

#include "cocos2d/base/Vector.h"

#include <string>
#include <vector>

// One owned pet: its pet-list entry, its level's base attributes (mirrored into the attribute
// block), its state and its five skills. One row of "pet_attr" or of its run copy.
class PetData : public BaseData {
 public:
  static constexpr int kMinId = 1;
  static constexpr int kMaxId = 999;
  static constexpr int kAtRest = 0;
  static constexpr int kExploring = 1;
  static constexpr int kAtWar = 2;
  // What no experience reaches: the level has no row.
  static constexpr int kUnreachableExp = 1410065408;
  static constexpr const char* kTable = "pet_attr";

  static PetData* create();
  bool init() override;
  // The record's reset slot: a reset through the base resets the pet's own fields too.
  void resetData() override;
  void resetAttributes();

  static PetData* createFromPetList(int petId);
  // Null without the entry; fills the given record (or a new one) from it.
  static PetData* loadFromPetList(PetData* record, int petId);
  static void applyLevel(PetData* record, int level);
  static void fillCurrentValues(PetData* record);
  static cocos2d::Vector<PetSkillData*> loadSkills(PetData* record, int petId);
  static int getPerformType(int petId);
  static int getLevelUpExp(int level, bool reload = false);
  static void applyPassiveSkills(PetData* record);
  static void copyFrom(PetData* target, PetData* source);
  static void addFrom(PetData* target, PetData* source);
  static void addStateFrom(PetData* target, PetData* source);

  void addSkinId(const std::string& skinId);
  std::vector<std::string> getSkinIdList() const;
  void setUsingSkinId(const std::string& skin);

  static std::string tableName(bool temp);
  static SqlStatement getCreateTableSql(bool temp);
  static SqlStatement getDeleteSql(bool temp, int petId);
  static SqlBatch getSaveSql(const PetData* record, bool temp);
  static SqlBatch getCopySql(bool sourceTemp, bool targetTemp);
  [[nodiscard]] static bool loadAll(bool temp, std::vector<PetData*>& out);
  static void setColumnValue(PetData* record, const std::string& column, const std::string& value);

  int getMaxHpWithBuff() const;
  int getTotalMaxHp() const { return getMaxHpWithBuff(); }
  int getMinAtkWithBuff() const;
  int getTotalMinAtk() const;
  int getMaxAtkWithBuff() const;
  int getTotalMaxAtk() const;
  int getDefWithBuff() const;
  int getTotalDef() const { return getDefWithBuff(); }
  int getTotalCrit() const { return crit; }
  int getTotalPenetrate() const;
  // Element 1 fire, 2 water, 3 wood, 4 light, 5 dark, with the cherub bonus.
  int getTotalAtkElement(int element) const;
  int getTotalDefElement(int element) const;

  int id = 0;
  std::string name;
  std::string spine;
  std::string icon;
  std::string usingSkin = "normal";
  int exploreNumber = 0;
  int beanLimit = 1;
  int atkType = 1;
  float hpBase = 0.0f;
  float defBase = 0.0f;
  float maxAtkBase = 0.0f;
  float minAtkBase = 0.0f;
  int skillLevels[5] = {1, 0, 0, 1, 1};
  int nowLevel = 1;
  float nowHp = 0.0f;
  int nowMp = 0;
  int nowExp = 0;
  int skillBeans = 0;
  std::string skinIds;
  int actStatus = kAtRest;
  int energy = 0;
  cocos2d::Vector<PetSkillData*> skills;

 private:
  PetData() = default;
};

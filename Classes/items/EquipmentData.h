#pragma once

#include "data/DBUtil.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsStore.h"
#include "items/GoodsData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"

#include <string>
#include <vector>

// One owned piece of equipment (id classes 1-8, 12 and 21-28): a base record, added records
// (fixed additions, then random attributes) and an optional enchant record, whose sum the
// equipment itself holds; its suit and special skill; its rows in "equip_base"/"equip_add".
class EquipmentData : public GoodsData {
 public:
  static EquipmentData* create(int mode, int goodsId, bool newHaveId, bool displayOnly);
  bool initEquipment(int mode, int goodsId, bool newHaveId, bool displayOnly);
  bool initFromConfig(int mode, int goodsId, bool fromStorage, bool displayOnly);
  void updatePart();

  int getSuit() const { return _suit; }
  int getSuitNum() const { return _suitNum; }
  const std::string& getSuitDes() const { return _suitDes; }
  void setSuitDes(const std::string& text) { _suitDes = text; }
  EquipmentSuitData* getSpSkill() const { return _spSkill; }
  const cocos2d::Vector<EquipmentSuitData*>& getSuitDatas() const { return _suitDatas; }
  BaseData* getBaseAttr() const { return _baseAttr; }
  const cocos2d::Vector<BaseData*>& getRandAttrs() const { return _randAttrs; }
  // Replaces the added records by fresh copies of the given ones.
  void copyRandAttrs(const cocos2d::Vector<BaseData*>& records);
  BaseData* getEnchantAttr() const { return _enchantAttr; }
  // Replaces the enchant record, recomputes the sum and saves the enchant row.
  void setEnchantRecord(BaseData* record);
  // Replaces the enchant record in memory only (pieces shown for other players); no sum, no save.
  void setEnchantAttr(BaseData* record);
  int getNewLevel() const { return level; }
  int getNewPool() const { return pool; }
  int getNewQuality() const { return quality; }
  int getNewSuitId() const { return suitId; }
  std::string getSpecialSkillDes() const override;
  std::optional<GoodsLines> getExtraAttributeLines() const override;
  std::optional<SuitLines> getSuitLines(const cocos2d::Vector<GoodsData*>& worn) const override;
  std::optional<std::vector<std::string>> getEnchantAttributeLines() const override;

  void updateAttribute() override;
  static int getRandomAttributeCount(int rarity);
  // count new records of kinds neither held nor rolled before them.
  cocos2d::Vector<BaseData*> createRandomAttributes(int rollLevel, int count, const cocos2d::Vector<BaseData*>& held = {}) const;
  // Forging: tops the added records up to three and raises the quality; the last record added.
  BaseData* upgradeQuality();
  // Gives a suit set of the codex table (parts 1-8 with a forged quality only).
  void setSuit(int codexId);
  // Records of the suit active (which 0) or inactive (which 1) for a worn-piece count.
  cocos2d::Vector<EquipmentSuitData*> getSuitDataForCount(int which, int count) const;

  // --- Storage ---
  static std::string baseTable(bool temp, int location);
  static std::string addTable(bool temp, int location);
  static SqlBatch makeCreateTableSql(bool temp, int location);
  static SqlBatch makeDropSql(bool temp, int location);
  static SqlBatch makeDeleteAllDataSql(bool temp, int location);
  static SqlBatch makeCleanSql(bool temp, int location);
  static SqlStatement makeInsertAttrSql(const EquipmentData* equipment, const BaseData* record, int attrType,
                                        const std::string& table);
  SqlBatch getInsertSql(bool temp) const override;
  SqlBatch getDeleteEnchantSql(bool temp) const override;
  // The enchant row written as it would be with this record (none: the row removed).
  SqlBatch getEnchantSql(const BaseData* record, bool temp) const;
  SqlBatch getDeleteSql(bool temp) const override;
  SqlBatch getUpdateSql(bool temp) const override;
  static cocos2d::Vector<EquipmentData*> loadFromTable(int mode, bool temp, int location);
  static bool initWithRow(EquipmentData* equipment, int mode, const goodsstore::RowView& row);
  // One stored attribute row: its type and the columns holding a non-zero value.
  static void applyAttrRow(EquipmentData* equipment, int attrType,
                           const std::vector<std::pair<std::string, std::string>>& values);

 protected:
  BaseData* strengthenTarget() override { return _baseAttr; }

 private:
  EquipmentData();
  ~EquipmentData() override;
  void setSpSkill(EquipmentSuitData* record);
  void setBaseAttributes(const cocos2d::ValueMap& base);
  void rollBaseAttributes(const cocos2d::ValueMap& base, float speedFactor);
  void addFixedAttributes(const cocos2d::ValueMap& add);
  BaseData* createZoneAttribute(const std::string& key, int rollLevel) const;
  void readSuitFields(const cocos2d::ValueMap& entry);
  void clearSuitFields();
  int scaledLevel() const;
  void setBaseRecord(BaseData* record);

  int _suit = -1;
  int _suitNum = 0;
  std::string _suitDes;
  EquipmentSuitData* _spSkill = nullptr;
  cocos2d::Vector<EquipmentSuitData*> _suitDatas;
  BaseData* _baseAttr = nullptr;
  cocos2d::Vector<BaseData*> _randAttrs;
  BaseData* _enchantAttr = nullptr;
};

#pragma once

#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "items/Imbue.h"
#include "items/ItemEffects.h"

#include "cocos2d/base/Vector.h"

#include <string>
#include <vector>

// The goods record of an item (id classes 9 and 11): its second description, two imbues, the
// codex fields of an item of type 300, and its row in "item_base" + location.
class ItemData : public GoodsData {
 public:
  // Null for goods id 0 or an id without a table entry (a have id is used all the same).
  static ItemData* create(int mode, int goodsId);
  // The same item to be shown only (a dialog's picture): it takes no have id, so showing it writes
  // nothing to the save. It never joins a bag.
  static ItemData* createPreview(int mode, int goodsId);
  bool loadAttributes(int mode, int goodsId);
  // A stored row; a goods id without an entry still loads with empty texts.
  static ItemData* createFromRow(int mode, const SqlRow& row);
  static cocos2d::Vector<ItemData*> loadAll(int mode, bool temp, int table);
  static ItemData* loadByGoodsId(int mode, int table, int goodsId, bool temp);
  // Draws the codex entry of an item of type 300.
  void rollCodexEntry(int mode);

  const std::string& getDes2() const { return _des2; }
  Imbue* getImbue1() const { return _imbue1; }
  Imbue* getImbue2() const { return _imbue2; }
  int getNewSuitId() const { return _newSuitId; }
  int getMpCost() const { return _mpCost; }
  // Codex suit fields, filled from the codex entry of the drawn id for display.
  void loadCodexSuit();
  int getSuitId() const { return _suitId; }
  int getSuitNum() const { return _suitNum; }
  const cocos2d::Vector<EquipmentSuitData*>& getSuits() const { return _suits; }
  cocos2d::Vector<EquipmentSuitData*> getSuitEffectsForCount(int which, int count) const;

  std::optional<GoodsLines> getExtraAttributeLines() const override;
  std::string getSpecialSkillDes() const override;
  // Worn goods count towards a codex suit when they carry its suit id (each goods id once).
  std::optional<SuitLines> getSuitLines(const cocos2d::Vector<GoodsData*>& worn) const override;
  bool isUsable() const override;
  void use(UseCallback callback, bool showEffect) override;

  static std::string tableName(bool temp, int table);
  static SqlBatch getCreateTableSql(bool temp, int table);
  static SqlBatch getDropTableSql(bool temp, int table);
  static SqlBatch getDeleteAllSql(bool temp, int table);
  static SqlBatch getCleanSql(bool temp, int table);
  static SqlBatch getCopyTablesSql(int mode, bool fromTemp, bool toTemp);
  SqlBatch getInsertSql(bool temp) const override;
  SqlBatch getDeleteSql(bool temp) const override;
  SqlBatch getUpdateSql(bool temp) const override;

 private:
  ItemData();
  ~ItemData() override;

  void report(const UseCallback& callback, bool value) const;
  void useAimed(const ItemEffects::AimedEffect& effect, UseCallback callback);

  EquipmentSuitData* _specialSkill = nullptr;
  cocos2d::Vector<EquipmentSuitData*> _suits;
  std::string _suitDes;
  int _suitId = -1;
  int _suitNum = 0;
  int _newSuitId = 0;
  std::string _des2;
  Imbue* _imbue1 = nullptr;
  Imbue* _imbue2 = nullptr;
  int _mpCost = 0;
};

#pragma once

#include "data/BaseData.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Vector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One owned goods: identity, count, place, marks, strengthen and reform levels, prices, texts and
// score. Never created itself: EquipmentData and ItemData derive from it. Statement builders build
// bound statements; the equipment manager runs them.
// Text lines of a goods' detail: a marker per line ("1" a reformed record, else "0") and the line.
struct GoodsLines {
  std::vector<std::string> markers;
  std::vector<std::string> lines;
};

// The suit lines of a goods: the header and the active effects, then the inactive ones.
struct SuitLines {
  std::vector<std::string> active;
  std::vector<std::string> inactive;
};

class GoodsData : public BaseData {
 public:
  using UseCallback = std::function<void(bool)>;

  int getHaveId() const { return _haveId; }
  void setHaveId(int id) { _haveId = id; }
  int getGoodsId() const { return _goodsId; }
  void setGoodsId(int id) { _goodsId = id; }
  int getGoodsKind() const { return _goodsKind; }
  int getPart() const { return _part; }
  bool isWorn() const { return _worn; }
  int getWearerId() const { return _wearerId; }
  void setWorn(bool worn, int wearerId)
  {
    _worn = worn;
    _wearerId = wearerId;
  }
  int getLocation() const { return _location; }
  void setLocation(int location) { _location = location; }
  int getPetEquipmentType() const { return _petEquipmentType; }
  int getEquipType() const { return _equipType; }
  int getItemType() const { return _itemType; }
  int getItemValue() const { return _itemValue; }
  const std::string& getRewardValue() const { return _rewardValue; }
  int getScore() const { return _score; }
  int getRare() const { return _rare; }
  void setRare(int rare) { _rare = rare; }

  const std::string& getName() const { return _name; }
  void setName(const std::string& name) { _name = name; }
  const std::string& getIcon() const { return _icon; }
  void setIcon(const std::string& icon) { _icon = icon; }
  const std::string& getSkin() const { return _skin; }
  void setSkin(const std::string& skin) { _skin = skin; }
  const std::string& getDes1() const { return _des1; }
  void setDes1(const std::string& text) { _des1 = text; }

  // The diamond price a shop asks for it; 0 without one.
  int getDiamondPrice() const { return _diamondPrice; }
  void setDiamondPrice(int diamonds) { _diamondPrice = diamonds; }
  int getHaveNum() const { return _haveNum; }
  bool getLock() const { return _lock; }
  bool wasGoldPoint() const { return _goldPoint; }
  bool getEnchant() const { return _enchant; }
  int getStrengthenLevel() const { return _strengthenLevel; }
  int getReformNum() const { return _reformNum; }
  void setReformNum(int count) { _reformNum = count; }
  int getUnlockReformNum() const { return _unlockReformNum; }
  void setUnlockReformNum(int count) { _unlockReformNum = count; }
  bool getWasNew() const { return _wasNew; }

  bool isEquipment() const { return _goodsKind == goodsKindEquipment(); }
  // Raises a quality below 3 to 3 when set; clearing never lowers it.
  void setGoldPoint(bool on);
  // Drops are reported to the activity counter before the count changes; nothing is saved.
  void changeHaveNum(int count);
  // Each saves through the equipment manager when the value changes.
  void updateLock(bool on);
  void updateWasNew(bool on);
  void updateEnchant(bool on);
  // Moves the base record from the base bonus of the old level to that of the new one.
  void setStrengthenLevel(int level);
  void updateGoodsType();
  [[nodiscard]] int calculateScore() const;
  // Pet-equipment parts 11 to 14, or id class 12.
  bool isPetEquipment() const;

  // Recomputes the attribute sum and the score (equipment); the score alone here.
  virtual void updateAttribute();
  virtual std::optional<GoodsLines> getExtraAttributeLines() const { return std::nullopt; }
  // The special skill's description; empty without one.
  virtual std::string getSpecialSkillDes() const { return {}; }
  virtual std::optional<SuitLines> getSuitLines(const cocos2d::Vector<GoodsData*>& /*worn*/) const { return std::nullopt; }
  virtual std::optional<std::vector<std::string>> getEnchantAttributeLines() const { return std::nullopt; }
  // One line per attribute a record holds, "name +value".
  static std::vector<std::string> attributeLines(const BaseData* record);
  // "description (pieces)" of a suit effect.
  static std::string makeSuitLine(const std::string& description, int pieces);
  // Suit lines of a suit of suitNum pieces, count of them worn, from its effects in table order.
  static SuitLines buildSuitLines(const std::string& title, int count, int suitNum,
                                  const cocos2d::Vector<class EquipmentSuitData*>& active,
                                  const cocos2d::Vector<class EquipmentSuitData*>& inactive);
  virtual bool isUsable() const { return true; }
  // The outcome reaches the callback; nothing happens here.
  virtual void use(UseCallback /*callback*/, bool /*showEffect*/) {}
  virtual SqlBatch getInsertSql(bool /*temp*/) const { return {}; }
  virtual SqlBatch getDeleteEnchantSql(bool /*temp*/) const { return {}; }
  virtual SqlBatch getDeleteSql(bool /*temp*/) const { return {}; }
  virtual SqlBatch getUpdateSql(bool /*temp*/) const { return {}; }

  // Raw setters for loaders and the manager: nothing is reported or saved.
  void setHaveNumRaw(int count) { _haveNum = count; }
  void setStoredMarks(bool goldPoint, bool enchant, bool lock, bool wasNew)
  {
    _goldPoint = goldPoint;
    _enchant = enchant;
    _lock = lock;
    _wasNew = wasNew;
  }

  // Sink of the activity "used goods" counter (kind 2, goods id, amount); nothing until installed.
  static void setUsageReporter(std::function<void(int goodsId, int amount)> reporter);
  // Another player's piece keeps the part it was sent with.
  void setPart(int part) { _part = part; }

 protected:
  GoodsData();
  static int goodsKindEquipment() { return 0; }
  void setScore(int score) { _score = score; }
  void setItemFields(int itemType, int itemValue, const std::string& rewardValue)
  {
    _itemType = itemType;
    _itemValue = itemValue;
    _rewardValue = rewardValue;
  }
  void setEquipType(int type) { _equipType = type; }
  void setPetEquipmentType(int type) { _petEquipmentType = type; }
  void setStrengthenLevelRaw(int level) { _strengthenLevel = level; }
  // The record the base strengthen bonus moves on; none for items.
  virtual BaseData* strengthenTarget() { return nullptr; }

 private:
  int _haveId = 0;
  int _goodsKind = 0;
  int _part = 0;
  bool _worn = false;
  int _wearerId = 0;
  int _location = 2;
  int _petEquipmentType = 0;
  int _goodsId = 0;
  int _equipType = 0;
  int _itemType = 0;
  int _itemValue = 0;
  std::string _rewardValue = "0";
  int _score = 1;
  std::string _name;
  std::string _icon;
  std::string _skin;
  std::string _des1;
  int _rare = 1;
  bool _goldPoint = false;
  bool _enchant = false;
  bool _lock = false;
  int _reformNum = 0;
  int _strengthenLevel = 0;
  bool _wasNew = false;
  int _haveNum = 0;
  int _diamondPrice = 0;
  int _unlockReformNum = 0;
};

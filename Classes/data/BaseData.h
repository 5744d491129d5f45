#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

namespace cocos2d {
class __Array;
class __Dictionary;
class __String;
}  // namespace cocos2d

// The block of fighting attributes that goods, skills, runes, pets and heroes add up.
class BaseData : public cocos2d::Node {
 public:
  static BaseData* create();

  bool init() override;

  // Other record scaled by factor; the base fields and prices keep the larger value.
  virtual void addOneData(BaseData* other, float factor);
  // Integer sums; the speed is taken over as it is.
  virtual void initOneData(BaseData* other);
  // Adds (or subtracts) only on the attributes this record already has above 0.
  virtual void addStrengthen(BaseData* other);
  virtual void reduceStrengthen(BaseData* other);
  virtual void resetData();
  // Reads the attributes of a table row whose values are texts; missing keys are left alone.
  virtual void analysisData(cocos2d::__Dictionary* dictionary);

  void caseKeyToAttr(cocos2d::__String* key, cocos2d::__String* value);
  // One line "name +value" per positive attribute.
  cocos2d::__Array* makeAttrDesArr() const;
  cocos2d::ValueMap getAttrsMap() const;
  // Rolls one random attribute of the level's zone row; table 1 is the pet-equipment table.
  void createRendom(int rollLevel, cocos2d::Vector<BaseData*> taken, int table);
  // The zone tables the rolls read (the goods layer's checked tables): table 1 the pet-equipment
  // table, any other the equipment table; null or empty when it is missing.
  using ZoneTables = std::function<const cocos2d::ValueMap*(int table)>;
  static void setZoneTables(ZoneTables tables);
  // Draw index (1-27) of the record's first non-zero attribute; 0 when there is none.
  static int attrToId(const BaseData* record);
  // A random value in the entry's ["min", "max"]; 0 without both.
  static int analysisZone(cocos2d::__Dictionary* entry);

  static int getIntFormDic(cocos2d::__Dictionary* dictionary, const char* key);
  static float getFloatFormDic(cocos2d::__Dictionary* dictionary, const char* key);
  static std::string getStringFormDic(cocos2d::__Dictionary* dictionary, const char* key);
  // Display name of an attribute key in the current language; empty for keys without one.
  static std::string getAttrLocalString(const char* key);

  int level = 0;
  int price = 0;
  int sell_price = 0;
  int base_atk_min = 0;
  int base_atk_max = 0;
  int base_hp = 0;
  int base_def = 0;
  int hp = 0;
  int mp = 0;
  int atk = 0;
  int atk_min = 0;
  int atk_max = 0;
  float speed = 0.0f;
  int defence = 0;
  int dodge = 0;
  int mage = 0;
  int reply_hp = 0;
  int reply_mp = 0;
  int atk_fire = 0;
  int atk_water = 0;
  int atk_wood = 0;
  int atk_light = 0;
  int atk_dark = 0;
  int def_fire = 0;
  int def_water = 0;
  int def_wood = 0;
  int def_light = 0;
  int def_dark = 0;
  int crit = 0;
  int penetrate = 0;
  int luck = 0;
  int exp_extra = 0;
  int coin_extra = 0;
  int exp_percent = 0;
  int coin_percent = 0;
  int steal_hp = 0;
  int atk_speed = 0;
  bool reform = false;
  int pool = 0;
  int quality = 0;
  int suitId = 0;

 protected:
  BaseData();

 private:
  int* intAttribute(const std::string& key);
  void setWithBase(int& attribute, int& base, int value, bool isBaseKey);
  void addConditionally(BaseData* other, int sign);
};

/*
 * Builds a suit record from the suit table that EquipmentManager provides, looked up by suit id,
 * with name and description passed through LocalString.
 */
#include "items/EquipmentSuitData.h"

#include "items/EquipmentManager.h"
#include "items/GoodsTables.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Log.h"

// The record is autoreleased before it is filled, so a failed lookup can simply return null and
// the pool frees the object. A caller that keeps the result must retain it.
EquipmentSuitData* EquipmentSuitData::create(int suitId)
{
  auto* record = new (std::nothrow) EquipmentSuitData();
  if (!record) {
    return nullptr;
  }
  record->autorelease();
  return record->initWithSuitId(suitId) ? record : nullptr;
}

// An unknown id is logged and returns false before any field is changed.
bool EquipmentSuitData::initWithSuitId(int id)
{
  const cocos2d::ValueMap* entry = goodstables::entry(EquipmentManager::getInstance()->getSuitSkillDict(), id);
  if (!entry) {
    cocos2d::log("EquipmentSuitData noe data = suitId=%d", id);
    return false;
  }
  if (const auto text = goodstables::text(*entry, "name")) setName(LocalString::getLocalString(*text));
  goodstables::readInt(*entry, "type", type);
  // The text "0" stands for no effect and is treated like a missing entry, so the member keeps its
  // initial value.
  if (const auto text = goodstables::text(*entry, "heroeffect"); text && *text != "0") {
    heroEffect = goodstables::toInt(*text);
  }
  if (const auto text = goodstables::text(*entry, "monsterseffect"); text && *text != "0") {
    monsterEffect = goodstables::toInt(*text);
  }
  if (const auto text = goodstables::text(*entry, "des")) setDes(LocalString::getLocalString(*text));
  goodstables::readInt(*entry, "Value1", value1);
  goodstables::readInt(*entry, "Value2", value2);
  goodstables::readInt(*entry, "Value3", value3);
  goodstables::readInt(*entry, "buffid", buffId);
  suitId = id;
  return true;
}

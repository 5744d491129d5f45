/*
 * Builds trigger object records, either from two table rows or from an existing record. One row
 * holds the object's own type, values and effects, the other the settings of its kind; both are
 * checked for their required keys before a field is filled. How the second value is stored depends
 * on the effect type, so that is read earlier.
 */
#include "dungeon/model/TriggerObjectData.h"

#include "dungeon/model/FloorTables.h"

#include <initializer_list>

namespace {

bool hasKeys(const cocos2d::ValueMap& row, std::initializer_list<const char*> keys)
{
  for (const char* key : keys) {
    if (!FloorTables::find(row, key)) {
      return false;
    }
  }
  return true;
}

} // namespace

TriggerObjectData* TriggerObjectData::createFromRow(const cocos2d::ValueMap& ownRow, const cocos2d::ValueMap& typeRow)
{
  return cocos2d::autoreleaseIfInit(new TriggerObjectData(), [&](TriggerObjectData* object) { return object->initWithRows(ownRow, typeRow); });
}

// Skips the row checks, as the fields come from a finished record. The source is dereferenced and
// must not be null.
TriggerObjectData* TriggerObjectData::clone(const TriggerObjectData* source)
{
  auto* record = new TriggerObjectData();
  record->copyFrom(*source);
  record->autorelease();
  return record;
}

bool TriggerObjectData::initWithRows(const cocos2d::ValueMap& ownRow, const cocos2d::ValueMap& typeRow)
{
  // Checked before the first read, so a rejected pair of rows leaves the fields untouched. Keys
  // read below but not listed here, such as "skinOffset" or "triggerDelay", are optional.
  if (!hasKeys(ownRow, {"type", "value1", "value2", "heroeffect", "monsterseffect"}) ||
      !hasKeys(typeRow, {"effect_type", "damage_type", "trigger", "repeat", "relation", "bound", "skin", "removable", "not_hide"})) {
    return false;
  }
  FloorTables::readInt(ownRow, "type", type);
  FloorTables::readInt(typeRow, "effect_type", effect_type);
  FloorTables::readInt(typeRow, "damage_type", damage_type);
  FloorTables::readBool(typeRow, "trigger", trigger);
  FloorTables::readBool(typeRow, "repeat", repeat);
  FloorTables::readInt(typeRow, "relation", relation);
  FloorTables::readInt(typeRow, "bound", bound);
  FloorTables::readString(typeRow, "skin", skin);
  FloorTables::readPoint(typeRow, "skinOffset", skinOffset);
  FloorTables::readBool(typeRow, "removable", removable);
  FloorTables::readBool(typeRow, "not_hide", not_hide);
  FloorTables::readBool(typeRow, "onGround", onGround);
  FloorTables::readSize(typeRow, "triggerRange", triggerRange);
  FloorTables::readSize(typeRow, "damageRange", damageRange);
  FloorTables::readFloat(typeRow, "triggerDelay", triggerDelay);
  FloorTables::readBool(typeRow, "removeAfterTrigger", removeAfterTrigger);
  // The table value is read as a whole number and then widened, so 7 is stored as 7.0.
  int first = 0;
  FloorTables::readInt(ownRow, "value1", first);
  value1 = static_cast<float>(first);
  int second = 0;
  FloorTables::readInt(ownRow, "value2", second);
  // A "value2" of 15 goes to value2 as 15.0 for effect type 2 and to value2Int as 15 for types 3
  // to 5. For other types it is dropped and both fields keep their initial values.
  if (effect_type == 2) {
    value2 = static_cast<float>(second);
  } else if (effect_type >= 3 && effect_type <= 5) {
    value2Int = second;
  }
  FloorTables::readInt(ownRow, "heroeffect", heroeffect);
  FloorTables::readInt(ownRow, "monsterseffect", monsterseffect);
  return true;
}

// Copies field by field, so a field added to the class needs its own line here, or clones keep its
// default.
void TriggerObjectData::copyFrom(const TriggerObjectData& other)
{
  value1 = other.value1;
  value2 = other.value2;
  value2Int = other.value2Int;
  type = other.type;
  effect_type = other.effect_type;
  damage_type = other.damage_type;
  trigger = other.trigger;
  repeat = other.repeat;
  relation = other.relation;
  bound = other.bound;
  skin = other.skin;
  skinOffset = other.skinOffset;
  removable = other.removable;
  not_hide = other.not_hide;
  onGround = other.onGround;
  triggerRange = other.triggerRange;
  damageRange = cocos2d::Size();
  triggerDelay = other.triggerDelay;
  removeAfterTrigger = other.removeAfterTrigger;
  heroeffect = other.heroeffect;
  monsterseffect = other.monsterseffect;
}

/*
 * Turns ids into records by looking up their table rows, and keeps shared records in the
 * FloorTableSet passed in. The cached getters look in the cache, build on a miss and store only a
 * successful result, so a failed id is looked up again next time.
 */
#include "dungeon/model/FloorRecords.h"

#include "dungeon/model/FloorState.h"
#include "dungeon/model/FloorTables.h"

#include <string>

MapObjectData* FloorRecords::makeMapObjectData(const FloorTableSet& tables, int id)
{
  const std::string key = std::to_string(id);
  for (const cocos2d::ValueMap* table : {&tables.mapObject, &tables.mapObjectDl, &tables.roleMapObject}) {
    const cocos2d::ValueMap* objects = FloorTables::findMap(*table, "object");
    const cocos2d::ValueMap* row = objects ? FloorTables::findMap(*objects, key) : nullptr;
    if (row) {
      // The first row found settles the answer: if no record can be made from it, the later tables
      // are not tried.
      MapObjectData* record = MapObjectData::create(*row);
      if (record) {
        record->id = id;
      }
      return record;
    }
  }
  return nullptr;
}

MapObjectData* FloorRecords::getCachedMapObjectData(FloorTableSet& tables, int id)
{
  if (MapObjectData* cached = tables.mapObjectDatas.at(id)) {
    return cached;
  }
  MapObjectData* record = makeMapObjectData(tables, id);
  if (record) {
    // The cocos2d Map retains the record, which keeps it alive while cached.
    tables.mapObjectDatas.insert(id, record);
  }
  return record;
}

TriggerObjectData* FloorRecords::getTriggerObjectData(FloorTableSet& tables, int id)
{
  if (TriggerObjectData* cached = tables.triggerObjectDatas.at(id)) {
    return cached;
  }
  const cocos2d::ValueMap* ownRow = FloorTables::findMap(tables.triggerObject, std::to_string(id));
  if (!ownRow) {
    return nullptr;
  }
  // A trigger record needs two rows, its own and the one its "type" names; without either there is
  // none.
  const cocos2d::Value* type = FloorTables::find(*ownRow, "type");
  const cocos2d::ValueMap* typeRow = type ? FloorTables::findMap(tables.triggerType, type->asString()) : nullptr;
  if (!typeRow) {
    return nullptr;
  }
  TriggerObjectData* record = TriggerObjectData::createFromRow(*ownRow, *typeRow);
  if (record) {
    record->id = id;
    tables.triggerObjectDatas.insert(id, record);
  }
  return record;
}

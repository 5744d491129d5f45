/*
 * Turns a table row into a map object record and answers from the record's name how the object is
 * drawn.
 */
#include "dungeon/model/MapObjectData.h"

#include "dungeon/model/FloorTables.h"

bool MapObjectData::isValidRow(const cocos2d::ValueMap& row)
{
  return FloorTables::find(row, "name") && FloorTables::find(row, "probability");
}

MapObjectData* MapObjectData::create(const cocos2d::ValueMap& row)
{
  if (!isValidRow(row)) {
    return nullptr;
  }
  auto* record = new MapObjectData(row);
  record->autorelease();
  return record;
}

MapObjectData::MapObjectData(const cocos2d::ValueMap& row)
{
  FloorTables::readString(row, "name", name);
  FloorTables::readInt(row, "probability", probability);
  FloorTables::readInt(row, "type", type);
  FloorTables::readPoint(row, "offset", offset);
  FloorTables::readSize(row, "size", size);
  FloorTables::readBool(row, "repeat", repeat);
  FloorTables::readBool(row, "trigger", trigger);
  FloorTables::readBool(row, "onGround", onGround);
}

// The length test comes first, as size() - 3 would wrap around for a shorter name. The dot is not
// checked.
bool MapObjectData::isPicture() const { return name.size() >= 3 && name.compare(name.size() - 3, 3, "png") == 0; }

// Cuts at the last dot, so "a.b.json" gives "a.b"; a name without a dot is returned whole.
std::string MapObjectData::getSkeletonName() const
{
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

/*
 * Answers questions about one floor cell from its type, its occupant and the objects attached to
 * it, and keeps its list of linked cells free of duplicates.
 */
#include "dungeon/model/TileData.h"

#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(int value, std::initializer_list<int> values)
{
  return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

TileData::~TileData() = default;

bool TileData::reachable() const
{
  if (type != TILE_GROUND && type != TILE_ENTRANCE) {
    return false;
  }
  // The list holds the occupants that block: an item (3) does, a coin (4) or an empty cell (0)
  // does not. A new blocking occupant has to be added here.
  return !isOneOf(occupyType, {3, 6, 7, 9, 12, 16, 18, 19, 20, 21, 22, 23, 24, 35, 36, 38, 43, 44, 53, 54, 55, 56, 57, 58, 69});
}

bool TileData::isEmpty() const
{
  return type != TILE_NONE && occupyType == OCCUPY_NONE && backRoomType == 0 && triggerObjectID.empty() && mapObjectID.empty();
}

// From OCCUPY_TALL_PILLAR to OCCUPY_GUARDED, both ends included.
bool TileData::isEvent() const { return occupyType >= 62 && occupyType <= 65; }

bool TileData::hasTriggerObjectWithType(int triggerObjectType) const
{
  return std::any_of(triggerObjects.begin(), triggerObjects.end(),
                     [triggerObjectType](const TriggerObjectData* record) { return record->type == triggerObjectType; });
}

// Links one way only; the other cell's list is not changed.
void TileData::addRelatedCell(const cocos2d::Vec2& cell)
{
  if (std::find(relatedCoordinates.begin(), relatedCoordinates.end(), cell) == relatedCoordinates.end()) {
    relatedCoordinates.push_back(cell);
  }
}

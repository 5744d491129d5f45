/*
 * Carries out two hero skills on the floor record: one opens the fog around a randomly chosen
 * treasure, the other strips removable trigger objects near the hero. Both change the map data
 * passed in and report what they touched, leaving the rest to the caller.
 */
#include "dungeon/runtime/FloorSkills.h"

#include "data/RandomSource.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/generation/SightShape.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <algorithm>

bool FloorSkills::locateTreasure(MapData& mapData, FloorSight& sight, RandomSource& random, cocos2d::Vec2& treasure)
{
  // Largest object id first.
  for (auto entry = mapData.cellsByObject.rbegin(); entry != mapData.cellsByObject.rend(); ++entry) {
    // A copy, because drawn cells are removed from it and the map's own list must stay whole.
    std::vector<cocos2d::Vec2> candidates = entry->second;
    while (!candidates.empty()) {
      // Drawing without putting back ends the loop even when no cell is fit; a smaller id is tried
      // only once this list is used up.
      const int i = random.getRandomNum(0, static_cast<int>(candidates.size()) - 1);
      const cocos2d::Vec2 cell = candidates[static_cast<size_t>(i)];
      candidates.erase(candidates.begin() + i);
      const TileData* tile = mapData.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
      if (!tile || tile->isTriggered || sight.isOpeningCentre(cell)) {
        continue;
      }
      sight.openFog(cell, kTreasureSightRadius);
      treasure = cell;
      return true;
    }
  }
  // treasure is left as the caller passed it.
  return false;
}

std::vector<TileData*> FloorSkills::disarmTraps(MapData& mapData, const cocos2d::Vec2& heroCell)
{
  std::vector<TileData*> cleared;
  for (const auto& cell : SightShape::getSightCells(heroCell, kDisarmRadius)) {
    TileData* tile = mapData.tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    if (!tile) {
      continue;
    }
    // Collected first, since erasing from triggerObjects while looping over it would break the
    // iteration.
    std::vector<TriggerObjectData*> traps;
    for (TriggerObjectData* record : tile->triggerObjects) {
      if (record->removable) {
        traps.push_back(record);
      }
    }
    if (traps.empty()) {
      continue;
    }
    for (TriggerObjectData* trap : traps) {
      // The id goes before the record, as eraseObject may release the trap. One id is removed per
      // trap, so two traps sharing an id take out two entries.
      const auto id = std::find(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), trap->id);
      if (id != tile->triggerObjectID.end()) {
        tile->triggerObjectID.erase(id);
      }
      tile->triggerObjects.eraseObject(trap);
    }
    cleared.push_back(tile);
  }
  return cleared;
}

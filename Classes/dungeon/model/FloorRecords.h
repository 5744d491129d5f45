#pragma once

struct FloorTableSet;
class MapObjectData;
class TriggerObjectData;

// Map-object and trigger-object records made from the loaded floor tables.
class FloorRecords {
 public:
  // A fresh record from the first table that has the id (map objects, "_dl", role), none otherwise.
  static MapObjectData* makeMapObjectData(const FloorTableSet& tables, int id);
  // The record kept once per id in the tables' cache, made on first use; none for an unknown id.
  static MapObjectData* getCachedMapObjectData(FloorTableSet& tables, int id);
  static TriggerObjectData* getTriggerObjectData(FloorTableSet& tables, int id);
};

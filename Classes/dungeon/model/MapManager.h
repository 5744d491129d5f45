#pragma once

#include "dungeon/generation/FloorBuild.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/model/FloorSaveRows.h"
#include "dungeon/model/FloorState.h"
#include "dungeon/model/TileData.h"

#include "cocos2d/base/Value.h"
#include "data/DBUtil.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cocos2d {
class Ref;
class EventListenerCustom;
class EventDispatcher;
} // namespace cocos2d

// Payload of a floor event: the changed cells (valid only during the call) and how views fade them in.
struct MapEventUserData {
  std::vector<TileData*>* tiles = nullptr;
  bool fadeIn = false;
  float fadeDuration = 0;
};

// Owner of the dungeon floor: the loaded tables, the run's content plan, the current floor with its
// record and grid, and the floor event bus. Main thread only. The state is private; the floor
// builders get the parts they work on as arguments.
class MapManager {
 public:
  using FloorCallback = std::function<void(MapEventUserData*)>;

  static MapManager* getInstance();
  // Deletes the shared instance (a fresh start in tests and tools); the next getInstance makes a new one.
  static void destroyInstance();

  // Loads the per-mode and fixed tables and subscribes the floor bus to the engine dispatcher.
  explicit MapManager(FloorGameState* gameState = nullptr);
  virtual ~MapManager();
  MapManager(const MapManager&) = delete;
  MapManager& operator=(const MapManager&) = delete;

  // --- Services (may be absent; the model then uses defaults) ---
  // Not owned; none gives the defaults of FloorGameState.
  void setGameState(FloorGameState* gameState);
  const FloorGameState& gameState() const;
  void setViewHost(FloorViewHost* host) { viewHost = host; }

  // --- Floor model ---
  cocos2d::Vec2 getHeroCoord() const { return current.heroCell; }
  void setHeroCoord(const cocos2d::Vec2& cell) { current.heroCell = cell; }
  cocos2d::Vec2 getEntrance() const;
  cocos2d::Size getTileSize() const;
  int getVornMode() const;
  int getGameMode() const { return getVornMode(); }
  int getChosenDifficulty() const;
  void addFloorEventListener(const std::string& event, FloorCallback callback, cocos2d::Ref* listener);
  void removeFloorEventListener(cocos2d::Ref* listener);
  void postFloorEvent(const std::string& event, std::vector<TileData*>* tiles, bool fadeIn, float fadeDuration);
  void clearFloor();
  // Deletes the current floor record and makes the given one current.
  void replaceMapData(std::unique_ptr<MapData> data);

  // --- Floor entry and configuration ---
  MapData* enterFloor(int floor);
  int getMapKind(int floor) const;
  int getMapStyleForFloor(int floor, int difficulty, int mode) const;
  static int getFloorDepth(int floor);
  std::string getMapName(int floor, int difficulty, int mode) const;
  int getStyleIndex() const;
  bool configureFloor(int floor);
  void buildFloorConfig(int floor);
  void buildFixedFloor(MapConfig fixedConfig);
  void loadDailyDungeonStyle();
  void loadRuinsStyle();
  void buildFloor(int floor, const MapConfig& floorConfig);

  // --- Map configuration ---
  void loadModeTables();
  // Files of the per-mode tables for a mode and difficulty: rare monsters, map objects, levels, trigger objects.
  static std::vector<std::string> modeTableFiles(int mode, int difficulty);
  // How many difficulties, from 1 on, have every per-mode table of the mode; the daily dungeon and
  // the ruins share the second mode's difficulty.
  static int tableDifficulties(int mode);

  // --- Records of map objects and trigger objects ---
  MapObjectData* getMapObjectData(int id) const;
  // The record kept once per id, made from the tables on first use; none for an unknown id.
  TriggerObjectData* getTriggerObjectData(int id);
  MapObjectData* getCachedMapObjectData(int id);

  // --- Tile grid and occupancy ---
  TileData* getTileData(const cocos2d::Vec2& cell) const;
  int getTileType(const cocos2d::Vec2& cell) const;
  static cocos2d::Vec2 stepCell(const cocos2d::Vec2& cell, int direction, int n);
  static bool isCellInRect(const cocos2d::Vec2& cell, const cocos2d::Rect& rect, bool allowCorners, int margin);
  bool isCellOnFloor(const cocos2d::Vec2& cell, int margin) const;
  std::vector<TileData*> getTilesInRect(const cocos2d::Rect& rect) const;
  std::vector<TileData*> getTilesAround(const cocos2d::Vec2& cell) const;
  cocos2d::Rect clampRectToFloor(const cocos2d::Rect& rect) const;
  TileData* pickRandomTile(const std::vector<TileData*>& list);
  int randomDirection();
  cocos2d::Vec2 findRandomFreeCell();
  TileData* findTileByObjectId(int id) const;
  cocos2d::Vec2 positionToCell(const cocos2d::Vec2& point) const;
  cocos2d::Vec2 cellToPosition(const cocos2d::Vec2& cell) const;
  cocos2d::Vec2 getCenteringOffset(const cocos2d::Vec2& cell) const;
  cocos2d::Vec2 getCellAtWindowCenter(const cocos2d::Vec2& layerPosition) const;
  std::vector<cocos2d::Vec2> getTriggerGroupCells(const cocos2d::Vec2& cell) const;
  std::vector<cocos2d::Vec2> getTriggerGroupsCovering(const cocos2d::Vec2& cell) const;
  void setOccupyType(const cocos2d::Vec2& cell, int occupyType, bool notify);
  void setTileType(const cocos2d::Vec2& cell, int type, bool notify);
  void setTileOccupied(const cocos2d::Vec2& cell, bool notify);
  void clearTileContent(const cocos2d::Vec2& cell, bool notify);
  void clearOccupyType(const cocos2d::Vec2& cell);
  bool breakWall(const cocos2d::Vec2& cell);
  void removeGuardZone(const cocos2d::Vec2& cell);
  void removeTriggerRange(const cocos2d::Vec2& cell);
  void removeTriggerGroup(const cocos2d::Vec2& cell);
  void removeTriggerObjectOfType(const cocos2d::Vec2& cell, int triggerObjectType);
  void rebrushAround(const cocos2d::Vec2& cell);
  void rebrushRect(const cocos2d::Rect& rect);
  void refreshMiniMapTile(const cocos2d::Vec2& cell);
  // Links cells a and b both ways (a's link only when a has a tile).
  void linkCells(const cocos2d::Vec2& a, const cocos2d::Vec2& b);
  // The wall grid rule: 1 for a wall, or ground holding a pillar.
  static int wallValueOf(const TileData* tile);
  // Fills wallGrid, maskGrid and every tile's neighbourMask from the tiles.
  void buildGrids();

  // --- Autotiling ---
  static int getWallTerrainId(const std::string& mask);
  int pickWallCategory(int maxCategory);
  void paintTile(TileData* tile, int type, int category);
  void brushTiles(const std::vector<TileData*>& tiles, int maxCategory);
  void applyNeighbourMasks(const cocos2d::Rect& cells);
  // The nine-character open-cell mask around a cell (rows y+1, y, y-1).
  std::string getOpenMask(int cellX, int cellY) const;

  // --- Floor tables, save, restore and upgrades ---
  static SqlStatement getCreateTileDataSql(bool temp);
  static SqlStatement getCreateMapSql(bool temp);
  static SqlStatement getCreateOpenShadowSql();
  static SqlStatement getCreateMapConfigSql();
  static SqlStatement getInsertTileDataSql(const TileData& tile, bool temp, int belong);
  // A tile's tile_data values in column order, as the insert binds them.
  static std::vector<SqlValue> getTileDataRow(const TileData& tile, int belong);
  static SqlStatement getUpdateTileDataSql(const TileData& tile, bool temp, int belong);
  static SqlStatement getInsertMapSql(const MapData& floorData, bool temp, int mapID);
  SqlStatement getUpdateMapEntranceSql(const MapData& floorData, bool temp, int mapID) const;
  static SqlStatement getInsertMapConfigSql(const MapConfig& floorConfig, int mapConfigID);
  static SqlBatch getCreateTablesSql();
  static SqlBatch getDropTablesSql();
  static SqlBatch getClearTablesSql();
  // The names of the four floor tables.
  static const std::vector<std::string>& floorTableNames();
  // The statements that turn tables holding `from` into tables holding `to`, row by row with the
  // row ids: updates of changed rows, inserts and deletes by row id.
  static SqlBatch getRowChangesSql(const FloorSaveRows& from, const FloorSaveRows& to);
  // True when the four floor tables stand exactly as getCreateTablesSql makes them and nothing
  // else is on them: emptying them then leaves what dropping and making them anew would.
  static bool floorTablesAreCurrent();
  static void createTables();
  static void dropTables();
  bool saveMapData(bool skipUnbeatenBossFloor);
  bool saveHeroCoordData(const cocos2d::Vec2& heroCoord);
  // Stores one fog opening at once (its cell's earlier row replaced), in one transaction.
  bool saveFogOpening(const cocos2d::Vec2& cell, int radius);
  void restoreFloor();
  bool readFloorTables();
  static void updateTileDataForVersion188(const std::string& storedVersion, const std::string& appVersion);
  static void updateTileDataForVersion102(const std::string& storedVersion, const std::string& appVersion);
  static void alterTables();
  // Number of times the floor save opened the database since start (for the benchmark).
  static int getSaveOpenCount() { return saveOpenCount; }
  // Saves of this model that rewrote the whole floor rather than its changed rows.
  int getFullSaveCount() const { return saved.fullSaves; }
  // The rows a whole save of the current floor leaves in the four tables.
  FloorSaveRows getFloorRows(int floor) const;

  // --- Fog bookkeeping the restore replays ---
  // The cells of the sight shape of radius r around a cell.
  static std::vector<cocos2d::Vec2> getSightCells(const cocos2d::Vec2& cell, int radius);
  void markCellsExplored(const cocos2d::Vec2& cell, int radius);

  // --- Floor builders and content plans ---
  // What the floor builders read of this model: its game state, its tables and its mode.
  FloorBuildInputs getBuildInputs();
  // Each builds a floor from the configuration and makes it current, with that configuration.
  void generateRandomFloor(MapConfig floorConfig);
  void generateMap(const std::string& floorTemplate, MapConfig floorConfig);
  std::string getBossFloorTemplate(int floor);
  std::string getRestFloorTemplate();
  std::string getTavernTemplate();
  std::string getGhostIslandTemplate();
  std::pair<int, int> getLevelGroup(int floor) const;
  void assignFloorContent(int firstFloor, int lastFloor);
  void buildMapObjectListsInRange(int firstFloor, int lastFloor);
  void setFloorNpcFlagsInRange(int firstFloor, int lastFloor);
  void setFloorNpcFlags(int floor);
  void buildMapObjectLists(int floor);
  void applyStyleToLevelRow(cocos2d::ValueMap& row, int floor);
  void makeRareMonsterMakers();
  void makeEventMakers();
  void makeElementMakers();

  // --- Content changes of the current floor after its build ---
  // Gives a monster of the guarding kinds its guard zone.
  void linkGuardZone(TileData* tile, int monsterId);
  // A fresh event monster of the chosen difficulty on the cell, with its guard zone.
  void placeRerolledMonster(const cocos2d::Vec2& cell, int objectId);
  // Puts a story object of the drama on the tile unless the drama is unknown or collected.
  bool placeStoryObject(TileData* tile, int dramaId, bool keepOccupyType);

  // --- Current floor ---
  // The floor record, none before a floor is built or restored.
  MapData* getMapData() const { return current.mapData.get(); }
  // The floor the model holds (0 before one is entered).
  int getCurrentFloor() const { return current.floor; }
  // The configuration the current floor was built with.
  const MapConfig& getCurrentConfig() const { return current.config; }
  cocos2d::Size getCarvedSize() const { return current.carvedSize; }
  int getBackRoomMode() const { return current.backRoomMode; }
  // The tiles the builders listed (elements, monsters, dramas) and the corridor ends.
  const FloorTileLists& getFloorLists() const { return current.lists; }
  // Adds a tile to the monster or the element list; unlistTile takes it out of all of them.
  void listTile(TileData* tile, bool isMonster);
  void unlistTile(const TileData* tile);

  // --- Content plan ---
  const FloorContentPlan& getContentPlan() const { return plan; }
  const std::unordered_map<int, MapConfig>& getFloorConfigs() const { return plan.floorConfigs; }
  // None when the floor has no configuration yet.
  const MapConfig* findFloorConfig(int floor) const { return plan.findConfig(floor); }
  void setFloorConfig(int floor, const MapConfig& floorConfig) { plan.floorConfigs[floor] = floorConfig; }
  void setRareMonsterMakers(std::vector<RareMonsterMaker> makers) { plan.rareMonsterMakers = std::move(makers); }
  void setElementMakers(std::vector<MapElementMaker> makers) { plan.elementMakers = std::move(makers); }
  const std::vector<MapElementMaker>& getElementMakers() const { return plan.elementMakers; }
  void setEventMakers(std::vector<MapEventMaker> makers) { plan.eventMakers = std::move(makers); }

  // --- Loaded tables ---
  const FloorTableSet& getTables() const { return tables; }
  // Replaces the loaded tables (fixture tables in tests); the record caches are kept.
  void setTables(const FloorTableSet& replacement);
  int getModeTableLoads() const { return tables.modeTableLoads; }
  int getLoadedDifficulty() const { return tables.loadedDifficulty; }

 private:
  static MapManager* sharedInstance;
  static int saveOpenCount;

  void setUpEventListeners();
  void deliverFloorEvent(const std::string& event, void* userData);
  void loadStyle(const std::string& styleFile);
  void buildTavernConfigs(int floor, cocos2d::Size fixedSize, cocos2d::Size floorSize, int nameMode);
  // Makes a built floor current, with the configuration it was built from.
  void keepBuiltFloor(BuiltFloor built, const MapConfig& floorConfig);
  // The floor's tables renewed (emptied when tablesCurrent, else dropped and made anew) and filled.
  SqlBatch getBaseMapDataSql(int floor, bool tablesCurrent) const;
  SqlBatch getBackRoomDataSql() const;
  SqlBatch getHeroCoordDataSql(const cocos2d::Vec2& heroCoord, int floor) const;
  // What the back room and the hero cell statements do to the rows.
  void applyBackRoomRows(FloorSaveRows& rows) const;
  void applyHeroCoordRows(FloorSaveRows& rows, const cocos2d::Vec2& heroCoord, int floor) const;
  // Runs the batch in one transaction on the save database at path; the index of the statement
  // that failed (everything rolled back), or -1 after the commit.
  static int runInTransaction(const SqlBatch& batch, const std::string& path);
  // Whether the tables hold the kept rows of this floor: nothing else touched them since.
  bool savedRowsHold(int floor, const std::string& path) const;
  void keepSavedRows(int floor, const std::string& path, FloorSaveRows rows);
  void forgetSavedRows() { saved.held = false; }

  // The floor event bus: listeners by event name, and the engine listeners that feed it.
  struct FloorEventBus {
    std::map<std::string, std::map<cocos2d::Ref*, std::vector<FloorCallback>>> listeners;
    std::vector<cocos2d::EventListenerCustom*> engineListeners;
    cocos2d::EventDispatcher* engineDispatcher = nullptr;
  };

  // The rows the last save of the floor left in the tables, with the change mark read after it;
  // the next save writes only what differs while the mark is unchanged.
  struct SavedRows {
    bool held = false;
    int floor = 0;
    std::string path;
    long mark = 0;
    FloorSaveRows rows;
    int fullSaves = 0;
  };

  FloorTableSet tables;
  FloorContentPlan plan;
  CurrentFloor current;
  SavedRows saved;
  FloorEventBus events;
  FloorGameState* externalState = nullptr;
  FloorGameState defaultState;
  FloorViewHost* viewHost = nullptr;
};

#pragma once

#include "dungeon/model/FloorObjectList.h"
#include "dungeon/runtime/FloorSight.h"

#include "cocos2d/base/Map.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EventObject;
class FloorGameState;
class SaveAction;
class Hero;
class MapData;
class MonsterBase;
class FloorNpc;
class GoodsData;
class TileData;
class TreasureItem;
class TriggerObjectNode;

// The rules of a dungeon visit: the hero, every object of the current floor with its cell, the
// lookups by cell, floor set-up and change, and the run's switch points. One instance for the
// process; never added to a scene. Main thread only.
class GameLogic : public cocos2d::Node {
 public:
  // Points of a floor change and a save where a test may stop the process. The floor change's
  // points before FloorChangeSaved are inside its one commit.
  enum class RunPoint { CopiesTaken, FloorNumberSet, RunDataWritten, FloorBuilt, FloorWritten, FloorChangeSaved };
  using RunPointHook = std::function<void(RunPoint)>;

  static GameLogic* getInstance();
  ~GameLogic() override;
  bool init() override;

  // --- Hero ---
  // The play hero (Hero::create), kept across floors until the run is left.
  Hero* getHero() const { return hero; }
  void setHero(Hero* newHero);
  void removeHero();
  // The hero is on a new cell: floor model, fog, objects under the fog, lights and exit checks.
  void updateHeroCell(const cocos2d::Vec2& cell);

  // --- Lookups by cell: the first object created there, null when none ---
  MonsterBase* getMonsterAtCell(const cocos2d::Vec2& cell) const { return monsters.atCell(cell); }
  TreasureItem* getTreasureAtCell(const cocos2d::Vec2& cell) const { return treasures.atCell(cell); }
  EventObject* getEventObjectAtCell(const cocos2d::Vec2& cell) const { return eventObjects.atCell(cell); }
  FloorNpc* getNpcAtCell(const cocos2d::Vec2& cell) const { return npcs.atCell(cell); }
  // The story decoration and the story paper of the cell (their nodes are the story area's).
  cocos2d::Node* getDecorationAtCell(const cocos2d::Vec2& cell) const;
  cocos2d::Node* getDramaObjectAtCell(const cocos2d::Vec2& cell) const;
  std::vector<FloorNpc*> getNpcVec() const { return npcs.objects(); }
  std::vector<TriggerObjectNode*> getTriggerObjectsAtCell(const cocos2d::Vec2& cell);
  std::vector<MonsterBase*> getMonsterVec() const { return monsters.objects(); }
  std::vector<TreasureItem*> getTreasureVec() const { return treasures.objects(); }
  std::vector<EventObject*> getEventObjectVec() const { return eventObjects.objects(); }
  // The cell a listed monster or treasure stands on; false when it is not listed.
  bool getCellOf(const MonsterBase* monster, cocos2d::Vec2& cell) const;
  bool getCellOf(const TreasureItem* treasure, cocos2d::Vec2& cell) const;
  cocos2d::Map<std::string, cocos2d::Ref*>& getElementMap() { return elementMap; }
  std::map<std::string, std::vector<TriggerObjectNode*>>& getTriggerObjectsMap() { return triggerObjects; }

  // --- Removal from the floor ---
  bool removeEventObject(EventObject* object);
  // Marks the NPC's cell handled; with removeNode the NPC also leaves the list and the map.
  // True, also for an NPC that is not listed.
  bool removeNpc(FloorNpc* npc, bool removeNode);
  // A paper picked up: its cell is marked handled and it leaves the papers kept across floors.
  bool removeDramaObject(cocos2d::Node* paper);
  // Marks the treasure's cell handled; whether the treasure is in the current list.
  bool markTreasureOpened(TreasureItem* treasure);
  // False (nothing changed) for a monster that is not listed or whose cell has no tile.
  bool removeMonsterTriggers(MonsterBase* monster);
  // The trigger nodes of the cell bound to the monster (their relation is its id) leave the floor.
  void removeBoundTriggers(const cocos2d::Vec2& cell, int monsterId);
  // Every monster of occupation kind 1 is built again on its tile (its bound triggers gone),
  // each cell covered first; the number renewed.
  int renewMonsters(const std::function<void(const cocos2d::Vec2&)>& cover);
  bool removeTriggerObject(TriggerObjectNode* node, bool apply, bool fade);
  void clearFloorObjects();
  void rebuildTileObjects(const std::vector<TileData*>& tiles);
  // Makes the nodes of the tiles (whole floor or tiles posted again); a re-posted tile replaces its node.
  void createTileObjects(const std::vector<TileData*>& tiles, bool fadeIn, float fadeDuration);

  // --- Floors ---
  // The ghost difficulty a monster of a ghost-island run is made at (its level's, else 1); the
  // island installs it at start.
  static void setGhostDifficultySource(std::function<int(int monsterId)> source);
  // The hero home's stage level; the home installs it (without it the stage stays at level 1).
  static void setStageLevelSource(std::function<int()> source);
  static int getStageLevel();
  // Loops the pub stage's "idle<level>" on the dungeon screen's map layer.
  static void refreshStageAnimation();
  static int getNextFloor(int mode, int floor);
  static int getDisplayFloor(int floor);
  static bool isFloorRange1000(int floor) { return floor / 1000 == 1; }
  static bool isFloorRange2000(int floor) { return floor / 2000 == 1; }
  int getNextFloor(int floor) const;
  bool updateCheckPoint();
  // The game state's current floor, on the dungeon scene; false when the floor cannot be built.
  bool enterCurrentFloor();
  bool loadFloor(int floor);
  bool setupMap(int floor);
  // One floor down: floor number, run data and the new floor, saved with the floor change's other
  // changes in one commit at the end.
  bool goDownstairs();
  // The floor change as one saved action: the stair choice opens it when it grants, the descent
  // (or beginFloorChange itself) when there is none, and goDownstairs commits it. endFloorChange
  // commits an open one early (the run saved, the dungeon left); true when nothing is lost.
  void beginFloorChange();
  bool endFloorChange();
  bool isFloorChangeOpen() const { return floorChange != nullptr; }
  const FloorSight& getSight() const { return sight; }
  FloorSight& getSight() { return sight; }
  bool isExitSighted() const { return exitSighted; }
  bool isExitReachable() const { return exitReachable; }
  // The exit checks for the hero's cell: in the main mode on floors 1-100 the exit is sighted when
  // the hero comes near it; a sighted exit is then searched for a way to it. Each flag stays set
  // until clearFloorFlags.
  void updateExitChecks();
  void clearFloorFlags();

  // --- Start-up (the launch's loading) ---
  // The managers' tables and catalogues brought up to date, before the save's version steps.
  static bool resetAllManagers();
  // Every feature's tables made or extended and the save stamped with the application's version.
  static bool ensureManagerTables();
  // Sees the name of each start-up call as it runs (tests); none by default.
  static void setStartUpTrace(std::function<void(const std::string& call)> trace);
  static void noteStartUp(const std::string& call);

  // --- Run data ---
  // Loading-screen step 1 (resume or start the run's copies) and step 2 (style, floor built).
  MapData* prepareDungeon(int step);
  void resumeRunTables();
  void startRunTables();
  // After a run (or at the way from the start screen): the town's data read from the main tables,
  // then the cartoons, monsters and treasure wings read again and every manager written through.
  void useMainTables();
  void restoreWriteThrough();
  // Every manager's run data saved; with 1 the floor too. False when any save failed.
  [[nodiscard]] bool reloadAllData(int what);
  // The application's save of the run (background, play-time end): reloadAllData, counted.
  bool commitAllDataToDb(int what);
  // Runs saved through commitAllDataToDb since the start of the process.
  int getCommitCount() const { return commits; }
  void finishRun();
  // Pays the hired explorer's reward at the end of a run: diamonds for the diamond kind, else its
  // goods into the bag when there is room.
  void grantExplorerReward();
  // True when nothing was given: no goods, or no room for them.
  bool giveGoodsToHero(GoodsData* goods);
  void leaveDungeon();
  void leaveToLoadingType3();
  void leaveToLoadingType5();
  // The login expired during a purchase: the run ends on the loading screen that stays.
  void leaveToLoadingType6();
  // The floor model reads the real game state from now on (installed once).
  void installGameState();

  void setRunPointHook(RunPointHook hook) { runPointHook = std::move(hook); }

  // --- Other players' heroes in town: the loading screen fills the list, the town shows it ---
  const cocos2d::Vector<cocos2d::Node*>& getObjectArray() const { return objectArray; }
  int getObjectArrayCount() const { return static_cast<int>(objectArray.size()); }
  void clearObjectArray() { objectArray.clear(); }
  void addObject(cocos2d::Node* node) { objectArray.pushBack(node); }

 private:
  static std::function<int(int)>& ghostDifficultySource();
  static std::function<int()>& stageLevelSource();
  GameLogic();
  class FogForwarder;

  void reachPoint(RunPoint point) const;
  // The run's flags (temp tables, then writes) and the normal writes; what a run reads of its copies.
  static void useRunTempFlags();
  static void useRunWriteFlags(bool resumed);
  static void useWriteThrough();
  static void readRunRecords(int mode, bool resumed);
  void placeTile(TileData* tile, bool fadeIn, float fadeDuration);
  void placeMonster(TileData* tile);
  void placeTreasure(TileData* tile, bool fadeIn, float fadeDuration);
  void placeEventObject(TileData* tile, bool fadeIn, float fadeDuration);
  void placeNpc(TileData* tile, bool fadeIn, float fadeDuration);
  void placeStoryPiece(cocos2d::Node* piece, const std::string& key, bool fadeIn, float fadeDuration);
  void placeExit(TileData* tile);
  void placeTriggerObjects(TileData* tile, bool fadeIn, float fadeDuration);
  void removeCellNodes(const cocos2d::Vec2& cell, const std::string& key);
  void takeOffFloor(TriggerObjectNode* node, bool fade);
  void record(const std::string& key, cocos2d::Ref* object);
  // Shows the nodes near the hero and hides the others, except where nothing is hidden by distance.
  void applyFogToObjects();
  bool hidesFarObjects() const;
  void showElementsNearHero();
  void showTriggerObjectsNearHero();
  void placeHeroAt(const cocos2d::Vec2& cell);
  cocos2d::Node* mapLayerNode() const;

  static GameLogic* s_instance;

  Hero* hero = nullptr;
  cocos2d::Vector<cocos2d::Node*> objectArray;
  FloorObjectList<MonsterBase> monsters;
  FloorObjectList<TreasureItem> treasures;
  FloorObjectList<EventObject> eventObjects;
  FloorObjectList<FloorNpc> npcs;
  std::map<std::string, std::vector<TriggerObjectNode*>> triggerObjects;
  cocos2d::Map<std::string, cocos2d::Ref*> elementMap;
  // Exit sprites by cell key, so a redraw of an exit cell replaces its sprite.
  cocos2d::Map<std::string, cocos2d::Node*> exitSprites;
  FloorSight sight;
  std::unique_ptr<FogForwarder> fogForwarder;
  std::unique_ptr<FloorGameState> gameState;
  bool exitSighted = false;
  bool exitReachable = false;
  RunPointHook runPointHook;
  std::unique_ptr<SaveAction> floorChange;
  int commits = 0;
};

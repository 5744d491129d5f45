#pragma once

#include "dungeon/model/MapTileTerrain.h"

#include "cocos2d/base/Map.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Layer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <functional>

class MapData;
class MapManager;
class MapObjectNode;
class TileData;

namespace cocos2d {
class Sprite;
class SpriteBatchNode;
}

// The view of one floor: the terrain of every painted cell drawn from the floor's sheet, and the
// layers that hold its objects and lights. Owns no floor data and redraws only when told to.
class MapLayer : public cocos2d::Layer {
 public:
  // The floor model answers object records and takes used cells; none means the shared one.
  static MapLayer* create(MapData* data, MapManager* model = nullptr);
  ~MapLayer() override;

  virtual bool init(MapData* data, MapManager* model = nullptr);
  // Stops the hidden lights again (an animation schedules itself on entering the scene).
  void onEnter() override;
  // (Re)builds the whole view for a floor.
  void loadMap(MapData* data);
  void updateTiles(std::vector<TileData*> tiles, bool animate, float duration, bool rebuildObjects);
  void updateTerrain(TileData* tile, bool animate, float duration);
  // One piece per terrain id; a missing frame falls back towards category 1, and is left out when none has it.
  cocos2d::Vector<MapTileTerrain*> createTerrainSprites(const std::string& name, const std::vector<int>& terrainIds, int category,
                                                        const cocos2d::Vec2& cell) const;

  // (Re)creates the map object of a cell; a used object keeps its node unless rebuildObjects.
  void updateMapObject(TileData* tile, bool rebuildObjects);
  // (Re)creates the fixed feature of a cell: exit, lit object, wall light.
  void updateDecorations(TileData* tile, bool animate, float duration);
  // Triggers the object on a cell and the wall object above it. The callback is not called.
  void triggerAtCoordinate(const cocos2d::Vec2& cell, std::function<void()> callback);
  // Shows and animates the lights whose cell is in sight; hides and stops the others.
  void updateLightVisibility(const std::vector<cocos2d::Vec2>& cellsInSight);
  // Which quarters of a cell solid fog hides, as the closed corners WarShadowLayer names: terrain
  // within the cell is not drawn under all four, and only its uncovered half or quarter under two
  // or three side by side. Cleared when the map is rebuilt; coverChanged() applies it again to the
  // cells named.
  void setCoverTest(std::function<int(const cocos2d::Vec2& cell)> closedCorners) { coverTest = std::move(closedCorners); }
  void coverChanged(const std::vector<cocos2d::Vec2>& cells);
  void coverChangedEverywhere();
  // Plays the stage-upgrade effect over a cell.
  void stateUpgradeRender(const cocos2d::Vec2& cell);
  // The debug labels of every cell's key; kept for a later show when hidden.
  void showCoordinateLabels();
  void hideCoordinateLabels();
  cocos2d::Layer* getCoordinateLayer() const { return coordinateLayer; }

  std::string getMapName() const { return mapName; }
  int getMapNumber() const;
  const cocos2d::Size& getTileSize() const { return tileSize; }
  const std::vector<cocos2d::Vec2>* getLightCoords() const { return &lightCoords; }
  const cocos2d::Vector<cocos2d::Node*>* getLights() const { return &lights; }
  // The pieces now shown on a cell (empty when none).
  cocos2d::Vector<MapTileTerrain*> getTerrainAt(const cocos2d::Vec2& cell) const;

  MapObjectNode* getObjectNodeAt(const cocos2d::Vec2& cell) const;
  cocos2d::Node* getFeatureNodeAt(const cocos2d::Vec2& cell) const;
  cocos2d::Sprite* getExitSpriteAt(const cocos2d::Vec2& cell) const;
  cocos2d::SpriteBatchNode* getGroundObjectBatch() const { return groundObjectBatch; }
  cocos2d::SpriteBatchNode* getWallObjectBatch() const { return wallObjectBatch; }
  cocos2d::Layer* getObjectLayer() const { return objectLayer; }
  cocos2d::Layer* getOverlayLayer() const { return overlayLayer; }

  static std::string cellKey(const cocos2d::Vec2& cell);
  // The cell a key begins with: "(", a number, ",", a number (spaces and a sign allowed before
  // each); what follows is not read. False for any other text.
  [[nodiscard]] static bool cellOfKey(const std::string& key, cocos2d::Vec2& cell);
  static std::pair<int, int> terrainKey(const cocos2d::Vec2& cell) { return {static_cast<int>(cell.x), static_cast<int>(cell.y)}; }

 private:
  void unloadMapSheets();
  void applyCover(const cocos2d::Vec2& cell, const cocos2d::Vector<MapTileTerrain*>& pieces) const;
  void loadMapSheets();
  cocos2d::Vec2 cellCentre(const cocos2d::Vec2& cell) const;
  MapManager* model() const;
  cocos2d::SpriteBatchNode* createObjectBatch(bool wanted, const std::string& sheet);
  void removeObjectNode(const std::string& key);
  void placeObjectNode(MapObjectNode* node, const cocos2d::Vec2& cell);
  void triggerObject(const cocos2d::Vec2& cell, bool wallObjectsOnly);
  void removeFeature(const std::string& key);
  void showExit(TileData* tile, const std::string& key, bool animate, float duration);
  void addLitObject(TileData* tile, const std::string& key, bool animate, float duration);
  void addWallLight(TileData* tile, const std::string& key);
  // A back-room carpet of the story area, at z-order 11.
  void addCarpet(TileData* tile, const std::string& key, bool animate, float duration);

  MapData* mapData = nullptr;
  MapManager* floorModel = nullptr;
  std::string mapName;
  bool useGroundObjectAtlas = false;
  bool useWallObjectAtlas = false;
  cocos2d::Size mapSize;
  cocos2d::Size tileSize;
  // By cell (column, row): fog changes look cells up on every step.
  std::map<std::pair<int, int>, cocos2d::Vector<MapTileTerrain*>> terrainSprites;
  cocos2d::Vector<cocos2d::SpriteBatchNode*> terrainBatches;
  cocos2d::Map<std::string, cocos2d::Node*> objectNodes;
  cocos2d::Layer* objectLayer = nullptr;
  cocos2d::SpriteBatchNode* groundObjectBatch = nullptr;
  cocos2d::SpriteBatchNode* wallObjectBatch = nullptr;
  cocos2d::Map<std::string, cocos2d::Node*> featureNodes;
  // The exit of each exit cell, so that a redraw replaces it instead of adding another.
  cocos2d::Map<std::string, cocos2d::Sprite*> exitSprites;
  cocos2d::Layer* overlayLayer = nullptr;
  std::vector<cocos2d::Vec2> lightCoords;
  cocos2d::Vector<cocos2d::Node*> lights;
  std::function<int(const cocos2d::Vec2& cell)> coverTest;
  cocos2d::Layer* coordinateLayer = nullptr;  // retained
  bool showCoordinates = false;
};

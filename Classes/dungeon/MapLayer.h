#pragma once

#include "dungeon/MapTileTerrain.h"

#include "base/Map.h"
#include "base/Vector.h"
#include "scene/Layer.h"

#include <map>
#include <string>
#include <vector>

class MapData;
class TileData;

namespace cocos2d {
class SpriteBatchNode;
}

// The view of one floor: the terrain of every painted cell drawn from the floor's sheet, and the
// layers that hold its objects and lights. Owns no floor data and redraws only when told to.
class MapLayer : public cocos2d::Layer {
 public:
  static MapLayer* create(MapData* data);
  ~MapLayer() override;

  virtual bool init(MapData* data);
  // (Re)builds the whole view for a floor.
  void loadMap(MapData* data);
  void updateTiles(std::vector<TileData*> tiles, bool animate, float duration, bool rebuildObjects);
  void updateTerrain(TileData* tile, bool animate, float duration);
  // One piece per terrain id; a missing frame falls back towards category 1, and is left out when none has it.
  cocos2d::Vector<MapTileTerrain*> createTerrainSprites(const std::string& name, const std::vector<int>& terrainIds, int category,
                                                        const cocos2d::Vec2& cell) const;

  std::string getMapName() const { return mapName; }
  const cocos2d::Size& getTileSize() const { return tileSize; }
  const std::vector<cocos2d::Vec2>* getLightCoords() const { return &lightCoords; }
  const cocos2d::Vector<cocos2d::Node*>* getLights() const { return &lights; }
  // The pieces now shown on a cell (empty when none).
  cocos2d::Vector<MapTileTerrain*> getTerrainAt(const cocos2d::Vec2& cell) const;

  static std::string cellKey(const cocos2d::Vec2& cell);

 private:
  void unloadMapSheets();
  void loadMapSheets();
  cocos2d::Vec2 cellCentre(const cocos2d::Vec2& cell) const;

  MapData* mapData = nullptr;
  std::string mapName;
  bool useGroundObjectAtlas = false;
  bool useWallObjectAtlas = false;
  cocos2d::Size mapSize;
  cocos2d::Size tileSize;
  std::map<std::string, cocos2d::Vector<MapTileTerrain*>> terrainSprites;
  cocos2d::Vector<cocos2d::SpriteBatchNode*> terrainBatches;
  cocos2d::Layer* objectLayer = nullptr;
  cocos2d::Layer* overlayLayer = nullptr;
  std::vector<cocos2d::Vec2> lightCoords;
  cocos2d::Vector<cocos2d::Node*> lights;
};

#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/LayerColor.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class MapData;
class TileData;

namespace cocos2d {
class Sprite;
class SpriteBatchNode;
}  // namespace cocos2d

enum MiniMapType { MINIMAP_SMALL = 0, MINIMAP_BIG = 1 };

// The hero's marker on a minimap.
class HeroIndicator : public cocos2d::Node {
 public:
  static HeroIndicator* create();
  bool init() override;
};

// The drawn floor of one minimap: a terrain sprite and an icon for what lies on each cell, in two
// sprite batches, the hero's marker and, with show-all or its own marker shown, the back room's
// entrance. Cell (x, y) is centred on (x, y) times the cell size.
class MiniMapLayer : public cocos2d::LayerColor {
 public:
  static MiniMapLayer* create(MapData* data, const cocos2d::Size& cellSize, MiniMapType type);
  ~MiniMapLayer() override;

  virtual bool initWithMapData(MapData* data, const cocos2d::Size& cellSize, MiniMapType type);
  // Binds a floor and draws it completely.
  void setMapData(MapData* data);
  void drawTile(TileData* tile);
  // Each listed tile once.
  void drawTiles(const std::vector<TileData*>& tiles);
  void setShowAll(bool showAll);
  // The back room's entrance icon, independent of show-all; kept when the floor is rebound.
  void setBackRoomMarkerVisible(bool visible);
  void setHeroCell(const cocos2d::Vec2& cell);
  cocos2d::Sprite* getIconAtCell(const cocos2d::Vec2& cell) const;
  cocos2d::Sprite* getTileSpriteAtCell(const cocos2d::Vec2& cell) const;
  HeroIndicator* getHeroIndicator() const { return _heroIndicator; }
  // Terrain wholly under solid fog is not drawn: the fog tells which cells it hides, and which
  // cells' cover may have changed.
  void setCoverTest(std::function<bool(const cocos2d::Vec2& cell)> covered) { _coverTest = std::move(covered); }
  void coverChanged(const std::vector<cocos2d::Vec2>& cells);
  void coverChangedEverywhere();
  cocos2d::Sprite* getBackRoomIcon() const { return _backRoomIcon; }

  // The icon a tile shows now ("" for none); monsters are asked of the rules object.
  static std::string iconOfTile(const TileData& tile);
  // The terrain frame of a tile ("" for none).
  static std::string tileFrameOf(const TileData& tile, const std::string& sheet);

 private:
  cocos2d::Vec2 pointOfCell(const cocos2d::Vec2& cell) const;
  void fitToCell(cocos2d::Sprite* sprite) const;
  void refreshBackRoomIcon();
  void applyCover(const cocos2d::Vec2& cell, cocos2d::Sprite* tile) const;

  std::string _sheetName = "map-small";
  std::map<cocos2d::Vec2, cocos2d::Sprite*> _tileSprites;
  std::map<cocos2d::Vec2, cocos2d::Sprite*> _iconSprites;
  MiniMapType _type = MINIMAP_SMALL;
  MapData* _mapData = nullptr;
  cocos2d::Size _mapSize;
  cocos2d::Size _cellSize;
  cocos2d::SpriteBatchNode* _tileBatch = nullptr;
  cocos2d::SpriteBatchNode* _iconBatch = nullptr;
  HeroIndicator* _heroIndicator = nullptr;
  cocos2d::Sprite* _backRoomIcon = nullptr;
  bool _showAll = false;
  bool _backRoomMarker = false;
  std::function<bool(const cocos2d::Vec2& cell)> _coverTest;
};

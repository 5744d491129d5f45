/*
 * Draws a floor: terrain pieces in sprite batches, objects and an overlay above them, and optional
 * coordinate labels on top. loadMap sets up sheets, sizes and containers, then sends the painted
 * tiles through updateTiles, which also serves later changes. terrainSprites holds the pieces
 * shown in a cell, so updateTerrain can compare and replace only what differs. coverTest tells
 * which corners of a cell are closed, and applyCover hides or trims the pieces to match, both for
 * new pieces and when the cover changes.
 */
#include "dungeon/views/MapLayer.h"

#include "dungeon/views/MapCulling.h"
#include "dungeon/views/WarShadowLayer.h"

#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/FadeIn.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/label/Label.h"
#include "data/DataController.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cctype>
#include <charconv>

namespace {

constexpr int kTerrainLayers = 1;
constexpr int kObjectZOrder = 11;
constexpr int kOverlayZOrder = 1000;
constexpr int kCoordinateZOrder = 10000;
constexpr float kCoordinateFontSize = 15;

constexpr float kTerrainFade = 1.0f;
// These sheets do not depend on the map: init loads them once, loadMap leaves them alone, and the
// destructor removes them.
const char* const kSharedSheets[] = {"backroom.plist", "eventBackroom.plist", "pub_map.plist", "ghostisland_map.plist"};

void addSheet(const std::string& plist)
{
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

}  // namespace

MapLayer* MapLayer::create(MapData* data, MapManager* model)
{
  return cocos2d::autoreleaseIfInit(new MapLayer(), [&](MapLayer* object) { return object->init(data, model); });
}

MapLayer::~MapLayer()
{
  // Balances the retain in showCoordinateLabels, which keeps the labels alive while they are
  // detached.
  CC_SAFE_RELEASE(coordinateLayer);
  unloadMapSheets();
  for (const char* sheet : kSharedSheets) {
    cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
}

bool MapLayer::init(MapData* data, MapManager* model)
{
  if (!cocos2d::Layer::init()) {
    return false;
  }
  floorModel = model;
  for (const char* sheet : kSharedSheets) {
    addSheet(sheet);
  }
  // With cascading off, a change of this layer's opacity or colour is not passed on to its
  // children.
  setCascadeOpacityEnabled(false);
  setCascadeColorEnabled(false);
  loadMap(data);
  return true;
}

// Fractions are cut off: the cell (3, 7) gives "(3,7)", and so does (3.9, 7.2).
std::string MapLayer::cellKey(const cocos2d::Vec2& cell)
{
  return "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) + ")";
}

namespace {

// Skips blanks and one plus sign by hand, because from_chars accepts neither. From " +12," it
// reads 12 and leaves the position on the comma. A plus before a minus is not skipped, so "+-5"
// fails, as does a number too large for int.
bool readKeyNumber(const char*& at, const char* end, int& value)
{
  while (at != end && std::isspace(static_cast<unsigned char>(*at))) {
    ++at;
  }
  if (at != end && *at == '+' && end - at > 1 && at[1] != '-') {
    ++at;
  }
  const auto [next, error] = std::from_chars(at, end, value);
  if (error != std::errc()) {
    return false;
  }
  at = next;
  return true;
}

}  // namespace

// The reverse of cellKey: "(3,7)" gives the cell (3, 7). The tests for the end come before each
// character is read, so a short key fails without reading past it. Text after the second number is
// not looked at, and on failure the cell keeps its old value.
bool MapLayer::cellOfKey(const std::string& key, cocos2d::Vec2& cell)
{
  const char* at = key.data();
  const char* end = key.data() + key.size();
  int x = 0;
  int y = 0;
  if (at == end || *at++ != '(' || !readKeyNumber(at, end, x) || at == end || *at++ != ',' || !readKeyNumber(at, end, y)) {
    return false;
  }
  cell = cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

MapManager* MapLayer::model() const { return floorModel ? floorModel : MapManager::getInstance(); }

int MapLayer::getMapNumber() const { return mapData ? mapData->style : 0; }

// The centre in this layer's points: with tiles 80 wide, column 2 is centred at 2.5 * 80 = 200.
cocos2d::Vec2 MapLayer::cellCentre(const cocos2d::Vec2& cell) const
{
  return cocos2d::Vec2((cell.x + 0.5f) * tileSize.width, (cell.y + 0.5f) * tileSize.height);
}

// Works from the stored name and flags, so it has to run while they still describe the old map. An
// empty name means that no map's sheets are loaded. The sheets removed here must match those added
// by loadMapSheets.
void MapLayer::unloadMapSheets()
{
  if (mapName.empty()) {
    return;
  }
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  cache->removeSpriteFramesFromFile(mapName + ".plist");
  if (useGroundObjectAtlas) {
    cache->removeSpriteFramesFromFile(mapName + "_obj_f.plist");
  }
  if (useWallObjectAtlas) {
    cache->removeSpriteFramesFromFile(mapName + "_obj_w.plist");
  }
}

void MapLayer::loadMapSheets()
{
  addSheet(mapName + ".plist");
  if (useGroundObjectAtlas) {
    addSheet(mapName + "_obj_f.plist");
  }
  if (useWallObjectAtlas) {
    addSheet(mapName + "_obj_w.plist");
  }
}

void MapLayer::loadMap(MapData* data)
{
  coverTest = nullptr;  // the fog it asks goes with the children
  // Must come before mapName and the atlas flags are overwritten below, or the old map's sheets
  // would stay in the cache.
  unloadMapSheets();
  mapData = data;
  if (!data) {
    mapName.clear();
    return;
  }
  mapName = data->mapName;
  useGroundObjectAtlas = data->useGroundObjectAtlas;
  useWallObjectAtlas = data->useWallObjectAtlas;
  mapSize = cocos2d::Size(static_cast<float>(data->width), static_cast<float>(data->height));
  tileSize = cocos2d::Size(static_cast<float>(data->tileWidth), static_cast<float>(data->tileHeight));
  loadMapSheets();
  setContentSize(cocos2d::Size(mapSize.width * tileSize.width, mapSize.height * tileSize.height));

  removeAllChildren();
  // Emptied together with the children: a leftover entry would make updateTerrain compare new
  // tiles with pieces of the old map and skip those that look alike.
  terrainSprites.clear();
  terrainBatches.clear();
  const std::string texture = mapName + ".pvr.ccz";
  for (int i = 0; i < kTerrainLayers; ++i) {
    // The capacity is only a starting size, a quarter of the cells: 400 for a map of 40 x 40. The
    // batch grows when more pieces are added.
    auto* batch = cocos2d::SpriteBatchNode::create(texture, static_cast<ssize_t>(mapSize.width * mapSize.height / 4));
    if (!batch) {
      break;
    }
    // Nearest-neighbour sampling, so that a piece's edge is not blended with the neighbouring
    // texels of the sheet.
    batch->getTexture()->setAliasTexParameters();
    batch->setCullGrid(MapCulling::kCellsPerSquare * tileSize.width);  // pieces keep their cells
    addChild(batch, 1 + 3 * i);
    terrainBatches.pushBack(batch);
  }
  objectNodes.clear();
  exitSprites.clear();
  wallObjectBatch = createObjectBatch(useWallObjectAtlas, mapName + "_obj_w");
  groundObjectBatch = createObjectBatch(useGroundObjectAtlas, mapName + "_obj_f");
  objectLayer = cocos2d::Layer::create();
  addChild(objectLayer, kObjectZOrder);
  featureNodes.clear();
  lightCoords.clear();
  lights.clear();
  overlayLayer = cocos2d::Layer::create();
  overlayLayer->setContentSize(getContentSize());
  overlayLayer->setPosition(cocos2d::Vec2::ZERO);
  addChild(overlayLayer, kOverlayZOrder);
  // Runs once the batches and layers exist, as the tiles are put into them. Nothing fades in,
  // because the floor is being shown afresh.
  updateTiles(data->paintedTiles, false, 1.0f, true);
  showCoordinates = DataController::getShowMapCoordinate();
  if (showCoordinates) {
    showCoordinateLabels();
  } else {
    hideCoordinateLabels();
  }
}

void MapLayer::showCoordinateLabels()
{
  // Making a label for each cell is costly, so the layer is built on first use and retained;
  // hiding it only detaches it.
  if (!coordinateLayer) {
    coordinateLayer = cocos2d::Layer::create();
    coordinateLayer->retain();
    coordinateLayer->setContentSize(getContentSize());
    coordinateLayer->setPosition(cocos2d::Vec2::ZERO);
    for (int y = 0; y < static_cast<int>(mapSize.height); ++y) {
      for (int x = 0; x < static_cast<int>(mapSize.width); ++x) {
        const cocos2d::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
        auto* label = cocos2d::Label::createWithSystemFont(cellKey(cell), "Helvetica", kCoordinateFontSize);
        label->setPosition((cell.x + 0.5f) * tileSize.width, (cell.y + 0.5f) * tileSize.height);
        coordinateLayer->addChild(label);
      }
    }
  }
  // A node that already has a parent must not be added again.
  if (!coordinateLayer->getParent()) {
    addChild(coordinateLayer, kCoordinateZOrder);
  }
}

void MapLayer::hideCoordinateLabels()
{
  if (coordinateLayer) {
    coordinateLayer->removeFromParent();
  }
}

void MapLayer::updateTiles(std::vector<TileData*> tiles, bool animate, float duration, bool rebuildObjects)
{
  // Room for one light in twenty tiles, so 400 tiles reserve 20 more places. It only saves
  // reallocations; more lights still fit.
  lightCoords.reserve(lightCoords.size() + tiles.size() / 20);
  lights.reserve(lights.size() + static_cast<ssize_t>(tiles.size() / 20));
  for (TileData* tile : tiles) {
    updateTerrain(tile, animate, duration);
    updateMapObject(tile, rebuildObjects);
    updateDecorations(tile, animate, duration);
  }
}

// Where a category has no piece for an id, lower ones are tried down to 1. The lowered category
// then holds for the remaining ids of the cell: if the first id drops from 3 to 1, the next starts
// at 1. An id without any piece is left out, so the result can be shorter than the id list.
cocos2d::Vector<MapTileTerrain*> MapLayer::createTerrainSprites(const std::string& name, const std::vector<int>& terrainIds, int category,
                                                                const cocos2d::Vec2& cell) const
{
  cocos2d::Vector<MapTileTerrain*> pieces;
  for (int id : terrainIds) {
    MapTileTerrain* piece = MapTileTerrain::create(name, id, category);
    while (!piece && category > 1) {
      piece = MapTileTerrain::create(name, id, --category);
    }
    if (piece) {
      piece->setCoordinate(cell, tileSize);
      pieces.pushBack(piece);
    }
  }
  return pieces;
}

// Replaces the pieces of a cell only when they differ from those shown. The duration is not used;
// fades take kTerrainFade. A tile without terrain ids returns early and leaves the shown pieces as
// they are.
void MapLayer::updateTerrain(TileData* tile, bool animate, float /*duration*/)
{
  // The special floor's scene draws its own ground.
  if (model()->gameState().inSpecialFloorScene()) {
    return;
  }
  const cocos2d::Vec2 cell = tile->getCell();
  const std::pair<int, int> key = terrainKey(cell);
  if (tile->terrainIds.empty()) {
    if (tile->backRoomType == 0) {
      cocos2d::log("tile %s has no terrain IDs", cellKey(cell).c_str());
    }
    return;
  }
  cocos2d::Vector<MapTileTerrain*> fresh = createTerrainSprites(mapName, tile->terrainIds, tile->category, cell);
  // Piece i goes into batch i, so pieces beyond the number of batches are remembered in
  // terrainSprites but not drawn.
  const size_t layers = std::min(static_cast<size_t>(fresh.size()), static_cast<size_t>(terrainBatches.size()));
  auto shown = terrainSprites.find(key);
  if (shown != terrainSprites.end()) {
    const cocos2d::Vector<MapTileTerrain*>& old = shown->second;
    // Comparing the sizes first also keeps old.at(i) in range in the loop below.
    bool changed = old.size() != fresh.size();  // a longer or shorter list is a change too
    for (ssize_t i = 0; i < fresh.size() && !changed; ++i) {
      changed = !fresh.at(i)->isSameTerrain(old.at(i));
    }
    if (!changed) {
      return;
    }
    for (MapTileTerrain* piece : old) {
      if (animate) {
        // The old piece stays for as long as the new one takes to fade in over it, so no gap shows
        // in the ground.
        piece->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kTerrainFade), cocos2d::RemoveSelf::create(), nullptr));
      } else {
        piece->removeFromParent();
      }
    }
  }
  for (size_t i = 0; i < layers; ++i) {
    MapTileTerrain* piece = fresh.at(static_cast<ssize_t>(i));
    piece->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    piece->setPosition(cellCentre(cell));
    terrainBatches.at(static_cast<ssize_t>(i))->addChild(piece);
    // Only a replaced piece fades in; in a cell that had none it appears at once.
    if (animate && shown != terrainSprites.end()) {
      piece->setOpacity(0);
      piece->runAction(cocos2d::FadeIn::create(kTerrainFade));
    }
  }
  // Stored only now because old refers into this entry and shown was tested in the loop above.
  terrainSprites[key] = fresh;
  // New pieces need the cover that already lies on the cell, and it is worked out from their
  // bounding boxes, so they must be in position first.
  applyCover(cell, fresh);
}

namespace {

// The part of a cell (shares of its width and height) no closed corner hides, when it is one box.
bool uncoveredPart(int closed, cocos2d::Rect& part)
{
  using Fog = WarShadowLayer;
  // The corners are bit flags. Both bottom corners closed leave the upper half, which starts at
  // 0.5 of the height; three closed corners leave the quarter at the open one. Two diagonally
  // opposite corners also reach the default, since what they leave open is not one box.
  switch (closed) {
    case Fog::kBottomLeft | Fog::kBottomRight: part = cocos2d::Rect(0, 0.5f, 1, 0.5f); return true;
    case Fog::kTopLeft | Fog::kTopRight: part = cocos2d::Rect(0, 0, 1, 0.5f); return true;
    case Fog::kBottomLeft | Fog::kTopLeft: part = cocos2d::Rect(0.5f, 0, 0.5f, 1); return true;
    case Fog::kBottomRight | Fog::kTopRight: part = cocos2d::Rect(0, 0, 0.5f, 1); return true;
    case Fog::kAllCorners & ~Fog::kBottomLeft: part = cocos2d::Rect(0, 0, 0.5f, 0.5f); return true;
    case Fog::kAllCorners & ~Fog::kBottomRight: part = cocos2d::Rect(0.5f, 0, 0.5f, 0.5f); return true;
    case Fog::kAllCorners & ~Fog::kTopLeft: part = cocos2d::Rect(0, 0.5f, 0.5f, 0.5f); return true;
    case Fog::kAllCorners & ~Fog::kTopRight: part = cocos2d::Rect(0.5f, 0.5f, 0.5f, 0.5f); return true;
    default: return false;  // none, all, or an L: nothing to cut
  }
}

}  // namespace

void MapLayer::applyCover(const cocos2d::Vec2& cell, const cocos2d::Vector<MapTileTerrain*>& pieces) const
{
  // Without a cover test the cell counts as open, so its pieces are shown whole.
  const int closed = coverTest ? coverTest(cell) : 0;
  const cocos2d::Rect cellBox(cell.x * tileSize.width, cell.y * tileSize.height, tileSize.width, tileSize.height);
  cocos2d::Rect part;
  const bool cut = uncoveredPart(closed, part);
  for (MapTileTerrain* piece : pieces) {
    // Only an upright piece within its cell is wholly under the cover.
    const cocos2d::Rect box = piece->getBoundingBox();
    // The 0.01 absorbs rounding in the box. A piece that reaches into a neighbouring cell is not
    // hidden or trimmed, because the cover of this cell says nothing about the part outside.
    const bool inside = box.getMinX() >= cellBox.getMinX() - 0.01f && box.getMaxX() <= cellBox.getMaxX() + 0.01f &&
                        box.getMinY() >= cellBox.getMinY() - 0.01f && box.getMaxY() <= cellBox.getMaxY() + 0.01f;
    // The conversion below is a plain shift and scale, which holds only without skew, rotation or
    // mirroring. The size test prevents a division by zero.
    const bool upright = piece->getRotationSkewX() == 0 && piece->getRotationSkewY() == 0 && piece->getScaleX() > 0 && piece->getScaleY() > 0 &&
                         box.size.width > 0 && box.size.height > 0;
    // Set in both directions, so a piece hidden earlier returns when a corner opens.
    piece->setVisible(!(inside && closed == WarShadowLayer::kAllCorners));
    if (!inside || !upright || !cut) {
      // Drops a trim left from an earlier state of the cover.
      piece->clearDrawnPart();
      continue;
    }
    // The uncovered part of the cell in the piece's own content.
    const cocos2d::Size content = piece->getContentSize();
    const float sx = content.width / box.size.width;
    const float sy = content.height / box.size.height;
    const float x = cellBox.getMinX() + part.getMinX() * cellBox.size.width;
    const float y = cellBox.getMinY() + part.getMinY() * cellBox.size.height;
    // Example: a piece with content 40 wide fills a cell 80 wide that starts at 160, so sx is 0.5.
    // If the right half is open, x is 200, and the drawn part starts at (200 - 160) * 0.5 = 20 and
    // is 0.5 * 80 * 0.5 = 20 wide.
    piece->setDrawnPart(cocos2d::Rect((x - box.getMinX()) * sx, (y - box.getMinY()) * sy, part.size.width * cellBox.size.width * sx,
                                      part.size.height * cellBox.size.height * sy));
  }
}

// Cells without an entry are skipped; they get their cover from updateTerrain when their terrain
// is placed.
void MapLayer::coverChanged(const std::vector<cocos2d::Vec2>& cells)
{
  for (const cocos2d::Vec2& cell : cells) {
    const auto found = terrainSprites.find(terrainKey(cell));
    if (found != terrainSprites.end()) {
      applyCover(cell, found->second);
    }
  }
}

void MapLayer::coverChangedEverywhere()
{
  for (const auto& [key, pieces] : terrainSprites) {
    // A cell whose ids gave no piece has an empty entry, and at(0) needs at least one element.
    if (!pieces.empty()) {
      applyCover(pieces.at(0)->getCell(), pieces);
    }
  }
}

// Returns a copy of the list, empty for a cell without terrain. The copy retains its pieces, so
// they outlive a later replacement while the caller holds it.
cocos2d::Vector<MapTileTerrain*> MapLayer::getTerrainAt(const cocos2d::Vec2& cell) const
{
  const auto found = terrainSprites.find(terrainKey(cell));
  return found == terrainSprites.end() ? cocos2d::Vector<MapTileTerrain*>() : found->second;
}

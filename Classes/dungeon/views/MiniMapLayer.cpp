/*
 * Turns a floor's tiles into sprites: setMapData rebuilds two sprite batches, one for terrain and
 * one for icons, and drawTile later replaces the sprites of a single cell. Two maps keyed by cell
 * point at the sprites, while the batches own them, so map entries and batch children have to be
 * dropped together. The cover test affects terrain only; icons are drawn whatever it answers. The
 * back room's icon is kept outside the maps, with a reference of its own, and follows two flags.
 */
#include "dungeon/views/MiniMapLayer.h"

#include "dungeon/views/MapCulling.h"

#include "actors/MonsterBase.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "monsters/MonsterIdLists.h"
#include "dungeon/model/TileData.h"

#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_set>

namespace {

constexpr const char* kIconSheet = "ui_minimap";
// Above the icon batch at 1 and the terrain batch at 0, so the hero's marker is never hidden by
// either.
constexpr int kHeroZ = 5;
constexpr int kMonsterHiddenState = 0;

// A null shown means the cell has no icon of its own.
struct Icon {
  const char* shown;
  const char* triggered;  // null: not drawn once triggered
};

// The icon of an occupied cell, or none; monsters and events are decided by the caller.
Icon iconOfOccupant(int occupyType, int id)
{
  switch (occupyType) {
    case OCCUPY_ITEM:
      if (id == 2001) return {"ui_icon_minimap_item.png", "ui_icon_minimap_item_disable.png"};
      if (id == 2002) return {"ui_icon_minimap_material.png", "ui_icon_minimap_material_disable.png"};
      if (id == 2003) return {"ui_icon_minimap_chest.png", "ui_icon_minimap_chest_disable.png"};
      // Has to be tested before the range below, which would also match 2007 and give it the plain
      // golden chest.
      if (id == 2007) return {"ui_icon_minimap_petgoldenchest.png", "ui_icon_minimap_chest_disable.png"};
      // Every other id above 2003 lands here, so 2005 is a golden chest; 2000 falls through to no
      // icon.
      if (id > 2003) return {"ui_icon_minimap_goldenchest.png", "ui_icon_minimap_chest_disable.png"};
      return {nullptr, nullptr};
    case OCCUPY_COIN: return {"ui_icon_minimap_coin.png", nullptr};
    case OCCUPY_RUNE: {
      static const char* const kRunes[] = {"ui_icon_minimap_runelife.png", "ui_icon_minimap_runemp.png", "ui_icon_minimap_runeatk.png",
                                           "ui_icon_minimap_runedef.png", "ui_icon_minimap_runeint.png"};
      // The range check guards the array index: 4003 gives index 2, the attack rune, while 4006
      // gives no icon.
      return id >= 4001 && id <= 4005 ? Icon{kRunes[id - 4001], nullptr} : Icon{nullptr, nullptr};
    }
    case OCCUPY_NPC:
      if (id >= 6001 && id <= 7000) return {"ui_icon_minimap_shop.png", nullptr};
      if (id >= 9000 && id <= 110000) return {"ui_icon_minimap_blacksmith.png", nullptr};
      return {nullptr, nullptr};
    case OCCUPY_GOLDEN_TOUCH: return {"ui_icon_minimap_golditem.png", "ui_icon_minimap_golditem_disable.png"};
    case OCCUPY_ENCHANT: return {"ui_icon_minimap_enchant.png", nullptr};
    case OCCUPY_EXPLORER: return {"ui_icon_minimap_blacksmith.png", nullptr};
    case OCCUPY_FISH_POND: return {"ui_icon_minimap_fishpond.png", nullptr};
    case OCCUPY_STORY: return {"ui_icon_minimap_story.png", nullptr};
    case OCCUPY_ARCHIVE: return {"ui_icon_minimap_archive.png", "ui_icon_minimap_archive_disable.png"};
    case OCCUPY_RELICT: return {"ui_icon_minimap_relict.png", "ui_icon_minimap_relict_disable.png"};
    case OCCUPY_ESSENCE: {
      static const char* const kEssences[] = {"ui_icon_minimap_essence01.png", "ui_icon_minimap_essence02.png", "ui_icon_minimap_essence03.png",
                                              "ui_icon_minimap_essence04.png", "ui_icon_minimap_essence05.png"};
      return id >= 4101 && id <= 4105 ? Icon{kEssences[id - 4101], nullptr} : Icon{nullptr, nullptr};
    }
    default: return {nullptr, nullptr};
  }
}

// Ordinary monsters are answered from the id alone. Only chest and hidden monsters need the live
// monster on the cell, because their icon depends on its state; when none is found there, nothing
// is drawn.
std::string monsterIcon(const TileData& tile)
{
  const int id = tile.objectID;
  const bool chest = MonsterIdLists::isChestMonster(id);
  if (!chest && !MonsterIdLists::isHiddenMonster(id)) return "ui_icon_minimap_monster.png";
  MonsterBase* monster = GameLogic::getInstance()->getMonsterAtCell(tile.getCell());
  if (!monster) return {};
  const bool hidden = monster->getMonsterState() == kMonsterHiddenState;
  if (!hidden) return "ui_icon_minimap_monster.png";
  // Still in the hidden state: a chest monster passes for a golden chest, a hidden monster shows
  // nothing.
  return chest ? "ui_icon_minimap_goldenchest.png" : std::string();
}

// The table is keyed by the id written as decimal text. A missing row, a row that is not a map or
// a row without the icon column gives an empty name, which draws nothing.
std::string eventIcon(int id)
{
  const cocos2d::ValueMap& events = MapManager::getInstance()->getTables().vornEvent;
  const auto entry = events.find(std::to_string(id));
  if (entry == events.end() || entry->second.getType() != cocos2d::Value::Type::MAP) return {};
  const cocos2d::ValueMap& row = entry->second.asValueMap();
  const auto icon = row.find("mini_obj");
  return icon == row.end() ? std::string() : icon->second.asString() + ".png";
}

}  // namespace

HeroIndicator* HeroIndicator::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) HeroIndicator(), [](HeroIndicator* object) { return object->init(); });
}

bool HeroIndicator::init()
{
  if (!cocos2d::Node::init()) return false;
  auto* marker = cocos2d::Sprite::createWithSpriteFrameName("ui_icon_minimap_hero.png");
  if (!marker) return false;
  // The node takes the marker's size so that a centred anchor puts the marker's middle on the
  // cell's point, and so that the layer can work out a scale from it.
  setContentSize(marker->getContentSize());
  marker->setPosition(marker->getContentSize().width / 2, marker->getContentSize().height / 2);
  addChild(marker, kHeroZ);
  return true;
}

MiniMapLayer* MiniMapLayer::create(MapData* data, const cocos2d::Size& cellSize, MiniMapType type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MiniMapLayer(), [&](MiniMapLayer* object) { return object->initWithMapData(data, cellSize, type); });
}

MiniMapLayer::~MiniMapLayer()
{
  // Balances the retain in refreshBackRoomIcon; the other sprites are held by their parents alone.
  if (_backRoomIcon) _backRoomIcon->release();
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  cache->removeSpriteFramesFromFile(std::string(kIconSheet) + ".plist");
  cache->removeSpriteFramesFromFile(_sheetName + ".plist");
}

bool MiniMapLayer::initWithMapData(MapData* data, const cocos2d::Size& cellSize, MiniMapType type)
{
  if (!cocos2d::LayerColor::initWithColor(cocos2d::Color4B(0, 0, 0, 0))) return false;
  _cellSize = cellSize;
  _type = type;
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  // The frames must be cached before the marker and the tiles are created, since both look them up
  // by name.
  cache->addSpriteFramesWithFile(std::string(kIconSheet) + ".plist");
  cache->addSpriteFramesWithFile(_sheetName + ".plist");
  _heroIndicator = HeroIndicator::create();
  if (_heroIndicator) {
    _heroIndicator->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    addChild(_heroIndicator, kHeroZ);
    if (_type == MINIMAP_SMALL) {
      const cocos2d::Size size = _heroIndicator->getContentSize();
      // On the small map the marker spans one and a half cells: with cells 10 wide and a marker 30
      // wide the scale is 1.5 * 10 / 30 = 0.5. The big map keeps the marker's own size.
      _heroIndicator->setScaleX(1.5f * _cellSize.width / size.width);
      _heroIndicator->setScaleY(1.5f * _cellSize.height / size.height);
    }
  }
  setMapData(data);
  return true;
}

// Safe to call again for another floor: everything of the old one is dropped first, except the
// hero's marker and the two back room flags. A null floor leaves a zero size and empty batches.
void MiniMapLayer::setMapData(MapData* data)
{
  _mapData = data;
  _mapSize = data ? cocos2d::Size(static_cast<float>(data->width), static_cast<float>(data->height)) : cocos2d::Size::ZERO;
  setContentSize(cocos2d::Size(_mapSize.width * _cellSize.width, _mapSize.height * _cellSize.height));
  // A starting capacity of a quarter of the cells, 400 for a floor of 40 by 40; the lower bound of
  // 1 covers a floor without size.
  const auto capacity = static_cast<ssize_t>(std::max(1.0f, _mapSize.width * _mapSize.height / 4.0f));
  // Emptied along with the batch, whose removal can free the sprites these entries point at.
  _tileSprites.clear();
  if (_tileBatch) _tileBatch->removeFromParent();
  _tileBatch = cocos2d::SpriteBatchNode::create(_sheetName + ".pvr.ccz", capacity);
  if (_tileBatch) {
    _tileBatch->setCullGrid(MapCulling::kCellsPerSquare * _cellSize.width);  // tiles keep their cells
    // The small map's cells are many and tiny: one command for the batch.
    _tileBatch->setDrawnAsOne(_type == MINIMAP_SMALL);
    addChild(_tileBatch);
  }
  _iconSprites.clear();
  if (_backRoomIcon) {
    // The icon is a child of the old icon batch, so it is dropped here and built anew in the new
    // batch at the end.
    _backRoomIcon->removeFromParent();
    _backRoomIcon->release();
    _backRoomIcon = nullptr;
  }
  if (_iconBatch) _iconBatch->removeFromParent();
  _iconBatch = cocos2d::SpriteBatchNode::create(std::string(kIconSheet) + ".pvr.ccz", capacity);
  if (_iconBatch) {
    _iconBatch->setCullGrid(MapCulling::kCellsPerSquare * _cellSize.width);
    _iconBatch->setDrawnAsOne(_type == MINIMAP_SMALL);
    addChild(_iconBatch, 1);
  }
  if (data) drawTiles(data->tiles);
  refreshBackRoomIcon();
}

cocos2d::Vec2 MiniMapLayer::pointOfCell(const cocos2d::Vec2& cell) const
{
  return cocos2d::Vec2(cell.x * _cellSize.width, cell.y * _cellSize.height);
}

// Stretches each axis on its own, so the frame's proportions may change: a 32 by 32 frame in an 8
// by 10 cell is scaled by 0.25 and 0.3125. An empty frame is left alone to avoid dividing by zero.
void MiniMapLayer::fitToCell(cocos2d::Sprite* sprite) const
{
  const cocos2d::Size size = sprite->getContentSize();
  if (size.width > 0 && size.height > 0) {
    sprite->setScaleX(_cellSize.width / size.width);
    sprite->setScaleY(_cellSize.height / size.height);
  }
}

// Only walls, ground and entrances have terrain; an exit is drawn by its stair icon alone.
std::string MiniMapLayer::tileFrameOf(const TileData& tile, const std::string& sheet)
{
  if ((tile.type != TILE_WALL && tile.type != TILE_GROUND && tile.type != TILE_ENTRANCE) || tile.terrainIds.empty()) return {};
  char name[64];
  // The first terrain id is padded to two digits and followed by a fixed 1: id 7 on sheet
  // "map-small" gives "map-small-071.png".
  std::snprintf(name, sizeof name, "%s-%02d1.png", sheet.c_str(), tile.terrainIds.front());
  return name;
}

// Starts from the stair icon on an exit and lets the occupant override it. Monsters and events
// replace it even with an empty name; an occupant type without an icon of its own leaves it in
// place.
std::string MiniMapLayer::iconOfTile(const TileData& tile)
{
  std::string icon = tile.type == TILE_EXIT ? "ui_icon_minimap_stair.png" : "";
  bool showWhenTriggered = false;
  switch (tile.occupyType) {
    case OCCUPY_MONSTER:
    case OCCUPY_EVENT_MONSTER: icon = monsterIcon(tile); break;
    case OCCUPY_EVENT_DIALOGUE: icon = eventIcon(tile.objectID); break;
    default: {
      const Icon own = iconOfOccupant(tile.occupyType, tile.objectID);
      if (own.shown) {
        icon = tile.isTriggered && own.triggered ? own.triggered : own.shown;
        showWhenTriggered = own.triggered != nullptr;
      } else if (tile.occupyType == OCCUPY_ITEM || tile.occupyType == OCCUPY_RUNE || tile.occupyType == OCCUPY_NPC ||
                 tile.occupyType == OCCUPY_ESSENCE) {
        icon.clear();  // an id the table does not know draws nothing
      }
      break;
    }
  }
  // A triggered tile keeps an icon only if its occupant has a triggered version: an opened chest
  // 2003 shows its disabled icon, while a taken coin shows nothing.
  return tile.isTriggered && !showWhenTriggered ? std::string() : icon;
}

// Can be repeated for a cell whose tile has changed: the old terrain and icon sprites are taken
// out before new ones go in, so a cell never holds two of either.
void MiniMapLayer::drawTile(TileData* tile)
{
  if (!tile || tile->type == TILE_NONE) return;
  const cocos2d::Vec2 cell = tile->getCell();
  const std::string frame = tileFrameOf(*tile, _sheetName);
  const std::string icon = iconOfTile(*tile);
  if (auto old = _tileSprites.find(cell); old != _tileSprites.end()) {
    old->second->removeFromParent();
    _tileSprites.erase(old);
  }
  if (!frame.empty() && _tileBatch) {
    auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
    fitToCell(sprite);
    sprite->setPosition(pointOfCell(cell));
    _tileBatch->addChild(sprite);
    _tileSprites[cell] = sprite;
    // A new sprite starts visible, so the cover has to be applied again on every redraw.
    applyCover(cell, sprite);
  }
  if (auto old = _iconSprites.find(cell); old != _iconSprites.end()) {
    old->second->removeFromParent();
    _iconSprites.erase(old);
  }
  if (!icon.empty() && _iconBatch) {
    auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(icon);
    sprite->setPosition(pointOfCell(cell));
    // The big map leaves icons at their own size, which may be larger or smaller than a cell.
    if (_type == MINIMAP_SMALL) fitToCell(sprite);
    _iconBatch->addChild(sprite);
    _iconSprites[cell] = sprite;
  }
}

void MiniMapLayer::drawTiles(const std::vector<TileData*>& tiles)
{
  std::unordered_set<const TileData*> drawn;
  drawn.reserve(tiles.size());
  for (TileData* tile : tiles) {
    if (drawn.insert(tile).second) drawTile(tile);
  }
}

// A tile fills its cell exactly, so the cell's cover hides all of it.
void MiniMapLayer::applyCover(const cocos2d::Vec2& cell, cocos2d::Sprite* tile) const
{
  // Without a cover test every tile is visible.
  tile->setVisible(!(_coverTest && _coverTest(cell)));
}

// Cells without a terrain sprite are skipped, so the list may name cells that are void or off the
// floor.
void MiniMapLayer::coverChanged(const std::vector<cocos2d::Vec2>& cells)
{
  for (const cocos2d::Vec2& cell : cells) {
    if (const auto found = _tileSprites.find(cell); found != _tileSprites.end()) applyCover(cell, found->second);
  }
}

// Needed after a new cover test is set, because setting it does not re-examine tiles already
// drawn.
void MiniMapLayer::coverChangedEverywhere()
{
  for (const auto& [cell, tile] : _tileSprites) applyCover(cell, tile);
}

void MiniMapLayer::setShowAll(bool showAll)
{
  _showAll = showAll;
  refreshBackRoomIcon();
}

void MiniMapLayer::setBackRoomMarkerVisible(bool visible)
{
  _backRoomMarker = visible;
  refreshBackRoomIcon();
}

// Either flag is enough to show the icon; with both off it is hidden but kept. Otherwise it is
// rebuilt, provided the entrance tile exists and its back room type is 1.
void MiniMapLayer::refreshBackRoomIcon()
{
  if (!_showAll && !_backRoomMarker) {
    if (_backRoomIcon) _backRoomIcon->setVisible(false);
    return;
  }
  if (!_mapData || !_iconBatch) return;
  const TileData* entrance = _mapData->tileAt(static_cast<int>(_mapData->backRoomEntrance.x), static_cast<int>(_mapData->backRoomEntrance.y));
  if (!entrance || entrance->backRoomType != 1) return;
  if (_backRoomIcon) {
    // The layer's own reference keeps the sprite alive through the removal, so the release has to
    // come second.
    _backRoomIcon->removeFromParent();
    _backRoomIcon->release();
  }
  _backRoomIcon = cocos2d::Sprite::createWithSpriteFrameName("ui_icon_minimap_backroom.png");
  // Keeps the pointer valid whatever happens to the batch; each retain is matched by a release
  // here, in setMapData or in the destructor.
  _backRoomIcon->retain();
  _iconBatch->addChild(_backRoomIcon);
  _backRoomIcon->setVisible(true);
  _backRoomIcon->setPosition(pointOfCell(_mapData->backRoomEntrance));
  if (_type == MINIMAP_SMALL) fitToCell(_backRoomIcon);
}

void MiniMapLayer::setHeroCell(const cocos2d::Vec2& cell)
{
  if (_heroIndicator) _heroIndicator->setPosition(pointOfCell(cell));
}

// Finds occupant and stair icons only, not the back room's. The sprite is good until its cell is
// redrawn or a floor is bound.
cocos2d::Sprite* MiniMapLayer::getIconAtCell(const cocos2d::Vec2& cell) const
{
  const auto found = _iconSprites.find(cell);
  return found == _iconSprites.end() ? nullptr : found->second;
}

cocos2d::Sprite* MiniMapLayer::getTileSpriteAtCell(const cocos2d::Vec2& cell) const
{
  const auto found = _tileSprites.find(cell);
  return found == _tileSprites.end() ? nullptr : found->second;
}

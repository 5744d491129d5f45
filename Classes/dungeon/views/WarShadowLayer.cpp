#include "dungeon/views/WarShadowLayer.h"

#include "dungeon/views/MapCulling.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPieces = 16;
constexpr int kOpenPiece = 15;
// No corner open: the piece is solid black and hides what is under it.
constexpr int kClosedPiece = 0;
constexpr cocos2d::Color4B kClosedColour(0, 0, 0, 255);

// A piece is black, a quarter as opaque for each of its closed corners (open bits clear).
cocos2d::Color4B pieceColour(int total)
{
  const int closed = 4 - __builtin_popcount(static_cast<unsigned>(total));
  return cocos2d::Color4B(0, 0, 0, static_cast<GLubyte>((255 * closed + 2) / 4));
}

std::string baseNameOf(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

WarShadowLayer* WarShadowLayer::create(const std::string& name, const cocos2d::Size& gridSize, const cocos2d::Size& cellSize,
                                       const cocos2d::Vec2& origin, const cocos2d::Size& windowSize)
{
  return cocos2d::autoreleaseIfInit(new WarShadowLayer(), [&](WarShadowLayer* object) { return object->init(name, gridSize, cellSize, origin, windowSize); });
}

WarShadowLayer::~WarShadowLayer()
{
  cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistName);
}

bool WarShadowLayer::init(const std::string& name, const cocos2d::Size& gridSize, const cocos2d::Size& cells, const cocos2d::Vec2& origin,
                          const cocos2d::Size& window)
{
  if (!cocos2d::LayerColor::initWithColor(cocos2d::Color4B(0, 0, 0, 0), gridSize.width * cells.width, gridSize.height * cells.height)) {
    return false;
  }
  textureName = name;
  cellSize = cells;
  records = FogGrid(cocos2d::Size(0, 0), origin);
  const std::string base = baseNameOf(name);
  plistName = base + ".plist";
  textureFile = base + ".pvr.ccz";
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(plistName);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      char frame[128];
      std::snprintf(frame, sizeof frame, "%s_%d.png", base.c_str(), j * 4 + i);
      if (cocos2d::SpriteFrame* piece = cache->getSpriteFrameByName(frame)) {
        shadowFrames.pushBack(piece);
      }
    }
  }
  if (shadowFrames.size() == kPieces) {
    batchNode = cocos2d::SpriteBatchNode::createWithTexture(shadowFrames.at(0)->getTexture(),
                                                            static_cast<ssize_t>(gridSize.width * gridSize.height / 4));
  }
  if (!batchNode) {
    shadowFrames.clear();  // without the sheet the records are kept but nothing is drawn
  } else {
    batchNode->getTexture()->setAliasTexParameters();
    // The pieces keep their cells: a frame looks only at those near the screen.
    batchNode->setCullGrid(MapCulling::kCellsPerSquare * cellSize.width);
    // Each piece covers its own cell: closed and see-through pieces take a draw each, however
    // they alternate.
    batchNode->setChildrenTile(true);
    addChild(batchNode);
  }
  setWindowSize(window);
  resetGrid(gridSize);
  return true;
}

void WarShadowLayer::setExtensionEnabled(bool enabled)
{
  extensionEnabled = enabled;
  if (!enabled || extensionSprite || !batchNode) {
    return;
  }
  extensionSprite = cocos2d::Sprite::createWithSpriteFrameName("war_shadow_extension.png");
  if (!extensionSprite) {
    return;
  }
  const cocos2d::Size border = extensionSprite->getContentSize();
  extensionSprite->setAnchorPoint(cocos2d::Vec2::ZERO);
  extensionSprite->setPosition(batchNode->getPosition().x - (border.width - records.getGridSize().width * cellSize.width) / 2,
                               batchNode->getPosition().y - (border.height - records.getGridSize().height * cellSize.height) / 2);
  addChild(extensionSprite);
}

cocos2d::Sprite* WarShadowLayer::addFogSprite(int x, int y)
{
  cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrame(shadowFrames.at(kClosedPiece));
  fogBlend = sprite->getBlendFunc();
  sprite->setBlendFunc(isWindowMode() ? fogBlend : cocos2d::BlendFunc::DISABLE);
  sprite->setFlatColour(kClosedColour);
  sprite->setOpaque(true);
  // Pieces cover one cell whatever size the sheet draws them at.
  const cocos2d::Size piece = sprite->getContentSize();
  sprite->setScale(cellSize.width / piece.width, cellSize.height / piece.height);
  batchNode->addChild(sprite);
  sprite->setPosition(cocos2d::Vec2((static_cast<float>(x) + 0.5f) * cellSize.width, (static_cast<float>(y) + 0.5f) * cellSize.height));
  return sprite;
}

void WarShadowLayer::setWindowSize(const cocos2d::Size& size)
{
  windowSize = size;
  setContentSize(cocos2d::Size(size.width * cellSize.width, size.height * cellSize.height));
  shadowSprites.clear();
  if (!batchNode) {
    resetShownTotals();
    return;
  }
  batchNode->removeAllChildren();
  // A window's pieces are few and small: one command for them all.
  batchNode->setDrawnAsOne(isWindowMode());
  for (int r = 0; r < static_cast<int>(size.height); ++r) {
    for (int c = 0; c < static_cast<int>(size.width); ++c) {
      shadowSprites.push_back(addFogSprite(c, r));
    }
  }
  resetShownTotals();
}

void WarShadowLayer::resetGrid(const cocos2d::Size& size)
{
  records.resetGrid(size);
  if (!batchNode) {
    return;
  }
  if (isWindowMode()) {
    batchNode->setPosition(cocos2d::Vec2::ZERO);
    return;
  }
  setContentSize(cocos2d::Size(size.width * cellSize.width, size.height * cellSize.height));
  batchNode->removeAllChildren();
  shadowSprites.clear();
  batchNode->setPosition(cocos2d::Vec2(records.getOrigin().x * cellSize.width, records.getOrigin().y * cellSize.height));
  for (int y = 0; y < records.gridHeight(); ++y) {
    for (int x = 0; x < records.gridWidth(); ++x) {
      shadowSprites.push_back(addFogSprite(x, y));
    }
  }
  resetShownTotals();
}

void WarShadowLayer::resetShownTotals() { shownTotals.assign(shadowSprites.size(), kClosedPiece); }

void WarShadowLayer::resetShadow()
{
  records.resetShadow();
  if (!isWindowMode()) {
    std::vector<int> all;
    all.reserve(records.getShadowTiles().size());
    for (const auto& record : records.getShadowTiles()) {
      refreshShadowSprite(record.pos, record);
      all.push_back(static_cast<int>(all.size()));
    }
    tellCoverChanged(all);
  }
  if (extensionEnabled && extensionSprite) {
    extensionSprite->setVisible(true);
  }
}

void WarShadowLayer::redrawRecords(const std::vector<int>& indices)
{
  if (isWindowMode()) {
    return;  // the window is redrawn once per move
  }
  for (int index : indices) {
    const ShadowTileData& record = records.getShadowTiles()[static_cast<size_t>(index)];
    refreshShadowSprite(record.pos, record);
  }
  tellCoverChanged(indices);
}

// A piece sits on the corner that four map cells share: the cell at its fog cell and the three
// below and to the left of it.
void WarShadowLayer::tellCoverChanged(const std::vector<int>& indices) const
{
  if (!coverListener || indices.empty()) {
    return;
  }
  // Pieces side by side share map cells: each is named once, marked on a grid one wider and
  // higher than the pieces' (their cells reach one below and to the left).
  const int columns = records.gridWidth() + 1;
  const size_t marks = static_cast<size_t>(columns) * static_cast<size_t>(records.gridHeight() + 1);
  if (toldMarks.size() != marks || ++toldPass == 0) {
    toldMarks.assign(marks, 0);
    toldPass = 1;
  }
  std::vector<cocos2d::Vec2> mapCells;
  mapCells.reserve(indices.size() * 4);
  const cocos2d::Vec2& origin = records.getOrigin();
  for (int index : indices) {
    const cocos2d::Vec2& piece = records.getShadowTiles()[static_cast<size_t>(index)].pos;
    for (int dy = -1; dy <= 0; ++dy) {
      for (int dx = -1; dx <= 0; ++dx) {
        const size_t mark = static_cast<size_t>((static_cast<int>(piece.y) + dy + 1) * columns + static_cast<int>(piece.x) + dx + 1);
        if (mark < marks && toldMarks[mark] != toldPass) {
          toldMarks[mark] = toldPass;
          mapCells.emplace_back(piece.x + origin.x + static_cast<float>(dx), piece.y + origin.y + static_cast<float>(dy));
        }
      }
    }
  }
  coverListener(mapCells);
}

int WarShadowLayer::closedCornersOf(const cocos2d::Vec2& mapCell) const
{
  if (!batchNode) {
    return 0;
  }
  // The sprites show what they were last drawn with: in a window a closed one is opaque; on the
  // whole grid a shown piece whose record is closed.
  const bool window = isWindowMode();
  const int columns = window ? static_cast<int>(windowSize.width) : records.gridWidth();
  const int rows = window ? static_cast<int>(windowSize.height) : records.gridHeight();
  int x = static_cast<int>(mapCell.x - records.getOrigin().x);
  int y = static_cast<int>(mapCell.y - records.getOrigin().y);
  if (window) {
    const cocos2d::Vec2 first = windowFirstCell();
    x -= static_cast<int>(first.x);
    y -= static_cast<int>(first.y);
  }
  const std::vector<ShadowTileData>& tiles = records.getShadowTiles();
  int closed = 0;
  for (int dy = 0; dy <= 1; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      const int c = x + dx;
      const int r = y + dy;
      const size_t index = static_cast<size_t>(r * columns + c);
      if (c < 0 || r < 0 || c >= columns || r >= rows || index >= shownTotals.size()) {
        continue;
      }
      const bool corner = window ? shownTotals[index] == kClosedPiece
                                 : shownTotals[index] != kOpenPiece && tiles[index].getTotal() == kClosedPiece;
      if (corner) {
        closed |= 1 << (dy * 2 + dx);
      }
    }
  }
  return closed;
}

void WarShadowLayer::setCellOpen(const cocos2d::Vec2& fogCell, bool open) { redrawRecords(records.setCellOpen(fogCell, open)); }

void WarShadowLayer::openAround(const cocos2d::Vec2& mapCell, int radius) { redrawRecords(records.openAround(mapCell, radius)); }

void WarShadowLayer::openCells(const std::vector<cocos2d::Vec2>& mapCells)
{
  // A sight is mostly open already: only the cells still closed change records and their cover.
  std::vector<cocos2d::Vec2> closed;
  closed.reserve(mapCells.size());
  for (const cocos2d::Vec2& cell : mapCells) {
    if (!isMapCellOpen(cell)) {
      closed.push_back(cell);
    }
  }
  if (!closed.empty()) {
    redrawRecords(records.openCells(closed));
  }
}

// An open map cell is the top right of its own corner record, the top left of the one to its
// right, the bottom right of the one above and the bottom left of the one above and right.
bool WarShadowLayer::isMapCellOpen(const cocos2d::Vec2& mapCell) const
{
  const int x = static_cast<int>(mapCell.x - records.getOrigin().x);
  const int y = static_cast<int>(mapCell.y - records.getOrigin().y);
  const int columns = records.gridWidth();
  const int rows = records.gridHeight();
  if (x < 0 || y < 0 || x >= columns || y >= rows) {
    return true;
  }
  const std::vector<ShadowTileData>& tiles = records.getShadowTiles();
  const auto openAt = [&](int dx, int dy, std::int32_t ShadowTileData::*corner, std::int32_t value) {
    return x + dx >= columns || y + dy >= rows || tiles[static_cast<size_t>((y + dy) * columns + x + dx)].*corner == value;
  };
  return openAt(0, 0, &ShadowTileData::topRight, 4) && openAt(1, 0, &ShadowTileData::topLeft, 8) &&
         openAt(0, 1, &ShadowTileData::bottomRight, 1) && openAt(1, 1, &ShadowTileData::bottomLeft, 2);
}

cocos2d::Vec2 WarShadowLayer::windowFirstCell() const
{
  const cocos2d::Vec2& origin = records.getOrigin();
  return cocos2d::Vec2(static_cast<float>(static_cast<int>(windowCenter.x - windowSize.width / 2 + 1 - origin.x)),
                       static_cast<float>(static_cast<int>(windowCenter.y - windowSize.height / 2 + 1 - origin.y)));
}

// Every map cell with a corner in the windows whose first sprites show these fog cells, each once.
void WarShadowLayer::addWindowCells(const cocos2d::Vec2& before, const cocos2d::Vec2& first, std::vector<cocos2d::Vec2>& mapCells) const
{
  const cocos2d::Vec2& origin = records.getOrigin();
  const int width = static_cast<int>(windowSize.width) + 1;
  const int height = static_cast<int>(windowSize.height) + 1;
  const auto inWindow = [&](const cocos2d::Vec2& corner, int x, int y) {
    const int left = static_cast<int>(corner.x) - 1;
    const int bottom = static_cast<int>(corner.y) - 1;
    return x >= left && x < left + width && y >= bottom && y < bottom + height;
  };
  const int left = static_cast<int>(std::min(before.x, first.x)) - 1;
  const int right = static_cast<int>(std::max(before.x, first.x)) - 1 + width;
  const int bottom = static_cast<int>(std::min(before.y, first.y)) - 1;
  const int top = static_cast<int>(std::max(before.y, first.y)) - 1 + height;
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      if (inWindow(before, x, y) || inWindow(first, x, y)) {
        mapCells.emplace_back(static_cast<float>(x) + origin.x, static_cast<float>(y) + origin.y);
      }
    }
  }
}

std::vector<char> WarShadowLayer::closedFlags() const
{
  std::vector<char> closed(shownTotals.size());
  for (size_t i = 0; i < shownTotals.size(); ++i) {
    closed[i] = shownTotals[i] == kClosedPiece;
  }
  return closed;
}

void WarShadowLayer::updateWindow(const cocos2d::Vec2& mapCell)
{
  if (!isWindowMode()) {
    return;
  }
  const cocos2d::Vec2 before = windowFirstCell();
  const std::vector<char> closedBefore = closedFlags();
  windowCenter = mapCell;
  const cocos2d::Vec2 first = windowFirstCell();
  const int columns = static_cast<int>(windowSize.width);
  const int rows = static_cast<int>(windowSize.height);
  const std::vector<ShadowTileData>& tiles = records.getShadowTiles();
  const int gridColumns = records.gridWidth();
  const int gridRows = records.gridHeight();
  for (int r = 0; r < rows; ++r) {
    const int y = static_cast<int>(first.y) + r;
    for (int c = 0; c < columns; ++c) {
      const int x = static_cast<int>(first.x) + c;
      const size_t index = static_cast<size_t>(r * columns + c);
      if (x < 0 || y < 0 || x >= gridColumns || y >= gridRows || index >= shownTotals.size()) {
        continue;
      }
      // A sprite already showing its record's piece is left as it is.
      const ShadowTileData& record = tiles[static_cast<size_t>(y * gridColumns + x)];
      if (shownTotals[index] != record.getTotal()) {
        refreshShadowSprite(cocos2d::Vec2(static_cast<float>(c), static_cast<float>(r)), record);
      }
    }
  }
  if (!coverListener) {
    return;
  }
  // Which fog corners of the span of both windows changed between closed and not.
  const std::vector<char> closedAfter = closedFlags();
  const int left = static_cast<int>(std::min(before.x, first.x));
  const int bottom = static_cast<int>(std::min(before.y, first.y));
  const int spanColumns = static_cast<int>(std::max(before.x, first.x)) - left + columns;
  const int spanRows = static_cast<int>(std::max(before.y, first.y)) - bottom + rows;
  const auto closedIn = [&](const std::vector<char>& closed, const cocos2d::Vec2& windowFirst, int x, int y) {
    const int c = x - static_cast<int>(windowFirst.x);
    const int r = y - static_cast<int>(windowFirst.y);
    const size_t index = static_cast<size_t>(r * columns + c);
    return c >= 0 && r >= 0 && c < columns && r < rows && index < closed.size() && closed[index] != 0;
  };
  std::vector<char> changed(static_cast<size_t>(spanColumns) * static_cast<size_t>(spanRows));
  for (int y = 0; y < spanRows; ++y) {
    for (int x = 0; x < spanColumns; ++x) {
      changed[static_cast<size_t>(y * spanColumns + x)] =
          closedIn(closedBefore, before, left + x, bottom + y) != closedIn(closedAfter, first, left + x, bottom + y);
    }
  }
  // The map cells of both windows with a corner among them, those the window left too.
  std::vector<cocos2d::Vec2> mapCells;
  mapCells.reserve(static_cast<size_t>((windowSize.width + 2) * (windowSize.height + 2)));
  addWindowCells(before, first, mapCells);
  const cocos2d::Vec2& origin = records.getOrigin();
  const auto cornerChanged = [&](const cocos2d::Vec2& cell) {
    const int x = static_cast<int>(cell.x - origin.x) - left;
    const int y = static_cast<int>(cell.y - origin.y) - bottom;
    for (int dy = 0; dy <= 1; ++dy) {
      for (int dx = 0; dx <= 1; ++dx) {
        const int cx = x + dx;
        const int cy = y + dy;
        if (cx >= 0 && cy >= 0 && cx < spanColumns && cy < spanRows && changed[static_cast<size_t>(cy * spanColumns + cx)]) {
          return true;
        }
      }
    }
    return false;
  };
  mapCells.erase(std::remove_if(mapCells.begin(), mapCells.end(), [&](const cocos2d::Vec2& cell) { return !cornerChanged(cell); }), mapCells.end());
  if (!mapCells.empty()) {
    coverListener(mapCells);
  }
}

int WarShadowLayer::spriteIndex(const cocos2d::Vec2& spriteCell) const
{
  const float columns = isWindowMode() ? windowSize.width : records.getGridSize().width;
  const int index = static_cast<int>(spriteCell.y * columns + spriteCell.x);
  return index >= 0 && index < static_cast<int>(shadowSprites.size()) ? index : -1;
}

cocos2d::Sprite* WarShadowLayer::getShadowSprite(const cocos2d::Vec2& spriteCell) const
{
  const int index = spriteIndex(spriteCell);
  return index >= 0 ? shadowSprites[static_cast<size_t>(index)] : nullptr;
}

cocos2d::SpriteFrame* WarShadowLayer::getShadowFrame(int n) const
{
  return n >= 0 && n < shadowFrames.size() ? shadowFrames.at(n) : nullptr;
}

void WarShadowLayer::refreshShadowSprite(const cocos2d::Vec2& spriteCell, const ShadowTileData& record)
{
  const int index = spriteIndex(spriteCell);
  if (index < 0) {
    return;
  }
  cocos2d::Sprite* sprite = shadowSprites[static_cast<size_t>(index)];
  const int total = record.getTotal();
  shownTotals[static_cast<size_t>(index)] = total;
  sprite->setVisible(total != kOpenPiece);
  if (total != kOpenPiece) {
    sprite->setSpriteFrame(getShadowFrame(total));
    // The window's pieces are small: a closed one blends as the others do (an opaque texel comes
    // out whole), so the window's fog is one batch rather than one per change of piece kind.
    sprite->setBlendFunc(total == kClosedPiece && !isWindowMode() ? cocos2d::BlendFunc::DISABLE : fogBlend);
    // Over nothing drawn a closed piece repaints the clear colour: the renderer may leave it out.
    // What it hides wholly is not drawn; a see-through piece over nothing drawn changes nothing.
    if (total == kClosedPiece) {
      sprite->setFlatColour(kClosedColour);
      sprite->setOpaque(true);
    } else {
      sprite->setFlatColour(pieceColour(total));
    }
  }
}

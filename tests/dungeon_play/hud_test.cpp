// The dungeon screen's minimaps and status panel on a seeded floor: explored cells and the icons of
// what was seen, the hero marker, redrawn cells, and the bars following health, mana and gold.
#include "../support/TestLanguages.h"
#include "DungeonTestSupport.h"

#include "actors/FloorInteractions.h"
#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/BuffTableNames.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/MapTileTerrain.h"
#include "dungeon/views/MiniMap.h"
#include "dungeon/views/MiniMapLayer.h"
#include "dungeon/views/WarShadowLayer.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <filesystem>

using cocos2d::Vec2;

namespace {

constexpr unsigned long long kSeed = 24;
constexpr int kFogMargin = 5;

bool showsFrame(const cocos2d::Sprite* sprite, const std::string& frame)
{
  cocos2d::SpriteFrame* wanted = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && wanted && sprite->getTexture() == wanted->getTexture() && sprite->getTextureRect().equals(wanted->getRect());
}

// A fog record is open when the cell's own corner piece is.
bool fogOpenAt(const MiniMap* map, const Vec2& cell)
{
  const Vec2 fogCell = cell + Vec2(kFogMargin, kFogMargin);
  return map->getFogLayer()->isInGrid(fogCell) && map->getFogLayer()->getShadowTileData(fogCell).topRight == 4;
}

// The smell buff (effect 206) on the hero while it lives, from a row added to the main buff table.
class SmellBuff {
 public:
  static constexpr int kId = 5099901;
  static constexpr int kEffect = 206;
  SmellBuff()
  {
    const std::string name = bufftables::tableForBuffId(kId);
    const auto list = [](int value) { return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(value)}); };
    cocos2d::ValueMap table = GameController::getInstance()->getConfigTable(name);
    table[std::to_string(kId)] = cocos2d::Value(cocos2d::ValueMap{{"source", cocos2d::Value(0)}, {"timer_type", cocos2d::Value(0)},
                                                                  {"stacking_time", cocos2d::Value(0)}, {"target_type", list(kEffect)},
                                                                  {"target_value", list(0)}, {"target_value2", list(0)},
                                                                  {"target_value3", list(0)}});
    BuffTables::overrideTable(name, table);
    VornBuffManager::getInstance()->addBuff(kId);
  }
  ~SmellBuff()
  {
    VornBuffManager::getInstance()->removeBuff(kId, 0);
    BuffTables::clearOverrides();
  }
  SmellBuff(const SmellBuff&) = delete;
  SmellBuff& operator=(const SmellBuff&) = delete;
};

bool backRoomIconShown(const MiniMap* map)
{
  const cocos2d::Sprite* icon = map->getMapLayer()->getBackRoomIcon();
  return icon && icon->isVisible() && icon->getParent();
}

class DungeonHud : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // A save of its own, so a case run alone finds the game state's tables.
    dungeontest::readyHero();
    enterSeededFloor(kSeed);
  }

  // The game's first floor from the random source seeded so, its scene running and its minimaps made.
  void enterSeededFloor(unsigned long long seed)
  {
    // The English texts, as the game's language folder gives them.
    static const bool english = [] {
      cocos2d::FileUtils::getInstance()->addSearchPath("ResourcesEN");
      return true;
    }();
    (void)english;
    LocalString::reset();
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setUseTempTable(false);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(seed);
    HeroManager* heroes = HeroManager::getInstance();
    heroes->setWhriteToDb(false);
    heroes->resetUseData(1, false);
    GameLogic::getInstance()->installGameState();
    scene = GameLayer::createScene();
    driver.runWithScene(scene);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    data = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(data, nullptr);
    small = layer->getSmallMiniMap();
    ASSERT_NE(small, nullptr);
    if (makeBigMap) {
      big = layer->getBigMiniMap();
      ASSERT_NE(big, nullptr);
    }
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
  }

  void save(const std::string& name)
  {
    driver.step(2);
    EXPECT_TRUE(driver.saveFrame((std::filesystem::temp_directory_path() / name).string()));
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  GameLayer* layer = nullptr;
  MapData* data = nullptr;
  MiniMap* small = nullptr;
  MiniMap* big = nullptr;
  bool makeBigMap = true;
};

// The big map left to be made when a test asks for it.
class DungeonHudBigMapLater : public DungeonHud {
 protected:
  DungeonHudBigMapLater() { makeBigMap = false; }
};

// A floor whose back room's entrance is marked as one and lies under the fog when the hero has
// arrived, from the first seed that makes such a floor.
class DungeonHudBackRoom : public DungeonHud {
 protected:
  static constexpr unsigned long long kSeedsToTry = 60;
  void SetUp() override
  {
    dungeontest::readyHero();
    for (unsigned long long seed = 1; seed <= kSeedsToTry; ++seed) {
      enterSeededFloor(seed);
      if (HasFatalFailure()) return;
      door = data->tileAt(static_cast<int>(data->backRoomEntrance.x), static_cast<int>(data->backRoomEntrance.y));
      if (door && door->backRoomType == 1 && !data->exploredCells.isExplored(door->getCell())) return;
      TearDown();
      // The floor's scene goes before the next one's is made, as its minimaps unload their sheets.
      driver.runWithScene(cocos2d::Scene::create());
      driver.step(2);
    }
    FAIL() << "none of the first " << kSeedsToTry << " seeds makes a floor whose marked back room entrance is out of sight";
  }
  const TileData* door = nullptr;
};

class DungeonHudBackRoomBigMapLater : public DungeonHudBackRoom {
 protected:
  DungeonHudBackRoomBigMapLater() { makeBigMap = false; }
};

}  // namespace

TEST_F(DungeonHud, MiniMapsShowTheExploredCellsAndTheIconsOfWhatWasSeen)
{
  const Vec2 entrance = MapManager::getInstance()->getEntrance();
  int seenMonsters = 0;
  int hiddenMonsters = 0;
  for (TileData* tile : data->tiles) {
    const Vec2 cell = tile->getCell();
    const bool explored = data->exploredCells.isExplored(cell);
    for (MiniMap* map : {small, big}) {
      EXPECT_EQ(fogOpenAt(map, cell), explored) << cell.x << "," << cell.y << " on map " << map->getType();
      // Every ground or wall cell has its terrain piece, named by its first terrain index.
      if ((tile->type == TILE_GROUND || tile->type == TILE_WALL) && !tile->terrainIds.empty()) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "map-small-%02d1.png", tile->terrainIds.front());
        EXPECT_TRUE(showsFrame(map->getMapLayer()->getTileSpriteAtCell(cell), frame)) << cell.x << "," << cell.y << " " << frame;
      }
    }
    const bool plainMonster = tile->occupyType == OCCUPY_MONSTER && tile->objectID < 300000 && !tile->isTriggered;
    if (plainMonster && tile->objectID != 1009 && tile->objectID != 1015) {
      EXPECT_TRUE(showsFrame(small->getIconAtCell(cell), "ui_icon_minimap_monster.png")) << tile->objectID;
      // On the small map an icon is one cell; the big map keeps the frame's 20 points.
      EXPECT_NEAR(small->getIconAtCell(cell)->getBoundingBox().size.width, 10.0f, 0.01f);
      EXPECT_NEAR(big->getIconAtCell(cell)->getBoundingBox().size.width, 20.0f, 0.01f);
      (explored ? seenMonsters : hiddenMonsters) += 1;
    }
  }
  EXPECT_GT(hiddenMonsters, 0) << "the seeded floor keeps monsters under the fog";
  // The hero marker, and the small map centred on the hero's cell.
  EXPECT_EQ(small->getMapLayer()->getHeroIndicator()->getPosition(), Vec2(entrance.x * 10, entrance.y * 10));
  EXPECT_EQ(big->getMapLayer()->getHeroIndicator()->getPosition(), Vec2(entrance.x * 20, entrance.y * 20));
  EXPECT_EQ(small->getMapView()->getContentOffset(), Vec2(-((entrance.x + 0.5f) * 10 - 75), -((entrance.y + 0.5f) * 10 - 75)));

  // Walk along the explored ground until new cells open.
  Vec2 cell = entrance;
  for (int step = 0; step < 40; ++step) {
    bool moved = false;
    for (const Vec2 next : {cell + Vec2(1, 0), cell + Vec2(0, 1), cell + Vec2(0, -1), cell + Vec2(-1, 0)}) {
      const TileData* tile = data->tileAt(static_cast<int>(next.x), static_cast<int>(next.y));
      if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && next.x >= cell.x) {
        cell = next;
        moved = true;
        break;
      }
    }
    if (!moved) break;
    GameLogic::getInstance()->updateHeroCell(cell);
  }
  ASSERT_NE(cell, entrance) << "the hero could walk";
  EXPECT_EQ(small->getMapLayer()->getHeroIndicator()->getPosition(), Vec2(cell.x * 10, cell.y * 10));
  for (const auto& [seen, open] : data->exploredCells) {
    if (open && data->containsCell(static_cast<int>(seen.x), static_cast<int>(seen.y))) {
      ASSERT_TRUE(fogOpenAt(small, seen) && fogOpenAt(big, seen)) << seen.x << "," << seen.y;
    }
  }
  save("vorn_hud_small_map.png");
  layer->openBigMap();
  EXPECT_TRUE(big->isVisible());
  EXPECT_FALSE(small->isVisible());
  save("vorn_hud_big_map.png");
  layer->updateMiniMap();
  EXPECT_FALSE(big->isVisible());
  EXPECT_TRUE(small->isVisible());
  (void)seenMonsters;
}

// The big map is a board round a readable map: no band is drawn across the map's middle.
TEST_F(DungeonHud, TheBigMapsCoverLeavesItsMiddleClear)
{
  layer->openBigMap();
  driver.step(2);
  ASSERT_TRUE(big->isVisible());
  cocos2d::Sprite* cover = big->getCover();
  ASSERT_NE(cover, nullptr);
  const auto frame = [&](std::vector<cocos2d::Color4B>& into, const std::vector<Vec2>& points) {
    driver.step(1);
    into.clear();
    for (const Vec2& point : points) into.push_back(driver.readPixel(point));
  };
  const auto differing = [](const std::vector<cocos2d::Color4B>& a, const std::vector<cocos2d::Color4B>& b) {
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 12;
    return count;
  };
  // The middle half of the view, on a grid of points.
  BetterScrollView* view = big->getMapView();
  const cocos2d::Rect viewBox(view->getParent()->convertToWorldSpace(view->getBoundingBox().origin), view->getViewSize());
  std::vector<Vec2> middle;
  for (float x = viewBox.getMinX() + viewBox.size.width / 4; x <= viewBox.getMaxX() - viewBox.size.width / 4; x += 16) {
    for (float y = viewBox.getMinY() + viewBox.size.height / 4; y <= viewBox.getMaxY() - viewBox.size.height / 4; y += 16) middle.emplace_back(x, y);
  }
  std::vector<cocos2d::Color4B> covered, bare;
  frame(covered, middle);
  cover->setVisible(false);
  frame(bare, middle);
  cover->setVisible(true);
  EXPECT_EQ(differing(covered, bare), 0) << "the cover darkens the map's middle";
  save("vorn_hud_big_map_board.png");
  layer->updateMiniMap();
}

// The zoom button's pressed look is its picture at 1.1, centred over the normal one, in both ways.
TEST_F(DungeonHud, TheZoomButtonsPressedLookIsCentredOverItsPicture)
{
  layer->openBigMap();
  driver.step(2);
  cocos2d::MenuItemSprite* button = big->getZoomButton();
  ASSERT_NE(button, nullptr);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    cocos2d::Node* normal = button->getNormalImage();
    cocos2d::Node* pressed = button->getSelectedImage();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
    const cocos2d::Rect n = normal->getBoundingBox();
    const cocos2d::Rect p = pressed->getBoundingBox();
    EXPECT_NEAR(p.getMidX(), n.getMidX(), 0.01f);
    EXPECT_NEAR(p.getMidY(), n.getMidY(), 0.01f);
    EXPECT_NEAR(p.size.width, 1.1f * n.size.width, 0.01f);
    big->setScaleState(big->getScaleState() == MiniMap::kScaleIn ? MiniMap::kScaleOut : MiniMap::kScaleIn);
  }
}

// The big map's zoom button is a picture on the board, not a board of its own: its corners show the
// board beneath, and its zoomed-in and zoomed-out looks differ where the lens is.
TEST_F(DungeonHud, TheBigMapsZoomButtonIsAPictureOfEachWayNotABoard)
{
  layer->openBigMap();
  driver.step(2);
  ASSERT_TRUE(big->isVisible());
  cocos2d::MenuItemSprite* button = big->getZoomButton();
  ASSERT_NE(button, nullptr);
  const Vec2 origin = button->convertToWorldSpace(Vec2::ZERO);
  const cocos2d::Size size = button->getContentSize();
  const auto look = [&] {
    driver.step(1);
    std::vector<cocos2d::Color4B> pixels;
    for (int y = 0; y < static_cast<int>(size.height); ++y) {
      for (int x = 0; x < static_cast<int>(size.width); ++x) pixels.push_back(driver.readPixel(origin + Vec2(x + 0.5f, y + 0.5f)));
    }
    return pixels;
  };
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  const auto apart = [](const cocos2d::Color4B& a, const cocos2d::Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
  };
  const std::vector<cocos2d::Color4B> zoomedIn = look();
  button->setVisible(false);
  const std::vector<cocos2d::Color4B> bare = look();
  button->setVisible(true);
  int cornerChanged = 0, corners = 0, changed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y * width + x);
      const bool corner = (x < 6 || x >= width - 6) && (y < 6 || y >= height - 6);
      corners += corner;
      cornerChanged += corner && apart(zoomedIn[at], bare[at]);
      changed += apart(zoomedIn[at], bare[at]);
    }
  }
  EXPECT_EQ(cornerChanged, 0) << "of " << corners << " corner points: the button fills its square, a board";
  EXPECT_GT(changed * 5, width * height) << "the button draws a picture";
  // A tap zooms out: the button then shows the other way.
  driver.tap(origin + Vec2(size.width / 2, size.height / 2));
  ASSERT_EQ(big->getScaleState(), MiniMap::kScaleOut);
  const std::vector<cocos2d::Color4B> zoomedOut = look();
  int differ = 0;
  for (size_t i = 0; i < zoomedIn.size(); ++i) differ += apart(zoomedIn[i], zoomedOut[i]);
  EXPECT_GE(differ, 10) << "the zoomed-in and zoomed-out buttons look alike";
  save("vorn_hud_big_map_zoom.png");
  driver.tap(origin + Vec2(size.width / 2, size.height / 2));
  layer->updateMiniMap();
}

// Steps open only the fog still closed and redraw only the window's pieces that change: after a
// walk out and back, every fog is what a full redraw makes of it. Its records are open exactly on
// the explored cells, each piece shows its record's piece, and what the fogs cover is hidden
// exactly where a cover test over the whole floor hides it.
TEST_F(DungeonHud, AWalkOutAndBackLeavesEveryFogAsAFullRedrawDrawsIt)
{
  GameLogic* logic = GameLogic::getInstance();
  WarShadowLayer* mapFog = layer->getFogLayer();
  ASSERT_NE(mapFog, nullptr);
  const auto piecesFollowRecords = [&](WarShadowLayer* fog, const std::vector<Vec2>& fogCells, const Vec2& spriteOffset) {
    for (const Vec2& fogCell : fogCells) {
      if (!fog->isInGrid(fogCell)) continue;
      const cocos2d::Sprite* piece = fog->getShadowSprite(fogCell - spriteOffset);
      ASSERT_NE(piece, nullptr) << fogCell.x << "," << fogCell.y;
      const int total = fog->getShadowTileData(fogCell).getTotal();
      ASSERT_EQ(piece->isVisible(), total != 15) << fogCell.x << "," << fogCell.y;
      if (total != 15) {
        ASSERT_TRUE(piece->getTextureRect().equals(fog->getShadowFrame(total)->getRect())) << fogCell.x << "," << fogCell.y;
      }
    }
  };
  const auto checkFogs = [&](const Vec2& at) {
    SCOPED_TRACE("hero at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    for (WarShadowLayer* fog : {mapFog, small->getFogLayer(), big->getFogLayer()}) {
      std::vector<Vec2> fogCells;
      for (TileData* tile : data->tiles) {
        const Vec2 fogCell = tile->getCell() - fog->getOrigin();
        if (fog->isInGrid(fogCell)) {
          ASSERT_EQ(fog->getShadowTileData(fogCell).topRight == 4, logic->getSight().isCellExplored(tile->getCell()))
              << tile->x << "," << tile->y;
        }
        for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) fogCells.push_back(fogCell + corner);
      }
      if (!fog->isWindowMode()) {
        piecesFollowRecords(fog, fogCells, Vec2::ZERO);
        continue;
      }
      // The window's sprites show the fog cells from its first one on.
      const Vec2 first = fog->windowFirstCell();
      std::vector<Vec2> window;
      for (int r = 0; r < static_cast<int>(fog->getWindowSize().height); ++r) {
        for (int c = 0; c < static_cast<int>(fog->getWindowSize().width); ++c) window.push_back(first + Vec2(c, r));
      }
      piecesFollowRecords(fog, window, first);
    }
    // The covered pieces and minimap tiles, then the cover tested again over the whole floor.
    std::vector<bool> shown;
    const auto collect = [&] {
      shown.clear();
      for (TileData* tile : data->tiles) {
        for (MapTileTerrain* piece : layer->getMapLayer()->getTerrainAt(tile->getCell())) shown.push_back(piece->isVisible());
        for (MiniMap* map : {small, big}) {
          if (cocos2d::Sprite* sprite = map->getMapLayer()->getTileSpriteAtCell(tile->getCell())) shown.push_back(sprite->isVisible());
        }
      }
      return shown;
    };
    const std::vector<bool> walked = collect();
    layer->getMapLayer()->coverChangedEverywhere();
    small->getMapLayer()->coverChangedEverywhere();
    big->getMapLayer()->coverChangedEverywhere();
    ASSERT_EQ(walked, collect());
  };

  // The longest of the shortest walks over free ground from the entrance, out and back.
  const Vec2 entrance = MapManager::getInstance()->getEntrance();
  std::map<std::pair<int, int>, Vec2> from{{{static_cast<int>(entrance.x), static_cast<int>(entrance.y)}, entrance}};
  std::vector<Vec2> reached{entrance};
  for (size_t i = 0; i < reached.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const Vec2 next = MapManager::stepCell(reached[i], d, 1);
      const TileData* tile = MapManager::getInstance()->getTileData(next);
      if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE &&
          from.emplace(std::make_pair(static_cast<int>(next.x), static_cast<int>(next.y)), reached[i]).second) {
        reached.push_back(next);
      }
    }
  }
  std::vector<Vec2> out{reached.back()};
  while (out.back() != entrance) out.push_back(from[{static_cast<int>(out.back().x), static_cast<int>(out.back().y)}]);
  std::reverse(out.begin(), out.end());
  ASSERT_GE(out.size(), 12u) << "a long walk on the seeded floor";
  std::vector<Vec2> walk(out.begin() + 1, out.end());
  walk.insert(walk.end(), out.rbegin() + 1, out.rend());
  int explored = 0;
  for (size_t i = 0; i < walk.size(); ++i) {
    logic->updateHeroCell(walk[i]);
    if (i % 5 == 4 || i + 1 == walk.size()) checkFogs(walk[i]);
    if (HasFatalFailure()) return;
  }
  for (TileData* tile : data->tiles) explored += logic->getSight().isCellExplored(tile->getCell()) ? 1 : 0;
  EXPECT_GT(explored, static_cast<int>(out.size())) << "the walk opened fog around its path";
}

// A minimap's tiles wholly under solid fog are left out of the frame, on the small map's window as
// it follows the hero too, and the frame is the same as with them drawn.
TEST_F(DungeonHud, MiniMapTilesUnderSolidFogAreNotDrawnAndTheFrameStaysTheSame)
{
  const auto hiddenTiles = [&](MiniMap* map) {
    int hidden = 0;
    for (TileData* tile : data->tiles) {
      cocos2d::Sprite* sprite = map->getMapLayer()->getTileSpriteAtCell(tile->getCell());
      if (!sprite) continue;
      EXPECT_EQ(sprite->isVisible(), !map->getFogLayer()->coversMapCell(tile->getCell()))
          << tile->x << "," << tile->y << " on map " << map->getType();
      if (sprite->isVisible()) continue;
      ++hidden;
      // Hidden only where the four pieces on its corners are closed.
      for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec2 fogCell = tile->getCell() + corner + Vec2(kFogMargin, kFogMargin);
        EXPECT_EQ(map->getFogLayer()->getShadowTileData(fogCell).getTotal(), 0) << tile->x << "," << tile->y;
      }
    }
    return hidden;
  };
  EXPECT_GT(hiddenTiles(small), 0);
  EXPECT_GT(hiddenTiles(big), 0);
  // The window moves with the hero: cells it leaves are drawn again, cells it reaches hidden.
  const Vec2 entrance = MapManager::getInstance()->getEntrance();
  // A cell far across the floor whose window holds closed fog.
  Vec2 across = entrance;
  for (TileData* tile : data->tiles) {
    const Vec2 cell = tile->getCell();
    if (std::abs(cell.x - entrance.x) + std::abs(cell.y - entrance.y) <= 16.0f) continue;
    small->setHeroCell(cell);
    if (hiddenTiles(small) > 0) {
      across = cell;
      break;
    }
  }
  ASSERT_NE(across, entrance) << "no cell far from the entrance with closed fog in its window";
  for (const Vec2& cell : {across, entrance}) {
    small->setHeroCell(cell);
    EXPECT_GT(hiddenTiles(small), 0);
  }

  // Each hidden tile's centre and corners on the screen, inside the map's view, read back with the
  // cover and without it: the same colours.
  for (MiniMap* map : {small, big}) {
    if (map == big) {
      layer->openBigMap();
      big->setScaleState(MiniMap::kScaleOut);  // the whole floor in the view, not only what was explored
    }
    driver.step(2);
    const cocos2d::Rect view(map->getMapView()->convertToWorldSpace(Vec2::ZERO), map->getMapView()->getViewSize());
    std::vector<Vec2> points;
    for (TileData* tile : data->tiles) {
      cocos2d::Sprite* sprite = map->getMapLayer()->getTileSpriteAtCell(tile->getCell());
      if (!sprite || sprite->isVisible()) continue;
      const float half = 0.4f * sprite->getBoundingBox().size.width;
      for (const Vec2 at : {Vec2(0, 0), Vec2(-half, -half), Vec2(half, -half), Vec2(-half, half), Vec2(half, half)}) {
        const Vec2 point = sprite->getParent()->convertToWorldSpace(sprite->getPosition() + at);
        if (view.containsPoint(point)) points.push_back(point);
      }
    }
    ASSERT_GT(points.size(), 20u) << "hidden tiles in the view of map " << map->getType();
    std::vector<cocos2d::Color4B> covered;
    for (const Vec2& point : points) covered.push_back(driver.readPixel(point));
    map->getMapLayer()->setCoverTest(nullptr);
    map->getMapLayer()->coverChangedEverywhere();
    driver.step();
    for (size_t i = 0; i < points.size(); ++i) {
      const cocos2d::Color4B drawn = driver.readPixel(points[i]);
      ASSERT_TRUE(drawn == covered[i]) << points[i].x << "," << points[i].y << " on map " << map->getType();
    }
  }
}

TEST_F(DungeonHud, ATapOnTheSmallMapOpensTheBigOneWhichClosesForATouchBegunAndEndedOutsideOrTheBackKey)
{
  driver.step(2);
  // The centre and the lower edge of a map's frame, on the screen.
  const auto centreOf = [](MiniMap* map) {
    cocos2d::Sprite* frame = map->getFrame();
    return frame->convertToWorldSpace(Vec2(frame->getContentSize() / 2));
  };
  ASSERT_NE(small->getFrame(), nullptr);
  driver.tap(centreOf(small));
  driver.step();
  ASSERT_TRUE(big->isVisible());
  EXPECT_FALSE(small->isVisible());
  driver.step(30);
  const Vec2 inside = centreOf(big);
  const Vec2 outside = big->getFrame()->convertToWorldSpace(Vec2(big->getFrame()->getContentSize().width / 2, -20));
  ASSERT_GT(outside.y, 0);

  // Begun on the banner (its paper edge, beside the scrolling map) and ended outside, or begun
  // outside and ended on it: still open.
  const Vec2 edge = big->getFrame()->convertToWorldSpace(Vec2(big->getFrame()->getContentSize().width / 2, 6));
  driver.touchDown(edge);
  driver.step();
  driver.touchUp(outside);
  driver.step();
  EXPECT_TRUE(big->isVisible());
  driver.touchDown(outside);
  driver.step();
  driver.touchUp(inside);
  driver.step();
  EXPECT_TRUE(big->isVisible());
  driver.tap(outside);
  driver.step();
  EXPECT_FALSE(big->isVisible());
  EXPECT_TRUE(small->isVisible());

  layer->openBigMap();
  driver.step(30);
  ASSERT_TRUE(big->isVisible());
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_FALSE(big->isVisible());
  EXPECT_TRUE(small->isVisible());

  // The weather board beside the frame belongs to the small map: a tap on it opens the big one.
  cocos2d::Label* weather = small->getWeatherLabel();
  ASSERT_NE(weather, nullptr);
  const Vec2 board = weather->getParent()->convertToWorldSpace(weather->getPosition());
  const cocos2d::Rect frame = cocos2d::RectApplyTransform(cocos2d::Rect(Vec2::ZERO, small->getFrame()->getContentSize()),
                                                          small->getFrame()->getNodeToWorldTransform());
  ASSERT_FALSE(frame.containsPoint(board)) << "the board lies beside the frame";
  driver.tap(board);
  driver.step();
  EXPECT_TRUE(big->isVisible());
  EXPECT_FALSE(small->isVisible());
}

// Nothing draws the big map before the player opens it, so it is made when first asked for; made
// then, it shows the fog opened and the show-all set since the floor began, and stays the one map.
TEST_F(DungeonHudBigMapLater, TheBigMapIsMadeWhenAskedForWithWhatTheFloorOpenedAndShowsBefore)
{
  cocos2d::TextureCache* cache = cocos2d::Director::getInstance()->getTextureCache();
  const std::string paper = cocos2d::FileUtils::getInstance()->fullPathForFilename("banner_paper.png");
  ASSERT_FALSE(paper.empty());
  EXPECT_EQ(cache->getTextureForKey(paper), nullptr) << "its frame's picture is not loaded before";

  const TileData* dark = nullptr;
  TileData* door = nullptr;
  for (TileData* tile : data->tiles) {
    if (!dark && tile->type == TILE_GROUND && !data->exploredCells.isExplored(tile->getCell())) dark = tile;
    if (tile->type == TILE_WALL && !tile->terrainIds.empty()) door = tile;
  }
  ASSERT_NE(dark, nullptr);
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(GameLogic::getInstance()->getSight().openFog(dark->getCell(), 1));
  const Vec2 savedEntrance = data->backRoomEntrance;
  const int savedType = door->backRoomType;
  data->backRoomEntrance = door->getCell();
  door->backRoomType = 1;
  layer->setMiniMapsShowAll(true);

  big = layer->getBigMiniMap();
  ASSERT_NE(big, nullptr);
  EXPECT_NE(cache->getTextureForKey(paper), nullptr);
  EXPECT_FALSE(big->isVisible());
  EXPECT_EQ(layer->getBigMiniMap(), big);
  EXPECT_TRUE(fogOpenAt(big, dark->getCell()));
  for (TileData* tile : data->tiles) {
    EXPECT_EQ(fogOpenAt(big, tile->getCell()), data->exploredCells.isExplored(tile->getCell()))
        << tile->getCell().x << "," << tile->getCell().y;
  }
  cocos2d::Sprite* icon = big->getMapLayer()->getBackRoomIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisible()) << "show all was set before the map was made";

  layer->openBigMap();
  EXPECT_TRUE(big->isVisible());
  layer->updateMiniMap();
  EXPECT_FALSE(big->isVisible());
  layer->setMiniMapsShowAll(false);
  data->backRoomEntrance = savedEntrance;
  door->backRoomType = savedType;
}

TEST_F(DungeonHud, AChangedCellIsDrawnAgainOnBothMaps)
{
  TileData* ground = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && !tile->terrainIds.empty()) {
      ground = tile;
      break;
    }
  }
  ASSERT_NE(ground, nullptr);
  const Vec2 cell = ground->getCell();
  std::vector<TileData*> changed{ground, ground};
  const auto post = [&] { MapManager::getInstance()->postFloorEvent("AtlasMapUpdate", &changed, false, 0); };
  ground->occupyType = OCCUPY_ITEM;
  ground->objectID = 2003;
  post();
  EXPECT_TRUE(showsFrame(small->getIconAtCell(cell), "ui_icon_minimap_chest.png"));
  EXPECT_TRUE(showsFrame(big->getIconAtCell(cell), "ui_icon_minimap_chest.png"));
  ground->isTriggered = true;
  post();
  EXPECT_TRUE(showsFrame(small->getIconAtCell(cell), "ui_icon_minimap_chest_disable.png")) << "an opened chest stays, greyed";
  ground->occupyType = OCCUPY_COIN;
  post();
  EXPECT_EQ(small->getIconAtCell(cell), nullptr) << "a taken coin leaves the map";
  EXPECT_EQ(big->getIconAtCell(cell), nullptr);
  // The floor model's direct redraw reaches the minimaps too.
  ground->isTriggered = false;
  MapManager::getInstance()->refreshMiniMapTile(cell);
  EXPECT_TRUE(showsFrame(big->getIconAtCell(cell), "ui_icon_minimap_coin.png"));
}

TEST_F(DungeonHud, TheHeroMarkerCoversOneAndAHalfCellsOnTheSmallMapAndShowAllRevealsTheBackRoom)
{
  const float markerWidth = small->getMapLayer()->getHeroIndicator()->getContentSize().width;
  ASSERT_GT(markerWidth, 0.0f);
  EXPECT_NEAR(small->getMapLayer()->getHeroIndicator()->getBoundingBox().size.width, 15.0f, 0.01f);
  EXPECT_NEAR(big->getMapLayer()->getHeroIndicator()->getBoundingBox().size.width, markerWidth, 0.01f) << "its own size";

  // The back room's entrance: shown only with show all, and only for back-room type 1.
  TileData* door = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_WALL && !tile->terrainIds.empty()) door = tile;
  }
  ASSERT_NE(door, nullptr);
  const Vec2 savedEntrance = data->backRoomEntrance;
  const int savedType = door->backRoomType;
  data->backRoomEntrance = door->getCell();
  door->backRoomType = 2;
  small->setShowAll(true);
  EXPECT_EQ(small->getMapLayer()->getBackRoomIcon(), nullptr) << "type 2 is no entrance";
  door->backRoomType = 1;
  for (MiniMap* map : {small, big}) {
    map->setShowAll(true);
    cocos2d::Sprite* icon = map->getMapLayer()->getBackRoomIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(showsFrame(icon, "ui_icon_minimap_backroom.png"));
    const float cell = map == small ? 10.0f : 20.0f;
    EXPECT_EQ(icon->getPosition(), Vec2(door->x * cell, door->y * cell));
    if (map == small) {
      EXPECT_NEAR(icon->getBoundingBox().size.width, 10.0f, 0.01f);
    }
    map->setShowAll(false);
    EXPECT_FALSE(icon->isVisible());
  }
  // A cell whose tile became nothing keeps what it showed.
  cocos2d::Sprite* piece = small->getMapLayer()->getTileSpriteAtCell(door->getCell());
  const int savedTileType = door->type;
  door->type = TILE_NONE;
  small->getMapLayer()->drawTile(door);
  EXPECT_EQ(small->getMapLayer()->getTileSpriteAtCell(door->getCell()), piece);
  door->type = savedTileType;
  door->backRoomType = savedType;
  data->backRoomEntrance = savedEntrance;
}

// With the smell buff, the hero's arrival on a floor shows the back room's entrance on both maps,
// without show-all and until the next floor; without the buff it stays hidden.
TEST_F(DungeonHudBackRoom, TheSmellShowsTheBackRoomEntranceOnBothMapsWhenTheHeroArrives)
{
  ASSERT_FALSE(VornBuffManager::getInstance()->getSensitiveSmell());
  layer->heroEnterFloor();
  for (MiniMap* map : {small, big}) {
    EXPECT_FALSE(backRoomIconShown(map)) << "map " << map->getType();
    EXPECT_FALSE(fogOpenAt(map, door->getCell())) << "map " << map->getType();
  }

  SmellBuff smell;
  ASSERT_TRUE(VornBuffManager::getInstance()->getSensitiveSmell());
  layer->heroEnterFloor();
  for (MiniMap* map : {small, big}) {
    EXPECT_TRUE(fogOpenAt(map, door->getCell())) << "map " << map->getType();
    ASSERT_TRUE(backRoomIconShown(map)) << "map " << map->getType();
    cocos2d::Sprite* icon = map->getMapLayer()->getBackRoomIcon();
    EXPECT_TRUE(showsFrame(icon, "ui_icon_minimap_backroom.png"));
    const float cell = map == small ? 10.0f : 20.0f;
    EXPECT_EQ(icon->getPosition(), Vec2(door->x * cell, door->y * cell));
  }
  layer->setMiniMapsShowAll(false);
  EXPECT_TRUE(backRoomIconShown(small) && backRoomIconShown(big)) << "show-all is not what shows it";
  layer->openBigMap();
  save("smell_back_room.png");
  layer->updateMiniMap();

  layer->refreshMiniMaps(data);  // the rebinding of a new floor
  EXPECT_FALSE(backRoomIconShown(small));
  EXPECT_FALSE(backRoomIconShown(big));
}

// The big map made after the smell showed the entrance shows it too.
TEST_F(DungeonHudBackRoomBigMapLater, TheBigMapMadeAfterTheSmellShowsTheBackRoomEntrance)
{
  SmellBuff smell;
  EXPECT_FALSE(backRoomIconShown(small)) << "the entrance is out of sight";
  layer->heroEnterFloor();
  EXPECT_TRUE(backRoomIconShown(small));
  big = layer->getBigMiniMap();
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(backRoomIconShown(big));
}

TEST(MiniMapIcons, EachOccupantShowsItsIconWhileItCounts)
{
  struct Case {
    int type;
    int occupy;
    int id;
    bool triggered;
    const char* icon;
  };
  const Case cases[] = {
      {TILE_EXIT, OCCUPY_NONE, 0, false, "ui_icon_minimap_stair.png"},
      {TILE_EXIT, OCCUPY_NONE, 0, true, ""},
      {TILE_GROUND, OCCUPY_MONSTER, 1001, false, "ui_icon_minimap_monster.png"},
      {TILE_GROUND, OCCUPY_MONSTER, 1001, true, ""},
      // A disguised or hidden monster needs its actor on the cell: none there, no icon.
      {TILE_GROUND, OCCUPY_MONSTER, 1009, false, ""},
      {TILE_GROUND, OCCUPY_EVENT_MONSTER, 1015, false, ""},
      {TILE_GROUND, OCCUPY_ITEM, 2001, true, "ui_icon_minimap_item_disable.png"},
      {TILE_GROUND, OCCUPY_ITEM, 2007, false, "ui_icon_minimap_petgoldenchest.png"},
      {TILE_GROUND, OCCUPY_ITEM, 2005, true, "ui_icon_minimap_chest_disable.png"},
      {TILE_GROUND, OCCUPY_ITEM, 2000, false, ""},
      {TILE_GROUND, OCCUPY_RUNE, 4003, false, "ui_icon_minimap_runeatk.png"},
      {TILE_GROUND, OCCUPY_RUNE, 4006, false, ""},
      {TILE_GROUND, OCCUPY_NPC, 6001, false, "ui_icon_minimap_shop.png"},
      {TILE_GROUND, OCCUPY_NPC, 9000, false, "ui_icon_minimap_blacksmith.png"},
      {TILE_GROUND, OCCUPY_NPC, 8000, false, ""},
      {TILE_GROUND, OCCUPY_ESSENCE, 4105, false, "ui_icon_minimap_essence05.png"},
      {TILE_GROUND, OCCUPY_RELICT, 1, true, "ui_icon_minimap_relict_disable.png"},
      {TILE_EXIT, OCCUPY_STORY, 1, false, "ui_icon_minimap_story.png"},
  };
  for (const Case& c : cases) {
    TileData tile(3, 4);
    tile.type = c.type;
    tile.occupyType = c.occupy;
    tile.objectID = c.id;
    tile.isTriggered = c.triggered;
    EXPECT_EQ(MiniMapLayer::iconOfTile(tile), c.icon) << c.occupy << " " << c.id << " " << c.triggered;
  }
}

// The big map zoomed in fits the explored rectangle (at least a view in each direction, plus a
// view of margin, capped at the map's points and two views) with the hero in the middle.
TEST_F(DungeonHud, TheZoomedInBigMapFitsTheExploredAreaAroundTheHero)
{
  const cocos2d::Size view = big->getMapView()->getViewSize();
  const cocos2d::Size cell(20, 20);
  ASSERT_EQ(view, cocos2d::Size(640, 640));
  const struct {
    int minX, minY, maxX, maxY;
    Vec2 hero;
  } cases[] = {
      {3, 4, 5, 6, {4, 5}},                                      // smaller than the view
      {0, 0, data->width - 1, data->height - 1, {1, 2}},         // the whole map
      {2, 1, 2 + 40, 1 + 36, {10, 20}},                          // larger than the view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxX);
    data->exploredMinX = c.minX;
    data->exploredMinY = c.minY;
    data->exploredMaxX = c.maxX;
    data->exploredMaxY = c.maxY;
    big->setHeroCell(c.hero);
    big->setScaleState(MiniMap::kScaleOut);
    big->setScaleState(MiniMap::kScaleIn);
    const auto fit = [&](int cells, float viewSide, float cellSide, int mapCells) {
      float side = std::floor(std::max(cells * cellSide, viewSide) + viewSide);
      const float limit = (mapCells + 10) * cellSide + viewSide;
      if (side > limit) side = mapCells * cellSide + 2 * viewSide;
      return side;
    };
    const cocos2d::Size content(fit(c.maxX - c.minX + 1, view.width, cell.width, data->width),
                                fit(c.maxY - c.minY + 1, view.height, cell.height, data->height));
    EXPECT_EQ(big->getMapView()->getContentSize(), content);
    const Vec2 margin((view.width - content.width) / 2, (view.height - content.height) / 2);
    const Vec2 centre((c.minX + c.maxX) / 2 * cell.width, (c.minY + c.maxY) / 2 * cell.height);
    const Vec2 placed(view.width / 2 - centre.x - margin.x, view.height / 2 - centre.y - margin.y);
    EXPECT_EQ(big->getMapLayer()->getPosition(), placed);
    EXPECT_EQ(big->getFogLayer()->getPosition(), placed - Vec2(10, 10));
    EXPECT_EQ(big->getMapView()->getContentOffset(), margin + centre - Vec2(c.hero.x * cell.width, c.hero.y * cell.height));
  }
}

// On a map narrower than the view less ten cells, the fitted width stops at the map's points plus
// two views; the taller side, wider than its limit too, is held the same way.
TEST_F(DungeonHud, TheZoomedInBigMapOfANarrowFloorStopsAtTheMapAndTwoViews)
{
  const cocos2d::Size view = big->getMapView()->getViewSize();
  ASSERT_EQ(view, cocos2d::Size(640, 640));
  MapData narrow(12, 40, 20, 20);
  narrow.exploredMinX = 1;
  narrow.exploredMinY = 2;
  narrow.exploredMaxX = 8;
  narrow.exploredMaxY = 39;
  MiniMap* map = MiniMap::create(&narrow, view, cocos2d::Size(20, 20), MINIMAP_BIG);
  ASSERT_NE(map, nullptr);
  scene->addChild(map);
  map->setHeroCell(Vec2(4, 20));
  map->setScaleState(MiniMap::kScaleIn);
  // Width: max(8 * 20, 640) + 640 = 1280 > (12 + 10) * 20 + 640 = 1080, so 12 * 20 + 2 * 640.
  // Height: 38 * 20 + 640 = 1400 <= (40 + 10) * 20 + 640 = 1640, kept.
  EXPECT_EQ(map->getMapView()->getContentSize(), cocos2d::Size(12 * 20 + 2 * 640, 1400));
  const Vec2 margin((640 - 1520) / 2.0f, (640 - 1400) / 2.0f);
  const Vec2 centre(4 * 20, 20 * 20);
  EXPECT_EQ(map->getMapLayer()->getPosition(), Vec2(320, 320) - centre - margin);
  EXPECT_EQ(map->getMapView()->getContentOffset(), margin + centre - Vec2(4 * 20, 20 * 20));
  map->removeFromParent();
}

TEST_F(DungeonHud, FloorLabelAndWeatherFollowTheGame)
{
  const std::pair<int, const char*> floors[] = {{1000, "Floor 1000"}, {1001, "Special floor"}, {2001, "Check point"}, {3001, "TEST"}, {0, "TEST"}};
  for (const auto& [floor, text] : floors) EXPECT_EQ(MiniMap::floorLabelText(floor), text) << floor;
  EXPECT_EQ(small->getFloorLabel()->getString(), "Floor 1");
  WeatherSystemManager::getInstance()->setWeather(5);
  EXPECT_EQ(small->getWeatherLabel()->getString(), "Night") << "a weather change shows at once";
  WeatherSystemManager::getInstance()->setWeather(1);
  EXPECT_EQ(small->getWeatherLabel()->getString(), "Dawn");
  // Weathers 1-6 name texts 513104-513109, the night's two (5, 6) with the moon; any other reads as 1.
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  struct Case {
    int weather, text;
    bool night;
  };
  const Case cases[] = {{1, 513104, false}, {2, 513105, false}, {3, 513106, false}, {4, 513107, false},
                        {5, 513108, true},  {6, 513109, true},  {7, 513104, false}, {0, 513104, false}};
  for (const Case& c : cases) {
    WeatherSystemManager::getInstance()->setWeather(c.weather);
    EXPECT_EQ(small->getWeatherLabel()->getString(), LocalString::getLocalString(std::to_string(c.text))) << c.weather;
    const char* icon = c.night ? "ui_tavern_weather_night.png" : "ui_tavern_weather_daytime.png";
    ASSERT_NE(frames->getSpriteFrameByName(icon), nullptr) << icon;
    EXPECT_TRUE(small->getWeatherIcon()->isFrameDisplayed(frames->getSpriteFrameByName(icon))) << c.weather;
  }
  WeatherSystemManager::getInstance()->setWeather(1);
}

TEST_F(DungeonHud, TheStatusPanelFollowsHealthManaAndGold)
{
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_EQ(status->getParent(), layer);
  HeroManager* heroes = HeroManager::getInstance();
  const int maxHp = heroes->getMaxHp();
  const int maxMp = heroes->getMaxMp();
  ASSERT_GT(maxHp, 3);
  ASSERT_GT(maxMp, 3);
  heroes->nowHp = maxHp;
  heroes->nowMp = maxMp;
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  const int hit = maxHp / 3;
  (void)hero->changeHp(static_cast<float>(-hit), false, false);
  const int hp = maxHp - hit;
  EXPECT_EQ(status->getHpLabel()->getString(), std::to_string(hp) + "/");
  EXPECT_EQ(status->getHpMaxLabel()->getString(), std::to_string(maxHp));
  EXPECT_FLOAT_EQ(status->getHpFill()->getScaleX(), std::trunc(208.0 * hp / maxHp));
  {
    // The pair is centred on x 139 and overlaps by 4 points; the font's clear letter sides keep
    // the slash's ink off the first digit of the maximum.
    cocos2d::Label* current = status->getHpLabel();
    cocos2d::Label* maximum = status->getHpMaxLabel();
    const float s = 0.7f, origin = 137 + 2;
    const float wCurrent = current->getContentSize().width, wMaximum = maximum->getContentSize().width;
    EXPECT_FLOAT_EQ(current->getPositionX(), origin - s * wMaximum / 2 + 2);
    EXPECT_FLOAT_EQ(maximum->getPositionX(), origin + s * wCurrent / 2 - 2);
    EXPECT_NEAR((current->getPositionX() + s * wCurrent / 2) - (maximum->getPositionX() - s * wMaximum / 2), 4.0f, 1e-3);
    const cocos2d::BMFontData& font = cocos2d::BMFontConfiguration::create("font-gaming.fnt")->getData();
    const cocos2d::BMFontGlyph* slash = font.findGlyph('/');
    const cocos2d::BMFontGlyph* digit = font.findGlyph(static_cast<uint32_t>(maximum->getString().front()));
    ASSERT_TRUE(slash && digit);
    const float slashInkEnd = current->getPositionX() + s * wCurrent / 2 - s * float(slash->xAdvance - slash->xOffset - slash->width);
    const float digitInkStart = maximum->getPositionX() - s * wMaximum / 2 + s * float(digit->xOffset);
    EXPECT_GE(digitInkStart - slashInkEnd, 1.0f) << "at least a point between the slash and the maximum";
  }
  (void)hero->changeMp(-2, false, false);
  EXPECT_EQ(status->getMpLabel()->getString(), std::to_string(maxMp - 2) + "/");
  EXPECT_FLOAT_EQ(status->getMpFill()->getScaleX(), std::trunc(208.0 * (maxMp - 2) / maxMp));
  // Health above its maximum shows the maximum and a full bar, never longer.
  heroes->nowHp = maxHp + 50;
  status->refreshHp();
  EXPECT_EQ(status->getHpLabel()->getString(), std::to_string(maxHp) + "/");
  EXPECT_FLOAT_EQ(status->getHpFill()->getScaleX(), 208.0f);

  GameController* game = GameController::getInstance();
  const int gold = game->getGold(1);
  game->addGold(1, 1234);
  EXPECT_EQ(status->getGoldLabel()->getString(), std::to_string(gold + 1234)) << "the gold event reached the panel";
  GameStatusLayer::getInstance();  // registering again keeps one listener
  game->addGold(1, 1);
  EXPECT_EQ(status->getGoldLabel()->getString(), std::to_string(gold + 1235));

  // The experience row: level, then numbers on a tap.
  EXPECT_EQ(status->getXpLabel()->getString(), "LV " + std::to_string(heroes->getBaseData()->level));
  status->switchXpDisplay();
  const int start = heroes->levelStartExp;
  EXPECT_EQ(status->getXpLabel()->getString(), std::to_string(heroes->nowExp - start) + "/" + std::to_string(heroes->getBaseData()->exp - start));
  status->switchXpDisplay();
  // A tap on the panel switches the row too; one beside it does not.
  const float goldY = status->getGoldLabel()->getPositionY();
  driver.tap(Vec2(100, goldY));
  EXPECT_EQ(status->getXpDisplay(), 2);
  driver.tap(Vec2(300, goldY));
  EXPECT_EQ(status->getXpDisplay(), 2) << "right of the bars";
  driver.tap(Vec2(100, goldY + 60));
  EXPECT_EQ(status->getXpDisplay(), 1);
  heroes->nowHp = hp;
  status->refreshHp();
  save("vorn_hud_status.png");
}

namespace {

class GuidePoints : public FloorInteractions {
 public:
  bool showGuide(int guideId, const cocos2d::Vec2& worldPoint) override
  {
    shown.emplace_back(guideId, worldPoint);
    return true;
  }
  std::vector<std::pair<int, Vec2>> shown;
};

}  // namespace

// The low-health guide after a fight points between the mana and experience rows, under the
// middle of the mana figures (centred as a pair on x 139).
TEST_F(DungeonHud, TheLowHealthGuidePointsBetweenTheManaAndExperienceRowsUnderTheManaFigures)
{
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_EQ(status->getParent(), layer);
  HeroManager* heroes = HeroManager::getInstance();
  heroes->nowHp = heroes->getMaxHp() / 4 - 1;
  ASSERT_GT(heroes->nowHp, 0);
  status->refreshAll();
  const float s = 0.7f;
  const float origin = 137 + 2;

  const cocos2d::Director* director = cocos2d::Director::getInstance();
  const float top = director->getVisibleOrigin().y + director->getVisibleSize().height;
  const float manaRow = top - 28 - 38;
  const float wCurrent = status->getMpLabel()->getContentSize().width;
  const float wMaximum = status->getMpMaxLabel()->getContentSize().width;
  // The mean of the two mana figures' x and half a row step (19) under the mana row.
  const Vec2 expected(origin + s * (wCurrent - wMaximum) / 4, manaRow - 19);

  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  GuidePoints guides;
  FloorInteractions::install(FloorInteractions::Group::People, &guides);
  const bool had = DataController::getIsFinishGuide(1000024);
  DataController::setIsFinishGuide(1000024, false);
  hero->endFight();
  driver.step(2);
  ASSERT_EQ(guides.shown.size(), 1u);
  EXPECT_EQ(guides.shown[0].first, 1000024);
  EXPECT_NEAR(guides.shown[0].second.x, expected.x, 0.01f);
  EXPECT_NEAR(guides.shown[0].second.y, expected.y, 0.01f);
  FloorInteractions::install(FloorInteractions::Group::People, nullptr);
  DataController::setIsFinishGuide(1000024, had);
  heroes->nowHp = heroes->getMaxHp();
  status->refreshAll();
}

// A preview of other equipment inside the dungeon colours the figures and leaves the health as it is.
TEST_F(DungeonHud, APreviewInTheDungeonColoursTheFiguresAndKeepsTheHealth)
{
  GameStatusLayer* status = GameStatusLayer::getInstance();
  HeroManager* heroes = HeroManager::getInstance();
  heroes->nowHp = heroes->getMaxHp() - 5;
  HeroData* candidate = HeroData::create();
  candidate->initOneData(const_cast<HeroData*>(heroes->getUseData()));
  candidate->hp -= 50;
  status->showRoleStatus(candidate, nullptr);
  EXPECT_EQ(status->getHpLabel()->getString(), std::to_string(heroes->nowHp) + "/");
  EXPECT_EQ(status->getHpLabel()->getColor(), cocos2d::Color3B(125, 26, 0));
  status->showRoleStatus(nullptr, nullptr);
  EXPECT_EQ(status->getHpMaxLabel()->getColor(), cocos2d::Color3B::WHITE);
  status->refreshAll();
}

// Outside the dungeon: the bag pages' narrower look, a preview that moves the health with the
// maximum (never below 1), "MAX" once nothing more is needed, and the main mode's gold in mode 2.
TEST(StatusPanelOutsideTheDungeon, BagLookPreviewAndGoldFollowTheirRules)
{
  LocalString::reset();
  dungeontest::readyHero();
  GameController* game = GameController::getInstance();
  game->setChooseVornMode(1);
  HeroManager* heroes = HeroManager::getInstance();
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step();
  ASSERT_EQ(GameLayer::getInstance(), nullptr);
  GameStatusLayer* status = GameStatusLayer::getInstance();
  status->removeFromParentAndCleanup(false);
  scene->addChild(status);
  status->setDisplayMode(2);
  const int maxHp = heroes->getMaxHp();
  ASSERT_GT(maxHp, 60);
  heroes->nowHp = maxHp / 2;
  status->refreshHp();
  EXPECT_FLOAT_EQ(status->getHpFill()->getScaleX(), std::trunc(158.0 * (maxHp / 2) / maxHp));
  EXPECT_EQ(status->getHpLabel()->getColor(), cocos2d::Color3B(248, 239, 205));

  HeroData* candidate = HeroData::create();
  candidate->initOneData(const_cast<HeroData*>(heroes->getUseData()));
  const int ownHp = candidate->hp;
  struct Preview {
    int now;
    int change;
    int shown;
    cocos2d::Color3B colour;
  };
  const Preview previews[] = {{maxHp, -50, maxHp - 50, {125, 26, 0}},
                              {maxHp / 2, 30, maxHp / 2 + 30, {84, 132, 0}},
                              {20, -50, 1, {125, 26, 0}},
                              {20, 0, 20, {248, 239, 205}}};
  for (const Preview& p : previews) {
    SCOPED_TRACE(p.change);
    heroes->nowHp = p.now;
    candidate->hp = ownHp + p.change;
    status->showRoleStatus(candidate, nullptr);
    EXPECT_EQ(status->getHpLabel()->getString(), std::to_string(p.shown) + "/");
    EXPECT_EQ(status->getHpLabel()->getColor(), p.colour);
    EXPECT_FLOAT_EQ(status->getHpFill()->getScaleX(), std::min(158.0, std::trunc(158.0 * p.shown / candidate->hp)));
  }

  const int start = heroes->levelStartExp;
  heroes->levelStartExp = heroes->getBaseData()->exp;
  if (status->getXpDisplay() != 2) status->switchXpDisplay();
  EXPECT_EQ(status->getXpLabel()->getString(), "MAX");
  status->switchXpDisplay();
  heroes->levelStartExp = start;

  game->setChooseVornMode(2);
  ASSERT_TRUE(game->copyValuesToTemp(2));
  game->setUseTempTable(true);
  game->addGold(2, 77);
  ASSERT_NE(game->getGold(1), game->getGold(2));
  status->refreshMoney();
  EXPECT_EQ(status->getGoldLabel()->getString(), std::to_string(game->getGold(1)));
  game->setUseTempTable(false);
  game->setChooseVornMode(1);
  heroes->nowHp = maxHp;
  status->setDisplayMode(1);
  status->removeFromParentAndCleanup(false);
  dungeontest::dropHero();
}

TEST(StatusBars, FillsAndFiguresFollowTheirRules)
{
  struct Fill {
    double value;
    double maximum;
    int length;
  };
  // trunc(208 x v / m), at most the bar; an empty maximum draws an empty bar.
  const Fill fills[] = {{50, 100, 104}, {1, 3, 69}, {150, 100, 208}, {5, 0, 0}, {0, 0, 0}, {-3, 10, 0}};
  for (const Fill& f : fills) EXPECT_EQ(GameStatusLayer::fillLength(208, f.value, f.maximum), f.length) << f.value << "/" << f.maximum;
  const std::pair<int, const char*> figures[] = {{1500000, "1.50m"}, {2000000, "2.00m"}, {999999, "999999"}, {1000000, "1.00m"},
                                                {1234567, "1.23m"}, {1999999, "2.00m"}, {-5, "-5"}, {2000000000, "2.00b"}};
  for (const auto& [value, text] : figures) EXPECT_EQ(MyUtil::getAdjustedNumberStringMB(value), text) << value;
  EXPECT_EQ(MyUtil::getAdjustedNumberStringB(999999999), "999999999");
}

namespace {

// The floor with the hero in its four facings, the minimaps and the status panel, as a player
// would see them in each language.
class DungeonHudLanguages : public DungeonHud, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    DungeonHud::SetUp();
  }
  void TearDown() override
  {
    DungeonHud::TearDown();
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }

  std::vector<std::string> paths;
  AppDelegate app;  // the language is the application's
};

}  // namespace

TEST_P(DungeonHudLanguages, HeroViewsMiniMapsAndStatusPanelReadWell)
{
  MapManager* model = MapManager::getInstance();
  const Vec2 entrance = model->getEntrance();
  const char* const names[] = {"back", "front", "side right", "side left"};
  for (int direction = 0; direction < 4; ++direction) {
    Hero* hero = Hero::createForDisplay(nullptr, 0.87f);
    hero->initSkeletons();
    hero->setDirection(direction);
    hero->runIdle();
    hero->setName(names[direction]);
    hero->setPosition(model->cellToPosition(entrance + Vec2(static_cast<float>(direction) - 1.0f, 1.0f)) - Vec2(0, 20));
    layer->getMapLayer()->addChild(hero);
  }
  GameStatusLayer::getInstance()->switchXpDisplay();
  GameStatusLayer::getInstance()->switchXpDisplay();
  driver.step(30);
  const std::string code = GetParam().code;
  // The floor is text 521009 of the language with its number; only Chinese writes the level 等级.
  std::string floor = LocalString::getLocalString("521009");
  floor.replace(floor.find("%d"), 2, "1");
  EXPECT_EQ(small->getFloorLabel()->getString(), floor);
  EXPECT_EQ(floor, code == "zh" ? "第1层" : code == "en" ? "Floor 1" : floor);
  const std::string level = "LV " + std::to_string(HeroManager::getInstance()->getBaseData()->level);
  EXPECT_EQ(GameStatusLayer::getInstance()->getXpLabel()->getString(), code == "zh" ? "等级 " + level.substr(3) : level);
  save("vorn_hud_" + code + ".png");
  std::string faults;
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Languages, DungeonHudLanguages, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

#include "dungeon/views/FloorViewScene.h"
#include "dungeon/model/MapTileTerrain.h"
#include "cocos2d/label/Label.h"
#include "dungeon/model/FloorServices.h"
#include "data/DataController.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/WarShadowLayer.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using cocos2d::Vec2;

namespace {

bool sameColour(const cocos2d::Color4B& a, const cocos2d::Color4B& b)
{
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

}  // namespace

TEST(MapLayer, ReadBackFrameShowsTerrainWhereTheModelSays)
{
  cocos2d::testing::TestDriver driver;
  MapData map(8, 14, 80, 80);
  map.mapName = "map1";
  for (TileData* tile : map.tiles) {
    const bool wall = tile->x == 0 || tile->y == 0 || tile->x == 7 || tile->y == 13 || (tile->x == 3 && tile->y > 4);
    tile->type = wall ? TILE_WALL : TILE_GROUND;
    tile->terrainIds = {wall ? 30 : 5};
    map.paintedTiles.push_back(tile);
  }
  map.tileAt(5, 5)->terrainIds = {5};
  map.tileAt(5, 5)->category = 3;  // no such variant: falls back to the next one down, 2

  const cocos2d::testing::LogAllowance missingVariant("frame 'map1-053.png' not found");
  auto* scene = cocos2d::Scene::create();
  MapLayer* layer = MapLayer::create(&map);
  scene->addChild(layer);
  driver.runWithScene(scene);

  // Every cell's centre shows the centre of its piece: one colour for the walls, another for the ground.
  const cocos2d::Color4B wall = driver.readPixel(Vec2(40, 40));
  const cocos2d::Color4B ground = driver.readPixel(Vec2(120, 120));
  ASSERT_FALSE(sameColour(ground, wall));
  auto looksLikeGround = [&](const cocos2d::Color4B& c) { return sameColour(c, ground); };
  auto looksLikeWall = [&](const cocos2d::Color4B& c) { return sameColour(c, wall); };
  for (const TileData* tile : map.tiles) {
    const Vec2 centre((static_cast<float>(tile->x) + 0.5f) * 80, (static_cast<float>(tile->y) + 0.5f) * 80);
    const cocos2d::Color4B pixel = driver.readPixel(centre);
    if (tile->type == TILE_WALL) {
      ASSERT_TRUE(looksLikeWall(pixel)) << tile->x << "," << tile->y << " " << int(pixel.r) << "/" << int(pixel.g) << "/" << int(pixel.b);
    } else {
      ASSERT_TRUE(looksLikeGround(pixel)) << tile->x << "," << tile->y << " " << int(pixel.r) << "/" << int(pixel.g) << "/" << int(pixel.b);
    }
  }
  ASSERT_EQ(layer->getTerrainAt(Vec2(5, 5)).size(), 1);
  EXPECT_EQ(layer->getTerrainAt(Vec2(5, 5)).at(0)->getCategory(), 2);

  // A redraw of an unchanged cell keeps its sprite; a changed cell gets a new one.
  MapTileTerrain* before = layer->getTerrainAt(Vec2(2, 2)).at(0);
  layer->updateTiles({map.tileAt(2, 2)}, false, 0, false);
  EXPECT_EQ(layer->getTerrainAt(Vec2(2, 2)).at(0), before);
  map.tileAt(2, 2)->terrainIds = {30};
  layer->updateTiles({map.tileAt(2, 2)}, false, 0, false);
  driver.step();
  EXPECT_TRUE(looksLikeWall(driver.readPixel(Vec2(200, 200))));
}

// A missing variant falls back down to variant 1, and a cell's later pieces start from the lowered
// variant; a piece no variant provides is left out. The "probe" pieces borrow a frame of map1.
TEST(MapLayer, TerrainFallsBackToVariantOneAndStaysLoweredForTheCell)
{
  cocos2d::testing::TestDriver driver;
  MapData map(4, 4, 80, 80);
  map.mapName = "map1";
  for (TileData* tile : map.tiles) {
    tile->type = TILE_GROUND;
    tile->terrainIds = {5};
    map.paintedTiles.push_back(tile);
  }
  MapLayer* layer = MapLayer::create(&map);
  ASSERT_NE(layer, nullptr);
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  cocos2d::SpriteFrame* borrowed = frames->getSpriteFrameByName("map1-051.png");
  ASSERT_NE(borrowed, nullptr);
  const std::vector<std::string> names = {"probe-051.png", "probe-301.png", "probe-302.png"};
  for (const std::string& name : names) frames->addSpriteFrame(borrowed, name);

  struct Case {
    std::vector<int> ids;
    int category;
    std::vector<std::pair<int, int>> pieces;  // terrain id and variant shown
  };
  const Case cases[] = {
      {{5}, 3, {{5, 1}}},                 // 3 and 2 missing
      {{30}, 3, {{30, 2}}},               // the first variant down that exists
      {{5, 30}, 3, {{5, 1}, {30, 1}}},    // 30 starts from 1, though 302 exists
      {{7, 30}, 2, {{30, 1}}},            // 7 has no variant: left out, and the search went down to 1
  };
  const cocos2d::testing::LogAllowance missingVariants("frame 'probe-");  // the variants the cases lack
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> shown;
    for (MapTileTerrain* piece : layer->createTerrainSprites("probe", c.ids, c.category, Vec2(1, 1))) {
      shown.emplace_back(piece->getTerrainId(), piece->getCategory());
    }
    EXPECT_EQ(shown, c.pieces) << c.ids.front() << " from variant " << c.category;
  }
  for (const std::string& name : names) frames->removeSpriteFrameByName(name);
}

// A ground floor of the map1 sheet.
std::unique_ptr<MapData> groundFloor(int width, int height)
{
  auto map = std::make_unique<MapData>(width, height, 80, 80);
  map->mapName = "map1";
  for (TileData* tile : map->tiles) {
    tile->type = TILE_GROUND;
    tile->terrainIds = {5};
    map->paintedTiles.push_back(tile);
  }
  return map;
}

TEST(MapLayer, AnAnimatedRedrawKeepsTheOldPieceUnderTheNewOneForASecond)
{
  cocos2d::testing::TestDriver driver;
  auto map = groundFloor(6, 6);
  auto* scene = cocos2d::Scene::create();
  MapLayer* layer = MapLayer::create(map.get());
  scene->addChild(layer);
  driver.runWithScene(scene);
  MapTileTerrain* old = layer->getTerrainAt(Vec2(2, 2)).at(0);
  ASSERT_NE(old->getParent(), nullptr);
  cocos2d::Node* batch = old->getParent();
  old->retain();
  map->tileAt(2, 2)->terrainIds = {30};
  layer->updateTiles({map->tileAt(2, 2)}, true, 0.2f, false);
  MapTileTerrain* fresh = layer->getTerrainAt(Vec2(2, 2)).at(0);
  ASSERT_NE(fresh, old);
  EXPECT_EQ(fresh->getOpacity(), 0);
  driver.step(54, 1.0f / 60.0f);  // 0.9 s: the duration given is not used
  EXPECT_EQ(old->getParent(), batch) << "the old piece stays while the new one fades in";
  EXPECT_GT(fresh->getOpacity(), 0);
  driver.step(12, 1.0f / 60.0f);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(fresh->getOpacity(), 255);
  old->release();
}

TEST(MapLayer, TheCoordinateSettingLabelsEveryCellAndTheSpecialSceneDrawsNoTerrain)
{
  cocos2d::testing::TestDriver driver;
  DataController::setShowMapCoordinate(true);
  auto map = groundFloor(20, 15);
  MapLayer* layer = MapLayer::create(map.get());
  ASSERT_NE(layer, nullptr);
  cocos2d::Layer* labels = layer->getCoordinateLayer();
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->getParent(), layer);
  EXPECT_EQ(labels->getLocalZOrder(), 10000);
  ASSERT_EQ(labels->getChildrenCount(), 300);
  std::set<std::string> keys;
  for (cocos2d::Node* child : labels->getChildren()) keys.insert(static_cast<cocos2d::Label*>(child)->getString());
  EXPECT_EQ(keys.size(), 300u);
  EXPECT_EQ(keys.count("(0,0)") + keys.count("(19,14)"), 2u);
  DataController::setShowMapCoordinate(false);
  layer->loadMap(map.get());
  EXPECT_EQ(labels->getParent(), nullptr);

  FloorStateValues special;
  special.specialFloorScene = true;
  MapManager model(&special);
  MapLayer* specialLayer = MapLayer::create(map.get(), &model);
  ASSERT_NE(specialLayer, nullptr);
  EXPECT_TRUE(specialLayer->getTerrainAt(Vec2(2, 2)).empty());
}

TEST(FloorViewScene, DrawsAGeneratedFloorUnderItsFog)
{
  cocos2d::testing::TestDriver driver;
  FloorViewRequest request;
  ASSERT_TRUE(FloorViewRequest::parse("1:1:15:7", request));
  EXPECT_FALSE(FloorViewRequest::parse("1:1:15", request));
  EXPECT_FALSE(FloorViewRequest::parse("1:x:15:7", request));
  EXPECT_FALSE(FloorViewRequest::parse("9:1:15:7", request));

  FloorViewScene* scene = FloorViewScene::create(request);
  ASSERT_NE(scene, nullptr);
  driver.runWithScene(scene);
  const MapData& map = *scene->getFloorModel()->getMapData();
  const MapLayer* layer = scene->getMapLayer();
  // The entrance is in sight: open fog and ground; a far unexplored cell stays black.
  auto screenOf = [&](int x, int y) {
    return layer->convertToWorldSpace(Vec2((static_cast<float>(x) + 0.5f) * 80, (static_cast<float>(y) + 0.5f) * 80));
  };
  EXPECT_FALSE(layer->getTerrainAt(Vec2(static_cast<float>(map.entranceX), static_cast<float>(map.entranceY))).empty());
  const cocos2d::Color4B atEntrance = driver.readPixel(screenOf(map.entranceX, map.entranceY));
  EXPECT_GT(int(atEntrance.r) + atEntrance.g + atEntrance.b, 60);
  const int farX = map.entranceX < map.width / 2 ? map.width - 1 : 0;
  const int farY = map.entranceY < map.height / 2 ? map.height - 1 : 0;
  const cocos2d::Color4B far = driver.readPixel(screenOf(farX, farY));
  EXPECT_LT(int(far.r) + far.g + far.b, 40);
}

TEST(WarShadowLayer, SpritesFollowTheRecordsInBothModes)
{
  cocos2d::testing::TestDriver driver;
  WarShadowLayer* whole = WarShadowLayer::create("war_shadow_big", cocos2d::Size(6, 6), cocos2d::Size(20, 20), Vec2(0, 0), cocos2d::Size::ZERO);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(whole->getShadowFrame(15), nullptr);
  EXPECT_EQ(whole->getShadowFrame(16), nullptr);
  // Piece n is frame 4 * (n mod 4) + n div 4 of the atlas.
  for (int n = 0; n < 16; ++n) {
    const std::string name = "war_shadow_big_" + std::to_string(4 * (n % 4) + n / 4) + ".png";
    EXPECT_EQ(whole->getShadowFrame(n), cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) << n;
  }
  whole->setCellOpen(Vec2(2, 2), true);
  const std::pair<Vec2, int> expected[] = {{Vec2(2, 2), 4}, {Vec2(3, 2), 8}, {Vec2(2, 3), 1}, {Vec2(3, 3), 2}, {Vec2(1, 1), 0}};
  for (const auto& [cell, piece] : expected) {
    EXPECT_TRUE(whole->getShadowSprite(cell)->getTextureRect().equals(whole->getShadowFrame(piece)->getRect())) << cell.x << "," << cell.y;
  }
  for (Vec2 c : {Vec2(3, 2), Vec2(2, 3), Vec2(3, 3)}) {
    whole->setCellOpen(c, true);
  }
  EXPECT_FALSE(whole->getShadowSprite(Vec2(3, 3))->isVisible());
  whole->resetShadow();
  EXPECT_TRUE(whole->getShadowSprite(Vec2(3, 3))->isVisible());
  EXPECT_TRUE(whole->getShadowSprite(Vec2(3, 3))->getTextureRect().equals(whole->getShadowFrame(0)->getRect()));

  // Window mode: records change at once, the sprites only when the window is redrawn.
  WarShadowLayer* window =
      WarShadowLayer::create("war_shadow_small", cocos2d::Size(30, 30), cocos2d::Size(10, 10), Vec2(-5, -5), cocos2d::Size(16, 16));
  window->openAround(Vec2(10, 10), 2);
  EXPECT_EQ(window->getShadowTileData(Vec2(15, 15)).getTotal(), 15);
  const Vec2 spriteOfCentre(7, 7);  // map columns cell.x - 7 .. cell.x + 8
  EXPECT_TRUE(window->getShadowSprite(spriteOfCentre)->isVisible());
  window->updateWindow(Vec2(10, 10));
  EXPECT_FALSE(window->getShadowSprite(spriteOfCentre)->isVisible());
  // A move one column on names, each once, the cells whose closed corners change: 17 x 17 map
  // cells meet each window's corners (18 x 17 both). The opened ground stays where it is, so only
  // the two columns on the edge left and the two on the edge reached change, in all 17 rows.
  std::map<std::pair<float, float>, int> before;
  for (float y = 1; y <= 19; ++y) {
    for (float x = 1; x <= 20; ++x) before[{x, y}] = window->closedCornersOf(Vec2(x, y));
  }
  std::vector<Vec2> named;
  window->setCoverListener([&](const std::vector<Vec2>& cells) { named.insert(named.end(), cells.begin(), cells.end()); });
  window->updateWindow(Vec2(11, 10));
  std::set<std::pair<float, float>> distinct;
  for (const Vec2& cell : named) distinct.insert({cell.x, cell.y});
  EXPECT_EQ(named.size(), distinct.size());
  EXPECT_EQ(distinct.size(), 4u * 17u);
  for (const auto& [cell, corners] : before) {
    const bool changed = window->closedCornersOf(Vec2(cell.first, cell.second)) != corners;
    EXPECT_EQ(distinct.count(cell) == 1, changed) << cell.first << "," << cell.second;
  }
  EXPECT_TRUE(distinct.count({2, 2}) && distinct.count({19, 18})) << "the column left and the column reached";
}

// A window's closed pieces blend as its see-through ones do, so its fog is drawn in one batch;
// they still hide what lies under them, and an opened cell shows it.
TEST(WarShadowLayer, AWindowsFogIsOneBatchAndItsClosedPiecesStillHide)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  scene->addChild(cocos2d::LayerColor::create(cocos2d::Color4B(255, 0, 0, 255)));
  WarShadowLayer* window =
      WarShadowLayer::create("war_shadow_small", cocos2d::Size(30, 30), cocos2d::Size(10, 10), Vec2(-5, -5), cocos2d::Size(16, 16));
  ASSERT_NE(window, nullptr);
  window->setPosition(20, 20);
  scene->addChild(window);
  driver.runWithScene(scene);
  window->openAround(Vec2(10, 10), 2);
  window->updateWindow(Vec2(10, 10));
  struct FogBatches : cocos2d::DrawObserver {
    GLuint texture = 0;
    int count = 0;
    void batchDrawn(const cocos2d::DrawnBatch& batch) override { count += batch.texture == texture; }
  } fog;
  fog.texture = window->getShadowSprite(Vec2(0, 0))->getTexture()->getName();
  cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
  renderer->setDrawObserver(&fog);
  driver.step();
  renderer->setDrawObserver(nullptr);
  EXPECT_EQ(fog.count, 1);
  // Sprite (0, 0) is closed, far from the opening; sprite (7, 7) sits on the opened cell.
  const cocos2d::Color4B closed = driver.readPixel(Vec2(20 + 5, 20 + 5));
  EXPECT_EQ(int(closed.r) + closed.g + closed.b, 0) << "red shows through a closed piece";
  const cocos2d::Color4B opened = driver.readPixel(Vec2(20 + 75, 20 + 75));
  EXPECT_GT(opened.r, 200);
  EXPECT_TRUE(window->coversMapCell(Vec2(4, 4)));
  EXPECT_FALSE(window->coversMapCell(Vec2(10, 10)));
}

// A map cell is wholly under solid fog when the four pieces on its corners are closed; each
// redraw names every cell whose cover changed, once.
TEST(WarShadowLayer, SolidFogCoversTheCellsWhoseFourCornersAreClosed)
{
  cocos2d::testing::TestDriver driver;
  WarShadowLayer* fog = WarShadowLayer::create("war_shadow_big", cocos2d::Size(6, 6), cocos2d::Size(20, 20), Vec2(-1, -1), cocos2d::Size::ZERO);
  ASSERT_NE(fog, nullptr);
  std::set<std::pair<float, float>> told;
  size_t toldTwice = 0;
  fog->setCoverListener([&](const std::vector<Vec2>& cells) {
    std::set<std::pair<float, float>> once;
    for (const Vec2& cell : cells) {
      told.insert({cell.x, cell.y});
      toldTwice += !once.insert({cell.x, cell.y}).second;
    }
  });
  auto coverOf = [&] {
    std::set<std::pair<float, float>> covered;
    for (int y = -2; y < 6; ++y) {
      for (int x = -2; x < 6; ++x) {
        if (fog->coversMapCell(Vec2(static_cast<float>(x), static_cast<float>(y)))) covered.insert({float(x), float(y)});
      }
    }
    return covered;
  };
  // Six fog cells from -1: map cells -1 .. 3 have all four corners in the grid.
  const auto closed = coverOf();
  EXPECT_EQ(closed.size(), 25u);
  EXPECT_TRUE(closed.count({-1, -1}) && closed.count({3, 3}) && !closed.count({4, 4}) && !closed.count({-2, 0}));
  fog->setCellOpen(Vec2(3, 3), true);  // map cell (2, 2): the pieces at fog cells 3..4 change
  const auto opened = coverOf();
  for (const auto& cell : closed) {
    if (!opened.count(cell)) {
      EXPECT_TRUE(told.count(cell)) << cell.first << "," << cell.second << " uncovered without a word";
    }
  }
  const std::set<std::pair<float, float>> uncovered = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  for (const auto& cell : uncovered) {
    EXPECT_FALSE(opened.count(cell)) << cell.first << "," << cell.second;
  }
  EXPECT_EQ(opened.size(), closed.size() - uncovered.size());
  EXPECT_EQ(toldTwice, 0u) << "pieces side by side named their shared cells again";
}

// Terrain under solid fog is left out of the frame and comes back when the fog opens over it.
TEST(FloorViewScene, TerrainUnderSolidFogIsNotDrawn)
{
  cocos2d::testing::TestDriver driver;
  FloorViewRequest request;
  ASSERT_TRUE(FloorViewRequest::parse("1:1:15:7", request));
  FloorViewScene* scene = FloorViewScene::create(request);
  ASSERT_NE(scene, nullptr);
  driver.runWithScene(scene);
  const MapData& map = *scene->getFloorModel()->getMapData();
  MapLayer* layer = scene->getMapLayer();
  WarShadowLayer* fog = scene->getFogLayer();
  int hidden = 0;
  int shown = 0;
  Vec2 someHidden(-1, -1);
  for (const TileData* tile : map.tiles) {
    const Vec2 cell(static_cast<float>(tile->x), static_cast<float>(tile->y));
    for (MapTileTerrain* piece : layer->getTerrainAt(cell)) {
      EXPECT_EQ(piece->isVisible(), !fog->coversMapCell(cell)) << tile->x << "," << tile->y;
      (piece->isVisible() ? shown : hidden) += 1;
      if (!piece->isVisible()) someHidden = cell;
    }
  }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, 0);
  ASSERT_GE(someHidden.x, 0);
  fog->openAround(someHidden, 1);
  driver.step();
  EXPECT_TRUE(layer->getTerrainAt(someHidden).at(0)->isVisible());
  const Vec2 centre = layer->convertToWorldSpace(Vec2((someHidden.x + 0.5f) * 80, (someHidden.y + 0.5f) * 80));
  const cocos2d::Color4B pixel = driver.readPixel(centre);
  EXPECT_GT(int(pixel.r) + pixel.g + pixel.b, 40);
}

// Under fog nobody sees anything: no terrain, no object and no animated light of an unexplored
// cell shows through. The floors are chosen to hold lit pillars and animated objects under the fog.
TEST(FloorViewScene, NothingShowsThroughUnexploredFog)
{
  constexpr int kMargin = 5;  // fog cells around the map
  int hiddenAnimated = 0;
  // One driver for the three floors.
  cocos2d::testing::TestDriver driver;
  for (const char* text : {"1:1:15:7", "1:1:6:3", "1:1:23:11"}) {
    // As between floors in play, the floor before is gone (with the sheets it unloads) before the next is made.
    driver.runWithScene(cocos2d::Scene::create());
    driver.step();
    FloorViewRequest request;
    ASSERT_TRUE(FloorViewRequest::parse(text, request));
    FloorViewScene* scene = FloorViewScene::create(request);
    ASSERT_NE(scene, nullptr) << text;
    driver.runWithScene(scene);
    driver.step(3);
    const MapData& map = *scene->getFloorModel()->getMapData();
    const MapLayer* layer = scene->getMapLayer();
    const WarShadowLayer* fog = scene->getFogLayer();
    auto unexplored = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Vec2 cell(static_cast<float>(x + dx + kMargin), static_cast<float>(y + dy + kMargin));
          if (fog->isInGrid(cell) && fog->getShadowTileData(cell).getTotal() != 0) {
            return false;
          }
        }
      }
      return true;
    };
    for (const TileData* tile : map.tiles) {
      if (!unexplored(tile->x, tile->y)) {
        continue;
      }
      const Vec2 cell(static_cast<float>(tile->x), static_cast<float>(tile->y));
      const bool animated = layer->getFeatureNodeAt(cell) || layer->getObjectNodeAt(cell);
      hiddenAnimated += animated;
      const Vec2 centre = layer->convertToWorldSpace(Vec2((cell.x + 0.5f) * 80, (cell.y + 0.5f) * 80));
      const cocos2d::Color4B pixel = driver.readPixel(centre);
      EXPECT_LT(int(pixel.r) + pixel.g + pixel.b, 40) << text << " cell " << tile->x << "," << tile->y
                                                       << (animated ? " (animated)" : "");
    }
  }
  EXPECT_GT(hiddenAnimated, 0) << "no floor put an animated object under the fog";
}

// Floors 1, 10 and 20 in the floor viewer, saved for a person to look at; with the tile set
// installed the ground at the entrance is a drawn tile, not one flat colour.
TEST(FloorViewScene, FloorsOneTenAndTwentyAreSavedAndTheirGroundIsDrawnFromTiles)
{
  const bool tiles = std::filesystem::exists(std::filesystem::path(VORN_TILES_DIR) / "floor.png");
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  for (int floor : {1, 10, 20}) {
    cocos2d::testing::TestDriver driver;
    FloorViewRequest request;
    ASSERT_TRUE(FloorViewRequest::parse("1:1:" + std::to_string(floor) + ":7", request));
    FloorViewScene* scene = FloorViewScene::create(request);
    ASSERT_NE(scene, nullptr) << floor;
    driver.runWithScene(scene);
    driver.step();
    const std::string png = std::string(VORN_TEST_OUTPUT) + "/floor_" + std::to_string(floor) + ".png";
    EXPECT_TRUE(driver.saveFrame(png)) << png;
    if (!tiles) continue;
    const MapData& map = *scene->getFloorModel()->getMapData();
    const MapLayer* layer = scene->getMapLayer();
    std::set<std::tuple<int, int, int>> colours;
    for (float fy = 0.1f; fy < 0.95f; fy += 0.1f) {
      for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
        const Vec2 at((static_cast<float>(map.entranceX) + fx) * 80, (static_cast<float>(map.entranceY) + fy) * 80);
        const cocos2d::Color4B c = driver.readPixel(layer->convertToWorldSpace(at));
        colours.insert({c.r / 8, c.g / 8, c.b / 8});
      }
    }
    EXPECT_GT(colours.size(), 3u) << "floor " << floor << ": the entrance cell looks flat";
  }
}

// Every name a floor's map takes (the ten styles, the guarded boss floor of the fourth, the tavern)
// has its terrain sheet and, where its floors carry map objects, the two object sheets: the layer
// loads them by name, so a missing one is a "not found" line. Its wall and ground pieces, its exit
// and its object batches show. The guarded boss floor has no map objects.
TEST(MapLayer, EveryMapNameAFloorTakesHasItsTerrain)
{
  cocos2d::testing::TestDriver driver;
  std::vector<std::string> names = {"map4b", "pubmap0"};
  for (int style = 1; style <= 10; ++style) names.push_back("map" + std::to_string(style));
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  for (const std::string& name : names) {
    MapData map(3, 3, 80, 80);
    map.mapName = name;
    map.useGroundObjectAtlas = map.useWallObjectAtlas = name != "map4b";
    for (TileData* tile : map.tiles) {
      tile->type = tile->x == 0 ? TILE_WALL : TILE_GROUND;
      tile->terrainIds = {tile->x == 0 ? 30 : 5};
      map.paintedTiles.push_back(tile);
    }
    MapLayer* layer = MapLayer::create(&map);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->getTerrainAt(Vec2(0, 1)).size(), 1u) << name << " wall";
    EXPECT_EQ(layer->getTerrainAt(Vec2(1, 1)).size(), 1u) << name << " ground";
    EXPECT_NE(frames->getSpriteFrameByName(name + "-exit.png"), nullptr) << name;
    EXPECT_EQ(layer->getWallObjectBatch() != nullptr, map.useWallObjectAtlas) << name;
    EXPECT_EQ(layer->getGroundObjectBatch() != nullptr, map.useGroundObjectAtlas) << name;
  }
}

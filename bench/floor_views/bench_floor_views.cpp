// The map layer on a 50 x 50 floor with map objects, exits and lights: a whole load, and the redraw
// of the 3 x 3 cells around a hero step (unchanged terrain, objects and lights rebuilt).
// Run with SDL_VIDEODRIVER=offscreen and VORN_GENERATED_RESOURCES set to the build's Resources.
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 50;

// Walls round the edge and every seventh cell; a picture, a torch or a light on some ground cells.
void fillFloor(MapData& floor)
{
  floor.mapName = "map1";
  floor.useGroundObjectAtlas = true;
  floor.useWallObjectAtlas = true;
  for (TileData* tile : floor.tiles) {
    const int index = tile->x + tile->y * kSide;
    const bool wall = tile->x == 0 || tile->y == 0 || tile->x == kSide - 1 || tile->y == kSide - 1 || index % 7 == 0;
    tile->type = wall ? TILE_WALL : TILE_GROUND;
    tile->terrainIds = {wall ? 30 : 5};
    if (!wall && index % 11 == 0) {
      tile->mapObjectID = {index % 2 == 0 ? 101 : 201};
    } else if (!wall && index % 13 == 0) {
      tile->occupyType = OCCUPY_PILLAR;
    }
    floor.paintedTiles.push_back(tile);
  }
  floor.tileAt(kSide / 2, kSide / 2)->type = TILE_EXIT;
}

struct Fixture {
  Fixture()
  {
    fillFloor(floor);
    auto* scene = cocos2d::Scene::create();
    layer = MapLayer::create(&floor, &model);
    scene->addChild(layer);
    driver.runWithScene(scene);
  }
  cocos2d::testing::TestDriver driver;
  MapManager model;
  MapData floor{kSide, kSide, 80, 80};
  MapLayer* layer = nullptr;
};

// False (and the run marked failed) when the generated sheets were not found.
bool hasArt(benchmark::State& state, const Fixture& fixture)
{
  if (!fixture.layer->getGroundObjectBatch()) {
    state.SkipWithError("generated map sheets not found");
    return false;
  }
  return true;
}

void BM_MapLayerLoad(benchmark::State& state)
{
  Fixture fixture;
  if (!hasArt(state, fixture)) {
    return;
  }
  for (auto _ : state) {
    fixture.layer->loadMap(&fixture.floor);
  }
}
BENCHMARK(BM_MapLayerLoad)->Unit(benchmark::kMillisecond);

void BM_MapLayerStepRedraw(benchmark::State& state)
{
  Fixture fixture;
  if (!hasArt(state, fixture)) {
    return;
  }
  int step = 0;
  for (auto _ : state) {
    const int x = 1 + step % (kSide - 2);
    const int y = 1 + (step / (kSide - 2)) % (kSide - 2);
    std::vector<TileData*> around;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        around.push_back(fixture.floor.tileAt(x + dx, y + dy));
      }
    }
    fixture.layer->updateTiles(around, false, 0, false);
    ++step;
  }
}
BENCHMARK(BM_MapLayerStepRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace


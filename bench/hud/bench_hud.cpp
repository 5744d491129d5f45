// One hero step's minimap update on floor 15 (marker, small-map scroll and fog window, fog opened
// around the new cell on both maps, the cell redrawn), and the whole cell change of the rules
// object that includes it. Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and
// VORN_RESOURCES set, and VORN_DATA_DIR pointing at a scratch folder.
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "state/GameController.h"

#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSightRadius = 5;

GameLayer* openFloor15(cocos2d::testing::TestDriver& driver)
{
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(false);
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 1);
  game->setCurrentFloor(15);
  MapManager::destroyInstance();
  RandomSource::getInstance()->seed(15);
  GameLogic::getInstance()->installGameState();
  driver.runWithScene(GameLayer::createScene());
  driver.step();
  return GameLayer::getInstance();
}

// A walk along the floor's ground cells, back and forth.
std::vector<TileData*> groundWalk(MapData* data)
{
  std::vector<TileData*> cells;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) cells.push_back(tile);
  }
  return cells;
}

void BM_StepMiniMapUpdate(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openFloor15(driver);
  if (!layer || !layer->getSmallMiniMap()) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  const std::vector<TileData*> walk = groundWalk(MapManager::getInstance()->enterFloor(0));
  size_t at = 0;
  for (auto _ : state) {
    TileData* tile = walk[at++ % walk.size()];
    const cocos2d::Vec2 cell = tile->getCell();
    layer->setMiniMapsHeroCell(cell);
    layer->openMiniMapsFog(cell, kSightRadius);
    layer->refreshMiniMapsTiles({tile});
  }
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_StepMiniMapUpdate)->Unit(benchmark::kMicrosecond);

void BM_StepCellChange(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  if (!openFloor15(driver)) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  GameLogic* logic = GameLogic::getInstance();
  const std::vector<TileData*> walk = groundWalk(MapManager::getInstance()->enterFloor(0));
  size_t at = 0;
  for (auto _ : state) {
    logic->updateHeroCell(walk[at++ % walk.size()]->getCell());
  }
  logic->clearFloorObjects();
  logic->removeHero();
}
BENCHMARK(BM_StepCellChange)->Unit(benchmark::kMicrosecond);

}  // namespace

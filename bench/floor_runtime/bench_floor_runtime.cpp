// One path search on a 50 x 50 floor (goal under 0.2 ms) against a plain breadth-first search
// over the same grid, and one hero step's fog update with its redraw (goal under 1 ms).
// BM_GamePathQuery: the exit check as the game makes it (FloorChecks::isExitReachable on the floor
// record, no snapshot) on a generated floor 15, interleaved with a flat-array breadth-first search
// of the same grid; goal: ratio at most 2. BM_HeroStepFogAfter: one step after 10 and after 2,000 steps; goal:
// the same cost.
// Run with SDL_VIDEODRIVER=offscreen and VORN_GENERATED_RESOURCES set to the build's Resources.
#include "data/RandomSource.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/FogGrid.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/views/WarShadowLayer.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>

namespace {

constexpr int kSide = 50;

// Explored ground with one wall in six, seeded; the corners stay open.
MapData* makeFloor()
{
  static MapData* floor = [] {
    auto* data = new MapData(kSide, kSide, 80, 80);
    std::mt19937 random(2024);
    for (TileData* tile : data->tiles) {
      const bool corner = (tile->x < 2 || tile->x > kSide - 3) && (tile->y < 2 || tile->y > kSide - 3);
      tile->type = !corner && random() % 6 == 0 ? TILE_WALL : TILE_GROUND;
      data->exploredCells[tile->getCell()] = true;
      data->paintedTiles.push_back(tile);
    }
    return data;
  }();
  return floor;
}

int breadthFirstSteps(const PathGrid& grid, int fromX, int fromY, int toX, int toY)
{
  const int w = grid.getPathWidth();
  const int h = grid.getPathHeight();
  std::vector<int> distance(static_cast<size_t>(w * h), -1);
  std::deque<std::pair<int, int>> queue{{fromX, fromY}};
  distance[static_cast<size_t>(fromY * w + fromX)] = 0;
  constexpr int kOffsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    if (x == toX && y == toY) {
      return distance[static_cast<size_t>(y * w + x)];
    }
    for (const auto& o : kOffsets) {
      const int nx = x + o[0];
      const int ny = y + o[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || distance[static_cast<size_t>(ny * w + nx)] >= 0) {
        continue;
      }
      const PathCell cell = grid.getPathCell(nx, ny);
      if (!cell.hasTile || cell.blocking || (cell.obstacle && !(nx == toX && ny == toY))) {
        continue;
      }
      distance[static_cast<size_t>(ny * w + nx)] = distance[static_cast<size_t>(y * w + x)] + 1;
      queue.emplace_back(nx, ny);
    }
  }
  return -1;
}

void BM_PathSearch(benchmark::State& state)
{
  const FloorPathGrid grid(*makeFloor());
  AStarFindPath finder(grid);
  for (auto _ : state) {
    benchmark::DoNotOptimize(finder.findPath(cocos2d::Vec2(0, 0), cocos2d::Vec2(kSide - 1, kSide - 1), true));
  }
  state.counters["steps"] = static_cast<double>(finder.findPathCells(cocos2d::Vec2(0, 0), cocos2d::Vec2(kSide - 1, kSide - 1), true).size() - 1);
}
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMicrosecond);

// A walled-in target: every reachable cell is expanded; with no trap on the floor the search
// without trap avoidance is skipped.
void BM_PathSearchFailing(benchmark::State& state)
{
  MapData floor(kSide, kSide, 80, 80);
  for (TileData* tile : floor.tiles) {
    const bool ring = std::abs(tile->x - 45) + std::abs(tile->y - 45) == 1;
    tile->type = ring ? TILE_WALL : TILE_GROUND;
    floor.exploredCells[tile->getCell()] = true;
  }
  const FloorPathGrid grid(floor);
  AStarFindPath finder(grid);
  for (auto _ : state) {
    benchmark::DoNotOptimize(finder.findPath(cocos2d::Vec2(0, 0), cocos2d::Vec2(45, 45), true));
  }
}
BENCHMARK(BM_PathSearchFailing)->Unit(benchmark::kMicrosecond);

// The search as the screen asks it: a fresh snapshot of the floor record first.
void BM_PathSearchWithSnapshot(benchmark::State& state)
{
  for (auto _ : state) {
    const FloorPathGrid grid(*makeFloor());
    AStarFindPath finder(grid);
    benchmark::DoNotOptimize(finder.findPath(cocos2d::Vec2(0, 0), cocos2d::Vec2(kSide - 1, kSide - 1), true));
  }
}
BENCHMARK(BM_PathSearchWithSnapshot)->Unit(benchmark::kMicrosecond);

void BM_BreadthFirst(benchmark::State& state)
{
  const FloorPathGrid grid(*makeFloor());
  int steps = 0;
  for (auto _ : state) {
    steps = breadthFirstSteps(grid, 0, 0, kSide - 1, kSide - 1);
    benchmark::DoNotOptimize(steps);
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_BreadthFirst)->Unit(benchmark::kMicrosecond);

// A walk along the floor: every step opens a new sight shape on the record and both minimaps' fog records.
void BM_HeroStepFog(benchmark::State& state)
{
  MapData floor(kSide, kSide, 80, 80);
  FogGrid small(cocos2d::Size(kSide + 10, kSide + 10), cocos2d::Vec2(-5, -5));
  FogGrid large(cocos2d::Size(kSide + 10, kSide + 10), cocos2d::Vec2(-5, -5));
  struct Minimaps : FloorSightListener {
    Minimaps(FogGrid& a, FogGrid& b) : first(a), second(b) {}
    void openFogCells(const std::vector<cocos2d::Vec2>& cells) override
    {
      first.openCells(cells);
      second.openCells(cells);
    }
    void openFogAround(const cocos2d::Vec2& cell, int radius) override
    {
      first.openAround(cell, radius);
      second.openAround(cell, radius);
    }
    FogGrid& first;
    FogGrid& second;
  } minimaps(small, large);
  FloorSight sight;
  sight.setMapData(&floor);
  sight.setListener(&minimaps);
  int step = 0;
  for (auto _ : state) {
    const int x = step % kSide;
    const int y = (step / kSide) % kSide;
    if (x == 0 && y == 0) {
      state.PauseTiming();
      floor.openedShadows.clear();
      state.ResumeTiming();
    }
    sight.updateHeroCell(cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
    ++step;
  }
}
BENCHMARK(BM_HeroStepFog)->Unit(benchmark::kMicrosecond);

// The same step with the fog drawn: the large map's whole-grid layer redraws the changed sprites,
// the small map's 16 x 16 window is redrawn around the hero; with argument 1 one frame is rendered too
// (software GL here, so the frame dominates).
void BM_HeroStepFogAndRedraw(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  MapData floor(kSide, kSide, 80, 80);
  const cocos2d::Size grid(kSide + 10, kSide + 10);
  auto* scene = cocos2d::Scene::create();
  WarShadowLayer* large = WarShadowLayer::create("war_shadow_big", grid, cocos2d::Size(12, 12), cocos2d::Vec2(-5, -5), cocos2d::Size::ZERO);
  WarShadowLayer* small = WarShadowLayer::create("war_shadow_small", grid, cocos2d::Size(10, 10), cocos2d::Vec2(-5, -5), cocos2d::Size(16, 16));
  scene->addChild(large);
  scene->addChild(small);
  driver.runWithScene(scene);
  struct Minimaps : FloorSightListener {
    Minimaps(WarShadowLayer* a, WarShadowLayer* b) : first(a), second(b) {}
    void openFogCells(const std::vector<cocos2d::Vec2>& cells) override
    {
      first->openCells(cells);
      second->openCells(cells);
    }
    void openFogAround(const cocos2d::Vec2& cell, int radius) override
    {
      first->openAround(cell, radius);
      second->openAround(cell, radius);
    }
    WarShadowLayer* first;
    WarShadowLayer* second;
  } minimaps(large, small);
  FloorSight sight;
  sight.setMapData(&floor);
  sight.setListener(&minimaps);
  int step = 0;
  for (auto _ : state) {
    const cocos2d::Vec2 cell(static_cast<float>(step % kSide), static_cast<float>((step / kSide) % kSide));
    if (cell == cocos2d::Vec2::ZERO) {
      state.PauseTiming();
      floor.openedShadows.clear();
      large->resetShadow();
      small->resetShadow();
      state.ResumeTiming();
    }
    sight.updateHeroCell(cell);
    small->updateWindow(cell);
    if (state.range(0) != 0) {
      driver.step();
    }
    ++step;
  }
}
BENCHMARK(BM_HeroStepFogAndRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Generated floor 15 of mode 1 (50 x 50), every cell explored, the hero at the entrance.
struct GeneratedFloor {
  GeneratedFloor()
  {
    setenv("VORN_RESOURCES", VORN_SOURCE_RESOURCES, 0);
    state.currentFloor = 15;
    manager = std::make_unique<MapManager>(&state);
    manager->buildFloorConfig(15);
    manager->buildMapObjectLists(15);
    manager->setFloorNpcFlags(15);
    RandomSource::getInstance()->seed(7);
    manager->generateRandomFloor(manager->getFloorConfigs().at(15));
    floor = manager->getMapData();
    for (TileData* tile : floor->tiles) {
      floor->exploredCells[tile->getCell()] = true;
    }
    hero = cocos2d::Vec2(static_cast<float>(floor->entranceX), static_cast<float>(floor->entranceY));
    for (TileData* tile : floor->tiles) {
      if (tile->type == TILE_EXIT) {
        exitTile = tile;
      }
    }
  }
  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
  MapData* floor = nullptr;
  TileData* exitTile = nullptr;
  cocos2d::Vec2 hero;
};

// Flat-array breadth-first search: a PathCell array made once, a distance array and a queue per query.
bool flatBreadthFirst(const std::vector<PathCell>& cells, int w, int h, int fromX, int fromY, int toX, int toY)
{
  std::vector<int> distance(cells.size(), -1);
  std::vector<int> queue;
  queue.reserve(cells.size());
  queue.push_back(fromY * w + fromX);
  distance[static_cast<size_t>(fromY * w + fromX)] = 0;
  constexpr int kOffsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (size_t head = 0; head < queue.size(); ++head) {
    const int x = queue[head] % w;
    const int y = queue[head] / w;
    if (x == toX && y == toY) {
      return true;
    }
    for (const auto& o : kOffsets) {
      const int nx = x + o[0];
      const int ny = y + o[1];
      const int index = ny * w + nx;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || distance[static_cast<size_t>(index)] >= 0) {
        continue;
      }
      const PathCell& cell = cells[static_cast<size_t>(index)];
      if (!cell.hasTile || cell.blocking || (cell.obstacle && index != toY * w + toX)) {
        continue;
      }
      distance[static_cast<size_t>(index)] = distance[static_cast<size_t>(queue[head])] + 1;
      queue.push_back(index);
    }
  }
  return false;
}

// Argument 0: the exit is reached from the entrance; 1: the exit is walled in; 2: walled in, with a
// visible trap beside the hero (the game's search then runs again without avoiding traps). Monsters
// and objects still stand on the floor, so the part the hero can reach is a few rooms.
void BM_GamePathQuery(benchmark::State& state)
{
  static GeneratedFloor generated;
  MapData& floor = *generated.floor;
  const cocos2d::Vec2 exitCell = generated.exitTile->getCell();
  std::vector<std::pair<TileData*, int>> walled;
  TriggerObjectData* trap = nullptr;
  TileData* trapTile = nullptr;
  if (state.range(0) >= 1) {
    for (int d = 0; d < 4; ++d) {
      TileData* tile = floor.tileAt(static_cast<int>(exitCell.x) + (d == 0) - (d == 1), static_cast<int>(exitCell.y) + (d == 2) - (d == 3));
      if (tile) {
        walled.emplace_back(tile, tile->type);
        tile->type = TILE_WALL;
      }
    }
  }
  if (state.range(0) == 2) {
    for (int d = 0; d < 4 && !trapTile; ++d) {
      TileData* tile = floor.tileAt(static_cast<int>(generated.hero.x) + (d == 0) - (d == 1), static_cast<int>(generated.hero.y) + (d == 2) - (d == 3));
      if (tile && !FloorPathGrid(floor).getPathCell(tile->x, tile->y).obstacle) {
        trapTile = tile;
      }
    }
    trap = new TriggerObjectData();  // the tile's list holds it
    trap->not_hide = true;
    trapTile->triggerObjects.pushBack(trap);
    trap->release();
  }
  const FloorPathGrid snapshot(floor);
  std::vector<PathCell> flat;
  for (int y = 0; y < floor.height; ++y) {
    for (int x = 0; x < floor.width; ++x) {
      flat.push_back(snapshot.getPathCell(x, y));
    }
  }
  const cocos2d::Vec2 hero = generated.hero;
  using Clock = std::chrono::steady_clock;
  Clock::duration query{}, flatSearch{};
  bool sameAnswer = true;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool reached = FloorChecks::isExitReachable(floor, hero, nullptr);
    const auto t1 = Clock::now();
    const bool flatReached = flatBreadthFirst(flat, floor.width, floor.height, static_cast<int>(hero.x),
                                              static_cast<int>(hero.y), static_cast<int>(exitCell.x), static_cast<int>(exitCell.y));
    const auto t2 = Clock::now();
    query += t1 - t0;
    flatSearch += t2 - t1;
    sameAnswer = sameAnswer && reached == flatReached && reached == (state.range(0) == 0);
  }
  if (!sameAnswer) {
    state.SkipWithError("the game's query and the flat search disagree");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["query_us"] = std::chrono::duration<double, std::micro>(query).count() / n;
  state.counters["flat_bfs_us"] = std::chrono::duration<double, std::micro>(flatSearch).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(query).count() / std::chrono::duration<double>(flatSearch).count();
  for (auto& [tile, type] : walled) {
    tile->type = type;
  }
  if (trapTile) {
    trapTile->triggerObjects.eraseObject(trap);
  }
}
BENCHMARK(BM_GamePathQuery)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One hero step's fog update after the given number of steps on the floor. Every timed step opens
// a new centre; every 200 steps the record goes back to the prepared length, untimed.
void BM_HeroStepFogAfter(benchmark::State& state)
{
  const int side = 60;
  MapData floor(side, side, 80, 80);
  FogGrid small(cocos2d::Size(side + 10, side + 10), cocos2d::Vec2(-5, -5));
  FogGrid large(cocos2d::Size(side + 10, side + 10), cocos2d::Vec2(-5, -5));
  struct Minimaps : FloorSightListener {
    Minimaps(FogGrid& a, FogGrid& b) : first(a), second(b) {}
    void openFogCells(const std::vector<cocos2d::Vec2>& cells) override
    {
      first.openCells(cells);
      second.openCells(cells);
    }
    void openFogAround(const cocos2d::Vec2& cell, int radius) override
    {
      first.openAround(cell, radius);
      second.openAround(cell, radius);
    }
    FogGrid& first;
    FogGrid& second;
  } minimaps(small, large);
  FloorSight sight;
  sight.setMapData(&floor);
  sight.setListener(&minimaps);
  const auto cellOf = [side](int step) { return cocos2d::Vec2(static_cast<float>(step % side), static_cast<float>(step / side)); };
  const int taken = static_cast<int>(state.range(0));
  for (int step = 0; step < taken; ++step) {
    sight.updateHeroCell(cellOf(step));
  }
  const size_t prepared = floor.openedShadows[FloorSight::kSightRadius].size();
  int step = taken;
  for (auto _ : state) {
    if (step == taken + 200) {
      state.PauseTiming();
      floor.openedShadows[FloorSight::kSightRadius].resize(prepared);
      sight.isOpeningCentre(cellOf(0));
      step = taken;
      state.ResumeTiming();
    }
    sight.updateHeroCell(cellOf(step));
    ++step;
  }
  state.counters["centres"] = static_cast<double>(prepared);
}
BENCHMARK(BM_HeroStepFogAfter)->Arg(10)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

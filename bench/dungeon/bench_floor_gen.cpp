// Generation of floor 15 (50 x 50) of mode 1, difficulty 1, and the save of that floor through the
// keyed save database, whole and after a kill. Goals: generation under 5 ms, the save under 20 ms;
// the save reports how many times it opened the database. Data files live in ./bench_floor_data.
#include "app/GameEngineSettings.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/model/MapManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kFloor = 15;

struct FloorFixture {
  FloorFixture()
  {
    state.currentFloor = kFloor;
    manager = std::make_unique<MapManager>(&state);
    manager->buildFloorConfig(kFloor);
    manager->buildMapObjectLists(kFloor);
    manager->setFloorNpcFlags(kFloor);
    config = manager->getFloorConfigs().at(kFloor);
    config.hasBackRoom = true;
  }

  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
  MapConfig config;
};

void useLocalFolders()
{
  setenv("VORN_RESOURCES", VORN_SOURCE_RESOURCES, 0);
  const auto data = std::filesystem::absolute("bench_floor_data");
  std::filesystem::create_directories(data);
  setenv("VORN_DATA_DIR", data.c_str(), 0);
}

void BM_GenerateFloor15(benchmark::State& state)
{
  FloorFixture fixture;
  uint64_t seed = 1;
  for (auto _ : state) {
    RandomSource::getInstance()->seed(seed++);
    fixture.manager->generateRandomFloor(fixture.config);
    benchmark::DoNotOptimize(fixture.manager->getMapData());
  }
  state.counters["cells"] = static_cast<double>(fixture.manager->getMapData()->tiles.size());
}
BENCHMARK(BM_GenerateFloor15)->Unit(benchmark::kMillisecond);

// Something else writing a floor table: the next save rewrites the whole floor.
void touchFloorTables()
{
  (void)DataController::excSqlVec({{"delete from open_shadow where 0;", {}}});
}

void BM_SaveFloor15(benchmark::State& state)
{
  FloorFixture fixture;
  RandomSource::getInstance()->seed(1);
  fixture.manager->generateRandomFloor(fixture.config);
  MapManager::createTables();
  const int opensBefore = MapManager::getSaveOpenCount();
  bool saved = true;
  for (auto _ : state) {
    state.PauseTiming();
    touchFloorTables();
    state.ResumeTiming();
    saved = fixture.manager->saveMapData(false) && saved;
  }
  if (!saved) {
    state.SkipWithError("the floor save failed");
  }
  state.counters["opens_per_save"] =
      static_cast<double>(MapManager::getSaveOpenCount() - opensBefore) / static_cast<double>(state.iterations());
  state.counters["painted_rows"] = static_cast<double>(fixture.manager->getMapData()->paintedTiles.size());
}
BENCHMARK(BM_SaveFloor15)->Unit(benchmark::kMillisecond);

// The save of a kill: one cell of the saved floor changed, one fog row more.
void BM_KillSaveFloor15(benchmark::State& state)
{
  FloorFixture fixture;
  RandomSource::getInstance()->seed(1);
  fixture.manager->generateRandomFloor(fixture.config);
  MapData* data = fixture.manager->getMapData();
  std::vector<TileData*> ground;
  for (TileData* tile : data->paintedTiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) ground.push_back(tile);
  }
  if (ground.empty()) {
    state.SkipWithError("no ground on the floor");
    return;
  }
  MapManager::createTables();
  bool saved = fixture.manager->saveMapData(false);
  const int fullBefore = fixture.manager->getFullSaveCount();
  size_t next = 0;
  for (auto _ : state) {
    TileData* tile = ground[next++ % ground.size()];
    tile->occupyType = tile->occupyType == OCCUPY_NONE ? OCCUPY_MONSTER : OCCUPY_NONE;
    data->openedShadows[2].push_back(tile->getCell());
    saved = fixture.manager->saveMapData(false) && saved;
  }
  if (!saved) {
    state.SkipWithError("the floor save failed");
  }
  state.counters["whole_saves"] = fixture.manager->getFullSaveCount() - fullBefore;
}
BENCHMARK(BM_KillSaveFloor15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  useLocalFolders();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

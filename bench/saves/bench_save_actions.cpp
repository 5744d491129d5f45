// What one player action costs the disk in the real game: fsync calls and durable commits of a
// floor change (the stair choice's card taken and the descent, to the next floor's first frame)
// and of a monster kill (the killing blow's frame and the next, where its commit lands), counted,
// not timed. A new game is played from the start screen into the dungeon, then floor changes and
// kills alternate. Goals: at most 2 fsync calls each ("fsyncs_floor_change", "fsyncs_kill" against
// "limit"); "commits_*" are the save's commits, "syncs_per_commit" their ratio.
// Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and VORN_RESOURCES set, and
// VORN_DATA_DIR pointing at an empty scratch folder.
#include "support/BenchRoad.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/RandomSource.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "hero/HeroManager.h"

#include "SyncCounter.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr double kLimit = 2;

struct Cost {
  long syncs = 0;
  long commits = 0;
};

class Meter {
 public:
  Meter() : _syncs(synccounter::count()), _commits(DBUtil::commitCount()) {}
  Cost cost() const { return {synccounter::count() - _syncs, DBUtil::commitCount() - _commits}; }

 private:
  long _syncs;
  long _commits;
};

// The stair choice as the player makes it (its first card taken, or none where the floor has no
// cards) and the descent, to the next floor's first frame.
Cost floorChange(cocos2d::testing::TestDriver& driver)
{
  GameLogic* logic = GameLogic::getInstance();
  bool descended = false;
  const bool offered = DownstairsChoiceLayer::offer([&] { descended = logic->goDownstairs(); }, nullptr);
  auto* dialog = offered ? dynamic_cast<DownstairsChoiceLayer*>(driver.findNode("DownstairsChoiceLayer")) : nullptr;
  driver.step();
  const Meter meter;
  if (dialog) {
    dialog->toggleCard(0);
    dialog->goDownClicked();
  } else {
    descended = logic->goDownstairs();
  }
  driver.step();
  return descended ? meter.cost() : Cost{-1, -1};
}

// A monster of the floor's own kind on a free cell beside the hero, killed by one blow.
Cost kill(cocos2d::testing::TestDriver& driver)
{
  GameLogic* logic = GameLogic::getInstance();
  Hero* hero = logic->getHero();
  MapManager* model = MapManager::getInstance();
  MapData* data = model->enterFloor(0);
  int monsterId = 1002;
  for (TileData* tile : data->tiles) monsterId = tile->occupyType == OCCUPY_MONSTER ? tile->objectID : monsterId;
  int direction = -1;
  TileData* target = nullptr;
  for (int d = 0; d < 4 && !target; ++d) {
    TileData* tile = model->getTileData(MapManager::stepCell(hero->getVec(), d, 1));
    if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty()) {
      target = tile;
      direction = d;
    }
  }
  if (!target) return {-1, -1};
  target->occupyType = OCCUPY_MONSTER;
  target->objectID = monsterId;
  std::vector<TileData*> added{target};
  model->postFloorEvent("TileOccupyUpdate", &added, false, 0);
  driver.step();
  MonsterBase* monster = nullptr;
  for (MonsterBase* m : logic->getMonsterVec()) monster = m->getVec() == target->getCell() ? m : monster;
  if (!monster) return {-1, -1};
  monster->hp = 1;
  HeroManager::getInstance()->nowHp = HeroManager::getInstance()->getMaxHp();
  hero->handleAttack(target->getCell(), direction, monster);
  for (int frame = 0; frame < 600; ++frame) {
    const Meter meter;
    driver.step();
    if (monster->getMonsterState() == MonsterBase::kStateDead) {
      driver.step();  // the frame whose scheduler turn commits the kill
      const Cost cost = meter.cost();
      driver.step(60);
      return cost;
    }
  }
  return {-1, -1};
}

double median(std::vector<long> values)
{
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return static_cast<double>(values[values.size() / 2]);
}

void BM_SaveActions(benchmark::State& state)
{
  // One game for every repetition: the next one goes on where the last one stopped.
  static auto* const game = new cocos2d::testing::TestDriver;
  static auto* const app = new AppDelegate;
  static const bool entered = [] {
    RandomSource::getInstance()->seed(7);
    app->applicationDidFinishLaunching();
    return benchroad::reachDungeon(*game) && GameLogic::getInstance()->getHero();
  }();
  cocos2d::testing::TestDriver& driver = *game;
  if (!entered) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  std::vector<long> floorSyncs, floorCommits, killSyncs, killCommits;
  for (auto _ : state) {
    const Cost change = floorChange(driver);
    if (change.syncs < 0) {
      state.SkipWithError("the floor change failed");
      return;
    }
    floorSyncs.push_back(change.syncs);
    floorCommits.push_back(change.commits);
    driver.step(30);
    const Cost killed = kill(driver);
    if (killed.syncs >= 0) {
      killSyncs.push_back(killed.syncs);
      killCommits.push_back(killed.commits);
    }
  }
  if (killSyncs.empty()) {
    state.SkipWithError("no monster could be killed");
    return;
  }
  state.counters["fsyncs_floor_change"] = median(floorSyncs);
  state.counters["commits_floor_change"] = median(floorCommits);
  state.counters["fsyncs_kill"] = median(killSyncs);
  state.counters["commits_kill"] = median(killCommits);
  state.counters["limit"] = kLimit;
  state.counters["worst_ratio_to_limit"] = std::max(median(floorSyncs), median(killSyncs)) / kLimit;
}
BENCHMARK(BM_SaveActions)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

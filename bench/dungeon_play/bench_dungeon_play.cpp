// The dungeon scene: one floor change from the stairs to the first frame of the next floor (save,
// generate, set up, draw), one frame of floor 15 with its monsters under the fog, the frames of a
// floor standing and scrolling, one hero step on floor 15 without the frames that draw it, a walk
// into new ground, a monster kill's two frames (on floor 15, and in a new game with its save), and
// the screens a frame of floor 15 covers.
// Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and VORN_RESOURCES set, and
// VORN_DATA_DIR pointing at a scratch folder (the floor is saved on every change).
#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "app/GameWiring.h"
#include "actors/MonsterBase.h"
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include "support/BenchRoad.h"
#include "support/GuideSteps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// The bench's hero has no saved record: without health of its own it dies in the frames measured.
constexpr int kBenchHeroHp = 100;

// Floor FLOOR with the hero in full health on it.
GameLayer* openDungeon(cocos2d::testing::TestDriver& driver, int floor)
{
  HeroManager* heroes = HeroManager::getInstance();
  if (heroes->getMaxHp() < 1) {
    heroes->getBaseData()->hp = kBenchHeroHp;
    heroes->updateHeroAttribute(false);
  }
  heroes->nowHp = heroes->getMaxHp();
  GameWiring::install();  // as the loading screen does: without it no monster is made
  test_support::markGuideStepsShown();  // a player this deep is past the novice guide
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(false);
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 1);
  game->setCurrentFloor(floor);
  MapManager::destroyInstance();
  RandomSource::getInstance()->seed(15);
  GameLogic::getInstance()->installGameState();
  driver.runWithScene(GameLayer::createScene());
  driver.step();
  return GameLayer::getInstance();
}

// A floor (15 unless named) with a hero in full health on it; null, with the benchmark skipped,
// when either is missing.
GameLayer* openWithHero(cocos2d::testing::TestDriver& driver, benchmark::State& state, int floor = 15)
{
  GameLayer* layer = openDungeon(driver, floor);
  if (!layer || !GameLogic::getInstance()->getHero()) {
    state.SkipWithError("no dungeon scene");
    return nullptr;
  }
  return layer;
}

void BM_FloorChange(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  if (!openDungeon(driver, 1)) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  GameLogic* logic = GameLogic::getInstance();
  for (auto _ : state) {
    if (GameController::getInstance()->getCurrentFloor() >= 9) {
      state.PauseTiming();
      GameController::getInstance()->setCurrentFloor(1);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(logic->goDownstairs());
    driver.step();
  }
  logic->clearFloorObjects();
  logic->removeHero();
}
BENCHMARK(BM_FloorChange)->Unit(benchmark::kMillisecond)->Iterations(24);

void BM_Floor15Frame(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  if (!openDungeon(driver, 15)) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  GameLogic* logic = GameLogic::getInstance();
  // Up to 30 monsters: more of the floor's own kind on free ground cells.
  MapManager* model = MapManager::getInstance();
  MapData* data = model->enterFloor(0);
  int monsterId = 0;
  for (TileData* tile : data->tiles) {
    monsterId = tile->occupyType == OCCUPY_MONSTER ? tile->objectID : monsterId;
  }
  std::vector<TileData*> added;
  for (TileData* tile : data->tiles) {
    if (monsterId == 0 || logic->getMonsterVec().size() + added.size() >= 30) {
      break;
    }
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty() && tile->getCell() != model->getEntrance()) {
      tile->occupyType = OCCUPY_MONSTER;
      tile->objectID = monsterId;
      added.push_back(tile);
    }
  }
  model->postFloorEvent("TileOccupyUpdate", &added, false, 0);
  const size_t monsters = logic->getMonsterVec().size();
  if (monsters == 0) {
    state.SkipWithError("no monster on the floor");
    return;
  }
  for (auto _ : state) {
    driver.step();
  }
  state.counters["monsters"] = static_cast<double>(monsters);
  logic->clearFloorObjects();
  logic->removeHero();
}
BENCHMARK(BM_Floor15Frame)->Unit(benchmark::kMillisecond);

// Frames of a floor as the floor makes them (no monster added), past the first frames that load
// its pictures; the measured frames run in measuredFrames, so a profiler can collect just them
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredFrames*').
[[gnu::noinline]] void measuredFrames(cocos2d::testing::TestDriver& driver, benchmark::State& state)
{
  for (auto _ : state) {
    driver.step();
  }
}

void BM_FloorFrame(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  if (!openDungeon(driver, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  driver.step(30);
  const cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
  measuredFrames(driver, state);
  state.counters["batches"] = static_cast<double>(renderer->getDrawnBatches());
  state.counters["vertices"] = static_cast<double>(renderer->getDrawnVertices());
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_FloorFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same frames while the maps scroll as they do under a walking hero: back and forth between
// the hero's cell and the next one, one step's time each way.
[[gnu::noinline]] void scrollingFrames(cocos2d::testing::TestDriver& driver, benchmark::State& state, GameLayer* layer,
                                       const cocos2d::Vec2& cell)
{
  const cocos2d::Vec2 cells[] = {cell + cocos2d::Vec2(1, 0), cell};
  const int framesPerStep = std::max(1, static_cast<int>(Hero::getMoveTime() * 60.0f));
  int frame = 0;
  for (auto _ : state) {
    if (frame % framesPerStep == 0) {
      layer->moveMapsToCell(cells[(frame / framesPerStep) % 2], Hero::getMoveTime());
    }
    ++frame;
    driver.step();
  }
}

void BM_FloorFrameScrolling(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openWithHero(driver, state, static_cast<int>(state.range(0)));
  if (!layer) {
    return;
  }
  driver.step(30);
  scrollingFrames(driver, state, layer, GameLogic::getInstance()->getHero()->getVec());
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_FloorFrameScrolling)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(40);

// The step asked by the touch control, then its arrival (trigger objects, the cell's own trigger,
// floor model, fog, objects under the fog, exit checks and the saved cell), back and forth.
void BM_HeroStepFloor15(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openWithHero(driver, state);
  Hero* hero = layer ? GameLogic::getInstance()->getHero() : nullptr;
  if (!hero) {
    return;
  }
  MapManager* model = MapManager::getInstance();
  int there = -1;
  for (int d = 0; d < 4 && there < 0; ++d) {
    const TileData* tile = model->getTileData(MapManager::stepCell(hero->getVec(), d, 1));
    if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) there = d;
  }
  if (there < 0) {
    state.SkipWithError("no free cell beside the entrance");
    return;
  }
  const int back[] = {1, 0, 3, 2};
  int direction = there;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hero->tryStep(direction, 1));
    hero->stopAllActions();
    hero->handleTriggerObjects(hero->getVec(), true);
    hero->handleCollisionTrigger(model->getTileData(hero->getVec()), direction, 0.0f);
    layer->heroTookCell(hero->getVec());
    hero->setStatus(Hero::kReady);
    direction = direction == there ? back[there] : there;
  }
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_HeroStepFloor15)->Unit(benchmark::kMicrosecond);

// The arrival of steps into new ground: the hero walks a floor-15 path it has not walked (each
// cell opens fog of its own), the measured arrivals in arriveAt so a profiler can collect just them.
[[gnu::noinline]] void arriveAt(GameLayer* layer, const cocos2d::Vec2& cell) { layer->heroTookCell(cell); }

void BM_HeroWalkFloor15(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openWithHero(driver, state);
  Hero* hero = layer ? GameLogic::getInstance()->getHero() : nullptr;
  if (!hero) {
    return;
  }
  // The longest of the shortest walks from the entrance over free ground.
  MapManager* model = MapManager::getInstance();
  const auto free = [&](const cocos2d::Vec2& cell) {
    const TileData* tile = model->getTileData(cell);
    return tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty();
  };
  std::map<std::pair<int, int>, std::pair<cocos2d::Vec2, int>> from;  // cell -> (previous cell, direction)
  std::vector<cocos2d::Vec2> queue{hero->getVec()};
  from[{static_cast<int>(hero->getVec().x), static_cast<int>(hero->getVec().y)}] = {hero->getVec(), -1};
  for (size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const cocos2d::Vec2 next = MapManager::stepCell(queue[i], d, 1);
      if (free(next) && from.emplace(std::make_pair(static_cast<int>(next.x), static_cast<int>(next.y)), std::make_pair(queue[i], d)).second) {
        queue.push_back(next);
      }
    }
  }
  std::vector<int> directions;
  for (cocos2d::Vec2 cell = queue.back(); cell != hero->getVec();) {
    const auto& step = from[{static_cast<int>(cell.x), static_cast<int>(cell.y)}];
    directions.insert(directions.begin(), step.second);
    cell = step.first;
  }
  if (directions.size() < 8) {
    state.SkipWithError("no long walk from the entrance");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    if (next == directions.size()) {
      state.SkipWithError("the walk is shorter than the iterations");
      break;
    }
    const int direction = directions[next++];
    benchmark::DoNotOptimize(hero->tryStep(direction, 1));
    hero->stopAllActions();
    hero->handleTriggerObjects(hero->getVec(), true);
    hero->handleCollisionTrigger(model->getTileData(hero->getVec()), direction, 0.0f);
    arriveAt(layer, hero->getVec());
    hero->setStatus(Hero::kReady);
  }
  state.counters["walk"] = static_cast<double>(directions.size());
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_HeroWalkFloor15)->Unit(benchmark::kMicrosecond)->Iterations(24);

// A monster of the floor's own kind on a free cell beside the hero, one blow from dead and fought
// by the hero's own attack; the killing blow's frame and the next (where the kill's rewards, refreshes
// and commit land) run in killFrames, so a profiler can collect just them
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*killFrames*').
[[gnu::noinline]] void killFrames(cocos2d::testing::TestDriver& driver) { driver.step(2); }

// A monster of kind monsterId on a free cell beside the hero, one blow from dead, and the hero's
// fight with it started; null when no cell beside the hero is free.
MonsterBase* startKill(cocos2d::testing::TestDriver& driver, Hero* hero, int monsterId)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  int direction = -1;
  TileData* target = nullptr;
  for (int d = 0; d < 4 && !target; ++d) {
    TileData* tile = model->getTileData(MapManager::stepCell(hero->getVec(), d, 1));
    if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty() &&
        !logic->getMonsterAtCell(tile->getCell())) {
      target = tile;
      direction = d;
    }
  }
  if (!target) return nullptr;
  target->occupyType = OCCUPY_MONSTER;
  target->objectID = monsterId;
  std::vector<TileData*> added{target};
  model->postFloorEvent("TileOccupyUpdate", &added, false, 0);
  driver.step();
  MonsterBase* monster = logic->getMonsterAtCell(target->getCell());
  if (!monster) return nullptr;
  monster->hp = 1;
  HeroManager::getInstance()->nowHp = HeroManager::getInstance()->getMaxHp();
  hero->handleAttack(target->getCell(), direction, monster);
  return monster;
}

// Frames until the hero stands on the dead monster's cell (the monster lies there a while longer).
void settleAfterKill(cocos2d::testing::TestDriver& driver)
{
  constexpr int kSettleFrames = 20;
  driver.step(kSettleFrames);
}

// The kill's hero: strong enough that floor 15's monster never ends the fight first.
constexpr int kKillHeroLevel = 15;
constexpr int kKillHeroHp = 5000;
constexpr int kKillHeroAttack = 200;
constexpr int kKillHeroDefence = 50;

// Kills through the game's own fight on the hero's floor, each with its two frames measured.
void measureKills(cocos2d::testing::TestDriver& driver, benchmark::State& state, Hero* hero)
{
  int monsterId = 0;
  for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) monsterId = monster->monsterId;
  // The frames from the fight's start to the killing blow, counted on a first kill.
  constexpr int kMaxFightFrames = 600;
  MonsterBase* first = monsterId ? startKill(driver, hero, monsterId) : nullptr;
  if (!first) {
    state.SkipWithError("no monster beside the hero");
    return;
  }
  first->retain();
  int killFrame = 1;
  for (driver.step(); first->getMonsterState() != MonsterBase::kStateDead && killFrame < kMaxFightFrames; driver.step()) ++killFrame;
  first->release();
  settleAfterKill(driver);
  if (killFrame == kMaxFightFrames) {
    state.SkipWithError("the hero's blow does not kill");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    MonsterBase* monster = startKill(driver, hero, monsterId);
    if (!monster) {
      state.SkipWithError("no free cell beside the hero");
      break;
    }
    monster->retain();
    driver.step(killFrame - 1);
    const bool early = monster->getMonsterState() == MonsterBase::kStateDead;
    state.ResumeTiming();
    killFrames(driver);
    state.PauseTiming();
    const bool killed = monster->getMonsterState() == MonsterBase::kStateDead;
    monster->release();
    settleAfterKill(driver);
    state.ResumeTiming();
    if (early || !killed) {
      state.SkipWithError("the killing blow fell outside the measured frames");
      break;
    }
    if (hero->getHeroStatus() != Hero::kReady) {
      state.SkipWithError("the hero did not take the monster's cell");
      break;
    }
  }
  state.counters["fight_frames"] = static_cast<double>(killFrame);
}

void BM_KillFrames(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openWithHero(driver, state);
  Hero* hero = layer ? GameLogic::getInstance()->getHero() : nullptr;
  if (!hero) {
    return;
  }
  HeroManager* heroes = HeroManager::getInstance();
  HeroData* base = heroes->getBaseData();
  base->level = kKillHeroLevel;
  base->hp = kKillHeroHp;
  base->atk_min = kKillHeroAttack;
  base->atk_max = kKillHeroAttack;
  base->defence = kKillHeroDefence;
  heroes->updateHeroAttribute(false);
  driver.step(30);
  measureKills(driver, state, hero);
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_KillFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

// The same kills in a new game played from the start screen to its first floor: the real save
// (every write of the kill's commit), the new hero and the tasks it was given. Run it alone
// (--benchmark_filter=BM_KillFramesSaved): the launch sets up the whole game.
void BM_KillFramesSaved(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate app;
  RandomSource::getInstance()->seed(7);
  app.applicationDidFinishLaunching();
  // The first stage is the guide's; the kills are on the floor below it.
  const bool descended = benchroad::reachDungeon(driver) && GameLogic::getInstance()->goDownstairs();
  driver.step(30);
  Hero* hero = descended ? GameLogic::getInstance()->getHero() : nullptr;
  if (!hero) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  measureKills(driver, state, hero);
}
BENCHMARK(BM_KillFramesSaved)->Unit(benchmark::kMillisecond)->Iterations(8);

// The screens a frame of floor 15 covers (median of the frames), and the part each layer of the
// dungeon scene adds ("screens_<layer name>", or "screens_z<z order>" for a layer without a name:
// the frame with the layer against without it).
void BM_Floor15Coverage(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = openDungeon(driver, 15);
  if (!layer) {
    state.SkipWithError("no dungeon scene");
    return;
  }
  cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
  const cocos2d::Size screen = cocos2d::Director::getInstance()->getWinSize();
  auto screens = [&] {
    renderer->setCoverageCounting(true);
    driver.step();
    renderer->setCoverageCounting(false);
    return renderer->getDrawnCoverage() / (screen.width * screen.height);
  };
  double total = 0;
  for (auto _ : state) {
    total = screens();
  }
  state.counters["screens"] = total;
  state.counters["opaque_screens"] = renderer->getDrawnOpaqueCoverage() / (screen.width * screen.height);
  state.counters["left_out_fills"] = static_cast<double>(renderer->getLeftOutFills());
  for (cocos2d::Node* child : layer->getChildren()) {
    if (!child->isVisible()) continue;
    child->setVisible(false);
    const double without = screens();
    child->setVisible(true);
    state.counters["screens_" + (child->getName().empty() ? "z" + std::to_string(child->getLocalZOrder()) : child->getName())] += total - without;
  }
  // The map layer's own children, by their z-order.
  for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
    if (!child->isVisible()) continue;
    child->setVisible(false);
    const double without = screens();
    child->setVisible(true);
    const std::string name = "screens_map_z" + std::to_string(child->getLocalZOrder());
    state.counters[name] = state.counters[name] + (total - without);
  }
  GameLogic::getInstance()->clearFloorObjects();
  GameLogic::getInstance()->removeHero();
}
BENCHMARK(BM_Floor15Coverage)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace



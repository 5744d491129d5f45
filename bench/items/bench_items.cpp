// A bag of 500 goods on the keyed save: loading every goods table of mode 1, adding a list of 50
// goods in one batch, and one change of a count written at once.
// Goals: under 15 ms, 5 ms and 1 ms. The save lives in a fresh folder under the system's temporary one;
// after each timed add the save of 500 goods is put back, so every benchmark sees the same bag.
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kBagGoods = 500;
constexpr int kListGoods = 50;

EquipmentManager* manager() { return EquipmentManager::getInstance(); }

std::string bagCopy() { return DataController::getSavePath() + ".bag500"; }

// A fresh save whose bag holds 500 goods: equipment with rolled records and item stacks.
void makeBag()
{
  static bool made = false;
  if (made) return;
  made = true;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorn_bench_items";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  setenv("VORN_DATA_DIR", folder.c_str(), 1);
  if (DBUtil::setUpDB(DataController::getSavePath()) != DBUtil::OK) std::abort();
  auto* game = GameController::getInstance();
  game->initRootTable();
  game->createDefaultTable();
  game->updateTable();
  game->setLocation(1);
  game->setBagPageCount(1000);
  manager()->createTables();
  manager()->updateData(1, false);
  cocos2d::Vector<GoodsData*> list;
  const int ids[] = {10001, 210004, 230003, 20001, 10010};
  for (int i = 0; static_cast<int>(list.size()) + 2 < kBagGoods; ++i) {
    list.pushBack(manager()->createGoodsData(1, ids[i % 5], true, false));
  }
  for (int id : {90001, 90002}) {
    GoodsData* item = manager()->createGoodsData(1, id, true, false);
    item->setHaveNumRaw(5);
    list.pushBack(item);
  }
  if (!manager()->addGoodsList(1, list, false)) std::abort();
  manager()->updateData(1, false);
  DBUtil::closeAll();
  std::filesystem::copy_file(DataController::getSavePath(), bagCopy(), std::filesystem::copy_options::overwrite_existing);
}

// Puts the save of 500 goods back and loads it.
void restoreBag()
{
  DBUtil::closeAll();
  std::filesystem::copy_file(bagCopy(), DataController::getSavePath(), std::filesystem::copy_options::overwrite_existing);
  manager()->updateData(1, false);
}

void BM_LoadBagOf500(benchmark::State& state)
{
  makeBag();
  for (auto _ : state) {
    manager()->updateData(1, false);
  }
  state.counters["goods"] = static_cast<double>(manager()->getGoodsVec(1000).size());
}
BENCHMARK(BM_LoadBagOf500)->Unit(benchmark::kMillisecond);

void BM_AddListOf50(benchmark::State& state)
{
  makeBag();
  for (auto _ : state) {
    state.PauseTiming();
    cocos2d::Vector<GoodsData*> list;
    for (int i = 0; i < kListGoods; ++i) list.pushBack(manager()->createGoodsData(1, i % 2 ? 10001 : 90005, true, false));
    state.ResumeTiming();
    if (!manager()->addGoodsList(1, list, true)) state.SkipWithError("the list was refused");
    state.PauseTiming();
    restoreBag();
    state.ResumeTiming();
  }
  state.counters["goods_before"] = static_cast<double>(manager()->getGoodsVec(1000).size());
}
BENCHMARK(BM_AddListOf50)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OneCountChange(benchmark::State& state)
{
  makeBag();
  ItemData* potions = manager()->findBagItem(90001, false);
  for (auto _ : state) {
    potions->changeHaveNum(potions->getHaveNum() + 1);
    if (!manager()->updateGoodsRecord(potions)) state.SkipWithError("the change was not written");
  }
}
BENCHMARK(BM_OneCountChange)->Unit(benchmark::kMillisecond);

}  // namespace



/*
 * Works out what a hired explorer brings, a treasure pool or a number of diamonds, from the floor
 * band and the difficulty, and tells whether a full bag would lose the find.
 */
#include "actors/ExplorerReward.h"

#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"

#include <algorithm>

namespace {

// A plain floor out of range is read as the nearest one.
int plainFloor(int floor) { return std::clamp(floor, 1, 100); }

}  // namespace

int ExplorerReward::poolId(int kind, int floor, int difficulty, int roll)
{
  if (difficulty < 1 || difficulty > 4) return 95001;
  const int f = plainFloor(floor);
  // Floor 45 at difficulty 3 lies in band 44 / 20 = 2, which gives 2 + 95001 + 2000 = 97003.
  if (kind == 1) return (f - 1) / 20 + 95001 + (difficulty - 1) * 1000;
  const int k = (f - 1) / 10;
  // Floor 37, difficulty 2, roll 2: k is 3, so the pool is 6 + 2 + 91000 + 1000 = 92008.
  return 2 * k + std::clamp(roll, 1, 2) + 91000 + (difficulty - 1) * 1000;
}

int ExplorerReward::diamonds(int floor, int difficulty)
{
  static constexpr int kTable[3][4] = {{25, 50, 75, 100}, {40, 65, 100, 230}, {80, 150, 300, 400}};
  if (difficulty < 1 || difficulty > 4) return 0;
  const int f = plainFloor(floor);
  const int band = f <= 40 ? 0 : f <= 70 ? 1 : 2;
  return kTable[band][difficulty - 1];
}

bool ExplorerReward::findLostToFullBag()
{
  const HeroManager* heroes = HeroManager::getInstance();
  return heroes->wasExplorer && heroes->explorerLevel != kDiamondKind && EquipmentManager::getInstance()->isBagFull();
}

// A fresh town save with the season pass's tables made anew and its clock in the test's hands.
#pragma once

#include "../shop/ShopTestSupport.h"

#include "app/LicenceWiring.h"
#include "items/MultifunctionControlManager.h"
#include "modes/AdventureLicenseExtraRewardManager.h"
#include "modes/AdventureLicenseManager.h"

#include <optional>
#include <string>

namespace licencetest {

// Rules of the level table (tools/tables/licence_tables.py).
constexpr int kLevelExp = 150;
constexpr int kSeasonDays = 30;
inline int normalGold(int level) { return 200 + 10 * level; }
inline int normalDiamonds(int level) { return level % 5 == 0 ? 10 : 0; }
constexpr int kPaidDiamonds = 20;
inline int paidSwords(int level) { return level % 10 != 0 ? 0 : level == 50 ? 2 : 1; }
// 2026-12-20 10:00:00 UTC.
constexpr long long kStart = 1797760800LL;
constexpr long long kDay = 86400;

class LicenceTest : public shoptest::ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    MultifunctionControlManager::getInstance()->reset();
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_adventure_license", {}},
                                           {"drop table if exists table_adventure_license_extra_reward", {}}}));
    relaunch();
  }
  void TearDown() override
  {
    AdventureLicenseManager::forgetInstance();
    AdventureLicenseExtraRewardManager::forgetInstance();
  }
  // A new process: the managers made again from the save by the loading screen's step (the
  // first one starts the season at the test's clock).
  void relaunch()
  {
    AdventureLicenseManager::forgetInstance();
    AdventureLicenseExtraRewardManager::forgetInstance();
    licence()->setClock([this] { return clock; });
    LicenceWiring::load();
  }
  static AdventureLicenseManager* licence() { return AdventureLicenseManager::getInstance(); }
  static AdventureLicenseExtraRewardManager* gift() { return AdventureLicenseExtraRewardManager::getInstance(); }
  static std::string stored(const std::string& column)
  {
    return query("select " + column + " from table_adventure_license where id = 1");
  }
  // Claims one level; true when the claim's callback ran.
  static bool claim(bool normal, int level)
  {
    bool done = false;
    licence()->receiveRewardByID(normal, level, [&done] { done = true; });
    return done;
  }
  static AdventureLicenseTaskData* taskOfKind(int kind)
  {
    for (const auto& task : licence()->tasks) {
      if (task->type == kind) return task.get();
    }
    return nullptr;
  }

  std::optional<long long> clock = kStart;
};

}  // namespace licencetest

#include "items/GoodsRun.h"

#include "items/EquipmentManager.h"

#include "cocos2d/base/Log.h"

namespace goodsrun {

bool openTables()
{
  auto* manager = EquipmentManager::getInstance();
  manager->setUseTempTable(false);
  manager->setWhriteToDb(true);
  const bool ok = manager->upgradeTables();
  manager->updateData(1, false);
  return ok;
}

bool enterRun(int mode, bool resume)
{
  auto* manager = EquipmentManager::getInstance();
  bool ok = true;
  manager->setUseTempTable(false);
  manager->setWhriteToDb(true);
  if (resume) {
    manager->updateData(mode, true);
  } else {
    manager->updateData(mode, false);
    manager->snapshotBagGoods(mode, false);
    ok = manager->copyGoodsTables(mode, false, true);
    if (!ok) cocos2d::log("the bag was not copied for the run");
  }
  // Every pick-up of the run goes to its copy at once, so a killed run resumes with its bag.
  manager->setUseTempTable(true);
  manager->setWhriteToDb(true);
  if (ok && !resume && mode == 2) {
    ok = manager->saveAllGoods(mode);
  }
  return ok;
}

bool leaveRun(int mode, bool finished)
{
  auto* manager = EquipmentManager::getInstance();
  bool ok = true;
  if (finished) {
    // The run's last state reaches its copy before the copy goes home.
    ok = manager->saveAllGoods(mode) && manager->cleanBagTables(mode, true) && manager->copyGoodsTables(mode, true, false);
    if (!ok) cocos2d::log("the run's goods did not reach the bag");
  }
  manager->setUseTempTable(false);
  manager->setWhriteToDb(true);
  manager->updateData(1, false);
  return ok;
}

}  // namespace goodsrun

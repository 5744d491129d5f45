/*
 * Puts the goods manager on the main tables with writing on and loads mode 1, both when the tables
 * are opened and when a run is left.
 */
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

bool leaveRun(int mode, bool finished)
{
  auto* manager = EquipmentManager::getInstance();
  bool ok = true;
  // The steps stop at the first that fails, so nothing is copied home after a failed save or
  // clean-up.
  if (finished) {
    // The run's last state reaches its copy before the copy goes home.
    ok = manager->saveAllGoods(mode) && manager->cleanBagTables(mode, true) && manager->copyGoodsTables(mode, true, false);
    if (!ok) cocos2d::log("the run's goods did not reach the bag");
  }
  // Reached after a failed copy too; only the result tells the caller.
  manager->setUseTempTable(false);
  manager->setWhriteToDb(true);
  manager->updateData(1, false);
  return ok;
}

}  // namespace goodsrun

/*
 * Handles the bag's destroy button by the state kept in _destroy: off starts marking, empty ends
 * it, and any other state removes the marked goods before ending it. Entering and leaving both
 * clear the preview and the detail box, but switch the box's clicks and the grid's effect in
 * opposite directions.
 */
#include "bag/BagBox.h"
#include "bag/BagEquipLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "ui/SoundController.h"

USING_NS_CC;

void BagEquipLayer::onDestroyClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (_destroy.state()) {
    case kDestroyOff: enterDestroyMode(); break;
    case kDestroyEmpty: exitDestroyMode(); break;
    default: {
      EquipmentManager* manager = EquipmentManager::getInstance();
      // The local Vector retains its goods, so each pointer stays valid for the loop and the log
      // line whatever the manager releases during a removal.
      const Vector<GoodsData*> chosen = _destroy.choice();
      bool wornRemoved = false;
      for (GoodsData* goods : chosen) {
        wornRemoved = wornRemoved || goods->isWorn();
        if (!manager->removeGoods(goods)) cocos2d::log("bag: goods %d was not destroyed", goods->getHaveId());
      }
      if (!chosen.empty()) {
        if (wornRemoved) saveWorn();
        refreshEquipments();
        refreshBag();
      }
      exitDestroyMode();
      break;
    }
  }
}

void BagEquipLayer::enterDestroyMode()
{
  removeSelectEffect();
  _bagBox->showDestroyEffect();
  _destroy.setState(kDestroyEmpty);
  previewGoodsAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(false);
  _destroyMode = true;
  // Every bag icon can be marked, usable or not.
  for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(false);
}

void BagEquipLayer::exitDestroyMode()
{
  refreshBagDisabled();
  _destroyMode = false;
  _destroy.setState(kDestroyOff);
  previewGoodsAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(true);
  _bagBox->removeDestroyEffect();
  _destroy.clear();
}

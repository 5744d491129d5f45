/*
 * Runs the destroy mode of the bag: one button enters it, leaves it while nothing is marked, or
 * destroys the marked goods and then leaves. Entering and leaving mirror each other: both clear
 * the preview and the detail box, and they switch the detail box's clicks off and on.
 */
#include "bag/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "pets/PetEquipLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

void PetEquipLayer::onDestroyClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (_destroy.state()) {
    case kDestroyOff: enterDestroyMode(); break;
    case kDestroyEmpty: exitDestroyMode(); break;
    default: {
      EquipmentManager* manager = EquipmentManager::getInstance();
      // This Vector is the loop's own and retains its goods, so they stay alive while the manager
      // removes them and for the log line after a failed removal.
      const Vector<GoodsData*> chosen = _destroy.choice();
      for (GoodsData* goods : chosen) {
        if (!manager->removeGoods(goods)) cocos2d::log("pets: goods %d was not destroyed", goods->getHaveId());
      }
      if (!chosen.empty()) {
        refreshPetEquipment();
        refreshBag();
      }
      exitDestroyMode();
      break;
    }
  }
}

void PetEquipLayer::enterDestroyMode()
{
  removeSelectEffect();
  _bagBox->showDestroyEffect();
  _destroy.setState(kDestroyEmpty);
  showPetAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(false);
  _destroyMode = true;
  // Every bag icon can be marked, usable or not.
  for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(false);
}

void PetEquipLayer::exitDestroyMode()
{
  refreshBagDisable();
  _destroyMode = false;
  _destroy.setState(kDestroyOff);
  showPetAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(true);
  _bagBox->removeDestroyEffect();
  _destroy.clear();
}

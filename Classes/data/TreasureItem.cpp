/*
 * Turns a treasure's prize id into goods in the bag: an award is drawn for the id, then granted,
 * and the treasure counts as opened only if the bag had room.
 */
#include "data/TreasureItem.h"

#include "data/TreasureItemManager.h"
#include "state/GameController.h"

#include <new>

TreasureItem* TreasureItem::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) TreasureItem(), [](TreasureItem* object) { return object->init(); });
}

void TreasureItem::initShow(bool show)
{
  _shown = show;
}

goodsgrant::Result TreasureItem::openIntoBag(int mode, bool useLuck)
{
  // An opened treasure returns a default result without drawing again.
  if (_opened) return {};
  const std::string award = TreasureItemManager::getInstance()->createEquipItemID(mode, _prizeId, useLuck);
  goodsgrant::Result result = goodsgrant::grantAward(mode, award);
  // After a full bag this stays false, so the next call makes a new draw.
  _opened = !result.bagFull;
  return result;
}

void TreasureItem::openIt(const std::function<void(bool)>& callback)
{
  const goodsgrant::Result result = openIntoBag(GameController::getInstance()->getChooseVornMode(), false);
  if (callback) callback(result.granted);
}

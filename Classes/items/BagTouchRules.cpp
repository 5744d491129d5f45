/*
 * Compares the dropped icon's rectangle with the target areas and turns the first hit into a Drop
 * value, touching no node.
 */
#include "items/BagTouchRules.h"

namespace bagtouch {

Drop decideDrop(const DropCase& drop)
{
  if (!drop.equipment || drop.equipType == kNeverLifted) return Drop::Return;
  if (!drop.worn && drop.icon.intersectsRect(drop.heroPanel)) return Drop::Equip;
  if (drop.exclusiveVisible && !drop.exclusiveRow.size.equals(cocos2d::Size::ZERO) && !drop.worn &&
      isExclusivePart(drop.part) && drop.icon.intersectsRect(drop.exclusiveRow)) {
    return Drop::Exclusive;
  }
  // A bag piece let go over the grid fails this test and ends in Return.
  if (drop.worn && drop.icon.intersectsRect(drop.bagBox)) return drop.bagHasRoom ? Drop::Unequip : Drop::BagFull;
  return Drop::Return;
}

}  // namespace bagtouch

/*
 * Ties a suit's effects to worn counts by position: the effect at index i of a suit's list is
 * governed by the threshold at index i. appendSuitEffects builds such a list from a table entry,
 * distinctPieces gives a count to compare, and effectsForCount splits the list into the effects
 * turned on and those still off.
 */
#include "items/SuitRules.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/GoodsTables.h"

#include "cocos2d.h"

#include <algorithm>
#include <set>

namespace suitrules {

std::vector<int> thresholdsOf(int suitNum)
{
  if (suitNum == 5) return {2, 4, 5};
  if (suitNum == 3) return {3};
  if (suitNum == 2) return {2};
  return {};
}

int thresholdAt(int suitNum, int position)
{
  const std::vector<int> thresholds = thresholdsOf(suitNum);
  return position >= 0 && static_cast<size_t>(position) < thresholds.size() ? thresholds[static_cast<size_t>(position)] : 0;
}

void appendSuitEffects(const cocos2d::ValueMap& entry, EquipmentManager& manager, cocos2d::Vector<EquipmentSuitData*>& out)
{
  const auto* suits = goodstables::child(entry, "suitim");
  if (!suits) return;
  for (const char* key : {"im1", "im2", "im3"}) {
    // An entry of "0" or one without a record leaves no gap, so the effects after it move up one
    // position.
    if (auto t = goodstables::text(*suits, key); t && *t != "0") {
      if (auto* record = manager.getEquipmentSuitData(goodstables::toInt(*t))) out.pushBack(record);
    }
  }
}

cocos2d::Vector<EquipmentSuitData*> effectsForCount(const cocos2d::Vector<EquipmentSuitData*>& effects, int suitNum,
                                                     bool active, int count, int haveId)
{
  cocos2d::Vector<EquipmentSuitData*> out;
  count = std::min(count, goods::kMaxSuitPieces);
  const std::vector<int> thresholds = thresholdsOf(suitNum);
  if (thresholds.empty()) return out;
  if (static_cast<size_t>(effects.size()) < thresholds.size()) {
    cocos2d::log("equipment id=%d suit attr is error", haveId);
    return out;
  }
  for (size_t i = 0; i < thresholds.size(); ++i) {
    // A suit of five with four pieces worn gives effects 0 and 1 when active is true, and effect 2
    // when it is false.
    if ((count >= thresholds[i]) == active) out.pushBack(effects.at(static_cast<ssize_t>(i)));
  }
  return out;
}

int distinctPieces(int suitId, const cocos2d::Vector<EquipmentData*>& pieces)
{
  // A set, so two copies of one goods count once.
  std::set<int> ids;
  for (EquipmentData* piece : pieces) {
    if (piece->getSuit() == suitId) ids.insert(piece->getGoodsId());
  }
  return static_cast<int>(ids.size());
}

}  // namespace suitrules

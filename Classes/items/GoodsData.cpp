/*
 * Implements the parts of a goods record that do more than store a value: setters that act on
 * change, the kind taken from the id, the score and the detail texts. The update setters return
 * early on an equal value, so the equipment manager is called only for real changes. The score is
 * a stored result: changing attributes or the strengthen level here leaves it as it was until
 * updateAttribute runs.
 */
#include "items/GoodsData.h"

#include "items/EquipmentManager.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsIds.h"
#include "items/SuitRules.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/String.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// One reporter shared by all goods. Being a local static, it is built on first use, so it can be
// installed at any point of program start.
std::function<void(int, int)>& usageReporter()
{
  static std::function<void(int, int)> reporter;
  return reporter;
}
}  // namespace

GoodsData::GoodsData() = default;

void GoodsData::setUsageReporter(std::function<void(int, int)> reporter) { usageReporter() = std::move(reporter); }

void GoodsData::setGoldPoint(bool on)
{
  _goldPoint = on;
  if (on && _rare < 3) {
    _rare = 3;
  }
}

void GoodsData::changeHaveNum(int count)
{
  if (count == _haveNum) {
    return;
  }
  // Going from 10 to 7 reports 3, and a rise reports nothing. The reporter is tested first because
  // calling an empty std::function throws.
  if (count < _haveNum && usageReporter()) {
    usageReporter()(_goodsId, _haveNum - count);
  }
  _haveNum = count;
}

void GoodsData::updateLock(bool on)
{
  if (on == _lock) {
    return;
  }
  // Stored before the call, since the manager is handed only the object and no separate value.
  _lock = on;
  EquipmentManager::getInstance()->saveGoodsRecord(this);
}

void GoodsData::updateWasNew(bool on)
{
  if (on == _wasNew) {
    return;
  }
  _wasNew = on;
  EquipmentManager::getInstance()->saveWasNew(this);
}

void GoodsData::updateEnchant(bool on)
{
  if (on == _enchant) {
    return;
  }
  _enchant = on;
  EquipmentManager::getInstance()->onEnchantChanged(this);
}

void GoodsData::setStrengthenLevel(int newLevel)
{
  if (newLevel == _strengthenLevel) {
    return;
  }
  const bool pet = _goodsKind == goods::kKindEquipment && isPetEquipment();
  auto* manager = EquipmentManager::getInstance();
  // Both bonuses are looked up for the same goods level. Going from strengthen level 3 to 5 takes
  // off the whole bonus of 3 and adds the whole bonus of 5, so the record must already hold the
  // old one.
  BaseData* before = manager->getStrengthenBaseBonus(_strengthenLevel, level, pet);
  _strengthenLevel = newLevel;
  BaseData* after = manager->getStrengthenBaseBonus(newLevel, level, pet);
  if (BaseData* target = strengthenTarget()) {
    target->reduceStrengthen(before);
    target->addStrengthen(after);
  }
}

void GoodsData::updateGoodsType()
{
  // Class 9 is split by _itemType, so the item type must be set before this runs. A class without
  // a branch, such as 10, counts as equipment.
  const int c = goods::idClass(_goodsId);
  if ((c >= 1 && c <= 8) || c == 12) {
    _goodsKind = goods::kKindEquipment;
  } else if (c == 9) {
    _goodsKind = _itemType == 1 ? goods::kKindItemTypeOne : goods::kKindItem;
  } else if (c == 11) {
    _goodsKind = goods::kKindItemPlus;
  } else {
    _goodsKind = goods::kKindEquipment;
  }
}

bool GoodsData::isPetEquipment() const
{
  return (_part >= 11 && _part <= 14) || goods::idClass(_goodsId) == 12;
}

int GoodsData::calculateScore() const
{
  const int L = level;
  // The level divided by 3, rounded up: levels 1 to 3 give 1, level 4 gives 2, level 10 gives 4.
  const int thirds = (L + 2) / 3;
  float s = 0.0f;
  s += static_cast<float>(hp);
  s += static_cast<float>(3 * atk);
  s += static_cast<float>(2 * atk_min);
  s += static_cast<float>(atk_max);
  s += static_cast<float>(7 * mage);
  s += static_cast<float>(15 * exp_extra);
  s += static_cast<float>(15 * coin_extra);
  s += static_cast<float>(5 * mp);
  s = static_cast<float>(static_cast<double>(s) + 4.0 * reply_hp * static_cast<double>(thirds));
  s = static_cast<float>(static_cast<double>(s) + 6.0 * reply_mp * static_cast<double>(thirds));
  s += static_cast<float>(6 * crit * L);
  s += static_cast<float>(5 * defence);
  s += static_cast<float>(3 * penetrate);
  s += static_cast<float>(15 * luck);
  s += static_cast<float>(6 * (atk_fire + atk_water + atk_wood + atk_light + atk_dark + def_fire + def_water +
                               def_wood + def_light + def_dark));
  s += static_cast<float>(4 * dodge * L);
  // Rounded up and never below 1: a sum of 100.25 scores 101, and a record without attributes
  // scores 1.
  return static_cast<int>(std::ceil(std::max(s, 1.0f)));
}

void GoodsData::updateAttribute() { _score = calculateScore(); }

std::vector<std::string> GoodsData::attributeLines(const BaseData* record)
{
  std::vector<std::string> lines;
  if (!record) return lines;
  if (cocos2d::__Array* texts = record->makeAttrDesArr()) {
    for (ssize_t i = 0; i < texts->count(); ++i) {
      // Entries that are not strings are skipped, as the cast gives null for them.
      if (auto* text = dynamic_cast<cocos2d::__String*>(texts->getObjectAtIndex(i))) lines.push_back(text->getCString());
    }
  }
  return lines;
}

std::string GoodsData::makeSuitLine(const std::string& description, int pieces)
{
  return description + " (" + std::to_string(pieces) + ")";
}

SuitLines GoodsData::buildSuitLines(const std::string& title, int count, int suitNum,
                                    const cocos2d::Vector<EquipmentSuitData*>& active,
                                    const cocos2d::Vector<EquipmentSuitData*>& inactive)
{
  SuitLines out;
  const int shown = std::min(count, goods::kMaxSuitPieces);
  out.active.push_back(title + " (" + std::to_string(shown) + "/" + std::to_string(suitNum) + ")");
  int position = 0;
  for (const auto* list : {&active, &inactive}) {
    for (EquipmentSuitData* effect : *list) {
      // The position runs on across both lists: with two active effects the first inactive one
      // takes position 2. An effect whose threshold is 0 gets no line but still uses up its
      // position.
      const int pieces = suitrules::thresholdAt(suitNum, position++);
      if (pieces == 0) continue;
      (list == &active ? out.active : out.inactive).push_back(makeSuitLine(effect->getDes(), pieces));
    }
  }
  return out;
}

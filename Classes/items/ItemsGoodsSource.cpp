/*
 * Turns goods into the GoodsInfo that widgets show, and counts or takes goods from the bag. An
 * owned goods is described from its own record, while a bare id is looked up in the tables of the
 * current mode. Equipment ids and item ids take separate paths through different tables, and an id
 * found in neither gives no info. Bag counts and removals go through EquipmentManager, so no state
 * is kept here.
 */
#include "items/ItemsGoodsSource.h"

#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/GoodsTables.h"
#include "ui/LocalString.h"

#include "cocos2d/base/String.h"

#include <algorithm>

namespace {

// Works for owned goods and for bare table values alike, because both arrive as BaseData.
void fillAttributes(GoodsInfo& info, const BaseData& record)
{
  info.atkMin = record.atk_min;
  info.atkMax = record.atk_max;
  info.defence = record.defence;
  info.hp = record.hp;
  info.speed = record.speed;
}

}  // namespace

GoodsInfo ItemsGoodsSource::describe(const GoodsData& goods)
{
  GoodsInfo info;
  info.goodsId = goods.getGoodsId();
  info.name = goods.getName();
  info.iconFrame = goods.getIcon();
  info.description = goods.getDes1();
  info.goodsType = goods.getGoodsKind();
  info.equipmentPart = goods.getPart();
  // Equipment has no item table type, so it gets 0.
  info.itemTableType = goods.isEquipment() ? 0 : goods.getItemType();
  info.rarity = goods.getRare();
  info.score = goods.getScore();
  fillAttributes(info, goods);
  return info;
}

ItemsGoodsSource* ItemsGoodsSource::getInstance()
{
  static ItemsGoodsSource source;
  return &source;
}

std::optional<GoodsInfo> ItemsGoodsSource::findGoods(int goodsId) const
{
  auto* manager = EquipmentManager::getInstance();
  const int mode = manager->getCurrentMode();
  GoodsInfo info;
  info.goodsId = goodsId;
  if (EquipmentManager::isEquipmentId(goodsId)) {
    // Shown without owning it: the table's texts and fixed base values, no rolls.
    EquipmentData* shown = EquipmentData::create(mode, goodsId, false, true);
    if (!shown) return std::nullopt;
    info.name = shown->getName();
    info.iconFrame = shown->getIcon();
    info.goodsType = 0;
    info.equipmentPart = shown->getPart();
    info.rarity = shown->getRare();
    const cocos2d::ValueMap* entry = goodstables::entry(manager->getEquipmentAttributeDict(mode), goodsId);
    // Pet equipment lives in a table of its own, which is tried only when the mode's table lacks
    // the id. If both lack it, the texts still come from the created record and the attributes
    // stay as BaseData starts them.
    if (!entry) entry = goodstables::entry(manager->getPetEquipmentDict(), goodsId);
    BaseData* base = BaseData::create();
    if (const auto* values = entry ? goodstables::child(*entry, "base") : nullptr) {
      for (const auto& [key, value] : *values) {
        // Nested maps are not single attribute values and are skipped; every other entry is passed
        // on as text under its key.
        if (value.getType() != cocos2d::Value::Type::MAP) {
          base->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(value.asString()));
        }
      }
    }
    // Speed stands beside the "base" map, not inside it. It is read after the loop, so it replaces
    // a speed set there.
    if (auto speed = entry ? goodstables::text(*entry, "speed") : std::nullopt) base->speed = goodstables::toFloat(*speed);
    // The table only decides whether there is a description; the text itself comes from the
    // created record.
    if (auto des = entry ? goodstables::text(*entry, "des1") : std::nullopt) info.description = shown->getDes1();
    fillAttributes(info, *base);
    // The score of the table's base values at the table's level: the shown record holds neither.
    shown->addOneData(base, 1.0f);
    // The level has to be in place before the score is calculated on the next line.
    if (entry) goodstables::readInt(*entry, "level", shown->level);
    info.score = shown->calculateScore();
    return info;
  }
  // Only id classes 9 and 11 are looked up in the items table; any other class ends here.
  const int c = goods::idClass(goodsId);
  if (c != 9 && c != 11) return std::nullopt;
  const cocos2d::ValueMap* entry = goodstables::entry(manager->getItemsAttributeDict(mode), goodsId);
  if (!entry) return std::nullopt;
  // A missing key reads as an empty string, so an incomplete table row still gives an info.
  auto text = [&entry](const char* key) {
    auto value = goodstables::text(*entry, key);
    return value ? *value : std::string();
  };
  info.name = LocalString::getLocalString(text("name"));
  info.iconFrame = text("icon");
  info.description = LocalString::getLocalString(text("des1"));
  info.itemTableType = goodstables::toInt(text("type"));
  // Item table type 1 becomes goods type 2 and every other type becomes 1; 0 is kept for
  // equipment.
  info.goodsType = info.itemTableType == 1 ? 2 : 1;
  // Only these two types carry a rarity from the table, raised to at least 1. Others keep
  // GoodsInfo's default.
  if (info.itemTableType == goods::kItemTypeCodex || info.itemTableType == 800) {
    info.rarity = std::max(1, goodstables::toInt(text("rare")));
  }
  return info;
}

int ItemsGoodsSource::countOf(int goodsId) const { return EquipmentManager::getInstance()->getItemCount(goodsId); }

bool ItemsGoodsSource::useGoods(int goodsId, int count)
{
  // The total is checked before the first stack is touched, so a request for more than the bag
  // holds takes nothing.
  if (count <= 0 || countOf(goodsId) < count) return false;
  auto* manager = EquipmentManager::getInstance();
  // Unmarked stacks first, then the gold-point ones.
  while (count > 0) {
    ItemData* item = manager->findUsableItem(goodsId);
    if (!item) return false;
    // One stack may not cover the count: asking for 5 from stacks of 3 and 4 takes 3 from the
    // first, then 2 from the second.
    const int taken = std::min(count, item->getHaveNum());
    if (!manager->reduceItem(item, taken)) return false;
    count -= taken;
  }
  return true;
}

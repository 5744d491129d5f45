/*
 * Works out what an enchantment can yield and draws from it. materialOf reduces an item to its
 * imbues and mana cost, build merges the imbues of the laid materials into one sorted result list,
 * and pick and valueOf turn that list into an outcome. The functions keep no state, and pick
 * relies on the order build leaves.
 */
#include "bag/EnchantmentRules.h"

#include "data/RandomSource.h"
#include "items/GoodsIds.h"
#include "items/ItemData.h"

#include <algorithm>
#include <cstdio>

namespace EnchantmentRules {
namespace {

const cocos2d::ValueMap* mapAt(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != cocos2d::Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

int intAt(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

std::string rangeText(const std::string& name, int min, int max)
{
  // Two ints take at most 11 characters each, so with the space, the dash and the terminator 25
  // bytes are enough.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " %d-%d", min, max);
  return name + buffer;
}

// Adds one imbue to the list. An attribute already there gains the rate and takes the higher of
// each bound: 3-6 at rate 20 merged with 5-9 at rate 15 gives 5-9 at rate 35.
void merge(std::vector<EnchantmentResultEntryData>& entries, int equipmentLevel, const EnchantMaterial::Imbue& imbue,
           const cocos2d::ValueMap& zone, const std::function<std::string(const std::string&)>& nameOf)
{
  const cocos2d::ValueMap* row = mapAt(zone, std::to_string(zoneRow(equipmentLevel, imbue.level)));
  const cocos2d::ValueMap* range = row ? mapAt(*row, imbue.im) : nullptr;
  if (!range) return;
  const int min = intAt(*range, "min");
  const int max = intAt(*range, "max");
  auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.key == imbue.im; });
  if (same == entries.end()) {
    EnchantmentResultEntryData entry;
    entry.key = imbue.im;
    entry.name = nameOf ? nameOf(imbue.im) : imbue.im;
    entry.rate = imbue.rate;
    entry.min = min;
    entry.max = max;
    entry.text = rangeText(entry.name, min, max);
    entries.push_back(std::move(entry));
    return;
  }
  same->min = std::max(same->min, min);
  same->max = std::max(same->max, max);
  same->rate += imbue.rate;
  same->text = rangeText(same->name, same->min, same->max);
}

}  // namespace

int zoneRow(int equipmentLevel, int imbueLevel)
{
  // Imbue level 2 covers rows 4 to 6, so equipment level 1 reads row 4, level 5 row 5 and level 10
  // row 6.
  const int low = 3 * imbueLevel - 2;
  const int high = 3 * imbueLevel;
  return std::clamp(equipmentLevel, low, std::max(low, high));
}

EnchantmentResults build(int equipmentLevel, const std::vector<EnchantMaterial>& materials, const cocos2d::ValueMap& zone,
                         const std::function<std::string(const std::string&)>& nameOf)
{
  EnchantmentResults results;
  if (materials.empty()) return results;
  for (const EnchantMaterial& material : materials) {
    for (const EnchantMaterial::Imbue& imbue : material.imbues) merge(results.entries, equipmentLevel, imbue, zone, nameOf);
    // The cost counts even if none of the material's imbues found a range.
    results.totalCost += material.mpCost;
  }
  // Stable, so equal rates keep the order in which the attributes first appeared.
  std::stable_sort(results.entries.begin(), results.entries.end(),
                   [](const auto& a, const auto& b) { return a.rate > b.rate; });
  return results;
}

// With rates 40 and 25, draws 0-39 give index 0, 40-64 give index 1 and 65 or more fail. Once the
// rates add up to 100, no draw in the range fails, and entries beyond that sum cannot be reached.
int pick(const std::vector<EnchantmentResultEntryData>& entries, int draw)
{
  int sum = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int from = sum;
    sum += entries[i].rate;
    if (draw >= from && draw < sum) return static_cast<int>(i);
  }
  return -1;
}

int valueOf(const EnchantmentResultEntryData& entry, RandomSource& random)
{
  // A fixed value is returned without using up a random number.
  return entry.min >= entry.max ? entry.min : random.getRandomNum(entry.min, entry.max);
}

EnchantMaterial materialOf(const ItemData* item)
{
  EnchantMaterial material;
  if (!item) return material;
  material.mpCost = item->getMpCost();
  for (const Imbue* imbue : {item->getImbue1(), item->getImbue2()}) {
    if (imbue && imbue->hasIm() && imbue->getIm() != "-1") material.imbues.push_back({imbue->getIm(), imbue->level, imbue->rate});
  }
  return material;
}

bool takesPart(int goodsKind) { return goodsKind == goods::kKindEquipment || goodsKind == goods::kKindItemTypeOne; }

}  // namespace EnchantmentRules

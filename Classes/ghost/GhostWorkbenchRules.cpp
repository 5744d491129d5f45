/*
 * Decides which goods the workbench accepts and turns recipe and recast rows into typed values,
 * without keeping any state. Table text passes through cell, then whole or numbers, so a missing,
 * nested or malformed cell becomes nullopt before any rule uses it. The forging functions pass
 * that nullopt on to the caller, while recastEntry is lenient and fills gaps with empty lists or
 * zero weights. A recast draw combines recastEntry, RecastEntry::total and pickWeighted.
 */
#include "ghost/GhostWorkbenchRules.h"

#include "data/ValueLookup.h"
#include "items/EquipmentData.h"
#include "items/GoodsData.h"

#include <cstdlib>

namespace GhostWorkbenchRules {
namespace {

// One extra material per hero part, so the list needs an entry for each of parts 1 to 8.
constexpr int kHeroExtraParts = 8;

// A text or number cell as text; nullopt when the key is missing or holds a table.
std::optional<std::string> cell(const cocos2d::ValueMap& map, const char* key)
{
  const cocos2d::Value* value = ValueLookup::find(&map, key);
  if (!value || value->getType() == cocos2d::Value::Type::MAP || value->getType() == cocos2d::Value::Type::VECTOR) {
    return std::nullopt;
  }
  return value->asString();
}

// A whole number, nothing else ("12", "-3"); nullopt otherwise.
std::optional<int> whole(const std::string& text)
{
  // strtol would read an empty string as 0 with nothing left over, so it has to be refused
  // beforehand.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The range is checked while the value is still a long, so the cast to int cannot overflow;
  // strtol's clamped result for a huge number falls outside it too.
  if (*end != '\0' || value < -1000000000L || value > 1000000000L) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<std::vector<int>> numbers(const std::optional<std::string>& text)
{
  if (!text) return std::nullopt;
  std::vector<int> out;
  for (const std::string& piece : ValueLookup::fields(*text, ';')) {
    const std::optional<int> value = whole(piece);
    // One bad piece voids the whole list: "5;x;7" gives nullopt, not 5 and 7, which would shift
    // ids against counts.
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

}  // namespace

bool isHeroPart(int part) { return part >= 1 && part <= 8; }
bool isPetPart(int part) { return part >= 11 && part <= 14; }

bool isSuitStone(const GoodsData* goods)
{
  return goods && !goods->isEquipment() && goods->getItemType() == kSuitStoneType;
}

bool canForge(const GoodsData* goods)
{
  if (!goods || !goods->isEquipment()) return false;
  const int rare = goods->getRare();
  // Parts 9 and 10 are in neither range and never pass. Rarity 3 suits a pet part such as 12 but
  // not hero part 3.
  return (isHeroPart(goods->getPart()) && (rare == 4 || rare == 5)) || (isPetPart(goods->getPart()) && rare == 3);
}

bool canTakeSuit(const GoodsData* goods)
{
  // The cast gives null both for a null pointer and for goods of another class, so one test covers
  // both.
  const auto* equipment = dynamic_cast<const EquipmentData*>(goods);
  return equipment && isHeroPart(equipment->getPart()) && equipment->getNewQuality() > 0;
}

std::optional<int> forgingCost(const cocos2d::ValueMap& recipe)
{
  const std::optional<std::string> text = cell(recipe, "cost");
  return text ? whole(*text) : std::nullopt;
}

std::optional<std::vector<Material>> forgingMaterials(const cocos2d::ValueMap& recipe, int part)
{
  const bool hero = isHeroPart(part);
  std::optional<std::vector<int>> ids = numbers(cell(recipe, hero ? "itemForEquip" : "itemForPetEquip"));
  std::optional<std::vector<int>> counts = numbers(cell(recipe, hero ? "itemCostForEquip" : "itemCostForPetEquip"));
  if (!ids || !counts) return std::nullopt;
  if (hero) {
    const std::optional<std::vector<int>> extras = numbers(cell(recipe, "equipForgingSpecialItemsID"));
    const std::optional<std::string> extraCount = cell(recipe, "equipForgingSpecialItemsNum");
    const std::optional<int> count = extraCount ? whole(*extraCount) : std::nullopt;
    // With eight entries guaranteed, index part - 1 runs from 0 to 7 and stays inside the list;
    // part 3 takes entry 2.
    if (!extras || !count || static_cast<int>(extras->size()) < kHeroExtraParts) return std::nullopt;
    // The extra id and its count are appended together, so the length comparison below still shows
    // whether the recipe's own lists match.
    ids->push_back((*extras)[static_cast<size_t>(part - 1)]);
    counts->push_back(*count);
  }
  if (ids->size() != counts->size()) return std::nullopt;
  std::vector<Material> out;
  for (size_t i = 0; i < ids->size(); ++i) out.push_back({(*ids)[i], (*counts)[i]});
  return out;
}

int stonePoints(int quality)
{
  if (quality <= 3) return 1;
  return quality == 4 ? 2 : 3;
}

// With non-negative weights, a draw from 1 to their sum gives each position as many values as its
// weight. For {10, 20, 30}, r = 10 picks 0, r = 11 and r = 30 pick 1, and r = 61 gives -1. A zero
// weight is not picked by such a draw.
int pickWeighted(const std::vector<int>& weights, int r)
{
  int sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= r) return static_cast<int>(i);
  }
  return -1;
}

int RecastEntry::total() const
{
  int sum = 0;
  for (int weight : weights) sum += weight;
  return sum;
}

std::optional<RecastEntry> recastEntry(const cocos2d::ValueMap& table, int score)
{
  const cocos2d::ValueMap* row = ValueLookup::findMap(&table, std::to_string(score));
  if (!row) return std::nullopt;
  RecastEntry entry;
  // A missing cell leaves its list empty and the entry is still returned, so callers must be ready
  // for no rewards or a total of 0.
  if (const std::optional<std::string> ids = cell(*row, "SynthesisGoodsID")) entry.rewards = ValueLookup::fields(*ids, ';');
  if (const std::optional<std::string> weights = cell(*row, "SynthesisGoodsWeight")) {
    // A piece that is no whole number becomes weight 0 instead of being dropped, which keeps the
    // weights in step with the rewards: "10;x;5" gives 10, 0, 5.
    for (const std::string& piece : ValueLookup::fields(*weights, ';')) entry.weights.push_back(whole(piece).value_or(0));
  }
  return entry;
}

}  // namespace GhostWorkbenchRules

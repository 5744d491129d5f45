#pragma once

#include "cocos2d/base/Value.h"

#include <optional>
#include <string>
#include <vector>

class GoodsData;

// The ghost island workbench's rules: which goods each screen takes, the forging recipe's
// materials, the suit stones' quality points and the recast table's weighted pick.
namespace GhostWorkbenchRules {

constexpr int kSuitStoneType = 300;
constexpr int kForgedHeroRarity = 7;
constexpr int kForgedPetRarity = 4;
constexpr int kRecastStones = 5;

struct Material {
  int id = 0;
  int count = 0;
  bool operator==(const Material&) const = default;
};

bool isHeroPart(int part);
bool isPetPart(int part);
// An item of item type 300.
bool isSuitStone(const GoodsData* goods);
// Hero equipment of rarity 4 or 5, pet equipment of rarity 3; a lock does not matter.
bool canForge(const GoodsData* goods);
// Hero equipment with a forged (new) quality above 0.
bool canTakeSuit(const GoodsData* goods);

// The recipe's soul cost; nullopt without a whole "cost".
std::optional<int> forgingCost(const cocos2d::ValueMap& recipe);
// The materials of a recipe for an equipment part: parts 1-8 the hero list and the part's own
// extra material, other parts the pet list. Nullopt when the recipe lacks a list or an id list and
// its counts differ in length (such a recipe forges nothing).
std::optional<std::vector<Material>> forgingMaterials(const cocos2d::ValueMap& recipe, int part);

// Quality points of one suit stone: 1 up to quality 3, 2 for 4, 3 from 5.
int stonePoints(int quality);
// The first position whose running weight sum reaches r; -1 when none does.
int pickWeighted(const std::vector<int>& weights, int r);

// One entry of the recast table: its rewards and their weights, position by position.
struct RecastEntry {
  std::vector<std::string> rewards;
  std::vector<int> weights;
  int total() const;
};
// The entry of a score; nullopt when the table has none.
std::optional<RecastEntry> recastEntry(const cocos2d::ValueMap& table, int score);

}  // namespace GhostWorkbenchRules

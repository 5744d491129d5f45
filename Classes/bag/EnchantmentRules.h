#pragma once

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>
#include <vector>

class ItemData;
class RandomSource;

// One possible result of an enchantment: an attribute with its chance and value range.
struct EnchantmentResultEntryData {
  std::string key;
  std::string name;
  std::string text;  // "name min-max"
  int rate = 0;
  int min = 0;
  int max = 0;
};

// What one enchant material brings to the table: its imbues and the mana it adds to the cost.
struct EnchantMaterial {
  struct Imbue {
    std::string im;
    int level = 0;
    int rate = 0;
  };
  std::vector<Imbue> imbues;
  int mpCost = 0;
};

struct EnchantmentResults {
  std::vector<EnchantmentResultEntryData> entries;  // highest rate first
  int totalCost = 0;
};

// The enchanting table's rules: the result list that the materials' imbues open on an equipment
// of a level (value ranges from the zone table), and the draw of one attempt.
namespace EnchantmentRules {

constexpr int kDrawRange = 100;

// The zone table row an imbue of a level reads for an equipment level: the level clamped into the
// imbue's band of three (imbue level b covers 3b-2 to 3b).
int zoneRow(int equipmentLevel, int imbueLevel);
// The materials laid, in slot order. Imbues whose zone row or attribute is missing are skipped.
EnchantmentResults build(int equipmentLevel, const std::vector<EnchantMaterial>& materials, const cocos2d::ValueMap& zone,
                         const std::function<std::string(const std::string&)>& nameOf);
// The entry a draw of 0..99 lands on, walking the list with a running sum; -1 for a failure.
int pick(const std::vector<EnchantmentResultEntryData>& entries, int draw);
// The value of a result: uniform in min..max, min when min is not below max.
int valueOf(const EnchantmentResultEntryData& entry, RandomSource& random);
// The imbues (absent ones and "-1" left out) and the mana cost of an enchant material.
EnchantMaterial materialOf(const ItemData* item);
// Goods type 0 (equipment) and 2 (enchant materials) take part; the others are shown disabled.
bool takesPart(int goodsKind);

}  // namespace EnchantmentRules

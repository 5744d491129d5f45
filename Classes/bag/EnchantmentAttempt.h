#pragma once

#include "bag/EnchantmentRules.h"

#include <string>
#include <vector>

class EquipmentData;
class ItemData;
class RandomSource;

// One attempt at the enchanting table: the mana check, the draw, and the materials used up, the
// mana paid and the result written in one transaction. Memory changes only after the commit.
struct EnchantmentAttempt {
  enum class Outcome {
    NotEnoughMana,   // nothing drawn, paid or written
    SaveFailed,      // the transaction failed: nothing changed
    Failed,          // paid; the equipment unchanged
    Succeeded,       // paid; the equipment carries the new enchantment
  };
  Outcome outcome = Outcome::NotEnoughMana;
  int draw = -1;
  int value = 0;
  std::string resultText;  // "name value" after a success

  // The stacks the laid units come from, in slot order (a stack laid twice appears twice).
  [[nodiscard]] static EnchantmentAttempt run(EquipmentData* equipment, const std::vector<ItemData*>& stacks,
                                              const EnchantmentResults& results, RandomSource& random);
  bool paid() const { return outcome == Outcome::Failed || outcome == Outcome::Succeeded; }
};

#pragma once

#include <array>

class GoodsData;

// The potion counter's rules: five potions drunk on the spot for diamonds. A buff potion gives the
// hero its buff, the skill potion resets the skills, the rune potion resets the runes and refunds
// their unlock prices.
class PotionCounter {
 public:
  struct Potion {
    int goodsId;
    int price;
  };
  static constexpr std::array<Potion, 5> kPotions{{{110040, 300}, {110050, 300}, {110010, 100}, {110020, 100}, {110030, 100}}};
  static constexpr int kResetSkills = 10;
  static constexpr int kResetRunes = 11;

  static int getPotionPrice(int goodsId);
  // The buff a potion type gives (0 for none).
  static int buffOf(int itemType);
  // The analytics code of a drink (0: not reported).
  static int analyticsCode(int itemType);
  // An item plus of the potion's type is in use (the consumed mark).
  static bool isConsumed(GoodsData* potion);
  // The item types the counter sells: 7 to 9 give their buff, 10 and 11 reset, the others are
  // paid for and only show the drink.
  static bool isDrinkableType(int itemType);
  // The drink button's rule: a type sold, and no buff of it nor item plus of its type in use.
  static bool wouldWork(GoodsData* potion);

  enum class Result { Drunk, NotEnoughDiamonds, Useless, SaveFailed };
  struct Outcome {
    Result result;
    int refund = 0;  // runes score given back by the rune potion
  };
  [[nodiscard]] static Outcome drink(GoodsData* potion);

 private:
  // The potion's buff is on the hero, or an item plus of its type is in use.
  static bool buffBlocked(GoodsData* potion);
};

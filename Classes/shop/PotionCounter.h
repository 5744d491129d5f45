#pragma once

#include <array>

class GoodsData;

// The potion counter's rules: five potions drunk on the spot for diamonds. A buff potion gives the
// hero its buff, the skill potion resets the skills, the rune potion resets the runes and refunds
// their unlock prices. A potion that would do nothing is not sold.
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
  // Drinking now would change something.
  static bool wouldWork(GoodsData* potion);

  enum class Result { Drunk, NotEnoughDiamonds, Useless, SaveFailed };
  struct Outcome {
    Result result;
    int refund = 0;  // runes score given back by the rune potion
  };
  [[nodiscard]] static Outcome drink(GoodsData* potion);
};

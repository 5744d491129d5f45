#pragma once

// The spending rules for minors on the simplified-Chinese language setting, decided before a
// purchase starts. Amounts are whole yuan.
namespace PayLimits {

enum class Gate {
  Pay,          // the purchase may start
  UnderSixteen, // "16周岁以下的玩家无法充值"
  ReadCard,     // 16 or 17: the player card is read and the identity checked first
  OverMonthly,  // the purchase would pass the monthly limit
  OverSingle,   // the price is above the single-purchase limit
  NotBound,     // no age known after the identity check
};

constexpr int kChinese = 1;

// The first step: by language and age.
Gate entry(int language, int age);
// After the identity check: the limits against the price and this month's spending.
Gate limitCheck(int age, int monthlyLimit, int singleLimit, int spent, int price);

}  // namespace PayLimits

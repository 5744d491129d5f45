/*
 * Decides by comparison alone, with no state of its own, whether a purchase may start.
 */
#include "shop/PayLimits.h"

#include "shop/IapShopDataManage.h"

namespace PayLimits {

Gate entry(int language, int age)
{
  if (language != kChinese || age >= IapShopDataManage::kAdultAge) return Gate::Pay;
  if (age >= IapShopDataManage::kLimitedAge) return Gate::ReadCard;
  return Gate::UnderSixteen;
}

Gate limitCheck(int age, int monthlyLimit, int singleLimit, int spent, int price)
{
  if (age <= 0) return Gate::NotBound;
  // With a limit of 400, 380 spent and a price of 30, only 20 remain: OverMonthly, even if the
  // single limit is passed too.
  const int remaining = monthlyLimit - spent;
  if (remaining >= price && singleLimit >= price) return Gate::Pay;
  if (remaining < price) return Gate::OverMonthly;
  return Gate::OverSingle;
}

}  // namespace PayLimits

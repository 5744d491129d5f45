/*
 * Loads the price-level and pack tables into a single shared object and answers questions about
 * prices, recharge limits and bonuses from them, the player card and the language setting. It also
 * sends the login and logout reports. A reset replaces the whole object, so callers should fetch
 * it again through getInstance and not keep a pointer across a reset.
 */
#include "shop/IapShopDataManage.h"

#include <algorithm>

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PriceLevels.h"

#include "web/PlayerCard.h"
#include "web/WebJsonWriter.h"
#include "web/WebReply.h"
#include "web/WebRequestFrame.h"

#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

std::unique_ptr<IapShopDataManage>& instance()
{
  static std::unique_ptr<IapShopDataManage> single;
  return single;
}

}  // namespace

IapShopDataManage* IapShopDataManage::getInstance()
{
  if (!instance()) instance().reset(new IapShopDataManage());
  return instance().get();
}

void IapShopDataManage::resetInstance()
{
  // The identity is cleared with the rest; only the age outlives a reset.
  PlayerCard* card = PlayerCard::getInstance();
  const int age = card->getAge();
  card->reset();
  card->setAge(age);
  // Callbacks, the bonus look-up and changed coupon amounts belong to the old object and end with
  // it; whoever installed them has to do so again.
  instance().reset(new IapShopDataManage());
}

IapShopDataManage::IapShopDataManage()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  // A missing table leaves its map empty and does not stop construction.
  if (files->isFileExist(kPriceLevelTable)) {
    priceLevel = pricelevels::checked(kPriceLevelTable, files->getValueMapFromFile(kPriceLevelTable));
  }
  if (files->isFileExist(kPackTable)) payConfig = files->getValueMapFromFile(kPackTable);
  resetMonthlyRecharge();
}

void IapShopDataManage::resetMonthlyRecharge()
{
  if (GameSettings::language() != 1) return;
  MonthlyRecharge::resetForMonthOf(DataController::getNetworkTime());
}

std::string IapShopDataManage::currency() { return GameSettings::language() == 1 ? "CNY" : "USD"; }

int IapShopDataManage::getPriceLevelAmount(int level) const
{
  const std::optional<double> price = getPriceOfLevel(level);
  // Adding 0.5 before the cut rounds to the nearest whole amount: 4.99 becomes 5 and 4.4 becomes
  // 4.
  return price ? static_cast<int>(*price + 0.5) : 0;
}

std::optional<double> IapShopDataManage::getPriceOfLevel(int level) const
{
  return pricelevels::priceAt(priceLevel, currency(), level);
}

int IapShopDataManage::getMonthlyRechargeLimit() const
{
  const int age = PlayerCard::getInstance()->getAge();
  // Ages 0 to 15 get 0, 16 and 17 get 200, and 18 upwards gets kNoLimit. An age of 0 therefore
  // falls in the strictest group.
  if (age < kLimitedAge) return 0;
  return age < kAdultAge ? kLimitedMonthly : kNoLimit;
}

int IapShopDataManage::getSingleRechargeLimit() const
{
  const int age = PlayerCard::getInstance()->getAge();
  if (age < kLimitedAge) return 0;
  return age < kAdultAge ? kLimitedSingle : kNoLimit;
}

const ActivityData* IapShopDataManage::openBonusActivity() const
{
  const ActivityData* activity = bonusActivityLookup ? bonusActivityLookup() : nullptr;
  return activity && activity->isOpen ? activity : nullptr;
}

int IapShopDataManage::activityBonusFor(int crystals) const
{
  const ActivityData* activity = openBonusActivity();
  if (!activity) return 0;
  // The division is on whole numbers: a num of 300 adds twice the crystals, while anything below
  // 200 adds nothing. The lower bound keeps a small num from giving a negative bonus.
  return crystals * std::max(0, activity->num / 100 - 1);
}

void IapShopDataManage::setCouponAmount(int position, const std::string& amount)
{
  if (position < 0 || position >= kPricePositions) return;
  couponAmounts[static_cast<size_t>(position)] = std::atoi(amount.c_str());
}

void IapShopDataManage::playerOfficialLoginout(bool login, std::function<void()>)
{
  if (GameSettings::language() != 1) return;
  PlayerCard* card = PlayerCard::getInstance();
  // The due mark is asked for only on a login, because the test stops early for a logout; a logout
  // is sent without using it up.
  if (login && !card->takeLoginReportDue()) return;
  WebRequestParams params;
  params.server = WebServer::AntiAddiction;
  params.type = cocos2d::network::HttpRequest::Type::POST;
  params.path = "t1anti/v1/loginOut";
  params.headers = {WebRequestFrame::kJsonContentType};
  params.connectTimeout = kAntiAddictionTimeout;
  WebJsonWriter body;
  body.text("si", PlayerCard::accountKey());
  body.number("bt", login ? 1 : 0);
  body.number("ot", static_cast<long long>(std::time(nullptr)));
  body.number("ct", card->getAge() != 0 ? 0 : 2);
  // The report carries either "pi" or "di": the person id when the card has one, the account key
  // otherwise.
  if (!card->getPersonId().empty()) {
    body.text("pi", card->getPersonId());
  } else {
    body.text("di", PlayerCard::accountKey());
  }
  params.body = body.finish();
  WebRequestFrame::send(params, [](const WebReply&) {});
}

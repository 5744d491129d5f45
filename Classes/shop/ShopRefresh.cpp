/*
 * Decides whether a stock can be refreshed for free, and carries the refresh out. Callers ask
 * answer() or isDue() first, because refresh() takes their word on whether it is free and checks
 * neither the time nor the daily count.
 */
#include "shop/ShopRefresh.h"
#include "shop/ShopWallet.h"

#include "data/DataController.h"
#include "data/SaveAction.h"
#include "services/EventAnalytics.h"
#include "shop/ShopIds.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <cstdio>
#include <optional>

ShopRefresh::Clock ShopRefresh::gameClock()
{
  return {[] { return static_cast<long long>(DataController::getNetworkTime()); },
          [] { return static_cast<long long>(GameController::getInstance()->getSecondsSinceNetworkTime()); }};
}

ShopRefresh::ShopRefresh(Stock stock, Clock clock) : _stock(stock), _clock(std::move(clock)) {}

long long ShopRefresh::lastRefresh() const
{
  GameController* game = GameController::getInstance();
  return _stock == Stock::Camp ? game->getRefreshShopTime() : game->getDreamShopTime();
}

long long ShopRefresh::elapsed() const
{
  // Unlike isDue, this adds the seconds since the server time was stored, so the two can differ
  // until a new server time arrives.
  return _clock.secondsSinceNetworkTime() + _clock.networkTime() - lastRefresh();
}

// With a last refresh at 5600, a server time of 20000 is exactly 14400 later and already due.
bool ShopRefresh::isDue() const { return kIntervalSeconds() <= _clock.networkTime() - lastRefresh(); }

ShopRefresh::Answer ShopRefresh::answer(bool ok, bool simplifiedChinese) const
{
  // A failed request comes first, as the stored server time would be stale. A due refresh comes
  // before the cap, so it stays free even with none left.
  if (!ok) return Answer::TimeServerDown;
  if (isDue()) return Answer::Free;
  if (simplifiedChinese && refreshesLeft() < 1) return Answer::NoneLeft;
  return Answer::OfferPaid;
}

// Free refreshes count too and are not capped, so this can fall below 0: 41 refreshes give -1.
int ShopRefresh::refreshesLeft() { return shop::kDailyRefreshCap - DataController::getShopRefreshNumber(); }

ShopRefresh::Outcome ShopRefresh::refresh(bool free)
{
  GameController* game = GameController::getInstance();
  std::optional<SqlBatch> charge;
  if (!free) {
    if (ShopWallet::balance(ShopWallet::Kind::Diamond, 1) < shop::kRefreshPrice) return Outcome::NotEnoughDiamonds;
    charge = ShopWallet::changeSql(ShopWallet::Kind::Diamond, 1, -shop::kRefreshPrice);
    if (!charge) return Outcome::SaveFailed;
  }
  // The charge, the new stock, its time and the day's count: one commit. A charge that cannot
  // be written stops the refresh before anything else is.
  SaveAction action;
  if (charge && !DataController::excSqlVec(*charge)) {
    cocos2d::log("shop: the paid refresh's diamonds could not be taken");
    return Outcome::SaveFailed;
  }
  VornShopManager* shops = VornShopManager::getInstance();
  const long long now = _clock.networkTime();
  if (_stock == Stock::Camp) {
    shops->createCampShop();
    game->setRefreshShopTime(static_cast<int>(now));
  } else {
    shops->createPointShop();
    game->setDreamShopTime(now);
  }
  DataController::setShopRefreshNumber(DataController::getShopRefreshNumber() + 1);
  if (!action.commit()) {
    cocos2d::log("shop: the refresh was not saved");
    return Outcome::SaveFailed;
  }
  // The wallet change is announced and the purchase logged only once the commit has succeeded.
  if (charge) ShopWallet::changed(ShopWallet::Kind::Diamond, 1, -shop::kRefreshPrice);
  logPropBuy(shop::kRefreshAnalyticsCode, 1, free ? 0 : shop::kRefreshPrice);
  cocos2d::log("shop: refresh %s", free ? "free" : "paid");
  return Outcome::Refreshed;
}

std::string ShopRefresh::formatCountdown(long long seconds)
{
  // A negative count would otherwise print minus signs in the fields.
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
  return text;
}

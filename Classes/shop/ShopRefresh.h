#pragma once

#include "shop/ShopIds.h"

#include <functional>
#include <string>

// The timed refresh of the camp and dream stocks: free once 4 hours have passed on the server's
// clock since the last one, for diamonds before that; in simplified Chinese at most 40 a day.
// The last refresh time and the day's count are stored, never kept only here.
class ShopRefresh {
 public:
  enum class Stock { Camp, Dream };
  enum class Answer { Free, OfferPaid, NoneLeft, TimeServerDown };
  enum class Outcome { Refreshed, NotEnoughDiamonds, SaveFailed };

  // The server clock: the last server time stored and the seconds since it was stored.
  struct Clock {
    std::function<long long()> networkTime;
    std::function<long long()> secondsSinceNetworkTime;
  };
  static Clock gameClock();

  ShopRefresh(Stock stock, Clock clock);

  long long lastRefresh() const;
  // Seconds since the last refresh by the server time now.
  long long elapsed() const;
  // The free refresh is due by the server time of the last answer, as the refresh decides it.
  bool isDue() const;
  // What a press on the refresh button leads to once the time server answered (ok: it delivered).
  Answer answer(bool ok, bool simplifiedChinese) const;
  static int refreshesLeft();
  // Draws the new stock; a paid refresh takes its diamonds first. Counts the refresh either way.
  [[nodiscard]] Outcome refresh(bool free);

  // "03:05:09" for 3 h 5 min 9 s; negative times read 00:00:00.
  static std::string formatCountdown(long long seconds);
  static constexpr long long kIntervalSeconds() { return shop::kRefreshSeconds; }

 private:
  Stock _stock;
  Clock _clock;
};

#pragma once

#include "shop/ShopRefresh.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <functional>
#include <utility>

// The refresh button of the camp and dream stocks with its countdown to the next free refresh.
// A press first asks the time server; its answer decides between a free refresh, the offer of a
// paid one and the day's limit.
class ShopRefreshPanel : public cocos2d::Node, public HttpRequestTimeServerListener {
 public:
  // onRefreshed runs after a new stock was drawn.
  static ShopRefreshPanel* create(ShopRefresh::Stock stock, std::function<void()> onRefreshed,
                                  ShopRefresh::Clock clock = ShopRefresh::gameClock());
  ~ShopRefreshPanel() override;

  void httpRequestTimeServerCallback(bool succeeded) override;
  // True when the touch began on the button (the screen then leaves the touch to it).
  bool pressBegan(const cocos2d::Vec2& worldPoint);
  // Ends a press; true when it was released on the button, which then asked for a refresh.
  bool pressEnded(const cocos2d::Vec2& worldPoint);
  void requestRefresh();
  // Runs as a request goes to the time server.
  void setOnRequest(std::function<void()> onRequest) { _onRequest = std::move(onRequest); }
  // Offers the purchase shop when a paid refresh finds too few diamonds (the screen's offer).
  void setOfferPurchaseShop(std::function<void()> offer) { _offerPurchaseShop = std::move(offer); }
  void handleRefresh(bool free);
  // Moves the cover and the loading circle that hide the row while waiting onto the stock panel,
  // over its row and under its banner cover. Until then they stay on this panel.
  void placeWaitCover(cocos2d::Node* stockPanel);
  void updateCountdown(float dt);

  bool isWaiting() const { return _waiting; }
  cocos2d::Label* getCountdownLabel() const { return _countdownLabel; }
  cocos2d::Label* getFreeLabel() const { return _freeLabel; }
  cocos2d::Label* getPriceLabel() const { return _priceLabel; }
  cocos2d::Sprite* getWaitCover() const { return _blackCover; }
  cocos2d::Sprite* getLoadingCircle() const { return _loadingCircle; }
  // The effect that is the button: its slot "toucharea" takes the presses.
  spine::SkeletonAnimation* getEffect() const { return _effect; }
  // The button's free look shows the free label in place of the price.
  bool showsFree() const { return _freeLabel->isVisible() && !_priceLabel->isVisible(); }
  ShopRefresh& rule() { return _rule; }

 private:
  ShopRefreshPanel(ShopRefresh::Stock stock, std::function<void()> onRefreshed, ShopRefresh::Clock clock);
  bool init() override;
  void updateRefreshButton();
  void setWaiting(bool waiting);
  bool onButton(const cocos2d::Vec2& worldPoint) const;
  // Loops the animation on track 0 unless it plays already.
  void loop(const char* animation);

  ShopRefresh _rule;
  std::function<void()> _onRefreshed;
  std::function<void()> _onRequest;
  std::function<void()> _offerPurchaseShop;
  float _elapsed = 0;
  bool _waiting = false;
  bool _pressed = false;
  spine::SkeletonAnimation* _effect = nullptr;
  cocos2d::Label* _priceLabel = nullptr;
  cocos2d::Label* _freeLabel = nullptr;
  cocos2d::Label* _countdownLabel = nullptr;
  cocos2d::Sprite* _blackCover = nullptr;
  cocos2d::Sprite* _loadingCircle = nullptr;
};

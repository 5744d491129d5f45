#pragma once

#include "shop/ShopPackWidgets.h"
#include "ui/BaseLayer.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <string>
#include <vector>

// What a pack's details dialog shows, read from a catalogue pack or a web package.
struct PackDetails {
  std::string name;
  std::string description;
  std::string icon;      // frame name, extension included; empty: none
  std::string rewards;   // "id,count;..."
  int remaining = 0;
  bool soldOut = false;
  bool firstPurchase = false;  // the first-purchase layout: title, goods and a claim button
  ShopPackWidgets::PriceKind price = ShopPackWidgets::PriceKind::None;
  int priceValue = 0;
  int originalPrice = 0;
  int petIcon = 0;             // pet id shown in the first goods cell; 0: none
  bool countdown = false;      // ends with the pack renewal: asks the server time first
  // A web package: styled name and description, the picture and the limit line only when it has
  // them, and a countdown to its end that closes the dialog.
  bool web = false;
  std::vector<WebTextLine> styledName;
  std::vector<WebTextLine> styledDescription;
  bool showLimit = true;
  bool hasEnd = false;
  long long endTime = 0;       // a web package's end (seconds)
};

// The details of one pack over a dark veil: name, description, goods and one buy button that
// hands control back to the opener. "IAP_TIPS_LAYER_CLOSE", the back key or a tap outside the
// paper closes it.
class PackDetailsLayer : public BaseLayer,
                         public cocos2d::extension::ScrollViewDelegate,
                         public HttpRequestTimeServerListener {
 public:
  static constexpr int kLimitText = 700123;
  static constexpr int kClaimText = 513065;
  static constexpr int kTimeFailedText = 700053;
  static constexpr int kCountdownPackSeconds = 75600;

  ~PackDetailsLayer() override;
  bool init() override;
  void httpRequestTimeServerCallback(bool succeeded) override;
  void onBuyClicked();
  void updateCountdown(float delta);
  std::string getCountdownText() const { return ShopPackWidgets::clockText(countdownSeconds); }

  bool canBuy() const { return buyable; }
  cocos2d::Sprite* getPaper() const { return background; }
  cocos2d::Label* getCountdownLabel() const { return countdownLabel; }
  int getCountdownSeconds() const { return countdownSeconds; }

 protected:
  PackDetailsLayer(PackDetails details, std::function<void()> buyCallback);

 private:
  void buildFirstPurchase();
  void buildPack();
  void addBuyButton(const std::string& frame, cocos2d::Node* caption);
  cocos2d::extension::ScrollView* addScroll(const cocos2d::Size& size, const cocos2d::Vec2& at, float height,
                                            cocos2d::Node* content);

  PackDetails details;
  std::function<void()> buyCallback;
  cocos2d::Sprite* background = nullptr;
  bool buyable = true;
  cocos2d::Label* countdownLabel = nullptr;
  int countdownSeconds = 0;
  cocos2d::EventListenerCustom* closeListener = nullptr;
  bool askedTime = false;
};

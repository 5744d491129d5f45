#pragma once

#include "ui/BaseLayer.h"
#include "web/HttpRequestIAPServerListener.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class IapShopLayerCell;

// The purchase shop: the coupon tab (coupon packs of the store), the gift tab (catalogue packs
// and web packages in titled sections, built after a server-time answer, with the daily and weekly
// countdowns) and the diamond tab (diamonds for coupons). The top bar follows the coupon and
// diamond counts. Packs bought with money are granted from their due rows when the delivery's
// events arrive, or when the shop opens.
class IapShopLayer : public BaseLayer,
                     public HttpRequestIAPServerListener,
                     public cocos2d::extension::ScrollViewDelegate,
                     public HttpRequestTimeServerListener {
 public:
  static constexpr int kCouponTab = 1;
  static constexpr int kGiftTab = 2;
  static constexpr int kDiamondTab = 3;
  static constexpr int kZOrder = 1000;
  static constexpr int kRestoreZ = 1998;
  static constexpr int kGiftHintTag = 100;
  static constexpr int kClickSound = 140;
  static constexpr int kRestoreText = 700083;
  // The sheets of the screen, its tiles and its dialogs.
  static void loadSheets();
  static constexpr int kTimeFailedText = 700053;
  static constexpr int kWeekSeconds = 604800;
  static constexpr float kRowStep = 292;
  static constexpr float kGiftRowStep = 300;
  static constexpr float kColumnStep = 253;
  static constexpr float kListWidth = 524;

  static IapShopLayer* create();
  static IapShopLayer* createWithType(int tab);
  ~IapShopLayer() override;

  bool init() override;
  void onExit() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void httpRequestTimeServerCallback(bool succeeded) override;
  void closeBagCallback();
  void httpRequestIAPServerCallback(bool succeeded, std::vector<std::string>& extraDiamonds) override;

  void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }
  void showCouponTab();
  void showGiftTab();
  void showDiamondTab();
  void switchToCouponTab();
  void createGiftPackList();
  static std::string formatCountdown(int seconds);
  void updateCountdown(float delta);
  void close();

  // What the screen shows, for its owner and tests.
  int getCurrentTab() const { return currentTab; }
  bool isLoading() const { return loading; }
  bool isBackKeyEnabled() const { return backKeyEnabled; }
  cocos2d::Node* getLoadingLayer() const { return loadingLayer; }
  cocos2d::Node* getContainer() const { return container; }
  cocos2d::extension::ScrollView* getList() const;
  const std::vector<IapShopLayerCell*>& getCouponCells() const { return couponCells; }
  cocos2d::Label* getCouponLabel() const { return couponLabel; }
  cocos2d::Label* getDiamondLabel() const { return diamondLabel; }
  cocos2d::Label* getDailyCountdownLabel() const { return dailyLabel; }
  cocos2d::Label* getWeeklyCountdownLabel() const { return weeklyLabel; }
  int getDailyCountdown() const { return dailyCountdown; }
  int getWeeklyCountdown() const { return weeklyCountdown; }
  // Section titles of the gift tab, top first.
  std::vector<std::string> giftSectionTitles() const;

 private:
  IapShopLayer();
  bool switchTab(int tab);
  cocos2d::Node* newList();
  void finishList(float height);
  void setLoading(bool on);
  void refreshGiftHint();
  void onRefresh(cocos2d::EventCustom* event);
  void grantDuePacks();
  float addSection(cocos2d::Node* list, float top, const std::string& title, const std::string& caption,
                   const char* icon, bool countdown, cocos2d::Label** countdownLabel,
                   const char* titleFont = "font_title.fnt");

  int currentTab = kDiamondTab;
  bool initialising = true;
  bool loading = false;
  bool touchesOpen = true;
  bool backKeyEnabled = false;
  bool resetScroll = false;
  bool askedTime = false;
  cocos2d::Vec2 savedOffset{0, 1};
  int dailyCountdown = 0;
  int weeklyCountdown = 0;
  cocos2d::Label* dailyLabel = nullptr;
  cocos2d::Label* weeklyLabel = nullptr;
  std::array<cocos2d::extension::ScrollView*, 3> lists{};
  std::vector<IapShopLayerCell*> couponCells;
  float scale = 1.0f;
  std::function<void()> closeCallback;
  cocos2d::Size screen;

  cocos2d::Node* root = nullptr;
  cocos2d::Node* container = nullptr;
  cocos2d::Label* couponLabel = nullptr;
  cocos2d::Label* diamondLabel = nullptr;
  cocos2d::Label* titleLabel = nullptr;
  std::array<cocos2d::MenuItem*, 3> tabButtons{};
  std::array<cocos2d::Menu*, 3> tabMenus{};
  cocos2d::Sprite* highlight = nullptr;
  cocos2d::Node* loadingLayer = nullptr;
  cocos2d::Sprite* spinner = nullptr;
  std::vector<cocos2d::EventListenerCustom*> listeners;
  bool granting = false;
};

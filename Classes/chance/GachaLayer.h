#pragma once

#include "chance/GachaData.h"
#include "ui/BaseLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

// The capsule gacha of the town: one or ten capsules for gacha coins held on the function server.
// Every prize is drawn, granted and saved once the server took the coins; the machine then drops
// the capsules into its slots and the result screen lists them.
class GachaLayer : public BaseLayer {
 public:
  static constexpr int kOnceTag = 100;
  static constexpr int kTenTag = 200;
  static constexpr int kStoreFullText = 5192193;
  static constexpr int kBagFullText = 700162;
  static constexpr int kCannotDrawText = 513115;
  static constexpr int kGuideId = 1000072;
  static constexpr int kZOrder = 999;
  static constexpr const char* kCurrency = "GASHAPON";
  static constexpr const char* kDrawEvent = "GASHAPON_EVENT";
  static constexpr const char* kRefreshEvent = "GASHAPON_REFRESH_EVENT";
  static constexpr float kResultDelay = 2.5f;
  // The word beside a draw button's count ("1 Capsule"), on the machine and on the results.
  static constexpr int kCapsuleText = 513119;

  static GachaLayer* create();
  bool init() override;

  void startGashapon(int n);
  void gachaButtonCallback(cocos2d::Ref* sender);
  void createGachaSpine();
  void resetGachaSpine();
  void hideGachaButtons();
  void showGachaButtons();
  // A paid draw: drawn, granted, then the machine runs.
  void paidDraw(int n);
  // The n capsules' prizes into the drawn list.
  void drawGashapon(int n);
  // Every prize of the drawn list granted and saved.
  void sendGashaponReward();
  void playGachaBeginOnce();
  void playGachaBeginTenTimes();
  // Places the drawn prizes on the machine's slots (its drop moment) and schedules the results.
  void dropCapsules(int track, const std::string& eventName);

  bool isBusy() const { return _busy; }
  const GachaPrizes& getDrawn() const { return _drawn; }
  cocos2d::Label* getBalanceLabel() const { return _balanceLabel; }
  spine::SkeletonAnimation* getMachine() const { return _machine; }
  void setEntry(cocos2d::ValueMap entry) { _configuration = std::move(entry); }
  cocos2d::Rect panelRect() const;

 protected:
  GachaLayer();
  ~GachaLayer() override;

 private:
  void createGachaBoard();
  void createGachaButtons();
  void createGashaponEventListener();
  void checkGuide();
  spine::SkeletonAnimation* createEggSpine(const std::shared_ptr<GachaData>& prize, bool openAtOnce);
  spine::SkeletonAnimation* showGachaLighting(const GachaData& prize);
  void showPrize(cocos2d::Node* slot, const std::shared_ptr<GachaData>& prize);
  void lastOperationView();

  cocos2d::EventListenerTouchOneByOne* _touchListener = nullptr;
  cocos2d::EventListenerCustom* _drawListener = nullptr;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  cocos2d::EventListenerCustom* _balanceListener = nullptr;
  bool _busy = false;
  bool _paying = false;
  spine::SkeletonAnimation* _machine = nullptr;
  cocos2d::Menu* _onceMenu = nullptr;
  cocos2d::Menu* _tenMenu = nullptr;
  cocos2d::ValueMap _configuration;
  GachaPrizes _drawn;
  cocos2d::Label* _balanceLabel = nullptr;
  cocos2d::Label* _onceLabel = nullptr;
  cocos2d::Label* _tenLabel = nullptr;
};

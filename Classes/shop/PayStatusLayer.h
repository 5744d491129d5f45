#pragma once

#include "shop/IapProductIds.h"
#include "shop/PayData.h"
#include "ui/BaseLayer.h"

#include <string>
#include <vector>

// Told when the pay status dialog closes.
class PayStatusListener {
 public:
  virtual ~PayStatusListener() = default;
  virtual void onPayStatusLayerClosed() = 0;
};

// The modal layer that runs one purchase until its outcome was shown (pay mode), or delivers the
// purchases paid but never credited (restore mode). It dims the screen, turns a loading circle,
// swallows touches, ignores the back key and shows one tips dialog per status report. On the
// simplified-Chinese setting it applies the minors' spending rules before the purchase starts.
class PayStatusLayer : public BaseLayer {
 public:
  static constexpr const char* kName = "PayStatusLayer";
  static constexpr const char* kTipsName = "PayStatusTips";
  static constexpr const char* kScheduleKey = "dfdfdfsdfsd";
  static constexpr int kWaitingLabelTag = 1000;
  static constexpr int kCircleZ = 333;
  static constexpr int kAddZOrder = 1001;
  static constexpr int kCreditedText = 700081;
  static constexpr int kRetryText = 700075;
  static constexpr int kRefusedText = 700085;
  static constexpr int kOrderFailedText = 700079;
  static constexpr int kRestoreSuffixText = 700082;
  static constexpr int kWaitingText = 700084;

  static PayStatusLayer* createForProduct(ProductTypeTemp type);
  static PayStatusLayer* create();
  void setPayStatusListener(PayStatusListener* listener) { _listener = listener; }

  bool initPay(ProductTypeTemp type, const std::string& userId);
  bool initRestore();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  bool isFinished() const { return _finished; }
  bool isRunning() const { return _uiBuilt && !_finished; }
  size_t pendingCount() const { return _pendingReports.size(); }
  // The text a tips dialog of a report shows (restore mode adds the record's index).
  std::string getTipsText(int textId, int restoreIndex) const;
  // The limit step after the identity check.
  void checkLimits();

 protected:
  PayStatusLayer() = default;
  ~PayStatusLayer() override;

 private:
  // 0: the identity check; 1004: the identity binding dialog.
  void onCardInfo(int status);
  // The binding dialog finished: the limits, then a tip when an age is known.
  void onBound();
  void startPayStep();
  bool initUi();
  void showLoading();
  void startPay();
  void refreshRestoreStatus(int count);
  void handleBack(const PayStatusData& report);
  void showNextTips();
  void showTips(const PayStatusData& report);
  void closeLayer();
  void message(const std::string& text);

  bool _finished = false;
  bool _uiBuilt = false;
  int _mode = 0;
  ProductTypeTemp _productType = 0;
  std::string _userId;
  PayStatusListener* _listener = nullptr;
  bool _tipsShowing = false;
  int _expectedCount = 0;
  int _receivedCount = 0;
  std::vector<PayStatusData> _pendingReports;
  cocos2d::Sprite* _loadingCircle = nullptr;
};

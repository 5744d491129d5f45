#pragma once

#include "data/DBUtil.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <map>
#include <string>
#include <vector>

class OneArmBanditCell;

// The one-armed bandit of the town: a ring of prize cells around a lucky coin, one or five pulls
// paid with slot-machine money or coupons, the week's pulls and boxes and the lucky bar. A pull is
// decided, paid and saved when it starts; the highlight round the ring only shows it.
class OneArmBanditLayer : public cocos2d::Layer, public HttpRequestTimeServerListener {
 public:
  static constexpr float kStepInterval = 0.045f;
  static constexpr int kFreeLaps = 2;
  static constexpr int kLuckyCycle = 230;
  static constexpr int kDailyPullLimit = 40;
  static constexpr int kRingPlaces = 13;
  static constexpr float kCellGap = 5.0f;
  static constexpr float kBoxSpacing = 110.0f;
  static constexpr float kTapSlop = 10.0f;
  static constexpr int kZOrder = 999;
  // The purchase shop the first-purchase button opens.
  static constexpr int kFirstPurchaseShopZ = 999;
  static constexpr int kNoTimeText = 700053;
  static constexpr int kBagFullText = 700050;
  static constexpr int kDailyLimitText = 513110;
  static constexpr int kFiveOverLimitText = 513111;
  enum State { kIdle = 0, kSpinning = 1, kFlashing = 2 };

  static OneArmBanditLayer* create();
  bool init() override;
  void httpRequestTimeServerCallback(bool ok) override;
  void refreshView();
  // count pulls already paid (payment holds the writes of a payment in the save, if any).
  void startSpin(int count, bool paidWithMoney, const SqlBatch& payment = {});
  void showUpdate(float dt);
  // A pull button: checks, pays, starts the spin.
  void pull(int count);

  // The refusal a pull meets before it is paid (0 when it may go on): the daily limit, in
  // simplified Chinese only, then the bag's room.
  static int pullRefusal(int count, bool simplifiedChinese, int pullsToday, bool bagHasRoom);
  // Ring place centres for cells of those sizes (the first at the top middle, then clockwise).
  static std::vector<cocos2d::Vec2> ringPositions(const std::vector<cocos2d::Size>& sizes, float panelWidth);

  int getState() const { return _state; }
  int getLuckyDisplay() const { return _luckyDisplay; }
  const cocos2d::Vector<OneArmBanditCell*>& getCells() const { return _cells; }
  const std::map<std::string, spine::SkeletonAnimation*>& getBoxes() const { return _boxAnimations; }
  spine::SkeletonAnimation* getLuckyCoin() const { return _luckyCoin; }
  cocos2d::Label* getCouponLabel() const { return _couponLabel; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::Rect panelRect() const;

 protected:
  OneArmBanditLayer();
  ~OneArmBanditLayer() override;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  bool tapBoxes(const cocos2d::Vec2& world);
  void claimBox(const std::string& id, spine::SkeletonAnimation* box);
  void buildRing(float top);
  void buildPullButton(int count, float x);
  void luckyStep();
  void lastResult();

  cocos2d::Sprite* _panel = nullptr;
  cocos2d::EventListenerCustom* _moneyListener = nullptr;
  cocos2d::EventListenerCustom* _couponListener = nullptr;
  bool _closeArmed = false;
  int _state = kIdle;
  cocos2d::Vec2 _touchStart;
  float _elapsed = 0;
  int _laps = 0;
  int _index = 1;
  std::vector<cocos2d::ValueMap> _weeklyBoxes;
  spine::SkeletonAnimation* _luckyCoin = nullptr;
  cocos2d::Node* _cellContainer = nullptr;
  std::map<std::string, spine::SkeletonAnimation*> _boxAnimations;
  cocos2d::Vector<OneArmBanditCell*> _cells;
  std::vector<std::string> _pendingResults;
  cocos2d::Label* _luckyLabel = nullptr;
  cocos2d::Label* _couponLabel = nullptr;
  cocos2d::Label* _moneyLabel = nullptr;
  int _luckyDisplay = 0;
  cocos2d::ProgressTimer* _luckyBar = nullptr;
  bool _paying = false;
};

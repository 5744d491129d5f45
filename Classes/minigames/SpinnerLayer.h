#pragma once

#include "bag/BagRootLayerListener.h"
#include "minigames/WheelSpin.h"
#include "ui/BaseLayer.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"

#include <functional>
#include <string>
#include <vector>

class GoodsData;
class LampLayer;

// The camp's prize wheel: ten areas laid out once per UTC day of the server time (five goods from
// the tier table of the player's depth, five fixed prizes), turned by hand and flicked to spin.
// The first spin of a day is free; more are bought with gold, then diamonds or lottery tickets,
// or earned once a day by a video. The layout, the spins bought and the armed flag live in
// "table_spinner"; every spin lights one light of the bonus lamp.
class SpinnerLayer : public BaseLayer, public HttpRequestTimeServerListener, public BagRootLayerListener {
 public:
  static constexpr const char* kTable = "table_spinner";
  static constexpr int kAreas = 10;
  static constexpr int kShopList = 5;
  static constexpr int kTicketId = 90322;
  static constexpr int kFreeSpins = 5;
  static constexpr int kChineseDailyBuys = 10;
  static constexpr int kDiamondPrize = 300;
  static constexpr int kNoGoldText = 700019;
  static constexpr int kNoDiamondText = 700028;
  static constexpr int kNoServerText = 700053;
  static constexpr int kHelpType = 32;
  static constexpr const char* kVideoTag = "ad_video_spinner";
  // The title over the background, and in Chinese the tips under it and the purchases-left badge.
  static constexpr const char* kTitleName = "SpinnerTitle";
  static constexpr const char* kTipsName = "SpinnerTips";
  static constexpr const char* kCountBadgeName = "SpinnerCountBadge";
  static constexpr int kTitleZ = 2;
  static constexpr int kCountBadgeZ = 11;
  // The purchases left, from the background's centre: one digit, or the tens with the units on it.
  static constexpr float kCountX = 213, kCountY = 303;
  static constexpr float kCountTensX = 206, kCountTensY = 305;
  static constexpr float kCountUnitsX = 20.5f, kCountUnitsY = 13.5f;
  // Result kinds with goods, and the strengthening-stone kinds.
  enum Kind { kRare = 1, kGood = 2, kDiamonds = 3, kItem = 4, kAgain = 5, kStonesMore = 6, kStones = 7, kStonesFew = 8,
              kCommon = 9, kCommonSecond = 10 };

  // What a spin counts for; each may be empty.
  struct Hooks {
    std::function<void()> spinning;             // achievements 223, before the prize is granted
    std::function<void()> spun;                 // the licence's and the tasks' kind 5, after it
    std::function<void(int code)> userAction;   // analytics user action
    std::function<void(int diamonds)> diamondSpinBought;
    std::function<void()> openPurchaseShop;
  };

  static SpinnerLayer* create(Hooks hooks = {});

  // --- The table (rows 1 and 2) ---
  [[nodiscard]] static bool createTable();
  static void dropTable();
  static int getSpinnerTimes();
  static void setSpinnerTimes(int times);
  static bool getCanRotate();
  static void setCanRotate(bool on);
  // The bought spins and the armed flag in one write; false when it was not saved.
  [[nodiscard]] static bool storeBoughtSpins(int times, bool armed);
  static int getRefreshTime();
  static void setRefreshTime(long long time);
  static int getAreaType(int area);
  static int getAreaValue(int area);
  static std::string getAreaColumn(int area);

  // --- Rules ---
  // The day's layout: generated on a new UTC day of the server time (true), else restored.
  bool refreshTurntableData();
  // Draws the result kind and returns its area (1 to 10); a kind no block shows gives area 1.
  int randomResultArea();
  // Kind of a roll 1 to 100 by the thresholds {0, 2, 10, 13, 21, 29, 36, 46, 64, 82}.
  static int kindOfRoll(int roll);
  // The tier of a deepest floor: (floor - 1) / 10, truncated toward zero.
  static int tierOf(int floor);
  static std::string tierFile(int difficulty);
  // Strengthening stones of kinds 6 to 8 at the unlocked difficulty (1 to 4).
  static int stoneAmount(int kind, int difficulty);
  struct Price {
    bool gold = true;
    int amount = 0;    // gold or diamonds
    int tickets = 0;   // tickets that pay instead of the diamonds; 0 when they do not
  };
  // The price of the next bought spin after n bought today, with the tickets owned.
  static Price priceOf(int n, int ticketsOwned);
  // Whether one more spin can be bought after n today (simplified Chinese: ten a day).
  static bool canBuy(int n, bool chinese);
  enum class Purchase { Bought, NotAllowed, NoGold, NoDiamonds, NotSaved };
  // Buys the next spin: the charge (tickets, gold or diamonds), the count and the armed wheel in
  // one save transaction; nothing is charged unless all of it is saved.
  [[nodiscard]] static Purchase buySpin(bool chinese);

  // --- Screen ---
  bool init() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void httpRequestTimeServerCallback(bool succeeded) override;
  void onBagRootLayerClosed() override;
  void againRotateMenuCallback();
  void adRotateMenuCallback();
  void updateTickSound(float dt);

  const std::vector<int>& getAreaTypes() const { return _areaTypes; }
  GoodsData* getRewardGoods(int kind) const;
  int getResultArea() const { return _resultArea; }
  bool isRotating() const { return _isRotating; }
  bool hasBlackCover() const { return _blackCover != nullptr; }
  cocos2d::Node* getResultNode() const { return _resultNode; }
  cocos2d::Node* getTurntable() const { return _turntable; }
  cocos2d::Sprite* getBackground() const { return _background; }
  // The simplified-Chinese count of the day's purchases left; null in other languages.
  cocos2d::Node* getCountNode() const { return _countNode; }
  cocos2d::MenuItem* getAgainItem() const { return _againItem; }
  const cocos2d::Vec2& getCenterPos() const { return _centerPos; }
  float getWheelRadius() const;
  float getRotateSpeed() const { return _rotateSpeed; }
  GoodsData* getPendingGoods() const { return _pendingGoods; }

 protected:
  SpinnerLayer() = default;
  ~SpinnerLayer() override;

 private:
  bool initWithHooks(Hooks hooks);
  void createView();
  void createTurntable();
  cocos2d::Node* createRewardIcon(int kind);
  void createRotateButtons(bool enabled);
  void addBlackCover();
  void removeBlackCover();
  void addLoading();
  void removeLoading();
  void loadTurntable(float);
  bool buttonsEnabledWhenDisarmed() const;
  void startSpin();
  void grantResult(int kind);
  void getReward();
  void checkGoodsIfBagFull();
  void dismissResult();
  void setRewardGoods(int kind, GoodsData* goods);
  void clearRewardGoods();
  int ticketsOwned() const;

  Hooks _hooks;
  std::vector<std::pair<int, GoodsData*>> _rewardGoods;  // retained
  std::vector<int> _areaTypes;
  GoodsData* _pendingGoods = nullptr;  // retained
  int _resultArea = -1;
  cocos2d::Vec2 _centerPos;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Node* _turntable = nullptr;
  std::vector<cocos2d::Sprite*> _blocks;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::Sprite* _pointer = nullptr;
  LampLayer* _lampLayer = nullptr;
  cocos2d::Sprite* _blackCover = nullptr;
  cocos2d::Sprite* _loadingCircle = nullptr;
  cocos2d::Node* _resultNode = nullptr;
  cocos2d::Menu* _againMenu = nullptr;
  cocos2d::Menu* _adMenu = nullptr;
  cocos2d::Node* _countNode = nullptr;
  cocos2d::MenuItem* _againItem = nullptr;
  cocos2d::MenuItem* _adItem = nullptr;
  bool _isRotating = false;
  bool _chineseLanguage = false;
  bool _dataLoaded = false;
  bool _askingServer = false;
  // Gesture.
  cocos2d::Vec2 _touchBeganPos;
  float _startRotation = 0;
  WheelSpin::Drag _drag;
  float _rotateSpeed = 0;
  float _targetAngle = 0;
  float _lastTickRotation = 0;
};

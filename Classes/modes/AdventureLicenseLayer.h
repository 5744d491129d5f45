#pragma once

#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// The season pass screen: the level track with both tracks' reward cells, the daily tasks and the
// extra gift, on three tabs. The first tab shown waits for the time server, so that an ended
// season is reset before anything is built. An outside tap closes it.
class AdventureLicenseLayer : public cocos2d::Layer,
                              public cocos2d::extension::ScrollViewDelegate,
                              public HttpRequestTimeServerListener {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kSound = 140;
  static constexpr float kRowHeight = 103;
  static constexpr float kRowMarker = 58;
  static constexpr float kFirstSegmentScale = 45.0f / 103.0f;
  enum Tab { kRewards = 1, kTasks = 2, kGift = 3 };

  static AdventureLicenseLayer* create();
  ~AdventureLicenseLayer() override;
  bool init() override;

  void initView();
  void switchTab(int tab);
  void refreshCurrentTab();
  void refreshRewardView();
  void refreshTaskView();
  void refreshExtraRewardView();
  void showUnlockPreview();
  void httpRequestTimeServerCallback(bool ok) override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // Closes the screen; the town rebuilds its offers column.
  void close();

  // The track's parts for n rows, the first locked row f (n when none), and the progress p of d
  // into that row: full segments and the partial bar's percentage (negative: no bar).
  struct Track {
    int fullSegments = 0;
    float barPercent = -1;
  };
  static Track trackOf(int rows, int firstLocked, int progress, int span);
  static cocos2d::Rect panelArea(const cocos2d::Size& window, float panelHeight);

  int getCurrentTab() const { return currentTab; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::Node* getPageNode() const { return pageNode; }
  cocos2d::Node* getGiftNode() const { return giftNode; }
  cocos2d::Menu* getReceiveAllMenu() const { return receiveAllMenu; }
  cocos2d::Menu* getUnlockMenu() const { return unlockMenu; }
  cocos2d::Sprite* getPanel() const { return bgSprite; }
  cocos2d::Node* getTabItem(int tab) const;
  const Track& getShownTrack() const { return shownTrack; }
  cocos2d::Node* getGiftButton() const { return giftButton; }

 private:
  AdventureLicenseLayer();
  // Places the content layer in the list and restores the saved offset once.
  void placeList(cocos2d::Layer* layer, float used);

  cocos2d::Sprite* bgSprite = nullptr;
  cocos2d::EventListenerCustom* refreshListener = nullptr;
  bool isTouchOutside = false;
  cocos2d::Vec2 touchBeganPos;
  cocos2d::Vec2 savedOffset{0, 1};
  int currentTab = kRewards;
  cocos2d::Menu* receiveAllMenu = nullptr;
  cocos2d::Menu* unlockMenu = nullptr;
  cocos2d::Node* pageNode = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  bool needTimeCheck = true;
  cocos2d::MenuItemSprite* rewardTabItem = nullptr;
  cocos2d::MenuItemSprite* taskTabItem = nullptr;
  cocos2d::MenuItemSprite* giftTabItem = nullptr;
  cocos2d::Node* taskCaptionNode = nullptr;
  cocos2d::Node* giftNode = nullptr;
  cocos2d::Node* giftButton = nullptr;
  Track shownTrack;
};

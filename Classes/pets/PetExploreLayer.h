#pragma once

#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// The expedition board: the sites on a map with their boxes and timers, the countdown to the next
// automatic refresh and the refresh button in its current form (free, video, paid). Drawn by each
// answer of the time server, which also runs the daily reset and the automatic refresh.
class PetExploreLayer : public cocos2d::Layer,
                        public HttpRequestTimeServerListener,
                        public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr const char* kVideoTag = "ad_video_pet_explore";
  static constexpr int kHelpType = 1;

  static PetExploreLayer* create();
  ~PetExploreLayer() override;

  void httpRequestTimeServerCallback(bool succeeded) override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  void refreshView();
  // The manual refresh (free or paid), with its tips and its question when some sites are busy.
  void refreshBox(bool paid);
  // The refresh button's press in its current form.
  void pressRefresh();
  void playRefreshVideo();
  void recallAll();
  int getRefreshCountdown() const { return _refreshCountdown; }
  bool acceptsTimeUpdates() const { return _acceptTimeUpdates; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::Node* getScrollContent() const { return _scrollContent; }
  cocos2d::Node* getWoodBoard() const { return _woodBoard; }
  // What the refresh button offers now.
  enum class RefreshKind { Free, Video, Paid, None };
  RefreshKind refreshKind() const;

 private:
  PetExploreLayer() = default;
  bool init() override;
  void drawSite(int siteId, long long now);
  void openOnScene(cocos2d::Node* screen);
  void doRefresh(bool paid, int price);

  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  int _refreshCountdown = 0;
  cocos2d::Node* _scrollContent = nullptr;
  cocos2d::Sprite* _woodBoard = nullptr;
  cocos2d::Sprite* _panel = nullptr;
  bool _acceptTimeUpdates = true;
};

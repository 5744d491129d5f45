#pragma once

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>

struct SongVenueData;

// The bar at the bottom of the song venue: idle (the day's remaining performances, the six slots
// and the paid refresh), performing (a countdown and the stop button) or finished (the awards and
// the receive button). Whether a performance is over is judged on a fresh server time.
class SongVenueBottomView : public cocos2d::Node {
 public:
  static constexpr int kIdle = 1;
  static constexpr int kPerforming = 2;
  static constexpr int kFinished = 3;
  static constexpr int kSlotCount = 6;
  static constexpr const char* kDetailsEvent = "REFRESH_SONG_DETAILS_EVENT";

  static SongVenueBottomView* create();
  bool init() override;
  ~SongVenueBottomView() override;

  void updateView();
  // Runs each time the bar's judged face changes (the host's speech follows it).
  void setCallback(std::function<void()> callback) { _callback = std::move(callback); }
  // Told when the paid refresh or a received award replaced the songs (the detail box lets go).
  void setSongsReplacedCallback(std::function<void()> callback) { _songsReplaced = std::move(callback); }
  void updateViewType(std::function<void()> completion);
  void showView();
  void updateTime(float delta);
  static std::string formatTime(int seconds);

  int viewType = kIdle;
  int remainingSeconds() const { return _remaining; }
  cocos2d::Label* countdownLabel() const { return _countdown; }

 private:
  SongVenueBottomView();
  void showIdle(const cocos2d::Size& frame);
  void showPerforming(const cocos2d::Size& frame);
  void showFinished(const cocos2d::Size& frame);
  void onRefresh();
  void onSlot(SongVenueData* song, const cocos2d::Vec2& centre);
  void onStop();
  void onReceive();
  cocos2d::Label* label(const std::string& text, const char* font, const cocos2d::Vec2& at);
  void reportType();

  cocos2d::Sprite* _frame = nullptr;
  cocos2d::Sprite* _chooseBox = nullptr;
  cocos2d::Label* _countdown = nullptr;
  int _remaining = 0;
  std::function<void()> _callback;
  std::function<void()> _songsReplaced;
  int _reportedType = 0;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

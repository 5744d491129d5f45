#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>
#include <vector>

class BarCell;
struct SongVenueData;

// The panel on which the player picks up to a song's people limit of idle races and starts the
// song's performance on a fresh server time. It closes after a start or on a tap outside it.
class SelectSongLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr const char* kActionEvent = "REFRESH_SONG_ACTION";
  static constexpr float kTapSlop = 10.0f;

  static SelectSongLayer* create(SongVenueData* song, std::function<void()> callback);
  bool init(SongVenueData* song, std::function<void()> callback);
  ~SelectSongLayer() override;

  void showView();
  void updateChosenHeads();
  // Whether a race may be chosen: the default race while the hero uses another, or an idle race owned.
  static bool mayPerform(int raceId);

  const std::vector<BarCell*>& cells() const { return _cells; }
  const std::vector<int>& chosenRaceIds() const { return _chosen; }
  bool closingEnabled() const { return _closeEnabled; }
  cocos2d::Sprite* panel() const { return _panel; }
  cocos2d::Rect panelRect() const;
  // The cell's choose button was tapped.
  void onCellTapped(BarCell* cell);
  void onPerform();

 private:
  SelectSongLayer() = default;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  SongVenueData* _song = nullptr;
  std::function<void()> _callback;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  std::vector<BarCell*> _cells;
  std::vector<int> _chosen;
  cocos2d::Node* _heads = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tapArmed = false;
  bool _closeEnabled = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

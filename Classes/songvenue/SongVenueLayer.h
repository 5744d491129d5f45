#pragma once

#include "ui/SlideInUILayer.h"

struct SongVenueData;
class SongVenueBottomView;
class SongVenueDetailBox;

// The song venue's screen: the host's speech at the top, the bar of song slots at the bottom and
// the selected song's detail box on the right, wired together by the two song events.
class SongVenueLayer : public SlideInUILayer {
 public:
  static SongVenueLayer* create();
  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void show() override;
  void hide() override;

  // A line of the host for the bar's view type (1 idle, 2 performing, 3 finished).
  void showSpeech();
  static int speechRangeFirst(int viewType);
  static int speechRangeLast(int viewType);
  void refreshDetailBox();
  void refreshBottomView();

  SongVenueData* selectedSong() const { return _selectedSong; }
  SongVenueBottomView* bottomView() const { return _bottomView; }
  SongVenueDetailBox* detailBox() const { return _detailBox; }
  cocos2d::Label* speechLabel() const { return _speechLabel; }

 private:
  SongVenueLayer();
  ~SongVenueLayer() override;

  cocos2d::Label* _speechLabel = nullptr;
  cocos2d::Sprite* _speechBubble = nullptr;
  SongVenueData* _selectedSong = nullptr;
  SongVenueBottomView* _bottomView = nullptr;
  SongVenueDetailBox* _detailBox = nullptr;
  cocos2d::EventListenerCustom* _detailsListener = nullptr;
  cocos2d::EventListenerCustom* _actionListener = nullptr;
};

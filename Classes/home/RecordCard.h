#pragma once

#include "home/HomeScreenKit.h"
#include "ui/RecordData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <memory>

// What the record player's two kinds of card share: the disc with the cover and the play or stop
// icon that spins while the card's preview plays, and taps inside the visible part of the list.
class RecordCard : public cocos2d::Node {
 public:
  void playSound();
  void stopSound();
  void refreshPlayState();

  bool isPlaying() const { return _isPlaying; }
  RecordData* getData() const { return _data; }
  cocos2d::Sprite* getCover() const { return _cover; }
  cocos2d::Sprite* getPlayButton() const { return _playButton; }

 protected:
  // Whether the card has a preview to play at all.
  virtual bool canPlay() const = 0;
  // A tap that ended at a point of the card's parent.
  virtual void tapped(const cocos2d::Vec2& world) = 0;
  void addDisc(cocos2d::Node* parent, const cocos2d::Vec2& at, const cocos2d::Vec2& arm);
  void listenToTouches();
  bool visibleHit(cocos2d::Node* node, const cocos2d::Vec2& world) const;

  RecordData* _data = nullptr;
  bool _isPlaying = false;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  HomeScreenKit::Tap _tap;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _playButton = nullptr;

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/*
 * Builds the record disc that cards share, plays and stops the card's preview and turns touches
 * into taps. Starting, stopping and the end of a sound each set _isPlaying and then run
 * refreshPlayState, which brings the icon and the cover's spin in line with it. A subclass sets
 * _data before addDisc, which reads it, and calls refreshPlayState and listenToTouches once the
 * disc exists.
 */
#include "home/RecordCard.h"

#include "ui/RecordManager.h"

using namespace cocos2d;

namespace {
constexpr int kSpinTag = 71;
}

// Siblings draw in the order they are added, so the arm lies over the cover and the play button
// over both.
void RecordCard::addDisc(Node* parent, const Vec2& at, const Vec2& arm)
{
  Sprite* disc = Sprite::createWithSpriteFrameName("ui_record_cd.png");
  disc->setPosition(at);
  parent->addChild(disc);
  _cover = Sprite::createWithSpriteFrameName(_data->image.empty() ? "ui_record_btn_add.png" : _data->image);
  _cover->setName("RecordCover");
  _cover->setPosition(at);
  parent->addChild(_cover);
  Sprite* toneArm = Sprite::createWithSpriteFrameName("ui_record_pick.png");
  toneArm->setAnchorPoint(Vec2::ZERO);
  toneArm->setPosition(arm);
  parent->addChild(toneArm);
  _playButton = Sprite::createWithSpriteFrameName("ui_record_btn_play.png");
  _playButton->setName("PlayButton");
  _playButton->setPosition(at);
  parent->addChild(_playButton);
}

void RecordCard::playSound()
{
  _isPlaying = true;
  // The finish callback may come after the card is gone: it checks the card is still there.
  std::weak_ptr<bool> alive = _alive;
  RecordManager::getInstance()->playRecordFile(_data->resource, [this, alive](int, const std::string&) {
    // The reset comes before the check, since the playing sound is shared state and has to be
    // reset even when this card is gone.
    RecordManager::resetPlayingSound();
    if (alive.expired()) return;
    _isPlaying = false;
    refreshPlayState();
  });
  refreshPlayState();
}

void RecordCard::stopSound()
{
  _isPlaying = false;
  RecordManager::stopEffect(RecordManager::playingSoundId());
  RecordManager::resetPlayingSound();
  refreshPlayState();
}

void RecordCard::refreshPlayState()
{
  if (!_playButton) return;
  if (!canPlay()) {
    _playButton->setVisible(false);
    return;
  }
  // An old spin is removed first, so a second call while playing doesn't stack two rotations.
  _cover->stopActionByTag(kSpinTag);
  _cover->setRotation(0);
  if (_isPlaying) {
    _playButton->setSpriteFrame("ui_record_btn_stop.png");
    Action* spin = RepeatForever::create(RotateBy::create(20, 360));
    spin->setTag(kSpinTag);
    _cover->runAction(spin);
  } else {
    _playButton->setSpriteFrame("ui_record_btn_play.png");
  }
}

bool RecordCard::visibleHit(Node* node, const Vec2& world) const
{
  if (!node || !node->isVisible()) return false;
  return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

void RecordCard::listenToTouches()
{
  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    const Vec2 world = touch->getLocation();
    bool inside = getParent() && getBoundingBox().containsPoint(getParent()->convertToNodeSpace(world));
    // Cards scrolled out of view still exist, so the point must also lie in the list's visible
    // rectangle.
    if (inside && _scrollView) {
      const Vec2 origin = _scrollView->getParent()->convertToWorldSpace(_scrollView->getPosition());
      inside = Rect(origin, _scrollView->getViewSize()).containsPoint(world);
    }
    _tap.begin(world, inside);
    return inside;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) { _tap.move(touch->getLocation()); };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    if (_tap.end()) tapped(touch->getLocation());
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

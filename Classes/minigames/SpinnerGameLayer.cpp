/*
 * Runs a prize wheel from a drag to its payout. The touch handlers turn the wheel and feed _drag;
 * a flick makes spin draw the sector first and then animate towards it, and getReward pays out
 * when the action ends. _spinning locks touches and keys in between. Both ways out, the payout and
 * giving up, apply the first entry of the table's "result" list and remove the layer, and onExit
 * then brings the event dialog back.
 */
#include "minigames/SpinnerGameLayer.h"

#include "data/RandomSource.h"
#include "minigames/MiniGameKit.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_turn_table.plist", "general_icon_item.plist", "ui_minigame_common.plist"};
// Indexes into kSheets of the sheets the destructor unloads. The item icon sheet, index 1, stays
// in the cache.
constexpr int kOwnSheets[] = {0, 2};

}  // namespace

SpinnerGameLayer* SpinnerGameLayer::create()
{
  auto* layer = new (std::nothrow) SpinnerGameLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

SpinnerGameLayer::SpinnerGameLayer()
{
  // The table and the sheets are loaded before init, because initView already reads icon names and
  // creates sprites from the frames.
  _config = FileUtils::getInstance()->getValueMapFromFile(kTable);
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

SpinnerGameLayer::~SpinnerGameLayer()
{
  for (int index : kOwnSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[index]);
}

bool SpinnerGameLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "SpinnerGameLayer";
  initView();
  minigame::listenTouches(this);
  schedule(CC_SCHEDULE_SELECTOR(SpinnerGameLayer::playTurnSound));
  return true;
}

// Goes straight to Node, so an override in BaseLayer does not run.
void SpinnerGameLayer::onEnterTransitionDidFinish() { Node::onEnterTransitionDidFinish(); }

void SpinnerGameLayer::onExit()
{
  minigame::setEventDialogVisible(true);
  BaseLayer::onExit();
}

void SpinnerGameLayer::initView()
{
  const Size win = Director::getInstance()->getWinSize();
  _centre = Vec2(win.width / 2, win.height / 2);
  // The veil sets the floor's task notes and buttons apart from the wheel that stands over them.
  minigame::veil(this);
  _wall = Sprite::createWithSpriteFrameName("ui_minigame_turntable_wall.png");
  _wall->setPosition(_centre);
  addChild(_wall);
  _pointer = Sprite::createWithSpriteFrameName("ui_minigame_turntable_pointer.png");
  // Anchored at its top edge, the pointer hangs down from the top of the wall.
  _pointer->setAnchorPoint(Vec2(0.5f, 1));
  _pointer->setPosition(_wall->getPositionX(), _wall->getBoundingBox().getMaxY());
  addChild(_pointer, 999);
  _wheel = Node::create();
  _wheel->setName("EventWheel");
  _wheel->setPosition(_wall->getPosition());
  addChild(_wheel);
  _disc = Sprite::createWithSpriteFrameName("ui_minigame_turntable_circular3.png");
  _wheel->addChild(_disc);
  const std::vector<Value> icons = minigame::listOf(_config, "icon_pool");
  const float w = _disc->getContentSize().width;
  for (int k = 0; k < WheelSpin::kSectors; ++k) {
    auto* sector = Node::create();
    // Each sector is an empty node turned about the wheel's centre, so its icon only needs a place
    // on the upright axis.
    sector->setRotation(WheelSpin::kSectorDegrees * static_cast<float>(k));
    _wheel->addChild(sector);
    // With fewer icons than sectors the remaining sectors stay bare, but they can still be drawn.
    if (k >= static_cast<int>(icons.size())) continue;
    auto* icon = Sprite::createWithSpriteFrameName(icons[k].asString());
    const float h = icon->getContentSize().height;
    // The icon's lower edge lies w / 4 - 20 from the centre whatever its height. With w = 400 and
    // h = 80 the middle is at 40 + 100 - 20 = 120, so the icon reaches from 80 to 160.
    icon->setPosition(0, h / 2 + w / 4 - 20);
    sector->addChild(icon);
  }
  auto* hub = Sprite::createWithSpriteFrameName("ui_minigame_turntable_circular2.png");
  hub->setPosition(_centre);
  addChild(hub, 1000);
  auto* cap = Sprite::createWithSpriteFrameName("ui_minigame_turntable_circular1.png");
  cap->setPosition(hub->getContentSize().width / 2, hub->getContentSize().height / 2);
  hub->addChild(cap);
}

float SpinnerGameLayer::getDiscRadius() const { return _disc ? _disc->getContentSize().height / 2 : 0; }

bool SpinnerGameLayer::onTouchBegan(Touch* touch, Event*)
{
  // The touch is claimed even during a spin, so nothing beneath the wheel reacts to it. A fresh
  // Drag keeps an earlier flick from counting for this touch.
  _touchStart = touch->getLocation();
  if (_spinning) return true;
  _drag = WheelSpin::Drag();
  _startRotation = _wheel->getRotation();
  return true;
}

void SpinnerGameLayer::onTouchMoved(Touch* touch, Event*)
{
  if (_spinning || _touchStart.distance(_centre) > getDiscRadius()) return;
  // The angle is measured from where the touch began, not from the last move, so it is added to
  // _startRotation and never to the current rotation. Only touches that began on the disc turn it.
  const float angle = WheelSpin::calculateAngle(_centre, _touchStart, touch->getLocation(), false);
  _wheel->setRotation(WheelSpin::foldRotation(_startRotation + angle));
  _drag.move(angle);
}

void SpinnerGameLayer::onTouchEnded(Touch* touch, Event*)
{
  if (_spinning) return;
  const Vec2 end = touch->getLocation();
  // Only a touch that ends outside the wall, less than kTapSlop from its start, asks to give up.
  // Ending 4 away asks; ending 25 away counts as a drag and spins if it was a flick.
  if (minigame::worldBox(_wall).containsPoint(end) || end.distance(_touchStart) >= minigame::kTapSlop) {
    if (_drag.flicked()) spin();
    return;
  }
  minigame::askToQuit(this, [this] {
    // Held until the frame ends, since removing the layer may drop its last reference while this
    // callback still runs. Giving up applies the event result but grants no award.
    retain();
    const std::vector<Value> result = minigame::listOf(_config, "result");
    if (!result.empty()) minigame::applyEventResult(result.front().asInt());
    removeFromParent();
    autorelease();
  });
}

int SpinnerGameLayer::getRewardIndex(int roll) const
{
  std::vector<int> thresholds;
  for (const Value& value : minigame::listOf(_config, "probability")) thresholds.push_back(value.asInt());
  // With thresholds 10, 30 and 100, a roll of 10 gives sector 0, 11 gives sector 1 and 31 gives
  // sector 2. An empty list also ends at sector 0.
  const int index = WheelSpin::firstAtLeast(thresholds, roll);
  return index < 0 ? 0 : index;
}

void SpinnerGameLayer::spin()
{
  RandomSource* random = RandomSource::getInstance();
  // The remainder is 0 to 99, so adding 1 makes the roll 1 to 100.
  _sector = getRewardIndex(static_cast<int>(random->nextUInt32() % 100) + 1);
  _speed = WheelSpin::speedOf(_drag.lastStep);
  // Gives a whole number from -kJitter to kJitter. The cast comes before the subtraction, as
  // unsigned arithmetic would wrap instead of going below zero.
  const int jitter = static_cast<int>(random->nextUInt32() % (2 * WheelSpin::kJitter + 1)) - WheelSpin::kJitter;
  _targetAngle = WheelSpin::targetAngle(_sector, _drag.direction, jitter);
  // Set before the action starts, so that no touch can turn the wheel or start a second spin until
  // the callback clears it.
  _spinning = true;
  const float angle = WheelSpin::finalAngle(_targetAngle, _speed, _drag.direction);
  _wheel->runAction(Sequence::create(EaseExponentialOut::create(RotateTo::create(WheelSpin::kSpinSeconds, angle)),
                                     CallFunc::create([this] {
                                       _spinning = false;
                                       getReward();
                                     }),
                                     nullptr));
}

void SpinnerGameLayer::getReward()
{
  retain();
  const std::vector<Value> awards = minigame::listOf(_config, "award_pool");
  // A sector beyond the award list grants nothing, but the event result is still applied and the
  // wheel still closes.
  if (_sector >= 0 && _sector < static_cast<int>(awards.size())) minigame::grantPlotResult(awards[_sector].asInt());
  const std::vector<Value> result = minigame::listOf(_config, "result");
  if (!result.empty()) minigame::applyEventResult(result.front().asInt());
  removeFromParent();
  autorelease();
}

void SpinnerGameLayer::playTurnSound(float)
{
  if (!_wheel) return;
  // Checked once a frame, so a fast wheel makes at most one tick per frame however many steps it
  // passed. Turning by hand ticks too.
  if (std::fabs(_wheel->getRotation() - _lastSoundRotation) > WheelSpin::kTickDegrees) {
    minigame::playSound(minigame::kTickSound);
    _lastSoundRotation = _wheel->getRotation();
  }
}

void SpinnerGameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  if (_spinning) {
    log("BaseLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
    // The wheel turns on; the key goes no further.
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK && event) event->stopPropagation();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}

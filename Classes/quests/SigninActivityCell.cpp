/*
 * Works out how one day of the sign-in strip looks and turns a tap on it into a callback. init
 * reads the stored network time once and fixes the tab and mark from stateOf and isToday, so a
 * later change of state shows only in a newly built cell. The touch handlers share touchStart and
 * tap: a press arms the tap, a drag disarms it and a release fires it.
 */
#include "quests/SigninActivityCell.h"

#include "data/DataController.h"
#include "items/MultifunctionControlManager.h"
#include "quests/ActivityManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"

using namespace cocos2d;

namespace {

// Day 0 falls on the activity's start itself. The zone shift is added here and, by the callers, to
// the current time, so both sides of a day comparison move alike; shifting only one would move
// midnight.
long long dayTimeOf(const ActivityData& activity, int day)
{
  return activity.beginTime + static_cast<long long>(day) * ActivityManager::kDaySeconds + ActivityManager::kSignInZone;
}

}  // namespace

SigninActivityCell::SigninActivityCell()
{
  setContentSize(Size(213, 277));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

SigninActivityCell* SigninActivityCell::create(int day, ActivityData* activity, Click onClick)
{
  auto* cell = new (std::nothrow) SigninActivityCell();
  if (cell && cell->init(day, activity, std::move(onClick))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool SigninActivityCell::isToday(const ActivityData& activity, int day, long long now)
{
  return MultifunctionControlManager::isSameDay(now + ActivityManager::kSignInZone, dayTimeOf(activity, day));
}

SigninActivityCell::State SigninActivityCell::stateOf(const ActivityData& activity, int day, long long now)
{
  // A day without a record is kNotYet whatever its date. With a record, the later-day check comes
  // before the signed flag is used, so a future day stays kNotYet even if its record is nonzero.
  const auto record = activity.signTimes.find(day);
  if (record == activity.signTimes.end()) return kNotYet;
  const long long shifted = now + ActivityManager::kSignInZone;
  const bool isSigned = record->second != 0;
  const bool todays = isToday(activity, day, now);
  if (MultifunctionControlManager::isLaterDay(shifted, dayTimeOf(activity, day))) return kNotYet;
  if (todays) return isSigned ? kSignedToday : kCanSign;
  return isSigned ? kSigned : kMissed;
}

bool SigninActivityCell::init(int dayIndex, ActivityData* record, Click onClick)
{
  if (!Node::init() || !record) return false;
  day = dayIndex;
  activity = record;
  clickCallback = std::move(onClick);
  // The stored network time, as the sign-in check reads it.
  const long long now = DataController::getNetworkTime();
  today = isToday(*activity, day, now);
  tab = Sprite::createWithSpriteFrameName(today ? kSelectedFrame : kTabFrame);
  if (!tab) return false;
  setContentSize(tab->getContentSize());
  const Size size = tab->getContentSize();
  tab->setPosition(size.width / 2, size.height / 2);
  addChild(tab);
  // Days count from 0 inside and from 1 on screen: day 0 shows "1".
  Label* number = Label::createWithBMFont("font_title.fnt", std::to_string(day + 1));
  number->setName("SigninDayNumber");
  number->setScale(0.75f);
  number->setColor(Color3B(254, 240, 192));
  number->setPosition(size.width / 2 + 3, 123.5f);
  tab->addChild(number);
  state = stateOf(*activity, day, now);
  const char* mark = state == kSigned || state == kSignedToday ? "ui_btn_duihao.png"
                     : state == kMissed                        ? "ui_signin_reissue.png"
                                                               : nullptr;
  if (mark) {
    if (Sprite* sign = Sprite::createWithSpriteFrameName(mark)) {
      sign->setName("SigninDayMark");
      sign->setPosition(size.width / 2, 62);
      tab->addChild(sign);
    }
  }
  auto* listener = EventListenerTouchOneByOne::create();
  // The touch has to reach the scroll view as well, or the strip could not be dragged from a cell.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool SigninActivityCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  tap = false;
  // The bounding box is in the parent's space, so the touch is converted to that space before the
  // test.
  if (!getParent() || !getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touchStart))) return false;
  tap = true;
  return true;
}

void SigninActivityCell::onTouchMoved(Touch* touch, Event*)
{
  // One move of 10 points or more spoils the tap for good; sliding back to the start does not arm
  // it again.
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tap = false;
}

void SigninActivityCell::onTouchEnded(Touch*, Event*)
{
  if (!tap) return;
  // Cleared before the callback, because the layer's callback rebuilds the strip and removes this
  // very cell.
  tap = false;
  if (clickCallback) clickCallback(this);
}

/*
 * Builds one row of the unlock list and opens the donation dialog from it. init draws the row from
 * the task's figures at that moment and fixes its finished and short flags, which the list then
 * sorts by. The touch handlers go through a tap helper, and a press on the button leads to
 * deliver. Nothing here redraws the row: the refresh callback is handed on to the dialog, and
 * running it makes the list build new cells.
 */
#include "home/UnlockHeroHomeCell.h"

#include "home/HomeDonateLayer.h"
#include "home/HomeIds.h"
#include "home/HomeListRect.h"
#include "home/HomeManager.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
const Color3B kShortRed(240, 11, 11);
constexpr int kNoneOwnedTip = 514014;
}  // namespace

UnlockHeroHomeCell* UnlockHeroHomeCell::create(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                                               extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) UnlockHeroHomeCell();
  if (!cell || !cell->init(std::move(task), kind, std::move(refresh), scrollView)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool UnlockHeroHomeCell::init(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                              extension::ScrollView* scrollView)
{
  setName("UnlockHeroHomeCell");
  _task = std::move(task);
  _refresh = std::move(refresh);
  _scrollView = scrollView;
  _kind = kind;
  _background = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_03.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  _deliverButton = Sprite::createWithSpriteFrameName("ui_home_btn_deliver.png");
  _deliverButton->setName("DeliverButton");
  _deliverButton->setPosition(size.width - _deliverButton->getContentSize().width / 2 - 18, size.height / 2);
  _background->addChild(_deliverButton);
  // Reaching or passing the asked value finishes the row. The button is created even then, since
  // its position places the mark and the touch handler refers to it.
  if (_task->progress >= _task->value) {
    _deliverButton->setVisible(false);
    _finished = true;
    Sprite* done = Sprite::createWithSpriteFrameName("ui_home_finish.png");
    done->setName("FinishedMark");
    done->setPosition(_deliverButton->getPosition());
    _background->addChild(done);
  }
  if (Node* icon = kit::resourceIcon(_task->itemID, scrollView)) {
    icon->setScale(0.75f);
    icon->setPosition(68, size.height / 2);
    _background->addChild(icon);
  }
  Label* name = kit::label(kit::kTextFont, kit::resourceName(_task->itemID), kit::kDark, 0.7f);
  name->setName("ResourceName");
  name->setPosition(205, size.height - 38);
  _background->addChild(name);
  // With 3 of 10 delivered and none owned the row is short and its count red; with 5 owned it is
  // not. 10 of 10 is never short, while 12 of 10 is, although it also counts as finished.
  _short = isShortRow(_task->progress, _task->value, HomeManager::getInstance()->getResourceCount(_task->itemID));
  Label* count = kit::label(kit::kTextFont, StringUtils::format("%d/%d", _task->progress, _task->value),
                            _short ? kShortRed : kit::kDark, 0.6f);
  count->setName("CountLabel");
  count->setPosition(205, 38);
  _background->addChild(count);

  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = CC_CALLBACK_2(UnlockHeroHomeCell::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(UnlockHeroHomeCell::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(UnlockHeroHomeCell::onTouchEnded, this);
  // The listener does not swallow touches, so one that starts on a row stays available to other
  // listeners, such as the list's scrolling.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

bool UnlockHeroHomeCell::onTouchBegan(Touch* touch, Event*) { return _tap.beginOn(this, touch->getLocation()); }

void UnlockHeroHomeCell::onTouchMoved(Touch* touch, Event*) { _tap.move(touch->getLocation()); }

void UnlockHeroHomeCell::onTouchEnded(Touch* touch, Event*)
{
  if (!_tap.end() || !HomeListRect::pressesButton(this, _background, _deliverButton, touch->getLocation())) return;
  kit::playButtonSound();
  deliver();
}

void UnlockHeroHomeCell::deliver()
{
  // Asked afresh at each press rather than taken from the short flag, which keeps the state of
  // when the row was built.
  if (HomeManager::getInstance()->getResourceCount(_task->itemID) < 1) {
    kit::tip(kNoneOwnedTip);
    return;
  }
  kit::addToScene(HomeDonateLayer::create(_task, HomeIds::kBuildHouse, _kind, _refresh));
}

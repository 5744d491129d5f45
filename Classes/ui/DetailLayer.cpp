/*
 * Shows one entry at a time by reusing three page nodes, each tagged with the index of the entry
 * it holds. myInit fills the three slots around the start index and then starts updateView, which
 * runs every frame. An arrow only changes the centre slot and slides that page in; updateView then
 * makes the other two follow it, rebuilds the one whose entry no longer fits and sets the
 * opacities. The listener builds the page contents and hears of switches.
 */
#include "ui/DetailLayer.h"

#include "ui/FrameButton.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr int kArrowSound = 140;
constexpr float kSlideSeconds = 0.2f;

Size windowSize()
{
  return Director::getInstance()->getWinSize();
}

Vec2 screenCentre()
{
  return Vec2(windowSize().width / 2, windowSize().height / 2);
}

}  // namespace

DetailLayer* DetailLayer::createWithAdapter(__Array* entries, int startIndex, DetailLayerListener* listener)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) DetailLayer(), [&](DetailLayer* object) { return object->myInit(entries, startIndex, listener); });
}

DetailLayer::~DetailLayer()
{
  CC_SAFE_RELEASE(_entries);
}

bool DetailLayer::myInit(__Array* entries, int startIndex, DetailLayerListener* listener)
{
  if (!BaseLayer::init() || !entries || !listener) {
    return false;
  }
  _listener = listener;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_equip_detail.plist");
  _entries = entries;
  // Balanced by the release in the destructor. If myInit fails before this point, _entries is
  // still null and the release macro skips it.
  _entries->retain();
  _index = startIndex;
  createView();

  auto* touch = EventListenerTouchOneByOne::create();
  // Together with onTouchBegan returning true, this keeps touches from reaching whatever lies
  // below the viewer.
  touch->setSwallowTouches(true);
  touch->onTouchBegan = CC_CALLBACK_2(DetailLayer::onTouchBegan, this);
  touch->onTouchMoved = CC_CALLBACK_2(DetailLayer::onTouchMoved, this);
  touch->onTouchEnded = CC_CALLBACK_2(DetailLayer::onTouchEnded, this);
  touch->onTouchCancelled = CC_CALLBACK_2(DetailLayer::onTouchCancelled, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touch, this);

  // The pages must exist before updateView is scheduled, since it uses all three without a null
  // check.
  updateScrollView();
  schedule(CC_SCHEDULE_SELECTOR(DetailLayer::updateView));
  return true;
}

void DetailLayer::createView()
{
  const Size win = windowSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height), 0);
  const auto addArrow = [this, &win](bool right) -> Menu* {
    MenuItemSprite* item = FrameButton::create(
        "ui_document_arrow_page.png", right ? CC_CALLBACK_1(DetailLayer::switchToRight, this)
                                            : CC_CALLBACK_1(DetailLayer::switchToLeft, this),
        right);
    if (!item) {
      return nullptr;
    }
    Menu* menu = Menu::create(item, nullptr);
    // Half the item's width from the side puts the arrow's outer edge exactly on the screen edge.
    const float half = item->getContentSize().width / 2;
    menu->setPosition(right ? win.width - half : half, win.height / 2);
    addChild(menu, 999);
    return menu;
  };
  _prevMenu = addArrow(false);
  _nextMenu = addArrow(true);
}

Node* DetailLayer::createItemView(int index)
{
  Node* page = Node::create();
  // Without this the opacity set by changeTransparency would not reach the content, which is a
  // child of the page.
  page->setCascadeOpacityEnabled(true);
  if (index >= 0 && index < _entries->count()) {
    if (Node* content = _listener->createPageView(_entries->getObjectAtIndex(index))) {
      page->addChild(content);
    }
    // A page outside the entries stays empty and keeps the engine's default tag of -1.
    page->setTag(index);
  }
  return page;
}

void DetailLayer::replacePage(int slot, int index)
{
  if (_pages[slot]) {
    _pages[slot]->removeFromParentAndCleanup(true);
  }
  // The slot holds a plain pointer; the page lives because addChild retains it.
  _pages[slot] = createItemView(index);
  addChild(_pages[slot], 0);
}

void DetailLayer::updateScrollView()
{
  for (int slot = 0; slot < 3; ++slot) {
    // Slots 0, 1 and 2 get the previous, current and next entry: with _index 4 they hold 3, 4 and
    // 5.
    replacePage(slot, _index - 1 + slot);
  }
  _centreSlot = 1;
  const Vec2 centre = screenCentre();
  const float width = windowSize().width;
  _pages[1]->setPosition(centre);
  _pages[0]->setPosition(centre.x - width, centre.y);
  _pages[2]->setPosition(centre.x + width, centre.y);
  switchToPage(1, false);
}

void DetailLayer::switchToPage(int slot, bool notify)
{
  // The slots form a ring: -1 wraps to 2 and 3 wraps to 0.
  _centreSlot = slot < 0 ? 2 : (slot > 2 ? 0 : slot);
  Node* current = _pages[_centreSlot];
  _index = current->getTag();
  // A quick second press must not leave an earlier slide running beside the new one.
  current->stopAllActions();
  current->runAction(MoveTo::create(kSlideSeconds, screenCentre()));
  for (int other = 0; other < 3; ++other) {
    // Both side pages are reported at each switch, not just the one that was left.
    if (other != _centreSlot) {
      _listener->updatePageView(_pages[other]);
    }
  }
  if (_index < 0) {
    _index = 0;
  }
  if (notify) {
    _listener->switchPageCallback(_index);
  }
  if (_nextMenu) {
    _nextMenu->setVisible(_index != _entries->count() - 1);
  }
  if (_prevMenu) {
    _prevMenu->setVisible(_index != 0);
  }
}

void DetailLayer::switchToLeft(Ref* /*sender*/)
{
  SoundController::PlaySoundWithType(kArrowSound);
  switchToPage(_centreSlot - 1, true);
}

void DetailLayer::switchToRight(Ref* /*sender*/)
{
  SoundController::PlaySoundWithType(kArrowSound);
  switchToPage(_centreSlot + 1, true);
}

void DetailLayer::updateView(float /*dt*/)
{
  Node* current = _pages[_centreSlot];
  const float width = windowSize().width;
  const auto keepNeighbour = [&](int slot, int offset) {
    // Moving from entry 4 in slot 1 to entry 5 in slot 2 leaves entry 3 in slot 0, where 6 is now
    // due, so that slot is rebuilt; slot 1 already holds 4 and is kept.
    if (_pages[slot]->getTag() != current->getTag() + offset) {
      replacePage(slot, current->getTag() + offset);
    }
    _pages[slot]->setPosition(current->getPositionX() + width * static_cast<float>(offset), current->getPositionY());
  };
  keepNeighbour((_centreSlot + 1) % 3, 1);
  keepNeighbour((_centreSlot + 2) % 3, -1);
  for (Node* page : _pages) {
    changeTransparency(page);
  }
}

// With a width of 640, x = -220 gives 0, x = 0 gives 175, and x = 100 to 540 gives 255; the fade
// to the right mirrors this and reaches 0 at 860. The clamp comes before the cast because the
// slopes run past 255, to 414 at x = 300.
uint8_t DetailLayer::opacityForX(float x, float windowWidth)
{
  const float half = windowWidth / 2;
  float opacity = 0;
  if (x < -half || x > 1.5f * windowWidth) {
    opacity = 0;
  } else if (x < half) {
    opacity = (x + half - 100) * 255 / half;
  } else if (x == half) {
    opacity = 255;
  } else {
    opacity = 255 - (x - windowWidth + 100) * 255 / half;
  }
  return static_cast<uint8_t>(std::clamp(opacity, 0.0f, 255.0f));
}

void DetailLayer::changeTransparency(Node* page)
{
  if (page) {
    page->setOpacity(opacityForX(page->getPositionX(), windowSize().width));
  }
}

bool DetailLayer::isOutsideCard(const Vec2& point) const
{
  SpriteFrame* card = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_monster_banner_monsterinfo.png");
  if (!card) {
    // With no card frame to measure, the whole screen counts as outside, so a tap anywhere closes
    // the viewer.
    return true;
  }
  const Size size = card->getOriginalSize();
  const Vec2 centre = screenCentre();
  return !Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).containsPoint(point);
}

bool DetailLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _dragX = 0;
  return true;
}

void DetailLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  _dragX = touch->getLocation().x - _touchStart.x;
}

void DetailLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // Only horizontal travel is measured, from the start point to the last move; 10 or more makes
  // the touch a drag, which closes nothing.
  if (isOutsideCard(touch->getLocation()) && std::abs(_dragX) < 10) {
    removeFromParentAndCleanup(true);
  }
}

void DetailLayer::onTouchCancelled(Touch* touch, Event* event)
{
  onTouchEnded(touch, event);
}

/*
 * Implements a layer that holds MenuItem children, lays them out in a column or row and turns a
 * touch into the activation of one item. Creation ends in initWithArray(), which adds the items
 * and registers the touch listener. A hit moves the menu from WAITING to TRACKING_TOUCH;
 * _pressedItem stays the item first hit, while _selectedItem is set only as long as the touch is
 * over it. releaseTouch() clears both and returns to WAITING.
 */
#include "cocos2d/menu/Menu.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/menu/MenuItem.h"

NS_CC_BEGIN

namespace {
const float kDefaultPadding = 5;

bool isMenuItem(Node* child)
{
  // A null child fails the cast as well, so it is logged and refused like a node of another type.
  if (dynamic_cast<MenuItem*>(child)) {
    return true;
  }
  log("Menu: only MenuItems can be added; ignored %s", child ? child->getDescription().c_str() : "nullptr");
  return false;
}
}  // namespace

Menu* Menu::create()
{
  return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::create(MenuItem* item, ...)
{
  va_list args;
  va_start(args, item);
  Menu* menu = createWithItems(item, args);
  va_end(args);
  return menu;
}

Menu* Menu::createWithItems(MenuItem* firstItem, va_list args)
{
  Vector<MenuItem*> items;
  // A null item ends the list, so callers must pass nullptr last or va_arg reads past the
  // arguments.
  for (MenuItem* item = firstItem; item; item = va_arg(args, MenuItem*)) {
    items.pushBack(item);
  }
  return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item)
{
  return create(item, nullptr);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Menu(), [&](Menu* object) { return object->initWithArray(arrayOfItems); });
}

bool Menu::init()
{
  return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems)
{
  if (!Layer::init()) {
    return false;
  }
  _enabled = true;
  const Size winSize = Director::getInstance()->getWinSize();
  // Ignoring the anchor puts the menu's local origin at the window centre, so the align methods
  // can arrange items around (0, 0).
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(winSize);
  setPosition(winSize.width / 2, winSize.height / 2);
  // Rising z-orders keep the array order, with later items in front.
  int z = 0;
  for (MenuItem* item : arrayOfItems) {
    addChild(item, z++);
  }
  _selectedItem = nullptr;
  _pressedItem = nullptr;
  _state = State::WAITING;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);

  auto* listener = EventListenerTouchOneByOne::create();
  // A touch that onTouchBegan() claims goes no further to listeners behind this one.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(Menu::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(Menu::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(Menu::onTouchEnded, this);
  listener->onTouchCancelled = CC_CALLBACK_2(Menu::onTouchCancelled, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void Menu::addChild(Node* child, int zOrder, int tag)
{
  if (isMenuItem(child)) {
    Layer::addChild(child, zOrder, tag);
  }
}

void Menu::addChild(Node* child, int zOrder, const std::string& name)
{
  if (isMenuItem(child)) {
    Layer::addChild(child, zOrder, name);
  }
}

void Menu::removeChild(Node* child, bool cleanup)
{
  // Tracking must end before the item goes, or later touch events would use a pointer to a removed
  // item.
  if (child == _pressedItem) {
    _pressedItem = nullptr;
    _selectedItem = nullptr;
    _state = State::WAITING;
  }
  Layer::removeChild(child, cleanup);
}

void Menu::onExit()
{
  // Without this the state would stay TRACKING_TOUCH after an interrupted touch, and
  // onTouchBegan() would refuse each new one.
  if (_state == State::TRACKING_TOUCH) {
    releaseTouch();
  }
  Layer::onExit();
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // A second finger is refused while the first is still tracked.
  if (_state != State::WAITING || !_visible || !_enabled) {
    return false;
  }
  // A hidden ancestor hides the menu although its own _visible stays true, so the whole chain is
  // checked.
  for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent()) {
    if (!ancestor->isVisible()) {
      return false;
    }
  }
  _pressedItem = getItemForTouch(touch);
  if (!_pressedItem) {
    return false;
  }
  _selectedItem = _pressedItem;
  _state = State::TRACKING_TOUCH;
  _selectedItem->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (_state != State::TRACKING_TOUCH || !_pressedItem) {
    return;
  }
  // Only the item first pressed can be highlighted: sliding onto another selects nothing, sliding
  // back selects the first again.
  const bool over = getItemForTouch(touch) == _pressedItem;
  if (over && !_selectedItem) {
    _selectedItem = _pressedItem;
    _selectedItem->selected();
  } else if (!over && _selectedItem) {
    _selectedItem->unselected();
    _selectedItem = nullptr;
  }
}

void Menu::onTouchEnded(Touch* touch, Event* /*event*/)
{
  if (_state != State::TRACKING_TOUCH) {
    return;
  }
  MenuItem* item = _pressedItem && getItemForTouch(touch) == _pressedItem ? _pressedItem : nullptr;
  // Activation may lead to the removal of the item or the menu, so both are retained until it is
  // over.
  retain();
  if (item) {
    item->retain();
  }
  // Resetting first means activate() runs with the menu already back in WAITING.
  releaseTouch();
  if (item) {
    item->activate();
    item->release();
  }
  release();
}

void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
  if (_state == State::TRACKING_TOUCH) {
    releaseTouch();
  }
}

void Menu::releaseTouch()
{
  // Null when the touch has slid off the item, which was then already unselected.
  if (_selectedItem) {
    _selectedItem->unselected();
  }
  _selectedItem = nullptr;
  _pressedItem = nullptr;
  _state = State::WAITING;
}

MenuItem* Menu::getItemForTouch(Touch* touch)
{
  const Vec2 location = touch->getLocation();
  // Goes from the last child to the first, so the front one of overlapping items takes the touch.
  for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) {
      continue;
    }
    // In the item's own space a plain box from (0, 0) is enough, whatever its position, scale or
    // rotation.
    const Vec2 local = item->convertToNodeSpace(location);
    const Size& size = item->getContentSize();
    if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
      return item;
    }
  }
  return nullptr;
}

void Menu::alignItemsVertically()
{
  alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
  // Starts at -padding to offset the one added after the last child: heights 20 and 30 with
  // padding 5 give 55.
  float height = -padding;
  for (Node* child : _children) {
    height += child->getContentSize().height * child->getScaleY() + padding;
  }
  // Works down from the top edge, so the first child is highest: for that total of 55 the
  // positions are 17.5 and -12.5.
  float y = height / 2;
  for (Node* child : _children) {
    const float childHeight = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - childHeight / 2);
    y -= childHeight + padding;
  }
}

void Menu::alignItemsHorizontally()
{
  alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
  float width = -padding;
  for (Node* child : _children) {
    width += child->getContentSize().width * child->getScaleX() + padding;
  }
  // Runs rightwards from the left edge: widths 40 and 60 with padding 10 total 110, so x starts at
  // -55 and the positions are -35 and 25.
  float x = -width / 2;
  for (Node* child : _children) {
    const float childWidth = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + childWidth / 2, 0);
    x += childWidth + padding;
  }
}

std::string Menu::getDescription() const
{
  return "<Menu | Tag = " + std::to_string(_tag) + ">";
}

NS_CC_END

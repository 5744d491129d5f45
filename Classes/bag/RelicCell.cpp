/*
 * Shows one goods icon that can be tapped and check-marked. The cell keeps its own reference to
 * the goods from init() to the destructor. A touch must start on the cell inside the list window
 * and stay nearly still to run the callback; the check mark is switched separately through
 * switchSelected().
 */
#include "bag/RelicCell.h"

#include "items/GoodsData.h"
#include "items/GoodsView.h"

USING_NS_CC;

RelicCell* RelicCell::create(GoodsData* goods, std::function<void()> onTap)
{
  auto* cell = new (std::nothrow) RelicCell();
  if (cell && cell->init(goods, std::move(onTap))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

RelicCell::~RelicCell() { CC_SAFE_RELEASE(_goods); }

bool RelicCell::init(GoodsData* goods, std::function<void()> onTap)
{
  // Failing on null goods makes create() delete the cell; the destructor copes with the still null
  // member.
  if (!Node::init() || !goods) return false;
  _goods = goods;
  _goods->retain();
  _onTap = std::move(onTap);
  setContentSize(Size(kSize, kSize));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  if (GoodsView* view = GoodsView::create(goods, nullptr)) {
    view->setPosition(kSize / 2, kSize / 2);
    addChild(view);
  }
  _checkMark = Sprite::createWithSpriteFrameName("ui_btn_duihao.png");
  _checkMark->setPosition(kSize - 22, kSize - 22);
  _checkMark->setVisible(false);
  addChild(_checkMark, 1);
  auto* listener = EventListenerTouchOneByOne::create();
  // Not swallowing lets the scroll view behind receive the same touch and drag the list.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// The mark's visibility is the chosen state itself, so there is no second flag to keep in step.
void RelicCell::switchSelected() { _checkMark->setVisible(!_checkMark->isVisible()); }

bool RelicCell::isSelected() const { return _checkMark->isVisible(); }

bool RelicCell::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  _pressed = false;
  Node* parent = getParent();
  Node* background = parent;
  while (background && background->getName() != kBackgroundName) background = background->getParent();
  if (!parent || !background) return false;
  const bool onCell = getBoundingBox().containsPoint(parent->convertToNodeSpace(_touchStart));
  // Clipping hides scrolled-out cells but does not stop their touches, so the window is tested
  // too.
  const bool inWindow = listWindow().containsPoint(background->convertToNodeSpace(_touchStart));
  _pressed = onCell && inWindow;
  return _pressed;
}

void RelicCell::onTouchMoved(Touch* touch, Event*)
{
  // Once cancelled, the press stays cancelled even if the finger returns.
  if (touch->getLocation().distance(_touchStart) >= kTapTravel) _pressed = false;
}

void RelicCell::onTouchEnded(Touch*, Event*)
{
  if (!_pressed) return;
  _pressed = false;
  if (_onTap) _onTap();
}

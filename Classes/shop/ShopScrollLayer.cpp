/*
 * Builds a row of goods views with a price node under each, and replaces the whole row on every
 * refresh. refreshShow first gets rid of the old children, by a slide or at once, then creates the
 * new ones and works out the width of the list. A goods view and its price node are separate
 * children of the layer, tied together by the goods' getHaveId used as the price node's tag, so
 * both need the same moves. The scroll view below registers its own touch listener, which lets
 * touches through to other listeners.
 */
#include "shop/ShopScrollLayer.h"

#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "ui/IconSprite.h"

USING_NS_CC;

namespace {

constexpr float kSlideDistance = 2000.0f;
constexpr float kSlideSeconds = 0.45f;
constexpr float kDelayStep = 0.1f;
constexpr float kPriceDrop = 50.0f;

// RemoveSelf has to stay last in the sequence: refreshShow drops the view from _goodsViews as soon
// as the slide is started, so a later slide would no longer reach it to take it off the layer.
FiniteTimeAction* slideOut(float delay)
{
  return Sequence::create(DelayTime::create(delay), EaseSineIn::create(MoveBy::create(kSlideSeconds, Vec2(-kSlideDistance, 0))),
                          RemoveSelf::create(), nullptr);
}

// Expects the node to start kSlideDistance to the right of its place; the move by the same
// distance to the left then ends exactly there.
FiniteTimeAction* slideIn(float delay)
{
  return Sequence::create(DelayTime::create(delay), EaseSineIn::create(MoveBy::create(kSlideSeconds, Vec2(-kSlideDistance, 0))),
                          nullptr);
}

}  // namespace

ShopScrollLayer::ShopScrollLayer()
{
  // The frames have to be in the cache before addPriceNode runs, as it makes its icons by frame
  // name alone.
  IconSprite::loadGoodsSheets();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
}

ShopScrollLayer* ShopScrollLayer::create()
{
  auto* layer = new (std::nothrow) ShopScrollLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool ShopScrollLayer::init()
{
  if (!Layer::init()) return false;
  _listSize = Size::ZERO;
  return true;
}

// A goods with price 0 and a diamond price of 20 shows 20 diamonds under both gold-first types.
// With price 300 it shows 300 gold there, but still 20 diamonds under SHOP_REFRESH_DIAMOND_FIRST.
// Without a lookup the diamond and point prices count as 0.
std::pair<std::string, int> ShopScrollLayer::priceShown(GoodsData* goods, SHOP_REFRESH_TYPE type) const
{
  const int diamond = _priceLookup ? _priceLookup(goods, true) : 0;
  switch (type) {
    case SHOP_REFRESH_GOLD_FIRST:
    case SHOP_REFRESH_GOLD_FIRST_SLIDE:
      if (goods->price < 1) return {"symbol_gaming_diamond.png", diamond};
      return {"symbol_gaming_money.png", goods->price};
    case SHOP_REFRESH_DIAMOND_FIRST:
      if (diamond != 0) return {"symbol_gaming_diamond.png", diamond};
      return {"symbol_gaming_money.png", goods->price};
    case SHOP_REFRESH_POINT:
    case SHOP_REFRESH_POINT_SLIDE: return {"symbol_gaming_dreamcrystal.png", _priceLookup ? _priceLookup(goods, false) : 0};
    case SHOP_REFRESH_SOUL_FIRE: return {"symbol_soulfire.png", goods->price};
  }
  return {"symbol_gaming_money.png", goods->price};
}

void ShopScrollLayer::addPriceNode(GoodsView* view, SHOP_REFRESH_TYPE type)
{
  GoodsData* goods = view->getGoodsData();
  auto* node = Node::create();
  node->setPosition(0, -kPriceDrop);
  addChild(node, 1, goods->getHaveId());
  const auto [frame, amount] = priceShown(goods, type);
  auto* icon = Sprite::createWithSpriteFrameName(frame);
  icon->setScale(0.5f);
  auto* label = Label::createWithBMFont("font-gaming.fnt", std::to_string(amount));
  label->setScale(0.6f);
  label->setName("price");
  // Each part is shifted by half the other's scaled width, which centres the pair on the node.
  // With an icon 30 wide and a label 40 wide, the icon spans -35 to -5 and the label -5 to 35.
  icon->setPositionX(-(label->getContentSize().width * label->getScale()) / 2);
  label->setPositionX((icon->getContentSize().width * icon->getScale()) / 2);
  node->addChild(icon);
  node->addChild(label);
}

void ShopScrollLayer::refreshShow(Vector<GoodsData*> goods, SHOP_REFRESH_TYPE type)
{
  float entryDelay = 0;
  const bool slides = type == SHOP_REFRESH_GOLD_FIRST_SLIDE || type == SHOP_REFRESH_POINT_SLIDE;
  if (type == SHOP_REFRESH_GOLD_FIRST_SLIDE) {
    int i = 0;
    for (GoodsView* view : _goodsViews) {
      view->runAction(slideOut(kDelayStep * static_cast<float>(i)));
      if (Node* price = getChildByTag(view->getGoodsData()->getHaveId())) price->runAction(slideOut(kDelayStep * static_cast<float>(i)));
      ++i;
    }
    entryDelay = kDelayStep * static_cast<float>(_goodsViews.size());
  } else if (type == SHOP_REFRESH_POINT_SLIDE) {
    const int px = static_cast<int>(getPositionX());
    const int left = -px - kCellWidth;
    const int right = 720 - px;
    int k = 0;
    for (GoodsView* view : _goodsViews) {
      Node* price = getChildByTag(view->getGoodsData()->getHaveId());
      const float vx = view->getPositionX();
      // Goods too far to the right of the scrolled view skip the slide and go at once. With the
      // layer at x -400, right is 1120: a view at 1157 still slides (1077 is below 1120), one at
      // 1237 is removed. k counts the sliding views only, so removed ones add no delay.
      if (right > vx - kCellWidth && left < vx + 720) {
        view->runAction(slideOut(kDelayStep * static_cast<float>(k)));
        if (price) price->runAction(slideOut(kDelayStep * static_cast<float>(k)));
        ++k;
      } else {
        view->removeFromParent();
        if (price) price->removeFromParent();
      }
    }
    entryDelay = kDelayStep * static_cast<float>(k) + 0.15f;
  } else {
    removeAllChildren();
  }
  // Views that are still sliding out live on as children of the layer until their RemoveSelf.
  _goodsViews.clear();
  if (!goods.empty()) {
    // The scroll offset is reset after the last old view has started to leave and one step before
    // the first new one starts. With 5 old goods under SHOP_REFRESH_GOLD_FIRST_SLIDE the reset
    // comes at 0.5 seconds and the new goods start at 0.6, 0.7 and so on.
    runAction(Sequence::create(DelayTime::create(entryDelay), CallFunc::create([this] { setPositionX(0); }), nullptr));
    entryDelay += kDelayStep;
  }
  int i = 0;
  for (GoodsData* item : goods) {
    GoodsView* view = GoodsView::create(item, nullptr);
    if (!view) continue;
    if (type == SHOP_REFRESH_SOUL_FIRE) view->setCountVisible(false);
    addChild(view, 2);
    _goodsViews.pushBack(view);
    // The third goods (i = 2) stands at x 37 + 160 = 197; the height is an integer division, 642 /
    // 5 = 128.
    const Vec2 place(static_cast<float>(kLeftMargin + kCellWidth * i), static_cast<float>(kRowHeight * 2 / 5));
    addPriceNode(view, type);
    Node* price = getChildByTag(item->getHaveId());
    if (slides) {
      const float delay = entryDelay + kDelayStep * static_cast<float>(i);
      view->setPosition(place + Vec2(kSlideDistance, 0));
      view->runAction(slideIn(delay));
      price->setPosition(place + Vec2(kSlideDistance, -kPriceDrop));
      price->runAction(slideIn(delay));
    } else {
      view->setPosition(place);
      price->setPosition(place + Vec2(0, -kPriceDrop));
    }
    ++i;
  }
  const int n = static_cast<int>(goods.size());
  // Half a cell is taken off the end: 6 goods give 37 + 480 - 40 = 477.
  _listSize = Size(static_cast<float>(kLeftMargin + kCellWidth * n - kCellWidth / 2), static_cast<float>(kRowHeight));
}

ShopScrollView* ShopScrollView::create(Size viewSize, Node* container)
{
  auto* view = new (std::nothrow) ShopScrollView();
  if (view && view->initWithViewSize(viewSize, container)) {
    view->autorelease();
    view->setTouchEnabled(true);
    return view;
  }
  delete view;
  return nullptr;
}

void ShopScrollView::onTouchCancelled(Touch* touch, Event* event) { ScrollView::onTouchEnded(touch, event); }

void ShopScrollView::setTouchEnabled(bool enabled)
{
  // The base class is switched off even when enabling, so that its own listener does not handle
  // the same touches. Removing the shared listener first keeps a repeated call from leaving two of
  // them.
  ScrollView::setTouchEnabled(false);
  if (_sharedListener) {
    _eventDispatcher->removeEventListener(_sharedListener);
    _sharedListener = nullptr;
  }
  if (!enabled) return;
  _sharedListener = EventListenerTouchOneByOne::create();
  _sharedListener->setSwallowTouches(false);
  _sharedListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  _sharedListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  _sharedListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _sharedListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_sharedListener, this);
}

/*
 * Builds one costume square out of nested sprites and turns a short tap on it into a callback. The
 * rarity frame hangs on the background, and the icon and marks hang on the frame. The three touch
 * handlers share touchStart and clicked: began decides whether the tap counts, moved can cancel
 * it, and ended reports it.
 */
#include "town/FashionEquipCell.h"

#include "hero/FashionData.h"

#include <new>

USING_NS_CC;

FashionEquipCell::FashionEquipCell()
{
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

FashionEquipCell::~FashionEquipCell() = default;

FashionEquipCell* FashionEquipCell::create(FashionData* data, Callback onClick)
{
  auto* cell = new (std::nothrow) FashionEquipCell();
  if (cell && cell->init(data, std::move(onClick))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

const char* FashionEquipCell::rarityFrame(int rare)
{
  switch (rare) {
    case FashionData::kOrange: return "box_quality_4.png";
    case FashionData::kRare5: return "box_quality_5.png";
    case FashionData::kFashion: return "box_quality_transmogrify.png";
    default: return "box_quality_3.png";
  }
}

bool FashionEquipCell::init(FashionData* given, Callback callback)
{
  data = given;
  onClick = std::move(callback);
  background = Sprite::createWithSpriteFrameName("banner_itemlist_item_disable.png");
  background->setPosition(kWidth / 2, kHeight / 2);
  // Fits the background to the cell's width, with its children scaled along: a sprite 148 wide
  // gets 74 / 148 = 0.5. A width of 0 skips the division.
  if (background->getContentSize().width > 0) background->setScale(kWidth / background->getContentSize().width);
  addChild(background);
  // A cell without a costume still succeeds, but stays an empty background with no touch listener,
  // so it never calls onClick.
  if (data == nullptr) return true;
  Sprite* frame = Sprite::createWithSpriteFrameName(rarityFrame(data->rare));
  frame->setName("RarityFrame");
  const Size backgroundSize = background->getContentSize();
  frame->setPosition(backgroundSize.width / 2, backgroundSize.height / 2);
  background->addChild(frame);
  const Size frameSize = frame->getContentSize();
  if (SpriteFrameCache::getInstance()->getSpriteFrameByName(data->icon)) {
    Sprite* icon = Sprite::createWithSpriteFrameName(data->icon);
    icon->setName("FashionIcon");
    icon->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(icon);
  }
  if (data->isForSale()) {
    Sprite* lock = Sprite::createWithSpriteFrameName("ui_transmogrify_small_locked.png");
    lock->setName("LockMark");
    lock->setScale(0.8f);
    lock->setPosition(frameSize.width - lock->getContentSize().width / 2, lock->getContentSize().height / 2);
    frame->addChild(lock);
  }
  if (data->isWorn) {
    Sprite* worn = Sprite::createWithSpriteFrameName("ui_transmogrify_small_wear.png");
    worn->setName("WornMark");
    worn->setPosition(frameSize.width - worn->getContentSize().width / 2, frameSize.height - worn->getContentSize().height / 2);
    frame->addChild(worn);
  }
  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so listeners behind the cell, such as a scroll view dragging the
  // list, still get them.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, background);
  return true;
}

bool FashionEquipCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchStart = touch->getLocation();
  clicked = false;
  const Vec2 point = touch->getLocation();
  if (!background->getBoundingBox().containsPoint(convertToNodeSpace(point))) return false;
  // Cell, list container, scroll container, scroll view, screen background.
  Node* screen = this;
  // Climbs exactly four parents to reach the node whose space visibleArea() uses. Another
  // container between the cell and the screen needs a higher count here, or the tap is tested in
  // the wrong space. Cells scrolled out of view are refused by this test.
  for (int i = 0; i < 4 && screen; ++i) screen = screen->getParent();
  if (screen == nullptr || !visibleArea().containsPoint(screen->convertToNodeSpace(point))) return false;
  clicked = true;
  return true;
}

void FashionEquipCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // A drag of 10 points or more cancels the click for good; moving back to the start does not
  // restore it.
  if (touch->getLocation().distance(touchStart) >= 10) clicked = false;
}

void FashionEquipCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (clicked && onClick) onClick(getPosition(), data);
}

#include "runeblocks/TetrisView.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisData.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

TetrisView* TetrisView::create(TetrisData* block, TapCallback onTap, extension::ScrollView* clipView)
{
  auto* view = new (std::nothrow) TetrisView();
  if (view && view->init(block, std::move(onTap), clipView)) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

bool TetrisView::init(TetrisData* block, TapCallback onTap, extension::ScrollView* clipView)
{
  if (!Node::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
  _block = block;
  _onTap = std::move(onTap);
  _clipView = clipView;
  setContentSize(Size(kSide, kSide));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _box = Sprite::createWithSpriteFrameName("ui_runeblock_box.png");
  addChild(_box);
  drawBlock();
  if (_onTap) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = CC_CALLBACK_2(TetrisView::onTouchBegan, this);
    listener->onTouchMoved = CC_CALLBACK_2(TetrisView::onTouchMoved, this);
    listener->onTouchEnded = CC_CALLBACK_2(TetrisView::onTouchEnded, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  }
  return true;
}

void TetrisView::drawBlock()
{
  const Vec2 middle(kSide / 2, kSide / 2);
  _holder = Node::create();
  _holder->setPosition(middle);
  _box->addChild(_holder);
  if (_block) {
    float scale = kCellScale;
    for (int r = 1; r <= _block->rowNum; ++r) {
      for (int c = 1; c <= _block->colNum; ++c) {
        const std::string frame = runeframes::cellFrame(_block->colourAt(r, c));
        if (frame.empty()) continue;
        Sprite* cell = Sprite::createWithSpriteFrameName(frame);
        const float w = cell->getContentSize().width;
        const float h = cell->getContentSize().height;
        cell->setAnchorPoint(Vec2::ZERO);
        cell->setPosition((r - 1) * w - _block->rowNum * w / 2, (c - 1) * h - _block->colNum * h / 2);
        cell->setTag(100 * r + c);
        _holder->addChild(cell);
        // The longest side of the block fits the box inside its inset.
        const float longest = std::max(_block->rowNum * w, _block->colNum * h);
        scale = std::min(scale, (kSide - 2 * kInset) / longest);
      }
    }
    _holder->setScale(scale);
  }
  _cover = Sprite::createWithSpriteFrameName("ui_runeblock_box1.png");
  _cover->setPosition(middle);
  _cover->setVisible(!_available);
  _box->addChild(_cover);
  _cancel = Sprite::createWithSpriteFrameName("ui_runeblock_select_cancel_3.png");
  _cancel->setPosition(middle);
  _cancel->setVisible(false);
  _box->addChild(_cancel);
}

void TetrisView::setAvailable(bool available)
{
  _available = available;
  if (_cover) _cover->setVisible(!available);
}

void TetrisView::setCancelVisible(bool visible)
{
  if (_cancel) _cancel->setVisible(visible);
}

bool TetrisView::isCancelVisible() const { return _cancel && _cancel->isVisible(); }

Rect TetrisView::getClipRect() const
{
  if (!_clipView) {
    const Size win = Director::getInstance()->getWinSize();
    return Rect(0, 0, win.width, win.height);
  }
  const Vec2 origin = _clipView->getParent() ? _clipView->getParent()->convertToWorldSpace(_clipView->getPosition())
                                             : _clipView->getPosition();
  return Rect(origin.x, origin.y, _clipView->getViewSize().width, _clipView->getViewSize().height);
}

bool TetrisView::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _tapArmed = false;
  if (!getParent()) return false;
  const Vec2 local = getParent()->convertToNodeSpace(touch->getLocation());
  Rect hit = getBoundingBox();
  hit.origin.x -= hit.size.width / 2;
  hit.origin.y -= hit.size.height / 2;
  if (!hit.containsPoint(local) || !getClipRect().containsPoint(touch->getLocation())) return false;
  _tapArmed = true;
  return true;
}

void TetrisView::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) _tapArmed = false;
}

void TetrisView::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!_tapArmed) return;
  _tapArmed = false;
  SoundController::PlaySoundWithType(runeframes::kClickSound);
  // The owner may destroy this tile inside the callback: nothing of it is used afterwards.
  TapCallback onTap = _onTap;
  onTap(this);
}

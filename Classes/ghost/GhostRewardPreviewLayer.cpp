/*
 * Shows a dimmed, full-window layer with a paper sheet on which the goods of a ";"-separated id
 * list stand in a scrolling grid. init installs the touch and back-key handling, then initView
 * builds the grid, whose icons arrive one by one through delayed actions. The touch handlers share
 * _tap and _touchStart to tell a closing tap from a drag.
 */
#include "ghost/GhostRewardPreviewLayer.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

GhostRewardPreviewLayer* GhostRewardPreviewLayer::create(std::string goodsList)
{
  auto* layer = new (std::nothrow) GhostRewardPreviewLayer();
  if (layer && layer->init(std::move(goodsList))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

GhostRewardPreviewLayer::GhostRewardPreviewLayer()
{
  // The frames must be cached before init creates the paper sprite by frame name, and the
  // constructor runs ahead of init.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
}

GhostRewardPreviewLayer::~GhostRewardPreviewLayer() = default;

bool GhostRewardPreviewLayer::init(std::string goodsList)
{
  if (!Layer::init()) return false;
  _goodsList = std::move(goodsList);
  auto* listener = EventListenerTouchOneByOne::create();
  // Swallowing, together with onTouchBegan returning true, keeps touches from the nodes beneath
  // and so makes the sheet modal.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(GhostRewardPreviewLayer::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(GhostRewardPreviewLayer::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(GhostRewardPreviewLayer::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  BackKey::bind(this, [this] { removeFromParent(); });
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _paper = Sprite::createWithSpriteFrameName("ui_tips_paper_01.png");
  _paper->setName("GhostPreviewPaper");
  _paper->setPosition(win.width / 2, win.height / 2);
  addChild(_paper);
  initView();
  return true;
}

float GhostRewardPreviewLayer::contentHeight(int count)
{
  // Twelve goods take 12 / 5 + 1 = 3 rows, so 82 * 3 + 6 = 252; three goods need 88 and get 220.
  return std::max(kCell * static_cast<float>(count / kColumns + 1) + 2 * kMargin, kViewHeight);
}

Vec2 GhostRewardPreviewLayer::cellCentre(int index)
{
  // Index 7 is column 2 of row 1: x = 164 + 3 + 41 = 208, y = -(82 + 3 + 41) = -126. The caller
  // adds the content height, as cocos2d counts y from the bottom.
  return Vec2(kCell * static_cast<float>(index % kColumns) + kMargin + kCell / 2,
              -(kCell * static_cast<float>(index / kColumns) + kMargin + kCell / 2));
}

void GhostRewardPreviewLayer::initView()
{
  const Size paper = _paper->getContentSize();
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kTitleText)));
  title->setName("GhostPreviewTitle");
  title->setPosition(paper.width / 2, paper.height - 72);
  _paper->addChild(title);
  // With an empty list only the title shows, and getScrollView returns null.
  if (_goodsList.empty()) return;
  auto* container = Node::create();
  container->setContentSize(Size(kViewWidth, kViewHeight));
  _scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight), container);
  _scrollView->setName("GhostPreviewList");
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(72, 107);
  _scrollView->setDelegate(this);
  _paper->addChild(_scrollView);
  EquipmentManager* goodsModel = EquipmentManager::getInstance();
  for (const std::string& entry : GameController::split(_goodsList, ";")) {
    const int goodsId = std::atoi(entry.c_str());
    GoodsData* goods = goodsModel->createGoodsData(1, goodsId, true, false);
    // Skipped ids leave no gap in the grid, since cells follow the position in _pending.
    if (!goods) continue;
    goods->setGoldPoint(true);
    // The Vector retains the goods, which the delayed callbacks capture as plain pointers.
    _pending.pushBack(goods);
  }
  const float height = contentHeight(static_cast<int>(_pending.size()));
  container->setContentSize(Size(kViewWidth, height));
  _scrollView->setContentSize(Size(kViewWidth, height));
  // This brings the top row into view: 220 - 252 = -32 for a content height of 252.
  _scrollView->setContentOffset(Vec2(0, kViewHeight - height));
  for (ssize_t i = 0; i < _pending.size(); ++i) {
    GoodsData* goods = _pending.at(i);
    const Vec2 at = cellCentre(static_cast<int>(i)) + Vec2(0, height);
    // The actions run on this layer, so removing it stops the icons still to come and container is
    // not used after its parent is gone. Icon 4 appears after 0.2 seconds.
    runAction(Sequence::create(DelayTime::create(kIconDelay * static_cast<float>(i)), CallFunc::create([this, goods, at, container] {
                                 GoodsView* view = GoodsView::create(goods, nullptr);
                                 if (!view) return;
                                 view->setName("GhostPreviewGoods");
                                 view->registerTouchListener();
                                 view->setNewMark(false);
                                 view->setPosition(at);
                                 container->addChild(view);
                               }),
                               nullptr));
  }
}

Rect GhostRewardPreviewLayer::sheetRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  const float height = _paper->getContentSize().height;
  return Rect(win.width / 2 - kSheetWidth / 2, win.height / 2 - height / 2, kSheetWidth, height);
}

bool GhostRewardPreviewLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _tap = !sheetRect().containsPoint(_touchStart);
  return true;
}

void GhostRewardPreviewLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Once the finger is 10 or more from its start, the touch stays a drag even if it returns.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
}

void GhostRewardPreviewLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // Removal may destroy the layer, so nothing may follow it here.
  if (_tap && !sheetRect().containsPoint(touch->getLocation())) removeFromParent();
}

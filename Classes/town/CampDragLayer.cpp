/*
 * Runs the touch handling shared by screens that drag goods between the bag and a second panel. A
 * press stores and retains the view under the finger, a hold or vertical travel lifts it, and the
 * end of the touch either hands it to the subclass's dropTouchedView or puts it back and selects
 * it. The retained view outlives the touch, until the next press or forgetTouchedView lets go of
 * it. Subclasses supply the second panel through findOtherViewAt and otherHome; the layer supplies
 * the bag panel, the hit tests and the reactions of NPC and hero.
 */
#include "town/CampDragLayer.h"

#include "actors/Hero.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "items/BagBox.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "net/ScreenKind.h"
#include "town/NPCNode.h"
#include "ui/WealthStatusBar.h"

USING_NS_CC;

CampDragLayer::~CampDragLayer() { CC_SAFE_RELEASE(_touchedView); }

void CampDragLayer::installTouches() { listenTouches(this); }

void CampDragLayer::listenTouches(Layer* layer)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [layer](Touch* touch, Event* event) { return layer->onTouchBegan(touch, event); };
  listener->onTouchMoved = [layer](Touch* touch, Event* event) { layer->onTouchMoved(touch, event); };
  listener->onTouchEnded = [layer](Touch* touch, Event* event) { layer->onTouchEnded(touch, event); };
  listener->onTouchCancelled = [layer](Touch* touch, Event* event) { layer->onTouchCancelled(touch, event); };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

Vec2 CampDragLayer::topPanelOffset()
{
  const Director* director = Director::getInstance();
  // For a window 1136 high with a visible area of 960 starting at 88, the strip above is 88 and
  // the offset 127 - 88 = 39.
  const float above = director->getWinSize().height - director->getVisibleOrigin().y - director->getVisibleSize().height;
  return Vec2(0, kTopRaise - above);
}

Sprite* CampDragLayer::hangWorkshop(Node* topPanel)
{
  if (!topPanel) return nullptr;
  auto* wall = Sprite::createWithSpriteFrameName(kWorkshopFrame);
  if (!wall) return nullptr;
  wall->setName("SmithyWorkshop");
  wall->setScale(kWorkshopScale);
  wall->setAnchorPoint(Vec2(0.5f, 1));
  wall->setPosition(topPanel->getContentSize().width / 2, 0);
  // A shade darker than the panels, so they stay in front.
  wall->setColor(Color3B(190, 175, 160));
  topPanel->addChild(wall, -1);
  return wall;
}

Node* CampDragLayer::createBagPanel(int wealthType) { return makeBagPanel(this, wealthType, &_bagBox); }

Node* CampDragLayer::createDetailPanel(int mode) { return GoodsDetailBox::createRightPanel(this, mode, &_detailBox); }

Node* CampDragLayer::makeBagPanel(BagBoxListener* listener, int wealthType, BagBox** box, int firstPage)
{
  const Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const float below = director->getVisibleOrigin().y;
  BagBox* bag = BagBox::create(listener, 1, firstPage);
  *box = bag;
  // The caller's pointer is already written, so it is null too when no bag could be made.
  if (!bag) return nullptr;
  if (auto* bar = WealthStatusBar::create(static_cast<WealthStatusBar::Type>(wealthType))) {
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(isIPadScreen() ? -345 : -305, 167);
    bar->setName("WealthBar");
    bag->addChild(bar, 10);
  }
  auto* panel = Node::create();
  const Size size = bag->getContentSize();
  panel->setContentSize(Size(size.width, size.height + 54 + below));
  panel->setAnchorPoint(Vec2(0.5f, 0));
  panel->setPosition(win.width / 2, -24);
  bag->setAnchorPoint(Vec2(0.5f, 0.5f));
  // The bag's bottom edge lands at below + 27 in the panel. With a bag 400 high and below 40, the
  // panel is 494 high and the bag's centre is at 20 + 247 = 267, its bottom at 67; less the
  // panel's 24, that is 3 points above the visible edge.
  bag->setPosition(panel->getContentSize().width / 2, below / 2 + panel->getContentSize().height / 2);
  panel->addChild(bag);
  return panel;
}

FiniteTimeAction* CampDragLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction != UIDirection::TOP) return SlideInUILayer::createUIActionAtDirection(direction, isShow);
  return createRaisedTopAction(isShow, topPanelOffset());
}

Rect CampDragLayer::worldBox(Node* node)
{
  if (!node || !node->getParent()) return Rect::ZERO;
  const Rect box = node->getBoundingBox();
  const Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
  // Converting both corners carries the scale of the parents into the size, which the plain
  // bounding box lacks.
  const Vec2 corner = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool CampDragLayer::inPanel(UIDirection direction, const Vec2& world) const
{
  const auto found = _nodesMap.find(direction);
  return found != _nodesMap.end() && worldBox(found->second).containsPoint(world);
}

bool CampDragLayer::inBagPanel(const Vec2& world) const
{
  return _bagBox && worldBox(_bagBox->getParent()).containsPoint(world);
}

bool CampDragLayer::inDropBand(const Vec2& world)
{
  const Size win = Director::getInstance()->getWinSize();
  return Rect(0, win.height - kDropBand, win.width, kDropBand).containsPoint(world);
}

GoodsView* CampDragLayer::findBagViewAt(const Vec2& world) const
{
  return _bagBox ? viewAt(_bagBox->getAdapter(), world, false) : nullptr;
}

GoodsView* CampDragLayer::viewAt(const Vector<GoodsView*>& views, const Vec2& world, bool wholePoints)
{
  for (GoodsView* view : views) {
    Node* icon = view->getIcon();
    if (!icon || !view->getParent()) continue;
    const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
    Size size = icon->getContentSize();
    Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    // Whole points cut the size and its half down to integers: an icon 75 wide reaches from 37
    // left of the centre to 38 right of it, not 37.5 each way.
    if (wholePoints) {
      const int w = static_cast<int>(size.width);
      const int h = static_cast<int>(size.height);
      box = Rect(centre.x - static_cast<float>(w / 2), centre.y - static_cast<float>(h / 2), static_cast<float>(w),
                 static_cast<float>(h));
    }
    if (box.containsPoint(world)) return view;
  }
  return nullptr;
}

bool CampDragLayer::canLift(GoodsView* view) const { return view && !view->isDisable(); }

bool CampDragLayer::dropCounts(const Vec2& end) const
{
  // Outside the panels any drop counts. Over a panel, bag goods must end in the top band and goods
  // of the second panel over the bag.
  if (!isPointInUIs(end)) return true;
  return _fromBag ? inDropBand(end) : inBagPanel(end);
}

void CampDragLayer::forgetTouchedView()
{
  CC_SAFE_RELEASE_NULL(_touchedView);
  _lifted = false;
}

bool CampDragLayer::onTouchBegan(Touch* touch, Event*)
{
  // A hidden screen still claims the touch, but starts nothing with it.
  if (!_isShown) return true;
  _touchStart = touch->getLocation();
  _touchCurrent = _touchStart;
  forgetTouchedView();
  // The bag is asked first, so its view wins where the two panels overlap.
  GoodsView* view = findBagViewAt(_touchStart);
  _fromBag = view != nullptr;
  if (!view) view = findOtherViewAt(_touchStart);
  if (view) {
    if (_detailBox) _detailBox->setClickEnabled(_fromBag);
    view->retain();
    _touchedView = view;
    // Saved before the z-order is raised, since returnTouchedView restores exactly these values.
    view->savedPosition = view->getPosition();
    view->savedZOrder = view->getLocalZOrder();
    view->setLocalZOrder(kLiftedZ);
  }
  scheduleOnce(CC_SCHEDULE_SELECTOR(CampDragLayer::onLongPress), kLongPressSeconds);
  return true;
}

void CampDragLayer::lift(bool byHold)
{
  // The timer runs for a press on empty space as well, so a missing view must end here.
  if (!_touchedView || _lifted || !canLift(_touchedView)) return;
  // Set before updateDragReaction, which reads it to choose between starting and ending the
  // reaction.
  _lifted = true;
  _touchedView->raised = true;
  updateDragReaction();
  onLifted();
  if (!_fromBag) {
    // A view of the second panel moves onto the screen so that it can travel over the bag.
    _touchedView->retain();
    // Cleanup stays off so that the view's running actions and schedules survive the change of
    // parent.
    _touchedView->removeFromParentAndCleanup(false);
    addChild(_touchedView, kDraggedZ);
    _touchedView->release();
  }
  // A held view rises 15 points above the press. A lift by travel sets no position here, because
  // onTouchMoved places the view straight after.
  if (byHold) {
    _touchedView->setPosition(_touchedView->getParent()->convertToNodeSpace(_touchStart) + Vec2(0, kLiftOffset));
  } else {
    cancelLongPress();
    dismissSelectSpine();
  }
}

void CampDragLayer::onLongPress(float) { lift(true); }

void CampDragLayer::cancelLongPress() { unschedule(CC_SCHEDULE_SELECTOR(CampDragLayer::onLongPress)); }

void CampDragLayer::onTouchMoved(Touch* touch, Event*)
{
  if (!_isShown || !_touchedView || !canLift(_touchedView)) return;
  _touchCurrent = touch->getLocation();
  // Only vertical travel lifts here: from y 200, 212 does nothing and 213 lifts, while a sideways
  // drag has to wait for the hold timer.
  if (!_lifted && std::abs(_touchCurrent.y - _touchStart.y) > kLiftTravel) lift(false);
  if (_lifted) _touchedView->setPosition(_touchedView->getParent()->convertToNodeSpace(_touchCurrent));
}

void CampDragLayer::onTouchEnded(Touch* touch, Event*) { handleTouchEnd(touch); }

void CampDragLayer::onTouchCancelled(Touch* touch, Event*)
{
  cocos2d::log("touch cancelled ");
  handleTouchEnd(touch);
}

void CampDragLayer::handleTouchEnd(Touch* touch)
{
  if (!_isShown) return;
  // A timer left running would lift the view after the finger has gone.
  cancelLongPress();
  const Vec2 end = touch->getLocation();
  if (!_touchedView) {
    if (!isPointInUIs(end) && !isPointInUIs(_touchStart)) closeScreen();
    onTouchFinished();
    return;
  }
  if (_lifted && canLift(_touchedView)) {
    _touchedView->raised = false;
    _lifted = false;
    updateDragReaction();
    if (dropCounts(end)) {
      dropTouchedView(end);
      onTouchFinished();
      return;
    }
  }
  // A press that never lifted comes here too, because onTouchBegan has raised its z-order.
  returnTouchedView();
  selectTouched();
  if (_touchedView) _touchedView->raised = false;
  onTouchFinished();
}

void CampDragLayer::closeScreen()
{
  hide();
  dismissSelectSpine();
  // What the screen spent or made shows at once on the status panel and the dungeon's item bar.
  if (GameStatusLayer* status = GameStatusLayer::existingInstance()) status->refreshAll();
  GameLayer* dungeon = GameLayer::getInstance();
  if (dungeon && dungeon->getGameItemLayer()) dungeon->getGameItemLayer()->reloadItems();
  if (_closeCallback) _closeCallback();
}

void CampDragLayer::returnTouchedView()
{
  GoodsView* view = _touchedView;
  if (!view) return;
  view->raised = false;
  _lifted = false;
  updateDragReaction();
  view->setPosition(view->savedPosition);
  view->setLocalZOrder(view->savedZOrder);
  Node* home = otherHome();
  // A bag view is never moved to another parent by lift, so only views of the second panel need to
  // go home. The position restored above is local to that home, so it holds again once the view is
  // added back.
  if (!_fromBag && home && view->getParent() != home) {
    view->retain();
    view->removeFromParentAndCleanup(false);
    home->addChild(view, view->savedZOrder);
    view->release();
  }
}

void CampDragLayer::selectTouched()
{
  if (!_touchedView || !_touchedView->getParent()) return;
  showSelectSpine(_touchedView->getParent()->convertToWorldSpace(_touchedView->getPosition()));
  showTouchedDetail();
}

void CampDragLayer::showTouchedDetail()
{
  if (!_detailBox || !_touchedView) return;
  GoodsData* goods = _touchedView->getGoodsData();
  // A goods off the bag shows its diamond price when it has one, else its plain price.
  int priceKind = 1;
  if (!_fromBag) priceKind = goods && goods->getDiamondPrice() >= 1 ? 3 : 2;
  _detailBox->showGoods(goods, priceKind);
}

void CampDragLayer::updateDragReaction()
{
  auto* npc = dynamic_cast<NPCNode*>(getNpcNode());
  auto* hero = dynamic_cast<Hero*>(getHeroNode());
  const bool lifted = _touchedView && _lifted;
  // Goods from the bag stir the NPC and goods from the second panel the hero; with no touched view
  // both are told to stop.
  if (!_touchedView) {
    if (npc) npc->playTouchableEnd();
    if (hero) hero->playTouchableEnd();
  } else if (_fromBag) {
    if (npc) lifted ? npc->playTouchable() : npc->playTouchableEnd();
  } else if (hero) {
    lifted ? hero->playTouchable() : hero->playTouchableEnd();
  }
}

void CampDragLayer::onBagBoxPageChanged()
{
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  dismissSelectSpine();
  markBagGoods();
}

void CampDragLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // Compares pointers among the adapter's views only; goods without a view there are passed
    // over.
    if (view->getGoodsData() == goods) {
      view->refreshView();
      return;
    }
  }
}

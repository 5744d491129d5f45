/*
 * Builds the pop-up's frame once in init and afterwards replaces only its list. showView asks
 * ActivityManager for the tasks and their activity, puts one group cell into a new scroll view and
 * hands that cell a callback that runs showView again, so a change in the cell ends in a fresh
 * list. savedOffset carries the scroll position from the old list to the new one. Touches that
 * reach the layer are swallowed, and a tap that ends outside the panel removes the layer.
 */
#include "quests/TaskActivityLayer.h"

#include "quests/ActivityManager.h"
#include "quests/TaskActivityGruopCell.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "ui/BackKey.h"

using namespace cocos2d;

TaskActivityLayer* TaskActivityLayer::create()
{
  auto* layer = new (std::nothrow) TaskActivityLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // The layer is not autoreleased yet here, so one whose init failed has to be deleted by hand.
  delete layer;
  return nullptr;
}

TaskActivityLayer::~TaskActivityLayer()
{
  // Undoes the two loads in init; this also runs when init fails and create deletes the layer.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_activity_btn.plist");
}

bool TaskActivityLayer::init()
{
  if (!Layer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity_btn.plist");
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  background = Sprite::createWithSpriteFrameName("ui_activity_bg.png");
  if (!background) return false;
  background->setName("TaskActivityBackground");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  const Size size = background->getContentSize();
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kTitleText)));
  title->setName("TaskActivityTitle");
  title->setColor(Color3B(255, 245, 206));
  title->setPosition(size.width / 2, size.height - 30);
  background->addChild(title);
  contentNode = Node::create();
  // As large as the panel and anchored at its lower left corner, so the list's position counts in
  // panel points.
  contentNode->setContentSize(size);
  contentNode->setAnchorPoint(Vec2::ZERO);
  background->addChild(contentNode);
  showView();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside closes the panel; the back key stops here.
  BackKey::bind(this, nullptr);
  return true;
}

void TaskActivityLayer::showView()
{
  Layer* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  container->setAnchorPoint(Vec2(0, 1));
  if (scrollView) {
    // The offset is read before the removal, which may free the old list.
    savedOffset = scrollView->getContentOffset();
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  scrollView = extension::ScrollView::create(container->getContentSize(), container);
  scrollView->setName("TaskActivityList");
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(38, 80);
  scrollView->setDelegate(this);
  contentNode->addChild(scrollView);
  float h = 12;
  ActivityManager* activities = ActivityManager::getInstance();
  const std::vector<ActivityNewData*> tasks = activities->getActivitiesOfType(kActivityTasks);
  ActivityData* activity = activities->getActivityData(kActivityTasks);
  if (!tasks.empty() && activity) {
    // The callback's flag is ignored: either value rebuilds the list.
    if (TaskActivityGruopCell* cell =
            TaskActivityGruopCell::create(activity, tasks, [this](bool) { showView(); }, scrollView)) {
      cell->setName("TaskActivityGroup");
      h += cell->getContentSize().height;
      // h already includes this cell: for a height of 180 it is 12 + 180 = 192, and y becomes -192
      // + 90 + 10 = -92.
      cell->setPosition(container->getContentSize().width / 2, -h + cell->getContentSize().height / 2 + 10);
      container->addChild(cell);
    }
  }
  const float viewHeight = scrollView->getViewSize().height;
  container->setContentSize(Size(container->getContentSize().width, h));
  if (h < viewHeight) h = viewHeight;
  // The cell stands below the container's origin: the container sits at the list's top.
  container->setPosition(0, h);
  scrollView->setContentSize(Size(container->getBoundingBox().size.width, h));
  if (h > viewHeight) scrollView->setContentOffset(Vec2(0, viewHeight - h), false);
  // A y above 0, as in the initial (0, 1), means nothing was saved. With h 1000 in a view of 748
  // the lowest offset is -252: a saved -100 is restored, while -300 from a longer list is dropped.
  if (savedOffset.y <= 0 && savedOffset.y > viewHeight - h) scrollView->setContentOffset(savedOffset, false);
}

bool TaskActivityLayer::onTouchBegan(Touch* touch, Event*)
{
  touchStartPos = touch->getLocation();
  isTap = true;
  return true;
}

void TaskActivityLayer::onTouchMoved(Touch* touch, Event*)
{
  // Ten points away from the start the touch becomes a drag and stays one, even if the finger
  // returns: from (100, 100), reaching (106, 108) is enough.
  if (touch->getLocation().distance(touchStartPos) >= kTapSlop) isTap = false;
}

void TaskActivityLayer::onTouchEnded(Touch* touch, Event*)
{
  const Size win = Director::getInstance()->getWinSize();
  const Size size = background->getContentSize();
  const Vec2 at = background->getParent()->convertToNodeSpace(touch->getLocation());
  const Rect panel(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2, size.width, size.height);
  if (panel.containsPoint(at) || !isTap) return;
  // Stays the last statement, because the removal may destroy the layer.
  removeFromParent();
}

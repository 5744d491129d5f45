#include "quests/ActivityTaskCell.h"

#include "quests/ActivityNewData.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>

using namespace cocos2d;

namespace {

constexpr int kServerTaskTypes = 5;
const Color3B kTextColour(50, 36, 2);

Label* textLabel(const std::string& text, float scale, const Vec2& anchor, const Vec2& at)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text);
  label->setColor(kTextColour);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  return label;
}

}  // namespace

ActivityTaskCell* ActivityTaskCell::create(ActivityNewData* task, std::function<void(ActivityNewData*)> onClaim,
                                           extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) ActivityTaskCell();
  if (cell && cell->init(task, std::move(onClaim), scrollView)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool ActivityTaskCell::init(ActivityNewData* forTask, std::function<void(ActivityNewData*)> onClaim,
                            extension::ScrollView* list)
{
  if (!Node::init() || !forTask) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity_btn.plist");
  setAnchorPoint(Vec2(0.5f, 0.5f));
  task = forTask;
  claimCallback = std::move(onClaim);
  scrollView = list;
  receivable = task->canReceive();
  serverLook = task->activityType > kServerTaskTypes;
  setContentSize(serverLook ? Size(kServerWidth, kServerHeight) : Size(kFestivalWidth, kFestivalHeight));
  background = Sprite::createWithSpriteFrameName(serverLook ? "ui_activity_list.png" : "ui_springfestival_list.png");
  if (!background) return false;
  background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(background);
  const Size size = background->getContentSize();
  const float y = serverLook ? 82 : 97;
  // Server tasks carry no description: their goal is the count.
  const std::string goal = !task->taskDesc.empty()
                               ? task->taskDesc
                               : SafeFormat::fill(LocalString::getLocalString(std::to_string(kGoalText)), {std::to_string(task->targetNum)});
  background->addChild(textLabel(goal, 0.75f, Vec2(0, 0.5f), Vec2(33, y)));
  background->addChild(textLabel("(" + std::to_string(std::min(task->taskValue, task->targetNum)) + "/" +
                                     std::to_string(task->targetNum) + ")",
                                 0.7f, Vec2(1, 0.5f), Vec2(size.width - 45, y)));
  background->addChild(textLabel(task->award, 0.6f, Vec2(0, 0.5f), Vec2(33, 40)));
  const Vec2 right(size.width - 80, 38.5f);
  if (task->isReceive != 0) {
    if (Sprite* seal = Sprite::createWithSpriteFrameName("ui_springfestival_seal.png")) {
      seal->setName("ActivityTaskSeal");
      seal->setPosition(right);
      background->addChild(seal);
    }
  } else if (receivable) {
    receiveButton = Sprite::createWithSpriteFrameName("ui_springfestival_btn_receive.png");
    if (receiveButton) {
      receiveButton->setName("ActivityTaskReceive");
      receiveButton->setPosition(right);
      background->addChild(receiveButton);
    }
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

Rect ActivityTaskCell::visibleRectOf(extension::ScrollView* list)
{
  if (!list || !list->getParent()) return Rect(Vec2::ZERO, Director::getInstance()->getWinSize());
  return Rect(list->getParent()->convertToWorldSpace(list->getPosition()), list->getViewSize());
}

Rect ActivityTaskCell::getVisibleRect() const { return visibleRectOf(scrollView); }

bool ActivityTaskCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  tap = false;
  if (!receiveButton || !getVisibleRect().containsPoint(touchStart)) return false;
  const Vec2 local = receiveButton->convertToNodeSpace(touchStart);
  const Size size = receiveButton->getContentSize();
  tap = Rect(0, 0, size.width, size.height).containsPoint(local);
  return tap;
}

void ActivityTaskCell::onTouchMoved(Touch* touch, Event*)
{
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tap = false;
}

void ActivityTaskCell::onTouchEnded(Touch*, Event*)
{
  if (!tap) return;
  tap = false;
  if (claimCallback) claimCallback(task);
}

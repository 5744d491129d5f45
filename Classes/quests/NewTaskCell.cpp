/*
 * Draws one task on a background sprite and turns taps on it into reward collection. refreshView
 * rebuilds everything under the background, both at creation and after a re-roll, while the touch
 * listener is registered once in init and reads the current task at each touch. A tap passes from
 * onTouchBegan through onTouchEnded to collect, which plays the reward animation before
 * receiveRewards. The cell holds a plain pointer to its task and reports changes to the task
 * screens through custom events instead of calling them.
 */
#include "quests/NewTaskCell.h"

#include "quests/NewTaskManager.h"
#include "quests/TaskRewardIcon.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdio>
#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kFinishedColour(81, 165, 30);
const Color3B kOpenColour(69, 56, 23);
constexpr float kTextScale = 0.7f;
constexpr float kStagger = 0.05f;
constexpr float kIconStep = 62;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void post(const char* name) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }

// The wrap width counts before scaling: the description's 390 ends up 273 wide on the card. Zero
// means no wrapping.
Label* label(const std::string& value, const Color3B& colour, int width = 0)
{
  Label* made = Label::createWithBMFont("font_text_content.fnt", value, TextHAlignment::LEFT, width);
  made->setScale(kTextScale);
  made->setColor(colour);
  return made;
}

}  // namespace

NewTaskCell* NewTaskCell::create(NewTaskData* task, bool inDungeon, extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) NewTaskCell();
  if (cell && cell->init(task, inDungeon, scrollView)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Callbacks that hold a copy of this flag see the change and then leave the destroyed cell alone.
NewTaskCell::~NewTaskCell() { *alive = false; }

bool NewTaskCell::init(NewTaskData* task, bool readOnly, extension::ScrollView* view)
{
  if (!Node::init()) return false;
  inDungeon = readOnly;
  scrollView = view;
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  background = Sprite::createWithSpriteFrameName("ui_task_bg_01.png");
  background->setPosition(Vec2(kWidth / 2, kHeight / 2));
  addChild(background);
  refreshView(task);
  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are passed on so that a drag starting on a card can still scroll the list;
  // onTouchMoved then cancels the tap.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(NewTaskCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(NewTaskCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(NewTaskCell::onTouchEnded, this);
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, background);
  return true;
}

// Redraws the card for the given task, which replaces the one held. A null task leaves an empty
// card that ignores taps, because onTouchBegan checks the pointer.
void NewTaskCell::refreshView(NewTaskData* task)
{
  background->removeAllChildren();
  // The reward icons are added by delayed actions on the background, which removing its children
  // does not stop. Without this line, icons of the previous task could still appear on the new
  // card.
  background->stopAllActions();
  rewardAnimation = nullptr;
  taskData = task;
  if (!task) return;
  finished = task->isFinished();
  const Size size = background->getContentSize();
  if (!task->received && finished) {
    rewardAnimation = spine::SkeletonAnimation::createWithFile("task_reward.json", "task_reward.atlas", 1);
    if (rewardAnimation) {
      rewardAnimation->setAnimation(0, "idle", true);
      rewardAnimation->setPosition(Vec2(size.width / 2, size.height / 2));
      rewardAnimation->setName("TaskRewardAnimation");
      background->addChild(rewardAnimation, 10);
    }
  }
  const Color3B colour = finished ? kFinishedColour : kOpenColour;
  Label* heading = label(text(kHeadingText), colour);
  heading->setAnchorPoint(Vec2(0, 0.5f));
  heading->setPosition(Vec2(48, size.height - 45));
  heading->setName("TaskHeading");
  background->addChild(heading);
  char progress[48];
  // Progress beyond the goal is capped for display: 7 of 5 reads (5/5).
  std::snprintf(progress, sizeof progress, "(%d/%d)", std::min(task->progress, task->quantity), task->quantity);
  Label* count = label(progress, colour);
  count->setPosition(Vec2(size.width / 2, size.height - 45));
  count->setName("TaskProgress");
  background->addChild(count);
  // Frames are requested for levels 1 to 4 only; any other quality simply gets no badge.
  if (task->quality >= 1 && task->quality <= 4) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "ui_task_level_0%d.png", task->quality);
    Sprite* badge = Sprite::createWithSpriteFrameName(frame);
    badge->setPosition(Vec2(size.width - 52, size.height - 46));
    background->addChild(badge);
  }
  Label* description = label(NewTaskManager::getInstance()->getTaskDescription(task), kOpenColour, 390);
  description->setAnchorPoint(Vec2(0, 1));
  description->setPosition(Vec2(48, 164));
  description->setName("TaskDescription");
  background->addChild(description);

  const std::vector<std::string> pieces = GameController::split(task->Rewards, ";");
  for (size_t i = 0; i < pieces.size(); ++i) {
    const std::string piece = pieces[i];
    const Vec2 at(86 + static_cast<float>(i) * kIconStep, 71);
    // Icons appear one after another, the first after 0.05 s and the third after 0.15 s, the third
    // at x = 86 + 2 × 62 = 210. Piece and position are captured by value because the loop's
    // variables are gone by then. A piece without an icon leaves its place empty.
    background->runAction(Sequence::create(
        DelayTime::create(static_cast<float>(i + 1) * kStagger), CallFunc::create([this, piece, at] {
          Node* icon = TaskRewardIcon::create(piece, scrollView);
          if (!icon) return;
          icon->setPosition(at);
          background->addChild(icon);
        }),
        nullptr));
  }

  // Whether the task is finished plays no part here, so a completed daily or weekly task can be
  // re-rolled until its reward is received.
  if ((task->type == NewTaskManager::kDaily || task->type == NewTaskManager::kWeekly) && !task->received && !inDungeon) {
    Sprite* normal = Sprite::createWithSpriteFrameName("ui_task_btn_renovate.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("ui_task_btn_renovate.png");
    Sprite* disabled = Sprite::createWithSpriteFrameName("ui_task_btn_renovate.png");
    pressed->setScale(1.1f);
    const Size normalSize = normal->getContentSize();
    const Size pressedSize = pressed->getBoundingBox().size;
    // Menu item images are placed by their lower left corner, so the enlarged one is shifted back
    // by half the extra size to grow around the centre. A 100 wide image becomes 110 and moves by
    // -5.
    pressed->setPosition(Vec2((normalSize.width - pressedSize.width) / 2, (normalSize.height - pressedSize.height) / 2));
    auto* item = MenuItemSprite::create(normal, pressed, disabled, [this](Ref*) { reroll(); });
    item->setName("TaskRerollButton");
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2(size.width - 71, 68));
    menu->setName("TaskRerollMenu");
    background->addChild(menu);
  }
}

// Accepts a touch only on a finished, unreceived task. Returning false means that no move or end
// call follows for this touch.
bool NewTaskCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchStart = touch->getLocation();
  tapArmed = false;
  if (!background || !taskData || !finished || taskData->received) return false;
  const Vec2 point = Director::getInstance()->convertToGL(touch->getLocationInView());
  // A bounding box is expressed in the parent's space, hence the conversion through the
  // background's parent.
  if (!background->getBoundingBox().containsPoint(background->getParent()->convertToNodeSpace(point))) return false;
  // content layer, scroll container, scroll view, board
  Node* board = getParent();
  // Cards scrolled out of sight still have a valid box, so the point must also lie in the board's
  // visible area, x 28.5 to 568.5 and y 124 to 856. The climb depends on the exact nesting of
  // nodes; with fewer ancestors the touch is refused.
  for (int up = 0; up < 3 && board; ++up) board = board->getParent();
  if (!board || !Rect(kAreaX, kAreaY, kAreaWidth, kAreaHeight).containsPoint(board->convertToNodeSpace(point))) return false;
  tapArmed = true;
  return true;
}

void NewTaskCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // A finger that moved 10 or more is dragging. The tap stays cancelled even if the finger returns
  // to its start.
  if (touchStart.distance(touch->getLocation()) >= kTapSlop) tapArmed = false;
}

void NewTaskCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!tapArmed) return;
  tapArmed = false;
  if (inDungeon) {
    if (TipsLayer* tips = TipsLayer::createSingle(text(kHintText), "", nullptr, "CENTER")) tips->show();
    return;
  }
  collect();
}

// Plays the reward animation under a lock view and asks for the reward when it ends; without an
// animation it asks at once.
void NewTaskCell::collect()
{
  if (!rewardAnimation) {
    receiveRewards();
    return;
  }
  SoundController::PlaySoundWithType(kCollectSound);
  GameController::getInstance()->showLockView(false, true);
  // Ends the looping idle on track 0, which would otherwise keep playing along with the reward on
  // track 1.
  rewardAnimation->clearTracks();
  spine::spTrackEntry* entry = rewardAnimation->setAnimation(1, "reward", false);
  // Without a track entry the delay is zero, and the sequence still removes the lock view and
  // collects.
  const float length = entry ? entry->endTime : 0;
  spine::SkeletonAnimation* playing = rewardAnimation;
  runAction(Sequence::create(DelayTime::create(length), CallFunc::create([this, playing] {
                               playing->removeFromParentAndCleanup(true);
                               GameController::getInstance()->removeLockView();
                               receiveRewards();
                             }),
                             nullptr));
  rewardAnimation = nullptr;
}

// Passes the task on with the list of its type. Types outside the range from kMain to kWeekly are
// ignored, as no list is looked up for them.
void NewTaskCell::receiveRewards()
{
  if (!taskData) return;
  NewTaskManager* tasks = NewTaskManager::getInstance();
  const int type = taskData->type;
  if (type < NewTaskManager::kMain || type > NewTaskManager::kWeekly) return;
  // The callback captures nothing from the cell, so it stays valid if the cell is gone when it
  // runs; its event makes NewTaskLayer rebuild the list.
  tasks->receiveNewTaskRewards(taskData, tasks->listOf(type), [] { post(NewTaskManager::kLayerRefreshEvent); });
}

void NewTaskCell::reroll()
{
  if (!taskData) return;
  SoundController::PlaySoundWithType(kButtonSound);
  // Id and type are copied because the answer arrives later, when the task pointer may no longer
  // be the right one to read.
  const std::string taskID = taskData->taskID;
  const int type = taskData->type;
  // This copy keeps the flag itself in existence after the cell is destroyed, so the answer can
  // test it before touching any member.
  std::shared_ptr<bool> living = alive;
  // The task changes only once the server took the coupons; an answer after the cell went is dropped.
  WebRequestController::getInstance()->addCoupon(
      -kRerollCost, "",
      [this, living, taskID, type](bool paid) {
        if (!paid || !*living) return;
        NewTaskData* drawn = NewTaskManager::getInstance()->refreshTask(taskID, type);
        // With no replacement task the whole list is rebuilt. Otherwise only this card is redrawn,
        // and the events let the luck bars and other listeners catch up.
        if (!drawn) {
          post(NewTaskManager::kLayerRefreshEvent);
          return;
        }
        refreshView(drawn);
        post(NewTaskManager::kLuckRefreshEvent);
        post(NewTaskManager::kPanelRefreshEvent);
      },
      nullptr);
}

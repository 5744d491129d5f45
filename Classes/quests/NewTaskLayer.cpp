/*
 * Shows the unreceived tasks in four sections, main, branch, daily and weekly, inside one vertical
 * scroll view. refreshView discards that scroll view and builds a new one, in init and on every
 * kLayerRefreshEvent, carrying the scroll position over where it still fits. addSection lays the
 * sections out from top to bottom through a shared running height, and the cards follow in delayed
 * actions. The lighter refreshLuck answers kLuckRefreshEvent, which a card posts after a re-roll,
 * and changes only the luck bars and their texts.
 */
#include "quests/NewTaskLayer.h"

#include "quests/NewTaskCell.h"
#include "quests/NewTaskManager.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;

namespace {

enum LuckPanel { kNoLuck = 0, kDailyLuck = 1, kWeekLuck = 2 };

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

// Loaded here so that the frames are cached before init creates the first sprites from them.
NewTaskLayer::NewTaskLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_task.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
}

NewTaskLayer* NewTaskLayer::create(std::function<void()> callback, bool readOnly)
{
  auto* layer = new (std::nothrow) NewTaskLayer();
  if (layer && layer->init(std::move(callback), readOnly)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Custom event listeners are not tied to a node and would outlive the layer, calling into a
// deleted object. The null checks cover a layer whose init failed before registering them.
NewTaskLayer::~NewTaskLayer()
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (refreshListener) dispatcher->removeEventListener(refreshListener);
  if (luckListener) dispatcher->removeEventListener(luckListener);
}

bool NewTaskLayer::init(std::function<void()> callback, bool readOnly)
{
  if (!Layer::init()) return false;
  setName("NewTaskLayer");
  inDungeon = readOnly;
  setPosition(Vec2::ZERO);
  // Must be stored before refreshView, which calls it at the start of every rebuild, the first one
  // included.
  refreshCallback = std::move(callback);
  refreshView();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  refreshListener = dispatcher->addCustomEventListener(NewTaskManager::kLayerRefreshEvent, [this](EventCustom*) { refreshView(); });
  luckListener = dispatcher->addCustomEventListener(NewTaskManager::kLuckRefreshEvent, [this](EventCustom*) { refreshLuck(); });
  // Each button state needs a sprite of its own, since a node can have only one parent.
  auto* help = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_help.png"),
                                      Sprite::createWithSpriteFrameName("ui_btn_help.png"),
                                      Sprite::createWithSpriteFrameName("ui_btn_help.png"), [](Ref*) {
                                        SoundController::PlaySoundWithType(kHelpSound);
                                        if (Scene* scene = Director::getInstance()->getRunningScene()) {
                                          if (HelperLayer* helper = HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(kHelpType)))
                                            scene->addChild(helper, 999);
                                        }
                                      });
  help->setName("TaskHelpButton");
  Menu* menu = Menu::create(help, nullptr);
  menu->setPosition(Vec2(520, 870));
  addChild(menu);
  return true;
}

void NewTaskLayer::refreshView()
{
  if (refreshCallback) refreshCallback();
  // A y of 1 stands for no saved position: it fails the test for y <= 0 at the end, so the first
  // build opens at the top.
  savedOffset = Vec2(0, 1);
  if (scrollView) {
    savedOffset = scrollView->getContentOffset();
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  // These nodes went away with the old scroll view. They are cleared before the sections are
  // built, because a section without open tasks does not set them again and refreshLuck must then
  // skip them.
  dailyLuckBar = weekLuckBar = nullptr;
  dailyLuckLabel = weekLuckLabel = nullptr;
  Layer* content = Layer::create();
  content->setContentSize(Size(kViewWidth, kViewHeight));
  content->setAnchorPoint(Vec2(0, 1));
  scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight));
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->addChild(content);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(Vec2(kViewX, kViewY));
  scrollView->setDelegate(this);
  scrollView->setName("TaskScrollView");
  addChild(scrollView);

  float y = 0;
  NewTaskManager* tasks = NewTaskManager::getInstance();
  // Sorting comes before the lists are read, as the sections show tasks in list order.
  tasks->sortTasks();
  addSection(content, y, 521238, tasks->mainTaskList(), kNoLuck);
  addSection(content, y, 521239, tasks->branchTaskList(), kNoLuck);
  addSection(content, y, 521240, tasks->dailyTaskList(), kDailyLuck);
  addSection(content, y, 521241, tasks->weekTaskList(), kWeekLuck);

  const float height = std::max(y, kViewHeight);
  // Sections are placed at negative y below the content's origin, so the origin goes to the top
  // edge of the scrollable height.
  content->setPosition(Vec2(0, height));
  scrollView->setContentSize(Size(content->getBoundingBox().size.width, height));
  // Offset 0 would show the bottom of the list. With a view 700 high and a list 1000 high, for
  // example, -300 shows the top.
  if (height > kViewHeight) scrollView->setContentOffset(Vec2(0, kViewHeight - height), false);
  // Restores the old position only if it lies within the new range. In the same example -200 is
  // restored, but if the list shrinks to 850 the range starts at -150 and the view stays at the
  // top.
  if (savedOffset.y <= 0 && savedOffset.y > kViewHeight - height) scrollView->setContentOffset(savedOffset, false);
}

// Adds a header, the luck panel for daily and weekly tasks, and one card per open task. On entry y
// is the distance from the top already used, and it is moved past everything added here.
void NewTaskLayer::addSection(Node* content, float& y, int title, const std::vector<NewTaskData*>& list, int luck)
{
  std::vector<NewTaskData*> open;
  for (NewTaskData* task : list) {
    if (!task->received) open.push_back(task);
  }
  // An empty section takes no space at all, not even for its header.
  if (open.empty()) return;
  Node* header = Node::create();
  header->setPosition(Vec2(kColumn, -y - kHeaderHeight / 2));
  header->setName("TaskSection" + std::to_string(title));
  content->addChild(header);
  Label* name = Label::createWithBMFont("font_text_content.fnt", text(title));
  name->setScale(0.7f);
  name->setColor(Color3B(50, 36, 5));
  header->addChild(name, 1);
  header->addChild(Sprite::createWithSpriteFrameName("ui_task_line.png"));
  if (luck == kNoLuck) {
    y += kHeaderHeight + kGap;
  } else {
    NewTaskManager* tasks = NewTaskManager::getInstance();
    const int counter = luck == kDailyLuck ? tasks->dailyTaskLucky : tasks->weekTaskLucky;
    Sprite* panel = Sprite::createWithSpriteFrameName("ui_task_bg_02.png");
    panel->setPosition(Vec2(0, -(kHeaderHeight / 2 + kGap + kLuckHeight / 2)));
    header->addChild(panel);
    const Size size = panel->getContentSize();
    Label* words = Label::createWithBMFont("font_text_content.fnt", text(luckTextOf(counter)));
    words->setScale(0.6f);
    words->setColor(Color3B(90, 65, 50));
    words->setPosition(Vec2(size.width / 2, size.height - 28));
    panel->addChild(words);
    Sprite* icon = Sprite::createWithSpriteFrameName("ui_task_btn_luck.png");
    icon->setPosition(Vec2(62, 26));
    panel->addChild(icon);
    Sprite* track = Sprite::createWithSpriteFrameName("ui_task_luck_bg.png");
    track->setPosition(Vec2(254, 26));
    panel->addChild(track);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_task_luck.png"));
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(Vec2(254 - bar->getContentSize().width / 2, 14));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2::ZERO);
    // Together with the midpoint at zero this makes the bar fill from left to right at full
    // height.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(luckPercentOf(counter));
    panel->addChild(bar);
    (luck == kDailyLuck ? dailyLuckBar : weekLuckBar) = bar;
    (luck == kDailyLuck ? dailyLuckLabel : weekLuckLabel) = words;
    y += kHeaderHeight + kLuckHeight + 2 * kGap;
  }
  int n = 1;
  for (NewTaskData* task : open) {
    // y is a reference that keeps growing before the delayed action runs, so each card needs its
    // own copy of its top.
    const float top = y;
    extension::ScrollView* view = scrollView;
    const bool readOnly = inDungeon;
    // The action belongs to the content node, so a rebuild that removes the content also drops the
    // cards still waiting. The count starts at 1 in each section, so the sections fill side by
    // side, not one after another.
    content->runAction(Sequence::create(DelayTime::create(n * kStagger), CallFunc::create([content, task, top, view, readOnly] {
                                          if (NewTaskCell* cell = NewTaskCell::create(task, readOnly, view)) {
                                            // Cells are anchored at their centre: a card 206 high
                                            // spans from 17.5 to 223.5 below its top value.
                                            cell->setPosition(Vec2(kColumn, -top - 120.5f));
                                            cell->setName("NewTaskCell");
                                            content->addChild(cell);
                                          }
                                        }),
                                        nullptr));
    // Space is reserved now although the card appears later, so refreshView knows the full height
    // as soon as the sections return.
    y += kCellHeight + kGap;
    ++n;
  }
}

// Updates the bars and texts in place, which keeps the cards and the scroll position. A section
// that was not drawn has null pointers here and is skipped.
void NewTaskLayer::refreshLuck()
{
  NewTaskManager* tasks = NewTaskManager::getInstance();
  if (dailyLuckBar) dailyLuckBar->setPercentage(luckPercentOf(tasks->dailyTaskLucky));
  if (weekLuckBar) weekLuckBar->setPercentage(luckPercentOf(tasks->weekTaskLucky));
  if (dailyLuckLabel) dailyLuckLabel->setString(text(luckTextOf(tasks->dailyTaskLucky)));
  if (weekLuckLabel) weekLuckLabel->setString(text(luckTextOf(tasks->weekTaskLucky)));
}

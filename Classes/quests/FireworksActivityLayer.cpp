/*
 * Shows the fireworks activity's panel with a scrolling list of its tasks. init puts up the frame,
 * the background and the optional daily-reset badge, then refreshView fills the list with a row
 * for each task the activity manager returns. A claim runs from the row's callback to the manager,
 * and a successful reply rebuilds the whole list and tells other views through a custom event.
 * Rows are therefore short-lived, and task state is read anew from the manager at every rebuild.
 */
#include "quests/FireworksActivityLayer.h"

#include "quests/ActivityManager.h"
#include "quests/ActivityTaskCell.h"
#include "quests/TaskActivityGruopCell.h"
#include "ui/FrameButton.h"
#include "ui/HelperLayer.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

using namespace cocos2d;

FireworksActivityLayer::FireworksActivityLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity_btn.plist");
  // The help button's frame; a shared sheet, so it stays loaded.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
}

FireworksActivityLayer::~FireworksActivityLayer()
{
  // Drops the frames from the shared cache, so anything else that looks them up by name afterwards
  // has to load the sheets again.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_activity_btn.plist");
}

FireworksActivityLayer* FireworksActivityLayer::create()
{
  auto* layer = new (std::nothrow) FireworksActivityLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Receivable tasks come first, then those with isReceive still 0, then the rest, and within a
// group the higher sortId leads. Equal rows compare false both ways, as the sort requires.
bool FireworksActivityLayer::compareTaskCells(const ActivityTaskCell* a, const ActivityTaskCell* b)
{
  if (a->isReceivable() != b->isReceivable()) return a->isReceivable();
  const bool aOpen = a->getTask()->isReceive == 0, bOpen = b->getTask()->isReceive == 0;
  if (aOpen != bOpen) return aOpen;
  return a->getTask()->sortId > b->getTask()->sortId;
}

bool FireworksActivityLayer::init()
{
  if (!BaseLayer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(30, 30, 30, 170));
  background = Sprite::createWithSpriteFrameName("ui_springfestival_bg.png");
  // The list, badge and buttons all hang on this sprite. Without it init fails and create returns
  // null.
  if (!background) return false;
  background->setName("FireworksBackground");
  background->setPosition(win.width / 2, win.height / 2 - 75);
  addChild(background);
  const Size size = background->getContentSize();
  if (auto* fireworks = spine::SkeletonAnimation::createWithFile("effect_ui_activity_fireworks.json",
                                                                 "effect_ui_activity_fireworks.atlas", 1)) {
    fireworks->setName("FireworksEffect");
    fireworks->setPosition(size.width / 2, size.height - 50);
    fireworks->setAnimation(0, "idle", true);
    // The negative order draws the effect behind the background it belongs to. If its files do not
    // load, the panel simply goes without it.
    background->addChild(fireworks, -1);
  }
  frame->closeOnTapEndingOutside(
      [win, size](const Vec2& world) {
        return Rect((win.width - size.width) / 2 + 40, (win.height - size.height) / 2, size.width - 80, size.height - 50)
            .containsPoint(world);
      },
      [this] { removeFromParent(); });
  frame->keepWhenPreviousPlaceOnPanel();
  if (Sprite* title = Sprite::createWithSpriteFrameName("ui_springfestival_title.png")) {
    title->setPosition(size.width / 2, size.height - 46);
    background->addChild(title);
  }
  // Kept as a local value so that the iterator below stays valid. A config without the key means
  // no badge.
  const ValueMap config = ActivityManager::getInstance()->getActivityConfig(kActivityFireworks);
  const auto reset = config.find("is_everydayReset");
  if (reset != config.end() && reset->second.asInt() == kActivityDailyReset) {
    if (Sprite* badge = Sprite::createWithSpriteFrameName("ui_springfestival_bg_2.png")) {
      badge->setName("FireworksDailyReset");
      badge->setPosition(size.width - 120, 85);
      background->addChild(badge);
      Label* label = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kDailyResetText)));
      label->setColor(Color3B(246, 238, 209));
      // At 0.65; a text wider than the badge at that size shrinks into it, clear of its ends.
      const Size plate = badge->getContentSize();
      label->setScale(0.65f);
      // The margin counts only when shrinking. On a plate 200 wide, a text of 300 takes 195 and
      // keeps 0.65, while one of 400 would take 260 and is fitted into 200 less both margins.
      if (label->getContentSize().width * 0.65f > plate.width) {
        LabelFit::shrinkInto(label, Size(plate.width - 2 * kBadgeMargin, plate.height), 0.65f);
      }
      label->setPosition(plate.width / 2, plate.height / 2);
      badge->addChild(label);
    }
  }
  refreshView();
  // The handler captures nothing and adds the help to the running scene, so the help does not
  // depend on this panel staying open.
  if (MenuItemSprite* help = FrameButton::create("ui_btn_help.png", [](Ref*) {
        SoundController::PlaySoundWithType(kSound);
        Scene* scene = Director::getInstance()->getRunningScene();
        if (HelperLayer* helper = scene ? HelperLayer::create(HELPER_FIREWORKS) : nullptr) scene->addChild(helper, kZOrder);
      })) {
    help->setName("FireworksHelp");
    Menu* menu = Menu::createWithItem(help);
    menu->setPosition(size.width - 50, size.height - 120);
    background->addChild(menu, 10);
  }
  return true;
}

void FireworksActivityLayer::refreshView()
{
  // The rows go with the old list, and the pointers left in rows are not used before the vector is
  // cleared below.
  if (list) list->removeFromParent();
  Layer* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  // The list has to exist before the rows, which are given it on creation. The container starts at
  // the view's size and gets its real height once the rows are measured.
  list = extension::ScrollView::create(container->getContentSize(), container);
  list->setName("FireworksList");
  list->setDirection(extension::ScrollView::Direction::VERTICAL);
  list->setAnchorPoint(Vec2::ZERO);
  list->setPosition(background->getContentSize().width / 2 - kListWidth / 2, 132);
  list->setDelegate(this);
  background->addChild(list);
  float h = kFirstHeight;
  rows.clear();
  for (ActivityNewData* task : ActivityManager::getInstance()->getActivitiesOfType(kActivityFireworks)) {
    ActivityTaskCell* row = ActivityTaskCell::create(
        task,
        [this](ActivityNewData* claimed) {
          // The reply may come after the panel has been closed. This reference keeps the layer
          // alive until then, and release pairs with it as the last step of the reply.
          retain();
          ActivityManager::getInstance()->receiveTaskRewards(claimed, [this](bool ok) {
            // No parent means the panel was closed while waiting, so nothing is rebuilt and no
            // event is sent. A failed claim leaves the list as it is.
            if (ok && getParent()) {
              refreshView();
              Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TaskActivityGruopCell::kTaskUpdateEvent);
            }
            release();
          });
        },
        list);
    // A task without a row adds no height, so it leaves no gap.
    if (!row) continue;
    container->addChild(row);
    h += row->getContentSize().height + kRowGap;
    rows.push_back(row);
  }
  // Stable, so rows that compare equal keep the manager's order.
  if (rows.size() >= 2) std::stable_sort(rows.begin(), rows.end(), compareTaskCells);
  // From the bottom up; a short column hangs from the top of the view.
  const float lift = h < kListHeight ? kListHeight - h : 0;
  float bottom = kBottomMargin + lift;
  for (ActivityTaskCell* row : rows) {
    const float height = row->getContentSize().height;
    // Rows are placed by their centre, hence half the height is added to the running bottom edge.
    row->setPosition(kListWidth / 2, bottom + height / 2);
    bottom += height + kRowGap;
  }
  const float content = std::max(h, kListHeight);
  container->setContentSize(Size(kListWidth, content));
  list->setContentSize(Size(kListWidth, content));
  // A column of 900 in a view of 700 gets -200, which shows its top end first. A shorter one fills
  // the view exactly and stays at 0.
  list->setContentOffset(Vec2(0, h > kListHeight ? kListHeight - h : 0), false);
}

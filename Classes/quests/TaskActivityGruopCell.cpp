/*
 * Draws one task activity as a banner that folds out into a panel of task rows, and claims the
 * reward of a row. The fold state lives in the shared ActivityData, not in the cell: init lays the
 * cell out for the state it finds, and a tap flips the state and tells the owner through the
 * callback. A claim goes through the bag check, the confirmation and the reward request in turn,
 * and then reports to the same owner with the fold state unchanged.
 */
#include "quests/TaskActivityGruopCell.h"

#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "quests/ActivityManager.h"
#include "quests/ActivityTaskCell.h"
#include "town/TownsRootLayer.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"
#include "web/AnnouncementDataManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/base/StringUtils.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>

using namespace cocos2d;

namespace {

const Color3B kBannerText(255, 248, 218);
const char* const kTitleFont = "font_title.fnt";

// True when the bitmap font draws every letter of the text.
bool fontHolds(const char* font, const std::string& text)
{
  const BMFontConfiguration* config = BMFontConfiguration::create(font);
  std::u32string letters;
  // A font that does not load or text that is not valid UTF-8 counts as not held, which sends the
  // title to the system font. Empty text counts as held.
  if (!config || !StringUtils::UTF8ToUTF32(text, letters)) return false;
  return std::all_of(letters.begin(), letters.end(), [config](char32_t letter) {
    // A line break is not drawn, so it needs no glyph.
    return letter == U'\n' || config->getData().findGlyph(static_cast<uint32_t>(letter)) != nullptr;
  });
}

}  // namespace

TaskActivityGruopCell* TaskActivityGruopCell::create(ActivityData* activity, std::vector<ActivityNewData*> tasks,
                                                     std::function<void(bool)> onChange, extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) TaskActivityGruopCell();
  if (cell && cell->init(activity, std::move(tasks), std::move(onChange), scrollView)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// The activity may be null: the banner then has empty texts, stays folded and ignores taps. A
// missing banner image fails the whole cell, as the touch test and the rest of the layout are
// measured against it.
bool TaskActivityGruopCell::init(ActivityData* forActivity, std::vector<ActivityNewData*> list, std::function<void(bool)> onChange,
                                 extension::ScrollView* view)
{
  if (!Node::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity_btn.plist");
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(kWidth, kBannerHeight));
  activity = forActivity;
  tasks = std::move(list);
  ownerCallback = std::move(onChange);
  scrollView = view;
  banner = Sprite::createWithSpriteFrameName("ui_activity_banner_1.png");
  if (!banner) return false;
  banner->setName("ActivityBanner");
  banner->setPosition(kWidth / 2, kBannerHeight / 2);
  addChild(banner);
  const Size bannerSize = banner->getContentSize();
  if (Sprite* flag = Sprite::createWithSpriteFrameName("ui_activity_flag.png")) {
    flag->setAnchorPoint(Vec2(0, 1));
    flag->setPosition(-10, bannerSize.height - 15);
    banner->addChild(flag);
    const std::string heading = activity ? activity->title : std::string();
    Label* title = nullptr;
    if (fontHolds(kTitleFont, heading)) {
      title = Label::createWithBMFont(kTitleFont, heading);
      title->setScale(0.75f);
    } else {
      // The server's title may hold letters the title font lacks: a system font draws it.
      title = Label::createWithSystemFont(heading, "Helvetica", 30);
    }
    title->setName("ActivityTitle");
    title->setColor(kBannerText);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(kTitleX, flag->getContentSize().height / 2 + 2);
    // A title longer than the flag shrinks to stay on it.
    LabelFit::shrinkInto(title, Size(flag->getContentSize().width - kTitleX - kTitleMargin, flag->getContentSize().height),
                         title->getScale());
    flag->addChild(title);
  }
  Label* remain = Label::createWithBMFont("font_title.fnt", activity ? activity->remainText : std::string());
  remain->setName("ActivityRemain");
  remain->setScale(0.55f);
  remain->setColor(kBannerText);
  remain->setAnchorPoint(Vec2(1, 0.5f));
  remain->setPosition(bannerSize.width - 45, 30);
  banner->addChild(remain);
  if (ActivityManager::getInstance()->hasReceivableTask(kActivityTasks)) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_right_btn.plist");
    if (Sprite* hint = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png")) {
      hint->setName("ActivityHint");
      hint->setPosition(bannerSize.width - 20, bannerSize.height - 20);
      banner->addChild(hint);
    }
  }
  if (activity && activity->isUnfolded) {
    // The panel has a fixed head for the description and period plus one step per task: three
    // tasks give kPanelTop + 3 * kRowStep.
    const float panelHeight = kPanelTop + kRowStep * static_cast<float>(tasks.size());
    setContentSize(Size(kWidth, kBannerHeight + panelHeight));
    // Node coordinates start at the bottom, so once the cell has grown the banner must be moved up
    // to stay at its top.
    banner->setPosition(kWidth / 2, getContentSize().height - bannerSize.height / 2);
    // A nine-slice panel reaching down from the banner's bottom; the rows stand on it.
    auto* panel = ui::Scale9Sprite::createWithSpriteFrameName("ui_activity_bg_2.png");
    const float panelWidth = panel->getOriginalSize().width;
    panel->setCapInsets(Rect(kPanelCap, kPanelCap, panelWidth - kPanelCap, bannerSize.height - kPanelCap));
    panel->setName("ActivityPanel");
    panel->setContentSize(Size(panelWidth, panelHeight));
    panel->setAnchorPoint(Vec2(0, 1));
    // The panel hangs from the banner by its top left corner, 5 points above the banner's bottom
    // edge. The negative order draws it behind the banner, which hides that overlap.
    panel->setPosition(5, 5);
    banner->addChild(panel, -2);
    Node* rows = panel;
    const Size rowsSize = rows->getContentSize();
    // An activity without a style gets a default one, whose size and colour also serve the period
    // line below.
    const ActivityTextData style = activity->titleStyle.value_or(ActivityTextData());
    Label* description = Label::createWithSystemFont(style.text, "Helvetica", static_cast<float>(style.fontSize), Size(435, 0));
    const Color3B colour = AnnouncementDataManager::hexStringToColor3B(style.color);
    description->setName("ActivityDescription");
    description->setColor(colour);
    if (style.bold) description->enableOutline(Color4B(colour), 1);
    description->setAnchorPoint(Vec2(0, 1));
    description->setPosition(15, rowsSize.height - 15);
    rows->addChild(description);
    Label* period = Label::createWithSystemFont(
        LocalString::getLocalString(std::to_string(kPeriodText)) + activity->dateText, "Helvetica", static_cast<float>(style.fontSize));
    period->setName("ActivityPeriod");
    period->setColor(colour);
    period->setAnchorPoint(Vec2(1, 0));
    period->setPosition(rowsSize.width - 15, rowsSize.height - 112);
    rows->addChild(period);
    for (size_t i = 0; i < tasks.size(); ++i) {
      ActivityTaskCell* row = ActivityTaskCell::create(tasks[i], [this](ActivityNewData* task) { claim(task); }, scrollView);
      // The index still advances past a row that could not be made, so the other rows keep their
      // places and a gap is left.
      if (!row) continue;
      row->setPosition(rowsSize.width / 2,
                       rowsSize.height - (kPanelTop + row->getContentSize().height / 2 + kRowStep * static_cast<float>(i)));
      rows->addChild(row);
    }
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

Rect TaskActivityGruopCell::getVisibleRect() const { return ActivityTaskCell::visibleRectOf(scrollView); }

// Only the banner folds the cell, not the panel below it. The touch is tested twice, in the
// banner's own space and, in world coordinates, against the visible part of the scroll view, so a
// banner scrolled out of view does not react.
bool TaskActivityGruopCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  tap = false;
  const Vec2 local = banner->convertToNodeSpace(touchStart);
  const Size size = banner->getContentSize();
  if (!Rect(0, 0, size.width, size.height).containsPoint(local) || !getVisibleRect().containsPoint(touchStart)) return false;
  tap = true;
  return true;
}

void TaskActivityGruopCell::onTouchMoved(Touch* touch, Event*)
{
  // Once the finger has moved this far the touch is a scroll, and it stays one even if the finger
  // returns.
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tap = false;
}

void TaskActivityGruopCell::onTouchEnded(Touch*, Event*)
{
  if (!tap) return;
  tap = false;
  if (!ownerCallback || !activity) return;
  // The state is flipped before the owner is called, so a cell built during the callback already
  // finds the new one. Without an owner nothing is flipped, as nobody would redraw the cell.
  activity->isUnfolded = !activity->isUnfolded;
  ownerCallback(activity->isUnfolded);
}

// The callbacks capture the manager, the task, the fold state and a copy of the owner's callback,
// but not the cell, which may be gone by the time the answers arrive. The task is a plain pointer
// and has to outlive the whole chain.
void TaskActivityGruopCell::claim(ActivityNewData* task)
{
  if (!task) return;
  // The award is a list split at ';', and each part asks for one bag space: three parts need room
  // for three. The check comes first, so a full bag ends the claim before anything is confirmed or
  // requested.
  const int count = static_cast<int>(ValueLookup::fields(task->award, ';').size());
  if (!EquipmentManager::getInstance()->hasBagSpace(count)) {
    const std::string text = SafeFormat::fill(LocalString::getLocalString(std::to_string(kBagFullText)), {std::to_string(count)});
    if (TipsLayer* tips = TipsLayer::createNormal(text, "", nullptr, nullptr, "CENTER")) tips->show();
    return;
  }
  ActivityManager* activities = ActivityManager::getInstance();
  const bool unfolded = activity && activity->isUnfolded;
  const std::function<void(bool)> owner = ownerCallback;
  activities->confirmTaskReward(task, 0, [activities, task, unfolded, owner](bool) {
    activities->receiveTaskRewards(task, [unfolded, owner](bool granted) {
      // Without a grant nothing has changed, so no event is sent and neither the owner nor the
      // town redraws.
      if (!granted) return;
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kTaskUpdateEvent);
      // The owner gets the fold state from the moment of the claim, not its opposite as after a
      // tap, so the group stays as the player left it.
      if (owner) owner(unfolded);
      // The town's column shows the activity hint: rebuild it.
      if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
    });
  });
}

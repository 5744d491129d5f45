/*
 * Shows an event as a text banner at the top and a column of option buttons at the bottom.
 * resolveEventId() picks the event, the rows taken from VornEventManager supply its text and
 * options, and checkOption() decides both how an option is drawn and whether a tap on it counts. A
 * valid choice goes to applyEventResult(); answers come back as custom events that redraw the
 * panels or store resultId and clickControl. close() later acts on those two stored values.
 */
#include "town/EventLayer.h"

#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "dungeon/events/EventDialogEvents.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/TileData.h"
#include "dungeon/events/VornEventManager.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kBannerFrame = "ui_event_banner.png";
constexpr const char* kOptionBackFrame = "ui_option_back.png";
constexpr const char* kOptionFrame = "event_option_01.png";
constexpr const char* kOptionDisabledFrame = "event_option_01_disable.png";
constexpr int kTapSound = 140;
// Ids from this value up are results, not events: 4000012 / 4000000 is 1, while 3999999 / 4000000
// is 0. getDescriptionText() and close() both branch on this division.
constexpr int kDirectResults = 4000000;
constexpr float kDiffusionSeconds = 0.5f;
const Color3B kTextColour(42, 28, 11);

// The text of an id with one "%s" replaced.
std::string formatted(const char* id, const std::string& value)
{
  std::string text = LocalString::getLocalString(id);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// With showTip false the refusal is silent, which lets the same check serve for drawing the
// buttons and for answering a tap.
void refuse(const std::string& text, bool showTip)
{
  if (!showTip) return;
  if (TipsLayer* tip = TipsLayer::createSingle(text, "", nullptr, "CENTER")) tip->show();
}

std::string itemName(int mode, int goodsId)
{
  FileUtils* files = FileUtils::getInstance();
  // Mode 2 has its own set of tables, told apart by this suffix.
  const std::string suffix = mode == 2 ? "_dl" : "";
  ValueMap table = files->getValueMapFromFile("itemsAttribute" + suffix + ".plist");
  if (table.empty()) table = files->getValueMapFromFile("equipmentAttribute" + suffix + ".plist");
  const Value* name = ValueLookup::find(ValueLookup::findMap(&table, std::to_string(goodsId)), "name");
  return name ? LocalString::getLocalString(name->asString()) : std::string();
}

}  // namespace

EventLayer::EventLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

EventLayer::~EventLayer()
{
  // These listeners are registered with the dispatcher and not tied to a node, so they would
  // outlive the layer, and their handlers hold its pointer.
  for (EventListenerCustom* listener : listeners) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

EventLayer* EventLayer::create(const Vec2& cell, int eventId)
{
  auto* layer = new (std::nothrow) EventLayer();
  if (layer && layer->initWithCell(cell, eventId)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool EventLayer::initWithCell(const Vec2& eventCell, int id)
{
  cell = eventCell;
  givenId = id;
  // Reads cell and givenId, so both are assigned first.
  eventId = resolveEventId();
  VornEventManager* events = VornEventManager::getInstance();
  // The rows and the id are in place before the base init, because createNodeAtDirection() needs
  // them to build the panels.
  eventRows = events->getEventMap();
  optionRows = events->getPlotTrendMap();
  events->setEventCell(cell);
  if (!SlideInUILayer::init()) return false;
  _LAYER_ID = kName;
  setName(kName);
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  listen(EventDialogEvents::kRefresh, [this](void*) { refresh(); });
  // Replaces the text by the one whose key is passed in and reduces the options to a single leave
  // button. The event id stays as it was, so a later refresh() brings back that event's own text
  // and options.
  listen(EventDialogEvents::kRefreshDescription, [this](void* data) {
    if (!data) return;
    Label* label = makeDescription();
    // Set before replaceDescription(), which shrinks the label to fit the text it holds at that
    // moment.
    label->setString(LocalString::getLocalString(*static_cast<std::string*>(data)));
    replaceDescription(label);
    if (optionBack) {
      optionBack->removeAllChildren();
      shownOptions.clear();
      createBottomLeaveBut();
    }
    showDiffusion(banner, kBannerFrame);
    showDiffusion(optionBack, kOptionBackFrame);
  });
  // Closes without looking at a stored result, unlike close().
  listen(EventDialogEvents::kExit, [this](void*) {
    if (!_isShown) return;
    hide();
    if (_closeCallback) _closeCallback();
  });
  // This value and the click control below are only stored here; they take effect at the next
  // close().
  listen(EventDialogEvents::kSetResultId, [this](void* data) {
    if (data) resultId = *static_cast<int*>(data);
  });
  listen(EventDialogEvents::kClickControl, [this](void* data) {
    if (data) clickControl = *static_cast<int*>(data);
  });
  listen(EventDialogEvents::kSetVisible, [this](void* data) {
    if (data) setVisible(*static_cast<bool*>(data));
  });
  return true;
}

// The handler receives the sender's raw pointer and casts it itself, so sender and handler have to
// agree on the type behind each event name. The handlers use or copy the value during the dispatch
// and do not keep the pointer.
void EventLayer::listen(const char* eventName, const std::function<void(void*)>& handler)
{
  listeners.push_back(Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      eventName, [handler](EventCustom* event) { handler(event->getUserData()); }));
}

int EventLayer::resolveEventId() const
{
  // An id given at creation wins every time, so refresh() then redraws the same event.
  if (givenId != 0) return givenId;
  PlotStepHost& host = VornEventManager::getInstance()->host();
  if (host.inDungeon()) {
    const TileData* tile = host.tileAt(cell);
    if (!tile) return 0;
    // A pending result takes precedence over the tile's own event. With objectID 1200 and a
    // pending 4000012 the layer shows 4000012, and its text comes from the plot result rows. Since
    // refresh() resolves again, a result set on the tile in the meantime changes what is shown.
    return tile->pendingEventResult != 0 ? tile->pendingEventResult : tile->objectID;
  }
  return DataController::getTownsEventObjectID();
}

std::string EventLayer::getDescriptionText() const
{
  const ValueMap& rows = eventId / kDirectResults >= 1 ? VornEventManager::getInstance()->getPlotResultMap() : eventRows;
  const Value* key = ValueLookup::find(ValueLookup::findMap(&rows, std::to_string(eventId)), "description");
  return key ? LocalString::getLocalString(key->asString()) : std::string();
}

Label* EventLayer::makeDescription() const
{
  Label* label = Label::createWithBMFont(kFont, getDescriptionText(), TextHAlignment::CENTER);
  // Size and position depend on the banner, so without one the label is returned unplaced.
  if (!banner) return label;
  const Size size = banner->getContentSize();
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(size.width / 2, size.height / 2 + 17);
  label->setColor(kTextColour);
  label->setMaxLineWidth(size.width - 90);
  return label;
}

void EventLayer::replaceDescription(Label* label)
{
  if (description) description->removeFromParent();
  description = label;
  if (!banner) return;
  banner->addChild(label);
  const Size size = banner->getContentSize();
  // The box matches the wrap width used in makeDescription(): a banner of 600 by 300 leaves 510 by
  // 210 for the text.
  LabelFit::shrinkInto(label, Size(size.width - 90, size.height - 90));
}

// Builds the top and bottom panels and returns null for other directions. It also sets banner and
// optionBack, which the rest of the class uses to redraw the contents without rebuilding the
// panels.
Node* EventLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  if (direction == UIDirection::TOP) {
    banner = Sprite::createWithSpriteFrameName(kBannerFrame);
    auto* container = Node::create();
    container->setAnchorPoint(Vec2(0.5f, 1.f));
    container->setContentSize(banner->getContentSize());
    container->setPosition(win.width / 2, win.height);
    banner->setPosition(container->getContentSize().width / 2, container->getContentSize().height / 2 - 10);
    container->addChild(banner, 2);
    // Comes after banner is set, since the label is laid out against it and attached to it.
    replaceDescription(makeDescription());
    container->setName("eventBanner");
    return container;
  }
  if (direction == UIDirection::BOTTOM) {
    optionBack = Sprite::createWithSpriteFrameName(kOptionBackFrame);
    const Size back = optionBack->getContentSize();
    // Raised by the bottom of the safe area (0 where the view has no insets).
    const float inset = Director::getInstance()->getSafeAreaRect().origin.y;
    auto* container = Node::create();
    container->setContentSize(Size(back.width, back.height + 60 + inset));
    container->setAnchorPoint(Vec2(0.5f, 0.f));
    container->setPosition(win.width / 2, -24);
    // The container's centre rises by half the inset because it is taller, and the other half is
    // added here. With a back height of 500 the centre is at 280 without an inset; an inset of 34
    // gives 297 + 17 = 314, the full 34 higher.
    optionBack->setPosition(container->getContentSize().width / 2, container->getContentSize().height / 2 + inset / 2);
    container->addChild(optionBack, 2);
    auto* shade = Sprite::createWithSpriteFrameName("ui_option_black.png");
    shade->setFlippedY(true);
    shade->setScaleX(2);
    shade->setAnchorPoint(Vec2(0.5f, 0.f));
    shade->setPosition(container->getContentSize().width / 2, 0);
    container->addChild(shade);
    auto* edge = Sprite::createWithSpriteFrameName("ui_option_back2.png");
    edge->setAnchorPoint(Vec2(0.5f, 1.f));
    // Hangs from the lower edge of the option back with an overlap of 1, drawn beneath it, so that
    // no gap shows between the two.
    edge->setPosition(optionBack->getPositionX(), optionBack->getPositionY() - back.height / 2 + 1);
    container->addChild(edge, 1);
    createOrRefreshBottom();
    container->setName("eventOptions");
    return container;
  }
  return nullptr;
}

FiniteTimeAction* EventLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction == UIDirection::TOP) {
    // The banner stays below a notch: lowered by the top safe-area inset all the way.
    const Director* director = Director::getInstance();
    const Rect safe = director->getSafeAreaRect();
    // What remains above the safe area: a visible height of 1136 with a safe area from 34 to 1092
    // gives 44. A safe area without height counts as no inset, and a negative difference is
    // clamped to 0 below.
    const float inset = safe.size.height > 0 ? director->getVisibleSize().height - (safe.origin.y + safe.size.height) : 0;
    _panelOffset[UIDirection::TOP] = Vec2(0, -std::max(0.0f, inset));
  }
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

// Needs optionBack, which both callers check. A disabled option differs only in its picture: the
// tap still runs onTap, and that is how the player gets to see the reason for the refusal.
void EventLayer::addOptionButton(const std::string& textKey, float y, bool enabled, const std::function<void()>& onTap)
{
  const char* frame = enabled ? kOptionFrame : kOptionDisabledFrame;
  auto* normal = Sprite::createWithSpriteFrameName(frame);
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* item = MenuItemSprite::create(normal, pressed, [onTap](Ref*) { onTap(); });
  auto* menu = Menu::createWithItem(item);
  const float w = optionBack->getContentSize().width;
  menu->setPosition(w / 2, y);
  optionBack->addChild(menu);
  Label* label = Label::createWithBMFont(kFont, LocalString::getLocalString(textKey), TextHAlignment::CENTER);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(w / 2, y);
  // The label is a sibling of the menu, drawn above it, so it keeps its size when the pressed
  // image grows.
  optionBack->addChild(label, 1);
  LabelFit::shrinkInto(label, Size(normal->getContentSize().width - 28, normal->getContentSize().height - 12));
}

void EventLayer::createOrRefreshBottom()
{
  if (!optionBack) return;
  // Removes a running glow together with its actions, including the one that enables the buttons
  // again. For that reason callers start showDiffusion() after this rebuild, not before it.
  optionBack->removeAllChildren();
  shownOptions.clear();
  leaveButton = false;
  const ValueMap* row = ValueLookup::findMap(&eventRows, std::to_string(eventId));
  const ValueVector& list = ValueLookup::findList(row, "option_list");
  // An event without options, or an id with no event row such as a direct result, gets the leave
  // button alone.
  if (list.empty()) {
    createBottomLeaveBut();
    return;
  }
  struct Shown {
    int id;
    const ValueMap* option;
  };
  std::vector<Shown> options;
  for (const Value& entry : list) {
    const int id = ValueLookup::toInt(entry);
    const ValueMap* option = ValueLookup::findMap(&optionRows, std::to_string(id));
    if (!option) continue;
    const Value* trigger = ValueLookup::find(option, "trigger");
    const Value* value = ValueLookup::find(option, "trigger_value");
    const int kind = trigger ? ValueLookup::toInt(*trigger) : 0;
    // Options of kinds 9 and 10 disappear when their condition is not met; other kinds stay in the
    // list and are greyed out further down when the check gives 2. Filtering comes first because
    // the spacing depends on the final count.
    if ((kind == 9 || kind == 10) && checkOption(kind, value ? ValueLookup::toInt(*value) : 0, false) == 0) continue;
    options.push_back({id, option});
  }
  const int count = static_cast<int>(options.size());
  // Fewer options are spread further apart: one gives 143, two give 126, and five or more give 75.
  const float spacing = count <= 5 ? 75.f + 17.f * static_cast<float>(5 - count) : 75.f;
  if (count == 0) {
    // Here the event lists options but none can be shown. With button type 0 the panel then has no
    // buttons at all, and a tap outside is left as the way to close it.
    if (VornEventManager::getInstance()->getButtonType() != 0) createBottomLeaveBut();
    return;
  }
  // Centres the column on 0.472 of the height. Three options have a spacing of 109, so they sit at
  // +109, 0 and -109 from that line.
  const float top = optionBack->getContentSize().height * 0.472f + static_cast<float>(count - 1) * spacing * 0.5f;
  for (int n = 0; n < count; ++n) {
    const Shown& shown = options[static_cast<size_t>(n)];
    const Value* trigger = ValueLookup::find(shown.option, "trigger");
    const Value* value = ValueLookup::find(shown.option, "trigger_value");
    const Value* text = ValueLookup::find(shown.option, "description");
    const bool enabled = checkOption(trigger ? ValueLookup::toInt(*trigger) : 0, value ? ValueLookup::toInt(*value) : 0, false) != 2;
    const int id = shown.id;
    // The id is captured by value because the local list is gone by the time of a tap.
    addOptionButton(text ? text->asString() : std::string(), top - static_cast<float>(n) * spacing, enabled, [this, id]() { onOption(id); });
    shownOptions.push_back(id);
  }
}

void EventLayer::createBottomLeaveBut()
{
  if (!optionBack) return;
  // The type only chooses the wording; whatever the text, the button leads to close().
  const int buttons = VornEventManager::getInstance()->getButtonType();
  const char* text = buttons == 2 ? "700045" : buttons == 3 ? "700046" : "700044";
  addOptionButton(text, optionBack->getContentSize().height * 0.472f, true, [this]() {
    if (!buttonsEnabled) return;
    (void)SoundController::PlaySoundWithType(kTapSound);
    if (_isShown) close();
  });
  leaveButton = true;
}

void EventLayer::onOption(int optionId)
{
  // Taps are ignored while a glow is still fading or the layer is not shown.
  if (!buttonsEnabled || !_isShown) return;
  (void)SoundController::PlaySoundWithType(kTapSound);
  const ValueMap* option = ValueLookup::findMap(&optionRows, std::to_string(optionId));
  const Value* trigger = ValueLookup::find(option, "trigger");
  const Value* value = ValueLookup::find(option, "trigger_value");
  // Checked again at the tap, since gold, items or health may have changed after the buttons were
  // drawn, and this time with a tip on refusal. Only 1 applies the option.
  if (checkOption(trigger ? ValueLookup::toInt(*trigger) : 0, value ? ValueLookup::toInt(*value) : 0, true) == 1) {
    VornEventManager::getInstance()->applyEventResult(cell, optionId);
  }
}

bool EventLayer::chooseOption(int optionId)
{
  // True means that the option was on display, not that it was applied: onOption() may still
  // refuse it.
  if (std::find(shownOptions.begin(), shownOptions.end(), optionId) == shownOptions.end()) return false;
  onOption(optionId);
  return true;
}

// Returns 1 when the condition is met, 2 when it is not and the option should appear disabled, and
// 0 when a kind 9 or 10 option is to be left out. It changes nothing itself; a tip appears only if
// showTip is set.
int EventLayer::checkOption(int trigger, int value, bool showTip) const
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  Hero* hero = GameLogic::getInstance()->getHero();
  VornEventManager* events = VornEventManager::getInstance();
  switch (trigger) {
    case 0:
    case 6:
    case 7:
    case 8: return 1;
    case 1:
    case 2: {
      ItemData* item = EquipmentManager::getInstance()->findItemData(mode, value, false);
      // An item that is being worn does not count as available.
      if (item && !item->isWorn()) return 1;
      refuse(formatted("700041", itemName(mode, value)), showTip);
      return 2;
    }
    case 3:
      if (game->getGold(mode) >= value) return 1;
      refuse(LocalString::getLocalString("700019"), showTip);
      return 2;
    case 4:
      // Without a hero there is nothing to measure, so this check and the one for MP pass.
      if (!hero || hero->getHp() >= value) return 1;
      refuse(LocalString::getLocalString("700042"), showTip);
      return 2;
    case 5:
      if (!hero || hero->getMp() >= value) return 1;
      refuse(LocalString::getLocalString("700043"), showTip);
      return 2;
    case 9:
    case 10: {
      const auto& tags = events->getChainKeys();
      const bool reached = std::find(tags.begin(), tags.end(), value) != tags.end();
      // Kind 9 wants the key present and kind 10 wants it absent. With 7 among the keys, a value
      // of 7 gives 1 for kind 9 and 0 for kind 10; without it the two swap.
      return reached == (trigger == 9) ? 1 : 0;
    }
    case 11: {
      const auto& skills = SkillManager::getInstance()->getSkills();
      const auto skill = std::find_if(skills.begin(), skills.end(), [value](SkillData* s) { return s->getSkillId() == value; });
      // The skill has to be in the list with a level above 0. If it is not in the list there is no
      // name to put into the tip, so the refusal stays silent.
      if (skill != skills.end() && (*skill)->getLevel() > 0) return 1;
      if (skill != skills.end()) refuse(formatted("700047", (*skill)->getSkillName()), showTip);
      return 2;
    }
    default: return 0;
  }
}

// Ends the event or moves it on, depending on the stored values. Without a result it just hides
// and tells the opener. Control 1 hides first and then analyses the result; control 2 analyses it
// and redraws the open layer; other values analyse it and leave the layer as it is.
void EventLayer::close()
{
  // A direct result stands for itself: event 4000012 with control 0 becomes result 4000012 with
  // control 1, so the layer hides before the result is analysed.
  if (eventId / kDirectResults >= 1 && clickControl == 0) {
    resultId = eventId;
    clickControl = 1;
  }
  if (resultId == 0) {
    hide();
    if (_closeCallback) _closeCallback();
    return;
  }
  const int result = resultId;
  const int control = clickControl;
  // Cleared before the analysis, because that may send new values through the custom events;
  // clearing afterwards would wipe them out.
  resultId = 0;
  clickControl = 0;
  // Hiding or the callback may drop the last reference, while cell and the rest of this method
  // still need the layer.
  retain();
  if (control == 1) {
    hide();
    if (_closeCallback) _closeCallback();
  }
  VornEventManager::getInstance()->analysisPlotResult(cell, result);
  if (control == 2) Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EventDialogEvents::kRefresh);
  release();
}

void EventLayer::refresh()
{
  // Has to come first, since both the description and the options are built from eventId.
  eventId = resolveEventId();
  if (description) replaceDescription(makeDescription());
  createOrRefreshBottom();
  showDiffusion(banner, kBannerFrame);
  showDiffusion(optionBack, kOptionBackFrame);
}

// Lays a fading copy of the panel's picture over it and blocks the buttons for the half second
// this takes, so a tap cannot hit options that have just been swapped.
void EventLayer::showDiffusion(Sprite* panel, const char* frame)
{
  if (!panel) return;
  buttonsEnabled = false;
  auto* glow = Sprite::createWithSpriteFrameName(frame);
  glow->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
  panel->addChild(glow, 1);
  // The buttons are enabled before RemoveSelf, which takes the glow away along with its actions.
  glow->runAction(Sequence::create(FadeOut::create(kDiffusionSeconds), CallFunc::create([this]() { buttonsEnabled = true; }),
                                   RemoveSelf::create(), nullptr));
}

bool EventLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // Remembered for onTouchEnded(), so a drag that starts on a panel and ends outside does not
  // close the layer.
  if (_isShown) _touchBeganInPanel = isPointInUIs(convertToNodeSpace(touch->getLocation()));
  return true;
}

void EventLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  if (!_isShown || _touchBeganInPanel || isPointInUIs(convertToNodeSpace(touch->getLocation()))) return;
  close();
}

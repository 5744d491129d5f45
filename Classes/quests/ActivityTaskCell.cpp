/*
 * Draws one activity task as a list cell with its text, progress, reward icons and either a seal
 * or a receive button, and reports a tap on that button to the owner. init chooses between two
 * looks by activity type and builds the cell from the record's state at that moment; the cell does
 * not follow later changes of the record. The touch handlers share the tap flag: the start of a
 * touch sets it, a move too far clears it, and the end calls claimCallback if it is still set.
 */
#include "quests/ActivityTaskCell.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "quests/ActivityNewData.h"
#include "quests/TaskRewardIcon.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/io/FileUtils.h"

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

// Types above this value get the server look with a goal sentence, the others the festival look.
constexpr int kServerTaskTypes = 5;
const Color3B kTextColour(50, 36, 2);

// The festival characters by target id.
const char* const kCharacters[] = {nullptr,
                                   "ui_springfestival_character_4.png",
                                   "ui_springfestival_character_5.png",
                                   "ui_springfestival_character_6.png",
                                   "ui_springfestival_character_7.png",
                                   "ui_springfestival_character_2.png",
                                   "ui_springfestival_character_3.png",
                                   "ui_springfestival_character_1.png"};

// The chests a treasure task counts, by target id, with the text of their names.
struct Counter {
  int target;
  int nameText;
};
// 2004 and 2005 share one name, just as ActivityManager lets them count for each other.
constexpr Counter kCounters[] = {{2001, 521229}, {2002, 521230}, {2003, 521226}, {2004, 521227},
                                 {2005, 521227}, {2006, 521231}, {2007, 521228}};
// The currencies a spending task counts (gold 93001, diamonds 93002): no goods, named by their text.
constexpr Counter kCurrencies[] = {{93001, 902006}, {93002, 902007}};

// Searched in this order for a monster target's name.
const char* const kMonsterTables[] = {"monstersAttribute_1.plist",    "monstersAttribute_2.plist", "monstersAttribute_3.plist",
                                      "monstersAttribute_4.plist",    "monstersAttribute_1_dl.plist",
                                      "monstersAttribute_2_dl.plist", "vornEventMonsterAttribute.plist"};

// The pointer leads into the map passed in, so that map must stay alive while the result is used.
// Null when the key is missing or its value is not a map.
const ValueMap* mapAt(const ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

std::string text(const std::string& id) { return LocalString::getLocalString(id); }

// The name of the task's target, or empty when nothing names it.
std::string targetNameOf(int target)
{
  for (const Counter& counter : kCounters) {
    if (counter.target == target) return text(std::to_string(counter.nameText));
  }
  for (const Counter& currency : kCurrencies) {
    if (currency.target == target) return text(std::to_string(currency.nameText));
  }
  // Asked only after the chests and currencies, whose names come from fixed texts, and before the
  // monster tables, which have to be read from files.
  if (GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, target, true, false)) return goods->getName();
  const std::string key = std::to_string(target);
  for (const char* table : kMonsterTables) {
    // Held in a local because the entry found points into it. The first table with the key ends
    // the search, even if that entry has no name.
    const ValueMap monsters = FileUtils::getInstance()->getValueMapFromFile(table);
    if (const ValueMap* monster = mapAt(monsters, key)) {
      const auto name = monster->find("name");
      return name == monster->end() ? std::string() : text(name->second.asString());
    }
  }
  return {};
}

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
  // A null task is refused here, so the code below can use it freely; create then deletes the cell
  // and returns null.
  if (!Node::init() || !forTask) return false;
  // Both sheets must be in the cache before a sprite is created from one of their frame names.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_activity_btn.plist");
  setAnchorPoint(Vec2(0.5f, 0.5f));
  task = forTask;
  claimCallback = std::move(onClaim);
  scrollView = list;
  // Read once; the button and the touch test both rely on this value.
  receivable = task->canReceive();
  serverLook = task->activityType > kServerTaskTypes;
  setContentSize(serverLook ? Size(kServerWidth, kServerHeight) : Size(kFestivalWidth, kFestivalHeight));
  background = Sprite::createWithSpriteFrameName(serverLook ? "ui_activity_list.png" : "ui_springfestival_list.png");
  if (!background) return false;
  background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(background);
  const Size size = background->getContentSize();
  const float y = serverLook ? 82 : 97;
  Label* description = textLabel(task->taskDesc, 0.75f, Vec2(0, 0.5f), Vec2(33, y));
  background->addChild(description);
  if (task->taskTarget == kCharacterTarget) {
    const char* frame = characterFrameOf(task->targetID);
    if (Sprite* character = frame ? Sprite::createWithSpriteFrameName(frame) : nullptr) {
      character->setName("ActivityTaskCharacter");
      // With this anchor x is the figure's left edge. A description ending at 240 leaves it at
      // 255, one ending at 300 moves it to 304.
      character->setAnchorPoint(Vec2(0, 0.5f));
      // A longer description (in German, in Russian) pushes the figure to its end.
      character->setPosition(std::max(255.0f, description->getBoundingBox().getMaxX() + 4), y);
      background->addChild(character);
    }
  }
  // Progress can run past the goal, so it is capped for display: 12 of 10 reads (10/10). The right
  // anchor lets longer numbers grow to the left.
  Label* progress = textLabel("(" + std::to_string(std::min(task->taskValue, task->targetNum)) + "/" + std::to_string(task->targetNum) + ")",
                              0.7f, Vec2(1, 0.5f), Vec2(size.width - 45, y));
  progress->setName("ActivityTaskProgress");
  background->addChild(progress);
  // The icons come one after another.
  const std::vector<std::string> rewards = GameController::split(task->award, ";");
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string reward = rewards[i];
    const Vec2 at(kIconX + kIconStep * static_cast<float>(i), kIconY);
    // Icon i appears after i delays, the first with no wait. Reward and position are captured by
    // value because the loop's locals are gone when the call runs. The action belongs to the cell
    // and stops with it, so the captured this stays valid.
    runAction(Sequence::create(DelayTime::create(kIconDelay * static_cast<float>(i)), CallFunc::create([this, reward, at] {
                                 Node* icon = TaskRewardIcon::create(reward, scrollView);
                                 // A reward without an icon leaves a gap, since the positions of
                                 // the others are already fixed.
                                 if (!icon) return;
                                 icon->setPosition(at);
                                 background->addChild(icon);
                               }),
                               nullptr));
  }
  const Vec2 right(size.width - 80, 38.5f);
  // The collected mark decides first. A task neither collected nor finished shows no seal and no
  // button, and receiveButton stays null, which onTouchBegan checks.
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
  if (serverLook) {
    // initFromTaskData fills no taskDesc, so for a type 6 task the description label is empty and
    // this sentence takes its place at nearly the same spot.
    const std::string goal = goalOf(*task);
    if (!goal.empty()) {
      Label* sentence = textLabel(goal, 0.7f, Vec2(0, 0.5f), Vec2(32, y));
      sentence->setName("ActivityTaskGoal");
      background->addChild(sentence);
    }
  }
  // Without a callback the cell is for display only and listens to no touches.
  if (!claimCallback) return true;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  // Scene graph priority ties the listener to this node and removes it with the node, so the
  // lambdas do not outlive the cell they point to.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Ids 1 to 7 have a frame. Entry 0 is null, and ids outside the table give null too, so init adds
// no figure.
const char* ActivityTaskCell::characterFrameOf(int targetId)
{
  const int count = static_cast<int>(sizeof kCharacters / sizeof kCharacters[0]);
  return targetId > 0 && targetId < count ? kCharacters[targetId] : nullptr;
}

// Looks up the sentence by task kind, then by targeted or not, and fills in the goal count and,
// for a targeted task, the target's name. Any missing step gives an empty string, and init then
// adds no label.
std::string ActivityTaskCell::goalOf(const ActivityNewData& task)
{
  const ValueMap sentences = FileUtils::getInstance()->getValueMapFromFile(kGoalSentences);
  const ValueMap* kind = mapAt(sentences, std::to_string(task.taskKind));
  if (!kind || kind->empty()) return {};
  const ValueMap* sentence = mapAt(*kind, std::to_string(task.isTargeted));
  const auto id = sentence ? sentence->find("languageId") : ValueMap::const_iterator();
  // The null test must come first: without a sentence, id is an empty iterator that may not be
  // compared.
  if (!sentence || id == sentence->end()) return {};
  const std::string format = text(id->second.asString());
  const std::string count = std::to_string(task.targetNum);
  if (task.isTargeted == 0) return SafeFormat::fill(format, {count});
  const std::string name = targetNameOf(task.targetID);
  // A target nobody can name drops the whole sentence instead of showing one with a hole in it.
  return name.empty() ? std::string() : SafeFormat::fill(format, {count, name});
}

// The list's position is in its parent's coordinates, so the parent converts it to world space,
// where touch locations are compared. Without a list, or with one not yet added to a parent, the
// whole window counts as visible.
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
  // The button can be scrolled out of the list's view and still lie under the finger, so a touch
  // outside the visible part is turned down.
  if (!receiveButton || !receivable || !getVisibleRect().containsPoint(touchStart)) return false;
  const Vec2 local = receiveButton->convertToNodeSpace(touchStart);
  // Measured from the button's lower left corner with fixed tap sizes, not the sprite's own size.
  tap = Rect(0, 0, kButtonTapWidth, kButtonTapHeight).containsPoint(local);
  // False leaves the touch to other listeners; the moved and ended calls come only after true.
  return tap;
}

void ActivityTaskCell::onTouchMoved(Touch* touch, Event*)
{
  // The distance is taken from where the touch began. Once the slop is reached the tap is lost,
  // even if the finger returns.
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tap = false;
}

void ActivityTaskCell::onTouchEnded(Touch*, Event*)
{
  if (!tap) return;
  tap = false;
  // The cell does not check the record again; ActivityNewData::getRewardAndView tests canReceive
  // itself, so a repeated claim of a collected task pays nothing.
  if (claimCallback) claimCallback(task);
}

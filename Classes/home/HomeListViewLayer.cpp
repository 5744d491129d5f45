/*
 * Builds a scrolling list of level cards for the house or the stage, all of it in init. The level
 * table, level count and current level come from HomeManager; each level gets a card below the
 * previous one, with a lock drawn over it where isLocked says so. Once the list is fitted, only
 * closing is left: a tap outside the kept area or the back key removes the layer.
 */
#include "home/HomeListViewLayer.h"

#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "ui/BackKey.h"
#include "ui/SafeFormat.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

const Color3B kDescription(116, 96, 60);
const Color3B kLockRed(206, 41, 45);

// Wrap widths of the description and the lock note, in the labels' own units.
constexpr int kDescriptionWidth = 230;
// The labels are scaled afterwards, so at 0.73 the note wraps at about 143 units on the card.
constexpr int kLockNoteWidth = 196;

// Every level of the list has its row with each key read.
std::string rowText(const ValueMap& table, int level, const char* key)
{
  // Rows are keyed by the level number as text. A missing row or key is logged and gives an empty
  // string, so one bad entry doesn't stop the list from being built.
  const auto row = table.find(std::to_string(level));
  // The type is checked first because asValueMap is only valid on a map value.
  if (row == table.end() || row->second.getType() != Value::Type::MAP) {
    cocos2d::log("home: level %d of the level list not found", level);
    return "";
  }
  const ValueMap& values = row->second.asValueMap();
  const auto found = values.find(key);
  if (found == values.end()) {
    cocos2d::log("home: '%s' of level %d of the level list not found", key, level);
    return "";
  }
  return found->second.asString();
}

}  // namespace

HomeListViewLayer* HomeListViewLayer::create(int kind)
{
  auto* layer = new (std::nothrow) HomeListViewLayer();
  if (!layer || !layer->init(kind)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool HomeListViewLayer::init(int kind)
{
  if (!Layer::init()) return false;
  setName("HomeListViewLayer");
  // Its frames, also where a host did not load them.
  for (const char* sheet : {"home_btn_ui.plist", "home_global_ui.plist", "home_stage_ui.plist"}) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _kind = kind;
  const Size win = Director::getInstance()->getWinSize();
  // Added before the panel so that it is drawn beneath it.
  addChild(kit::veil());
  _panel = Sprite::createWithSpriteFrameName("ui_outer_build_tips_bg.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);
  const Size panel = _panel->getContentSize();
  // Chooses between the two kinds for the title, the description and the picture; any kind other
  // than the stage is treated as the house.
  const bool stage = kind == HomeIds::kBuildStage;
  Label* title = kit::label(kit::kTitleFont, kit::text(stage ? 5193137 : 514031), kit::kLight, 1);
  title->setName("ListTitle");
  title->setPosition(panel.width / 2, panel.height - 115);
  _panel->addChild(title);

  Layer* content = nullptr;
  // makeList also sets content, the layer that the cards are added to, so it has to run before the
  // loop.
  _scrollView = kit::makeList(_panel, Size(kViewWidth, kViewHeight), Vec2(panel.width / 2 - kViewWidth / 2, 40), this, content);
  HomeManager* home = HomeManager::getInstance();
  const int count = home->getMaxLevel(kind);
  const int current = home->getLevel(kind);
  const ValueMap table = home->getLevelConfig(kind);
  // Sums the content height: a margin of 14 plus one pitch per card, so five levels give 14 + 5 *
  // 202 = 1024, more than the 658 visible.
  float y = 14;
  for (int level = 1; level <= count; ++level) {
    Sprite* card = Sprite::createWithSpriteFrameName("ui_outer_build_tips_article01.png");
    card->setName("LevelCard");
    card->setTag(level);
    const Size cardSize = card->getContentSize();
    // Cards hang downward from the content's origin at negative y. With a card 190 high, level 1
    // is centred at -(7 + 95) = -102 and level 2 at -304.
    card->setPosition(kViewWidth / 2, -(7 + cardSize.height / 2 + (level - 1) * kPitch));
    content->addChild(card);
    const std::string format = kit::text(rowText(table, level, "des"));
    // The stage text is used as it stands; the house text has three values to fill, in this order:
    // weapon racks shown, equipment racks shown and the level.
    const std::string description =
        stage ? format
              : SafeFormat::fill(format, {rowText(table, level, "weaponShowNum"), rowText(table, level, "equipmentShowNum"), std::to_string(level)});
    Label* des = Label::createWithBMFont(kit::kTextFont, description, TextHAlignment::LEFT, kDescriptionWidth);
    des->setName("LevelDescription");
    des->setColor(kDescription);
    des->setScale(0.7f);
    des->setAnchorPoint(Vec2(0, 1));
    des->setPosition(222, 125);
    card->addChild(des);
    Label* name = kit::label(kit::kTextFont, kit::text(rowText(table, level, "name")), kit::kDark, 0.75f);
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(222, 152);
    card->addChild(name);
    // The level follows a literal 0 in the name, so level 3 of the stage loads
    // "ui_outer_build_stage03.png"; the pattern suits single-digit levels.
    Sprite* picture = Sprite::createWithSpriteFrameName(
        StringUtils::format(stage ? "ui_outer_build_stage0%d.png" : "ui_outer_build_house0%d.png", level));
    picture->setPosition(106, cardSize.height / 2);
    card->addChild(picture);
    // With a current level of 2 out of 5, levels 3 to 5 are locked; once the current level reaches
    // the count, none is.
    if (isLocked(level, current, count)) {
      Sprite* lock = Sprite::createWithSpriteFrameName("ui_outer_build_tips_article02.png");
      lock->setName("Locked");
      lock->setPosition(cardSize.width / 2, cardSize.height / 2);
      card->addChild(lock);
      // The note names the level just below, so the card of level 4 refers to level 3.
      const std::string before = kit::text(rowText(table, level - 1, "name"));
      Label* note = Label::createWithBMFont(kit::kTitleFont, SafeFormat::fill(kit::text(514027), {before}),
                                            TextHAlignment::CENTER, kLockNoteWidth);
      note->setName("LockNote");
      note->setColor(kLockRed);
      note->setScale(0.73f);
      note->setPosition(110, 78);
      card->addChild(note);
    }
    y += kPitch;
  }
  content->setContentSize(Size(kViewWidth, y));
  kit::fitList(_scrollView, content, y, Vec2(0, 1));

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    _tap.begin(touch->getLocation(), true);
    return true;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) { _tap.move(touch->getLocation()); };
  touches->onTouchEnded = [this, win](Touch* touch, Event*) {
    const Vec2 at = _panel->getParent()->convertToNodeSpace(touch->getLocation());
    const Size size = _panel->getContentSize();
    // The top 60 units of the panel are left out: on a panel 800 high the lower 740 keep the list
    // open, and a tap on the strip above closes it.
    const Rect kept(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2, size.width, size.height - 60);
    // end() stands first so that it runs on every release; the other way round, a release inside
    // the kept area would skip it.
    if (_tap.end() && !kept.containsPoint(at)) removeFromParent();
  };
  // The listener is tied to this node and goes away with it, so the captured this is not used
  // after the layer is gone.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  BackKey::bind(this, [this] { removeFromParent(); });
  return true;
}

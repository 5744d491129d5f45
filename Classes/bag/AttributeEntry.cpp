/*
 * Draws one skill as a selectable row with its name, its level and a plus button for raising it.
 * setData fills the row, and setSelected and setLevel both lead to updateUpgradeItem, which
 * decides whether the plus belongs there. showUpgradeItem and hideUpgradeItem then move the level
 * label and fade the plus, with _upgradeItemVisible as the shared record of which state applies.
 * Taps and plus presses go out through callbacks; the row itself changes neither the skill nor the
 * points.
 */
#include "bag/AttributeEntry.h"

#include "data/GameSettings.h"
#include "bag/SkillLayerRules.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include <algorithm>

USING_NS_CC;

namespace {

const Color3B kTextColour(57, 42, 0);
constexpr const char* kLevelTextId = "511094";  // "LV %d" in the player's language

std::string levelText(int level)
{
  return SafeFormat::fill(LocalString::getLocalString(kLevelTextId), {std::to_string(level)});
}

}  // namespace

// Returns an autoreleased entry, or null when init fails.
AttributeEntry* AttributeEntry::create(SkillData* data)
{
  auto* entry = new (std::nothrow) AttributeEntry();
  if (entry && entry->initWithData(data)) {
    entry->autorelease();
    return entry;
  }
  delete entry;
  return nullptr;
}

bool AttributeEntry::initWithData(SkillData* data)
{
  if (!init()) return false;
  setData(data);
  return true;
}

bool AttributeEntry::init()
{
  if (!Node::init()) return false;
  _banner = Sprite::createWithSpriteFrameName("ui_skill_banner_attribute_red.png");
  _banner->setAnchorPoint(Vec2::ZERO);
  addChild(_banner);
  // The banner picture sets the size of the whole row, so it has to be created before the parts
  // placed by it.
  const Size size = _banner->getContentSize();
  setContentSize(size);
  const float h = size.height;

  _selectFrame = Sprite::createWithSpriteFrameName("ui_skill_banner_attribute_select.png");
  _selectFrame->setPosition(size.width / 2, h / 2);
  _selectFrame->setVisible(false);
  addChild(_selectFrame);

  const int language = GameSettings::language();
  _nameLabel = Label::createWithBMFont("font_text_content.fnt", "ATK", TextHAlignment::CENTER);
  _nameLabel->setPosition(kNameX, h / 2);
  _nameLabel->setColor(kTextColour);
  // Languages 5 and 8 get a smaller name.
  _nameLabel->setScale(language == 5 || language == 8 ? 0.65f : 0.85f);
  addChild(_nameLabel);

  auto* normal = Sprite::createWithSpriteFrameName("ui_skill_btn_pluspoint.png");
  auto* pressed = Sprite::createWithSpriteFrameName("ui_skill_btn_pluspoint.png");
  pressed->setScale(1.1f);
  // Both pictures sit in the item by their lower left corner, so the larger one is moved back by
  // half its growth to stay centred: 40 wide becomes 44 and shifts 2 to the left.
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  _upgradeItem = MenuItemSprite::create(normal, pressed, [this](Ref*) {
    if (_upgradeCallback) _upgradeCallback(this);
  });
  _upgradeItem->setName("AttributePlus");
  _upgradeItem->setAnchorPoint(Vec2(0.0f, 0.5f));
  _upgradeItem->setPosition(kLevelX, h / 2);
  _upgradeItem->setVisible(false);
  auto* menu = Menu::create(_upgradeItem, nullptr);
  // The menu is laid exactly over the row, so the plus can use the row's own coordinates.
  menu->ignoreAnchorPointForPosition(false);
  menu->setAnchorPoint(Vec2::ZERO);
  menu->setContentSize(size);
  menu->setPosition(Vec2::ZERO);
  addChild(menu);

  _levelLabel = Label::createWithBMFont("font_text_content.fnt", levelText(1), TextHAlignment::CENTER);
  _levelLabel->setName("AttributeLevel");
  _levelLabel->setScale(0.85f);
  _levelLabel->setColor(kTextColour);
  _levelLabel->setPosition(kLevelX, h / 2);
  addChild(_levelLabel);

  // The menu is a child of the row and is offered touches first, so a press on the visible plus
  // does not also select the row.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return containsWorldPoint(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { tapAt(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Both corners are converted through the parent, so its position and scale count. A row without a
// parent is never hit.
bool AttributeEntry::containsWorldPoint(const Vec2& worldPoint) const
{
  if (!getParent()) return false;
  const Rect box = getBoundingBox();
  const Vec2 origin = getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y).containsPoint(worldPoint);
}

void AttributeEntry::tapAt(const Vec2& worldPoint)
{
  // Checked again at the end of the touch, so a finger that slid off the row selects nothing.
  if (containsWorldPoint(worldPoint) && _selectCallback) _selectCallback(this);
}

void AttributeEntry::setData(SkillData* data)
{
  _data = data;
  // Null clears the pointer but leaves the name, level and banner as they were.
  if (!data) return;
  setSkillName(data->getSkillName());
  setLevel(data->getLevel(), data->getMaxLevel());
  // Kind 10 is red and kind 20 blue; another kind, or a frame missing from the cache, keeps the
  // present banner.
  const char* frame = data->getKind() == 10 ? "ui_skill_banner_attribute_red.png"
                      : data->getKind() == 20 ? "ui_skill_banner_attribute_blue.png"
                                              : nullptr;
  if (frame) {
    if (SpriteFrame* sprite = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) _banner->setSpriteFrame(sprite);
  }
}

void AttributeEntry::setSkillName(const std::string& name) { _nameLabel->setString(name); }

void AttributeEntry::setLevel(int level, int maxLevel)
{
  _level = level;
  _maxLevel = maxLevel;
  updateLevelLabel();
}

void AttributeEntry::updateLevelLabel()
{
  _levelLabel->setString(levelText(_level));
  // Placed directly for the current state; the call below may then start a slide if the new level
  // changes whether the plus is due.
  _levelLabel->setPosition(_upgradeItemVisible ? levelWithPlusX() : kLevelX, getContentSize().height / 2);
  updateUpgradeItem(_selected);
}

// With the plus shown the level stands at its place left of it; words wide enough to reach the
// plus there stand clear of it instead.
float AttributeEntry::levelWithPlusX() const
{
  const float halfWidth = _levelLabel->getContentSize().width * _levelLabel->getScaleX() / 2;
  // The label is centred on its x, so half its scaled width is taken off to keep its right edge at
  // least kPlusGap short of the plus.
  return std::min(kLevelWithPlusX, kLevelX - kPlusGap - halfWidth);
}

void AttributeEntry::setSelected(bool selected)
{
  if (selected == _selected) return;
  _selected = selected;
  _selectFrame->setVisible(selected);
  // During a fight the frame follows the selection, but the plus is left as it is.
  if (!SkillLayerRules::heroFighting()) updateUpgradeItem(selected);
}

void AttributeEntry::updateUpgradeItem(bool selected)
{
  // All three must hold: at level 5 of 5 the plus goes even with points left, and spending the
  // last point hides it at the next level update.
  if (selected && _level < _maxLevel && SkillManager::getInstance()->getSkillPoints() > 0) {
    showUpgradeItem();
  } else {
    hideUpgradeItem();
  }
}

void AttributeEntry::showUpgradeItem()
{
  if (_upgradeItemVisible) return;
  // Set at the start of the slide, not at its end, so a repeated call during the animation does
  // not restart it.
  _upgradeItemVisible = true;
  const float h = getContentSize().height;
  // A hide still running would hide the plus again after it shows.
  stopActionByTag(kSlideTag);
  _upgradeItem->stopAllActions();
  _levelLabel->stopAllActions();
  _upgradeItem->setPosition(kLevelX, h / 2);
  _upgradeItem->setVisible(true);
  _upgradeItem->setOpacity(0);
  Label* level = _levelLabel;
  MenuItemSprite* plus = _upgradeItem;
  // The level moves aside first and the plus fades in after it, so they do not overlap. The row
  // runs the whole sequence, which lets one tag stop both parts.
  Action* slide = Sequence::create(TargetedAction::create(level, MoveTo::create(kSlideTime, Vec2(levelWithPlusX(), h / 2))),
                                   TargetedAction::create(plus, FadeIn::create(kSlideTime)), nullptr);
  slide->setTag(kSlideTag);
  runAction(slide);
}

void AttributeEntry::hideUpgradeItem()
{
  if (!_upgradeItemVisible) return;
  _upgradeItemVisible = false;
  const float h = getContentSize().height;
  stopActionByTag(kSlideTag);
  _upgradeItem->stopAllActions();
  _levelLabel->stopAllActions();
  Label* level = _levelLabel;
  MenuItemSprite* plus = _upgradeItem;
  // The reverse order: the plus fades, then the level moves back into its place. Hide is needed
  // besides the fade, because a menu item that is merely transparent still takes touches.
  Action* slide = Sequence::create(TargetedAction::create(plus, FadeOut::create(kSlideTime)),
                                   TargetedAction::create(plus, Hide::create()),
                                   TargetedAction::create(level, MoveTo::create(kSlideTime, Vec2(kLevelX, h / 2))), nullptr);
  slide->setTag(kSlideTag);
  runAction(slide);
}

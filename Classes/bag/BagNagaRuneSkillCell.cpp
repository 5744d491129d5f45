/*
 * Draws one square skill cell with its rune badge, lock and check frame, and turns a short touch
 * on it into the select callback. init builds the children and fixes the locked look from the
 * record, setSkillData later changes the rune, and setSelected shows the check frame. The three
 * touch methods share _tap and _touchStart, which each new touch sets again.
 */
#include "bag/BagNagaRuneSkillCell.h"

#include "ui/FilterSprite.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillData.h"

USING_NS_CC;

namespace {

constexpr const char* kNoRune = "icon_rune_none.png";

void setFrame(FilterSprite* sprite, const std::string& name)
{
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  sprite->setSpriteFrame(frame ? frame : Sprite::createWithSpriteFrameName(name)->getSpriteFrame());
}

}  // namespace

BagNagaRuneSkillCell::BagNagaRuneSkillCell()
{
  setContentSize(Size(kSize, kSize));
  setAnchorPoint(Vec2::ZERO);
  for (const char* sheet : {"race_skill.plist", "general_ui_symbol.plist", "general_ui_unknownItemPanel.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

BagNagaRuneSkillCell* BagNagaRuneSkillCell::create(NagaSkillData* skill)
{
  auto* cell = new (std::nothrow) BagNagaRuneSkillCell();
  if (!cell) return nullptr;
  cell->init(skill);
  cell->autorelease();
  return cell;
}

bool BagNagaRuneSkillCell::init(NagaSkillData* skill)
{
  Node::init();
  _skill = skill;
  const Vec2 centre(kSize / 2, kSize / 2);
  auto* frame = Sprite::createWithSpriteFrameName("ui_race_skill_bg_09.png");
  frame->setPosition(centre);
  frame->setScale(0.9f);
  addChild(frame);
  _skillIcon = FilterSprite::create();
  _skillIcon->setScale(0.96f);
  if (skill) setFrame(_skillIcon, skill->icon);
  _skillIcon->setPosition(centre);
  addChild(_skillIcon);
  _checkFrame = Sprite::createWithSpriteFrameName("ui_rune_checkbox.png");
  _checkFrame->setPosition(centre);
  _checkFrame->setVisible(false);
  addChild(_checkFrame);
  _runeIcon = FilterSprite::create();
  _runeIcon->setScale(0.6f);
  setFrame(_runeIcon, skill && !skill->runeIcon.empty() ? skill->runeIcon : std::string(kNoRune));
  _runeIcon->setPosition(centre + Vec2(22.0f, -22.0f));
  addChild(_runeIcon);
  _lock = Sprite::createWithSpriteFrameName("ui_general_lock.png");
  _lock->setPosition(centre);
  addChild(_lock);
  // A null record counts as inactive, so the cell is grey and locked.
  const bool active = skill && skill->active;
  SkillLayerRules::setGrey(_skillIcon, !active);
  SkillLayerRules::setGrey(_runeIcon, !active);
  _lock->setVisible(!active);
  setSkillData(skill);

  // Not swallowed: the page view under the strip must still get its swipes.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch->getLocation()); };
  listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation()); };
  // The listener is bound to this node and is removed with it, so the lambdas can hold a plain
  // this.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void BagNagaRuneSkillCell::setSkillData(NagaSkillData* skill)
{
  _skill = skill;
  // Only the rune follows a new record; the skill icon, the grey and the lock keep what init gave
  // them. A null record leaves the badge as it is.
  if (!_runeIcon || !skill) return;
  const std::string rune = skill->runeIcon.empty() ? std::string(kNoRune) : skill->runeIcon;
  setFrame(_runeIcon, rune);
  _runeIcon->setVisible(rune != kNoRune);
}

void BagNagaRuneSkillCell::setSelected(bool selected)
{
  if (_checkFrame) _checkFrame->setVisible(selected);
}

bool BagNagaRuneSkillCell::containsWorldPoint(const Vec2& point) const
{
  if (!getParent()) return false;
  const Rect box = getBoundingBox();
  // Converting both corners lets the parent's scale count in the size of the area; a rotated
  // parent would not be matched.
  const Vec2 origin = getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y).containsPoint(point);
}

bool BagNagaRuneSkillCell::touchBegan(const Vec2& point)
{
  _tap = true;
  _touchStart = point;
  // Only a touch that begins on the cell is claimed, and only a claimed touch gets the moved and
  // ended calls.
  return containsWorldPoint(point);
}

void BagNagaRuneSkillCell::touchMoved(const Vec2& point)
{
  // The distance is taken from the start, and a lost tap does not come back: moving 12 away and
  // returning selects nothing.
  if (point.distance(_touchStart) >= 10.0f) _tap = false;
}

void BagNagaRuneSkillCell::touchEnded(const Vec2& point)
{
  // A touch near the edge can leave the cell in under 10 units, so the end point is tested as
  // well.
  if (_tap && containsWorldPoint(point) && _selectCallback) _selectCallback();
}

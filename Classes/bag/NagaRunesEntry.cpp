/*
 * Draws one rune stone and reports a tap on it through a callback. Creation loads the sprite
 * sheet, builds the nodes and touch listener, then fills icon, name and level from the rune. A tap
 * does not select the stone here: the callback runs, and the look changes when the owner calls
 * setSelected().
 */
#include "bag/NagaRunesEntry.h"

#include "bag/SkillLayerRules.h"
#include "battle/RunesData.h"

USING_NS_CC;

namespace {

constexpr const char* kStone = "ui_rune_stone_bg.png";
// The selected stone's frame name has a blank before "_1".
constexpr const char* kSelectedStone = "ui_rune_stone_bg _1.png";

}  // namespace

NagaRunesEntry::NagaRunesEntry() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist"); }

NagaRunesEntry* NagaRunesEntry::create(RunesData* rune)
{
  // The constructor loads the sheet before init() asks for its frames by name.
  auto* entry = new (std::nothrow) NagaRunesEntry();
  if (entry && entry->initWithData(rune)) {
    entry->autorelease();
    return entry;
  }
  delete entry;
  return nullptr;
}

bool NagaRunesEntry::initWithData(RunesData* rune)
{
  if (!init()) return false;
  // Must follow init(), because setData() writes to the icon and labels made there.
  setData(rune);
  return true;
}

bool NagaRunesEntry::init()
{
  if (!Node::init()) return false;
  _stoneFrame = kStone;
  _stone = Sprite::createWithSpriteFrameName(kStone);
  const Size size = _stone->getContentSize();
  setContentSize(size);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _stone->setPosition(size.width / 2, size.height / 2);
  addChild(_stone);
  _icon = Sprite::createWithSpriteFrameName("icon_rune_none.png");
  _icon->setScale(0.7f);
  _icon->setPosition(size.width / 2, size.height / 2);
  _stone->addChild(_icon);
  _levelLabel = Label::createWithBMFont("font_title.fnt", "", TextHAlignment::RIGHT);
  _levelLabel->setScale(0.55f);
  _levelLabel->setColor(Color3B(248, 239, 205));
  _levelLabel->setAnchorPoint(Vec2(1.0f, 0.0f));
  // The level mark is anchored at its right edge, so it overhangs the stone by 10 points.
  _levelLabel->setPosition(size.width + 10.0f, 0.0f);
  _stone->addChild(_levelLabel, 1);
  _nameLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER, 100);
  _nameLabel->setScale(0.55f);
  _nameLabel->setColor(Color3B(57, 42, 0));
  _nameLabel->setAnchorPoint(Vec2(0.5f, 0.0f));
  _nameLabel->setPosition(size.width / 2, size.height + 6.0f);
  addChild(_nameLabel);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return containsWorldPoint(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { tapAt(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Converts two opposite corners of the stone to world space, so scaling by parents counts: a
// 100-point stone under a 0.5 scale is tested as 50 points. The name above lies outside the box.
// The result is exact while the ancestors merely move or positively scale the entry.
bool NagaRunesEntry::containsWorldPoint(const Vec2& point) const
{
  const Rect box = _stone->getBoundingBox();
  const Vec2 origin = convertToWorldSpace(box.origin);
  const Vec2 corner = convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y).containsPoint(point);
}

void NagaRunesEntry::tapAt(const Vec2& worldPoint)
{
  // The release point is tested again, so sliding off the stone cancels the tap.
  if (containsWorldPoint(worldPoint) && !_selected && _selectCallback) _selectCallback();
}

void NagaRunesEntry::setData(RunesData* rune)
{
  _rune = rune;
  if (!rune) return;
  const std::string frame = SkillLayerRules::runeFrame(rune->getIcon(), rune->getLevel() < 1);
  if (SpriteFrame* icon = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
    _icon->setSpriteFrame(icon);
  } else {
    _icon->setSpriteFrame(Sprite::createWithSpriteFrameName(frame)->getSpriteFrame());
  }
  // RunesData keeps its name already in the player's language.
  setRuneName(rune->getRuneName());
  // Level 4 shows "+3"; level 1 or lower writes nothing here.
  if (rune->getLevel() > 1) _levelLabel->setString("+" + std::to_string(rune->getLevel() - 1));
}

void NagaRunesEntry::setRuneName(const std::string& name) { _nameLabel->setString(name); }

void NagaRunesEntry::setSelected(bool selected)
{
  if (selected == _selected) return;
  _selected = selected;
  // The wanted frame name is recorded even if the cache lacks that frame.
  _stoneFrame = selected ? kSelectedStone : kStone;
  if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(_stoneFrame)) _stone->setSpriteFrame(frame);
}

/*
 * Shows a rune as a stone with icon, level mark and name, and hands itself to a callback when
 * tapped while unselected. create() builds the nodes first and then applies the rune; setData()
 * can be called again to show another rune or none. The owner changes the selected look through
 * setSelected(), which does not run the callback.
 */
#include "bag/RunesEntry.h"

#include "battle/RunesData.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

const Color3B kDarkBrown(57, 42, 0);
const Color3B kCream(248, 239, 205);
constexpr const char* kStone = "ui_rune_stone_bg.png";
constexpr const char* kStoneSelected = "ui_rune_stone_bg _1.png";

}  // namespace

RunesEntry::RunesEntry() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist"); }

RunesEntry* RunesEntry::create(RunesData* rune)
{
  auto* entry = new (std::nothrow) RunesEntry();
  if (!entry || !entry->init()) {
    delete entry;
    return nullptr;
  }
  // Needs the nodes from init(); a null rune is allowed and gives an empty stone.
  entry->setData(rune);
  entry->autorelease();
  return entry;
}

std::string RunesEntry::iconFrame(const RunesData* rune)
{
  if (!rune) return "icon_rune_none.png";
  // The table names icons with or without the extension.
  std::string base = rune->getIcon();
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  // Below level 1 the locked picture is used: "fire.png" at level 0 becomes "fire_locked.png", and
  // at level 1 "fire.png".
  return base + (rune->getLevel() < 1 ? "_locked.png" : ".png");
}

// Level 3 gives "+2"; level 1 and below give an empty string, which clears an old mark.
std::string RunesEntry::levelMark(int level) { return level > 1 ? "+" + std::to_string(level - 1) : std::string(); }

bool RunesEntry::init()
{
  if (!Node::init()) return false;
  _background = Sprite::createWithSpriteFrameName(kStone);
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);

  _icon = Sprite::createWithSpriteFrameName("icon_rune_none.png");
  _icon->setScale(0.7f);
  _icon->setPosition(size.width / 2, size.height / 2);
  _background->addChild(_icon);

  _levelLabel = Label::createWithBMFont("font_title.fnt", "");
  _levelLabel->setScale(0.55f);
  _levelLabel->setColor(kCream);
  _levelLabel->setAnchorPoint(Vec2(1, 0));
  _levelLabel->setPosition(size.width + 10, 0);
  _background->addChild(_levelLabel);

  // The wrap width applies before scaling, so dividing by 0.55 makes lines wrap at about 100
  // points on screen.
  _nameLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER, 100 / 0.55f);
  _nameLabel->setScale(0.55f);
  _nameLabel->setColor(kDarkBrown);
  _nameLabel->setAnchorPoint(Vec2(0.5f, 0));
  _nameLabel->setPosition(size.width / 2, size.height + 6);
  addChild(_nameLabel);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    // The bounding box is in the parent's space, so the touch is converted there. It has the
    // stone's size, which leaves the name above untappable.
    return getParent() && getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (!getParent() || !getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) return;
    // Passing the entry lets one callback serve several stones.
    if (!_selected && _onSelect) _onSelect(this);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void RunesEntry::setData(RunesData* rune)
{
  _rune = rune;
  _icon->setSpriteFrame(iconFrame(rune));
  // The rune's name is used as a text key and looked up here.
  _nameLabel->setString(rune ? LocalString::getLocalString(rune->getRuneName()) : std::string());
  _levelLabel->setString(rune ? levelMark(rune->getLevel()) : std::string());
}

void RunesEntry::setSelected(bool selected)
{
  // An unchanged state returns early, so the frame is not set again.
  if (_selected == selected) return;
  _selected = selected;
  _background->setSpriteFrame(selected ? kStoneSelected : kStone);
}

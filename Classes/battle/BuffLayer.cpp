/*
 * Draws the hero's buffs as icons in an upper and a lower row, with skill effects placed in the
 * same grid. An icon carries its buff id as node tag, which is how later updates and removals find
 * it, while _shown keeps the order in which icons fill the cells. Adding or removing something
 * reruns a layout pass that computes positions from that order. A touch in the band below the
 * bar's position opens the tips layer when a hero buff has an icon.
 */
#include "battle/BuffLayer.h"

#include "battle/BuffData.h"
#include "battle/BuffTipsLayer.h"
#include "battle/SkillEffect.h"
#include "battle/VornBuffManager.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr float kLowerRowStart = -20.0f;
// The touch area has its own height because the content height can be 0, as it is for the bar made
// in showBuffBar.
constexpr float kTouchBand = 200.0f;
constexpr int kTipsZOrder = 1000;

}  // namespace

// The returned bar is autoreleased, so the caller has to retain it or add it to a parent to keep
// it.
BuffLayer* BuffLayer::create(const Size& size, int kind)
{
  auto* bar = new (std::nothrow) BuffLayer();
  if (!bar) return nullptr;
  bar->_upperRow = Node::create();
  bar->_lowerRow = Node::create();
  bar->_upperRow->setAnchorPoint(Vec2(0.0f, 1.0f));
  bar->_lowerRow->setAnchorPoint(Vec2(0.0f, 1.0f));
  bar->_lowerRow->setPosition(0.0f, kLowerRowStart);
  // Fills the shared frame cache, in which addBuffIcon looks up icons by frame name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_effect.plist");
  bar->addChild(bar->_upperRow);
  bar->addChild(bar->_lowerRow);
  bar->autorelease();
  bar->setContentSize(size);
  bar->_kind = kind;

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [bar](Touch* touch, Event* event) { return bar->onTouchBegan(touch, event); };
  listener->onTouchEnded = [bar](Touch* touch, Event* event) { bar->onTouchEnded(touch, event); };
  // Scene graph priority ties the listener to bar and removes it with the node, so the raw pointer
  // captured in the lambdas does not outlive the bar.
  bar->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, bar);
  return bar;
}

BuffLayer::~BuffLayer()
{
  // The rows still exist here, since child nodes are let go in the Node destructor, which runs
  // after this body. The vectors hold their own references, so an effect outlives its removal
  // until clear.
  for (SkillEffect* effect : _upperEffects) effect->removeFromParent();
  for (SkillEffect* effect : _lowerEffects) effect->removeFromParent();
  _upperEffects.clear();
  _lowerEffects.clear();
  _shown.clear();
}

int BuffLayer::cellsPerRow() const
{
  const int cells = static_cast<int>(getContentSize().width / kCellWidth);
  // A bar narrower than one cell still gets one column; the layout passes divide by this number,
  // so it must not be 0.
  return cells == 0 ? 1 : cells;
}

Node* BuffLayer::findIcon(int buffId) const
{
  if (Node* icon = _upperRow->getChildByTag(buffId)) return icon;
  return _lowerRow->getChildByTag(buffId);
}

void BuffLayer::addBuffIcon(const BuffData* buff)
{
  if (!buff || buff->id == kHiddenBuff) return;
  for (const ShownBuff& shown : _shown) {
    if (shown.id == buff->id) return;
  }
  if (buff->is_icon == 0) return;
  Sprite* icon = Sprite::createWithSpriteFrameName(buff->icon);
  icon->setScale(kIconScale);
  (buff->updown == 0 ? _upperRow : _lowerRow)->addChild(icon);
  icon->setTag(buff->id);
  // Only stacking buffs get a counter. updateBuffIcon finds it by kCounterName and does nothing
  // for icons without one.
  if (buff->stacking_time > 0) {
    Label* counter = Label::createWithBMFont("font-gaming.fnt", std::to_string(buff->stackCount), TextHAlignment::LEFT);
    counter->setAdditionalKerning(1.0f);
    const Size size = icon->getContentSize();
    counter->setPosition(0.4f * kIconScale * size.width, 0.4f * kIconScale * size.height);
    counter->setName(kCounterName);
    icon->addChild(counter);
  }
  // Must come before the layout calls, which place only icons listed in _shown.
  _shown.push_back({buff->id, buff->is_icon});
  layoutIcons();
  // Both passes position lower row icons, so the one that runs last decides where they stand.
  layoutLowerRow();
}

void BuffLayer::updateBuffIcon(const BuffData* buff)
{
  if (!buff) return;
  Node* icon = findIcon(buff->id);
  if (!icon) return;
  if (auto* counter = dynamic_cast<Label*>(icon->getChildByName(kCounterName))) {
    counter->setString(std::to_string(buff->stackCount));
  }
}

void BuffLayer::removeBuffIcon(int buffId)
{
  if (buffId == 0) return;
  Node* icon = findIcon(buffId);
  if (!icon) return;
  icon->removeFromParent();
  const auto found = std::find_if(_shown.begin(), _shown.end(), [buffId](const ShownBuff& s) { return s.id == buffId; });
  if (found != _shown.end()) _shown.erase(found);
  // Cells follow the index in _shown, so the gap closes: with three icons in the upper row,
  // removing the second moves the third from cell 2 to cell 1.
  layoutIcons();
}

void BuffLayer::refreshIcons()
{
  _upperRow->removeAllChildren();
  _lowerRow->removeAllChildren();
  // Without this, the duplicate check in addBuffIcon would turn away buffs that were shown before.
  _shown.clear();
  const VornBuffManager::BuffList buffs = VornBuffManager::getInstance()->getHeroBuffs();
  for (const BuffPtr& buff : buffs) addBuffIcon(buff.get());
}

void BuffLayer::addSkillEffect(SkillEffect* effect)
{
  if (!effect || !effect->getEffectData()) return;
  // Type 1 goes to the lower row and type 2 to the upper; an effect of another type is not added
  // at all.
  const int type = effect->getEffectData()->getBuffType();
  if (type == 1) {
    _lowerRow->addChild(effect);
    _lowerEffects.pushBack(effect);
    layoutLowerRow();
  } else if (type == 2) {
    _upperRow->addChild(effect);
    _upperEffects.pushBack(effect);
    layoutIcons();
  }
}

void BuffLayer::removeSkillEffect(SkillEffect* effect)
{
  if (!effect || !effect->getEffectData()) return;
  const int type = effect->getEffectData()->getBuffType();
  if (type == 1) {
    // The type is read again here, so it must not change while the effect is shown. The vector's
    // reference keeps an added effect alive through removeFromParent, which is why the erase comes
    // second.
    effect->removeFromParent();
    _lowerEffects.eraseObject(effect);
    layoutLowerRow();
  } else if (type == 2) {
    effect->removeFromParent();
    _upperEffects.eraseObject(effect);
    layoutIcons();
  }
}

void BuffLayer::layoutIcons()
{
  const int cells = cellsPerRow();
  const float width = getContentSize().width;
  int upper = 0;
  int lower = 0;
  for (const ShownBuff& shown : _shown) {
    if (shown.id == kHiddenBuff || shown.isIcon == 0) continue;
    const bool inUpper = _upperRow->getChildByTag(shown.id) != nullptr;
    const int n = inUpper ? upper++ : lower++;
    Node* icon = (inUpper ? _upperRow : _lowerRow)->getChildByTag(shown.id);
    if (!icon) continue;
    // With 4 cells per row, n = 5 gives column 1 and row 1. The division is done on integers
    // before the cast, so the row is a whole number.
    const float c = static_cast<float>(n % cells);
    const float r = static_cast<float>(n / cells);
    // Here columns count from the right edge, so cell 0 is the rightmost one.
    if (_kind == kRightAligned) {
      icon->setPosition(width - (c + 0.5f) * kCellWidth, -(r + 0.5f) * kCellHeight);
    } else {
      icon->setPosition((c + 0.5f) * kCellWidth, (inUpper ? 0.0f : 8.0f) - (r + 0.7f) * kCellHeight);
    }
  }
  if (_kind != kRightAligned) {
    for (SkillEffect* effect : _upperEffects) {
      // Continues the count of the icons, so effects take the cells after them: with 3 upper
      // icons, the first effect gets cell 3.
      const int n = effect->getEffectData()->getBuffType() == 2 ? upper++ : lower++;
      effect->setPosition((static_cast<float>(n % cells) + 0.5f) * kCellWidth,
                          -(static_cast<float>(n / cells) + 0.7f) * kCellHeight);
    }
  }
  if (lower > 0) {
    // The lower row moves down by 0.7 of a cell height for each full line above it. With 4 cells
    // per row, 3 upper entries leave it at -20, and 4 move it one step. The cast drops the
    // fraction to land on a whole coordinate.
    const float y = -kCellHeight * static_cast<float>(upper / cells) * 0.7f + kLowerRowStart;
    _lowerRow->setPosition(0.0f, static_cast<float>(static_cast<int>(y)));
  }
}

void BuffLayer::layoutLowerRow()
{
  const int cells = cellsPerRow();
  int n = cells;
  for (const ShownBuff& shown : _shown) {
    if (shown.id == kHiddenBuff) continue;
    Node* icon = _lowerRow->getChildByTag(shown.id);
    if (!icon) continue;
    icon->setPosition((static_cast<float>(n % cells) + 0.5f) * kCellWidth,
                      8.0f - (static_cast<float>(n / cells) + 0.5f) * kCellHeight);
    ++n;
  }
  for (SkillEffect* effect : _lowerEffects) {
    effect->setPosition((static_cast<float>(n % cells) + 0.5f) * kCellWidth,
                        -(static_cast<float>(n / cells) + 0.5f) * kCellHeight);
    ++n;
  }
}

bool BuffLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  const Vec2 at = touch->getLocation();
  // The band hangs down from the bar's position: at (260, 640) with width 200 it covers x 260 to
  // 460 and y 440 to 640. Touches come in world coordinates and the position is relative to the
  // parent, so the two match only while the parent sits unscaled at the origin.
  const Rect band(getPositionX(), getPositionY() - kTouchBand, getContentSize().width, kTouchBand);
  if (!band.containsPoint(at)) return false;
  const VornBuffManager::BuffList buffs = VornBuffManager::getInstance()->getHeroBuffs();
  const bool anyIcon = std::any_of(buffs.begin(), buffs.end(), [](const BuffPtr& b) { return b && b->is_icon != 0; });
  if (anyIcon && getParent()) getParent()->addChild(BuffTipsLayer::create(), kTipsZOrder);
  // The touch is claimed, and swallowed from listeners behind the bar, even when no tips layer was
  // opened.
  return true;
}

// Lifting the finger changes nothing here; the tips layer opened in onTouchBegan is not closed by
// the bar.
void BuffLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

/*
 * Shows one story chapter as a banner that can open into a row per page. initView builds the
 * banner, title, new mark and page rows once; setExpanded then slides the rows out or back in.
 * _expanded flips at the start of a slide and _animating is cleared at its end, so the layout size
 * already describes the target state while the rows still move. Taps on the banner are passed to
 * the touch handler, which decides what to do with them.
 */
#include "bag/MainTitleEntry.h"

#include "bag/DocumentStorySource.h"
#include "bag/SubTitleEntry.h"
#include "data/GameSettings.h"

USING_NS_CC;

namespace {

const Color3B kTitleColour(57, 42, 0);
constexpr int kSimplifiedChinese = 1;
constexpr int kGerman = 5;
constexpr int kRussian = 8;

}  // namespace

// A null chapter makes init fail, and the caller gets nullptr.
MainTitleEntry* MainTitleEntry::create(DocumentChapter* chapter)
{
  auto* row = new (std::nothrow) MainTitleEntry();
  if (!row || !row->init(chapter)) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

bool MainTitleEntry::init(DocumentChapter* chapter)
{
  if (!chapter || !Node::init()) return false;
  // A plain pointer that this row does not own, so the chapter has to outlive it.
  _chapter = chapter;
  initView();
  return true;
}

void MainTitleEntry::initView()
{
  setCascadeOpacityEnabled(true);
  const bool comic = _chapter->kind == DocumentChapter::Kind::Comic;
  const char* frame = comic ? "ui_story_banner_comic.png"
                            : (_chapter->mainQuest ? "ui_story_banner_mainquest.png" : "ui_story_banner_secondquest.png");
  _banner = Sprite::createWithSpriteFrameName(frame);
  const Size size = _banner->getContentSize();
  setContentSize(size);
  if (comic) {
    Sprite* overlay = Sprite::createWithSpriteFrameName("ui_story_banner_comic1.png");
    overlay->setPosition(size.width / 2, size.height / 2 + 1.5f);
    _banner->addChild(overlay);
  }
  // Anchored at its top centre, so the banner hangs from the upper edge of the row.
  _banner->setAnchorPoint(Vec2(0.5f, 1));
  _banner->setPosition(size.width / 2, size.height);
  addChild(_banner, 1);

  _titleLabel = Label::createWithBMFont("font_text_content.fnt", _chapter->isNothingCollected() ? kUnknown : _chapter->title,
                                        TextHAlignment::CENTER);
  _titleLabel->setColor(kTitleColour);
  _titleLabel->setPosition(size.width / 2, size.height / 2);
  _banner->addChild(_titleLabel);
  const int language = GameSettings::language();
  // Titles in these two languages start at 0.9 and shrink further if still too wide: 500 points at
  // 0.9 become 0.9 * 410 / 500 = 0.738, exactly 410 wide.
  if (language == kGerman || language == kRussian) {
    _titleLabel->setScale(0.9f);
    const float width = _titleLabel->getBoundingBox().size.width;
    if (width > kLongTitleWidth) _titleLabel->setScale(0.9f * kLongTitleWidth / width);
  }

  _newMark = Sprite::createWithSpriteFrameName(language == kSimplifiedChinese ? "ui_story_icon_new_cn.png" : "ui_story_icon_new.png");
  _newMark->setPosition(size.width - _newMark->getContentSize().width / 2, size.height / 2);
  _newMark->setVisible(_chapter->hasNewPage());
  _banner->addChild(_newMark);

  for (size_t i = 0; i < _chapter->pages.size(); ++i) {
    // Page rows are created here but not added as children. _subTitles keeps them alive while they
    // are folded in, and expand attaches them.
    if (SubTitleEntry* sub = SubTitleEntry::create(_chapter, static_cast<int>(i))) _subTitles.pushBack(sub);
  }

  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so a list beneath can still receive them for scrolling.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return isTouchOn(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    // Checked again at the end, so a finger that slid off the banner does not count as a tap.
    if (isTouchOn(touch->getLocation()) && _touchHandler) _touchHandler(this);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

// Tests the banner's area alone; the opened page rows below it are not part of it.
bool MainTitleEntry::isTouchOn(const Vec2& world) const
{
  const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, _banner->getContentSize()), _banner->getNodeToWorldAffineTransform());
  return box.containsPoint(world);
}

Size MainTitleEntry::getExpandedSize() const
{
  int height = static_cast<int>(_banner->getContentSize().height);
  // Each row adds its height and one gap: a banner of 80 with two rows of 50 gives 80 + 66 + 66 =
  // 212. Fractions are cut off at each step.
  for (SubTitleEntry* sub : _subTitles) height = static_cast<int>(height + static_cast<int>(sub->getContentSize().height) + kSubGap);
  return Size(static_cast<int>(getContentSize().width), height);
}

Size MainTitleEntry::getLayoutSize() const { return _expanded ? getExpandedSize() : getContentSize(); }

void MainTitleEntry::setExpanded(bool expanded)
{
  // Refusing calls during a slide keeps expand from adding rows that still have a parent.
  if (_animating || _expanded == expanded) return;
  _expanded = expanded;
  if (expanded) expand();
  else shrink();
}

void MainTitleEntry::expand()
{
  _animating = true;
  cocos2d::log("expanding entry at index %d", getTag() - kFirstRowTag);
  const Size size = getContentSize();
  // The row is as tall as its banner, so this is -16, one gap below the lower edge. Rows 50 tall
  // then end up with their tops at -16 and -82.
  const float y0 = static_cast<int>(size.height - _banner->getContentSize().height - kSubGap);
  const Vec2 start(size.width * 0.5f, y0);
  float y = y0;
  Vector<FiniteTimeAction*> moves;
  for (SubTitleEntry* sub : _subTitles) {
    sub->setAnchorPoint(Vec2(0.5f, 1));
    sub->setPosition(start);
    sub->setOpacity(0);
    // Added below the banner's z-order of 1, so the rows slide out from behind it.
    addChild(sub);
    moves.pushBack(TargetedAction::create(
        sub, Spawn::create(MoveTo::create(kSlideSeconds, Vec2(start.x, y)), FadeIn::create(kSlideSeconds), nullptr)));
    y = static_cast<int>(y - kSubGap - sub->getContentSize().height);
  }
  // Without pages no callback would run to clear the flag, so it is cleared here.
  if (moves.empty()) {
    _animating = false;
    return;
  }
  runAction(Sequence::create(Spawn::create(moves), CallFunc::create([this] { _animating = false; }), nullptr));
}

// The reverse of expand: the rows move back to the first position while fading, then detach.
void MainTitleEntry::shrink()
{
  _animating = true;
  cocos2d::log("shrinking entry at index %d", getTag() - kFirstRowTag);
  const Size size = getContentSize();
  const Vec2 slot(size.width * 0.5f, size.height - _banner->getContentSize().height - kSubGap);
  Vector<FiniteTimeAction*> moves;
  for (SubTitleEntry* sub : _subTitles) {
    // Rows that are not attached have nothing to slide back.
    if (!sub->getParent()) continue;
    moves.pushBack(TargetedAction::create(
        sub, Sequence::create(Spawn::create(MoveTo::create(kSlideSeconds, slot), FadeOut::create(kSlideSeconds), nullptr),
                              RemoveSelf::create(), nullptr)));
  }
  if (moves.empty()) {
    _animating = false;
    return;
  }
  runAction(Sequence::create(Spawn::create(moves), CallFunc::create([this] { _animating = false; }), nullptr));
}

void MainTitleEntry::setNewVisible(bool visible) { _newMark->setVisible(visible); }

bool MainTitleEntry::isNewVisible() const { return _newMark->isVisible(); }

/*
 * Shows one page of a chapter as a row with banner, title and new mark, and reports taps on it.
 * The row keeps a pointer to the chapter and an index, not a copy, so the chapter must outlive the
 * row and its page list must not shrink. Banner, title and colour are fixed at creation, while the
 * tap handler reads the page's collected flag at each touch.
 */
#include "bag/SubTitleEntry.h"

#include "bag/DocumentStorySource.h"
#include "data/GameSettings.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

const Color3B kCollectedColour(57, 42, 0);
const Color3B kUncollectedColour(106, 84, 46);
constexpr int kSimplifiedChinese = 1;
constexpr int kGerman = 5;
constexpr int kRussian = 8;

}  // namespace

SubTitleEntry* SubTitleEntry::create(const DocumentChapter* chapter, int pageIndex)
{
  auto* row = new (std::nothrow) SubTitleEntry();
  if (!row || !row->init(chapter, pageIndex)) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

// Has no range check of its own; init has already refused a null chapter and an index outside the
// list.
const DocumentPage& SubTitleEntry::getPage() const { return _chapter->pages[static_cast<size_t>(_pageIndex)]; }


std::string SubTitleEntry::titleFor(const DocumentChapter& chapter, const DocumentPage& page)
{
  // Tested first, so an uncollected page never gives away its title, whatever its kind.
  if (!page.collected) return kUnknown;
  if (chapter.kind == DocumentChapter::Kind::Story) return page.title;
  // Comics keep their titles in a table keyed by the page id as text. A missing entry, one that is
  // not a map, or one without "crosshead" falls back to the unknown title.
  const ValueMap lines = FileUtils::getInstance()->getValueMapFromFile("comic_lines.plist");
  const auto entry = lines.find(std::to_string(page.id));
  if (entry == lines.end() || entry->second.getType() != Value::Type::MAP) return kUnknown;
  const ValueMap& values = entry->second.asValueMap();
  const auto crosshead = values.find("crosshead");
  return crosshead == values.end() ? kUnknown : LocalString::getLocalString(crosshead->second.asString());
}

bool SubTitleEntry::init(const DocumentChapter* chapter, int pageIndex)
{
  // The cast keeps the comparison signed. An empty chapter fails here for any index, and create
  // then returns null.
  if (!chapter || pageIndex < 0 || pageIndex >= static_cast<int>(chapter->pages.size()) || !Node::init()) return false;
  _chapter = chapter;
  _pageIndex = pageIndex;
  // Lets a fade of the row reach its banner, title and mark.
  setCascadeOpacityEnabled(true);
  const DocumentPage& page = getPage();
  _banner = Sprite::createWithSpriteFrameName(page.collected ? "ui_story_banner_subtitle_1.png" : "ui_story_banner_subtitle_0.png");
  const Size size = _banner->getContentSize();
  setContentSize(size);
  _banner->setPosition(size.width / 2, size.height / 2);
  addChild(_banner);

  _titleLabel = Label::createWithBMFont("font_text_content.fnt", titleFor(*chapter, page), TextHAlignment::CENTER);
  _titleLabel->setScale(0.8f);
  _titleLabel->setColor(page.collected ? kCollectedColour : kUncollectedColour);
  _titleLabel->setPosition(size.width / 2, size.height / 2);
  addChild(_titleLabel);

  const int language = GameSettings::language();
  _newMark = Sprite::createWithSpriteFrameName(language == kSimplifiedChinese ? "ui_story_icon_new_cn.png" : "ui_story_icon_new.png");
  const float markWidth = _newMark->getContentSize().width;
  const bool longWords = language == kGerman || language == kRussian;
  // For a row 200 wide and a mark 40 wide, the centre lies at 180 and the mark ends flush with the
  // row. In German and Russian it lies at 208, so the mark starts at 188 instead of 160 and leaves
  // the title more room.
  _newMark->setPosition(longWords ? size.width + markWidth * 0.2f : size.width - markWidth / 2, size.height / 2);
  _newMark->setVisible(page.isNew);
  addChild(_newMark);

  auto* listener = EventListenerTouchOneByOne::create();
  // Not swallowed, so other listeners, such as a list being dragged, can still get the same touch.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return isTouchOn(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    // The end point is tested again, so a finger that slides off the row triggers nothing.
    if (isTouchOn(touch->getLocation()) && getPage().collected && _touchHandler) _touchHandler(this);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool SubTitleEntry::isTouchOn(const Vec2& world) const
{
  if (!getParent()) return false;
  const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, getContentSize()), getNodeToWorldAffineTransform());
  // The margin is added after the change to world space, so the row's own scale does not affect
  // it: a world box of 200 by 40 takes touches over 216 by 56.
  return Rect(box.origin.x - kTouchMargin, box.origin.y - kTouchMargin, box.size.width + 2 * kTouchMargin,
              box.size.height + 2 * kTouchMargin)
      .containsPoint(world);
}

// Changes only the mark on screen; the page's isNew flag stays as it is.
void SubTitleEntry::setNewVisible(bool visible) { _newMark->setVisible(visible); }

bool SubTitleEntry::isNewVisible() const { return _newMark->isVisible(); }

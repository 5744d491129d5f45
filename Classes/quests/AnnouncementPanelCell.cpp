/*
 * Turns one notice record into a title bar with a body below it. The body's labels are made and
 * measured first, then the background gets the summed height, and only then are the labels placed
 * from the top down. A press on the title arms the cell, a drag disarms it, and a release flips
 * the open mark in the store and calls the owner. The cell does not lay itself out again after a
 * tap: the new look comes from the cells the owner builds from the changed records.
 */
#include "quests/AnnouncementPanelCell.h"

#include "quests/TouchBinding.h"
#include "quests/StyledLabel.h"
#include "ui/SoundController.h"
#include "web/AnnouncementDataManager.h"
#include "web/MailManager.h"
#include "web/WebRequestController.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kDateColour(90, 65, 50);

bool endsWithBreak(const std::string& text) { return !text.empty() && text.back() == '\n'; }

// The label of a body line and the height it adds to the body.
Label* lineLabel(const WebTextLine& line)
{
  // Left lines start at x 24, so a wrap width of 420 ends them at 444, the same edge that
  // right-aligned lines are set against.
  return StyledLabel::create(line, line.align == "left" ? AnnouncementPanelCell::kWrapWidth : 0);
}

float heightAdded(const WebTextLine& line, const Label& label)
{
  float added = label.getContentSize().height + (line.align == "center" ? 30 : 6);
  if (endsWithBreak(line.text)) added -= static_cast<float>(StyledLabel::sizeOf(line));
  return added;
}

}  // namespace

AnnouncementPanelCell::AnnouncementPanelCell() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

AnnouncementPanelCell* AnnouncementPanelCell::create(AnnouncementCellData* record, int kind, bool expanded,
                                                     std::function<void()> onToggled)
{
  auto* cell = new (std::nothrow) AnnouncementPanelCell();
  // init dereferences the record at once, so null is turned away here and create returns null.
  if (cell && record && cell->init(record, kind, expanded, std::move(onToggled))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool AnnouncementPanelCell::init(AnnouncementCellData* record, int kind, bool expanded, std::function<void()> onToggled)
{
  const AnnouncementCellData& notice = *record;
  const int id = notice.id;
  _id = id;
  _expanded = expanded;
  _onToggled = std::move(onToggled);
  _kind = kind;
  setName("AnnouncementPanelCell");

  bool showHint = false;
  // Showing the body counts as reading it. Only a collapsed notice can carry the hint, and it
  // loses the hint for good once it has been built expanded.
  if (_expanded) {
    AnnouncementDataManager::markSeen(id);
  } else {
    showHint = !AnnouncementDataManager::isSeen(id);
  }

  _titleSprite = Sprite::createWithSpriteFrameName(kind == AnnouncementDataManager::kActivityKind ? "ui_gonggao_title_02.png"
                                                                                             : "ui_gonggao_title_01.png");
  addChild(_titleSprite, 1);
  const Size title = _titleSprite->getContentSize();
  if (showHint) _hint = Sprite::create("fx-firstchargeget-hint2.png");
  // Null when no hint is due, and also when the image cannot be loaded.
  if (_hint) {
    _hint->setName("AnnouncementHint");
    const Size hint = _hint->getContentSize();
    _hint->setPosition(title.width - hint.width / 2, title.height - hint.height / 2);
    _titleSprite->addChild(_hint);
  }
  // A record whose title was no list of lines shows an empty title.
  const WebTextLine titleLine = notice.title ? *notice.title : WebTextLine();
  if (Label* text = StyledLabel::create(titleLine)) {
    text->setName("AnnouncementTitle");
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(30, 40);
    _titleSprite->addChild(text);
  }
  // atoll gives 0 for text that does not start with a number, so such a start time is formatted as
  // time 0.
  Label* date = Label::createWithBMFont("font_text_content.fnt", MailManager::formatMailTime(std::atoll(notice.startTime.c_str())));
  date->setName("AnnouncementDate");
  date->setColor(kDateColour);
  date->setScale(0.6f);
  date->setAnchorPoint(Vec2(1, 0));
  date->setPosition(title.width - 98, 14);
  _titleSprite->addChild(date);

  // Holds only lines that got a label, so the measured height and the placed labels cover the same
  // lines. The pointers refer into the record and to autoreleased labels, and are used only within
  // this call.
  std::vector<std::pair<const WebTextLine*, Label*>> lines;
  for (const WebTextLine& line : notice.content) {
    Label* label = lineLabel(line);
    if (!label) continue;
    _bodyHeight += heightAdded(line, *label);
    lines.emplace_back(&line, label);
  }
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_gonggao_bg.png");
  const Size bg = frame ? frame->getOriginalSize() : Size(title.width, kBodyStart);
  // The centre rectangle leaves a border of 10 on each side unstretched, whatever the body height.
  auto* background = ui::Scale9Sprite::createWithSpriteFrameName("ui_gonggao_bg.png", Rect(10, 10, bg.width - 20, bg.height - 20));
  if (background) {
    background->setContentSize(Size(bg.width, _bodyHeight));
    _bodyBackground = background;
  } else {
    // Without the stretched sprite, a plain node of the same size still carries the labels and
    // gives updateLayout its height.
    _bodyBackground = Node::create();
    _bodyBackground->setContentSize(Size(bg.width, _bodyHeight));
  }
  _bodyBackground->setName("AnnouncementBody");
  _bodyBackground->setAnchorPoint(Vec2(0, 1));
  addChild(_bodyBackground);

  float offset = 10;
  for (const auto& [line, label] : lines) {
    const float height = label->getContentSize().height;
    if (line->align == "left") {
      label->setAnchorPoint(Vec2::ZERO);
      offset += height + 3;
      label->setPosition(24, _bodyHeight - offset);
      offset += 3;
    } else if (line->align == "center") {
      label->setAnchorPoint(Vec2(0.5f, 0.5f));
      offset += height / 2 + 15;
      label->setPosition(232, _bodyHeight - offset);
      offset += height / 2 + 15;
    } else {
      label->setAnchorPoint(Vec2(1, 0));
      offset += height + 3;
      label->setPosition(444, _bodyHeight - offset);
      offset += 3;
    }
    if (endsWithBreak(line->text)) offset -= static_cast<float>(StyledLabel::sizeOf(*line));
    _bodyBackground->addChild(label);
  }

  _arrowSprite = Sprite::createWithSpriteFrameName("ui_gonggao_arrow.png");
  _arrowSprite->setPosition(title.width - 48, title.height / 2);
  _titleSprite->addChild(_arrowSprite);
  if (notice.isHot) {
    auto* hot = Sprite::createWithSpriteFrameName("ui_gonggao_hot_01.png");
    hot->setName("AnnouncementHot");
    hot->setPosition(17, title.height - 12);
    _titleSprite->addChild(hot);
  }
  // Reads the title, body and arrow, so all three must exist by now.
  updateLayout();

  TouchBinding::bind(
      _titleSprite, false, [this](const Vec2& at) { return touchBegan(at); }, [this](const Vec2& at) { touchMoved(at); },
      [this](const Vec2&) { touchEnded(); });
  return true;
}

void AnnouncementPanelCell::updateLayout()
{
  const Size title = _titleSprite->getContentSize();
  if (_expanded) {
    // The body counts towards the height only when expanded. With a title of 80 and a body of 66
    // the cell is 146 high, the title's centre is at 106 and the body's top at 74, tucked 8 under
    // the title, which is drawn above it.
    setContentSize(Size(title.width, title.height + _bodyBackground->getContentSize().height));
  } else {
    setContentSize(title);
  }
  _bodyBackground->setVisible(_expanded);
  _arrowSprite->setFlippedY(!_expanded);
  const Size cell = getContentSize();
  _titleSprite->setPosition(cell.width / 2, cell.height - title.height / 2);
  _bodyBackground->setPosition(0, cell.height - title.height + 8);
}

bool AnnouncementPanelCell::touchBegan(const Vec2& location)
{
  _touchBeganPos = location;
  // Cleared before any test, so a refused press cannot leave an earlier one armed.
  _pressed = false;
  const Vec2 local = convertToNodeSpace(location);
  // The bounding box is in the cell's space, hence the conversion from world space.
  if (!_titleSprite->getBoundingBox().containsPoint(local)) return false;
  // The board's banner holds the list's scroll view, whose container holds the cells.
  Node* banner = nullptr;
  for (Node* node = getParent(); node && !banner; node = node->getParent()) {
    if (dynamic_cast<extension::ScrollView*>(node)) banner = node->getParent();
  }
  if (!banner) {
    log("announcements: a cell outside the board's list takes no touch");
    return false;
  }
  const Rect window(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
  // A title scrolled out of the list window still has its box there, and would take taps meant for
  // what lies outside the list.
  if (!window.containsPoint(banner->convertToNodeSpace(location))) return false;
  _pressed = true;
  _arrowSprite->setScale(1.1f);
  return true;
}

void AnnouncementPanelCell::touchMoved(const Vec2& location)
{
  if (location.distance(_touchBeganPos) >= kTapSlop) {
    // Stays dropped until the next press, even if the finger returns.
    _pressed = false;
    _arrowSprite->setScale(1.0f);
  }
}

void AnnouncementPanelCell::touchEnded()
{
  if (!_pressed) return;
  _arrowSprite->setScale(1.0f);
  _expanded = !_expanded;
  // Every record of the kind with this id, the shown one among them.
  for (AnnouncementCellData* record : AnnouncementDataManager::getInstance()->listOf(_kind)) {
    // Each record flips its own mark, and the next cell built from it takes its state from there.
    // The list is fetched afresh, since the record given to init may have been replaced.
    if (record->id == _id) record->isOpen = !record->isOpen;
  }
  if (_onToggled) {
    SoundController::PlaySoundWithType(kToggleSound);
    // The board rebuilds its list here: this cell may be gone when the call returns.
    std::function<void()> onToggled = _onToggled;
    // The local copy keeps the function alive while it runs, as _onToggled is destroyed together
    // with the cell.
    onToggled();
  }
}

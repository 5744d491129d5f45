/*
 * Builds a page that shows the bonuses and talents of one selected drawing above a scrolling grid
 * of drawing cards. init takes the list of drawings, selects the first, creates the fixed panels
 * and then fills both halves through refreshUpView and refreshDownView. A tapped card calls back
 * into select, which moves the selection and refills only the upper half. Two custom events
 * trigger the same refreshes from outside. Holding a finger on an attribute icon shows its
 * description in a bubble until the finger lifts.
 */
#include "runeblocks/TetrisDrawingDetailsNode.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneBubble.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/RuneText.h"
#include "runeblocks/TetrisDrawingView.h"
#include "runeblocks/TetrisMosaicNode.h"
#include "ui/AUtils.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kDark(57, 42, 0);
constexpr float kPageWidth = 583.0f;
constexpr float kPageHeight = 835.0f;

Label* darkLabel(const std::string& caption, float scale, const Vec2& anchor)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", caption);
  label->setColor(kDark);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  return label;
}

}  // namespace

TetrisDrawingDetailsNode* TetrisDrawingDetailsNode::create()
{
  auto* node = new (std::nothrow) TetrisDrawingDetailsNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// The sheet is loaded here because createView, run later from init, looks its sprites up by frame
// name.
TetrisDrawingDetailsNode::TetrisDrawingDetailsNode()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
}

// Custom event listeners are not tied to a node's lifetime, and these capture this, so they must
// be removed before the node is gone. The pointers are null when init found no drawings. The touch
// listener is bound to the scene graph and goes with the node.
TetrisDrawingDetailsNode::~TetrisDrawingDetailsNode()
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (_upListener) dispatcher->removeEventListener(_upListener);
  if (_downListener) dispatcher->removeEventListener(_downListener);
}

// The integer division counts the full rows before the last one. Four cards give 8 + 0 + 120 + 6 =
// 134, and five cards give 8 + 120 + 120 + 6 = 254.
float TetrisDrawingDetailsNode::cardListHeight(int cards)
{
  if (cards <= 0) return 8;
  return 8 + kCardStep * static_cast<float>((cards - 1) / kColumns) + kCardStep + 6;
}

bool TetrisDrawingDetailsNode::init()
{
  if (!Node::init()) return false;
  setContentSize(Size(kPageWidth, kPageHeight));
  setAnchorPoint(Vec2::ZERO);
  _drawings = DrawingManager::getInstance()->getShownDrawings();
  // With nothing to show, the page stays empty but valid. _selected and _lower remain null, which
  // is why both refresh methods test them first.
  if (_drawings.empty()) return true;
  _selected = _drawings.front();
  createView();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  _upListener = dispatcher->addCustomEventListener(kUpEvent, [this](EventCustom*) { refreshUpView(); });
  // A purchase rebuilds the cards, so each new card reads the drawing's activation state again and
  // shows or hides its cover accordingly.
  _downListener =
      dispatcher->addCustomEventListener(TetrisDrawingView::kBoughtEvent, [this](EventCustom*) { refreshDownView(); });
  refreshUpView();
  refreshDownView();
  auto* listener = EventListenerTouchOneByOne::create();
  // Not swallowing lets the cards and the scrolling lists receive the same touch.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    for (int row = 0; row < kRows; ++row) {
      Sprite* icon = _icons[row];
      // In the icon's own space its lower left corner is (0, 0), so the hit area is simply its
      // content size, wherever the panel lies.
      const Vec2 local = icon->convertToNodeSpace(touch->getLocation());
      if (Rect(0, 0, icon->getContentSize().width, icon->getContentSize().height).containsPoint(local)) {
        showBubble(_upper->convertToNodeSpace(touch->getLocation()), _descriptions[row]);
        break;
      }
    }
    // The touch is claimed even when it hits no icon; without true, onTouchEnded would not be
    // called and a bubble would stay open.
    return true;
  };
  listener->onTouchEnded = [this](Touch*, Event*) { removeBubble(); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Creates the parts that last as long as the page. It must run before the refreshes, which write
// into these labels and icons and hang their lists on _talentPanel and _lower.
void TetrisDrawingDetailsNode::createView()
{
  _upper = Sprite::createWithSpriteFrameName("ui_runeblock_bg_4.png");
  _upper->setName("TetrisDetailsUpper");
  _upper->setPosition(kPageWidth / 2, kPageHeight - 75 - _upper->getContentSize().height / 2);
  addChild(_upper, 2);
  _lower = Sprite::createWithSpriteFrameName("ui_runeblock_bg_3.png");
  _lower->setPosition(kPageWidth / 2, 97 + _lower->getContentSize().height / 2);
  addChild(_lower, 2);
  const Size upper = _upper->getContentSize();
  Sprite* bonus = Sprite::createWithSpriteFrameName("ui_runeblock_bg_5.png");
  const Size panel = bonus->getContentSize();
  bonus->setPosition(14 + panel.width / 2, upper.height / 2);
  _upper->addChild(bonus);
  Label* title = darkLabel(LocalString::getLocalString("5193155"), 0.66f, Vec2(0.5f, 0.5f));
  title->setPosition(panel.width / 2, panel.height - 14);
  bonus->addChild(title);
  // Row index 0 belongs to colour 1, so the swatch takes row + 1. Rows sit 33 apart, starting 58
  // below the panel's top.
  for (int row = 0; row < kRows; ++row) {
    const float y = panel.height - 58 - 33.0f * static_cast<float>(row);
    Sprite* block = Sprite::createWithSpriteFrameName(runeframes::swatchFrame(row + 1));
    block->setAnchorPoint(Vec2(0, 0.5f));
    block->setPosition(10, y);
    bonus->addChild(block);
    _valueLabels[row] = darkLabel("0", 0.6f, Vec2(0, 0.5f));
    _valueLabels[row]->setName("TetrisDetailsValue" + std::to_string(row + 1));
    _valueLabels[row]->setPosition(73, y);
    bonus->addChild(_valueLabels[row]);
    _icons[row] = Sprite::createWithSpriteFrameName(TetrisMosaicNode::kAttackIcon);
    _icons[row]->setPosition(150, y);
    bonus->addChild(_icons[row]);
  }
  Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line_2.png");
  line->setPosition(panel.width / 2, 82.5f);
  bonus->addChild(line);
  Label* note = darkLabel(LocalString::getLocalString("5193178"), 0.6f, Vec2(0.5f, 1));
  note->setName("TetrisDetailsNote");
  note->setMaxLineWidth(168);
  note->setAlignment(TextHAlignment::CENTER);
  note->setPosition(panel.width / 2, 62);
  bonus->addChild(note);
  _talentPanel = Sprite::createWithSpriteFrameName("ui_runeblock_bg_6.png");
  const Size talent = _talentPanel->getContentSize();
  _talentPanel->setPosition(upper.width - 14 - talent.width / 2, upper.height / 2);
  _upper->addChild(_talentPanel);
  Label* talentTitle = darkLabel(LocalString::getLocalString("5193179"), 0.66f, Vec2(0.5f, 0.5f));
  talentTitle->setPosition(talent.width / 2, talent.height - 14);
  _talentPanel->addChild(talentTitle);
}

// Hands the container back through the reference so that the caller can add its rows and then pass
// it to fitList, which sets the final height.
extension::ScrollView* TetrisDrawingDetailsNode::makeList(Node* parent, float width, float viewHeight, float x, float y,
                                                          Layer*& container)
{
  container = Layer::create();
  container->setContentSize(Size(width, viewHeight));
  container->setAnchorPoint(Vec2(0, 1));
  auto* list = extension::ScrollView::create(Size(width, viewHeight), container);
  list->setDirection(extension::ScrollView::Direction::VERTICAL);
  list->setDelegate(this);
  list->setAnchorPoint(Vec2::ZERO);
  list->setPosition(x, y);
  parent->addChild(list);
  return list;
}

// Expects the rows under a child named "rows", placed at negative y values. That child is lifted
// to the content's top, so content shorter than the view still starts at the top edge.
void TetrisDrawingDetailsNode::fitList(extension::ScrollView* list, Layer* container, float height, float viewHeight)
{
  const float shown = std::max(height, viewHeight);
  // Rows hang below the container's origin: the container's origin is the content's top edge.
  Node* rows = container->getChildByName("rows");
  if (rows) rows->setPosition(0, shown);
  container->setContentSize(Size(container->getContentSize().width, shown));
  list->setContentSize(Size(container->getContentSize().width, shown));
  // Offset 0 would show the bottom of the content. For a height of 374 in a view of 262 the offset
  // becomes -112, which brings the first row into sight.
  if (shown > viewHeight) list->setContentOffset(Vec2(0, viewHeight - shown), false);
}

void TetrisDrawingDetailsNode::refreshUpView()
{
  if (!_selected) return;
  for (Label* label : _valueLabels) label->setString("0");
  // The position of an id in blockBuffIds is the row it fills, and ids beyond kRows are ignored.
  for (size_t i = 0; i < _selected->blockBuffIds.size() && i < kRows; ++i) {
    BuffData buff;
    buff.setBuffData(std::atoi(_selected->blockBuffIds[i].c_str()), false);
    // A buff with no stack count is scaled as a single stack.
    if (buff.stackCount < 1) buff.stackCount = 1;
    const auto [icon, description] = TetrisMosaicNode::getAttributeIconInfo(buff);
    const int value = buff.target_value.empty() ? 0 : buff.target_value.front();
    // Values are in hundredths of a percent: a scaled value of 250 is shown as "2.50%".
    _valueLabels[i]->setString(AUtils::formatString(
        "%.2f%%", static_cast<float>(VornBuffManager::scaleByStack(value, buff.stackCount)) / 100.0f));
    _icons[i]->setSpriteFrame(icon);
    _descriptions[i] = description;
  }
  // The talent list is built anew each time, since the number of levels depends on the selected
  // drawing. The old list must leave the panel before its pointer is overwritten.
  if (_talentList) _talentList->removeFromParent();
  Layer* container = nullptr;
  const Size panel = _talentPanel->getContentSize();
  _talentList = makeList(_talentPanel, 270, kTalentViewHeight, panel.width / 2 - 135, 3, container);
  _talentList->setName("TetrisDetailsTalents");
  Node* rows = Node::create();
  rows->setName("rows");
  container->addChild(rows);
  const auto descriptions = runetext::split(_selected->talentDescription, ';');
  const auto conditions = runetext::split(_selected->talentActivationCondition, ';');
  for (size_t k = 0; k < descriptions.size(); ++k) {
    Sprite* paper = Sprite::createWithSpriteFrameName("ui_runeblock_paper.png");
    const Size size = paper->getContentSize();
    // The 41 is half of kTalentRow, so each paper is centred in its row: the first at -41, the
    // second at -123.
    paper->setPosition(size.width / 2 + 1, -kTalentRow * static_cast<float>(k) - 41);
    rows->addChild(paper);
    Label* description = darkLabel(LocalString::getLocalString(descriptions[k]), 0.533f, Vec2(0, 1));
    description->setName("TetrisTalentDescription");
    description->setMaxLineWidth(size.width - 14);
    description->setPosition(7, size.height - 11);
    paper->addChild(description);
    // Descriptions and conditions are paired by position; a description without a matching
    // condition shows 0.
    const int condition = k < conditions.size() ? std::atoi(conditions[k].c_str()) : 0;
    Label* need = darkLabel(SafeFormat::fill(LocalString::getLocalString("5193180"), {std::to_string(condition)}), 0.533f,
                            Vec2(1, 0));
    need->setPosition(size.width - 7, 6);
    paper->addChild(need);
  }
  // Three levels need 2 + 246 = 248 and fit into the 258 view, while four need 330 and make the
  // list scroll.
  fitList(_talentList, container, 2 + kTalentRow * static_cast<float>(descriptions.size()), kTalentViewHeight);
}

void TetrisDrawingDetailsNode::refreshDownView()
{
  if (!_lower) return;
  if (_cardList) _cardList->removeFromParent();
  Layer* container = nullptr;
  _cardList = makeList(_lower, 488, kCardViewHeight, _lower->getContentSize().width / 2 - 244, 11, container);
  _cardList->setName("TetrisDetailsCards");
  Node* rows = Node::create();
  rows->setName("rows");
  container->addChild(rows);
  // These pointers do not own the cards, which went away with the old list, so they are dropped
  // before new ones are collected.
  _cards.clear();
  for (size_t n = 0; n < _drawings.size(); ++n) {
    // The list is handed to the card as its clip area, so that a card scrolled out of view does
    // not react to touches.
    TetrisDrawingView* card =
        TetrisDrawingView::create(_drawings[n], [this](TetrisDrawingView* tapped) { select(tapped); }, _cardList);
    card->setSelected(_selected && _drawings[n]->drawingId == _selected->drawingId);
    card->setName("TetrisDetailsCard" + std::to_string(_drawings[n]->drawingId));
    // A card draws itself to the left of and below its position, so y 0 hangs the first row under
    // the top edge. Card index 5 falls in column 1 of row 1, at (241, -120).
    card->setPosition(121 + kCardStep * static_cast<float>(n % kColumns), -kCardStep * static_cast<float>(n / kColumns));
    rows->addChild(card);
    _cards.push_back(card);
  }
  fitList(_cardList, container, cardListHeight(static_cast<int>(_drawings.size())), kCardViewHeight);
}

// Runs inside the tapped card's touch handler. It only switches the selection frames; rebuilding
// the grid here would remove the very card that is calling.
void TetrisDrawingDetailsNode::select(TetrisDrawingView* card)
{
  _selected = card->getDrawing();
  for (TetrisDrawingView* other : _cards) other->setSelected(other->getDrawing()->drawingId == _selected->drawingId);
  refreshUpView();
}

void TetrisDrawingDetailsNode::showBubble(const Vec2& point, const std::string& caption)
{
  removeBubble();
  _bubble = runebubble::show(_upper, point, caption, "TetrisDetailsBubble");
}

// The pointer is cleared because the bubble may be destroyed once it leaves its parent. This also
// makes repeated calls harmless, which showBubble relies on to keep at most one bubble.
void TetrisDrawingDetailsNode::removeBubble()
{
  if (_bubble) _bubble->removeFromParent();
  _bubble = nullptr;
}

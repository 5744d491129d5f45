/*
 * Lays out the title and the scrolling text of a story paper. init measures the title to find the
 * height left for the scroll view, makes the two arrows, and then lets initContent stack the
 * paragraphs and scroll to the top of the text. From then on the scroll view reports its movements
 * to scrollViewDidScroll, which chooses the arrows to show.
 */
#include "story/DramaContentNode.h"

#include "data/GameSettings.h"
#include "ui/AUtils.h"

#include <new>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {
constexpr float kWidth = 450;
constexpr float kHeight = 650;
constexpr int kEnglish = 0;
constexpr int kKorean = 9;
const Color3B kTitleColour(57, 42, 0);
const Color3B kTextColour(106, 84, 46);
}  // namespace

DramaContentNode::DramaContentNode()
{
  // The sheets are loaded in the constructor so that init can create the arrows by frame name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_icon_loadingcircle.plist");
  // The arrow's frame.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_equip_detail.plist");
}

DramaContentNode* DramaContentNode::create(const std::string& title, const std::string& content)
{
  auto* node = new (std::nothrow) DramaContentNode();
  if (node && node->init(title, content)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool DramaContentNode::init(const std::string& title, const std::string& content)
{
  if (!Node::init()) return false;
  ignoreAnchorPointForPosition(false);
  setCascadeOpacityEnabled(true);
  setContentSize(Size(kWidth, kHeight));
  int top = static_cast<int>(kHeight);
  // English titles start 10 units higher, at 660 instead of 650.
  if (GameSettings::language() == kEnglish) top += 10;

  _title = Label::createWithBMFont("font_text_content.fnt", "Drama Title", TextHAlignment::LEFT);
  addChild(_title);
  _title->setAlignment(TextHAlignment::CENTER);
  _title->setColor(kTitleColour);
  _title->setAnchorPoint(Vec2(0.5f, 1.0f));
  _title->setPosition(kWidth / 2, static_cast<float>(top));
  _title->setMaxLineWidth(kWidth);
  _title->setLineBreakWithoutSpace(false);
  _title->setString(title);

  // Measured after the title has its text and its line width, since a wrapped title is taller. A
  // title of height 60 leaves a view of 450 by 580.
  const Size view(kWidth, kHeight - _title->getBoundingBox().size.height - 10);
  _scroll = ScrollView::create(view);
  addChild(_scroll);
  _scroll->setAnchorPoint(Vec2::ZERO);
  _scroll->setPosition(Vec2::ZERO);
  _scroll->setDirection(ScrollView::Direction::VERTICAL);
  _scroll->setDelegate(this);

  _up = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
  addChild(_up);
  _up->setAnchorPoint(Vec2(0, 1));
  _up->setPosition(view.width, view.height);
  _up->setVisible(false);
  _down = Sprite::createWithSpriteFrameName("ui_wordarrow_up.png");
  _down->setFlippedY(true);
  addChild(_down);
  _down->setAnchorPoint(Vec2::ZERO);
  _down->setPosition(view.width, 0);
  _down->setVisible(false);

  // Comes last because setting the scroll offset calls scrollViewDidScroll, which uses both
  // arrows.
  initContent(content);
  return true;
}

void DramaContentNode::initContent(const std::string& content)
{
  Node* container = Node::create();
  _scroll->addChild(container);
  const int language = GameSettings::language();
  const float lineHeight = language == kEnglish ? 39.0f : (language == kKorean ? 43.0f : 47.0f);
  const float scale = language == kEnglish ? 0.73f : 0.7f;
  // y runs downwards from 0 while total grows by the same amounts. Paragraphs of height 100 and 50
  // with the gap of 12 give y = -112, then -174, and a total of 174.
  int y = 0;
  int total = 0;
  for (const std::string& piece : AUtils::split(content, '|')) {
    Label* label = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::LEFT);
    container->addChild(label);
    label->setAlignment(TextHAlignment::LEFT);
    label->setColor(kTextColour);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(0, static_cast<float>(y));
    label->setWidth(kWidth);
    label->setMaxLineWidth(kWidth);
    label->setLineHeight(lineHeight);
    label->setScale(scale);
    label->setString(piece);
    // The bounding box includes the label's scale, so it gives the height the paragraph really
    // takes up.
    const float b = label->getBoundingBox().size.height;
    y = static_cast<int>(static_cast<float>(y) - b - static_cast<float>(_gap));
    total = static_cast<int>(static_cast<float>(total) + b + static_cast<float>(_gap));
    ++_paragraphs;
  }
  const float viewHeight = _scroll->getViewSize().height;
  // Short text is given the full view height; otherwise it would hang at the bottom of the view
  // instead of starting at the top.
  if (static_cast<float>(total) < viewHeight) total = static_cast<int>(viewHeight);
  container->setPosition(0, static_cast<float>(total));
  _scroll->setContentSize(Size(kWidth, static_cast<float>(total)));
  // The offset view minus content shows the top of the text: a view of 580 and content of 900 give
  // -320.
  if (static_cast<float>(total) > viewHeight) _scroll->setContentOffset(Vec2(0, viewHeight - static_cast<float>(total)), false);
}

void DramaContentNode::scrollViewDidScroll(ScrollView* view)
{
  const float v = view->getViewSize().height;
  const float c = view->getContentSize().height;
  const float o = view->getContentOffset().y;
  bool up = false, down = false;
  // Text that fits needs no arrow. With a view of 580 and content of 900, offset -320 is the top
  // and shows only the down arrow, -100 shows both, and 0 is the end and shows only the up arrow.
  // Dragging past either end keeps that end's arrow.
  if (c <= v) {
  } else if (o >= 0) {
    up = true;
  } else if (o > v - c) {
    up = down = true;
  } else {
    down = true;
  }
  _up->setVisible(up);
  _down->setVisible(down);
}

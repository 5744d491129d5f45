/*
 * Shows a modal help panel with a title over scrolling text. The type is turned into two string
 * ids by textsFor, then init builds the frame, the dark backdrop, the panel and the scroll view
 * and lets the panel grow in. Taps are judged by isOutsidePanel; one outside shrinks the panel,
 * and only after that does the layer remove itself.
 */
#include "ui/HelperLayer.h"

#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"

#include <map>

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const char* const kDefaultTitle = "731048";

// Keys are help types. A type without an entry shows the default id as its text as well as its
// title.
const std::map<int, const char*> kContentIds = {
    {1, "731047"},   {2, "521207"},   {3, "521212"},   {4, "513102"},   {5, "514032"},   {6, "514033"},
    {7, "514035"},   {8, "521253"},   {9, "540011"},   {16, "560002"},  {17, "522006"},  {18, "5192218"},
    {19, "5192220"}, {20, "5192219"}, {21, "5192224"}, {22, "5192225"}, {23, "5192226"}, {24, "5192227"},
    {25, "5192259"}, {26, "5192265"}, {27, "5193034"}, {28, "5193033"}, {29, "5193035"}, {30, "5193187"},
    {31, "5193324"}, {32, "5193532"},
};

const Color3B kTextColour(82, 68, 46);
// The panel area that keeps the help open, inside the panel sprite's 30-point rim.
const Size kPanelArea(514, 544);

}  // namespace

// Loads the sheet before init runs, since init creates the panel from one of its frames.
HelperLayer::HelperLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
}

HelperLayer* HelperLayer::create(HELPER_LAYER_TYPE type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) HelperLayer(), [&](HelperLayer* object) { return object->init(type); });
}

// Returns a reference so that a source can be assigned through it. While it is empty, race types
// get the default texts.
HelperLayer::RaceTexts& HelperLayer::raceTexts()
{
  static RaceTexts source;
  return source;
}

std::pair<std::string, std::string> HelperLayer::textsFor(int type)
{
  if (type >= HELPER_RACE_200 && type <= HELPER_RACE_700) {
    // The race's name over its story, as the table has them; a race the table does not hold
    // (no name, no story) gets the plain help texts.
    if (raceTexts()) {
      // The first race type gives (0 + 2) * 100 = 200 and the next value gives 300, so the race
      // types must stay consecutive and in order.
      const int raceId = (type - HELPER_RACE_200 + 2) * 100;
      auto texts = raceTexts()(raceId);
      if (!texts.first.empty() || !texts.second.empty()) return texts;
      cocos2d::log("help: race %d not found; the plain help shows", raceId);
    }
    return {kDefaultTitle, kDefaultTitle};
  }
  const auto found = kContentIds.find(type);
  return {kDefaultTitle, found == kContentIds.end() ? kDefaultTitle : found->second};
}

bool HelperLayer::init(HELPER_LAYER_TYPE type)
{
  // The plain layer init: no key listener, so the back key leaves the help open.
  if (!Layer::init()) {
    return false;
  }
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 128));
  // Created early because its size sets the text's wrap width and the scroll view's size; it is
  // added to the panel last so that it draws over the text.
  Sprite* overlay = Sprite::create("ui_tips_help_up.png");
  // A tap that begins and ends off the help's text area shrinks the panel away.
  frame->closeOnTapOutside([this](const Vec2& point) { return !isOutsidePanel(point); }, [this] {
    if (!_panel) return;
    // Removal waits in the sequence until the 0.2-second shrink is over; removing the layer
    // directly would cut the animation off.
    _panel->runAction(Sequence::create(ScaleTo::create(0.2f, 0), CallFunc::create([this] { removeFromParent(); }), nullptr));
  });
  // Only a tap outside closes the help; the back key goes no further than the help either.
  BackKey::bind(this, nullptr);

  addChild(LayerColor::create(Color4B(30, 30, 30, 170), getContentSize().width, getContentSize().height));
  _panel = Sprite::createWithSpriteFrameName("ui_tips_help_bg.png");
  if (!_panel || !overlay) {
    return true;
  }
  addChild(_panel);
  _panel->setPosition(win.width / 2, win.height / 2);
  const Size panelSize = _panel->getContentSize();
  const auto [titleId, contentId] = textsFor(type);

  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(titleId));
  title->setScale(1.2f);
  title->setColor(kTextColour);
  title->setAnchorPoint(Vec2(0.5f, 0.5f));
  title->setPosition(panelSize.width / 2 + 12, panelSize.height - 63.5f);
  title->setName("title");
  _panel->addChild(title);

  Layer* container = Layer::create();
  const Size overlaySize = overlay->getContentSize();
  // The wrap width applies before scaling, so at scale 0.8 the lines take up at most 0.8 of it.
  Label* content = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(contentId),
                                           TextHAlignment::LEFT, static_cast<int>(overlaySize.width - 20));
  content->setPositionY(-5);
  content->setScale(0.8f);
  content->setColor(kTextColour);
  content->setAnchorPoint(Vec2::ZERO);
  content->setName("content");
  container->addChild(content);
  // The bounding box includes the 0.8 scale, which the content size would not, so this must follow
  // setScale.
  const Size textSize = content->getBoundingBox().size;
  _contentHeight = textSize.height + 10;

  const Size viewSize(overlaySize.width - 6, overlaySize.height - 4);
  _scrollView = ScrollView::create(viewSize);
  _scrollView->setDirection(ScrollView::Direction::VERTICAL);
  _scrollView->addChild(container);
  _scrollView->setPosition(panelSize.width / 2 - _scrollView->getBoundingBox().size.width / 2 + 9, 42);
  // Short text gets the full view height so that it hangs from the top: with a 300-point view, 200
  // points of text give 210, raised to 300. Text of 500 gives 510 and a start offset of -210
  // below.
  if (_contentHeight < viewSize.height) {
    _contentHeight = viewSize.height;
  }
  _scrollView->setContentSize(Size(overlay->getBoundingBox().size.width, _contentHeight));
  _panel->addChild(_scrollView);
  container->setContentSize(Size(textSize.width - 20, textSize.height));
  // A Layer ignores its anchor when positioned by default. Turning that off makes the top-centre
  // anchor count, so the text's top meets the top of the content.
  container->ignoreAnchorPointForPosition(false);
  container->setAnchorPoint(Vec2(0.5f, 1));
  container->setPosition(textSize.width / 2 + 6, _contentHeight);
  _scrollView->setDelegate(this);
  if (_contentHeight > viewSize.height) {
    // The top of the text shows first.
    _scrollView->setContentOffset(Vec2(0, viewSize.height - _contentHeight), false);
  }

  overlay->setAnchorPoint(Vec2::ZERO);
  overlay->setPosition(_scrollView->getPositionX(), _scrollView->getPositionY() - 2);
  _panel->addChild(overlay);

  _panel->setScale(0.01f);
  _panel->runAction(Sequence::create(ScaleTo::create(0.2f, 1.0f), CallFunc::create([] {}), nullptr));
  return true;
}

// Calls Node's version directly, bypassing Layer's; onExit does the same, and the two should stay
// paired.
void HelperLayer::onEnter()
{
  Node::onEnter();
}

void HelperLayer::onExit()
{
  Node::onExit();
}

// Uses the window's centre and the panel's unscaled size, so the answer does not change while the
// panel grows or shrinks. Without a panel every point counts as outside.
bool HelperLayer::isOutsidePanel(const Vec2& worldPoint) const
{
  if (!_panel) {
    return true;
  }
  const Size win = Director::getInstance()->getWinSize();
  const Size panel = _panel->getContentSize();
  const Rect area(win.width / 2 - panel.width / 2 + 30, win.height / 2 - panel.height / 2 + 30, kPanelArea.width,
                  kPanelArea.height);
  return !area.containsPoint(convertToNodeSpace(worldPoint));
}


/*
 * Shows the age notice as a panel with a title, a scrolling text and one button that closes it.
 * The constructor loads the sprite sheets before init asks for their frames, and the destructor
 * unloads them. init measures the wrapped text first, because the scroll view's width, its content
 * height and its starting offset all follow from that size.
 */
#include "web/AgeReminder.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "web/ConsentPanel.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr float kViewHeight = 615;
const char* const kSheets[] = {"game_ui_package_reward.plist", "ui_mainUseragreement.plist", "ui_announcement_btn.plist"};
}  // namespace

AgeReminder::AgeReminder()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

AgeReminder::~AgeReminder()
{
  for (const char* sheet : kSheets) {
    // The frame cache is shared by the whole program, so other code that uses these sheets has to
    // load them again after a notice is destroyed.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
}

AgeReminder* AgeReminder::create()
{
  auto* layer = new (std::nothrow) AgeReminder();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // A layer whose init failed is not in the autorelease pool yet, so it is deleted directly;
  // deleting null does nothing.
  delete layer;
  return nullptr;
}

bool AgeReminder::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "AgeReminder";
  setName("AgeReminder");
  consent_panel::addBackdrop(this);
  Sprite* panel = consent_panel::addPanel(this, "ui_reward_bg_reward.png");
  const Size size = panel->getContentSize();

  MenuItemSprite* know = consent_panel::frameButton("ui_announcement_btn_know.png", CC_CALLBACK_1(AgeReminder::onKnowButton, this), false);
  know->setTag(kKnowTag);
  know->setName("KnowButton");
  auto* menu = Menu::createWithItem(know);
  menu->setPosition(size.width * 0.5f, 86);
  panel->addChild(menu);

  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("750006"));
  title->setName("AgeTitle");
  title->setScale(1.5f);
  title->setColor(consent_panel::kTextColour);
  title->setPosition(size.width / 2 + 12, size.height * 0.88f);
  panel->addChild(title);

  Label* body = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("750007"), TextHAlignment::LEFT);
  // The limit applies before scaling: on a panel 600 wide, lines wrap at 468 and appear at most
  // about 421 wide after the 0.9 scale.
  body->setMaxLineWidth(size.width * 0.78f);
  body->setScale(0.9f);
  body->setColor(consent_panel::kTextColour);
  body->setLineHeight(body->getLineHeight() + 3);
  body->setName("AgeText");
  body->setAnchorPoint(Vec2::ZERO);
  auto* container = Node::create();
  container->addChild(body);

  // The view is as wide as the text, 615 high, centred 12 points right of the panel's middle; the
  // text hangs from the top of a content at least as high as the view.
  const Size box = body->getBoundingBox().size;
  _contentHeight = box.height;
  _scrollView = extension::ScrollView::create(Size(box.width, kViewHeight), container);
  _scrollView->setName("AgeTextView");
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  const Size view = _scrollView->getBoundingBox().size;
  // The position is the view's lower left corner: with a height of 615 it starts at 460 - 307.5 =
  // 152.5 in the panel.
  _scrollView->setPosition(size.width / 2 - view.width / 2 + 12, 460 - view.height / 2);
  _contentHeight = std::max(_contentHeight, _scrollView->getViewSize().height);
  _scrollView->setContentSize(Size(box.width, _contentHeight));
  panel->addChild(_scrollView);
  container->setContentSize(box);
  body->setAnchorPoint(Vec2(0.5f, 1));
  // The anchor is now the text's top centre, so a text of 400 in a view of 615 hangs from y 615
  // and leaves the gap below it.
  body->setPosition(box.width / 2, _contentHeight);
  _scrollView->setDelegate(this);
  if (_scrollView->getViewSize().height < _contentHeight) {
    // Offset 0 would show the end of a long text. For a text 900 high, 615 - 900 = -285 moves the
    // content down so reading starts at the top.
    _scrollView->setContentOffset(Vec2(0, _scrollView->getViewSize().height - _contentHeight), false);
  }
  _layerListener = consent_panel::swallowTouches(this);
  return true;
}

void AgeReminder::onEnter()
{
  BaseLayer::onEnter();
}

void AgeReminder::onKnowButton(Ref* sender)
{
  auto* item = dynamic_cast<Node*>(sender);
  if (!item) {
    return;
  }
  SoundController::PlaySoundWithType(consent_panel::kButtonSound);
  if (item->getTag() == kKnowTag) {
    // This can destroy the layer, so nothing after it may touch a member.
    removeFromParent();
  }
}

// Claims each touch it is offered; cocos2d sends the matching end event only to a listener that
// returned true here.
bool AgeReminder::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void AgeReminder::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

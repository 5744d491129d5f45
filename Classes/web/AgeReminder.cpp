#include "web/AgeReminder.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "web/ConsentPanel.h"

USING_NS_CC;

namespace {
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
  title->setScale(1.5f);
  title->setColor(consent_panel::kTextColour);
  title->setPosition(size.width / 2 + 12, size.height * 0.88f);
  panel->addChild(title);

  Label* body = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("750007"), TextHAlignment::LEFT);
  body->setMaxLineWidth(size.width * 0.78f);
  body->setScale(0.9f);
  body->setColor(consent_panel::kTextColour);
  body->setLineHeight(body->getLineHeight() + 3);
  body->setName("AgeText");
  const float width = size.width * 0.78f;
  _scrollView = consent_panel::addScrolling(panel, body, Size(width, 615), Vec2(size.width / 2 - width / 2 + 12, 460 - 615 / 2.0f));
  _scrollView->setName("AgeTextView");
  _scrollView->setDelegate(this);
  _contentHeight = _scrollView->getContentSize().height;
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
    removeFromParent();
  }
}

bool AgeReminder::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void AgeReminder::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

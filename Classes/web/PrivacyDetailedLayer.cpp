/*
 * Builds a modal layer with the publisher's text in a scroll view and one button that removes the
 * layer. The constructor loads the sprite sheets, init() then creates the panel, and
 * refreshPanel() fills it, so the panel must exist before the text is built. The text column can
 * be rebuilt later without touching the button.
 */
#include "web/PrivacyDetailedLayer.h"

#include "ui/LocalString.h"
#include "web/ConsentPanel.h"

USING_NS_CC;

namespace {
const char* const kSheets[] = {"ui_announcement_btn.plist", "ui_announcement.plist", "ui_tips.plist"};
}  // namespace

PrivacyDetailedLayer::PrivacyDetailedLayer()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

PrivacyDetailedLayer* PrivacyDetailedLayer::create()
{
  // Construction and init() are separate steps. A layer that fails either is deleted here;
  // otherwise autorelease leaves its lifetime to the parent it is added to.
  auto* layer = new (std::nothrow) PrivacyDetailedLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PrivacyDetailedLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "PrivacyDetailedLayer";
  setName("PrivacyDetailed");
  consent_panel::addBackdrop(this);
  _panel = consent_panel::addPanel(this, "ui_announcement_bg.png");
  const Size panel = _panel->getContentSize();
  refreshPanel();

  consent_panel::addPrivacyDressing(_panel, &_upperShade, &_lowerShade);

  // Removing the layer can destroy it, so nothing may follow that call in the handler.
  MenuItemSprite* know = consent_panel::frameButton("ui_announcement_btn_know.png", [this](Ref*) { removeFromParent(); }, true);
  know->setName("KnowButton");
  auto* menu = Menu::createWithItem(know);
  menu->setPosition(panel.width / 2, 80);
  _panel->addChild(menu);

  _layerListener = consent_panel::swallowTouches(this);
  return true;
}

void PrivacyDetailedLayer::refreshPanel()
{
  // Drops the earlier column first, so a repeated call does not stack two texts.
  if (_scrollView) {
    _scrollView->removeFromParent();
    _scrollView = nullptr;
  }
  const Size panel = _panel->getContentSize();
  Label* text = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(kTextId), TextHAlignment::LEFT);
  text->setScale(0.8f);
  text->setMaxLineWidth(0.7f * panel.width);
  text->setColor(consent_panel::kTextColour);
  text->setName("PublisherText");
  const float width = 0.73f * panel.width;
  // Centres the view across the panel: a panel 1000 wide gives a view 730 wide starting at x 135.
  _scrollView = consent_panel::addScrolling(_panel, text, Size(width, 494), Vec2((panel.width - width) / 2, 133));
  _scrollView->setName("PublisherTextView");
  _scrollView->setDelegate(this);
  _contentHeight = _scrollView->getContentSize().height;
}

bool PrivacyDetailedLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void PrivacyDetailedLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

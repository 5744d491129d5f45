/*
 * Shows the privacy policy with an agree button, a refuse button and a link that opens the
 * publisher's text above it. init() builds the panel, and refreshPanel() builds the column and its
 * link together. Scrolling switches the link on and off by its position. Leaving the stage, for
 * whatever reason, goes through onExit(), which asks for push registration and hands it the exit
 * callback. The registration function is shared by all instances and is set from outside.
 */
#include "web/PrivacyLayer.h"

#include "data/DataController.h"
#include "ui/GameExit.h"
#include "ui/LocalString.h"
#include "web/ConsentPanel.h"
#include "web/PrivacyDetailedLayer.h"

#include "cocos2d/render/TextureLoader.h"

USING_NS_CC;

namespace {

const char* const kSheets[] = {"ui_announcement_btn.plist", "ui_announcement.plist", "ui_tips.plist", "ui_tips_btn.plist"};
const Color3B kLinkColour(65, 194, 240);
constexpr float kLinkBand = 70;
// The link stands at half the column's first width (0.7 of the panel), left of the text's centre.
constexpr float kLinkXShare = 0.35f;

PrivacyLayer::PushRegistration& pushRegistration()
{
  // Created on first use, so it can be set before any layer exists and whatever the order of
  // static initialisation.
  static PrivacyLayer::PushRegistration shared;
  return shared;
}

}  // namespace

void PrivacyLayer::setPushRegistration(PushRegistration registration)
{
  pushRegistration() = std::move(registration);
}

void PrivacyLayer::prefetchTextures(TextureLoader& loader)
{
  // Swaps the extension of each sheet name: "ui_tips.plist" queues "ui_tips.png".
  for (const std::string sheet : kSheets) (void)loader.prefetch(sheet.substr(0, sheet.rfind('.')) + ".png");
}

PrivacyLayer::PrivacyLayer()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

PrivacyLayer::~PrivacyLayer()
{
  // Only the two announcement sheets are dropped. The tips sheets stay cached; the user agreement
  // also loads one of them.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_announcement_btn.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_announcement.plist");
}

PrivacyLayer* PrivacyLayer::create()
{
  auto* layer = new (std::nothrow) PrivacyLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PrivacyLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "PrivacyLayer";
  setName("PrivacyConsent");
  consent_panel::addBackdrop(this);
  _panel = consent_panel::addPanel(this, "ui_announcement_bg.png");
  const Size panel = _panel->getContentSize();
  refreshPanel();

  consent_panel::addPrivacyDressing(_panel, &_upperShade, &_lowerShade);

  // Adds one button in its own menu with a caption above it, and returns the item so that the
  // caller can tag it. A button 80 high has its caption at y 112, from 52 + 40 + 20.
  auto addChoice = [&](const char* frame, bool grow, float x, const char* textId, const char* name,
                       const ccMenuCallback& action) {
    MenuItemSprite* item = consent_panel::frameButton(frame, action, grow);
    item->setName(name);
    auto* menu = Menu::createWithItem(item);
    menu->setPosition(x, 52);
    _panel->addChild(menu);
    Label* caption = Label::createWithSystemFont(LocalString::getLocalString(textId), "Helvetica", 24);
    caption->setColor(consent_panel::kTextColour);
    caption->setPosition(x, 52 + item->getContentSize().height / 2 + 20);
    _panel->addChild(caption);
    return item;
  };
  addChoice("ui_tips_btn_ok.png", true, 0.28f * panel.width, "750001", "ConfirmButton", [this](Ref*) {
    // The answer is stored first, since removing the layer runs onExit() and can destroy the
    // layer.
    DataController::setPrivacyAgree(true);
    removeFromParent();
  });
  addChoice("ui_tips_btn_cancel.png", false, 0.72f * panel.width, "750002", "RefuseButton", [](Ref*) {
    GameExit::end();
  })->setTag(kRefuseTag);

  _layerListener = consent_panel::swallowTouches(this);
  return true;
}

void PrivacyLayer::refreshPanel()
{
  if (_scrollView) {
    _scrollView->removeFromParent();
    _scrollView = nullptr;
  }
  const Size panel = _panel->getContentSize();
  const float width = 0.73f * panel.width;
  auto* link = MenuItemFont::create(LocalString::getLocalString("750004"), [](Ref*) {
    // The text goes into the running scene, not into this layer, and nothing opens when no scene
    // runs.
    if (Scene* running = Director::getInstance()->getRunningScene()) {
      if (auto* text = PrivacyDetailedLayer::create()) {
        running->addChild(text, consent_panel::kZOrder);
      }
    }
  });
  link->setName("PrivacyTextLink");
  link->setColor(kLinkColour);
  link->setScale(0.65f);
  _linkMenu = Menu::createWithItem(link);
  _scrollView = consent_panel::addTextColumn(_panel, consent_panel::linesOf(kFirstLineId, kLineCount),
                                             Size(width, 494), Vec2((panel.width - width) / 2, 133), kLinkBand, _linkMenu,
                                             kLinkXShare * panel.width);
  _scrollView->setName("PrivacyText");
  _scrollView->setDelegate(this);
  _contentHeight = _scrollView->getContentSize().height;
  // No scroll has happened yet, so the link's first state is set by hand; otherwise it would stay
  // enabled while out of view.
  scrollViewDidScroll(_scrollView);
}

void PrivacyLayer::scrollViewDidScroll(extension::ScrollView* view)
{
  if (!_linkMenu || view != _scrollView) {
    return;
  }
  // Both sides are in world coordinates. With the view's origin at (100, 200) and a height of 494,
  // the link works while its menu's origin lies between y 200 and 694.
  const Rect shown(view->convertToWorldSpace(Vec2::ZERO), view->getViewSize());
  const Vec2 link = _linkMenu->convertToWorldSpace(Vec2::ZERO);
  _linkMenu->setEnabled(shown.containsPoint(link));
}

void PrivacyLayer::onEnter()
{
  BaseLayer::onEnter();
}

void PrivacyLayer::onExit()
{
  // The completion holds its own copy of the callback and no pointer to the layer, because the
  // registration may answer after the layer is gone.
  std::function<void()> exitCallback = _exitCallback;
  auto completion = [exitCallback] {
    if (exitCallback) {
      exitCallback();
    }
  };
  if (pushRegistration()) {
    pushRegistration()(completion);
  } else {
    // Without a registration function the exit callback still runs, at once.
    log("push: not available");
    completion();
  }
  BaseLayer::onExit();
}

bool PrivacyLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void PrivacyLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

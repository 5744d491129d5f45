/*
 * Shows the user agreement with a title, a scrolling text and two buttons. The constructor loads
 * the sprite sheets that init() draws from, and init() builds everything once. Both buttons share
 * one handler, which tells them apart by tag: accepting removes the layer, refusing ends the game.
 */
#include "web/UserAgreementLayer.h"

#include "ui/GameExit.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "web/ConsentPanel.h"

USING_NS_CC;

namespace {
const char* const kSheets[] = {"game_ui_package_reward.plist", "ui_mainUseragreement.plist", "ui_tips_btn.plist"};
}  // namespace

UserAgreementLayer::UserAgreementLayer()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

UserAgreementLayer::~UserAgreementLayer()
{
  // The tips button sheet is left in the cache; the privacy consent loads it too.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("game_ui_package_reward.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_mainUseragreement.plist");
}

UserAgreementLayer* UserAgreementLayer::create()
{
  auto* layer = new (std::nothrow) UserAgreementLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool UserAgreementLayer::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "UserAgreementLayer";
  setName("UserAgreement");
  consent_panel::addBackdrop(this);
  Sprite* panel = consent_panel::addPanel(this, "ui_reward_bg_reward.png");
  const Size size = panel->getContentSize();

  // The tag set here is what clickButton() acts on, so a new button needs its own tag and a branch
  // there.
  auto addButton = [&](const char* frame, int tag, float x, const char* name) {
    MenuItemSprite* item = consent_panel::frameButton(frame, CC_CALLBACK_1(UserAgreementLayer::clickButton, this), false);
    item->setTag(tag);
    item->setName(name);
    auto* menu = Menu::createWithItem(item);
    menu->setPosition(x, 86);
    panel->addChild(menu);
  };
  addButton("ui_tips_btn_accept.png", kAcceptTag, 0.28f * size.width, "AcceptButton");
  addButton("ui_tips_btn_refuse.png", kRefuseTag, 0.72f * size.width, "RefuseButton");

  Label* title = Label::createWithSystemFont(LocalString::getLocalString("750005"), "", 45);
  title->setColor(consent_panel::kTextColour);
  title->setPosition(size.width / 2 + 12, 0.88f * size.height);
  const float width = 0.78f * size.width;
  // A title longer than the text column shrinks to its width.
  LabelFit::shrinkInto(title, Size(width, title->getContentSize().height));
  panel->addChild(title);

  // The column is centred on x = half the panel + 12, like the title, and on y 460. A panel 1000
  // wide gives a column 780 wide from x 122, centred at 512; it spans y 152.5 to 767.5. Dividing
  // by 2.0f keeps the half that integer division would lose.
  _scrollView = consent_panel::addTextColumn(panel, consent_panel::linesOf(kFirstLineId, kLineCount), Size(width, 615),
                                             Vec2((size.width - width) / 2 + 12, 460 - 615 / 2.0f));
  _scrollView->setName("AgreementText");
  _scrollView->setDelegate(this);
  _contentHeight = _scrollView->getContentSize().height;
  _layerListener = consent_panel::swallowTouches(this);
  return true;
}

void UserAgreementLayer::clickButton(Ref* sender)
{
  // A sender that is null or not a node is ignored, without a sound.
  auto* item = dynamic_cast<Node*>(sender);
  if (!item) {
    return;
  }
  SoundController::PlaySoundWithType(consent_panel::kButtonSound);
  if (item->getTag() == kAcceptTag) {
    acceptAgreement();
    // Comes last because it can destroy the layer and the clicked item with it.
    removeFromParent();
  } else if (item->getTag() == kRefuseTag) {
    GameExit::end();
  }
}

void UserAgreementLayer::acceptAgreement() {}

bool UserAgreementLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void UserAgreementLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

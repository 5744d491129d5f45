/*
 * Shows a goods panel over a dimmed screen and runs the purchase from it. Control goes from the
 * button to buy(), which checks the balance and asks for confirmation, then to purchase(), which
 * hands the reward and the spending statement over together and ends in a callback. _buying marks
 * the time between that handover and the callback, and blocks both a second purchase and closing
 * by touch. Otherwise a tap outside the panel closes the popup.
 */
#include "chance/OneArmBanditShopProductDetailsLayer.h"

#include "bag/UnknownItemPanelLayer.h"
#include "chance/OneArmBanditShopCell.h"
#include "items/GoodsData.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cstdlib>

USING_NS_CC;

namespace {
constexpr float kTapSlop = 10.0f;
constexpr int kClickSound = 140;
std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }
}  // namespace

OneArmBanditShopProductDetailsLayer* OneArmBanditShopProductDetailsLayer::create(GoodsData* goods, int price)
{
  auto* layer = new (std::nothrow) OneArmBanditShopProductDetailsLayer();
  if (layer && layer->init(goods, price)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

OneArmBanditShopProductDetailsLayer::OneArmBanditShopProductDetailsLayer()
{
  _LAYER_ID = "OneArmBanditShopProductDetailsLayer";
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
}

// Null goods or a panel that can't be built make create() return null. refreshView() comes last
// because it draws into the panel's background.
bool OneArmBanditShopProductDetailsLayer::init(GoodsData* goods, int price)
{
  if (!BaseLayer::init() || !goods) return false;
  setName(_LAYER_ID);
  _price = price;
  _goods = goods;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(OneArmBanditShopProductDetailsLayer::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(OneArmBanditShopProductDetailsLayer::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(OneArmBanditShopProductDetailsLayer::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _panel = UnknownItemPanelLayer::create(goods, false);
  if (!_panel) return false;
  const Size panel = _panel->getContentSize();
  _panel->setPosition(win.width / 2 - panel.width / 2, win.height / 2 - panel.height / 2);
  addChild(_panel);
  refreshView();
  return true;
}

void OneArmBanditShopProductDetailsLayer::refreshView()
{
  Sprite* background = _panel->getBackground();
  // The popup still opens without the background, but only as a view of the goods: there is no
  // button or price.
  if (!background) {
    cocos2d::log("treasure shop: the detail panel's background is not found; no buy button");
    return;
  }
  const Size size = background->getContentSize();
  Sprite* normal = Sprite::createWithSpriteFrameName("ui_iapshop_btn_tips.png");
  normal->setScale(0.7f);
  Sprite* pressed = Sprite::createWithSpriteFrameName("ui_iapshop_btn_tips.png");
  // The press is shown by size alone: the same picture at 0.8 instead of 0.7.
  pressed->setScale(0.8f);
  auto* button = MenuItemSprite::create(normal, pressed, [this](Ref*) { buy(); });
  button->setName("buy");
  // The pressed picture stays centred on the normal one.
  button->setContentSize(normal->getBoundingBox().size);
  normal->setPosition(button->getContentSize() / 2);
  normal->setAnchorPoint(Vec2(0.5f, 0.5f));
  pressed->setAnchorPoint(Vec2(0.5f, 0.5f));
  pressed->setPosition(button->getContentSize() / 2);
  Menu* menu = Menu::createWithItem(button);
  menu->setPosition(size.width / 2, 54);
  background->addChild(menu);
  // Coin and figure lie on the button at its height, the coin 20 points left of the centre and the
  // figure 18 points right of it.
  OneArmBanditShopCell::addPrice(background, Vec2(size.width / 2 - 20, 54), _price);
}

void OneArmBanditShopProductDetailsLayer::buy()
{
  SoundController::PlaySoundWithType(kClickSound);
  if (_buying) return;
  if (GameController::getInstance()->getHugeGoldCoin(1) < _price) {
    if (TipsLayer* tip = TipsLayer::createSingle(text(kShortText), "", nullptr, "CENTER")) tip->show();
    return;
  }
  const std::string question = SafeFormat::fill(text(kConfirmText), {std::to_string(std::abs(_price))});
  // Only the confirming choice leads to purchase(); the other callback does nothing, so the popup
  // stays open.
  if (TipsLayer* confirm = TipsLayer::createNormal(question, "", [this] { purchase(); }, [] {}, "CENTER")) confirm->show();
}

void OneArmBanditShopProductDetailsLayer::purchase()
{
  GameController* game = GameController::getInstance();
  const int price = std::abs(_price);
  // Checked again because the balance may have changed while the question was on screen.
  if (_buying || game->getHugeGoldCoin(1) < price) return;
  const std::optional<SqlStatement> spend = game->grantSql(GameController::GrantKind::HugeGoldCoin, -price);
  // Without a spending statement nothing may be granted, so the purchase stops before any state
  // has changed.
  if (!spend) return;
  _buying = true;
  // Keeps the layer alive until the callback has run, even if its parent drops it meanwhile. The
  // release() at the callback's end is the counterpart.
  retain();
  // Goods id and count joined by a comma: id 1203 with a count of 5 gives "1203,5".
  const std::string reward = std::to_string(_goods->getGoodsId()) + "," + std::to_string(_goods->getHaveNum());
  // The coins go with the goods: a full bag that the player gives up on costs nothing.
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      reward,
      [this, price](bool granted) {
        // The negative amount is noted only once the grant has succeeded; a refused one leaves the
        // balance alone.
        if (granted) GameController::getInstance()->noteGranted(GameController::GrantKind::HugeGoldCoin, -price);
        _buying = false;
        // The popup closes whether or not the goods were granted. The parent check covers a layer
        // that was already removed while waiting.
        if (getParent()) removeFromParent();
        // May destroy the layer, so no member can be touched after it.
        release();
      },
      false, MultifunctionControlManager::kGrantAndView, false, {*spend});
}

Rect OneArmBanditShopProductDetailsLayer::panelRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  const Size panel = _panel->getContentSize();
  return Rect(win.width / 2 - 133, win.height / 2 - panel.height / 2, panel.width, panel.height);
}

bool OneArmBanditShopProductDetailsLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  if (!panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) _closeArmed = true;
  // Claims touches inside the panel too, so the screen behind never receives them.
  return true;
}

void OneArmBanditShopProductDetailsLayer::onTouchMoved(Touch* touch, Event*)
{
  // A drag of 10 points or more is not a tap and doesn't close the popup, even if it ends outside
  // the panel.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _closeArmed = false;
}

void OneArmBanditShopProductDetailsLayer::onTouchEnded(Touch* touch, Event*)
{
  if (_closeArmed && !_buying && !panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) removeFromParent();
}

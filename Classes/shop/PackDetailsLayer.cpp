#include "shop/PackDetailsLayer.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/PurchaseDelivery.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr float kTapSlop = 10.0f;
using ShopPackWidgets::PriceKind;

}  // namespace

PackDetailsLayer::PackDetailsLayer(PackDetails shown, std::function<void()> buy)
    : details(std::move(shown)), buyCallback(std::move(buy))
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"box_quality_sheet.plist", "general_ui_symbol.plist", "camp_general_iapshop.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

PackDetailsLayer::~PackDetailsLayer()
{
  unschedule(CC_SCHEDULE_SELECTOR(PackDetailsLayer::updateCountdown));
  if (closeListener) Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener);
  if (askedTime) WebRequestController::getInstance()->removeTimeServerListener(this);
}

bool PackDetailsLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "IapShopPacksTipsLayer";
  setName("PackDetailsLayer");
  addChild(LayerColor::create(Color4B(0, 0, 0, 180)));
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  auto start = std::make_shared<Vec2>();
  auto tap = std::make_shared<bool>(true);
  listener->onTouchBegan = [start, tap](Touch* touch, Event*) {
    *start = touch->getLocation();
    *tap = true;
    return true;
  };
  listener->onTouchMoved = [start, tap](Touch* touch, Event*) {
    if (touch->getLocation().distance(*start) >= kTapSlop) *tap = false;
  };
  listener->onTouchEnded = [this, tap](Touch* touch, Event*) {
    if (background) {
      const Rect box = background->getBoundingBox();
      if (box.containsPoint(touch->getLocation()) || box.containsPoint(touch->getPreviousLocation())) return;
    }
    if (*tap) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  closeListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      PurchaseDelivery::kTipsCloseEvent, [this](EventCustom*) { removeFromParent(); });
  if (details.name.empty() && details.rewards.empty()) return true;
  const Size win = Director::getInstance()->getWinSize();
  background = Sprite::createWithSpriteFrameName(details.firstPurchase ? "ui_iapshop_tips_paper1.png" : "ui_iapshop_tips_paper.png");
  background->setPosition(win.width / 2, win.height / 2);
  background->setName("PackPaper");
  addChild(background);
  if (details.firstPurchase) {
    buildFirstPurchase();
  } else {
    buildPack();
  }
  return true;
}

extension::ScrollView* PackDetailsLayer::addScroll(const Size& size, const Vec2& at, float height, Node* content)
{
  const float h = std::max(height, size.height);
  content->setContentSize(Size(size.width, h));
  auto* scroll = extension::ScrollView::create(size, nullptr);
  scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  scroll->setAnchorPoint(Vec2::ZERO);
  scroll->setPosition(at);
  scroll->setDelegate(this);
  // Items hang below the content's top-left corner.
  auto* holder = Node::create();
  holder->setContentSize(Size(size.width, h));
  content->setPosition(0, h);
  holder->addChild(content);
  scroll->setContainer(holder);
  scroll->setContentSize(Size(size.width, h));
  if (h > size.height) scroll->setContentOffset(Vec2(0, size.height - h), false);
  background->addChild(scroll);
  return scroll;
}

void PackDetailsLayer::addBuyButton(const std::string& frame, Node* caption)
{
  const Size size = background->getContentSize();
  auto* normal = Sprite::createWithSpriteFrameName(frame);
  auto* selected = Sprite::createWithSpriteFrameName(frame);
  auto* disabled = Sprite::createWithSpriteFrameName(frame);
  auto* item = MenuItemSprite::create(normal, selected, disabled, [this](Ref*) { onBuyClicked(); });
  item->setName("BuyButton");
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(size.width / 2, 60);
  menu->setName("BuyMenu");
  background->addChild(menu);
  caption->setPosition(size.width / 2, 60);
  background->addChild(caption, 1);
}

void PackDetailsLayer::buildFirstPurchase()
{
  const Size size = background->getContentSize();
  auto* line = Sprite::createWithSpriteFrameName("ui_iapshop_line.png");
  line->setPosition(size.width / 2, size.height - 60);
  background->addChild(line);
  auto* flag = Sprite::createWithSpriteFrameName("ui_iapshop_flag.png");
  flag->setPosition(size.width / 2, size.height - flag->getContentSize().height / 2 + 37);
  background->addChild(flag);
  Label* title = ShopPackWidgets::bmLabel("font_title.fnt", details.name);
  title->setColor(Color3B(224, 217, 191));
  ShopPackWidgets::fitLabel(title, Size(size.width - 80, 40), 1.0f);
  title->setPosition(size.width / 2, size.height - 13);
  background->addChild(title, 1);
  Label* limit = ShopPackWidgets::bmLabel("font_text_content.fnt", ShopPackWidgets::text(kLimitText) + std::to_string(details.remaining));
  limit->setColor(Color3B(105, 84, 49));
  limit->setScale(0.6f);
  limit->setPosition(size.width / 2, size.height - 90);
  background->addChild(limit);
  auto* goods = Node::create();
  const float height = ShopPackWidgets::addGoodsGrid(goods, details.rewards, 5, 79, 82, 1.0f);
  addScroll(Size(385, 292), Vec2(82, 130), height, goods);
  Label* caption = ShopPackWidgets::bmLabel("font_title.fnt", ShopPackWidgets::text(kClaimText));
  addBuyButton("ui_iapshop_btn_tips.png", caption);
}

void PackDetailsLayer::buildPack()
{
  const Size size = background->getContentSize();
  Sprite* picture = Sprite::createWithSpriteFrameName(details.icon.empty() ? "icon_0000_fork.png" : details.icon);
  picture->setPosition(135, 397);
  background->addChild(picture);
  countdownLabel = ShopPackWidgets::bmLabel("font_text_content.fnt", getCountdownText());
  countdownLabel->setPosition(picture->getPositionX(), picture->getPositionY() - picture->getContentSize().height / 2 - 12);
  countdownLabel->setColor(Color3B(105, 84, 49));
  countdownLabel->setScale(0.6f);
  countdownLabel->setVisible(false);
  countdownLabel->setName("PackCountdown");
  background->addChild(countdownLabel);
  schedule(CC_SCHEDULE_SELECTOR(PackDetailsLayer::updateCountdown), 1.0f);
  const int language = GameSettings::language();
  Label* name = Label::createWithBMFont("font_text_content.fnt", details.name, TextHAlignment::LEFT, 240, Vec2::ZERO);
  name->setColor(Color3B(54, 41, 10));
  name->setAnchorPoint(Vec2::ZERO);
  name->setPosition(248, 482);
  name->setScale(language == 5 || language == 8 ? 0.7f : 0.8f);
  background->addChild(name);
  Label* limit = ShopPackWidgets::bmLabel("font_text_content.fnt", ShopPackWidgets::text(kLimitText) + std::to_string(details.remaining));
  limit->setColor(Color3B(105, 84, 49));
  limit->setAnchorPoint(Vec2::ZERO);
  limit->setPosition(248, 448);
  limit->setScale(0.6f);
  background->addChild(limit);
  auto* describe = Node::create();
  Label* text = Label::createWithBMFont("font_text_content.fnt", details.description, TextHAlignment::LEFT, 236 / 0.65f, Vec2::ZERO);
  text->setColor(Color3B(105, 84, 49));
  text->setAnchorPoint(Vec2(0, 1));
  text->setScale(0.65f);
  text->setPosition(0, -10);
  describe->addChild(text);
  addScroll(Size(236, 125.2f), Vec2(221, 309.8f), text->getContentSize().height * 0.65f + 20, describe);
  auto* goods = Node::create();
  const float height = ShopPackWidgets::addGoodsGrid(goods, details.rewards, 5, 74, 77, 1.0f);
  addScroll(Size(372, 155.5f), Vec2(92, 131.5f), height, goods);
  auto* frame = Sprite::createWithSpriteFrameName("ui_iapshop_tips_paper2.png");
  frame->setPosition(size.width / 2, size.height / 2);
  background->addChild(frame, 2);
  Node* caption = nullptr;
  std::string image = "ui_iapshop_btn_tips.png";
  const bool priced = details.price == PriceKind::Diamond || details.price == PriceKind::Money ||
                      details.price == PriceKind::Video || details.price == PriceKind::Coupon;
  if (priced && details.soldOut) {
    image = "ui_iapshop_btn_tips_03.png";
    buyable = false;
    caption = Node::create();
  } else if (details.price == PriceKind::Video) {
    image = "ui_iapshop_btn_tips_04.png";
    caption = Node::create();
  } else if (priced) {
    caption = ShopPackWidgets::priceRow(details.price, details.priceValue, details.originalPrice, false);
  } else {
    caption = ShopPackWidgets::bmLabel("font_title.fnt", ShopPackWidgets::text(kClaimText));
  }
  addBuyButton(image, caption);
  if (details.countdown) {
    askedTime = true;
    WebRequestController::getInstance()->httpRequestTimeServer(this);
  } else if (details.endTime > 0) {
    countdownSeconds = static_cast<int>(details.endTime - DataController::getNetworkTime());
    countdownLabel->setString(getCountdownText());
    countdownLabel->setVisible(true);
  }
}

void PackDetailsLayer::httpRequestTimeServerCallback(bool succeeded)
{
  askedTime = false;
  if (!succeeded) {
    if (auto* tips = TipsLayer::createSingle(ShopPackWidgets::text(kTimeFailedText), "", nullptr, "CENTER")) tips->show();
    return;
  }
  if (!details.countdown || !countdownLabel) return;
  countdownSeconds = static_cast<int>(DataController::getPackRenewTime() - DataController::getNetworkTime() + kCountdownPackSeconds);
  countdownLabel->setString(getCountdownText());
  countdownLabel->setVisible(true);
}

void PackDetailsLayer::updateCountdown(float)
{
  if (!countdownLabel || !countdownLabel->isVisible()) return;
  --countdownSeconds;
  if (countdownSeconds < 0) {
    countdownSeconds = 0;
    return;
  }
  countdownLabel->setString(getCountdownText());
}

void PackDetailsLayer::onBuyClicked()
{
  SoundController::PlaySoundWithType(ShopPackWidgets::kClickSound);
  if (buyable && buyCallback) buyCallback();
}

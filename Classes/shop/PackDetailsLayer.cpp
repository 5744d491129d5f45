/*
 * Builds a modal dialog over a dark veil from one PackDetails value and hands the purchase back to
 * its opener through a callback. init() picks one of two layouts; both put their goods into
 * addScroll() and end with addBuyButton(). In the pack layout the countdown label starts hidden:
 * the reply to a server time request computes the seconds and shows it, and a one-second schedule
 * then lowers them. A tap outside the paper, the close event or the end of a web package's time
 * removes the layer.
 */
#include "shop/PackDetailsLayer.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "pets/PetManager.h"
#include "shop/PurchaseDelivery.h"
#include "ui/LabelFit.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include <algorithm>
#include <utility>

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr float kTapSlop = 10.0f;
using ShopPackWidgets::PriceKind;

}  // namespace

// The sprite sheets are loaded here because init() and the build methods ask the cache for frames
// by name. By the time the body runs, shown has been moved from, so the web test reads the member
// details.
PackDetailsLayer::PackDetailsLayer(PackDetails shown, std::function<void()> buy)
    : details(std::move(shown)), buyCallback(std::move(buy))
{
  auto* frames = SpriteFrameCache::getInstance();
  // The shop's sheet holds the paper's buy buttons; a web package's goods come from the item icons.
  for (const char* sheet : {"box_quality_sheet.plist", "general_ui_symbol.plist", "pet_icon.plist", "camp_general_iapshop.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  if (details.web) frames->addSpriteFramesWithFile("general_icon_item.plist");
}

PackDetailsLayer::~PackDetailsLayer()
{
  unschedule(CC_SCHEDULE_SELECTOR(PackDetailsLayer::updateCountdown));
  // A custom listener added this way has a fixed priority and no node, so the dispatcher would
  // keep it, together with the captured this, after the layer is gone.
  if (closeListener) Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener);
  // A time reply that comes after the dialog closed must not reach a destroyed listener. This runs
  // whether or not a request was made.
  WebRequestController::getInstance()->removeTimeServerListener(this);
}

bool PackDetailsLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "IapShopPacksTipsLayer";
  setName("PackDetailsLayer");
  addChild(LayerColor::create(Color4B(0, 0, 0, 180)));
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The three touch handlers are separate closures, so the start point and the tap flag are held
  // by shared pointers; captured as plain values, each handler would work on its own copy.
  auto start = std::make_shared<Vec2>();
  auto tap = std::make_shared<bool>(true);
  listener->onTouchBegan = [start, tap](Touch* touch, Event*) {
    *start = touch->getLocation();
    *tap = true;
    return true;
  };
  listener->onTouchMoved = [start, tap](Touch* touch, Event*) {
    // A touch that once strayed kTapSlop or more from its start stays a drag, even when it comes
    // back. A move of 6 across and 8 up measures exactly 10 and no longer closes the dialog.
    if (touch->getLocation().distance(*start) >= kTapSlop) *tap = false;
  };
  listener->onTouchEnded = [this, tap](Touch* touch, Event*) {
    // A touch that ends on the paper, or whose previous point lay on it, keeps the dialog open.
    // Without a paper there is nothing to spare, and a tap anywhere closes.
    if (background) {
      const Rect box = background->getBoundingBox();
      if (box.containsPoint(touch->getLocation()) || box.containsPoint(touch->getPreviousLocation())) return;
    }
    if (*tap) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  closeListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      PurchaseDelivery::kTipsCloseEvent, [this](EventCustom*) { removeFromParent(); });
  // A catalogue pack with neither name nor rewards shows only the veil: background stays null and
  // no buy button is made. The listeners above are installed before this return so that the empty
  // dialog can still be closed.
  if (!details.web && details.name.empty() && details.rewards.empty()) return true;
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

// Needs background to exist, since the scroll view becomes its child. The items in content sit at
// negative y, so content is placed at the top of holder, and holder is what scrolls.
extension::ScrollView* PackDetailsLayer::addScroll(const Size& size, const Vec2& at, float height, Node* content)
{
  // Content shorter than the view is padded to the view's height, so that its items start at the
  // top edge: a height of 100 in a view of 292 gives 292.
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
  // An offset of zero would show the bottom of tall content first. For a height of 400 in a view
  // of 292 the offset is -108, which brings the top into view.
  if (h > size.height) scroll->setContentOffset(Vec2(0, size.height - h), false);
  background->addChild(scroll);
  return scroll;
}

// The frame is loaded into three sprites because a node can have only one parent and the menu item
// takes one for each state. The caption must not be null; it is a sibling of the menu at a higher
// z order, so it draws over the button.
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

// This layout reads neither price nor soldOut, leaves buyable at true and asks for no server time,
// so its button always reaches the opener's callback when there is one.
void PackDetailsLayer::buildFirstPurchase()
{
  const Size size = background->getContentSize();
  for (auto [name, y] : {std::pair{"effect_store_02", size.height - 12}, std::pair{"effect_store_03", size.height + 41}}) {
    const std::string file = name;
    // An effect that cannot be created is skipped and the rest of the layout goes on. The negative
    // z order draws the glow behind the paper, although it is the paper's child.
    if (auto* glow = spine::SkeletonAnimation::createWithFile(file + ".json", file + ".atlas", 1.0f)) {
      glow->setPosition(size.width / 2, y);
      glow->setAnimation(0, "idle", true);
      glow->setName(file);
      background->addChild(glow, -1);
    }
  }
  auto* line = Sprite::createWithSpriteFrameName("ui_iapshop_line.png");
  line->setPosition(size.width / 2, size.height - 60);
  background->addChild(line);
  auto* flag = Sprite::createWithSpriteFrameName("ui_iapshop_flag.png");
  flag->setPosition(size.width / 2, size.height - flag->getContentSize().height / 2 + 37);
  background->addChild(flag);
  Label* title = ShopPackWidgets::bmLabel("font_title.fnt", details.name);
  title->setColor(Color3B(224, 217, 191));
  LabelFit::shrinkInto(title, Size(size.width - 80, 40), 1.0f);
  title->setPosition(size.width / 2, size.height - 13);
  background->addChild(title, 1);
  Label* limit = ShopPackWidgets::bmLabel("font_text_content.fnt", ShopPackWidgets::text(kLimitText) + std::to_string(details.remaining));
  limit->setColor(Color3B(105, 84, 49));
  limit->setScale(0.6f);
  limit->setPosition(size.width / 2, size.height - 60);
  limit->setName("PackLimit");
  background->addChild(limit);
  auto* goods = Node::create();
  // The grid is filled before the scroll view is made, because the height it returns decides how
  // far the content scrolls.
  const float height = ShopPackWidgets::addGoodsGrid(goods, details.rewards, 5, 79, 82, 1.0f);
  addScroll(Size(385, 292), Vec2(82, 130), height, goods);
  Label* caption = ShopPackWidgets::bmLabel("font_title.fnt", ShopPackWidgets::text(kClaimText));
  addBuyButton("ui_iapshop_btn_tips.png", caption);
}

void PackDetailsLayer::buildPack()
{
  const Size size = background->getContentSize();
  // The cache is asked first, so that an icon name it does not hold takes the fallback below
  // instead of going to createWithSpriteFrameName().
  const bool hasFrame = !details.icon.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(details.icon);
  Sprite* picture = nullptr;
  // A web package without its picture shows none; a catalogue pack a stand-in.
  if (hasFrame || !details.web) picture = Sprite::createWithSpriteFrameName(hasFrame ? details.icon : "icon_0000_fork.png");
  if (picture) {
    picture->setPosition(135, 397);
    picture->setName("PackPicture");
    background->addChild(picture);
  }
  // A web package counts down only to an end it has.
  if (!details.web || details.hasEnd) {
    // The label has no real value yet, so it is built hidden. updateCountdown() does nothing while
    // it is hidden, and only a successful time reply makes it visible.
    countdownLabel = ShopPackWidgets::bmLabel("font_text_content.fnt", getCountdownText());
    if (picture) {
      countdownLabel->setPosition(picture->getPositionX(), picture->getPositionY() - picture->getContentSize().height / 2 - 12);
    } else {
      countdownLabel->setPosition(135, 397);
    }
    countdownLabel->setColor(Color3B(105, 84, 49));
    countdownLabel->setScale(0.6f);
    countdownLabel->setVisible(false);
    countdownLabel->setName("PackCountdown");
    background->addChild(countdownLabel);
    schedule(CC_SCHEDULE_SELECTOR(PackDetailsLayer::updateCountdown), 1.0f);
  }
  const int language = GameSettings::language();
  Label* name = nullptr;
  if (!details.web) {
    name = Label::createWithBMFont("font_text_content.fnt", details.name, TextHAlignment::LEFT, 240, Vec2::ZERO);
    name->setColor(Color3B(54, 41, 10));
  } else if (!details.styledName.empty()) {
    // Only the first piece of a web name is shown.
    name = ShopPackWidgets::styledLabel(details.styledName.front(), 240);
  }
  if (name) {
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(248, 482);
    name->setScale(language == 5 || language == 8 ? 0.7f : 0.8f);
    name->setName("PackName");
    background->addChild(name);
  }
  if (details.showLimit) {
    Label* limit = ShopPackWidgets::bmLabel("font_text_content.fnt", ShopPackWidgets::text(kLimitText) + std::to_string(details.remaining));
    limit->setColor(Color3B(105, 84, 49));
    limit->setAnchorPoint(Vec2::ZERO);
    limit->setPosition(248, 448);
    limit->setScale(0.6f);
    limit->setName("PackLimit");
    background->addChild(limit);
  }
  auto* describe = Node::create();
  float describeHeight = 0;
  if (!details.web) {
    Label* text = Label::createWithBMFont("font_text_content.fnt", details.description, TextHAlignment::LEFT, 236, Vec2::ZERO);
    text->setColor(Color3B(105, 84, 49));
    text->setAnchorPoint(Vec2(0, 1));
    text->setScale(0.65f);
    text->setPosition(0, -10);
    describe->addChild(text);
    text->setName("PackDescription");
    describeHeight = text->getContentSize().height + 20;
  } else {
    // Each piece below the one before it.
    float above = 0;
    // Pieces 20 and 30 high are placed at y -10 and -31; above then stands at 52 and the scroll
    // content gets 62. With no pieces describeHeight stays 0.
    for (const WebTextLine& piece : details.styledDescription) {
      Label* text = ShopPackWidgets::styledLabel(piece, 236);
      text->setAnchorPoint(Vec2(0, 1));
      text->setPosition(0, -(above + 10));
      describe->addChild(text);
      above += text->getContentSize().height + 1;
    }
    if (!details.styledDescription.empty()) describeHeight = above + 10;
  }
  extension::ScrollView* described = addScroll(Size(236, 125.2f), Vec2(221, 309.8f), describeHeight, describe);
  if (details.web && details.styledDescription.empty()) {
    // An empty web description has no content to scroll.
    described->getContainer()->setContentSize(Size(236, 0));
    described->setContentSize(Size(236, 0));
  }
  auto* goods = Node::create();
  int firstCell = 0;
  if (details.petIcon != 0) {
    // The pet comes first, in a frame of its own.
    auto* box = Sprite::createWithSpriteFrameName("box_quality_3.png");
    // The centre comes to (40, -41.5), half of a 74 by 77 cell moved 3 right and 3 down. The same
    // cell size goes to addGoodsGrid() below, so the two must change together.
    box->setPosition(3 + 74 / 2.0f, -3 - 77 / 2.0f);
    box->setName("PetCell");
    std::string frame;
    if (const ValueMap* entry = PetManager::getInstance()->getPetEntry(details.petIcon)) {
      if (const auto icon = entry->find("icon"); icon != entry->end()) frame = icon->second.asString();
    }
    // A pet without an entry, an icon name or a loaded frame leaves the box empty; the cell itself
    // stays, and the goods still begin after it.
    if (!frame.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
      auto* head = Sprite::createWithSpriteFrameName(frame);
      head->setScale(0.8f);
      head->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2 + 5);
      box->addChild(head);
    }
    goods->addChild(box);
    firstCell = 1;
  }
  const float height = ShopPackWidgets::addGoodsGrid(goods, details.rewards, 5, 74, 77, 1.0f, firstCell);
  addScroll(Size(372, 155.5f), Vec2(92, 131.5f), height, goods);
  // At z order 2 this sheet draws over both scroll views, the button and its caption, which all
  // have a lower order.
  auto* frame = Sprite::createWithSpriteFrameName("ui_iapshop_tips_paper2.png");
  frame->setPosition(size.width / 2, size.height / 2);
  background->addChild(frame, 2);
  Node* caption = nullptr;
  std::string image = "ui_iapshop_btn_tips.png";
  const bool priced = details.price == PriceKind::Diamond || details.price == PriceKind::Money ||
                      details.price == PriceKind::Video || details.price == PriceKind::Coupon;
  // Sold out is tested before Video so that it wins for a video pack too. It applies only to the
  // four priced kinds; any other kind gets the claim caption. The button stays clickable, but with
  // buyable false onBuyClicked() only plays its sound. The empty nodes stand for buttons whose
  // image needs no caption, as addBuyButton() still places one.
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
  // The request comes after the label was built, because the callback gives up when it finds no
  // label.
  if (details.countdown || details.hasEnd) {
    askedTime = true;
    WebRequestController::getInstance()->httpRequestTimeServer(this);
  }
}

void PackDetailsLayer::httpRequestTimeServerCallback(bool succeeded)
{
  askedTime = false;
  // After a failed request the label stays hidden and the count never starts, so the dialog
  // remains usable but a web package does not close it by time.
  if (!succeeded) {
    if (auto* tips = TipsLayer::createSingle(ShopPackWidgets::text(kTimeFailedText), "", nullptr, "CENTER")) tips->show();
    return;
  }
  if (!countdownLabel) return;
  // The pack renewal takes precedence when both flags are set. It ends 75600 seconds (21 hours)
  // after the renewal time: a reply 3600 seconds after the renewal starts the count at 72000.
  if (details.countdown) {
    countdownSeconds = static_cast<int>(DataController::getPackRenewTime() - DataController::getNetworkTime() + kCountdownPackSeconds);
  } else if (details.hasEnd) {
    // An end that has already passed gives a negative count, for example -30; the next tick sets
    // it to 0 and closes the dialog.
    countdownSeconds = static_cast<int>(details.endTime - DataController::getNetworkTime());
  } else {
    return;
  }
  countdownLabel->setString(getCountdownText());
  countdownLabel->setVisible(true);
}

void PackDetailsLayer::updateCountdown(float)
{
  if (!countdownLabel || !countdownLabel->isVisible()) return;
  --countdownSeconds;
  // From 1 the tick reaches 0 and writes that text; from 0 it drops to -1 and is put back to 0
  // without touching the label. Removing the layer may destroy it, so that has to stay the last
  // step.
  if (countdownSeconds < 0) {
    countdownSeconds = 0;
  } else {
    countdownLabel->setString(getCountdownText());
  }
  // A web package that ran out is no longer on sale.
  if (details.hasEnd && countdownSeconds == 0) removeFromParent();
}

// Nothing here closes the dialog. That is left to the opener, for instance through the close
// event, so a purchase that fails can leave it open.
void PackDetailsLayer::onBuyClicked()
{
  SoundController::PlaySoundWithType(ShopPackWidgets::kClickSound);
  if (buyable && buyCallback) buyCallback();
}

/*
 * Shows a modal panel over a dimmed screen: a heading, a scrolling grid of reward icons, an
 * optional privilege text and a buy button. create passes the reward string to init, which makes
 * the paper sprite before initView measures and fills it. Icons arrive one after another through
 * delayed actions, while the scroll height is worked out at once from their number. The layer goes
 * away on an outside tap or through the purchase callback, and the shared alive flag tells that
 * callback whether the layer still exists.
 */
#include "modes/AdventureRewardPreviewLayer.h"

#include "hero/CompetenceManager.h"
#include "modes/AdventureLicenseManager.h"
#include "modes/LicenseGoods.h"
#include "shop/IapProductIds.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayStatusLayer.h"
#include "shop/ShopPackWidgets.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/ui/RichText.h"

#include <memory>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kTextColour(50, 38, 4);
constexpr float kMoveLimit = 10;
constexpr float kPanelTouchWidth = 565;
constexpr int kSeasonPassPaidTrack = 1;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

AdventureRewardPreviewLayer::AdventureRewardPreviewLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ui_tips.plist", "camp_general_iapshop.plist", "box_quality_sheet.plist", "general_ui_symbol.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

// The purchase callback holds its own copy of this shared pointer, so it can still read the false
// after the layer's memory is gone.
AdventureRewardPreviewLayer::~AdventureRewardPreviewLayer() { *alive = false; }

AdventureRewardPreviewLayer* AdventureRewardPreviewLayer::create(const std::string& rewards)
{
  auto* layer = new (std::nothrow) AdventureRewardPreviewLayer();
  if (!layer) return nullptr;
  if (!layer->init(rewards)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

float AdventureRewardPreviewLayer::listHeight(int goodsCount)
{
  // Rows are rounded up: 5 goods take one row and 88 points, while 7 take (7 - 1) / 5 + 1 = 2 rows
  // and 2 * 82 + 6 = 170 points. Without this early return, 0 goods would count as one row.
  if (goodsCount <= 0) return 0;
  return static_cast<float>((goodsCount - 1) / kIconsPerRow + 1) * kIconCell + 6;
}

Rect AdventureRewardPreviewLayer::panelArea(const Size& window, float panelHeight)
{
  // In a 640 x 1136 window with a panel 800 high this gives x 37.5, y 168 and width 565. In a
  // larger window the first terms shift the area along with the centred design.
  return Rect(window.width / 2 - 320 + 37.5f, (window.height / 2 - 568) + (1136 - panelHeight) / 2, kPanelTouchWidth, panelHeight);
}

bool AdventureRewardPreviewLayer::init(const std::string& rewards)
{
  if (!Layer::init()) return false;
  rewardText = rewards;
  setName("AdventureRewardPreviewLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside closes the preview; the back key stops here.
  BackKey::bind(this, nullptr);
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  const Size win = Director::getInstance()->getWinSize();
  paperSprite = Sprite::createWithSpriteFrameName("ui_tips_paper_01.png");
  paperSprite->setPosition(win.width / 2, win.height / 2);
  addChild(paperSprite);
  initView();
  return true;
}

void AdventureRewardPreviewLayer::initView()
{
  const Size panel = paperSprite->getContentSize();
  auto* heading = ui::RichText::create();
  heading->pushBackElement(ui::RichElementText::create(1, Color3B(0, 0, 0), 255, text(521216), "Helvetica", 24));
  heading->pushBackElement(ui::RichElementText::create(2, Color3B(201, 0, 0), 255, text(521217), "Helvetica", 24));
  heading->pushBackElement(ui::RichElementText::create(3, Color3B(0, 0, 0), 255, text(521218), "Helvetica", 24));
  heading->setPosition(Vec2(panel.width / 2, panel.height - 72));
  // A heading longer than the paper (the longer languages) shrinks to one line inside it.
  const float width = heading->getContentSize().width;
  const float room = panel.width - 2 * kHeadingMargin;
  if (width > room) heading->setScale(room / width);
  paperSprite->addChild(heading);

  if (!rewardText.empty()) {
    auto* layer = Layer::create();
    layer->setContentSize(Size(kListWidth, kWindowHeight));
    content = layer;
    auto* scroll = extension::ScrollView::create(Size(kListWidth, kWindowHeight));
    scroll->getContainer()->addChild(layer);
    scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
    scroll->setAnchorPoint(Vec2::ZERO);
    scroll->setPosition(kListX, kListY);
    scroll->setDelegate(this);
    paperSprite->addChild(scroll);
    const auto items = LicenseGoods::parse(rewardText, ",", ";");
    int index = 0;
    for (const auto& [goodsId, count] : items) {
      const int i = index++;
      const int id = goodsId;
      const int shown = count;
      // Positions hang down from the layer's origin, so y is negative. Item 6 sits in column 1 of
      // row 1, counted from 0: x = 82 + 3 + 41 = 126 and y = -126.
      const Vec2 at(kIconCell * static_cast<float>(i % kIconsPerRow) + 3 + 41, -(kIconCell * static_cast<float>(i / kIconsPerRow) + 3 + 41));
      // Each icon waits 0.05 s longer than the one before, so item 6 appears after 0.3 s. The
      // action runs on this preview, whose removal stops it, so the raw layer pointer is not used
      // once the list is gone.
      runAction(Sequence::create(DelayTime::create(0.05f * static_cast<float>(i)), CallFunc::create([layer, id, shown, at] {
                                   if (Node* icon = LicenseGoods::icon(id, shown, 1.0f, nullptr)) {
                                     icon->setPosition(at);
                                     layer->addChild(icon);
                                   }
                                 }),
                                 nullptr));
    }
    // index now holds the number of parsed goods. An entry without an icon still counts and leaves
    // its cell empty.
    float height = listHeight(index);
    const CompetenceUnitGroup* privilege = CompetenceManager::getInstance()->getPrivilegeData(kSeasonPassPaidTrack);
    if (privilege && !privilege->activation) {
      privilegeShown = true;
      // From here on, height is how far below the origin the next text begins. Both labels are
      // anchored at their top left, so -height is their upper edge.
      height += 12;
      Label* caption = Label::createWithBMFont(kFont, text(kPrivilegeCaptionText));
      caption->setColor(kTextColour);
      caption->setScale(0.8f);
      caption->setAnchorPoint(Vec2(0, 1));
      caption->setPosition(22, -height);
      layer->addChild(caption);
      height += 8 + caption->getContentSize().height;
      Label* description = Label::createWithBMFont(kFont, privilege->des, TextHAlignment::LEFT, 340);
      description->setColor(kTextColour);
      description->setScale(0.65f);
      description->setAnchorPoint(Vec2(0, 1));
      description->setPosition(22, -height);
      layer->addChild(description);
      height += description->getContentSize().height * description->getScale();
    }
    // The layer is lifted by the full height, which makes its origin the top of the scrolled area.
    // Sixteen goods need 334 points, and the offset 220 - 334 = -114 opens the list at its top
    // instead of its bottom. A shorter list is padded to 220 and needs no offset.
    if (height < kWindowHeight) height = kWindowHeight;
    layer->setPosition(0, height);
    scroll->setContentSize(Size(layer->getContentSize().width, height));
    if (height > kWindowHeight) scroll->setContentOffset(Vec2(0, kWindowHeight - height), false);
  }

  priceText = ShopPackWidgets::priceLevelText(kPriceLevel);
  auto* priceNode = Node::create();
  Label* price = Label::createWithBMFont("font_title.fnt", priceText);
  price->setAnchorPoint(Vec2(0.5f, 0.5f));
  price->setColor(Color3B(246, 209, 190));
  priceNode->addChild(price);
  buyItem = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_iapshop_btn_tips.png"),
                                   Sprite::createWithSpriteFrameName("ui_iapshop_btn_tips.png"),
                                   Sprite::createWithSpriteFrameName("ui_iapshop_btn_tips.png"), [this](Ref*) { buy(); });
  buyItem->setName("LicenceBuyButton");
  Menu* menu = Menu::create(buyItem, nullptr);
  menu->setPosition(panel.width / 2, 60);
  paperSprite->addChild(menu);
  priceNode->setPosition(panel.width / 2, 60);
  paperSprite->addChild(priceNode);
}

void AdventureRewardPreviewLayer::buy()
{
  SoundController::PlaySoundWithType(140);
  // The completion must not reach a preview that was closed meanwhile.
  std::shared_ptr<bool> open = alive;
  // The callback is set before the pay status layer is created, so it is already in place when
  // that layer starts its work.
  IapShopDataManage::getInstance()->setPurchaseCallback([this, open] {
    // The flag is tested first because getParent would otherwise be called on a destroyed object.
    if (!*open || !getParent()) return;
    // This may destroy the layer, so the line after it uses none of its members.
    removeFromParent();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AdventureLicenseManager::kRefreshEvent);
  });
  Scene* scene = Director::getInstance()->getRunningScene();
  if (PayStatusLayer* status = scene ? PayStatusLayer::createForProduct(product_type::kAdventureLicence) : nullptr) {
    scene->addChild(status, kPayStatusZ);
  }
}

bool AdventureRewardPreviewLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchBeganPos = touch->getLocation();
  const Rect area = panelArea(Director::getInstance()->getWinSize(), paperSprite->getContentSize().height);
  isTouchOutside = !area.containsPoint(touchBeganPos);
  return true;
}

void AdventureRewardPreviewLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (touch->getLocation().distance(touchBeganPos) >= kMoveLimit) isTouchOutside = false;
}

void AdventureRewardPreviewLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  const Rect area = panelArea(Director::getInstance()->getWinSize(), paperSprite->getContentSize().height);
  // Both ends of the touch must be outside: a slide from the dimmed area onto the panel, or from
  // the panel outwards, leaves the preview open.
  if (isTouchOutside && !area.containsPoint(touch->getLocation())) removeFromParent();
}

/*
 * Lays out a full-window shop screen and fills its scrolling list with cards. The constructor
 * loads the sprite sheets first, because init() and the cards take their pictures from the shared
 * frame cache by name. init() then works out the height scale, builds the fixed decoration, the
 * balance and the list holder, and calls createGoodsList() last, since that needs both holder and
 * scale. While the screen is open, a custom event keeps the balance label current.
 */
#include "chance/OneArmBanditShopLayer.h"

#include "chance/OneArmBanditManager.h"
#include "chance/OneArmBanditShopCell.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {
constexpr int kClickSound = 140;
// The title keeps this far from the plate's ends.
constexpr float kTitleMargin = 10;
}  // namespace

OneArmBanditShopLayer* OneArmBanditShopLayer::create()
{
  auto* layer = new (std::nothrow) OneArmBanditShopLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

OneArmBanditShopLayer::OneArmBanditShopLayer()
{
  _LAYER_ID = "OneArmBanditShopLayer";
  // Every frame the shop draws is on the purchase shop's sheet; its title is written in a font.
  for (const char* sheet : {"camp_general_iapshop.plist", "ui_icon_loadingcircle.plist", "general_ui_symbol.plist",
                            "general_icon_item.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                            "pet_icon_equipment.plist", "box_quality_sheet.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _screenSize = Director::getInstance()->getVisibleSize();
  setContentSize(_screenSize);
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

OneArmBanditShopLayer::~OneArmBanditShopLayer()
{
  // A custom event listener isn't tied to a node, so it would outlive the layer and its callback
  // would use a dead pointer. The check covers a layer whose init() failed early.
  if (_balanceListener) _eventDispatcher->removeEventListener(_balanceListener);
}

// A window of 1624 with a safe area from 68 and 1454 high has a bottom inset of 32 (capped from
// 68) and a top inset of 102, which gives (1624 - 32 - 102) / 1136, about 1.31. A safe height of 0
// counts as no top inset.
float OneArmBanditShopLayer::heightScale(float windowHeight, float safeOriginY, float safeHeight)
{
  const float bottom = std::min(safeOriginY, 32.0f);
  const float top = safeHeight > 0 ? windowHeight - (safeOriginY + safeHeight) : 0;
  return (windowHeight - bottom - top) / kDesignHeight;
}

float OneArmBanditShopLayer::contentHeight(int cards, float viewHeight)
{
  // Rounds up, so an odd last card gets its own row: 5 cards make 3 rows and 876 points, while 4
  // cards make 584 and are raised to a view of 834.
  const int rows = (cards + 1) / 2;
  return std::max(kRowPitch * static_cast<float>(rows), viewHeight);
}

bool OneArmBanditShopLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName(_LAYER_ID);
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  _heightScale = heightScale(win.height, safe.origin.y, safe.size.height);
  const float topInset = safe.size.height > 0 ? win.height - (safe.origin.y + safe.size.height) : 0;

  auto* touch = EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  // Claims and swallows every touch that reaches the layer, so nothing behind the shop reacts. The
  // cards and the button are drawn above it and are asked first.
  touch->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touch, this);

  Sprite* backdrop = Sprite::createWithSpriteFrameName("ui_iapshop_banner_2.png");
  backdrop->setPosition(win / 2);
  if (!isIPadScreen()) backdrop->setScaleY(win.height / kDesignHeight);
  addChild(backdrop);
  _frame = Node::create();
  _frame->setContentSize(win);
  addChild(_frame);
  Sprite* banner5 = Sprite::createWithSpriteFrameName("ui_iapshop_banner_5.png");
  banner5->setPosition(win / 2);
  banner5->setScaleY(_heightScale);
  _frame->addChild(banner5);
  Sprite* header = Sprite::createWithSpriteFrameName("ui_iapshop_banner_4_1.png");
  header->setAnchorPoint(Vec2(0.5f, 0));
  // The header hangs from the window's top with its lower edge h below it. It shows 83 points
  // beyond the top inset, but never more than its picture's height, which would leave a gap above
  // it.
  const float h = std::min(topInset + 83, header->getContentSize().height);
  header->setPosition(win.width / 2, win.height - h);
  addChild(header);
  _balanceLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(GameController::getInstance()->getHugeGoldCoin(1)),
                                          TextHAlignment::LEFT);
  _balanceLabel->setScale(0.75f);
  _balanceLabel->setAdditionalKerning(1);
  _balanceLabel->setAnchorPoint(Vec2(0, 0.5f));
  _balanceLabel->setPosition(157, 51);
  header->addChild(_balanceLabel);
  _balanceListener = _eventDispatcher->addCustomEventListener("SET_HUGE_GOLD_COIN", [this](EventCustom* event) {
    // The event carries a pointer to an int with the new balance; an event without data leaves the
    // label as it is.
    if (event->getUserData()) _balanceLabel->setString(std::to_string(*static_cast<int*>(event->getUserData())));
  });
  Sprite* banner1 = Sprite::createWithSpriteFrameName("ui_iapshop_banner_1.png");
  banner1->setAnchorPoint(Vec2::ZERO);
  _frame->addChild(banner1);
  Sprite* plate = Sprite::createWithSpriteFrameName("ui_iapshop_banner_3.png");
  plate->setAnchorPoint(Vec2(0.5f, 1));
  // Banner 5 is centred on its position, so half its scaled height leads to its top edge, and the
  // plate hangs 22 points below that.
  plate->setPosition(banner5->getPositionX(),
                     banner5->getPositionY() + _heightScale * banner5->getContentSize().height / 2 - 22);
  _frame->addChild(plate);
  _titleLabel = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kTitleText)),
                                        TextHAlignment::CENTER);
  // Scale 1.2, smaller where a long title would run past the plate's ends.
  LabelFit::shrinkInto(_titleLabel,
                       Size(plate->getContentSize().width - 2 * kTitleMargin, plate->getContentSize().height), 1.2f);
  _titleLabel->setColor(Color3B(255, 248, 218));
  _titleLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height - 44);
  plate->addChild(_titleLabel);
  _listHolder = Node::create();
  _listHolder->setPosition(win.width / 2 - 256, win.height / 2);
  if (isIPadScreen() && win.height < kDesignHeight) _listHolder->setScale(win.height / kDesignHeight);
  _frame->addChild(_listHolder);
  // The gears on the right are measured from the window's right edge, so they stay in the corner
  // at any width.
  const struct {
    const char* frame;
    float x;
    float y;
  } gears[] = {{"ui_iapshop_gear2.png", 24, 27},           {"ui_iapshop_gear1.png", 51, 65},
               {"ui_iapshop_gear3.png", 94, 12},           {"ui_iapshop_gear2.png", win.width - 24, 26},
               {"ui_iapshop_gear1.png", win.width - 81, 43}, {"ui_iapshop_gear3.png", win.width - 7, 91}};
  for (const auto& gear : gears) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(gear.frame);
    sprite->setPosition(gear.x, gear.y);
    addChild(sprite, 2);
  }
  if (MenuItemSprite* back = FrameButton::create("ui_iapshop_btn_return.png", [this](Ref*) {
        SoundController::PlaySoundWithType(kClickSound);
        // Removal can destroy the layer together with this callback, so it has to stay the last
        // statement.
        removeFromParent();
      })) {
    back->setName("return");
    Menu* menu = Menu::createWithItem(back);
    menu->setPosition(win.width - 60, 60);
    addChild(menu, 3);
  }
  createGoodsList();
  return true;
}

// Can be called again to rebuild the list: it starts by emptying the holder.
void OneArmBanditShopLayer::createGoodsList()
{
  _listHolder->removeAllChildren();
  _list = nullptr;
  // The card pointers are not owning. Removing the old list can free the cards, so the pointers
  // have to go with it.
  _cards.clear();
  Sprite* fade = Sprite::createWithSpriteFrameName("ui_iapshop_gradually.png");
  if (fade) {
    fade->setAnchorPoint(Vec2::ZERO);
    fade->setPosition(0, -445 * _heightScale);
    fade->setScaleY(_heightScale);
    // Drawn at 1, over the list at 0, so the cards pass beneath the fade.
    _listHolder->addChild(fade, 1);
  }
  const Size view(524, 834 * _heightScale);
  auto* content = Layer::create();
  content->setContentSize(view);
  content->setAnchorPoint(Vec2(0, 1));
  _list = extension::ScrollView::create(view);
  _list->setName("shopList");
  _list->getContainer()->addChild(content);
  _list->setDirection(extension::ScrollView::Direction::VERTICAL);
  _list->setPosition(0, -444 * _heightScale);
  _list->setDelegate(this);
  _listHolder->addChild(_list);

  for (const auto& entry : OneArmBanditManager::getInstance()->getTreasureShopList()) {
    // A row whose card can't be built is skipped and leaves no gap, because places are given out
    // by position in _cards.
    if (OneArmBanditShopCell* card = OneArmBanditShopCell::create(entry.first)) {
      content->addChild(card);
      _cards.push_back(card);
    }
  }
  // The value map has no useful order of its own, so the cards are sorted here. Keys compare as
  // numbers, which puts "9" before "10"; as text it would be the other way round.
  std::sort(_cards.begin(), _cards.end(), [](const OneArmBanditShopCell* a, const OneArmBanditShopCell* b) {
    return std::atoi(a->getKey().c_str()) < std::atoi(b->getKey().c_str());
  });
  const float height = contentHeight(static_cast<int>(_cards.size()), view.height);
  for (size_t k = 0; k < _cards.size(); ++k) {
    OneArmBanditShopCell* card = _cards[k];
    const Size size = card->getContentSize();
    // Cards fill left to right, then down: the fourth card, k = 3, lands in row 1, column 1, one
    // pitch right and one pitch down from the first.
    const float row = static_cast<float>(k / 2);
    const float column = static_cast<float>(k % 2);
    // Placed from the top of the content, which sits at the content layer's height.
    card->setPosition(size.width / 2 + kColumnPitch * column + 12, height - kRowPitch * row - size.height / 2);
  }
  // The height is known only once the cards are counted, so the content gets its real size and a
  // bottom-left anchor here, after being created at view size.
  content->setContentSize(Size(view.width, height));
  content->setAnchorPoint(Vec2::ZERO);
  content->setPosition(0, 0);
  _list->setContentSize(Size(view.width, height));
  // Offset 0 shows the bottom of the content, so a longer list is shifted down to open at its
  // first row: a view of 834 and a height of 876 give -42.
  if (height > view.height) _list->setContentOffset(Vec2(0, view.height - height), false);
}

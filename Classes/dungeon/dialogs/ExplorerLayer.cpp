/*
 * Sells one of three explorer tiers for gold. createNodeAtDirection builds the top, right and
 * bottom panels and keeps raw pointers to the labels and sprites that later steps change; the node
 * tree owns them. The tier and buy buttons share onButtonClicked, which tells them apart by tag: a
 * tier tag sets _tier and rebuilds the info panel, the buy tag checks the gold, records the hire
 * and charges for it. A purchase therefore needs an earlier choice. HeroManager's wasExplorer flag
 * decides the greeting and whether buying is open.
 */
#include "dungeon/dialogs/ExplorerLayer.h"

#include "data/SaveAction.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "ui/AUtils.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_explore.plist", "ui_explore_btn_achievement.plist", "general_equip_detail.plist",
                                   "game_general_bag.plist", "general_ui_symbol.plist"};
// The destructor unloads this many entries from the front of kSheets. The last sheet,
// general_ui_symbol.plist, stays cached; the revive dialog loads it too. A new sheet that belongs
// to this layer alone goes before it, and this count grows with it.
constexpr int kOwnSheets = 4;
constexpr int kDungeonSceneKind = 2;
constexpr const char* kDisabledBuy = "ui_explore_btn_achievement-disable.png";
constexpr float kRightMargin = 10;
constexpr float kBannerDrop = -24;

MenuItemSprite* spriteButton(const std::string& frame, const ccMenuCallback& callback)
{
  // Normal and pressed looks use the same frame but need two sprites, because the menu item adopts
  // both as children and a node can have only one parent.
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame), callback);
}

}  // namespace

ExplorerLayer::ExplorerLayer()
{
  // The sheets are loaded here, ahead of init, because the panels ask for their sprites by frame
  // name and the cache must already hold them.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  // The panels come to rest where they are placed: the bubble on the top edge, the info panel
  // 10 in from the right edge, the banner 24 below the bottom edge.
  _panelOffset[UIDirection::TOP] = Vec2::ZERO;
  _panelOffset[UIDirection::RIGHT] = Vec2(-kRightMargin, 0);
  _panelOffset[UIDirection::BOTTOM] = Vec2(0, kBannerDrop);
}

ExplorerLayer::~ExplorerLayer()
{
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

ExplorerLayer* ExplorerLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ExplorerLayer(), [](ExplorerLayer* object) { return object->init(); });
}

bool ExplorerLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setName("ExplorerLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch even while the panels are hidden, and with swallowing on it
  // does not reach the nodes beneath this layer.
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    if (isShown()) _touchBeganInside = isPointInUIs(touch->getLocation());
    return true;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    // A tap closes the layer only if it both began and ended outside the panels. A drag that
    // starts on the banner and is let go outside leaves it open.
    if (!isShown() || _touchBeganInside || isPointInUIs(touch->getLocation())) return;
    hide();
    if (_closeCallback) _closeCallback();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void ExplorerLayer::show() { SlideInUILayer::show(); }
void ExplorerLayer::hide() { SlideInUILayer::hide(); }

int ExplorerLayer::payingMode()
{
  GameController* game = GameController::getInstance();
  return game->getLocation() == kDungeonSceneKind ? game->getChooseVornMode() : 1;
}

int ExplorerLayer::getExplorerPrice(int tier, int difficulty, int heroLevel)
{
  // For difficulty 2 and level 10 the base is 2 x 150 x 21 = 6300, so the tiers cost 1050, 3150
  // and 6300. The base is a multiple of 150, so dividing by 6 or 2 loses nothing. An unknown tier
  // costs 0.
  const int base = difficulty * 150 * (2 * heroLevel + 1);
  switch (tier) {
    case 1: return base / 6;
    case 2: return base / 2;
    case 3: return base;
    default: return 0;
  }
}

int ExplorerLayer::getExplorerPrice(int tier)
{
  GameController* game = GameController::getInstance();
  HeroData* hero = HeroManager::getInstance()->getBaseData();
  // Without hero data the price is that of level 1. The difficulty comes from the chosen mode even
  // where payingMode() takes the gold from mode 1.
  const int level = hero ? hero->level : 1;
  return getExplorerPrice(tier, game->getChooseDifficulty(game->getChooseVornMode()), level);
}

void ExplorerLayer::setDialogueText(int firstId, int lastId)
{
  // The label exists only once the top panel has been built.
  if (!_dialogueLabel) return;
  _dialogueLabel->setString(LocalString::getLocalString(std::to_string(AUtils::getRandomInt(firstId, lastId))));
}

// Returns a new autoreleased node for the top, right or bottom and null for any other direction.
// Each art sprite sits in a plain node of a known size, whose anchor pins the panel to its screen
// edge.
Node* ExplorerLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  HeroManager* heroes = HeroManager::getInstance();
  if (direction == UIDirection::TOP) {
    auto* bubble = Sprite::createWithSpriteFrameName("ui_explore_dialogue.png");
    auto* node = Node::create();
    node->setContentSize(bubble->getContentSize());
    node->setAnchorPoint(Vec2(0.5f, 1.0f));
    node->setPosition(win.width / 2, win.height);
    bubble->setPosition(node->getContentSize() / 2);
    node->addChild(bubble);
    // The wrap width counts before scaling: a bubble 600 wide wraps its text at 500, which the 0.7
    // scale draws 350 wide.
    _dialogueLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER,
                                             static_cast<int>(bubble->getContentSize().width - 100));
    _dialogueLabel->setName("ExplorerDialogue");
    _dialogueLabel->setColor(Color3B(42, 28, 11));
    _dialogueLabel->setScale(0.7f);
    _dialogueLabel->setPosition(node->getContentSize() / 2);
    node->addChild(_dialogueLabel);
    if (heroes->wasExplorer) {
      setDialogueText(kFirstHiredText, kLastHiredText);
    } else {
      setDialogueText(kFirstFreshText, kLastFreshText);
    }
    return node;
  }
  if (direction == UIDirection::RIGHT) {
    // The panel starts empty; refreshTierInfo fills it once a tier is chosen.
    _infoPanel = Sprite::createWithSpriteFrameName("ui_banner_iteminfo_shop.png");
    auto* node = Node::create();
    node->setContentSize(_infoPanel->getContentSize());
    node->setAnchorPoint(Vec2(1.0f, 0.0f));
    node->setPosition(win.width - kRightMargin, SharedApi::IsIPad() ? 310.0f : 330.0f);
    _infoPanel->setPosition(node->getContentSize() / 2);
    node->addChild(_infoPanel);
    return node;
  }
  if (direction != UIDirection::BOTTOM) return nullptr;

  _banner = Sprite::createWithSpriteFrameName("ui_explore_banner.png");
  const Size banner = _banner->getContentSize();
  auto* node = Node::create();
  // The node is 54 taller than the art, which is centred in it with 27 to spare above and below.
  // With the node 24 under the screen edge, the art's lower edge rests 3 above it.
  node->setContentSize(Size(banner.width, banner.height + 54));
  node->setAnchorPoint(Vec2(0.5f, 0.0f));
  node->setPosition(win.width / 2, kBannerDrop);
  _banner->setPosition(node->getContentSize() / 2);
  node->addChild(_banner);

  _selectEffect = spine::SkeletonAnimation::createWithFile("vorn_effect_ui_01.json", "vorn_effect_ui_01.atlas", 1.0f);
  // The effect is optional: if its files do not load, the tiers work without the highlight. It
  // stays hidden until the first choice.
  if (_selectEffect) {
    _selectEffect->setVisible(false);
    _selectEffect->setAnimation(0, "idle", false);
    _banner->addChild(_selectEffect, 999);
  }
  for (int i = 0; i < 3; ++i) {
    const std::string frame = "ui_explore_money_" + std::to_string(i + 1) + ".png";
    auto* button = spriteButton(frame, [this](Ref* sender) { onButtonClicked(sender); });
    // The tag carries the tier to onButtonClicked: 100, 200 or 300.
    button->setTag(kTierTag * (i + 1));
    button->setName("ExplorerTier" + std::to_string(i + 1));
    const float s = button->getContentSize().width + 12;
    // Centres three slots of width s on the banner. With a banner of 640 and buttons of 188, s is
    // 200 and the centres fall at 120, 320 and 520.
    const float x = (banner.width - 3 * s) / 2 + s / 2 + i * s;
    // Each button has a menu of its own, placed at the slot's centre with the button at its
    // origin. onButtonClicked relies on this when it places the effect at the position of the
    // button's parent.
    auto* menu = Menu::create(button, nullptr);
    menu->setPosition(x, 190);
    _banner->addChild(menu);

    auto* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_money.png");
    symbol->setScale(0.8f);
    auto* price = Label::createWithBMFont("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(getExplorerPrice(i + 1)));
    price->setName("ExplorerPrice" + std::to_string(i + 1));
    price->setAnchorPoint(Vec2(0.0f, 0.5f));
    price->setPosition(40, symbol->getContentSize().height / 2);
    symbol->addChild(price);
    // The price hangs to the right of the symbol as its child, so the symbol moves left by half
    // the price's width to keep the pair near the slot's centre.
    symbol->setPosition(x - price->getContentSize().width / 2, 55);
    _banner->addChild(symbol);
  }
  _moneyInfo = Sprite::createWithSpriteFrameName("ui_banner_itemlist_moneyinfo.png");
  _moneyInfo->setAnchorPoint(Vec2::ZERO);
  _moneyInfo->setPosition(0, banner.height);
  _banner->addChild(_moneyInfo);
  _goldLabel = Label::createWithBMFont("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(GameController::getInstance()->getGold(payingMode())));
  _goldLabel->setName("ExplorerGold");
  _goldLabel->setScale(0.75f);
  _goldLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
  _goldLabel->setPosition(42, _moneyInfo->getContentSize().height * 0.44f);
  _moneyInfo->addChild(_goldLabel);
  return node;
}

FiniteTimeAction* ExplorerLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  // No safe-area insets on the desktop: the top path is the base one.
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

void ExplorerLayer::onButtonClicked(Ref* sender)
{
  auto* button = dynamic_cast<Node*>(sender);
  if (!button) return;
  SoundController::PlaySoundWithType(140);
  const int tag = button->getTag();
  if (tag == kBuyTag) {
    HeroManager* heroes = HeroManager::getInstance();
    // Nothing is sold twice or without a chosen tier. The panel already disables the button after
    // a hire; this check holds for any other caller as well.
    if (heroes->wasExplorer || _tier == 0) return;
    GameController* game = GameController::getInstance();
    const int mode = payingMode();
    const int price = getExplorerPrice(_tier);
    // Gold equal to the price is enough: at a price of 225, 225 buys and 224 brings up the tip.
    if (game->getGold(mode) < price) {
      TipsLayer::createSingle(LocalString::getLocalString("700019"), "", nullptr, "CENTER")->show();
      return;
    }
    SoundController::PlaySoundWithType(142);
    // The object lives until the return below, so the stored hire and both gold changes fall
    // within its lifetime.
    SaveAction hire;  // the explorer and its price: one commit
    // The level and the flag are set before the save call, which is given only the mode and a
    // flag, not the tier.
    heroes->explorerLevel = _tier;
    heroes->wasExplorer = true;
    if (!heroes->saveHeroExplorer(game->getChooseVornMode(), true)) {
      cocos2d::log("explorer: the hired explorer was not saved");
    }
    game->addGold(mode, -price);
    // Runs after the charge because it hands on the reduced amount: with 1000 gold and a price of
    // 225, the chosen mode is set to 775.
    game->setGold(game->getChooseVornMode(), game->getGold(mode), true);
    refreshAfterPurchase();
    // Comes last, since it clears the info panel and with it the buy button that was clicked; the
    // button must not be used afterwards.
    refreshTierInfo();
    return;
  }
  const int tier = tag / kTierTag;
  // Accepts exact multiples only: 200 gives tier 2, while 250 leaves a remainder of 50 and is
  // ignored. Choosing the current tier again does nothing, so the effect is not replayed.
  if (tag % kTierTag != 0 || tier < 1 || tier > 3 || tier == _tier) return;
  if (_selectEffect) {
    _selectEffect->setVisible(true);
    _selectEffect->setPosition(button->getParent()->getPosition() + Vec2(3, 0));
    _selectEffect->setAnimation(0, "trigger", false);
  }
  _tier = tier;
  refreshTierInfo();
}

// Rebuilds the panel from _tier and the hired flag, so call it after either changes. The old
// content goes before the tier is tested, which leaves the panel empty when none is chosen.
void ExplorerLayer::refreshTierInfo()
{
  if (!_infoPanel) return;
  _infoPanel->removeAllChildren();
  if (_tier < 1 || _tier > 3) return;
  const Size size = _infoPanel->getContentSize();
  const float w = size.width;
  const float h = size.height;
  // Tiers 1 to 3 read their titles from ids 521162 to 521164 and their descriptions from 521165 to
  // 521167; the greetings start right after, at 521168.
  auto* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(521161 + _tier)));
  title->setName("ExplorerTitle");
  title->setPosition(w / 2, h - 38);
  title->setColor(Color3B(57, 42, 0));
  title->setScale(0.9f);
  // Shrinks a title that is too long. In a panel 300 wide the limit is 250, so a title of 500 gets
  // 250 x 0.9 / 500 = 0.45 and is drawn 225 wide.
  if (title->getContentSize().width > w - 50) title->setScale((w - 50) * 0.9f / title->getContentSize().width);
  _infoPanel->addChild(title);
  auto* description = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(521164 + _tier)),
                                              TextHAlignment::LEFT);
  description->setDimensions(w - 60, h - 72);
  description->setName("ExplorerDescription");
  description->setColor(Color3B(106, 84, 46));
  description->setScale(0.8f);
  description->setAnchorPoint(Vec2(0.0f, 1.0f));
  description->setPosition(35, h - 72);
  _infoPanel->addChild(description);
  const bool hired = HeroManager::getInstance()->wasExplorer;
  auto* buy = spriteButton(hired ? kDisabledBuy : "ui_explore_btn_achievement.png", [this](Ref* sender) { onButtonClicked(sender); });
  buy->setTag(kBuyTag);
  buy->setName("ExplorerBuy");
  auto* menu = Menu::create(buy, nullptr);
  menu->setPosition(w / 2, 42);
  // A disabled menu takes no touches, which matches the greyed art shown after a hire.
  menu->setEnabled(!hired);
  _infoPanel->addChild(menu);
}

void ExplorerLayer::refreshAfterPurchase()
{
  // This range reaches one id further than the greeting for an explorer hired earlier, which stops
  // at kLastHiredText.
  setDialogueText(kFirstHiredText, kJustHiredText);
  const int price = getExplorerPrice(_tier);
  if (_goldLabel) _goldLabel->setString(MyUtil::getAdjustedNumberStringB(GameController::getInstance()->getGold(payingMode())));
  if (!_moneyInfo || !_goldLabel) return;
  const Rect strip = _moneyInfo->getBoundingBox();
  // The gold label's box is measured inside the strip and the strip's box inside the banner. Their
  // sum is a point on the banner, where the floating label is added.
  const Vec2 from(strip.getMinX() + _goldLabel->getBoundingBox().getMinX(), strip.getMidY());
  animateForModified(-price, from, from + Vec2(0, strip.size.height));
}

void ExplorerLayer::animateForModified(int amount, const Vec2& from, const Vec2& to)
{
  if (!_banner) return;
  std::string text = std::to_string(amount);
  // to_string already writes the minus sign, so only gains get one added: 50 becomes "+50" and
  // -225 stays as it is. Zero has no sign and takes the colour of a loss.
  if (amount >= 1) text = "+" + text;
  auto* label = Label::createWithBMFont("font-gaming.fnt", text);
  label->setName("ExplorerGoldChange");
  label->setScale(0.75f);
  label->setAnchorPoint(Vec2(0.0f, 0.5f));
  label->setColor(amount < 1 ? Color3B(206, 86, 86) : Color3B(172, 198, 53));
  label->setPosition(from);
  _banner->addChild(label, 10);
  // Rises for 0.35 seconds, fades for another 0.35 and then removes itself, so no pointer to the
  // label is kept.
  label->runAction(Sequence::create(MoveTo::create(0.35f, to), FadeOut::create(0.35f), RemoveSelf::create(), nullptr));
}

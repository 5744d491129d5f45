/*
 * Runs the camp's prize wheel: it loads the day's areas, sells or gives spins, and shows and
 * delivers prizes. The layer opens covered; once its transition ends, loadTurntable refreshes the
 * stored data and, unless a new wheel was generated, asks the time server whether to do so.
 * getCanRotate says whether a spin is ready: if so the wheel is uncovered and the buttons are off,
 * otherwise the reverse, as far as canBuy allows. A prize that does not fit in the bag waits in
 * _pendingGoods, which checkGoodsIfBagFull offers again until it is taken or given up.
 */
#include "minigames/SpinnerLayer.h"

#include "bag/BagRootLayer.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsIcon.h"
#include "items/ItemData.h"
#include "minigames/LampLayer.h"
#include "minigames/MiniGameKit.h"
#include "net/ScreenKind.h"
#include "services/PelmoraADBridge.h"
#include "services/UPManager.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/FrameButton.h"
#include "ui/HelperLayer.h"
#include "ui/IconSprite.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_icon_loadingcircle.plist", "camp_shop_spin.plist", "camp_shop_spin_btn.plist",
                                   "general_icon_misc.plist", "general_icon_item.plist", "general_ui_symbol.plist",
                                   "box_quality_sheet.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                                   "pet_icon_equipment.plist", "ui_tips.plist", "ui_facechange.plist"};
constexpr const char* kNumberFont = "font-gaming.fnt";
// Prizes are always granted to this mode, while buySpin takes gold and tickets from the mode
// currently chosen.
constexpr int kMainMode = 1;
constexpr int kButtonSound = 140;
constexpr int kResultSound = 148;
// Above the wheel, its frame and the lamp, but below the pointer, the buttons and the loading
// circle, which use kTopZ.
constexpr int kCoverZ = 10;
constexpr int kTopZ = 999;
const Color3B kEvenBlock(201, 189, 149);
const Color3B kOddBlock(190, 154, 92);

GameController* game() { return GameController::getInstance(); }
// Reads the current setting. _chineseLanguage is a copy, taken in initWithHooks and again after
// each purchase.
bool chinese() { return GameController::getLanguage() == 1; }

Label* number(const std::string& text, float scale)
{
  Label* label = Label::createWithBMFont(kNumberFont, text, TextHAlignment::CENTER);
  if (label) label->setScale(scale);
  return label;
}

}  // namespace

SpinnerLayer* SpinnerLayer::create(Hooks hooks)
{
  auto* layer = new (std::nothrow) SpinnerLayer();
  if (layer && layer->initWithHooks(std::move(hooks))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

SpinnerLayer::~SpinnerLayer()
{
  // The server's answer may come after the layer has gone, so it must no longer be registered by
  // then. The last release pairs with the retain in grantResult.
  WebRequestController::getInstance()->removeTimeServerListener(this);
  clearRewardGoods();
  CC_SAFE_RELEASE(_pendingGoods);
}

// Without hooks the layer still works, since the code tests each hook before it calls it.
bool SpinnerLayer::init() { return initWithHooks({}); }

bool SpinnerLayer::initWithHooks(Hooks hooks)
{
  if (!BaseLayer::init()) return false;
  _hooks = std::move(hooks);
  _LAYER_ID = "SpinnerLayer";
  // A save from before the wheel has no table yet: the view reads it.
  (void)createTable();
  // Known before the view: the buttons it builds follow the Chinese daily limit.
  _chineseLanguage = chinese();
  createView();
  minigame::listenTouches(this);
  schedule(CC_SCHEDULE_SELECTOR(SpinnerLayer::updateTickSound));
  // The wheel stays covered, with the circle turning, until loadTurntable has read the real data.
  addBlackCover();
  addLoading();
  return true;
}

int SpinnerLayer::ticketsOwned() const { return EquipmentManager::getInstance()->getItemCount(kTicketId); }

bool SpinnerLayer::buttonsEnabledWhenDisarmed() const { return canBuy(getSpinnerTimes(), _chineseLanguage); }

void SpinnerLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  // The whole wheel sits 60 above the middle of the window. Background, cover, lamp and result
  // share this centre.
  _centerPos = Vec2(win.width / 2, win.height / 2 + 60);
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  minigame::veil(this);
  _background = Sprite::createWithSpriteFrameName("ui_spin_bg.png");
  _background->setPosition(_centerPos);
  addChild(_background);
  // The pointer, tips, buttons and help are placed from this box, so they move along with the
  // background.
  const Rect bg = _background->getBoundingBox();
  // The titles cover the background; their art holds the words in the band above the wheel.
  const auto overlay = [this](const char* frame, const char* name, int z) {
    auto* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setName(name);
    sprite->setPosition(_background->getPosition());
    addChild(sprite, z);
  };
  if (chinese()) {
    overlay("ui_spin_title_andriod2.png", kTitleName, kTitleZ);
    auto* tips = Sprite::createWithSpriteFrameName("ui_spin_btn_tips2.png");
    tips->setName(kTipsName);
    tips->setPosition(bg.getMidX(), bg.getMinY() - 40);
    addChild(tips, kTitleZ);
    // The count's badge stays lit over the black cover.
    overlay("ui_spin_title_andriod3.png", kCountBadgeName, kCountBadgeZ);
  } else {
    overlay("ui_spin_title.png", kTitleName, kTitleZ);
  }
  _cover = Sprite::createWithSpriteFrameName("ui_spin_cover.png");
  _cover->setPosition(_background->getPosition());
  addChild(_cover, 1);
  _pointer = Sprite::createWithSpriteFrameName("ui_spin_pointer.png");
  _pointer->setPosition(bg.getMidX(), bg.getMaxY() - 155);
  addChild(_pointer, kTopZ);
  // The wheel and its buttons exclude each other: a ready spin shows the wheel with the buttons
  // disabled, and a missing one covers it and enables them if another spin may be bought.
  const bool armed = getCanRotate();
  if (!armed) addBlackCover();
  createRotateButtons(!armed && buttonsEnabledWhenDisarmed());
  _lampLayer = LampLayer::create();
  if (_lampLayer) {
    _lampLayer->setName("SpinnerLamp");
    _lampLayer->setPosition(_centerPos);
    addChild(_lampLayer, 3);
  }
  createTurntable();
  auto* help = FrameButton::create("ui_btn_help.png", [](Ref*) {
    minigame::playSound(kButtonSound);
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
      if (HelperLayer* helper = HelperLayer::create(HELPER_BINGO)) scene->addChild(helper, kTopZ);
    }
  });
  if (!help) return;
  help->setName("SpinnerHelp");
  auto* helpMenu = Menu::create(help, nullptr);
  helpMenu->setPosition(bg.getMaxX() - 44, bg.getMaxY() - 280);
  addChild(helpMenu, 1998);
}

// Builds the wheel anew from _areaTypes, so call it again after the types change. _blocks holds
// plain pointers to children of the old wheel, which is why it is emptied before that wheel is
// removed.
void SpinnerLayer::createTurntable()
{
  _blocks.clear();
  if (_turntable) _turntable->removeFromParent();
  _turntable = Node::create();
  _turntable->setName("SpinnerWheel");
  _turntable->setPosition(_background->getPosition());
  // Added at z 0 after the background, the wheel is drawn over it, and it stays under _cover at z
  // 1 even when it is rebuilt.
  addChild(_turntable);
  for (int i = 0; i < kAreas; ++i) {
    auto* block = Sprite::createWithSpriteFrameName("ui_spin_block.png");
    // The block turns about the middle of its lower edge, which lies at the wheel's centre.
    block->setAnchorPoint(Vec2(0.5f, 0));
    block->setColor(i % 2 == 0 ? kEvenBlock : kOddBlock);
    block->setRotation(WheelSpin::kSectorDegrees * static_cast<float>(i));
    _turntable->addChild(block);
    _blocks.push_back(block);
    if (i >= static_cast<int>(_areaTypes.size())) continue;
    // The tag carries the prize kind from here to getReward. A block without a type keeps the
    // default tag, which matches no prize.
    block->setTag(_areaTypes[i]);
    if (Node* icon = createRewardIcon(_areaTypes[i])) {
      icon->setPosition(block->getContentSize().width / 2, block->getContentSize().height - 80);
      block->addChild(icon);
    }
  }
}

// Returns a node in every case, left empty when the kind has no goods or is unknown, so callers
// can add it unchecked. The wheel and the result display share it, so both show the same prize.
Node* SpinnerLayer::createRewardIcon(int kind)
{
  auto* node = Node::create();
  GoodsData* goods = getRewardGoods(kind);
  const auto amount = [node](const char* frame, int value, float scale) {
    auto* symbol = Sprite::createWithSpriteFrameName(frame);
    node->addChild(symbol);
    if (Label* label = number("x" + std::to_string(value), scale)) {
      label->setPosition(0, -symbol->getContentSize().height / 2 - 8);
      node->addChild(label, 1);
    }
  };
  switch (kind) {
    case kRare:
    case kGood:
      if (!goods) break;
      if (Sprite* icon = GoodsIcon::createGoodsIconSprite(*goods)) {
        node->addChild(icon);
        auto* badge = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
        badge->setPosition(0, icon->getContentSize().height / 2 + badge->getContentSize().height / 2);
        node->addChild(badge, 1);
        if (Label* score = number(std::to_string(goods->getScore()), 0.6f)) {
          score->setPosition(badge->getPosition());
          node->addChild(score, 2);
        }
      }
      break;
    case kDiamonds: amount("symbol_gaming_diamond.png", kDiamondPrize, 0.9f); break;
    case kItem:
      if (goods) node->addChild(IconSprite::create(goods->getIcon()));
      break;
    case kAgain: node->addChild(Sprite::createWithSpriteFrameName("ui_spin_icon_again.png")); break;
    case kStonesMore:
    case kStones:
    // Uses the same amount and difficulty calls as grantResult, so that the number shown is the
    // number granted.
    case kStonesFew: amount("symbol_ore.png", stoneAmount(kind, game()->getUnlockDifficulty(kMainMode)), 0.9f); break;
    case kCommon:
    case kCommonSecond:
      if (goods) {
        if (Sprite* icon = GoodsIcon::createGoodsIconSprite(*goods)) node->addChild(icon);
      }
      break;
    default: break;
  }
  return node;
}

// Rebuilds the buy button, the video button and the remaining count together, as all of them
// depend on the number of spins bought. Call it after that number, the tickets or the armed state
// changes; the old item pointers are replaced here.
void SpinnerLayer::createRotateButtons(bool enabled)
{
  if (_againMenu) _againMenu->removeFromParent();
  if (_adMenu) _adMenu->removeFromParent();
  if (_countNode) _countNode->removeFromParent();
  _againMenu = _adMenu = nullptr;
  _countNode = nullptr;
  const int n = getSpinnerTimes();
  const Price price = priceOf(n, ticketsOwned());
  // Gold comes first, then tickets, then diamonds. A price without gold that asks for 2 tickets
  // shows the lottery icon and "2"; with 0 tickets it shows the diamond icon and the amount.
  const std::string icon = price.gold ? "icon_9028_money" : price.tickets > 0 ? "icon_9030_lottery" : "icon_9027_diamond";
  const std::string shown = std::to_string(price.tickets > 0 ? price.tickets : price.amount);
  // Makes a new sprite on each call, because the normal, pressed and disabled faces are separate
  // children of the menu item.
  const auto face = [&](const char* frame, bool disabled) {
    auto* image = Sprite::createWithSpriteFrameName(frame);
    const Size size = image->getContentSize();
    auto* symbol = Sprite::createWithSpriteFrameName(icon + (disabled ? "_disable.png" : ".png"));
    symbol->setScale(0.6f);
    symbol->setPosition(205, size.height / 2);
    image->addChild(symbol);
    if (Label* label = number(shown, 1)) {
      label->setAnchorPoint(Vec2(0, 0.5f));
      label->setPosition(size.width / 2 + 66, size.height / 2);
      image->addChild(label);
    }
    return image;
  };
  Sprite* pressed = face("ui_spin_btn_again.png", false);
  FrameButton::scaleCentred(pressed);
  Sprite* disabled = face("ui_spin_btn_again_disable.png", true);
  // No buys are left today, so the disabled face gets an extra plate over it.
  if (_chineseLanguage && kChineseDailyBuys - n < 1) {
    auto* used = Sprite::createWithSpriteFrameName("ui_spin_btn_again3.png");
    used->setPosition(disabled->getContentSize().width / 2, disabled->getContentSize().height / 2);
    disabled->addChild(used, 2);
  }
  auto* again = MenuItemSprite::create(face("ui_spin_btn_again.png", false), pressed, disabled, [this](Ref*) { againRotateMenuCallback(); });
  again->setName("SpinnerBuy");
  again->setEnabled(enabled);
  _againItem = again;
  const Rect bg = _background->getBoundingBox();
  _againMenu = Menu::create(again, nullptr);
  _againMenu->setPosition(bg.getMidX(), bg.getMinY() + 10);
  addChild(_againMenu, kTopZ);
  if (_chineseLanguage) {
    const int r = kChineseDailyBuys - n;
    const Vec2 at = _background->getPosition();
    _countNode = Node::create();
    if (r < 10) {
      // The remainder is held at 0 or above, as there is no digit picture for a negative count:
      // with -1 left, the 0 is shown.
      auto* digit = Sprite::createWithSpriteFrameName("ui_spin_title_andriod2_" + std::to_string(std::max(r, 0)) + ".png");
      digit->setPosition(at + Vec2(kCountX, kCountY));
      _countNode->addChild(digit);
    } else {
      auto* tens = Sprite::createWithSpriteFrameName("ui_spin_title_andriod2_1.png");
      tens->setPosition(at + Vec2(kCountTensX, kCountTensY));
      auto* units = Sprite::createWithSpriteFrameName("ui_spin_title_andriod2_0.png");
      // The units digit is a child of the tens digit, so its place is measured from that sprite's
      // corner and it turns along with it below.
      units->setPosition(kCountUnitsX, kCountUnitsY);
      tens->addChild(units);
      _countNode->addChild(tens);
    }
    for (Node* digit : _countNode->getChildren()) digit->setRotation(27);
    addChild(_countNode, kTopZ);
  }
  auto* disabledVideo = Sprite::createWithSpriteFrameName("ui_spin_btn_free_disable.png");
  FrameButton::scaleCentred(disabledVideo);
  auto* video = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_spin_btn_free.png"),
                                       Sprite::createWithSpriteFrameName("ui_spin_btn_free.png"), disabledVideo,
                                       [this](Ref*) { adRotateMenuCallback(); });
  video->setName("SpinnerVideo");
  video->setEnabled(enabled);
  // Shown only if the button can be used, the table exists and a video is ready. A call with
  // enabled false therefore hides it.
  video->setVisible(enabled && DataController::tableIsExist(kTable) && UPManager::getInstance()->canPlayVideo(UPManager::kTypeSpinner));
  _adItem = video;
  _adMenu = Menu::create(video, nullptr);
  _adMenu->setPosition(_againMenu->getPositionX(), _againMenu->getPositionY() - (isIPadScreen() ? 100 : 120));
  addChild(_adMenu, kTopZ);
}

void SpinnerLayer::addBlackCover()
{
  // Taking away the old cover first makes repeated calls harmless: there is one cover at most, and
  // one removal clears it. addLoading works the same way.
  removeBlackCover();
  _blackCover = Sprite::createWithSpriteFrameName("ui_spin_bg_black.png");
  _blackCover->setName("SpinnerCover");
  _blackCover->setPosition(_background->getPosition());
  addChild(_blackCover, kCoverZ);
}

void SpinnerLayer::removeBlackCover()
{
  if (_blackCover) _blackCover->removeFromParent();
  _blackCover = nullptr;
}

void SpinnerLayer::addLoading()
{
  removeLoading();
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  _loadingCircle->setPosition(_background->getPosition());
  _loadingCircle->runAction(RepeatForever::create(RotateBy::create(2, 360)));
  addChild(_loadingCircle, kTopZ);
}

void SpinnerLayer::removeLoading()
{
  if (_loadingCircle) _loadingCircle->removeFromParent();
  _loadingCircle = nullptr;
}

void SpinnerLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  // The engine calls this each time the layer enters a scene, but the data is loaded only the
  // first time.
  if (_dataLoaded) return;
  _dataLoaded = true;
  // Put off to the next update, so that this callback finishes before the wheel is rebuilt.
  scheduleOnce(CC_SCHEDULE_SELECTOR(SpinnerLayer::loadTurntable), 0);
}

void SpinnerLayer::loadTurntable(float)
{
  removeBlackCover();
  removeLoading();
  // The refresh must come before createTurntable and getCanRotate, since it may replace the areas
  // and the armed state they read.
  const bool generated = refreshTurntableData();
  createTurntable();
  const bool armed = getCanRotate();
  if (!armed) addBlackCover();
  createRotateButtons(!armed && buttonsEnabledWhenDisarmed());
  if (generated) return;
  // The stored server time may be old: the server's answer decides whether the day changed.
  addBlackCover();
  addLoading();
  // Set before the request, so that the callback is what clears it, however soon it comes.
  _askingServer = true;
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

void SpinnerLayer::httpRequestTimeServerCallback(bool succeeded)
{
  _askingServer = false;
  removeLoading();
  // Without an answer the cover stays on and the areas and buttons remain as loadTurntable left
  // them; only the circle goes.
  if (!succeeded) {
    if (TipsLayer* tip = TipsLayer::createSingle(minigame::text(kNoServerText), "", nullptr, "CENTER")) tip->show();
    return;
  }
  if (DataController::isLaterUtcDay(getRefreshTime(), DataController::getNetworkTime())) {
    (void)refreshTurntableData();
    createTurntable();
  }
  // Read after a possible refresh, which can arm the wheel again.
  const bool armed = getCanRotate();
  if (armed) {
    removeBlackCover();
  } else {
    addBlackCover();
  }
  createRotateButtons(!armed && buttonsEnabledWhenDisarmed());
}

// Checks the limit and the purse before it writes anything, so a refusal leaves the save as it
// was. It shows nothing itself: the result tells againRotateMenuCallback which dialog to open.
SpinnerLayer::Purchase SpinnerLayer::buySpin(bool chinese)
{
  (void)createTable();
  const int n = getSpinnerTimes();
  if (!canBuy(n, chinese)) return Purchase::NotAllowed;
  EquipmentManager* goods = EquipmentManager::getInstance();
  const Price price = priceOf(n, goods->getItemCount(kTicketId));
  GameController* state = game();
  const int mode = state->getChooseVornMode();
  if (price.gold && state->getGold(mode) < price.amount) return Purchase::NoGold;
  if (!price.gold && price.tickets == 0 && state->getDiamond(kSaveDatabaseName) < price.amount) return Purchase::NoDiamonds;
  // Kept so that a failed ticket payment can restore the armed state as well as the count.
  const bool wasArmed = getCanRotate();
  DBUtil::beginAction(DataController::getSavePath());
  // The spin first: nothing is charged for a spin the table did not keep.
  bool charged = storeBoughtSpins(n + 1, true);
  // With n = 2 and a disarmed wheel, 3 and armed are stored first. If the tickets cannot be taken,
  // 2 and disarmed are written back within the same transaction.
  if (charged && price.tickets > 0) {
    ItemData* tickets = goods->findItemData(mode, kTicketId, false);
    charged = tickets && goods->reduceItem(tickets, price.tickets);
    if (!charged && !storeBoughtSpins(n, wasArmed)) log("spinner: the unpaid spin was not taken back");
  } else if (charged && price.gold) {
    state->addGold(mode, -price.amount);
  } else if (charged) {
    state->addDiamond(-price.amount);
  }
  // endAction stands first so that the transaction is closed even when the charge failed. Bought
  // needs both to succeed.
  return DBUtil::endAction() && charged ? Purchase::Bought : Purchase::NotSaved;
}

void SpinnerLayer::againRotateMenuCallback()
{
  minigame::playSound(kButtonSound);
  // Read before buySpin, which raises the count and may use up tickets; afterwards this would be
  // the price of the next spin. The hook below reports it.
  const Price price = priceOf(getSpinnerTimes(), ticketsOwned());
  switch (buySpin(chinese())) {
    case Purchase::Bought: break;
    case Purchase::NoGold:
      if (TipsLayer* tip = TipsLayer::createSingle(minigame::text(kNoGoldText), "", nullptr, "CENTER")) tip->show();
      return;
    case Purchase::NoDiamonds: {
      // The dialog gets its own copy of the hook, so its button does not reach back into this
      // layer.
      auto openShop = _hooks.openPurchaseShop;
      if (TipsLayer* ask = TipsLayer::createNormal(minigame::text(kNoDiamondText), "", [openShop] { if (openShop) openShop(); }, nullptr,
                                                   "CENTER")) {
        ask->show();
      }
      return;
    }
    case Purchase::NotAllowed: return;
    case Purchase::NotSaved:
      log("spinner: the spin was not bought");
      return;
  }
  // Only spins paid for with diamonds are reported, not those bought with gold or tickets.
  if (!price.gold && price.tickets == 0 && _hooks.diamondSpinBought) _hooks.diamondSpinBought(price.amount);
  _chineseLanguage = chinese();
  if (_resultNode) _resultNode->removeFromParent();
  _resultNode = nullptr;
  // The spin is ready now, so the old result and the cover go and the buttons are disabled until
  // it is used.
  removeBlackCover();
  createRotateButtons(false);
}

void SpinnerLayer::adRotateMenuCallback()
{
  const auto reward = [this] {
    // The delay runs as an action of this layer, so it ends with the layer if that is removed in
    // the meantime. The spin is armed without going through buySpin, so nothing is charged.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                 minigame::playSound(kButtonSound);
                                 setCanRotate(true);
                                 if (_resultNode) _resultNode->removeFromParent();
                                 _resultNode = nullptr;
                                 removeBlackCover();
                                 createRotateButtons(false);
                                 // createRotateButtons(false) has just hidden the video button.
                                 // This shows it again in its disabled state if another video is
                                 // ready.
                                 if (_adItem) _adItem->setVisible(UPManager::getInstance()->canPlayVideo(UPManager::kTypeSpinner));
                               }),
                               nullptr));
  };
  playRewardedVideo(UPManager::kTypeSpinner, kVideoTag, reward);
}

// The prize of the drawn kind, granted with the spin's start so a spin is never used without it.
void SpinnerLayer::grantResult(int kind)
{
  GameController* state = game();
  switch (kind) {
    case kRare:
    case kGood:
    case kItem:
    case kCommon:
    case kCommonSecond:
      if (GoodsData* goods = getRewardGoods(kind)) {
        // The goods are noted as pending before the attempt and cleared only once they were added.
        // With a full bag or a failed add they stay, and getReward brings up the question through
        // checkGoodsIfBagFull.
        CC_SAFE_RELEASE(_pendingGoods);
        _pendingGoods = goods;
        _pendingGoods->retain();
        cocos2d::Vector<GoodsData*> list;
        list.pushBack(goods);
        if (EquipmentManager::getInstance()->hasBagSpaceFor(list) && EquipmentManager::getInstance()->addGoods(kMainMode, goods, true)) {
          CC_SAFE_RELEASE_NULL(_pendingGoods);
        }
      }
      break;
    case kDiamonds: state->addDiamond(kDiamondPrize); break;
    // The prize is another spin, so the wheel is simply armed again.
    case kAgain: setCanRotate(true); break;
    case kStonesMore:
    case kStones:
    case kStonesFew: state->addStrengtheningStone(kMainMode, stoneAmount(kind, state->getUnlockDifficulty(kMainMode))); break;
    default: break;
  }
}

// Only shows the prize. Granting is left to grantResult, and goods that did not fit are handled in
// the last step, once the result is on screen.
void SpinnerLayer::getReward()
{
  if (_resultArea < 1 || _resultArea > static_cast<int>(_blocks.size())) return;
  // _resultArea counts from 1 and _blocks from 0, so area 3 reads the tag of _blocks[2].
  const int kind = _blocks[_resultArea - 1]->getTag();
  minigame::playSound(kResultSound);
  if (_resultNode) _resultNode->removeFromParent();
  auto* result = spine::SkeletonAnimation::createWithFile("fx_spinresult.json", "fx_spinresult.atlas", 1);
  // If the effect's files are missing, a plain node takes its place, so the icon still appears and
  // dismissResult still has something to remove.
  _resultNode = result ? static_cast<Node*>(result) : Node::create();
  _resultNode->setName("SpinnerResult");
  _resultNode->setPosition(_background->getPosition());
  addChild(_resultNode, kTopZ);
  Node* holder = _resultNode;
  if (result) {
    result->setAnimation(0, "show", false);
    result->addAnimation(0, "loop", true);
    // Hung on the skeleton's "item" node, the icon moves with the animation; without that node it
    // sits on the result itself.
    if (Node* item = result->getMountNode("item")) holder = item;
  }
  if (Node* icon = createRewardIcon(kind)) holder->addChild(icon);
  checkGoodsIfBagFull();
}

// Tries to deliver the waiting prize and asks only if that fails. Opening the bag leads back here
// through onBagRootLayerClosed, so the question returns until there is room or the player discards
// the prize. With nothing pending it does nothing.
void SpinnerLayer::checkGoodsIfBagFull()
{
  if (!_pendingGoods) return;
  EquipmentManager* goods = EquipmentManager::getInstance();
  cocos2d::Vector<GoodsData*> list;
  list.pushBack(_pendingGoods);
  if (goods->hasBagSpaceFor(list) && goods->addGoods(kMainMode, _pendingGoods, true)) {
    // Cleared at once after the add, so that a later call cannot grant the same goods twice.
    CC_SAFE_RELEASE_NULL(_pendingGoods);
    return;
  }
  // The bag-full goods dialog: its clean button opens the bag, its discard button gives the prize up.
  TipsLayer* ask = TipsLayer::createProductShotFull(
      {_pendingGoods->getGoodsId()}, 0, 0,
      [this] {
        // The layer passes itself along so that the closing bag can report back to it.
        if (TownsRootLayer* town = TownsRootLayer::getInstance()) (void)BagRootLayer::openOn(town, this, kTopZ);
      },
      [this] {
        // The prize is given up.
        dismissResult();
        CC_SAFE_RELEASE_NULL(_pendingGoods);
      });
  if (ask) ask->show();
}

void SpinnerLayer::onBagRootLayerClosed()
{
  // The town under the wheel hears of the closed bag first (its bag button, worn list and hero).
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->onBagRootLayerClosed();
  // The prize goes in now, or the question comes back.
  checkGoodsIfBagFull();
}

// Clears the shown result and sets the existing buttons by whether another spin may be bought. The
// price and the count are not redrawn; that takes createRotateButtons.
void SpinnerLayer::dismissResult()
{
  if (_resultNode) _resultNode->removeFromParent();
  _resultNode = nullptr;
  const bool buy = canBuy(getSpinnerTimes(), _chineseLanguage);
  if (_againItem) _againItem->setEnabled(buy);
  if (_adItem) {
    _adItem->setEnabled(buy);
    _adItem->setVisible(buy && UPManager::getInstance()->canPlayVideo(UPManager::kTypeSpinner));
  }
}

// Half the height of the frame over the wheel, or 0 before the view exists.
float SpinnerLayer::getWheelRadius() const { return _cover ? _cover->getContentSize().height / 2 : 0; }

void SpinnerLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  // During a turn no key reaches BaseLayer. Only the back key is also stopped for other listeners.
  if (_isRotating) {
    log("BaseLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
    // The wheel turns on; the key goes no further.
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK && event) event->stopPropagation();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}

/*
 * Runs the costume screen, where the player tries costumes on a preview hero and then buys or
 * wears them. Two states live in FashionManager: the worn list, which is the look being tried, and
 * the isWorn flag of a costume, which is the stored look. Taps on cells, take-off buttons and the
 * clear button change the first through editWearList, which redraws the slots, the hero and the
 * action buttons. Buying pays for the unowned pieces and then goes through wearFashion, which
 * stores the look. Closing or refreshing loads the saved look back over the try-ons.
 */
#include "town/FashionLayer.h"

#include "hero/BuffEffectLines.h"
#include "hero/FashionManager.h"
#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "shop/IapShopLayer.h"
#include "town/FashionEquipCell.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/GuideHooks.h"
#include "ui/HelperLayer.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/CouponRefund.h"
#include "web/WebRequestController.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr int kWornEquipment = 1001;
constexpr int kGuideList = 1000042;
constexpr int kGuideSlot = 1000043;
constexpr int kGuideWear = 1000044;
const Color3B kSlotText(54, 41, 10);
const Color3B kPriceText(82, 68, 35);
constexpr float kTopBarDepth = 138;
constexpr float kNoteRightInset = 187;
// At scale 0.7 the note spans 280 points, clear of the first-charge button's right end at 290.
constexpr float kNoteWrapWidth = 400;
// A slot's buff lines stand in the 140 points left of its right end, below its name.
constexpr float kBuffWidth = 130;
// Space kept free between the top of the buff lines and the bottom of the name above them.
constexpr float kBuffGap = 2;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void showTip(int id)
{
  if (TipsLayer* tip = TipsLayer::createSingle(text(id), "", nullptr, "CENTER")) tip->show();
}

// The buff's effect lines, one under the other.
std::string buffText(int buffId)
{
  // The line break goes in front of a line that has one before it, so the text has no trailing
  // break, and a buff without lines gives an empty string.
  std::string lines;
  for (const std::string& line : BuffEffectLines::of(buffId)) lines += (lines.empty() ? "" : "\n") + line;
  return lines;
}

Menu* menuOf(MenuItem* item)
{
  Menu* menu = Menu::create(item, nullptr);
  // A new Menu stands at the middle of the window. At zero, the item's position counts directly in
  // the space of the menu's parent, which is how the buttons here are placed.
  menu->setPosition(Vec2::ZERO);
  return menu;
}

}  // namespace

void FashionLayer::loadSheets()
{
  for (const char* sheet : {"transmogrify.plist", "transmogrify_btn.plist", "general_ui_symbol.plist", "box_quality_sheet.plist",
                            "general_icon_item.plist", "ui_tips.plist", "game_general_bag.plist",
                            "game_ui_ItemMonsterInfo.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

FashionLayer::FashionLayer()
{
  // The sheets must be in the cache before init creates sprites by frame name.
  loadSheets();
  marks.fill(true);
}

FashionLayer::~FashionLayer()
{
  // Drops just the two sheets particular to this screen; the other six that loadSheets added stay
  // in the cache.
  for (const char* sheet : {"transmogrify.plist", "transmogrify_btn.plist"}) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
  // A custom event listener is not bound to a node, so it outlives the layer unless removed here,
  // and its callback would then use a destroyed layer. The pointer is null when init ended early.
  if (couponListener) _eventDispatcher->removeEventListener(couponListener);
}

FashionLayer* FashionLayer::create()
{
  auto* layer = new (std::nothrow) FashionLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool FashionLayer::init()
{
  if (!Layer::init()) return false;
  setName("FashionLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  // Together with onTouchBegan, which accepts whatever it gets, this keeps touches from reaching
  // the scene behind the screen.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside closes the screen; the back key stops here.
  BackKey::bind(this, nullptr);
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  const Size win = Director::getInstance()->getWinSize();
  background = Sprite::createWithSpriteFrameName("ui_transmogrify_bg.png");
  background->setName("FashionBackground");
  background->setPosition(win.width / 2, win.height / 2);
  // Starts almost at nothing and grows to full size in 0.2 seconds. Zero is avoided because a node
  // scaled to zero has no usable inverse transform.
  background->setScale(0.01f);
  addChild(background);
  // The order matters: this creates the slot nodes, the preview hero and the action buttons that
  // refreshFashionView then fills in.
  initStaticObjectView();
  refreshFashionView();
  // The guide waits for the growth to end, since it converts positions on the background to world
  // points, and those would be wrong while the background is still small.
  background->runAction(Sequence::create(ScaleTo::create(0.2f, 1), CallFunc::create([this] { runGuide(); }), nullptr));
  couponListener = _eventDispatcher->addCustomEventListener(WebRequestController::kSetCouponEvent, [this](EventCustom* event) {
    // The event carries the new balance as a pointer to int; an event without data leaves the
    // label alone.
    if (auto* value = static_cast<int*>(event->getUserData())) couponLabel->setString(MyUtil::getAdjustedNumberStringB(*value));
  });
  return true;
}

void FashionLayer::initStaticObjectView()
{
  const Size size = background->getContentSize();
  const float top = size.height;
  Label* title = Label::createWithBMFont("font_title.fnt", text(521197));
  title->setColor(Color3B(255, 244, 208));
  title->setScale(0.85f);
  title->setPosition(size.width / 2, top - 78);
  background->addChild(title);
  Sprite* coupon = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
  coupon->setScale(0.8f);
  coupon->setPosition(70, top - kTopBarDepth);
  background->addChild(coupon);
  couponLabel = Label::createWithBMFont("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(WebRequestController::getInstance()->getCoupon()));
  couponLabel->setName("CouponLabel");
  couponLabel->setScale(0.7f);
  couponLabel->setAnchorPoint(Vec2(0, 0.5f));
  couponLabel->setPosition(95, top - kTopBarDepth);
  background->addChild(couponLabel);
  if (MenuItemSprite* charge = FrameButton::create("ui_transmogrify_btn_firstchageget.png", [](Ref*) {
        (void)SoundController::PlaySoundWithType(kClickSound);
        // The shop is added to the running scene, not to this layer, so it is not a child of the
        // shrinking background. Without a running scene the tap only makes its sound.
        Scene* running = Director::getInstance()->getRunningScene();
        if (IapShopLayer* shop = running ? IapShopLayer::createWithType(1) : nullptr) running->addChild(shop, kZOrder);
      }, false, 1.0f)) {
    charge->setName("FirstChargeButton");
    charge->setPosition(230, top - kTopBarDepth);
    background->addChild(menuOf(charge));
  }
  // In the top bar, 187 from the right edge; a long note wraps before it reaches the first-charge button.
  Label* note = Label::createWithBMFont(kFont, text(521188), TextHAlignment::CENTER, kNoteWrapWidth);
  note->setName("CostumeNote");
  note->setColor(Color3B(190, 173, 143));
  note->setScale(0.7f);
  note->setPosition(size.width - kNoteRightInset, top - kTopBarDepth);
  background->addChild(note);
  if (MenuItemSprite* help = FrameButton::create("ui_btn_help.png", [](Ref*) {
        (void)SoundController::PlaySoundWithType(kClickSound);
        Scene* running = Director::getInstance()->getRunningScene();
        if (HelperLayer* page = running ? HelperLayer::create(HELPER_FASHION) : nullptr) running->addChild(page, kZOrder);
      })) {
    help->setName("HelpButton");
    help->setPosition(size.width - 60, top - 60);
    background->addChild(menuOf(help));
  }

  // The slot column: arms, helmet, armor from the top.
  static const std::array<const char*, 3> slotIcons{"ui_transmogrify_small_arms.png", "ui_transmogrify_small_helmet.png",
                                                    "ui_transmogrify_small_armor.png"};
  float slotY = top - 240;
  for (size_t i = 0; i < slotIcons.size(); ++i) {
    Sprite* slot = Sprite::createWithSpriteFrameName("ui_transmogrify_small_bg.png");
    const Size slotSize = slot->getContentSize();
    // Keeps the slot's right edge 61 points from the background's right edge, whatever the
    // sprite's width.
    slot->setPosition(size.width - 61 - slotSize.width / 2, slotY);
    background->addChild(slot);
    Sprite* icon = Sprite::createWithSpriteFrameName(slotIcons[i]);
    icon->setPosition(59, 50);
    slot->addChild(icon);
    // The costume is drawn in this separate node above the slot's own icon. Redrawing can then
    // remove all of the node's children, and the plain arms, helmet or armor icon shows again when
    // the slot is empty.
    Node* node = Node::create();
    node->setName("Slot" + std::to_string(i + 1));
    node->setContentSize(slotSize);
    slot->addChild(node, 1);
    // The array counts from 0 while slot numbers count from 1, so slot 2, the helmet, is
    // slotNodes[1].
    slotNodes[i] = node;
    slotY -= slotSize.height + 2;
  }

  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  previewHero = HeroFigure::createForDisplay(races->getSetOffRace(), 1.2f);
  // The figure may be missing; the screen then works without a preview, and refreshFashionNodes
  // checks the pointer again.
  if (previewHero) {
    previewHero->setShowFashion(true);
    previewHero->initSide(false, true);
    previewHero->runBagIdle();
    const HeroManager* heroes = HeroManager::getInstance();
    previewHero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    previewHero->figureNode()->setName("PreviewHero");
    previewHero->figureNode()->setPosition(size.width / 2 - 135, top - 403);
    background->addChild(previewHero->figureNode(), 10);
  }

  actionNode = Node::create();
  actionNode->setPosition(size.width / 2 - 135, top - 460);
  background->addChild(actionNode, 10);
  // The buy and wear groups share one place, and both start hidden until refreshWearButtons shows
  // one of them. That method finds them, and the price label, by these names, so a renamed node
  // must be renamed there too.
  Node* buyGroup = Node::create();
  buyGroup->setName("node_1");
  buyGroup->setVisible(false);
  actionNode->addChild(buyGroup);
  buyItem = FrameButton::create("ui_btn_buy_01.png", [this](Ref*) { buy(); });
  buyItem->setName("BuyButton");
  buyItem->setDisabledImage(Sprite::createWithSpriteFrameName("ui_btn_buy_02.png"));
  buyGroup->addChild(menuOf(buyItem));
  Sprite* priceIcon = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
  priceIcon->setScale(0.8f);
  priceIcon->setPosition(-14, -44);
  buyGroup->addChild(priceIcon);
  Label* spend = Label::createWithBMFont("font-gaming.fnt", "0");
  spend->setName("spendNumLabel");
  spend->setScale(0.7f);
  spend->setAnchorPoint(Vec2(0, 0.5f));
  spend->setPosition(6, -44);
  buyGroup->addChild(spend);
  Node* wearGroup = Node::create();
  wearGroup->setName("node_2");
  wearGroup->setVisible(false);
  actionNode->addChild(wearGroup);
  wearItem = FrameButton::create("ui_btn_wear_01.png", [this](Ref*) { wearFashion(); });
  wearItem->setName("WearButton");
  wearItem->setDisabledImage(Sprite::createWithSpriteFrameName("ui_btn_wear_02.png"));
  wearGroup->addChild(menuOf(wearItem));

  MenuItemSprite* refreshItem = FrameButton::create("ui_transmogrify_btn_refresh01.png", [this](Ref*) { refresh(); });
  refreshItem->setName("RefreshButton");
  refreshItem->setPosition(size.width / 2 - 175, top - 545);
  background->addChild(menuOf(refreshItem), 10);
  MenuItemSprite* clearItem = FrameButton::create("ui_transmogrify_btn_delete01.png", [this](Ref*) {
    (void)SoundController::PlaySoundWithType(kClickSound);
    // Clearing takes off the tried look only. The stored one stays until the player presses wear,
    // and refresh can bring it back.
    editWearList(FashionManager::kClear, 0);
  });
  clearItem->setName("ClearButton");
  clearItem->setPosition(size.width / 2 - 95, top - 545);
  background->addChild(menuOf(clearItem), 10);

  Sprite* gradient = Sprite::create("ui_transmogrify_gradient.png");
  gradient->setName("ListGradient");
  gradient->setAnchorPoint(Vec2::ZERO);
  gradient->setPosition(85, 46);
  background->addChild(gradient, 10);
  buildFilterNode();

  static const std::array<std::pair<const char*, const char*>, 3> tabs{
      std::pair{"ui_transmogrify_btn_arms01.png", "ui_transmogrify_btn_arms02.png"},
      std::pair{"ui_transmogrify_btn_helmet01.png", "ui_transmogrify_btn_helmet02.png"},
      std::pair{"ui_transmogrify_btn_armor01.png", "ui_transmogrify_btn_armor02.png"}};
  for (size_t i = 0; i < tabs.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    MenuItemSprite* tab = FrameButton::create(tabs[i].first, [this, slot](Ref*) {
      Node* left = filterNode ? filterNode->getChildByName("leftPanel") : nullptr;
      // While the filter's left panel is open, the tabs do nothing, not even a sound.
      if (left && left->isVisible()) return;
      (void)SoundController::PlaySoundWithType(kClickSound);
      selectPosition(slot);
    }, false, 1.0f);
    tab->setName("Tab" + std::to_string(slot));
    // The disabled image doubles as the look of the selected tab, because selectPosition disables
    // the tab it selects.
    tab->setDisabledImage(Sprite::createWithSpriteFrameName(tabs[i].second));
    // Adding half the height puts the tabs' lower edges on 303; their centers stand at x 120, 188
    // and 256.
    tab->setPosition(120 + 68 * static_cast<float>(i), 303 + tab->getContentSize().height / 2);
    background->addChild(menuOf(tab), 10);
    tabItems[i] = tab;
  }
  // Comes last because selectPosition touches all three tabs, which must exist by then.
  selectPosition(1);
}

void FashionLayer::selectPosition(int slot)
{
  position = slot;
  // The chosen tab is disabled, so it cannot be tapped again, and the other two are enabled. For
  // slot 2 that leaves indexes 0 and 2 enabled.
  for (int i = 0; i < 3; ++i) tabItems[i]->setEnabled(i + 1 != slot);
  refreshFashionEquipPanel();
}

void FashionLayer::editWearList(int op, int fashionId)
{
  FashionManager::getInstance()->changeWornFashion(op, fashionId);
  // Redraws the slots, the hero and the buttons but not the grid, whose marks follow the stored
  // state rather than the try-on.
  refreshFashionView();
}

void FashionLayer::refreshFashionView()
{
  refreshFashionNodes();
  refreshWearButtons();
}

void FashionLayer::refreshFashionNodes()
{
  // Empties all slots first, because a costume just taken off is no longer in the worn list and
  // nothing else would remove its picture.
  for (Node* slot : slotNodes) slot->removeAllChildren();
  for (FashionData* fashion : FashionManager::getInstance()->getWornFashionList()) {
    drawFashionNodeViewByData(fashion, getSlotNode(fashion->position));
  }
  if (previewHero) previewHero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornEquipment));
}

void FashionLayer::drawFashionNodeViewByData(FashionData* data, Node* slotNode)
{
  // A costume whose position has no slot node is skipped without a trace.
  if (slotNode == nullptr || data == nullptr) return;
  slotNode->removeAllChildren();
  const Size size = slotNode->getContentSize();
  Sprite* frame = Sprite::createWithSpriteFrameName(FashionEquipCell::rarityFrame(data->rare));
  frame->setPosition(59, 50);
  slotNode->addChild(frame);
  const Size frameSize = frame->getContentSize();
  if (SpriteFrameCache::getInstance()->getSpriteFrameByName(data->icon)) {
    Sprite* icon = Sprite::createWithSpriteFrameName(data->icon);
    icon->setPosition(frameSize.width / 2, frameSize.height / 2);
    frame->addChild(icon);
  }
  Label* name = Label::createWithBMFont(kFont, data->name);
  name->setName("SlotName");
  name->setColor(kSlotText);
  name->setScale(0.75f);
  name->setPosition(size.width / 2, size.height - 28);
  slotNode->addChild(name);
  // Reads the name's position and scale to find the free height, so the name must be placed before
  // this is called. With the name's center at 102 and a scaled height of 30, its bottom is at 87,
  // and lines starting at 56 get 87 - 2 - 56 = 29 points.
  const auto addBuffText = [&](float y) {
    if (data->buff == 0) return;
    Label* buff = Label::createWithBMFont(kFont, buffText(data->buff), TextHAlignment::LEFT);
    buff->setName("SlotBuff");
    buff->setColor(kPriceText);
    buff->setAnchorPoint(Vec2::ZERO);
    buff->setPosition(size.width - 140, y);
    // 0.7, or smaller where the lines would run past the slot's right end or up into the name.
    const float nameBottom = name->getPositionY() - name->getContentSize().height * name->getScaleY() / 2;
    LabelFit::shrinkInto(buff, Size(kBuffWidth, nameBottom - kBuffGap - y), 0.7f);
    slotNode->addChild(buff);
  };
  // Three cases: a costume for sale gets a price tag, a lock and its buff; an owned one gets the
  // owned text and its buff; one that is neither shows just frame, icon and name.
  if (data->isForSale()) {
    Sprite* tag = Sprite::createWithSpriteFrameName("ui_transmogrify_small_dark.png");
    tag->setName("PriceTag");
    tag->setAnchorPoint(Vec2(1, 0));
    tag->setPosition(size.width - 21, 15);
    slotNode->addChild(tag);
    Sprite* coupon = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
    coupon->setScale(0.8f);
    coupon->setPosition(18, tag->getContentSize().height / 2);
    tag->addChild(coupon);
    Label* price = Label::createWithBMFont(kFont, std::to_string(data->unlockValue));
    price->setName("Price");
    price->setColor(kPriceText);
    price->setScale(0.65f);
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(36, tag->getContentSize().height / 2);
    tag->addChild(price);
    Sprite* lock = Sprite::createWithSpriteFrameName("ui_transmogrify_small_locked.png");
    lock->setScale(0.8f);
    lock->setPosition(frameSize.width - lock->getContentSize().width / 2, lock->getContentSize().height / 2);
    frame->addChild(lock);
    addBuffText(56);
  } else if (data->isOwned) {
    Label* owned = Label::createWithBMFont(kFont, text(521202));
    owned->setName("SlotOwned");
    owned->setColor(kPriceText);
    owned->setScale(0.7f);
    owned->setAnchorPoint(Vec2::ZERO);
    owned->setPosition(size.width - 140, 27);
    slotNode->addChild(owned);
    addBuffText(56);
  }
  // The button keeps the id rather than the data pointer, so its callback does not depend on the
  // costume object it was drawn from.
  const int id = data->id;
  if (MenuItemSprite* off = FrameButton::create("ui_transmogrify_btn_delete01.png", [this, id](Ref*) {
        (void)SoundController::PlaySoundWithType(kClickSound);
        editWearList(FashionManager::kTakeOff, id);
      })) {
    off->setName("TakeOffButton");
    off->setScale(0.65f);
    off->setPosition(245, 111);
    slotNode->addChild(menuOf(off));
  }
}

// Adds up only the pieces still for sale. With two of them at 100 and 50 and an owned third piece,
// the price is 150.
int FashionLayer::priceOfWorn()
{
  int price = 0;
  for (const FashionData* fashion : FashionManager::getInstance()->getWornFashionList()) {
    if (fashion->isForSale()) price += fashion->unlockValue;
  }
  return price;
}

// Tells whether wearing would change anything. Both lists empty means no change, and different
// counts mean a change. With equal counts, one stored piece missing from the worn list is enough:
// stored A and B against worn A and C differ because B is not found. Costumes are compared by
// pointer, so both lists must hand out the same objects.
bool FashionLayer::wornDiffersFromStored()
{
  FashionManager* fashions = FashionManager::getInstance();
  const std::vector<FashionData*> worn = fashions->getWornFashionList();
  std::vector<FashionData*> stored;
  for (FashionData* fashion : fashions->getFashionList()) {
    if (fashion->isWorn) stored.push_back(fashion);
  }
  if (worn.empty() && stored.empty()) return false;
  if (worn.empty() || stored.size() != worn.size()) return true;
  return !std::all_of(stored.begin(), stored.end(),
                      [&worn](FashionData* fashion) { return std::find(worn.begin(), worn.end(), fashion) != worn.end(); });
}

void FashionLayer::refreshWearButtons()
{
  Node* buyGroup = actionNode->getChildByName("node_1");
  Node* wearGroup = actionNode->getChildByName("node_2");
  const std::vector<FashionData*> worn = FashionManager::getInstance()->getWornFashionList();
  // One unowned piece is enough to offer the purchase instead of wearing, even when the other
  // pieces are owned.
  const bool forSale = std::any_of(worn.begin(), worn.end(), [](const FashionData* fashion) { return fashion->isForSale(); });
  buyGroup->setVisible(forSale);
  wearGroup->setVisible(!forSale);
  if (auto* spend = dynamic_cast<Label*>(buyGroup->getChildByName("spendNumLabel"))) spend->setString(std::to_string(priceOfWorn()));
  // Set even while the wear group is hidden, so the button is already right when the group
  // appears.
  wearItem->setEnabled(wornDiffersFromStored());
}

void FashionLayer::buy()
{
  if (FashionManager::getInstance()->getWornFashionList().empty()) return;
  // Fixed before the request, so that a refund returns exactly the amount that was charged.
  const int price = priceOfWorn();
  // The answer may come after the player has closed the screen. This reference keeps the layer
  // alive for the callbacks, and each way out of them must release it exactly once.
  retain();
  // The coupon service asks the player and the server; it decides, not the balance shown here.
  WebRequestController::getInstance()->addCoupon(
      -price, "",
      [this, price](bool spent) {
        if (!spent) {
          release();
          return;
        }
        FashionManager* fashions = FashionManager::getInstance();
        // The coupons are already spent here. If the pieces cannot be recorded as owned, the
        // coupons go back, and the reference is passed on to returnCoupons instead of being
        // released.
        if (!fashions->addOwnedIds(fashions->getWornIds())) {
          refreshFashionView();
          returnCoupons(price);
          return;
        }
        (void)wearFashion(true);
        // On success wearFashion does not redraw the slots, so this replaces their price tags and
        // locks with the owned text.
        refreshFashionView();
        release();
      },
      [this] { release(); });
}

void FashionLayer::returnCoupons(int price)
{
  // Gives up the reference taken in buy once the refund reports back, so it may only be called
  // while that reference is held.
  CouponRefund::giveBack(price, [this] { release(); });
}

bool FashionLayer::wearFashion(bool purchaseStored)
{
  (void)SoundController::PlaySoundWithType(kClickSound);
  FashionManager* fashions = FashionManager::getInstance();
  // Both steps run and keep their own result, so a failure of the first does not skip the second.
  const bool saved = fashions->saveAndRefresh();
  const bool dressed = fashions->saveAndDressHero();
  refreshFashionEquipPanel();
  refreshWearButtons();
  // After a purchase this branch is skipped: the call then ends with the worn message and true,
  // whatever the two steps returned.
  if ((!saved || !dressed) && !purchaseStored) {
    cocos2d::log("fashion: the worn costumes were not saved");
    // The slots show the stored look again.
    refreshFashionNodes();
    showTip(kNotSavedText);
    return false;
  }
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(kWornText));
  return true;
}

void FashionLayer::refresh()
{
  (void)SoundController::PlaySoundWithType(kClickSound);
  (void)FashionManager::loadSavedRow(1);
  // Only the try-on is replaced by the saved look; the tab and the grid stay as they are.
  refreshFashionView();
}

void FashionLayer::onCellClicked(const Vec2& at, FashionData* data)
{
  if (data == nullptr) return;
  (void)SoundController::PlaySoundWithType(kClickSound);
  showSelectEffect(at);
  const auto worn = FashionManager::getInstance()->getWornIds();
  // A tap toggles the costume. The ids come as text parted by semicolons and are compared as
  // numbers: with "12;30", a tap on 30 takes it off, while a tap on 3 puts 3 on, since 3 is not
  // mistaken for part of 30.
  bool isWorn = false;
  for (const std::string& piece : cocos2d::StringUtils::split(worn, ';', cocos2d::StringUtils::EmptyFields::Drop)) {
    if (std::atoi(piece.c_str()) == data->id) isWorn = true;
  }
  editWearList(isWorn ? FashionManager::kTakeOff : FashionManager::kPutOn, data->id);
}

Rect FashionLayer::panelRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  // Uses the unscaled height, so the area is already full size while the background is still
  // growing.
  const float height = background->getContentSize().height;
  return Rect(win.width / 2 - kPanelWidth / 2, win.height / 2 - height / 2, kPanelWidth, height);
}

bool FashionLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchStart = touch->getLocation();
  // A tap closes the screen only if it starts outside the panel, moves less than 10 points from
  // its start, and also ends outside.
  outsideTap = !panelRect().containsPoint(convertToNodeSpace(touch->getLocation()));
  return true;
}

void FashionLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (touch->getLocation().distance(touchStart) >= 10) outsideTap = false;
}

void FashionLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  if (!outsideTap || panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
  outsideTap = false;
  close();
}

void FashionLayer::close()
{
  // The layer lives on for 0.2 seconds while it shrinks, and a second tap in that time must not
  // start the closing again.
  if (closing) return;
  closing = true;
  background->runAction(Sequence::create(ScaleTo::create(0.2f, 0), CallFunc::create([this] { removeFromParent(); }), nullptr));
  // Try-ons not worn are dropped: the stored look comes back.
  (void)FashionManager::loadSavedRow(1);
  // Must follow the reload, so that the hero in play is redrawn after the try-ons are gone. There
  // may be no such hero.
  if (HeroFigure* hero = HeroFigure::playHero()) hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornEquipment));
}

void FashionLayer::runGuide()
{
  // The steps are built from last to first, because each one holds a copy of the step after it.
  // The points are copied as well, so the chain does not need the layer once it has started.
  const Size win = Director::getInstance()->getWinSize();
  const Node* helmet = getSlotNode(2);
  const Vec2 helmetPoint = helmet ? helmet->convertToWorldSpace(Vec2(helmet->getContentSize().width / 2, helmet->getContentSize().height / 2))
                                  : Vec2(win.width / 2, win.height / 2);
  // Aims at the middle of the list's height: 46 is the height of its lower edge on the background.
  const Vec2 listPoint(win.width / 2, background->convertToWorldSpace(Vec2(0, 46 + kListHeight / 2)).y);
  const Vec2 wearPoint(win.width / 2 - 135, helmetPoint.y);
  // Each step shows the next once it is over; a step already done passes to the next at once.
  const std::function<void()> third = [wearPoint] { (void)GuideHooks::showNoviceGuide(kGuideWear, wearPoint, [] {}); };
  const std::function<void()> second = [helmetPoint, third] {
    if (!GuideHooks::showNoviceGuide(kGuideSlot, helmetPoint, third)) third();
  };
  // A false result means the guide was not shown and will not call back, so the next step is
  // started by hand; otherwise the chain would stop here.
  if (!GuideHooks::showNoviceGuide(kGuideList, listPoint, second)) second();
}

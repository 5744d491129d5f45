/*
 * Builds the hero's equipment page and keeps its numbers in step with the worn gear. init loads
 * the sprite sheets, sets the lock and runs createView, which fills the _labels map and makes the
 * grid and the hero panel; the refresh methods afterwards only rewrite those nodes, so they need
 * createView to have run. Attribute records, whether the hero's own or a comparison for a picked
 * piece, reach the labels through updateAttributeLabels, which also holds the shown record in
 * _shownData. Without a hero in GameLogic the refreshes return early and the labels keep their
 * starting zeros.
 */
#include "bag/BagEquipLayer.h"

#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "battle/VornBuffManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameStatusLayer.h"
#include "hero/HeroData.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "ui/GuideHooks.h"
#include "net/ScreenKind.h"
#include "ui/IconSprite.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <vector>

USING_NS_CC;

namespace {

// The full-bag refusal of a take-off.
constexpr const char* kBagFullText = "700050";

// Where the page's parts stand: a phone's values, then an iPad's.
struct PageLayout {
  float left;  // the attribute row: the attack icon's left edge,
  float gap;   // the space between the attack and defence icons,
  float top;   // the attack icon's distance below the top,
  float step;  // and the magic icon's distance right of the attack icon
  // Position of the shared status HUD in this page's own coordinates.
  Vec2 hud;
  float panelScale;
  float bannerScaleX;
  float bagLift;  // the grid's foot over the bottom banner
};
constexpr PageLayout kPhoneLayout{30, 5, 170, 90, Vec2(32, -12), 1.0f, 1.0f, 10};
// The left edge works out at 46, and the step of 108 is the phone's 90 times 1.2.
const PageLayout kIPadLayout{30 * 1.2f + 10, 0, 150, 108, Vec2(60, 7), 0.91f, 1.12f, -10};
constexpr float kIPadDetailScale = 0.89f;
// The first attack minimum and maximum stand this far left and right of the dash.
constexpr float kRangeGapLeft = 6.0f;
constexpr float kRangeGapRight = 4.0f;
const Vec2 kIPadDetailInset(60, 2);

const PageLayout& pageLayout() { return isIPadScreen() ? kIPadLayout : kPhoneLayout; }

// The hidden table's captions: critical rate, dodge, health regeneration, gold bonus, then
// penetration, luck, mana regeneration, experience bonus.
const char* const kTableCaptions[] = {"511015", "511033", "511012", "511032", "511017", "511018", "511013", "511031"};

// A shown value: the record's field, the buff bonus added to it and its format.
struct ShownValue {
  // Key of the value's label in _labels. updateAttributeLabels looks it up without a null test, so
  // createView must make a label for the name of each table row.
  const char* name;
  int BaseData::*field;
  // May be null: then no buff is added by the general rule, and the gold and experience rows get
  // their own formula in updateAttributeLabels.
  int (VornBuffManager::*bonus)() const;
  // Only appends a percent sign to the text; the number itself is not scaled.
  bool percent;
};

const ShownValue kSecondaryValues[] = {
    {"crit", &BaseData::crit, &VornBuffManager::getCritical, true},
    {"dodge", &BaseData::dodge, &VornBuffManager::getDodge, true},
    {"reply_hp", &BaseData::reply_hp, &VornBuffManager::getHpReply, false},
    {"coin_extra", &BaseData::coin_extra, nullptr, false},
    {"penetrate", &BaseData::penetrate, &VornBuffManager::getIgnoreDefence, false},
    {"luck", &BaseData::luck, &VornBuffManager::getLucky, false},
    {"reply_mp", &BaseData::reply_mp, &VornBuffManager::getMageReply, false},
    {"exp_extra", &BaseData::exp_extra, nullptr, false},
};

// The order matters: createView builds the first four rows by hand as visible labels and loops
// from index 4 for the hidden elemental ones. A row inserted among the first four would shift that
// split.
const ShownValue kMainValues[] = {
    {"atk_min", &BaseData::atk_min, &VornBuffManager::getMinAtk, false},
    {"atk_max", &BaseData::atk_max, &VornBuffManager::getMaxAtk, false},
    {"defence", &BaseData::defence, &VornBuffManager::getDef, false},
    {"mage", &BaseData::mage, &VornBuffManager::getMgc, false},
    {"atk_fire", &BaseData::atk_fire, &VornBuffManager::getMageAtkFireAttr, false},
    {"atk_water", &BaseData::atk_water, &VornBuffManager::getMageAtkWaterAttr, false},
    {"atk_wood", &BaseData::atk_wood, &VornBuffManager::getMageAtkWoodAttr, false},
    {"atk_light", &BaseData::atk_light, &VornBuffManager::getMageAtkOpticalAttr, false},
    {"atk_dark", &BaseData::atk_dark, &VornBuffManager::getMageAtkDarkAttr, false},
    {"def_fire", &BaseData::def_fire, &VornBuffManager::getMageDefenceFireAttr, false},
    {"def_water", &BaseData::def_water, &VornBuffManager::getMageDefenceWaterAttr, false},
    {"def_wood", &BaseData::def_wood, &VornBuffManager::getMageDefenceWoodAttr, false},
    {"def_light", &BaseData::def_light, &VornBuffManager::getMageDefenceOpticalAttr, false},
    {"def_dark", &BaseData::def_dark, &VornBuffManager::getMageDefenceDarkAttr, false},
};

}  // namespace

BagEquipLayer::BagEquipLayer() : EquipPageLayer(Style{"Bag", "bag", kBagFullText, false}) {}

BagEquipLayer* BagEquipLayer::create()
{
  // The nothrow form yields null instead of throwing, so the test below covers both a failed
  // allocation and a failed init; deleting null is harmless.
  auto* page = new (std::nothrow) BagEquipLayer();
  if (page && page->init()) {
    page->autorelease();
    return page;
  }
  delete page;
  return nullptr;
}

BagEquipLayer::~BagEquipLayer()
{
  // A custom event listener has a fixed priority and is not bound to a node, so the dispatcher
  // would keep it after the page is gone and call its lambda with a dangling this.
  if (_bagUpdateListener) _eventDispatcher->removeEventListener(_bagUpdateListener);
  // Balances the retain made in updateAttributeLabels for the last record shown.
  if (_shownData) _shownData->release();
}

// The HUD stays on the page until another screen takes it (the dungeon does when the bag closes).
void BagEquipLayer::takeStatusHud()
{
  GameStatusLayer* status = GameStatusLayer::getInstance();
  // A node can have only one parent, so the HUD must leave its old one before addChild. Passing
  // false keeps its running actions and scheduled callbacks.
  if (status->getParent()) status->removeFromParentAndCleanup(false);
  addChild(status, kStatusZ);
  status->setDisplayMode(GameStatusLayer::kBagLook);
  status->setPosition(pageLayout().hud);
}

bool BagEquipLayer::init()
{
  if (!Layer::init()) return false;
  setName("BagEquipLayer");
  auto* frames = SpriteFrameCache::getInstance();
  // The bottom bar's sheet last: the bag grid stands on the bar's height.
  for (const char* sheet : {"general_ui_symbol.plist", "game_ui_package_equip.plist", "general_icon_item.plist",
                            "general_icon_equipment.plist", "general_icon_equipment_2.plist", "general_icon_misc.plist",
                            "pet_icon_equipment.plist", "general_icon_skill.plist", "ui_angel_icon.plist",
                            "game_ui_package_bottomBar.plist"}) {
    // The frames must be in the cache before createView, which creates sprites by frame name and
    // uses them without a null test.
    frames->addSpriteFramesWithFile(sheet);
  }
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    const int status = hero->getHeroStatus();
    // Set before the first refresh, because refreshHeroEquipment greys the worn pieces by
    // locked().
    setLocked(status == Hero::kFighting || status == Hero::kEscaping || status == Hero::kDead);
  }
  createView();
  createRaceView();
  refreshHeroEquipment();
  // With no view given this falls back to the hero's own record.
  showHeroAttributes(nullptr);

  if (isIPadScreen()) {
    // The tablet shrinks the phone's box by its own factor, so it keeps clear of the hero panel.
    createDetailBox(kDetailScale * kIPadDetailScale, kIPadDetailInset);
  } else {
    createDetailBox();
  }
  listenToTouches();
  return true;
}

void BagEquipLayer::createView()
{
  const Size size = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // Height lost at the top to a notch or status bar. With a window 1136 high and a safe area from
  // 34 with height 1058, it is 1136 - 1092 = 44.
  const float topInset = size.height - (safe.origin.y + safe.size.height);
  const float scale = valueScale();

  takeStatusHud();
  // The hidden table of secondary and elemental values: written on every refresh, never shown.
  for (const ShownValue& value : kSecondaryValues) {
    Label* label = makeValueText("0", scale);
    label->setVisible(false);
    addChild(label);
    _labels[value.name] = label;
  }
  // Starts after the attack minimum, attack maximum, defence and magic, which get visible labels
  // further down.
  for (size_t i = 4; i < std::size(kMainValues); ++i) {
    Label* label = makeValueText("0", scale);
    label->setVisible(false);
    addChild(label);
    _labels[kMainValues[i].name] = label;
  }
  // Its captions and elemental icons, hidden as well.
  for (const char* textId : kTableCaptions) {
    Label* caption = makeValueText(LocalString::getLocalString(textId), scale);
    caption->setName(std::string(kTableCaptionPrefix) + textId);
    caption->setVisible(false);
    addChild(caption);
  }
  for (const char* row : {"_1", "_2"}) {
    for (const char* element : {"fire", "water", "wood", "light", "dark"}) {
      const std::string frame = std::string("symbol_monsterattribute_") + element + row + ".png";
      auto* icon = Sprite::createWithSpriteFrameName(frame);
      icon->setName(kTableIconPrefix + frame);
      icon->setVisible(false);
      addChild(icon);
    }
  }

  const PageLayout& layout = pageLayout();
  auto* attack = Sprite::createWithSpriteFrameName("symbol_gaming_atk.png");
  auto* defence = Sprite::createWithSpriteFrameName("symbol_gaming_def.png");
  auto* magic = Sprite::createWithSpriteFrameName("symbol_gaming_int.png");
  const float top = layout.top + topInset;
  // Sprites are placed by their centre, so half the width is added to put the left edge at
  // layout.left: a 40 wide icon on a phone is centred at x = 50.
  attack->setPosition(layout.left + attack->getContentSize().width / 2, size.height - top);
  // Stacks the defence icon under the attack icon by half of both heights plus the gap. With both
  // 40 high, a gap of 5 and the attack icon at y = 922, it lands at 877.
  defence->setPosition(attack->getPositionX(), attack->getPositionY() - attack->getContentSize().height / 2 - layout.gap -
                                                   defence->getContentSize().height / 2);
  magic->setPosition(attack->getPositionX() + layout.step, defence->getPositionY());
  attack->setName("BagAttackIcon");
  defence->setName("BagDefenceIcon");
  magic->setName("BagMagicIcon");
  addChild(attack);
  addChild(defence);
  addChild(magic);
  _attackDash = makeValueText("0", scale);
  _attackDash->setString("-");
  _attackDash->setName("BagAttackDash");
  _attackDash->setPosition(attack->getPositionX() + 90, attack->getPositionY());
  addChild(_attackDash);
  // Only the height is set here; the horizontal place depends on the dash's width and the label's
  // own, and follows below.
  for (const char* name : {"atk_min", "atk_max"}) {
    Label* label = makeValueText("0", scale);
    label->setPositionY(attack->getPositionY());
    addChild(label);
    _labels[name] = label;
  }
  // Until values are written the range stands a little apart from its dash.
  const float dashHalf = _attackDash->getBoundingBox().size.width / 2;
  Label* low = _labels["atk_min"];
  Label* high = _labels["atk_max"];
  // Half the label's width is taken off because its position is its centre. With the dash at 140
  // and 8 wide, a 20 wide label goes to 140 - 4 - 10 - 6 = 120, so its right edge at 130 is 6 from
  // the dash.
  low->setPositionX(_attackDash->getPositionX() - dashHalf - low->getBoundingBox().size.width / 2 - kRangeGapLeft);
  high->setPositionX(_attackDash->getPositionX() + dashHalf + high->getBoundingBox().size.width / 2 + kRangeGapRight);
  _labels["defence"] = makeValueText("0", scale);
  _labels["defence"]->setPosition(defence->getPositionX() + 50, defence->getPositionY());
  addChild(_labels["defence"]);
  _labels["mage"] = makeValueText("0", scale);
  _labels["mage"]->setPosition(magic->getPositionX() + 50, magic->getPositionY());
  addChild(_labels["mage"]);
  // Runs once the map is complete, so the hidden labels are named as well as the visible ones.
  for (auto& [name, label] : _labels) label->setName("BagValue_" + name);

  auto* banner = Sprite::createWithSpriteFrameName("ui_banner_equipment_top.png");
  // Hangs the banner directly under the defence icon, top edge to bottom edge, so it moves with
  // the icon row and the top inset.
  banner->setPosition(size.width / 2, defence->getPositionY() - defence->getContentSize().height / 2 -
                                          banner->getContentSize().height / 2);
  banner->setScaleX(layout.bannerScaleX);
  banner->setName("BagTopBanner");
  addChild(banner);

  setBagLift(layout.bagLift);
  refreshBag();
  // The lambda captures this, which is why the listener is kept for the destructor to remove.
  _bagUpdateListener = _eventDispatcher->addCustomEventListener(kBagUpdateEvent, [this](EventCustom*) { refreshBag(); });

  // Used without a null test, so the grid must exist by this point; its place and height decide
  // where the hero panel goes.
  const BagBox* box = getBagBox();
  // Free height between the grid's top, lowered by 10, and the banner's lower edge. A grid centred
  // at 300 and 400 high gives 490, a banner at 850 and 20 high gives 840, so the gap is 350.
  const float gap = std::abs((box->getPositionY() + box->getContentSize().height / 2 - 10) -
                             (banner->getPositionY() - banner->getContentSize().height / 2));
  createDropHighlight();

  // A separate hero made for display, not the one GameLogic holds; the null test below skips its
  // setup if none could be made.
  _displayHero = Hero::createForDisplay(ZevuziDodOrazeru::getInstance()->getSetOffRace(), 1.2f);
  if (_displayHero) {
    _displayHero->initSide(false, true);
    _displayHero->setShowFashion(true);
    _displayHero->runBagIdle();
    HeroManager* heroes = HeroManager::getInstance();
    _displayHero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
  }
  // Starts with no equipment; refreshHeroEquipment fills it later in init.
  _heroPanel = HeroPanel::create({}, _displayHero, this);
  // Centres the panel roughly in the gap. Continuing the numbers above, 850 - 175 - 11 = 664,
  // while the exact middle between 840 and 490 is 665.
  _heroPanel->setPosition(_heroPanel->getContentSize().width / 2 + 90, banner->getPositionY() - gap / 2 - 11);
  _heroPanel->setScale(layout.panelScale);
  addChild(_heroPanel, 1);
  // Must follow the panel's setPosition and setScale, since it copies both.
  placeDropHighlight(_heroPanel->getPosition(), _heroPanel->getScale());
}

Label* BagEquipLayer::attributeLabel(const std::string& name) const
{
  // Uses find because indexing would insert a null entry for an unknown name; such a name returns
  // null to the caller.
  const auto found = _labels.find(name);
  return found == _labels.end() ? nullptr : found->second;
}

HeroData* BagEquipLayer::currentRecord() const
{
  // The baseline for colouring. Null without a hero, in which case updateAttributeLabels leaves
  // the label colours as they are.
  return GameLogic::getInstance()->getHero() ? HeroManager::getInstance()->getUseData() : nullptr;
}

void BagEquipLayer::updateAttributeLabels(HeroData* shown)
{
  if (!shown) return;
  HeroData* current = currentRecord();
  // Retained before the old record is released: when the same record is shown again, the other
  // order could free it in between.
  shown->retain();
  if (_shownData) _shownData->release();
  _shownData = shown;
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  auto write = [&](const ShownValue& value) {
    Label* label = _labels[value.name];
    int number = shown->*value.field;
    // Buffs are added on top of the record's field: a crit of 5 with a bonus of 3 shows as "8%".
    if (value.bonus) number += (buffs->*value.bonus)();
    // Starts again from the raw field and replaces the number computed above; the experience line
    // below does the same.
    if (value.field == &BaseData::coin_extra) number = HeroDetailedAttributesLayer::bonusValue(shown->coin_extra, buffs->getGold(), static_cast<int>(buffs->getAbsGold()));
    if (value.field == &BaseData::exp_extra) number = HeroDetailedAttributesLayer::bonusValue(shown->exp_extra, buffs->getExp(), static_cast<int>(buffs->getAbsExp()));
    label->setString(std::to_string(number) + (value.percent ? "%" : ""));
    // The raw fields are compared: bonuses and factors are the same on both sides.
    if (current) {
      // When the hero's own record is shown both arguments are equal; for a comparison they are
      // the worn value first and the candidate's second.
      label->setColor(getCompareColor(static_cast<float>(current->*value.field), static_cast<float>(shown->*value.field)));
    }
  };
  for (const ShownValue& value : kSecondaryValues) write(value);
  for (const ShownValue& value : kMainValues) write(value);
  // Comes after the writes, because new digits change the label widths the placement is computed
  // from.
  placeAttackRange();
}

// The attack range always touches its dash.
void BagEquipLayer::placeAttackRange()
{
  Label* low = _labels["atk_min"];
  Label* high = _labels["atk_max"];
  const float dashHalf = _attackDash->getBoundingBox().size.width / 2;
  // The dash stays fixed and the numbers grow outwards. With the dash at 140 and 8 wide, a 30 wide
  // minimum is centred at 121 and ends at 136, the dash's left edge.
  low->setPositionX(_attackDash->getPositionX() - dashHalf - low->getBoundingBox().size.width / 2);
  high->setPositionX(_attackDash->getPositionX() + dashHalf + high->getBoundingBox().size.width / 2);
}

void BagEquipLayer::refreshHeroEquipment()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero) return;
  // Runs before the record is read for the labels and the HUD below.
  hero->updateAttributes(false);
  if (HeroData* own = HeroManager::getInstance()->getUseData()) {
    updateAttributeLabels(own);
    GameStatusLayer::getInstance()->showRoleStatus(own, nullptr);
  }
  _heroPanel->updateEquipments(EquipmentManager::getInstance()->getGoodsVec(kWornList));
  // Applied after updateEquipments so that it reaches the views the panel holds for the new set.
  for (GoodsView* view : _heroPanel->getAdapter()) view->setDisable(locked());
  refreshExclusiveSlots();
}

void BagEquipLayer::refreshBagDisabled()
{
  for (GoodsView* view : getBagBox()->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    // One reason is enough to grey a piece: not usable, page locked, or pet equipment. A usable
    // pet piece therefore stays grey even on an unlocked page.
    view->setDisable(!goods->isUsable() || locked() || (goods->isEquipment() && goods->isPetEquipment()));
  }
}

void BagEquipLayer::setViewsDisable(bool greyed, int selector)
{
  EquipPageLayer::setViewsDisable(greyed, selector);
  // The exclusive row belongs with the panel.
  if (selector == 0 || selector == 1) {
    for (GoodsView* view : _exclusiveViews) {
      // Entries may be null and are skipped.
      if (view) view->setDisable(greyed);
    }
  }
}

void BagEquipLayer::showHeroAttributes(GoodsView* view)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero) return;
  GoodsData* goods = view ? view->getGoodsData() : nullptr;
  HeroData* shown = nullptr;
  // Pet pieces and goods that are not equipment get no comparison and show the hero's own values,
  // as does a comparison that comes back null.
  if (goods && goods->isEquipment() && !goods->isPetEquipment()) shown = hero->createEquipCompareData(goods);
  if (!shown) shown = HeroManager::getInstance()->getUseData();
  if (!shown) return;
  // Keeps the record retained until another one is shown, so a comparison record outlives this
  // call.
  updateAttributeLabels(shown);
  GameStatusLayer::getInstance()->showRoleStatus(shown, nullptr);
}

void BagEquipLayer::onFaceliftChanged()
{
  // The other set is worn now: its health and mana follow the new maximum, as a piece put on or
  // taken off does, so the health never stays above it.
  if (HeroManager::getInstance()->getUseData()) HeroManager::getInstance()->updateHeroAttribute(true);
  // Follows the health and mana update so that the labels and the HUD are written after it.
  refreshHeroEquipment();
}

Node* BagEquipLayer::panel() const { return _heroPanel; }
// A reference into the panel's own list, so it is usable only once createView has made the panel
// and while the panel lives.
const Vector<GoodsView*>& BagEquipLayer::panelViews() const { return _heroPanel->getAdapter(); }

Sprite* BagEquipLayer::slotFrameFor(const GoodsData* goods) const
{
  // A negative slot means the part has no place on the panel; the caller then gets null and must
  // test for it.
  const int slot = HeroPanel::slotOfPart(goods->getPart());
  return slot >= 0 ? _heroPanel->getViewArr().at(slot) : nullptr;
}

void BagEquipLayer::showGuides()
{
  if (!EquipmentManager::getInstance()->isBagFull()) {
    // With room in the bag only the rune block guide can appear, pointed at the menu's origin in
    // world coordinates; the full-bag guide below is not reached.
    if (_runeBlockMenu) GuideHooks::showNoviceGuide(kRuneBlockGuide, _runeBlockMenu->convertToWorldSpace(Vec2::ZERO));
    return;
  }
  Menu* destroy = getDestroyMenu();
  BagBox* box = getBagBox();
  if (!destroy || !box) return;
  // The guide is modal: the grid stays until its end; kept alive all the same.
  box->retain();
  const bool shown = GuideHooks::showNoviceGuide(kFullBagGuide, convertToWorldSpace(destroy->getPosition()), [box] {
    box->showBuyPageGuide();
    box->release();
  });
  if (!shown) box->release();
}

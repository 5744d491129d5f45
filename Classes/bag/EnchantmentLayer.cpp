/*
 * Builds the enchanting table's panels, works out the possible results of the goods laid on it,
 * runs an attempt and shows its outcome. The shared state is the equipment view, the map of laid
 * materials and the results computed from them. A change on the table passes through
 * refreshAfterTableChange, which rebuilds the bag list, the hint, the results and the confirm
 * button in that order. An attempt goes from the button through doEnchantment to playResultEffect;
 * onResultShown then drops the materials, and onEffectDone unlocks the table again.
 */
#include "bag/EnchantmentLayer.h"

#include "actors/Hero.h"
#include "data/BaseData.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroManager.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/ui/Scale9Sprite.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_function_common.plist", "ui_function_enchantment.plist", "btn_enchant_enchantconfirm.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                                   "general_ui_symbol.plist", "general_icon_item.plist", "general_icon_misc.plist",
                                   "pet_icon_equipment.plist"};
// Counts from the front of kSheets, so the order of that array matters: the destructor unloads the
// first three sheets and leaves the others in the frame cache.
constexpr int kOwnSheets = 3;
constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kNumberFont = "font-gaming.fnt";
constexpr int kDungeonScene = 2;
const Color3B kGuideColour(57, 42, 0);
const Color3B kResultTextColour(255, 246, 214);
const Color3B kNoManaColour(116, 29, 29);
const Color3B kResultLabelColour(248, 239, 205);
// One colour per result slot, shared by index between the slot and its bar segment, so the player
// can match a text with its share of the bar.
const Color3B kResultColours[EnchantmentLayer::kResultSlots] = {{207, 67, 67},  {201, 127, 83}, {240, 199, 74},
                                                               {184, 217, 50}, {81, 202, 121}, {74, 160, 192}};

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// May be null, so hide() tests it before use.
Hero* dungeonHero() { return GameLogic::getInstance()->getHero(); }

}  // namespace

EnchantmentLayer* EnchantmentLayer::create(Hooks hooks)
{
  auto* layer = new (std::nothrow) EnchantmentLayer();
  if (layer && layer->initWithHooks(std::move(hooks))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

EnchantmentLayer::~EnchantmentLayer()
{
  // Balances the retain that each laid stack got when it was reserved. The views need nothing here
  // because their slot sprites own them.
  for (auto& [slot, material] : _materials) CC_SAFE_RELEASE(material.stack);
  // Custom listeners added with a fixed priority are not tied to the node's lifetime, and their
  // callbacks capture this, so they must be removed by hand. Both pointers stay null if init
  // failed before they were registered, hence the checks.
  if (_backgroundListener) _eventDispatcher->removeEventListener(_backgroundListener);
  if (_foregroundListener) _eventDispatcher->removeEventListener(_foregroundListener);
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool EnchantmentLayer::initWithHooks(Hooks hooks)
{
  _hooks = std::move(hooks);
  // The panels create their sprites by frame name, so the sheets have to be in the cache before
  // any panel is built.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  if (!SlideInUILayer::init()) return false;
  _LAYER_ID = "EnchantmentLayer";
  installTouches();
  listenToAppState();
  // Read once and handed to EnchantmentRules::build at each calculation.
  _zone = FileUtils::getInstance()->getValueMapFromFile("equipmentZone.plist");
  loadBagGoods();
  refreshIndication();
  return true;
}

Node* EnchantmentLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  switch (direction) {
    case UIDirection::TOP: return createTablePanel();
    case UIDirection::BOTTOM: {
      _bagBox = BagBox::create(this, 1, BagBox::kWornPage);
      if (!_bagBox) return nullptr;
      auto* panel = Node::create();
      panel->setContentSize(_bagBox->getContentSize());
      panel->setAnchorPoint(Vec2(0.5f, 0));
      // With the anchor at the bottom middle, the panel's lower edge rests 24 units below the
      // window's lower edge.
      panel->setPosition(win.width / 2, -24);
      _bagBox->setAnchorPoint(Vec2(0.5f, 0.5f));
      _bagBox->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
      panel->addChild(_bagBox);
      return panel;
    }
    case UIDirection::RIGHT: return GoodsDetailBox::createRightPanel(this, 1, &_detailBox, kDetailScale);
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

Node* EnchantmentLayer::createTablePanel()
{
  const Size win = Director::getInstance()->getWinSize();
  auto* banner = Sprite::createWithSpriteFrameName("ui_enchant_banner.png");
  _tablePanel = Node::create();
  _tablePanel->setContentSize(banner->getContentSize());
  _tablePanel->setAnchorPoint(Vec2(0.5f, 1));
  _tablePanel->setPosition(win.width / 2, win.height);
  const Size panel = _tablePanel->getContentSize();
  banner->setPosition(panel.width / 2, panel.height / 2);
  _tablePanel->addChild(banner);

  _rateFrame = Sprite::createWithSpriteFrameName("ui_enchant_banner_successrate_1.png");
  _rateFrame->setPosition(panel.width / 2, panel.height * 0.75f);
  _tablePanel->addChild(_rateFrame, 1);
  const Size frame = _rateFrame->getContentSize();
  // Covers the rate frame exactly and holds the coloured segments. It is added at order 0 and the
  // overlay at order 1, so segments are drawn above the frame but under the overlay and its text.
  _barNode = Node::create();
  _barNode->setContentSize(frame);
  _rateFrame->addChild(_barNode);
  auto* overlay = Sprite::createWithSpriteFrameName("ui_enchant_banner_successrate_3.png");
  overlay->setPosition(frame.width / 2, frame.height / 2);
  _rateFrame->addChild(overlay, 1);
  _infoLabel = Label::createWithBMFont(kFont, text(kNoEquipmentText), TextHAlignment::CENTER);
  _infoLabel->setColor(kGuideColour);
  _infoLabel->setScale(0.65f);
  _infoLabel->setPosition(overlay->getContentSize().width / 2, overlay->getContentSize().height / 2);
  overlay->addChild(_infoLabel, 1);
  _textLight = spine::SkeletonAnimation::createWithFile(std::string(kEffectFile) + ".json", std::string(kEffectFile) + ".atlas", 1);
  // The light is optional: if the animation can't be created the pointer stays null, and its later
  // uses check for that. At order 0 it lies behind the info label, which has order 1.
  if (_textLight) {
    _textLight->setAnimation(0, "fx_enchant_textlight", true);
    _textLight->setPosition(overlay->getContentSize().width / 2, overlay->getContentSize().height / 2);
    _textLight->setVisible(false);
    overlay->addChild(_textLight);
  }

  for (int i = 0; i < kResultSlots; ++i) {
    auto* slot = Sprite::createWithSpriteFrameName("ui_enchant_enchantinfo_unable.png");
    const Size size = slot->getContentSize();
    // Three columns share the width left between two margins of 95, with four equal gaps. For a
    // panel of 790 and slots of 120 the gap is (790 - 190 - 360) / 4 = 60, which puts the left
    // edges at 155, 335 and 515.
    const float gap = (panel.width - 2 * 95 - 3 * size.width) / 4;
    const int column = i / 2;
    const float left = 95 + gap + column * (size.width + gap);
    const float frameTop = _rateFrame->getPositionY() + frame.height / 2;
    const float frameBottom = _rateFrame->getPositionY() - frame.height / 2;
    // Even indexes lie above the rate frame and odd ones below it, so the slots fill column by
    // column: index 3 is the lower slot of the middle column.
    const float y = i % 2 == 0 ? frameTop + 10 + size.height / 2 : frameBottom - 10 - size.height / 2;
    slot->setPosition(left + size.width / 2, y);
    _tablePanel->addChild(slot, 1);
    // The wrap width is given before scaling. A slot of 120 yields 200, which the scale of 0.6
    // brings back to 120.
    auto* label = Label::createWithBMFont(kFont, "", TextHAlignment::CENTER, static_cast<int>(size.width / 0.6f));
    label->setColor(kResultLabelColour);
    label->setScale(0.6f);
    label->setPosition(size.width / 2, size.height / 2);
    label->setVisible(false);
    slot->addChild(label);
    _resultSlots.pushBack(slot);
    _resultLabels.pushBack(label);
  }

  auto* normal = Sprite::createWithSpriteFrameName("btn_enchant_enchantconfirm.png");
  auto* pressed = Sprite::createWithSpriteFrameName("btn_enchant_enchantconfirm.png");
  pressed->setScale(1.1f);
  // The menu item places its images by their lower left corner, so the enlarged one would grow up
  // and to the right. Moving it back by 5% keeps it centred: a width of 200 becomes 220 and starts
  // at -10.
  pressed->setPosition(-pressed->getContentSize().width * 0.05f, -pressed->getContentSize().height * 0.05f);
  auto* disabled = Sprite::createWithSpriteFrameName("btn_enchant_enchantconfirm_disable.png");
  _confirmButton = MenuItemSprite::create(normal, pressed, disabled, [this](Ref*) {
    SoundController::PlaySoundWithType(kTapSound);
    // Disabled before the attempt starts, so a quick second tap can't pay for another one.
    // refreshConfirmButton decides when the button works again.
    _confirmButton->setEnabled(false);
    doEnchantment();
  });
  _confirmButton->setName("enchantConfirm");
  _confirmButton->setAnchorPoint(Vec2(0.5f, 0));
  _confirmButton->setPosition(panel.width / 2, panel.height * 0.05f);
  _confirmButton->setEnabled(false);
  const Size button = _confirmButton->getContentSize();
  auto* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_mp.png");
  symbol->setScale(0.8f);
  // getContentSize ignores the scale, so the drawn width is computed here; the cost label starts 4
  // units after the symbol's visible edge.
  const float symbolWidth = symbol->getContentSize().width * 0.8f;
  symbol->setPosition(button.width * 0.15f + symbolWidth / 2, button.height * 0.55f);
  _confirmButton->addChild(symbol, 1);
  _costLabel = Label::createWithBMFont(kNumberFont, "0");
  _costLabel->setScale(0.8f);
  _costLabel->setAnchorPoint(Vec2(0, 0.5f));
  _costLabel->setPosition(symbol->getPositionX() + symbolWidth / 2 + 4, button.height * 0.55f);
  _confirmButton->addChild(_costLabel, 1);
  auto* menu = Menu::createWithItem(_confirmButton);
  menu->setPosition(Vec2::ZERO);
  menu->setContentSize(panel);
  _tablePanel->addChild(menu, 1);

  // The slot row: equipment, arrow, then the three materials, touching, above the button.
  _equipmentSlot = Sprite::createWithSpriteFrameName("ui_enchant_slot_equipment.png");
  const Size equipment = _equipmentSlot->getContentSize();
  const float rowMiddle = _confirmButton->getPositionY() + button.height + 5 + equipment.height / 2;
  // From here x walks along the row. With the button centred at 400 and 200 wide, an equipment
  // slot of 100 is centred at 250, so its right edge at 300 meets the button's left edge. An arrow
  // of 40 is then centred at 320, and materials of 80 at 380, 460 and 540.
  float x = _confirmButton->getPositionX() - button.width / 2 - equipment.width / 2;
  _equipmentSlot->setPosition(x, rowMiddle);
  _tablePanel->addChild(_equipmentSlot, 1);
  x += equipment.width / 2;
  auto* arrow = Sprite::createWithSpriteFrameName("ui_enchant_icon_arrow.png");
  arrow->setPosition(x + arrow->getContentSize().width / 2, rowMiddle);
  _tablePanel->addChild(arrow, 1);
  x += arrow->getContentSize().width;
  for (int i = 0; i < kMaterialSlots; ++i) {
    auto* slot = Sprite::createWithSpriteFrameName("ui_enchant_slot_material.png");
    slot->setPosition(x + slot->getContentSize().width / 2, rowMiddle);
    x += slot->getContentSize().width;
    _tablePanel->addChild(slot, 1);
    _materialSlots.pushBack(slot);
  }
  return _tablePanel;
}

FiniteTimeAction* EnchantmentLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction == UIDirection::TOP) {
    // The table rests below the part of the window above the visible area.
    const Director* director = Director::getInstance();
    // Height of the window strip cut off above the visible area. With a window of 1136, a visible
    // origin of 50 and a visible height of 1036, the strip is 50 and the offset becomes 10 - 50 =
    // -40. It must be stored before the base class builds the action.
    const float above = director->getWinSize().height - director->getVisibleOrigin().y - director->getVisibleSize().height;
    _panelOffset[UIDirection::TOP] = Vec2(0, 10 - above);
  }
  return SlideInUILayer::createUIActionAtDirection(direction, isShow);
}

void EnchantmentLayer::nodeDidShow()
{
  if (_rateFrame) showGuide(kGuideStep, _rateFrame->getParent()->convertToWorldSpace(_rateFrame->getPosition()));
}

GoodsView* EnchantmentLayer::getMaterialView(int slot) const
{
  const auto found = _materials.find(slot);
  return found == _materials.end() ? nullptr : found->second.view;
}

ItemData* EnchantmentLayer::getMaterialStack(int slot) const
{
  const auto found = _materials.find(slot);
  return found == _materials.end() ? nullptr : found->second.stack;
}

GoodsData* EnchantmentLayer::ownedGoodsOf(GoodsData* shown) const
{
  const auto found = _shownToOwned.find(shown);
  return found == _shownToOwned.end() ? shown : found->second;
}

Rect EnchantmentLayer::hiddenDropZone() { return Rect(10, 400, 300, 350); }

int EnchantmentLayer::reservedUnits(const ItemData* stack) const
{
  int units = 0;
  // Each slot holds one unit, and stacks are compared by pointer: a stack laid in two slots counts
  // 2.
  for (const auto& [slot, material] : _materials) units += material.stack == stack ? 1 : 0;
  return units;
}

void EnchantmentLayer::loadBagGoods()
{
  refreshBagList();
  refreshDisabledGoods();
}

// The owned goods without the equipment on the table; a stack with units on the table shows the
// units left (a copy stands for it in the bag box).
void EnchantmentLayer::refreshBagList()
{
  _bagList.clear();
  // Emptied together with the bag list, so that no copy from an earlier state is taken for a stack
  // that is now shown directly.
  _shownToOwned.clear();
  GoodsData* onTable = _equipmentView ? _equipmentView->getGoodsData() : nullptr;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kBagKind)) {
    if (goods == onTable) continue;
    auto* stack = dynamic_cast<ItemData*>(goods);
    // Only ItemData can be reserved. Other goods fail the cast, count as 0 and are listed as they
    // are.
    const int reserved = stack ? reservedUnits(stack) : 0;
    if (reserved == 0) {
      _bagList.pushBack(goods);
      continue;
    }
    // A stack of 5 with 2 units laid is listed as 3; a stack whose units are all on the table
    // disappears from the bag box.
    const int left = goods->getHaveNum() - reserved;
    if (left < 1) continue;
    // Map::at gives null for a missing key. An existing copy is reused, so repeated refreshes
    // don't create new goods, and the map's reference keeps the raw pointers in _shownToOwned
    // valid.
    GoodsData* copy = _reservedCopies.at(goods->getHaveId());
    if (!copy) {
      copy = EquipmentManager::getInstance()->createGoodsData(EquipmentManager::adjustedMode(), goods->getGoodsId(), false, false);
      if (!copy) continue;
      _reservedCopies.insert(goods->getHaveId(), copy);
    }
    copy->setHaveNumRaw(left);
    copy->setGoldPoint(goods->wasGoldPoint());
    copy->setStoredMarks(goods->wasGoldPoint(), goods->getEnchant(), goods->getLock(), false);
    _bagList.pushBack(copy);
    _shownToOwned[copy] = goods;
  }
  if (_bagBox) _bagBox->setGoodsList(_bagList);
}

void EnchantmentLayer::refreshDisabledGoods()
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // Written both ways, so a view that was disabled for earlier goods becomes usable again. Views
    // without goods are skipped.
    if (GoodsData* goods = view->getGoodsData()) view->setDisable(!EnchantmentRules::takesPart(goods->getGoodsKind()));
  }
}

// The order matters. Disabled marks go on the views the bag box holds after its list was set; the
// button check reads the cost just computed; and it comes after refreshIndication, which would
// otherwise overwrite the hint about missing mana.
void EnchantmentLayer::refreshAfterTableChange()
{
  refreshBagList();
  refreshIndication();
  refreshDisabledGoods();
  updateEnchantmentResultInfo();
  refreshConfirmButton();
}

void EnchantmentLayer::updateEnchantmentResultDatas()
{
  // Reset first, so that a table without equipment or without materials never keeps the results of
  // an earlier layout.
  _results = EnchantmentResults();
  if (!_equipmentView || _materials.empty()) return;
  std::vector<EnchantMaterial> laid;
  // Walks the slots in ascending order and skips empty ones, so the rules receive the materials
  // from left to right without gaps.
  for (int slot = 0; slot < kMaterialSlots; ++slot) {
    if (ItemData* stack = getMaterialStack(slot)) laid.push_back(EnchantmentRules::materialOf(stack));
  }
  const int level = _equipmentView->getGoodsData()->level;
  _results = EnchantmentRules::build(level, laid, _zone, [](const std::string& key) { return BaseData::getAttrLocalString(key.c_str()); });
}

void EnchantmentLayer::resetResultInfo()
{
  if (_barNode) _barNode->removeAllChildren();
  for (int i = 0; i < static_cast<int>(_resultSlots.size()); ++i) {
    _resultSlots.at(i)->setSpriteFrame("ui_enchant_enchantinfo_unable.png");
    _resultSlots.at(i)->setColor(Color3B::WHITE);
    _resultLabels.at(i)->setVisible(false);
  }
}

void EnchantmentLayer::updateEnchantmentResultInfo()
{
  resetResultInfo();
  updateEnchantmentResultDatas();
  // Set before the mana check, so the player still sees the cost when it can't be paid. In that
  // case the slots and the bar stay in the neutral state left by resetResultInfo.
  if (_costLabel) _costLabel->setString(std::to_string(_results.totalCost));
  if (HeroManager::getInstance()->nowMp < _results.totalCost) return;
  const Size bar = _barNode->getContentSize();
  float x = 0;
  // Caps the loop at six entries, the length of kResultColours and the number of slots and labels;
  // a larger index would run past them.
  const int shown = std::min(static_cast<int>(_results.entries.size()), kResultSlots);
  for (int i = 0; i < shown; ++i) {
    const EnchantmentResultEntryData& entry = _results.entries[static_cast<size_t>(i)];
    _resultSlots.at(i)->setSpriteFrame("ui_enchant_enchantinfo_enable.png");
    _resultSlots.at(i)->setColor(kResultColours[i]);
    _resultLabels.at(i)->setString(entry.text);
    _resultLabels.at(i)->setVisible(true);
    // A segment takes at most the room the entries before it left: rates past 100 in all only
    // shorten the later segments (their draws are the ones that never come). Its slot and text
    // are shown whether or not it has room.
    const float width = std::min(bar.width - x, bar.width * entry.rate * 0.01f);
    if (width <= 0) continue;
    // A divider goes in front of each segment except the first, at order 1 so that the segments
    // don't cover it.
    if (x > 0) {
      auto* line = Sprite::createWithSpriteFrameName("ui_enchant_banner_successrate_line.png");
      line->setAnchorPoint(Vec2(0, 0.5f));
      line->setPosition(x, bar.height / 2);
      _barNode->addChild(line, 1);
    }
    auto* segment = ui::Scale9Sprite::createWithSpriteFrameName("ui_enchant_banner_successrate_2.png");
    segment->setContentSize(Size(width, bar.height));
    segment->setAnchorPoint(Vec2(0, 0.5f));
    segment->setPosition(x, bar.height / 2);
    segment->setColor(kResultColours[i]);
    _barNode->addChild(segment);
    auto* rate = Label::createWithBMFont(kNumberFont, std::to_string(entry.rate) + "%");
    rate->setScale(0.5f);
    rate->setPosition(width / 2, bar.height / 2);
    segment->addChild(rate);
    x += width;
  }
}

// Reads _results without recomputing it, so after a change on the table
// updateEnchantmentResultInfo has to run first. The button stays disabled while an effect runs,
// even if the mana suffices.
void EnchantmentLayer::refreshConfirmButton()
{
  if (!_confirmButton) return;
  if (!_equipmentView || _materials.empty()) {
    _confirmButton->setEnabled(false);
    return;
  }
  const bool enough = HeroManager::getInstance()->nowMp >= _results.totalCost;
  _confirmButton->setEnabled(enough && !_effectRunning);
  if (!enough) setIndicateType(kNoMana);
}

void EnchantmentLayer::setIndicateType(int type)
{
  // kResult leaves the label alone, because showResultText writes that text itself. kReady falls
  // to the default case and empties the label.
  if (type == kResult || !_infoLabel) return;
  switch (type) {
    case kNoEquipment: _infoLabel->setString(text(kNoEquipmentText)); break;
    case kNoMaterial: _infoLabel->setString(text(kNoMaterialText)); break;
    case kNoMana: _infoLabel->setString(text(kNoManaText)); break;
    default: _infoLabel->setString(""); break;
  }
  _infoLabel->setColor(type == kNoMana ? kNoManaColour : kGuideColour);
}

void EnchantmentLayer::refreshIndication()
{
  if (_textLight) _textLight->setVisible(false);
  if (_infoLabel) _infoLabel->setColor(kGuideColour);
  // Equipment is asked for first; a missing material is mentioned only once equipment is on the
  // table.
  setIndicateType(!_equipmentView ? kNoEquipment : _materials.empty() ? kNoMaterial : kReady);
}

void EnchantmentLayer::showResultText(const std::string& result)
{
  if (!_infoLabel) return;
  _infoLabel->setString(result);
  _infoLabel->setColor(kResultTextColour);
  if (_textLight) _textLight->setVisible(true);
}

void EnchantmentLayer::selectGoodsView(GoodsView* view, bool inBag)
{
  _selectionInBag = inBag;
  _selectedView = view;
  // The marker is placed in world coordinates, while the view's position is relative to its
  // parent. A null view only resets the record; clearSelection also dismisses the marker.
  if (view) showSelectSpine(view->getParent()->convertToWorldSpace(view->getPosition()));
}

void EnchantmentLayer::clearSelection()
{
  _selectionInBag = false;
  _selectedView = nullptr;
  dismissSelectSpine();
}

// Returns null, with the slot untouched, if no view can be created. Otherwise the slot sprite owns
// the view and the caller holds a plain pointer, valid until the view is removed from its parent.
GoodsView* EnchantmentLayer::layOnSlot(Sprite* slot, GoodsData* goods)
{
  GoodsView* view = GoodsView::create(goods, nullptr);
  if (!view) return nullptr;
  view->setLocked(false);
  view->setScale(0.9f);
  view->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
  slot->addChild(view, 1, kTableViewTag);
  return view;
}

// Ends all reservations at once by releasing each stack and emptying the map. The bag list isn't
// rebuilt here, so a caller that keeps the screen open has to call refreshBagList afterwards.
void EnchantmentLayer::clearMaterials()
{
  for (auto& [slot, material] : _materials) {
    if (material.view) material.view->removeFromParent();
    CC_SAFE_RELEASE(material.stack);
  }
  _materials.clear();
}

void EnchantmentLayer::doEnchantment()
{
  clearSelection();
  resetResultInfo();
  // Becomes null if there is no equipment view or its goods are of another type; the null is
  // passed on to the attempt.
  auto* equipment = _equipmentView ? dynamic_cast<EquipmentData*>(_equipmentView->getGoodsData()) : nullptr;
  std::vector<ItemData*> stacks;
  for (int slot = 0; slot < kMaterialSlots; ++slot) {
    if (ItemData* stack = getMaterialStack(slot)) stacks.push_back(stack);
  }
  // Uses the results computed at the last table change, the same ones the slots and the bar
  // displayed, instead of building them anew.
  _lastAttempt = EnchantmentAttempt::run(equipment, stacks, _results, *RandomSource::getInstance());
  // These two outcomes end here without sound, analytics or effect. After a failed save the whole
  // table is refreshed, which also brings back the results cleared above and may enable the button
  // again.
  switch (_lastAttempt.outcome) {
    case EnchantmentAttempt::Outcome::NotEnoughMana: setIndicateType(kNoMana); return;
    case EnchantmentAttempt::Outcome::SaveFailed:
      refreshAfterTableChange();
      return;
    default: break;
  }
  // The reload happens only in the dungeon scene. If it fails, that is only logged and the outcome
  // is still presented.
  if (GameController::getInstance()->getLocation() == kDungeonScene && !GameLogic::getInstance()->reloadAllData(1)) {
    cocos2d::log("enchantment: the run's save after the attempt failed");
  }
  SoundController::PlaySoundWithType(kAttemptSound);
  logUserAction(kAnalyticsAction);
  playResultEffect(_lastAttempt);
}

void EnchantmentLayer::playResultEffect(const EnchantmentAttempt& attempt)
{
  const bool success = attempt.outcome == EnchantmentAttempt::Outcome::Succeeded;
  const char* clip = success ? "fx_enchant_success"
                             : isChineseLanguage() ? "fx_enchant_fail_harmonious" : "fx_enchant_fail";
  auto* effect = spine::SkeletonAnimation::createWithFile(std::string(kEffectFile) + ".json", std::string(kEffectFile) + ".atlas", 1);
  if (!effect) {
    // Without an animation the outcome is shown at once, and _effectRunning is never set, so
    // nothing stays locked.
    onResultShown(attempt);
    return;
  }
  _isShown = false;
  _effectRunning = true;
  effect->setName("enchantEffect");
  effect->setPosition(_rateFrame->getPosition());
  _tablePanel->addChild(effect, 2);
  // The listener can run after this method has returned, and the argument refers to _lastAttempt,
  // which the next attempt overwrites. The lambda therefore keeps its own copy.
  const EnchantmentAttempt copy = attempt;
  effect->setEventListener([this, copy](int track, spine::spEvent* event) {
    if (track == 0 && event && event->stringValue == kResultEvent) onResultShown(copy);
  });
  effect->setCompleteListener([this, effect, success](int track, int) {
    if (track == 0) onEffectDone(effect, success);
  });
  effect->setAnimation(0, clip, false);
}

void EnchantmentLayer::onResultShown(const EnchantmentAttempt& attempt)
{
  const bool success = attempt.outcome == EnchantmentAttempt::Outcome::Succeeded;
  // Comes first because the bag list subtracts whatever is still reserved: otherwise the used
  // units would be deducted from their stacks once more. With no materials left, the results
  // recomputed below are empty too.
  clearMaterials();
  refreshBagList();
  refreshDisabledGoods();
  refreshConfirmButton();
  updateEnchantmentResultInfo();
  if (success) {
    showResultText(attempt.resultText);
    if (_hooks.resultShown) _hooks.resultShown();
  }
  SoundController::PlaySoundWithType(success ? kSuccessSound : kFailSound);
  if (_actionCallback) _actionCallback();
}

void EnchantmentLayer::onEffectDone(spine::SkeletonAnimation* effect, bool success)
{
  // After a success the hint is left alone, so the result text and its light stay visible. After a
  // failure the label goes back to asking for what the table lacks.
  if (!success) refreshIndication();
  if (_detailBox && _equipmentView) {
    _detailBox->showGoods(_equipmentView->getGoodsData(), 0);
    _detailBox->setClickEnabled(false);
  }
  selectGoodsView(_equipmentView, false);
  // Removed on the next frame: the effect is still walking its listeners.
  effect->runAction(RemoveSelf::create());
  // Must be cleared before refreshConfirmButton, which keeps the button disabled as long as the
  // flag is set.
  _effectRunning = false;
  _isShown = true;
  refreshConfirmButton();
}

void EnchantmentLayer::hide()
{
  clearSelection();
  // The laid units were never taken from the bag: giving them back is dropping the reservation.
  clearMaterials();
  if (Hero* hero = dungeonHero()) hero->updateAttributes(0);
  // Keeps the button from starting a new attempt while the screen goes away.
  if (_confirmButton) _confirmButton->setEnabled(false);
  SlideInUILayer::hide();
}

void EnchantmentLayer::onBagBoxPageChanged()
{
  // A selection in the bag belongs to the page being left and is dropped; one on the table stays.
  if (_selectionInBag) clearSelection();
  refreshDisabledGoods();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
}

void EnchantmentLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (ownedGoodsOf(view->getGoodsData()) == goods) view->refreshView();
  }
}

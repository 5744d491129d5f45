/*
 * Lets the player drag one piece of equipment from the bag into a slot, shows what analysing it
 * costs, and analyses it on a button press. _selectedViews is the source of truth: moveGoods and
 * the button change it, then refreshAnalyzeSlot and refreshBag redraw both panels from it. The
 * slot shows freshly made views, while _selectedViews keeps the bag's view, so the two are matched
 * by goods and not by view. Touch handling comes from CampDragLayer, which calls the overrides
 * here to ask what may be lifted and whether a drop counts.
 */
#include "town/CampEquipAnalyzeLayer.h"

#include "dungeon/runtime/TreasureItemManager.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/RewardTips.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/WealthStatusBar.h"

#include <cstdlib>

USING_NS_CC;

namespace {

// Order matters: the destructor unloads the first kOwnSheets entries, so a sheet that other
// screens rely on must stand after them.
constexpr const char* kSheets[] = {"ui_smithy.plist", "ui_smithy_buttons.plist", "ui_function_common.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist",
                                   "general_icon_equipment_2.plist", "general_icon_item.plist", "general_icon_misc.plist",
                                   "general_ui_symbol.plist", "pet_icon_equipment.plist"};
constexpr int kOwnSheets = 3;
constexpr int kDungeonScene = 2;
const Color3B kTextColour(189, 172, 142);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

int analysisMode()
{
  GameController* game = GameController::getInstance();
  // Outside the dungeon scene the mode is 1, whatever mode was chosen.
  return game->getLocation() == kDungeonScene ? game->getChooseVornMode() : 1;
}

EquipAnalysis::PoolDraw& poolDraw()
{
  // One static draw serves all layers, and setPoolDraw replaces it through the returned reference.
  // An award text without a leading number becomes id 0 through atoi.
  static EquipAnalysis::PoolDraw draw = [](int poolId, int subPool) {
    const std::string award = TreasureItemManager::getInstance()->createNewEquipItemIDWithUnidentifiedEquip(
        analysisMode(), std::to_string(poolId), subPool, false);
    return std::atoi(award.c_str());
  };
  return draw;
}

}  // namespace

void CampEquipAnalyzeLayer::setPoolDraw(EquipAnalysis::PoolDraw draw) { poolDraw() = std::move(draw); }

CampEquipAnalyzeLayer* CampEquipAnalyzeLayer::create()
{
  auto* layer = new (std::nothrow) CampEquipAnalyzeLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

CampEquipAnalyzeLayer::CampEquipAnalyzeLayer()
{
  _LAYER_ID = "CampEquipAnalyzeLayer";
  // The frames must be in the cache before init, as the panels create their sprites by frame name.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

CampEquipAnalyzeLayer::~CampEquipAnalyzeLayer()
{
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool CampEquipAnalyzeLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  refreshBag();
  installTouches();
  return true;
}

Node* CampEquipAnalyzeLayer::createNodeAtDirection(UIDirection direction)
{
  switch (direction) {
    case UIDirection::TOP: return createAnalysisPanel();
    case UIDirection::BOTTOM: return createBagPanel(static_cast<int>(WealthStatusBar::Type::ORDINARY_SENIOR));
    case UIDirection::RIGHT: return createDetailPanel(2);
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

Node* CampEquipAnalyzeLayer::createAnalysisPanel()
{
  const Size win = Director::getInstance()->getWinSize();
  auto* panel = Node::create();
  panel->setContentSize(Size(win.width, 448));
  panel->setAnchorPoint(Vec2(0.5f, 0));
  panel->setPosition(win.width / 2, win.height - 448);
  _banner = Sprite::createWithSpriteFrameName("ui_smithy_banner.png");
  _banner->setPosition(win.width / 2, 224);
  panel->addChild(_banner);
  const Size banner = _banner->getContentSize();

  auto* up = Sprite::createWithSpriteFrameName("ui_smithy_btn_repair.png");
  auto* down = Sprite::createWithSpriteFrameName("ui_smithy_btn_repair.png");
  down->setScale(1.1f);
  // Growth by 1.1 from the lower left corner is shifted back by half of the extra tenth, so the
  // button swells about its centre: 100 wide becomes 110, from -5 to 105.
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* off = Sprite::createWithSpriteFrameName("ui_smithy_btn_repair_disable.png");
  _analyseButton = MenuItemSprite::create(up, down, off, [this](Ref*) { clickMultiselectMenu(); });
  _analyseButton->setName("AnalyseButton");
  _analyseButton->setEnabled(false);
  auto* menu = Menu::createWithItem(_analyseButton);
  menu->setPosition(banner.width / 2, 60);
  _banner->addChild(menu, 1000);

  _analyzeSlot = Sprite::createWithSpriteFrameName("ui_smithy_banner_target.png");
  _analyzeSlot->setPosition(269, 155);
  _banner->addChild(_analyzeSlot, 1);
  auto* target = Sprite::createWithSpriteFrameName("ui_smithy_icon_target.png");
  target->setPosition(_analyzeSlot->getBoundingBox().getMidX(), 100);
  _banner->addChild(target);

  _textBox = Sprite::createWithSpriteFrameName("ui_smithy_bg.png");
  _textBox->setPosition(444, 145);
  _banner->addChild(_textBox, 1);
  _infoLabel = Label::createWithBMFont("font_text_content.fnt", "", TextHAlignment::CENTER);
  _infoLabel->setColor(kTextColour);
  _infoLabel->setPosition(_textBox->getContentSize().width / 2, _textBox->getContentSize().height / 2);
  _textBox->addChild(_infoLabel);
  fitInfoLabel();

  _costLine = Node::create();
  _costLine->setName("CostLine");
  _costLine->setPosition(326, 231);
  _costLine->setVisible(false);
  _banner->addChild(_costLine, 2);
  auto* caption = Label::createWithBMFont("font_text_content.fnt", text(kCostText));
  caption->setScale(0.8f);
  // Anchored at its right end on x 0, the caption grows to the left, clear of the symbols however
  // long its text is.
  caption->setAnchorPoint(Vec2(1, 0.5f));
  _costLine->addChild(caption);
  for (const auto& [frame, x] : {std::pair{"symbol_gaming_ordinary.png", 5.0f}, std::pair{"symbol_gaming_senior.png", 113.0f}}) {
    auto* symbol = Sprite::createWithSpriteFrameName(frame);
    symbol->setAnchorPoint(Vec2(0, 0.5f));
    symbol->setPosition(x, 2);
    _costLine->addChild(symbol);
  }
  // The pairs hold the addresses of the label members, so the loop fills the members themselves
  // for refreshAnalyzeSlot to write to.
  for (auto [label, x] : {std::pair{&_ermnCostLabel, 33.0f}, std::pair{&_ermsCostLabel, 139.0f}}) {
    *label = Label::createWithBMFont("font-gaming.fnt", "0");
    (*label)->setScale(0.8f);
    (*label)->setColor(kTextColour);
    (*label)->setAnchorPoint(Vec2(0, 0.5f));
    (*label)->setPosition(x, 0);
    _costLine->addChild(*label);
  }
  _hintLabel = Label::createWithBMFont("font_text_content.fnt", text(kHintText));
  _hintLabel->setName("HintLabel");
  _hintLabel->setScale(0.8f);
  _hintLabel->setPosition(banner.width / 2, 231);
  _banner->addChild(_hintLabel, 2);
  // Comes last because refreshAnalyzeSlot checks only the slot for null and then uses the button,
  // cost line and labels directly.
  refreshAnalyzeSlot();
  return panel;
}

void CampEquipAnalyzeLayer::fitInfoLabel()
{
  if (!_infoLabel || !_textBox) return;
  const Size box = _textBox->getContentSize();
  GameController::adapterLabelView(_infoLabel, Size(box.width - 80, box.height - 8));
  // Capped after fitting, so short text stays at 0.8 at most. The fit depends on the string, so
  // refreshAnalyzeSlot repeats it after each change.
  if (_infoLabel->getScale() > 0.8f) _infoLabel->setScale(0.8f);
}

void CampEquipAnalyzeLayer::refreshBag()
{
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  Vector<GoodsData*> list = EquipmentManager::getInstance()->getGoodsVec(kSmithyBagList);
  // Pieces in the slot are left out, otherwise they would show in both panels at once.
  for (GoodsView* view : _selectedViews) list.eraseObject(view->getGoodsData());
  if (_bagBox) _bagBox->setGoodsList(list);
  markAnalysableGoods();
}

void CampEquipAnalyzeLayer::markAnalysableGoods()
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    // Only equipment of rarity 3 or more stays enabled; a rarity 2 piece is disabled, and
    // CampDragLayer::canLift then refuses it.
    view->setDisable(!goods || !goods->isEquipment() || goods->getRare() < 3);
  }
}

void CampEquipAnalyzeLayer::refreshAnalyzeSlot()
{
  if (!_analyzeSlot) return;
  _analyzeSlot->removeAllChildren();
  _slotViews.clear();
  forgetTouchedView();
  std::string info;
  int ermn = 0;
  int erms = 0;
  if (_selectedViews.empty()) {
    _analyseButton->setEnabled(false);
    _costLine->setVisible(false);
    _hintLabel->setVisible(true);
  } else {
    const ValueMap& repair = EquipmentManager::getInstance()->getRepairDict();
    for (GoodsView* selected : _selectedViews) {
      GoodsData* goods = selected->getGoodsData();
      GoodsView* view = GoodsView::create(goods, nullptr);
      if (!view) continue;
      const Size slot = _analyzeSlot->getContentSize();
      view->setPosition(slot.width / 2, slot.height / 2);
      _analyzeSlot->addChild(view);
      _slotViews.pushBack(view);
      if (goods->getRare() > 0) {
        // Costs add up over the selection, while the text below is that of the last piece;
        // moveGoods keeps at most one piece, so the two agree.
        const EquipAnalysis::Cost cost = EquipAnalysis::costOf(repair, goods->level, goods->getRare());
        ermn += cost.ermn;
        erms += cost.erms;
      }
      switch (goods->getRare()) {
        case 3: info = text(513069); break;
        case 4: info = text(513070); break;
        case 5: info = text(513071); break;
        default: break;
      }
    }
    _analyseButton->setEnabled(true);
    _costLine->setVisible(true);
    _hintLabel->setVisible(false);
  }
  _infoLabel->setString(info);
  fitInfoLabel();
  _ermnCostLabel->setString(std::to_string(ermn));
  _ermsCostLabel->setString(std::to_string(erms));
}

GoodsView* CampEquipAnalyzeLayer::findSlotViewAt(const Vec2& world) { return viewAt(_slotViews, world, true); }

bool CampEquipAnalyzeLayer::canLift(GoodsView* view) const
{
  // Rarity is tested here again because slot views are never marked by markAnalysableGoods.
  return CampDragLayer::canLift(view) && view->getGoodsData() && view->getGoodsData()->getRare() >= 3;
}

bool CampEquipAnalyzeLayer::dropCounts(const Vec2& end) const
{
  GoodsData* goods = _touchedView ? _touchedView->getGoodsData() : nullptr;
  // The type is checked at the drop and not at the lift, so equipment of another type can be
  // picked up but goes back to its place.
  return goods && goods->getEquipType() == kAnalysableType && CampDragLayer::dropCounts(end);
}

void CampEquipAnalyzeLayer::dropTouchedView(const Vec2&) { moveGoods(_touchedView, _fromBag); }

void CampEquipAnalyzeLayer::moveGoods(GoodsView* view, bool fromBag)
{
  GoodsData* goods = view->getGoodsData();
  if (!goods || goods->getLock()) {
    returnTouchedView();
    return;
  }
  if (fromBag) {
    // A piece already in the slot goes back to the bag.
    _selectedViews.clear();
    // The vector retains the view, which keeps it alive when refreshAnalyzeSlot forgets the
    // touched view and refreshBag replaces the list.
    _selectedViews.pushBack(view);
  } else {
    // Goes first: the lift has moved the view onto the layer, where the slot's removeAllChildren
    // would miss it.
    returnTouchedView();
    for (GoodsView* selected : _selectedViews) {
      // The dragged view was made for the slot and is not the one selected, so pieces are matched
      // by their id. The break is needed because erasing invalidates the loop's iterators.
      if (selected->getGoodsData()->getHaveId() == goods->getHaveId()) {
        _selectedViews.eraseObject(selected);
        break;
      }
    }
  }
  refreshAnalyzeSlot();
  refreshBag();
}

void CampEquipAnalyzeLayer::clickMultiselectMenu()
{
  if (_selectedViews.size() != 1) return;
  GoodsData* piece = _selectedViews.front()->getGoodsData();
  _lastResult = EquipAnalysis::analyse(piece, EquipmentManager::getInstance()->getRepairDict(), analysisMode(), poolDraw());
  switch (_lastResult.outcome) {
    case EquipAnalysis::Outcome::Analysed:
      SoundController::PlaySoundWithType(kAnalyseSound);
      if (_lastResult.made) showRewardTips("", {_lastResult.made->getGoodsId()}, {});
      break;
    case EquipAnalysis::Outcome::NotEnough:
      TipsLayer::createSingle(text(kNotEnoughText), "", nullptr, "CENTER")->show();
      break;
    case EquipAnalysis::Outcome::BagFull:
      TipsLayer::createSingle(text(kBagFullText), "", nullptr, "CENTER")->show();
      break;
    default: break;
  }
  // Emptied whatever the outcome, so after a refusal the slot is empty too and refreshBag no
  // longer leaves the piece out.
  _selectedViews.clear();
  refreshAnalyzeSlot();
  refreshBag();
}

void CampEquipAnalyzeLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("CampEquipAnalyzeLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode),
               _LAYER_ID.c_str());
  SlideInUILayer::onKeyReleased(keyCode, event);
}

void CampEquipAnalyzeLayer::nodeDidShow()
{
  Vec2 point = Vec2::ZERO;
  if (_banner) {
    point = _banner->getParent()->convertToWorldSpace(_banner->getPosition());
    // Moves from the banner's centre to 144 points above its bottom edge: a banner 300 high
    // centred at y 900 gives 900 - 150 + 144 = 894.
    point.y += -_banner->getContentSize().height / 2 + 144;
  }
  showGuide(kGuideStep, point);
}

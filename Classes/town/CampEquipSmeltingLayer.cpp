/*
 * Runs the furnace screen, where pieces dragged out of the bag gather in a scrolling row and are
 * smelted together by one button. _selectedViews decides what is in the furnace; refreshSmeltRow
 * and refreshBag rebuild the row and the bag's list from it. A drop goes through dropTouchedView
 * to moveGoods, which changes _selectedViews and then calls both refreshes. clickDecompose hands
 * the chosen goods to SmeltingYield::smelt, shows the reward and empties the selection. Scrolling
 * of the row is switched off while a view is lifted.
 */
#include "town/CampEquipSmeltingLayer.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/ShopScrollLayer.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/RewardTips.h"
#include "ui/SoundController.h"
#include "ui/WealthStatusBar.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_smithy.plist", "ui_smithy_buttons.plist", "ui_function_common.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist",
                                   "general_icon_equipment_2.plist", "general_icon_item.plist", "general_icon_misc.plist",
                                   "general_ui_symbol.plist", "pet_icon_equipment.plist", "ui_function_vornshop.plist",
                                   "ui_tips.plist"};
// The destructor unloads just the first three entries of kSheets and leaves the others in the
// shared cache, so the order of that array matters.
constexpr int kOwnSheets = 3;
constexpr int kDungeonScene = 2;
// Positions in the 13-entry amounts array that clickDecompose passes to showRewardTips.
constexpr int kErmnSlot = 2;
constexpr int kErmsSlot = 3;
constexpr int kStoneSlot = 9;
constexpr int kLanguageEnglish = 0;
constexpr int kLanguageGerman = 5;
constexpr int kLanguageRussian = 8;
const Color3B kTitleColour(248, 239, 205);

// Currencies go to the chosen mode during a dungeon run, to mode 1 in town.
int smeltMode()
{
  GameController* game = GameController::getInstance();
  return game->getLocation() == kDungeonScene ? game->getChooseVornMode() : 1;
}

MenuItemSprite* makeButton(const char* normal, const char* disabled, const ccMenuCallback& onClick)
{
  auto* up = Sprite::createWithSpriteFrameName(normal);
  auto* down = Sprite::createWithSpriteFrameName(normal);
  down->setScale(1.1f);
  // A menu item's images are anchored at their lower left corner, so growing by 10% would push the
  // pressed image up and right. Moving it back by 5% keeps it centred: a 100-point wide image
  // spans -5 to 105.
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* off = Sprite::createWithSpriteFrameName(disabled);
  return MenuItemSprite::create(up, down, off, onClick);
}

}  // namespace

CampEquipSmeltingLayer* CampEquipSmeltingLayer::create()
{
  auto* layer = new (std::nothrow) CampEquipSmeltingLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

CampEquipSmeltingLayer::CampEquipSmeltingLayer()
{
  _LAYER_ID = "CampEquipSmeltingLayer";
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

CampEquipSmeltingLayer::~CampEquipSmeltingLayer()
{
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool CampEquipSmeltingLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  refreshBag();
  installTouches();
  return true;
}

Node* CampEquipSmeltingLayer::createNodeAtDirection(UIDirection direction)
{
  switch (direction) {
    case UIDirection::TOP: return createFurnacePanel();
    case UIDirection::BOTTOM: return createBagPanel(static_cast<int>(WealthStatusBar::Type::ORDINARY_SENIOR));
    case UIDirection::RIGHT: return createDetailPanel(2);
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

Node* CampEquipSmeltingLayer::createFurnacePanel()
{
  const Size win = Director::getInstance()->getWinSize();
  auto* panel = Node::create();
  panel->setContentSize(Size(win.width, 448));
  panel->setAnchorPoint(Vec2(0.5f, 0));
  panel->setPosition(win.width / 2, win.height - 448);
  _banner = Sprite::createWithSpriteFrameName("ui_decompose_banner_3.png");
  _banner->setPosition(win.width / 2, 224);
  panel->addChild(_banner);
  hangWorkshop(panel);
  const Size banner = _banner->getContentSize();

  auto* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kTitleText)),
                                        TextHAlignment::LEFT);
  title->setName("FurnaceTitle");
  title->setScale(0.9f);
  title->setPosition(win.width / 2, 266);
  title->setColor(kTitleColour);
  title->setAdditionalKerning(1);
  switch (GameController::getLanguage()) {
    case kLanguageEnglish: title->setPosition(win.width / 2, 237); break;
    case kLanguageGerman: title->setScale(0.8f); break;
    case kLanguageRussian: title->setScale(0.7f); break;
    default: break;
  }
  panel->addChild(title, 3);

  for (int i = 0; i < 6; ++i) {
    auto* flame = spine::SkeletonAnimation::createWithFile("effect_burning.json", "effect_burning.atlas", 1);
    if (!flame) continue;
    flame->setAnimation(0, "trigger", true);
    // Three flames stand 44 points apart on each side: at 91, 135 and 179 from the left, and 174,
    // 130 and 86 short of the banner's right edge.
    const float x = i < 3 ? 91.0f + 44.0f * i : banner.width - 174 + 44.0f * (i - 3);
    flame->setPosition(x, 28);
    _banner->addChild(flame);
  }
  for (const auto& [frame, x] : {std::pair{"ui_decompose_banner_1.png", 137.0f}, std::pair{"ui_decompose_banner_2.png", banner.width - 124}}) {
    auto* side = Sprite::createWithSpriteFrameName(frame);
    side->setPosition(x, 52);
    _banner->addChild(side);
    auto* back = Sprite::createWithSpriteFrameName("ui_decompose_banner_4.png");
    back->setPosition(x, 52);
    _banner->addChild(back, -1);
  }

  _rowContainer = Layer::create();
  _rowContainer->setAnchorPoint(Vec2::ZERO);
  _rowContainer->setPosition(0, -50);
  // The window onto the row is 640 - 90 = 550 points wide and centred: on a 640-point screen it
  // runs from 45 to 595.
  _scrollView = ShopScrollView::create(Size(640 - 2 * 45, kRowHeight), _rowContainer);
  _scrollView->setPosition(win.width / 2 - 320 + 45, 85);
  _scrollView->setDirection(extension::ScrollView::Direction::HORIZONTAL);
  _scrollView->setDelegate(this);
  _scrollView->setTouchEnabled(true);
  _scrollView->setContentSize(_rowContainer->getContentSize());
  panel->addChild(_scrollView, 2);

  _rightArrow = Sprite::createWithSpriteFrameName("ui_vornshop_arrow.png");
  _rightArrow->setRotation(180);
  _rightArrow->setPosition(win.width / 2 + 289, 213);
  panel->addChild(_rightArrow, 5);
  _leftArrow = Sprite::createWithSpriteFrameName("ui_vornshop_arrow.png");
  _leftArrow->setPosition(win.width / 2 - 289, 213);
  panel->addChild(_leftArrow, 5);

  _decomposeButton = makeButton("ui_smithy_btn_decompose.png", "ui_smithy_btn_decompose_disable.png", [this](Ref*) {
    clickDecompose();
  });
  _decomposeButton->setName("DecomposeButton");
  _decomposeButton->setEnabled(false);
  _decomposeMenu = Menu::createWithItem(_decomposeButton);
  _decomposeMenu->setPosition(win.width / 2, 131);
  panel->addChild(_decomposeMenu, 1000);
  // Comes last because it fills the container, sizes the scroll view and sets the button's state,
  // so all three have to exist by now.
  refreshSmeltRow();
  return panel;
}

void CampEquipSmeltingLayer::refreshBag()
{
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  Vector<GoodsData*> list = EquipmentManager::getInstance()->getGoodsVec(kSmithyBagList);
  // Pieces in the furnace are taken out of the list, so that a piece does not show in the bag and
  // the row at once.
  for (GoodsView* view : _selectedViews) list.eraseObject(view->getGoodsData());
  if (_bagBox) _bagBox->setGoodsList(list);
  markSmeltableGoods();
}

// Disables views without goods, goods that are not equipment and pieces of quality below 3. The
// limit must stay in step with canLift, which asks for a quality above 2.
void CampEquipSmeltingLayer::markSmeltableGoods()
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    view->setDisable(!goods || !goods->isEquipment() || goods->getRare() < 3);
  }
}

void CampEquipSmeltingLayer::refreshSmeltRow()
{
  if (!_rowContainer) return;
  _rowContainer->removeAllChildren();
  _rowViews.clear();
  int i = 0;
  for (GoodsView* selected : _selectedViews) {
    // The row gets its own views of the same goods; the selected views are not placed in it. A
    // view that cannot be made is skipped without leaving a gap, because i counts the views
    // placed.
    GoodsView* view = GoodsView::create(selected->getGoodsData(), nullptr);
    if (!view) continue;
    view->setPosition(kRowFirstX + kRowPitch * i, kRowHeight * 2 / 5);
    _rowContainer->addChild(view);
    _rowViews.pushBack(view);
    ++i;
  }
  const int n = static_cast<int>(_selectedViews.size());
  if (_scrollView) {
    // Views stand at 37, 117, 197 and so on, and the content ends 40 points past the last centre:
    // three pieces give 37 + 240 - 40 = 237.
    _scrollView->setContentSize(Size(kRowFirstX + kRowPitch * n - 40, kRowHeight));
    _scrollView->setContentOffset(Vec2(1, 0), false);
  }
  if (_decomposeButton) _decomposeButton->setEnabled(n > 0);
}

GoodsView* CampEquipSmeltingLayer::findRowViewAt(const Vec2& world)
{
  if (!_scrollView) return nullptr;
  const Vec2 local = _scrollView->convertToNodeSpace(world);
  // local is measured from the scroll view's own corner, so the box is moved to the origin too.
  // Without this test a view scrolled out of the window could still be picked.
  const Rect box = _scrollView->getBoundingBox();
  if (!Rect(0, 0, box.size.width, box.size.height).containsPoint(local)) return nullptr;
  return viewAt(_rowViews, world, true);
}

bool CampEquipSmeltingLayer::canLift(GoodsView* view) const
{
  return CampDragLayer::canLift(view) && view->getGoodsData() && view->getGoodsData()->getRare() > 2;
}

// A drag that also scrolled the row would move the views under the finger; onTouchFinished turns
// scrolling on again.
void CampEquipSmeltingLayer::onLifted()
{
  if (_scrollView) _scrollView->setTouchEnabled(false);
}

void CampEquipSmeltingLayer::onTouchFinished()
{
  if (_scrollView && !_scrollView->isTouchEnabled()) _scrollView->setTouchEnabled(true);
}

void CampEquipSmeltingLayer::dropTouchedView(const Vec2&)
{
  GoodsData* goods = _touchedView->getGoodsData();
  if (goods && goods->getHaveNum() <= 0 && _detailBox) _detailBox->showGoods(nullptr, 0);
  moveGoods(_touchedView, _fromBag);
}

void CampEquipSmeltingLayer::moveGoods(GoodsView* view, bool fromBag)
{
  GoodsData* goods = view->getGoodsData();
  // Locked goods go back where they came from, so they cannot join the selection.
  if (!goods || goods->getLock()) {
    returnTouchedView();
    return;
  }
  if (fromBag) {
    // The vector's own reference keeps the view alive while the bag's list is rebuilt below.
    _selectedViews.pushBack(view);
  } else {
    returnTouchedView();
    // The touched view is one of the row's own views, so its entry is found by the id of the goods
    // and not by pointer. The loop must stop after the erase, which invalidates its iterators.
    for (GoodsView* selected : _selectedViews) {
      if (selected->getGoodsData()->getHaveId() == goods->getHaveId()) {
        _selectedViews.eraseObject(selected);
        break;
      }
    }
  }
  forgetTouchedView();
  refreshSmeltRow();
  refreshBag();
}

void CampEquipSmeltingLayer::clickDecompose()
{
  if (_selectedViews.empty()) return;
  std::vector<GoodsData*> pieces;
  for (GoodsView* view : _selectedViews) pieces.push_back(view->getGoodsData());
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(SmeltingYield::kTableFile);
  _lastTotals = SmeltingYield::smelt(pieces, table, smeltMode());
  SoundController::PlaySoundWithType(kSmeltSound);
  // The reward shows after every press, zeros included (a kept piece earns nothing).
  if (!_lastTotals.failed) {
    std::array<int, 13> amounts{};
    amounts[kErmnSlot] = _lastTotals.ermn;
    amounts[kErmsSlot] = _lastTotals.erms;
    amounts[kStoneSlot] = _lastTotals.stones;
    showRewardTips("", {}, amounts);
  }
  // Emptied even after a failed smelt. This must precede refreshBag, which subtracts the goods of
  // the selected views; afterwards the bag shows whatever EquipmentManager still holds.
  _selectedViews.clear();
  _rowViews.clear();
  forgetTouchedView();
  refreshSmeltRow();
  refreshBag();
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
  }
}

void CampEquipSmeltingLayer::scrollViewDidScroll(extension::ScrollView*)
{
  dismissSelectSpine();
  cancelLongPress();
  // A scroll ends the pending tap or long press, but a view already lifted stays in hand.
  if (!_lifted) forgetTouchedView();
}

void CampEquipSmeltingLayer::scrollViewDidZoom(extension::ScrollView*) { cocos2d::log("scrollViewDidZoom"); }

void CampEquipSmeltingLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("CampEquipSmeltingLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode),
               _LAYER_ID.c_str());
  SlideInUILayer::onKeyReleased(keyCode, event);
}

void CampEquipSmeltingLayer::nodeDidShow()
{
  // The banner's position is in its parent's space, so it is the parent that converts it to world
  // space; the guide points 23 lower.
  const Vec2 point = _banner ? _banner->getParent()->convertToWorldSpace(_banner->getPosition()) - Vec2(0, 23) : Vec2::ZERO;
  showGuide(kGuideStep, point);
}

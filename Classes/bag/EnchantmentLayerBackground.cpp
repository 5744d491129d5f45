/*
 * Takes the laid materials off the table when the app goes to the background and lays them again
 * on return. onEnterBackground moves the stacks from the slot map to _rememberedMaterials, and
 * onEnterForeground finds each one in the bag box and reserves it anew through layMaterial. Both
 * finish with a full table refresh, so the bag counts, cost and button match the slots.
 */
#include "bag/EnchantmentLayer.h"

#include "data/HeaderStringConstants.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"

USING_NS_CC;

namespace {
constexpr int kMaterialKind = 2;
}  // namespace

void EnchantmentLayer::listenToAppState()
{
  _backgroundListener = _eventDispatcher->addCustomEventListener(AppDidEnterBackground, [this](EventCustom*) { onEnterBackground(); });
  _foregroundListener = _eventDispatcher->addCustomEventListener(AppDidEnterForeground, [this](EventCustom*) { onEnterForeground(); });
}

// The slot must be empty, since its entry is overwritten without releasing a stack it held. Both
// failure exits come before the retain, so a null result means nothing was reserved.
GoodsView* EnchantmentLayer::layMaterial(int slot, ItemData* stack)
{
  // The table shows one unit; the stack stays whole in the bag until an attempt uses it.
  GoodsData* unit = EquipmentManager::getInstance()->createGoodsData(EquipmentManager::adjustedMode(), stack->getGoodsId(), false, false);
  if (!unit) return nullptr;
  unit->setHaveNumRaw(1);
  unit->setGoldPoint(stack->wasGoldPoint());
  GoodsView* laid = layOnSlot(_materialSlots.at(slot), unit);
  if (!laid) return nullptr;
  stack->retain();
  _materials[slot] = MaterialSlot{stack, laid};
  return laid;
}

// Takes the first match, so the view found may stand for another stack with the same id and mark.
GoodsView* EnchantmentLayer::findBagViewForGoods(const GoodsData* goods) const
{
  if (!_bagBox || !goods) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* shown = view->getGoodsData();
    if (shown && shown->getGoodsId() == goods->getGoodsId() && shown->wasGoldPoint() == goods->wasGoldPoint()) return view;
  }
  return nullptr;
}

// The materials leave the table (their reservations are dropped); the equipment stays.
void EnchantmentLayer::onEnterBackground()
{
  // An attempt under way has paid for its materials already: its effect clears the table.
  if (_effectRunning) return;
  if (_draggedView) cancelDrag();
  setSlideFlag(false);
  clearSelection();
  _rememberedMaterials.clear();
  for (int slot = 0; slot < kMaterialSlots; ++slot) {
    const auto found = _materials.find(slot);
    if (found == _materials.end()) continue;
    // The vector retains the stack here, before the map's reference is released below, so it can't
    // be freed in between.
    _rememberedMaterials.pushBack(found->second.stack);
    if (found->second.view) found->second.view->removeFromParent();
    CC_SAFE_RELEASE(found->second.stack);
    _materials.erase(found);
  }
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
  refreshAfterTableChange();
  _dragSource = -1;
  _dragMode = -1;
}

// The remembered materials are laid again into slots 0, 1, ... while the bag still shows them.
void EnchantmentLayer::onEnterForeground()
{
  if (_rememberedMaterials.empty()) return;
  setSlideFlag(false);
  GoodsView* first = nullptr;
  ItemData* firstStack = nullptr;
  int slot = 0;
  for (ItemData* remembered : _rememberedMaterials) {
    GoodsView* view = findBagViewForGoods(remembered);
    auto* stack = view ? dynamic_cast<ItemData*>(ownedGoodsOf(view->getGoodsData())) : nullptr;
    // Counted up even when a material is skipped: if the first is gone, the second still goes to
    // slot 1. Gaps from before do close, as materials from slots 0 and 2 return to 0 and 1.
    const int index = slot++;
    // A stack remembered twice but now holding one unit is laid once: the second time, 1 reserved
    // unit reaches the count of 1.
    if (!stack || stack->getGoodsKind() != kMaterialKind || reservedUnits(stack) >= stack->getHaveNum()) continue;
    GoodsView* laid = layMaterial(index, stack);
    if (laid && !first) {
      first = laid;
      firstStack = stack;
    }
  }
  // firstStack stays valid after this, because layMaterial took its own reference.
  _rememberedMaterials.clear();
  if (first) {
    if (_detailBox) {
      _detailBox->showGoods(firstStack, 0);
      _detailBox->setClickEnabled(false);
    }
    selectGoodsView(first, false);
  }
  // Runs only after the loop, so the bag views searched above aren't replaced between two
  // materials.
  refreshAfterTableChange();
  _dragSource = -1;
  _dragMode = -1;
}

/*
 * Applies the suit of the stone in one slot to the equipment in the other, against a soul payment.
 * The button leads through a question to doAction, which tests the slots and the soul, asks again
 * if the equipment already has a suit, and hands over to inlay. The base class owns the slots and
 * refreshes _cost whenever they change; that stored amount is the one tested and charged here.
 */
#include "ghost/GhostIslandSuitSetLayer.h"

#include "data/SaveAction.h"
#include "data/ValueLookup.h"
#include "ghost/GhostWorkbenchRules.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/TipsLayer.h"

#include <cstdlib>

USING_NS_CC;

namespace {
constexpr float kSlotY = 155;

}  // namespace

// A two-button question; the screen stays alive until it is answered.
void GhostIslandSuitSetLayer::ask(int textId, std::function<void()> onConfirm)
{
  // The callbacks hold a bare pointer to this layer, so it keeps a reference to itself for as long
  // as the question is open. Either answer gives back exactly one.
  retain();
  TipsLayer* dialog = TipsLayer::createNormal(
      text(textId), "",
      [this, onConfirm] {
        onConfirm();
        // Released last, since this may destroy the layer. A question opened inside onConfirm has
        // taken its own reference by now.
        release();
      },
      [this] { release(); }, "CENTER");
  if (dialog) {
    dialog->show();
  } else {
    // Without a dialog neither callback can run, so the reference is returned here.
    release();
  }
}

GhostIslandSuitSetLayer* GhostIslandSuitSetLayer::create()
{
  auto* layer = new (std::nothrow) GhostIslandSuitSetLayer();
  Look look;
  look.titleText = kTitleText;
  look.buttonFrame = "icon_btn_mosaic.png";
  look.buttonGreyFrame = "icon_btn_mosaic_gray.png";
  look.helpType = HELPER_GHOST_SUIT;
  look.guideStep = kGuideStep;
  if (layer && layer->initWithLook(look)) {
    layer->_LAYER_ID = "GhostIslandSuitSetLayer";
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

int GhostIslandSuitSetLayer::mosaicCost()
{
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  // The sign in the table does not matter: -50 and 50 both cost 50.
  return std::abs(ValueLookup::intAt(config, "mosaic", 0));
}

void GhostIslandSuitSetLayer::buildSlots(Sprite* banner)
{
  const float middle = banner->getContentSize().width / 2;
  Sprite* equipment = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_target.png");
  equipment->setName("SuitEquipmentSlot");
  equipment->setPosition(middle - kSlotOffset, kSlotY);
  banner->addChild(equipment, 1);
  // The order of the addSlot calls sets the indices: the equipment frame becomes kEquipmentSlot
  // (0), the stone frame kStoneSlot (1).
  addSlot(equipment);
  Sprite* arrow = Sprite::createWithSpriteFrameName("ui_ghostisland_icon_arrow.png");
  arrow->setPosition(middle, kSlotY);
  banner->addChild(arrow, 0);
  Sprite* stone = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_material.png");
  stone->setName("SuitStoneSlot");
  stone->setPosition(middle + kSlotOffset, kSlotY);
  banner->addChild(stone, 0);
  addSlot(stone);
}

bool GhostIslandSuitSetLayer::isEligible(const GoodsData* goods) const
{
  return GhostWorkbenchRules::canTakeSuit(goods) || (GhostWorkbenchRules::isSuitStone(goods) && !goods->getLock());
}

bool GhostIslandSuitSetLayer::canDrag(const GoodsData* goods) const
{
  return goods && !(GhostWorkbenchRules::isSuitStone(goods) && goods->getLock());
}

int GhostIslandSuitSetLayer::slotForDrop(const GoodsData* goods, int) const
{
  // The goods alone decides, so a stone dropped over the equipment frame still lands in the stone
  // slot.
  return GhostWorkbenchRules::isSuitStone(goods) ? kStoneSlot : kEquipmentSlot;
}

bool GhostIslandSuitSetLayer::actionReady() const { return getSlotGoods(kEquipmentSlot) && getSlotGoods(kStoneSlot); }

int GhostIslandSuitSetLayer::currentCost() const { return actionReady() ? mosaicCost() : 0; }

void GhostIslandSuitSetLayer::onActionPressed()
{
  ask(kConfirmText, [this] {
    doAction();
    actionDone();
  });
}

void GhostIslandSuitSetLayer::doAction()
{
  if (!actionReady()) return;
  // Soul equal to the cost is enough: at a cost of 200, 199 stops here and 200 goes on.
  if (GameController::getInstance()->getSoulCurrency(kSoulMode) < _cost) {
    showTip(text(kSoulShortText));
    return;
  }
  const auto* equipment = dynamic_cast<const EquipmentData*>(getSlotGoods(kEquipmentSlot));
  if (equipment && equipment->getNewSuitId() >= 1) {
    ask(kReplaceText, [this] { inlay(); });
    return;
  }
  inlay();
}

void GhostIslandSuitSetLayer::inlay()
{
  GoodsData* equipment = getSlotGoods(kEquipmentSlot);
  auto* stoneShown = dynamic_cast<ItemData*>(getSlotGoods(kStoneSlot));
  if (!equipment || !stoneShown) return;
  EquipmentManager* bag = EquipmentManager::getInstance();
  ItemData* stone = bag->findItemByHaveId(stoneShown->getHaveId());
  if (!stone) return;
  // Read before reduceItem, so the suit does not depend on what is left of the stone afterwards.
  const int suitId = stone->getNewSuitId();
  {
    // The soul, the stone and the new suit: one commit.
    SaveAction action;
    GameController::getInstance()->addSoulCurrency(kSoulMode, -std::abs(_cost));
    if (!bag->reduceItem(stone, 1)) cocos2d::log("suit set: the stone was not taken");
    bag->changeEquipmentSuit(equipment->getHaveId(), suitId);
    if (!action.commit()) cocos2d::log("suit set: the inlay could not be saved");
  }
  // Empties both slots, which returns the equipment to the bag list and brings the cost back to 0.
  takeGoodsFromSlot(-1);
}

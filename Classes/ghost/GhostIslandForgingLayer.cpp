/*
 * Fills in the hooks of the workbench base layer for forging one piece of equipment. A change of
 * the slot leads to refreshCostAndMaterials, which derives the recipe from the piece in the slot
 * and rebuilds the cost and the material icons. The action button leads to forge, which derives
 * the recipe again, checks the soul and the materials, and then pays and upgrades inside one
 * SaveAction. Counting and paying go through the callbacks given to setResources, which are shared
 * by all instances of the layer.
 */
#include "ghost/GhostIslandForgingLayer.h"

#include "data/SaveAction.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"

#include <cstdlib>

USING_NS_CC;

namespace {

constexpr float kSlotY = 155;
constexpr float kForgeX = 254;
constexpr float kMaterialX[] = {379, 474, 569};
constexpr float kLineInset = 15;
constexpr float kLineBack = 67;
constexpr const char* kCountFont = "font-gaming.fnt";

// A local static is built at its first use, so setResources works however early it is called.
GhostIslandForgingLayer::Resources& resources()
{
  static GhostIslandForgingLayer::Resources installed;
  return installed;
}

Sprite* connector(float x, float y)
{
  Sprite* line = Sprite::createWithSpriteFrameName("ui_ghostisland_icon_line.png");
  line->setAnchorPoint(Vec2(0, 0.5f));
  line->setPosition(x, y);
  return line;
}

}  // namespace

void GhostIslandForgingLayer::setResources(Resources value) { resources() = std::move(value); }

// Without an installed counter the amount is 0, so a material with a positive need reads as short.
int GhostIslandForgingLayer::ownedAmount(int id) { return resources().count ? resources().count(id) : 0; }

GhostIslandForgingLayer* GhostIslandForgingLayer::create()
{
  auto* layer = new (std::nothrow) GhostIslandForgingLayer();
  Look look;
  look.titleText = kTitleText;
  look.buttonFrame = "icon_btn_forging.png";
  look.buttonGreyFrame = "icon_btn_forging_gray.png";
  look.helpType = HELPER_GHOST_FORGE;
  look.guideStep = kGuideStep;
  if (layer && layer->initWithLook(look)) {
    layer->_LAYER_ID = "GhostIslandForgingLayer";
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

void GhostIslandForgingLayer::buildSlots(Sprite* banner)
{
  Sprite* forgeFrame = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_target.png");
  forgeFrame->setName("ForgeSlot");
  forgeFrame->setPosition(kForgeX, kSlotY);
  banner->addChild(forgeFrame, 1);
  // Only this frame is registered as a slot. The material frames below just display what the
  // recipe needs and take no goods.
  addSlot(forgeFrame);
  // A connector's x is its left end. This one starts 15 inside the forge frame's right edge and is
  // drawn at order 0, beneath the frames at order 1, which hide the overlap.
  banner->addChild(connector(forgeFrame->getBoundingBox().getMaxX() - kLineInset, kSlotY), 0);
  for (int i = 0; i < kMaterialSlots; ++i) {
    Sprite* frame = Sprite::createWithSpriteFrameName("ui_ghostisland_banner_material.png");
    frame->setName("MaterialSlot" + std::to_string(i));
    frame->setPosition(kMaterialX[i], kSlotY);
    banner->addChild(frame, 1);
    _materialFrames.push_back(frame);
    // The other connectors start 67 left of their material's centre, at 407 and 502. The first
    // material has none here, as the forge frame's line already leads to it.
    if (i > 0) banner->addChild(connector(kMaterialX[i] - kLineBack, kSlotY), 0);
  }
}

bool GhostIslandForgingLayer::isEligible(const GoodsData* goods) const { return GhostWorkbenchRules::canForge(goods); }

// Asks only for a nonzero part; whether the piece can be forged is left to isEligible.
bool GhostIslandForgingLayer::canDrag(const GoodsData* goods) const { return goods && goods->getPart() != 0; }

// The recipe comes from the config entry for the equipment's level, and the materials also depend
// on its part. Cost and materials must both be present: a half-filled entry counts as no recipe.
std::optional<GhostIslandForgingLayer::Recipe> GhostIslandForgingLayer::recipeFor(const GoodsData* equipment)
{
  if (!equipment) return std::nullopt;
  const ValueMap entry = EquipmentManager::getInstance()->getConfigMapById(equipment->level);
  const std::optional<int> cost = GhostWorkbenchRules::forgingCost(entry);
  auto materials = GhostWorkbenchRules::forgingMaterials(entry, equipment->getPart());
  if (!cost || !materials) return std::nullopt;
  // The cost is kept without its sign, so -300 and 300 in the config both become 300. forge
  // compares this value with the balance and then adds its negative, which would raise the balance
  // if the cost were below zero.
  return Recipe{std::abs(*cost), std::move(*materials)};
}

int GhostIslandForgingLayer::currentCost() const
{
  const std::optional<Recipe> recipe = recipeFor(getSlotGoods(kForgeSlot));
  return recipe ? recipe->cost : 0;
}

// Null for an index outside the views built by the last refresh.
Node* GhostIslandForgingLayer::getMaterialView(int index) const
{
  return index >= 0 && index < static_cast<int>(_materialViews.size()) ? _materialViews[static_cast<size_t>(index)] : nullptr;
}

void GhostIslandForgingLayer::refreshCostAndMaterials()
{
  // The old views go first, even when the slot is now empty, so no icons of an earlier piece
  // remain. The pointers are dropped right after, because removal may free the views.
  for (Node* view : _materialViews) view->removeFromParent();
  _materialViews.clear();
  refreshCost();
  const std::optional<Recipe> recipe = recipeFor(getSlotGoods(kForgeSlot));
  if (!recipe) return;
  // Only the first three are shown; every one is needed and paid.
  const int shown = std::min<int>(kMaterialSlots, static_cast<int>(recipe->materials.size()));
  for (int i = 0; i < shown; ++i) {
    Node* view = createMaterialView(i);
    if (!view) continue;
    Sprite* frame = _materialFrames[static_cast<size_t>(i)];
    view->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(view, 1);
    _materialViews.push_back(view);
  }
}

// Reads the recipe from the slot again, and gives null when there is no recipe, the index is past
// its end, or the icon cannot be made.
Node* GhostIslandForgingLayer::createMaterialView(int index)
{
  const std::optional<Recipe> recipe = recipeFor(getSlotGoods(kForgeSlot));
  if (!recipe || index >= static_cast<int>(recipe->materials.size())) return nullptr;
  const GhostWorkbenchRules::Material material = recipe->materials[static_cast<size_t>(index)];
  GoodsData* shown = EquipmentManager::getInstance()->createGoodsData(kSoulMode, material.id, true, false);
  if (!shown) return nullptr;
  shown->setGoldPoint(true);
  GoodsView* view = GoodsView::create(shown, nullptr);
  if (!view) return nullptr;
  view->setName("MaterialView" + std::to_string(index));
  // The have and need labels stand in for the icon's own count.
  view->setCountVisible(false);
  view->registerTouchListener();
  Label* need = Label::createWithBMFont(kCountFont, "/" + std::to_string(material.count));
  need->setName("MaterialNeed");
  need->setScale(0.4f);
  need->setAnchorPoint(Vec2(1, 0));
  need->setPosition(34, -34);
  view->addChild(need, 5);
  const int owned = ownedAmount(material.id);
  Label* have = Label::createWithBMFont(kCountFont, std::to_string(owned));
  have->setName("MaterialHave");
  have->setScale(0.4f);
  have->setAnchorPoint(Vec2(1, 0));
  // Both labels are anchored at their right edge, so the owned count ends where the needed one
  // begins. If the need label is 50 wide, it takes 20 at scale 0.4 and the owned count ends at 14,
  // which reads as one text such as 3/5.
  have->setPosition(34 - need->getContentSize().width * need->getScale(), -34);
  if (owned < material.count) have->setColor(kShortColour);
  view->addChild(have, 5);
  return view;
}

// actionDone also runs when forge has stopped early with a tip.
void GhostIslandForgingLayer::onActionPressed()
{
  forge();
  actionDone();
}

void GhostIslandForgingLayer::forge()
{
  GoodsData* equipment = getSlotGoods(kForgeSlot);
  if (!equipment) return;
  const std::optional<Recipe> recipe = recipeFor(equipment);
  GameController* game = GameController::getInstance();
  // The soul is checked first, so a player short of both soul and materials is told about the
  // soul.
  if (recipe && game->getSoulCurrency(kSoulMode) < recipe->cost) {
    showTip(text(kSoulShortText));
    return;
  }
  // A level without a usable recipe forges nothing: its materials cannot be told.
  if (!recipe || !resources().pay) {
    showTip(text(kMaterialShortText));
    return;
  }
  // The whole list is checked before anything is paid, so a shortage found at the last material
  // leaves the earlier ones unspent.
  for (const GhostWorkbenchRules::Material& material : recipe->materials) {
    if (ownedAmount(material.id) < material.count) {
      showTip(text(kMaterialShortText));
      return;
    }
  }
  {
    // The soul, the materials and the forged piece: one commit.
    SaveAction action;
    game->addSoulCurrency(kSoulMode, -recipe->cost);
    for (const GhostWorkbenchRules::Material& material : recipe->materials) {
      if (!resources().pay(material.id, material.count)) cocos2d::log("forging: material %d was not paid", material.id);
    }
    EquipmentManager::getInstance()->upgradeEquipmentQuality(equipment->getHaveId());
    if (!action.commit()) cocos2d::log("forging: the forge could not be saved");
  }
  // The slot is emptied only after the block above has ended the SaveAction. The early returns
  // leave the piece in place.
  takeGoodsFromSlot(kForgeSlot);
}

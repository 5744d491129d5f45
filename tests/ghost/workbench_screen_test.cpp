// The workbench screens opened as a player opens them: the island's forging NPC beside the hero
// is triggered, its option panel's buttons open forging, suit set and suit recast over the dungeon,
// each filled and checked on the screen in English and Chinese, and closing gives the hero back.
#include "../dungeon_panels/PanelsTestSupport.h"
#include "../support/HeldDrag.h"

#include "actors/FloorInteractions.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/views/GameUiLayer.h"
#include "ghost/GhostIslandForgingLayer.h"
#include "ghost/GhostIslandSuitRecastLayer.h"
#include "ghost/GhostIslandSuitSetLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kForgingNpc = 9800;

class WorkbenchScreens : public panelstest::PanelsLanguageTest {
 protected:
  GoodsData* give(int goodsId, int count = 1)
  {
    GoodsData* made = goods()->createGoodsData(1, goodsId, true, false);
    EXPECT_NE(made, nullptr) << goodsId;
    if (!made) return nullptr;
    made->setHaveNumRaw(count);
    EXPECT_TRUE(goods()->addGoods(1, made, false)) << goodsId;
    GoodsData* newest = nullptr;
    for (GoodsData* each : goods()->getGoodsVec(1000)) {
      if (each->getGoodsId() == goodsId && (!newest || each->getHaveId() > newest->getHaveId())) newest = each;
    }
    return newest;
  }
  // The NPC's option panel, then the button of the area: the screen it handed to the dungeon.
  GhostIslandWorkbenchLayer* openThrough(const char* area)
  {
    const Vec2 npc = hero()->getVec() + Vec2(0, 2);
    // The forger stands on the floor as the game places an NPC: its tile and its node.
    RuntimeObjectPlacer placer(*MapManager::getInstance(), [](TileData*) {});
    TileData* tile = placer.makeEventMonsterTransmitNPCObject(npc, kForgingNpc);
    EXPECT_NE(tile, nullptr);
    if (!tile) return nullptr;
    if (!tile->occupyType) tile->occupyType = OCCUPY_NPC;
    GameLogic::getInstance()->createTileObjects({tile}, false, 0);
    EXPECT_TRUE(FloorInteractions::get().triggerNpc(npc, 2));
    GameUiLayer* ui = layer->getUiLayer();
    spine::SkeletonAnimation* panel = ui->getNpcPanel();
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    driver.step();
    const Rect box = panel->getAttachmentBoundingBox(area);
    driver.tap(panel->getParent()->getPosition() + Vec2(box.getMidX(), box.getMidY()) * panel->getScale());
    driver.step(40);
    for (Node* child : layer->getChildren()) {
      if (auto* screen = dynamic_cast<GhostIslandWorkbenchLayer*>(child)) return screen;
    }
    return nullptr;
  }
  void lay(GhostIslandWorkbenchLayer* screen, GoodsData* goods, int slot)
  {
    GoodsView* view = screen->findBagViewOf(goods);
    ASSERT_NE(view, nullptr) << goods->getGoodsId();
    const Vec2 from = view->getParent()->convertToWorldSpace(view->getPosition());
    Sprite* frame = screen->getSlotFrame(slot);
    const Vec2 to = frame->getParent()->convertToWorldSpace(frame->getPosition());
    test_support::heldDrag(driver, from, to);
  }
  // Closed by the back key: the screen slides out and leaves, the hero's controls come back.
  void closeAndCheckControls()
  {
    EXPECT_FALSE(layer->getUiLayer()->isControlEnabled()) << "the screen holds the controls";
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    driver.step(40);
    for (Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<GhostIslandWorkbenchLayer*>(child), nullptr);
    EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
  }
};

TEST_P(WorkbenchScreens, TheForgeOpensFromTheNpcAndShowsItsRecipe)
{
  GoodsData* piece = give(20001);
  for (int id : {90031, 90034}) give(id, 1);
  GameController::getInstance()->addSoulCurrency(1, 40 - GameController::getInstance()->getSoulCurrency(1));
  auto* forge = dynamic_cast<GhostIslandForgingLayer*>(openThrough("toucharea_left01"));
  ASSERT_NE(forge, nullptr);
  {
    // The banner's panel rests at the slide-in base's top offset of 10 raised by 127, less the strip
    // above the visible area.
    const Director* director = Director::getInstance();
    const float H = director->getWinSize().height;
    const float strip = H - director->getVisibleOrigin().y - director->getVisibleSize().height;
    Node* panel = forge->getBanner();
    while (panel && panel->getParent() != forge) panel = panel->getParent();
    ASSERT_NE(panel, nullptr);
    const float height = panel->getBoundingBox().size.height;
    EXPECT_FLOAT_EQ(panel->getPositionY(), H - (1 - panel->getAnchorPoint().y) * height + 10 + 127 - strip);
  }
  lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece);
  EXPECT_EQ(forge->getCostLabel()->getColor(), GhostIslandWorkbenchLayer::kShortColour) << "40 soul of 75";
  EXPECT_EQ(screenFaults("workbench_forging"), "");
  closeAndCheckControls();
}

TEST_P(WorkbenchScreens, TheSuitSetOpensFromTheNpcWithItsTwoSlots)
{
  auto* piece = dynamic_cast<EquipmentData*>(give(20001));
  goods()->upgradeEquipmentQuality(piece->getHaveId());
  GoodsData* stones = give(90011);
  auto* screen = dynamic_cast<GhostIslandSuitSetLayer*>(openThrough("toucharea_left02"));
  ASSERT_NE(screen, nullptr);
  lay(screen, piece, GhostIslandSuitSetLayer::kEquipmentSlot);
  lay(screen, stones, GhostIslandSuitSetLayer::kStoneSlot);
  EXPECT_TRUE(screen->getActionButton()->isEnabled());
  EXPECT_EQ(screenFaults("workbench_suit_set"), "");
  closeAndCheckControls();
}

TEST_P(WorkbenchScreens, TheRecastOpensFromTheNpcWithItsFiveSlots)
{
  const std::vector<GoodsData*> stones = {give(90041), give(90043), give(90011)};
  auto* screen = dynamic_cast<GhostIslandSuitRecastLayer*>(openThrough("toucharea_right01"));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getSlotCount(), 5);
  for (size_t k = 0; k < stones.size(); ++k) lay(screen, stones[k], static_cast<int>(k));
  EXPECT_FALSE(screen->getActionButton()->isEnabled()) << "three of five";
  EXPECT_EQ(screenFaults("workbench_recast"), "");
  closeAndCheckControls();
}

INSTANTIATE_TEST_SUITE_P(Languages, WorkbenchScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

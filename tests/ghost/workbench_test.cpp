// The workbench screens as a player uses them: goods dragged from the bag into the slots, the
// forge, the suit inlay and the suit recast, what each takes and makes, and what a reload keeps.
#include "WorkbenchTestSupport.h"

#include "items/MultifunctionControlManager.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <filesystem>
#include <fstream>

using namespace workbenchtest;
// Puts goods in a bag, opens a workbench screen and drives it with simulated touches, then
// compares slots, labels and dialogs with the goods in memory and the stored rows. Forging,
// SuitSet and SuitRecast extend the shared WorkbenchTest with what their screen needs: a payable
// piece, an already upgraded piece, or a recast table written for the test. A test lays goods in
// the slots before it presses the action, because the button stays disabled while a needed slot is
// empty. Expected balances are chosen so that a wrong charge shows.
USING_NS_CC;

namespace {

class Forging : public WorkbenchTest {
 protected:
  // The hero piece with exactly the level-1 recipe's soul and materials.
  EquipmentData* readyHeroPiece()
  {
    auto* piece = dynamic_cast<EquipmentData*>(add(kHeroPiece));
    for (int id : {kIronDust, kTooth, kMoonShard}) add(id, 1);
    // Nothing is left over on purpose: a successful forge must bring the soul and all three
    // materials to exactly 0.
    setBalances(0, 0, 0, kLevelOneCost);
    return piece;
  }
};

TEST_F(Forging, OnlyRarity4Or5HeroAndRarity3PetEquipmentIsOffered)
{
  GoodsData* four = add(kHeroPiece);
  GoodsData* five = add(kRadiantPiece);
  GoodsData* three = add(craftingtest::kSword);
  GoodsData* potion = add(craftingtest::kPotion);
  auto* pet = dynamic_cast<EquipmentData*>(add(kPetPiece));
  auto* petThree = dynamic_cast<EquipmentData*>(add(kPetPiece));
  // A pet piece as created is not offered, so only this one, with its rarity set to 3, should be
  // free to drag.
  petThree->setRare(3);
  // The lock is set before the screen opens, so the bag list is built with it. Forging accepts
  // locked pieces, unlike the suit set, which greys out a locked stone.
  four->updateLock(true);
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  const std::pair<GoodsData*, bool> cases[] = {{four, true}, {five, true}, {three, false}, {potion, false}, {pet, false}, {petThree, true}};
  for (const auto& [goods, offered] : cases) {
    GoodsView* view = bagView(forge, goods);
    ASSERT_NE(view, nullptr) << goods->getGoodsId();
    EXPECT_EQ(view->isDisable(), !offered) << goods->getGoodsId() << " rarity " << goods->getRare();
  }
  // A greyed-out piece shows its details when pressed, but it cannot be dragged in.
  lay(forge, three, GhostIslandForgingLayer::kForgeSlot);
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), nullptr);
  EXPECT_FALSE(forge->getActionButton()->isEnabled());
  // A locked piece can be forged.
  lay(forge, four, GhostIslandForgingLayer::kForgeSlot);
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), four);
  EXPECT_EQ(bagView(forge, four), nullptr) << "a goods in a slot is not also listed in the bag";
  EXPECT_TRUE(forge->getActionButton()->isEnabled());
}

// The records a forge adds are drawn given the records the piece holds: the first added is never of
// the kept record's kind.
TEST_F(Forging, TheAddedRecordsAreDrawnGivenTheRecordsThePieceHolds)
{
  EquipmentData* piece = readyHeroPiece();
  ASSERT_FALSE(piece->getRandAttrs().empty());
  BaseData* kept = piece->getRandAttrs().at(0);
  // copyRandAttrs replaces the piece's list in each round, which could drop the last reference to
  // this record. The extra reference keeps it alive until the release after the loop.
  kept->retain();
  // A single seed could avoid the kept kind by chance, so the draw is repeated over 120 seeds.
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    RandomSource::getInstance()->seed(seed);
    cocos2d::Vector<BaseData*> one;
    one.pushBack(kept);
    piece->copyRandAttrs(one);
    // The round before left the piece upgraded with three records, so both the record list and the
    // rarity are put back before the next upgrade.
    piece->setRare(4);
    ASSERT_NE(piece->upgradeQuality(), nullptr);
    ASSERT_EQ(piece->getRandAttrs().size(), 3u);
    // The draw steps past the kinds it is given; the first added one is given the kept record.
    ASSERT_NE(BaseData::attrToId(piece->getRandAttrs().at(1)), BaseData::attrToId(kept));
  }
  kept->release();
}

TEST_F(Forging, AHeroPieceTakesTheExactCostAndBecomesRarity7ForGood)
{
  EquipmentData* piece = readyHeroPiece();
  ASSERT_EQ(piece->getRare(), 4);
  // One random attribute left: forging rolls the two missing.
  ASSERT_FALSE(piece->getRandAttrs().empty());
  cocos2d::Vector<BaseData*> one;
  one.pushBack(piece->getRandAttrs().at(0));
  piece->copyRandAttrs(one);
  // The stored records must match the shortened list before the forge; the later check for three
  // then covers one kept record plus two newly rolled ones.
  bag()->saveGoodsRecord(piece);
  ASSERT_EQ(piece->getRandAttrs().size(), 1u);
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece);
  EXPECT_EQ(forge->getCostLabel()->getString(), std::to_string(kLevelOneCost));
  EXPECT_EQ(forge->getCostLabel()->getColor(), Color3B::WHITE) << "just enough";
  // The three materials' icons show what is owned of what is needed.
  for (int i = 0; i < 3; ++i) {
    Node* view = forge->getMaterialView(i);
    ASSERT_NE(view, nullptr) << i;
    EXPECT_EQ(static_cast<Label*>(view->getChildByName("MaterialNeed"))->getString(), "/1");
    EXPECT_EQ(static_cast<Label*>(view->getChildByName("MaterialHave"))->getString(), "1");
  }
  pressAction(forge);
  EXPECT_EQ(actions, 1);
  // The balance held by the game and the one in the database are checked apart, since a forge that
  // changed only one of them would look right until the next load.
  EXPECT_EQ(soul(), 0);
  EXPECT_EQ(storedSoul(), 0);
  for (int id : {kIronDust, kTooth, kMoonShard}) EXPECT_EQ(storedUnits(id), 0) << id;
  EXPECT_EQ(piece->getRare(), 7);
  EXPECT_EQ(piece->getRandAttrs().size(), 3u) << "topped up to three random attributes";
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), nullptr) << "the slot empties";
  ASSERT_NE(bagView(forge, piece), nullptr) << "back in the bag";
  // Rarity 7 lies outside the offered 4 and 5, so the returned piece is listed but greyed out.
  EXPECT_TRUE(bagView(forge, piece)->isDisable()) << "it cannot be forged again";
  // A reload keeps the forged rarity and quality.
  EXPECT_EQ(storedOf(piece, "rare"), "7");
  EXPECT_EQ(storedOf(piece, "new_quality"), "7");
  // The id is noted before the reload, and the piece is looked up again by it afterwards, so the
  // old pointer is not relied on once updateData has run.
  const int haveId = piece->getHaveId();
  bag()->updateData(1, false);
  EquipmentData* reloaded = bag()->findBagEquipmentByHaveId(haveId);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->getRare(), 7);
  EXPECT_EQ(reloaded->getNewQuality(), 7);
  EXPECT_EQ(reloaded->getRandAttrs().size(), 3u);
}

TEST_F(Forging, APetPieceRisesToRarity4WithItsValuesFivePercentUpInSinglePrecision)
{
  auto* pet = dynamic_cast<EquipmentData*>(add(kPetPiece));
  pet->setRare(3);
  // The checks after the forge read through this same pointer, so they count on the piece keeping
  // its record object and changing the values in place.
  BaseData* base = pet->getBaseAttr();
  base->base_atk_min = 19;
  base->base_atk_max = 20;
  base->base_hp = 60;
  base->base_def = 100;
  base->hp = 1000;
  bag()->saveGoodsRecord(pet);
  // The recipe of its level: 60 + 15 L soul, 1 + L / 10 iron dust and 1 + L / 20 clovers.
  const int level = pet->level;
  add(kIronDust, 1 + level / 10);
  add(kClover, 1 + level / 20);
  // The 5 soul above the price must remain, which shows that the exact cost was taken and not the
  // whole balance.
  setBalances(0, 0, 0, 60 + 15 * level + 5);
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  lay(forge, pet, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_NE(forge->getMaterialView(1), nullptr);
  EXPECT_EQ(forge->getMaterialView(2), nullptr) << "the pet recipe has two materials";
  pressAction(forge);
  EXPECT_EQ(pet->getRare(), 4);
  EXPECT_EQ(soul(), 5);
  EXPECT_EQ(base->base_atk_min, 19);
  EXPECT_EQ(base->base_atk_max, 21);
  // As a float, 1.05 is slightly too small: 60 times it stays just under 63 and is cut to 62, and
  // 100 times it is cut to 104. The products for 20 and 1000 round back to 21 and 1050, while 19
  // gives 19.95 and is cut to 19. Double precision or rounding to nearest would change some of
  // these results.
  EXPECT_EQ(base->base_hp, 62);
  EXPECT_EQ(base->base_def, 104);
  EXPECT_EQ(base->hp, 1050);
  EXPECT_EQ(storedOf(pet, "rare"), "4");
  EXPECT_EQ(storedOf(pet, "base_hp"), "62");
}

TEST_F(Forging, AShortageIsToldSoulFirstThenTheFirstMissingMaterialAndNothingIsPaid)
{
  struct Case {
    int soul;
    std::vector<int> materials;
    int text;
  };
  // The first two rows are one soul short, with and without materials, and both must name the
  // soul. The last two can pay the soul but lack the tooth or the iron dust.
  const Case cases[] = {{kLevelOneCost - 1, {kIronDust, kTooth, kMoonShard}, GhostIslandForgingLayer::kSoulShortText},
                        {kLevelOneCost - 1, {}, GhostIslandForgingLayer::kSoulShortText},
                        {kLevelOneCost, {kIronDust, kMoonShard}, GhostIslandForgingLayer::kMaterialShortText},
                        {kLevelOneCost, {kTooth, kMoonShard}, GhostIslandForgingLayer::kMaterialShortText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soul);
    // The rounds share one bag, so materials left from the round before would hide the shortage
    // this one sets up.
    for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));
    auto* piece = dynamic_cast<EquipmentData*>(add(kHeroPiece));
    for (int id : c.materials) add(id, 1);
    setBalances(0, 0, 0, c.soul);
    GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
    ASSERT_NE(forge, nullptr);
    lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
    EXPECT_EQ(forge->getCostLabel()->getColor() == GhostIslandWorkbenchLayer::kShortColour, c.soul < kLevelOneCost);
    // Each material's owned count is red only below the one needed.
    for (int i = 0; i < 3; ++i) {
      Node* view = forge->getMaterialView(i);
      ASSERT_NE(view, nullptr) << i;
      auto* have = static_cast<Label*>(view->getChildByName("MaterialHave"));
      ASSERT_EQ(static_cast<Label*>(view->getChildByName("MaterialNeed"))->getString(), "/1") << i;
      // One unit of each is needed, so an owned count of 0 must be red and a count of 1 must not.
      EXPECT_EQ(have->getColor() == GhostIslandWorkbenchLayer::kShortColour, have->getString() == "0") << i;
    }
    pressAction(forge);
    EXPECT_EQ(dialogText(), text(c.text));
    EXPECT_EQ(storedSoul(), c.soul);
    for (int id : c.materials) EXPECT_EQ(storedUnits(id), 1) << id;
    EXPECT_EQ(storedOf(piece, "rare"), "4");
    EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece) << "the piece stays in the slot";
    answer("ConfirmButton");
    // Taking everything off the scene lets the next round open a new screen instead of finding
    // this one.
    scene->removeAllChildren();
  }
}

TEST_F(Forging, ASlotPieceDraggedBackToTheBagLeavesTheSlotAndAQuickTapStaysInTheBag)
{
  EquipmentData* piece = readyHeroPiece();
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  // Released before the hold ends, without moving: still in the bag, now selected there.
  GoodsView* view = bagView(forge, piece);
  // The tap ends before the hold that starts a drag, so it may only select the goods.
  driver.tap(worldOf(view));
  driver.step(2);
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), nullptr);
  EXPECT_TRUE(forge->hasBagSelection());
  lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece);
  drag(worldOf(forge->getSlotIcon(GhostIslandForgingLayer::kForgeSlot)), worldOf(forge->getBagBox()));
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), nullptr);
  EXPECT_NE(bagView(forge, piece), nullptr);
  // Emptying the slot also clears what was worked out for the piece: the cost goes back to 0 and
  // the material icons disappear.
  EXPECT_EQ(forge->getCostLabel()->getString(), "0");
  EXPECT_EQ(forge->getMaterialView(0), nullptr);
}

TEST_F(Forging, ATapThatBeginsAndEndsOutsideThePanelsClosesOneThatBeganInsideDoesNot)
{
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  int closed = 0;
  forge->setCloseCallback([&closed] { ++closed; });
  const Vec2 inside = worldOf(forge->getBagBox());
  // The left edge between the banner and the bag belongs to no panel.
  const Vec2 outside(4, Director::getInstance()->getWinSize().height * 0.45f);
  // The point depends on the layout, so it is checked first. If a panel ever covered it, the test
  // would stop here rather than fail on the close count.
  ASSERT_FALSE(forge->isPointInUIs(outside));
  driver.touchDown(inside);
  // The finger goes down on the bag and is lifted outside, so only where the touch began can keep
  // the screen open.
  driver.touchMove(outside);
  driver.touchUp(outside);
  driver.step(2);
  EXPECT_EQ(closed, 0);
  driver.tap(outside);
  // The close slides the screen out, and these steps give the movement time to end before the
  // scene is searched.
  driver.step(40);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(scene->getChildByName("GhostIslandForgingLayer"), nullptr);
  bool left = true;
  // The search by name would miss a screen that carries another name, so each child is also
  // checked by its type.
  for (Node* child : scene->getChildren()) left = left && !dynamic_cast<GhostIslandForgingLayer*>(child);
  EXPECT_TRUE(left) << "the slid-out screen leaves";
}

// The selection effect the screen shows over a selected icon.
int selectionEffects(const GhostIslandWorkbenchLayer* screen)
{
  // Only direct children of the screen are counted, so an animation nested inside a panel or an
  // icon does not add to the result.
  int effects = 0;
  for (const Node* child : screen->getChildren()) effects += dynamic_cast<const spine::SkeletonAnimation*>(child) != nullptr;
  return effects;
}

TEST_F(Forging, AGreyIconShowsItsDetailsWithoutADragAndAPageChangeDropsOnlyABagSelection)
{
  EquipmentData* piece = readyHeroPiece();
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  GoodsData* dust = bag()->findItemData(game()->getChooseVornMode(), kIronDust, false);
  ASSERT_NE(dust, nullptr);
  GoodsView* grey = bagView(forge, dust);
  ASSERT_NE(grey, nullptr);
  ASSERT_TRUE(grey->isDisable()) << "a material cannot be forged";
  // The position is noted before the drag, because afterwards it is compared to show that the icon
  // did not move.
  const Vec2 greyAt = worldOf(grey);
  drag(greyAt, worldOf(forge->getSlotFrame(GhostIslandForgingLayer::kForgeSlot)));
  EXPECT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), nullptr) << "a grey icon is not dragged";
  ASSERT_EQ(bagView(forge, dust), grey);
  EXPECT_EQ(worldOf(grey), greyAt) << "it never left its place";
  EXPECT_TRUE(forge->getDetailBox()->isClickEnabled()) << "its details were shown as a bag goods";

  // A bag selection goes with a page change.
  driver.tap(worldOf(bagView(forge, piece)));
  driver.step(2);
  ASSERT_TRUE(forge->hasBagSelection());
  EXPECT_EQ(selectionEffects(forge), 1);
  // The page-change handler is called directly, so the bag need not hold enough goods for a second
  // page.
  forge->onBagBoxPageChanged();
  EXPECT_FALSE(forge->hasBagSelection());
  EXPECT_EQ(selectionEffects(forge), 0);

  // A slot selection stays through it.
  lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece);
  EXPECT_EQ(bagView(forge, piece), nullptr) << "a goods on a slot is not listed in the bag";
  EXPECT_FALSE(forge->hasBagSelection());
  EXPECT_FALSE(forge->getDetailBox()->isClickEnabled()) << "a slot goods' details take no click";
  // The one effect now belongs to the slot icon: hasBagSelection() is false, yet the effect is
  // there and must outlast the page change.
  ASSERT_EQ(selectionEffects(forge), 1);
  forge->onBagBoxPageChanged();
  EXPECT_EQ(selectionEffects(forge), 1);
}

class SuitSet : public WorkbenchTest {
 protected:
  // The inlay greys out hero equipment of new quality 0, so the piece is upgraded through the bag
  // first, without going through the forging screen.
  EquipmentData* forgedPiece()
  {
    auto* piece = dynamic_cast<EquipmentData*>(add(kHeroPiece));
    bag()->upgradeEquipmentQuality(piece->getHaveId());
    return piece;
  }
};

TEST_F(SuitSet, AStoneGoesToTheStoneSlotWhereverItIsDroppedAndTheInlayTakesOneUnitAndTheCost)
{
  EquipmentData* piece = forgedPiece();
  GoodsData* unforged = add(craftingtest::kSword);
  // Suit stones never stack: each carries its own drawn suit.
  add(kPage);
  add(kPage);
  ItemData* stones = dynamic_cast<ItemData*>(add(kPage));
  ASSERT_NE(stones, nullptr);
  // The suit id is noted before the inlay spends the stone. The stored new_suit_id is compared
  // with it later, which proves that this stone's own suit was set and not that of one of the
  // other two pages.
  const int suitId = stones->getNewSuitId();
  ASSERT_GT(suitId, 0);
  GoodsData* locked = add(kFaded);
  locked->updateLock(true);
  setBalances(0, 0, 0, kMosaic);
  GhostIslandSuitSetLayer* screen = open<GhostIslandSuitSetLayer>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(bagView(screen, unforged)->isDisable()) << "hero equipment of new quality 0";
  EXPECT_TRUE(bagView(screen, locked)->isDisable()) << "a locked stone";
  EXPECT_FALSE(bagView(screen, piece)->isDisable());
  // The stone dropped on the equipment slot still lands in the stone slot.
  lay(screen, stones, GhostIslandSuitSetLayer::kEquipmentSlot);
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kStoneSlot), stones);
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kEquipmentSlot), nullptr);
  // The cost appears only once both slots are filled; until then the label stays at 0 and the
  // button disabled.
  EXPECT_EQ(screen->getCostLabel()->getString(), "0") << "one slot filled";
  EXPECT_FALSE(screen->getActionButton()->isEnabled());
  lay(screen, locked, GhostIslandSuitSetLayer::kStoneSlot);
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kStoneSlot), stones) << "a locked stone cannot be dragged";
  lay(screen, piece, GhostIslandSuitSetLayer::kStoneSlot);
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kEquipmentSlot), piece);
  EXPECT_EQ(screen->getCostLabel()->getString(), std::to_string(kMosaic));
  pressAction(screen);
  EXPECT_EQ(dialogText(), text(GhostIslandSuitSetLayer::kConfirmText));
  EXPECT_EQ(storedSoul(), kMosaic) << "nothing before the confirmation";
  ASSERT_TRUE(answer("ConfirmButton"));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(storedSoul(), 0);
  // Three pages were added as separate goods and one was used, which leaves two.
  EXPECT_EQ(storedUnits(kPage), 2) << "the one stone";
  EXPECT_EQ(storedOf(piece, "new_suit_id"), std::to_string(suitId));
  EXPECT_EQ(piece->getSuit(), 4) << "codex 1's suit";
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kEquipmentSlot), nullptr);
  EXPECT_EQ(bag()->findItemByHaveId(stones->getHaveId()), nullptr) << "the used stone is gone";
}

TEST_F(SuitSet, ReplacingASuitAsksTwiceAndCancellingTheSecondQuestionChangesNothing)
{
  EquipmentData* piece = forgedPiece();
  // Giving the piece a suit beforehand turns the inlay into a replacement, which brings up the
  // second question.
  bag()->changeEquipmentSuit(piece->getHaveId(), 1);
  add(kPage);
  ItemData* stones = dynamic_cast<ItemData*>(add(kPage));
  // Soul for two inlays tells the outcomes apart: a cancelled one leaves both costs, a completed
  // one leaves exactly one.
  setBalances(0, 0, 0, 2 * kMosaic);
  GhostIslandSuitSetLayer* screen = open<GhostIslandSuitSetLayer>();
  ASSERT_NE(screen, nullptr);
  lay(screen, piece, GhostIslandSuitSetLayer::kEquipmentSlot);
  lay(screen, stones, GhostIslandSuitSetLayer::kStoneSlot);
  pressAction(screen);
  ASSERT_TRUE(answer("ConfirmButton"));
  EXPECT_EQ(dialogText(), text(GhostIslandSuitSetLayer::kReplaceText));
  ASSERT_TRUE(answer("CancelButton"));
  EXPECT_EQ(storedSoul(), 2 * kMosaic);
  EXPECT_EQ(storedUnits(kPage), 2);
  EXPECT_EQ(screen->getSlotGoods(GhostIslandSuitSetLayer::kStoneSlot), stones);
  // Cancelling must not be remembered as a yes, so the second attempt has to be confirmed through
  // both questions again.
  pressAction(screen);
  ASSERT_TRUE(answer("ConfirmButton"));
  ASSERT_TRUE(answer("ConfirmButton"));
  EXPECT_EQ(storedSoul(), kMosaic);
  EXPECT_EQ(storedUnits(kPage), 1);
}

TEST_F(SuitSet, WithTooLittleSoulTheInlayIsRefused)
{
  EquipmentData* piece = forgedPiece();
  ItemData* stones = dynamic_cast<ItemData*>(add(kPage));
  setBalances(0, 0, 0, kMosaic - 1);
  GhostIslandSuitSetLayer* screen = open<GhostIslandSuitSetLayer>();
  ASSERT_NE(screen, nullptr);
  lay(screen, piece, GhostIslandSuitSetLayer::kEquipmentSlot);
  lay(screen, stones, GhostIslandSuitSetLayer::kStoneSlot);
  EXPECT_EQ(screen->getCostLabel()->getColor(), GhostIslandWorkbenchLayer::kShortColour);
  pressAction(screen);
  // The button works even though the cost is shown in red; the shortage is only told after the
  // first question is confirmed.
  ASSERT_TRUE(answer("ConfirmButton"));
  EXPECT_EQ(dialogText(), text(GhostIslandSuitSetLayer::kSoulShortText));
  EXPECT_EQ(storedUnits(kPage), 1);
  EXPECT_EQ(storedOf(piece, "new_suit_id"), "0");
}

// The recast reads its table from the first "baodianSynthesis.plist" on the search path.
class SuitRecast : public WorkbenchTest {
 protected:
  void SetUp() override
  {
    WorkbenchTest::SetUp();
    folder = cocos2d::FileUtils::getInstance()->getWritablePath() + "recast_fixture/";
    std::filesystem::create_directories(folder);
    // The search paths are remembered before the test folder is added, so TearDown can put back
    // exactly this list.
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    // The second argument puts the folder at the front, so the table written by the test is found
    // before the game's own.
    cocos2d::FileUtils::getInstance()->addSearchPath(folder, true);
    ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
  }
  void TearDown() override
  {
    // The paths are restored and the cached lookups dropped before the folder is deleted, so that
    // no later test is led to a file that no longer exists.
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    std::filesystem::remove_all(folder);
    WorkbenchTest::TearDown();
  }
  // Writes a table with a single row under the given score, replacing the one from an earlier
  // call. The cached lookups are then purged so that the next read searches the paths again and
  // finds this file.
  void table(int score, const std::string& ids, const std::string& weights)
  {
    ValueMap row;
    row["SynthesisGoodsID"] = Value(ids);
    row["SynthesisGoodsWeight"] = Value(weights);
    ValueMap map;
    map[std::to_string(score)] = Value(row);
    cocos2d::FileUtils::getInstance()->writeToFile(map, folder + GhostIslandSuitRecastLayer::kTable);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
  }
  // Five stones: qualities 2, 3, 4, 4 and 5 make 1 + 1 + 2 + 2 + 3 = 9 points.
  std::vector<GoodsData*> fiveStones()
  {
    return {add(kFaded), add(kWorn), add(kPage), add(kBound), add(kRadiant)};
  }
  void fill(GhostIslandSuitRecastLayer* screen, const std::vector<GoodsData*>& stones)
  {
    for (size_t k = 0; k < stones.size(); ++k) {
      // Checked before each drop, so the button must still be disabled with zero to four stones
      // laid.
      EXPECT_FALSE(screen->getActionButton()->isEnabled()) << "disabled until the fifth";
      lay(screen, stones[k], static_cast<int>(k));
    }
  }
  static int due() { return queryInt("select count(*) from table_reward_due"); }
  std::string folder;
  std::vector<std::string> paths;
};

TEST_F(SuitRecast, FiveStonesLoseOneUnitEachForTheRewardOfTheirScore)
{
  // The weights sum to 1, so the only roll is 1. The running sums 0, 0 and 1 reach it at the third
  // entry, which makes the reward certain whatever the random state.
  table(9, "90041,1;93028,18;90042,1", "0;0;1");
  const std::vector<GoodsData*> stones = fiveStones();
  GhostIslandSuitRecastLayer* screen = open<GhostIslandSuitRecastLayer>();
  ASSERT_NE(screen, nullptr);
  fill(screen, stones);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(screen->getSlotGoods(k), stones[static_cast<size_t>(k)]) << k;
  for (GoodsData* stone : stones) EXPECT_EQ(bagView(screen, stone), nullptr) << "a stone in a slot leaves the bag list";
  EXPECT_EQ(screen->score(), 9);
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  pressAction(screen);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(storedUnits(kFaded), 0);
  EXPECT_EQ(storedUnits(kWorn), 0);
  EXPECT_EQ(storedUnits(kPage), 0);
  EXPECT_EQ(storedUnits(kBound), 0);
  EXPECT_EQ(storedUnits(kRadiant), 1) << "one spent, the reward's one granted";
  EXPECT_EQ(due(), 0) << "granted, nothing left due";
  for (int k = 0; k < 5; ++k) EXPECT_EQ(screen->getSlotGoods(k), nullptr) << k;
  EXPECT_FALSE(screen->getActionButton()->isEnabled());
}

TEST_F(SuitRecast, DropsOnASlotReplaceItsStoneOnTheBannerFillTheFirstFreeAndWhenFullGoBack)
{
  table(9, "90041,1", "1");
  std::vector<GoodsData*> stones = fiveStones();
  GoodsData* sixth = add(kPage);
  GhostIslandSuitRecastLayer* screen = open<GhostIslandSuitRecastLayer>();
  ASSERT_NE(screen, nullptr);
  lay(screen, stones[0], 3);
  EXPECT_EQ(screen->getSlotGoods(3), stones[0]) << "the slot it was dropped on";
  // On the banner between two frames: the first free slot.
  const Vec2 gap = (worldOf(screen->getSlotFrame(0)) + worldOf(screen->getSlotFrame(1))) / 2 + Vec2(0, 110);
  drag(worldOf(bagView(screen, stones[1])), gap);
  EXPECT_EQ(screen->getSlotGoods(0), stones[1]);
  // Slot 3 already holds the first stone, so this drop has to swap the two rather than look for a
  // free slot.
  lay(screen, stones[2], 3);
  EXPECT_EQ(screen->getSlotGoods(3), stones[2]) << "replaced";
  EXPECT_NE(bagView(screen, stones[0]), nullptr) << "the replaced stone is back in the bag";
  // A slot stone dragged onto another slot stays in its own.
  drag(worldOf(screen->getSlotIcon(0)), worldOf(screen->getSlotFrame(4)));
  EXPECT_EQ(screen->getSlotGoods(0), stones[1]);
  EXPECT_EQ(screen->getSlotGoods(4), nullptr);
  // Slots 0 and 3 are taken by now, so the three stones dropped on the banner go to 1, 2 and 4 in
  // turn.
  for (GoodsData* stone : {stones[0], stones[3], stones[4]}) drag(worldOf(bagView(screen, stone)), gap);
  for (int k = 0; k < 5; ++k) ASSERT_NE(screen->getSlotGoods(k), nullptr) << k;
  drag(worldOf(bagView(screen, sixth)), gap);
  EXPECT_NE(bagView(screen, sixth), nullptr) << "all five filled: back to the bag";
  // The refused stone goes back to the list but remains the selected one.
  EXPECT_TRUE(screen->hasBagSelection());
}

TEST_F(SuitRecast, AScoreWithoutARowOrWeightsBelowOneSpendNothing)
{
  struct Case {
    int row;
    const char* weights;
    const char* message;
  };
  // The five stones score 9, so a table with only row 10 has no entry for them. The weights 0;0
  // give no pick, and 0;5 picks index 1 while the reward list has just index 0.
  const Case cases[] = {{10, "1", GhostIslandSuitRecastLayer::kUnknownMistake}, {9, "0;0", ""}, {9, "0;5", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weights);
    for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));
    // A weight past the end of the reward list picks nothing it could grant.
    table(c.row, "90041,1", c.weights);
    const std::vector<GoodsData*> stones = fiveStones();
    GhostIslandSuitRecastLayer* screen = open<GhostIslandSuitRecastLayer>();
    ASSERT_NE(screen, nullptr);
    fill(screen, stones);
    pressAction(screen);
    EXPECT_EQ(dialogText(), c.message);
    EXPECT_EQ(storedUnits(kFaded), 1);
    EXPECT_EQ(storedUnits(kPage), 1);
    EXPECT_EQ(screen->getSlotGoods(4), stones[4]) << "the slots stay filled";
    answer("ConfirmButton");
    scene->removeAllChildren();
  }
}

// The stones are spent in the transaction that keeps the reward due: a full bag keeps it owed,
// closing the bag-full dialog does not lose it, and it is granted once there is room.
TEST_F(SuitRecast, WithAFullBagTheRewardStaysDueAndIsGrantedOnceThereIsRoom)
{
  // Six swords: more than the five places the spent stones leave.
  table(9, "10001,6", "1");
  const std::vector<GoodsData*> stones = fiveStones();
  GhostIslandSuitRecastLayer* screen = open<GhostIslandSuitRecastLayer>();
  ASSERT_NE(screen, nullptr);
  fill(screen, stones);
  while (!bag()->isBagFull()) add(craftingtest::kSword);
  // Counted once the bag is full, so this is the base for both later checks: unchanged while the
  // reward is owed, and changed only by the removal and the grant.
  const int swords = storedBagCount(craftingtest::kSword);
  pressAction(screen);
  EXPECT_EQ(storedUnits(kFaded), 0) << "spent";
  EXPECT_EQ(due(), 1) << "the reward is owed";
  ASSERT_NE(driver.findNode("RewardBagFullDialog"), nullptr);
  ASSERT_TRUE(answer("CancelButton"));
  EXPECT_EQ(due(), 1) << "closing the dialog keeps it owed";
  EXPECT_EQ(storedBagCount(craftingtest::kSword), swords);
  // The five spent stones left five places and the reward needs six, so one sword has to go.
  ASSERT_TRUE(bag()->removeGoods(owned(craftingtest::kSword)));
  MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
  const auto owed = grants->dueRewards();
  ASSERT_EQ(owed.size(), 1u);
  // Each owed entry pairs an id, which grantDue takes, with the reward text in the same form as in
  // the table.
  EXPECT_EQ(owed.front().second, "10001,6");
  grants->grantDue(owed.front().first, nullptr, MultifunctionControlManager::kGrantOnly, false);
  EXPECT_EQ(due(), 0) << "five stones and one sword made room for six";
  // One sword was removed and six were granted, so the count rises by 5.
  EXPECT_EQ(storedBagCount(craftingtest::kSword), swords + 5);
}

// The forge and the suit inlay open on all goods, a worn piece among the unworn goods; the suit
// recast opens on bag page 1, which leaves the worn piece out.
TEST_F(WorkbenchTest, TheForgeAndTheInlayOpenOnAllGoodsAndTheRecastOnItsFirstPage)
{
  GoodsData* worn = add(kHeroPiece);
  ASSERT_NE(worn, nullptr);
  worn->setWorn(true, 0);
  GoodsData* stone = add(kPage);
  ASSERT_NE(stone, nullptr);
  // A failed ASSERT leaves only this lambda, so the remaining screens are still checked, and the
  // SCOPED_TRACE around each call tells which one failed.
  const auto check = [&](GhostIslandWorkbenchLayer* screen, int page, bool wornShown) {
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getBagBox(), nullptr);
    EXPECT_EQ(screen->getBagBox()->getCurrentPage(), page);
    EXPECT_EQ(bagView(screen, worn) != nullptr, wornShown);
    EXPECT_NE(bagView(screen, stone), nullptr);
    // Each screen is taken off the scene before the next one opens, so only one lists the goods at
    // a time.
    screen->removeFromParent();
  };
  {
    SCOPED_TRACE("forging");
    check(open<GhostIslandForgingLayer>(), BagBox::kAllGoodsPage, true);
  }
  {
    SCOPED_TRACE("suit set");
    check(open<GhostIslandSuitSetLayer>(), BagBox::kAllGoodsPage, true);
  }
  {
    SCOPED_TRACE("suit recast");
    check(open<GhostIslandSuitRecastLayer>(), 1, false);
  }
}

}  // namespace

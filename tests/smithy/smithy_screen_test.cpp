// The smithy screens and the warehouse as a player uses them: goods dragged with the mouse between
// the bag and the slots, the furnace row, the analysis slot and the warehouse grid; the hints,
// prices and rates shown; the actions paid and written; the screens in English and Chinese.
#include "SmithyTestSupport.h"

#include "../support/LogCapture.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "data/BaseData.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "quests/NewTaskManager.h"
#include "shop/ShopScrollLayer.h"
#include "town/CampEquipAnalyzeLayer.h"
#include "town/CampEquipSmeltingLayer.h"
#include "town/CampSmithLayer.h"
#include "town/CampSmithSliderLayer.h"
#include "town/SmeltingYield.h"
#include "town/WareHouseLayer.h"
#include "cocos2d/testing/InputInjection.h"
#include "town/WarehouseSlots.h"
#include "ui/WealthStatusBar.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "data/RandomSource.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace smithytest;
// Drives the real screens through injected touches and compares what they show with what ends up
// in the bag, the balances and the stored tables. A typical test adds goods, sets balances, opens
// a screen, drags pieces from the bag into slots, presses the action and steps enough frames for
// the effect to end. The screens, the bag and the game state are shared objects, so balances must
// be set before the action that spends them, and static hooks or a changed mode, location or
// search path are put back by the test that changed them.
USING_NS_CC;

namespace {

// Adds opening a screen and finger-like gestures to the base fixture. The helpers work in world
// coordinates, the space the driver touches in, so positions are read after the screen has come to
// rest and after the bag shows the right page.
class SmithyScreen : public SmithyTest {
 protected:
  // The 40 frames let the screen slide in before a test reads positions; a touch aimed at a moving
  // panel would miss. When creation failed, the failure is recorded and null comes back, so
  // callers that go on to use the screen check it first.
  template <typename T>
  T* show(T* screen)
  {
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    scene->addChild(screen, 999);
    driver.step(40);
    return screen;
  }
  // Searches the views the bag holds at the moment, so null can also mean that the goods is on
  // another page. Tests that expect a piece to be present turn the page with showPageWith first.
  static GoodsView* bagView(BagBox* box, int goodsId)
  {
    for (GoodsView* view : box->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
  // Holds past the long press, moves in steps and lets go.
  void slowDrag(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    // 20 frames are a third of a second at 60 frames a second, longer than the tenth the smith's
    // screen needs and the fifth the analysis screen needs before a held piece lifts.
    driver.step(20);
    for (int i = 1; i <= 4; ++i) {
      // Moves a quarter of the way at a time, with a frame after each move, so the screen sees a
      // path and not one jump from the bag to the slot.
      driver.touchMove(from + (to - from) * (i / 4.0f));
      driver.step(1);
    }
    driver.touchUp(to);
    driver.step(3);
  }
  // Turns the bag to the worn page or the first page when the goods is not on the shown one.
  void showPageWith(BagBox* box, int goodsId)
  {
    std::vector<MenuItem*> buttons;
    if (box->getWornButton()) buttons.push_back(box->getWornButton());
    if (!box->getPageButtons().empty()) buttons.push_back(static_cast<MenuItem*>(box->getPageButtons().at(0)->getChildren().front()));
    // Looks before each press, so the page stays as it is when the goods is already shown. The
    // worn page is tried first, then page 1; later pages are not searched. A disabled button is
    // passed over.
    for (MenuItem* button : buttons) {
      if (bagView(box, goodsId)) return;
      if (button->isEnabled()) button->activate();
      driver.step(1);
    }
  }
  // The page is turned before the view is looked up, since a turn makes the views anew and an
  // earlier pointer would be stale. The assertion ends this helper but not the test that called
  // it; the caller then meets an unchanged slot in its own checks.
  void dragFromBag(BagBox* box, int goodsId, const Vec2& to)
  {
    showPageWith(box, goodsId);
    GoodsView* view = bagView(box, goodsId);
    ASSERT_NE(view, nullptr) << goodsId;
    slowDrag(worldOf(view), to);
  }
  static Vec2 centreOf(Node* node)
  {
    // The bounding box is in the parent's space, so the parent converts it. Taking the middle of
    // the box gives the visible centre whatever the node's anchor point or scale is.
    const Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
  }
  static std::string hint(CampSmithLayer* screen)
  {
    // A hidden label may still hold its last words, so hidden counts as the empty string and a
    // test can compare one value for both text and visibility.
    return screen->getHintLabel()->isVisible() ? screen->getHintLabel()->getString() : std::string();
  }
  // A point in the middle of the screen, 60 below its top edge. The furnace and the analysis tests
  // use it as the place to drop a piece into the upper panel.
  static Vec2 topBand() { return Vec2(Director::getInstance()->getWinSize().width / 2, Director::getInstance()->getWinSize().height - 60); }
};

// One screen is carried through the whole life of the slots: empty, target laid, material laid,
// swapped, material taken back, target at the highest level. Each block starts from the slots the
// previous one left, so steps cannot be reordered freely.
TEST_F(SmithyScreen, StrengthenHintsFollowTheSlots)
{
  GoodsData* sword = add(kSword);
  add(kAxe);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getBagBox()->getCurrentPage(), BagBox::kWornPage) << "the bag opens on the worn pieces";
  EXPECT_EQ(hint(screen), text(513037));
  EXPECT_FALSE(screen->getActionButton()->isEnabled());
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  ASSERT_NE(screen->getTargetView(), nullptr);
  EXPECT_EQ(hint(screen), text(513038));
  EXPECT_EQ(bagView(screen->getBagBox(), kSword), nullptr) << "the target never shows in the bag";
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  ASSERT_NE(screen->getMaterialView(), nullptr);
  EXPECT_EQ(hint(screen), "");
  EXPECT_TRUE(screen->getActionButton()->isEnabled());
  // The axe of quality 4 at the sword's level: 100 + 20, shown clamped.
  const int d = owned(kAxe)->level - sword->level;
  // Repeats the rule with the levels of the two pieces: an axe one level below the sword gives 100
  // - 20 + 20 = 100, one two levels below would give 80. The strengthen term is absent because the
  // sword is still at 0.
  const int rate = std::clamp(100 + (d <= 0 ? 20 * d : 10 * d) + 20, 5, 100);
  EXPECT_EQ(screen->getRateLabel()->getString(), std::to_string(rate) + "%");
  // In town the price is in strengthening stones: 4 (L - 1) + 10 at strengthen level 0.
  EXPECT_EQ(screen->getCostLabel()->getString(), std::to_string(4 * (sword->level - 1) + 10));
  // At a rate of 100 a blessing is refused, one owned or several, and no slider opens.
  ASSERT_EQ(rate, 100);
  // The blessing gets its gold point so that it can be lifted at all. Otherwise the drag would do
  // nothing and the refusal below would pass for the wrong reason.
  GoodsData* blessing = add(kBlessing);
  blessing->setGoldPoint(true);
  // One and several are both tried because they enter differently when allowed: a single blessing
  // is laid in at once, several ask for a count with the slider. At a rate of 100 neither path may
  // begin.
  for (int owned : {1, 3}) {
    blessing->changeHaveNum(owned);
    screen->refreshBagGoods();
    dragFromBag(screen->getBagBox(), kBlessing, centreOf(screen->getBlessingSlot()));
    EXPECT_EQ(screen->getBlessingView(), nullptr) << owned;
    // The slider would be a child of the screen itself, so its direct children are enough to look
    // through.
    for (Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<CampSmithSliderLayer*>(child), nullptr) << owned;
  }

  // Dragging the material onto the target slot swaps the two pieces.
  slowDrag(worldOf(screen->getMaterialView()), centreOf(screen->getTargetSlot()));
  ASSERT_NE(screen->getTargetView(), nullptr);
  EXPECT_EQ(screen->getTargetView()->getGoodsData()->getGoodsId(), kAxe);
  EXPECT_EQ(screen->getMaterialView()->getGoodsData()->getGoodsId(), kSword);
  // Back to the bag: the slot empties and the piece shows in the bag again.
  slowDrag(worldOf(screen->getMaterialView()), worldOf(screen->getBagBox()));
  EXPECT_EQ(screen->getMaterialView(), nullptr);
  EXPECT_NE(bagView(screen->getBagBox(), kSword), nullptr);
  EXPECT_EQ(hint(screen), text(513038));

  // A target at the highest level says so whether or not a material is there.
  owned(kAxe)->setStrengthenLevel(15);
  // The level was changed on the goods behind the screen's back, so the screen has to be told to
  // work out its hint again.
  screen->refreshInfo();
  EXPECT_EQ(hint(screen), text(521017));
}

// Follows one strengthen from the tap to the stored rows, then tries a second one without enough
// stones. The first has a rate of 100, so it succeeds without a chosen random seed.
TEST_F(SmithyScreen, AStrengthenPaysStonesUsesTheMaterialAndSavesTheLevel)
{
  GoodsData* sword = add(kSword);
  GoodsData* axe = add(kAxe);
  // The id is noted before the action, because the axe is used up by it and must not be read
  // afterwards.
  const int axeHaveId = axe->getHaveId();
  const int price = 4 * (sword->level - 1) + 10;
  // The balance is the price and 3 more: for a sword of level 10 that is 4 x 9 + 10 = 46, so 49
  // stones go in and exactly 3 must remain.
  setSmithy(1, 0, 0, price + 3, 0);
  int counted = -1;
  // The hook is static and writes to a local variable of this test, so it has to be cleared before
  // the test returns. The start value of -1 tells a hook that was not called from one called with
  // level 0.
  CampSmithLayer::setHooks({[&counted](int level) { counted = level; }});
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  ASSERT_EQ(screen->getShownSuccessRate(), 100);
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  // 90 frames are one and a half seconds, enough for the result effect to end; the check that no
  // effect is playing further down relies on it.
  driver.step(90);
  EXPECT_EQ(stored("COL_NAME_STRENGTHENING_STONE"), 3);
  EXPECT_EQ(storedHaveId(axeHaveId), 0) << "the material is used up";
  EXPECT_EQ(queryInt("select strengthen_level from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(hint(screen), text(513040));
  EXPECT_EQ(screen->getMaterialView(), nullptr);
  EXPECT_FALSE(screen->isEffectPlaying());
  CampSmithLayer::setHooks({});

  // Too few stones: the dialog, nothing taken.
  add(kAxe);
  screen->refreshBagGoods();
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(30);
  EXPECT_EQ(stored("COL_NAME_STRENGTHENING_STONE"), 3);
  EXPECT_EQ(storedEquipment(kAxe), 1);
  EXPECT_EQ(queryInt("select strengthen_level from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
}

// A seed whose first roll of 0..99 is the value.
unsigned seedRolling(int value)
{
  // Tries the seeds in turn on a generator of its own, leaving the shared one untouched. The value
  // must lie in 0 to 99, the range rolled here, or the search would have no end. The seed found is
  // good for the first roll after seeding.
  for (unsigned seed = 1;; ++seed) {
    RandomSource probe(seed);
    if (probe.getRandomInt(0, 99) == value) return seed;
  }
}

// The strengthen of a sword at level 10 with the axe, on a first roll one below the shown rate or at it.
class StrengthenRoll : public SmithyScreen, public ::testing::WithParamInterface<bool> {};

// Tests both sides of the comparison: with a rate of 70, a roll of 69 must succeed and a roll of
// 70 must fail. The material is gone in both cases.
TEST_P(StrengthenRoll, AStrengthenSucceedsOnlyOnARollBelowTheRate)
{
  const bool below = GetParam();
  GoodsData* sword = add(kSword);
  // Strengthen level 10 takes 50 from the rate, which brings it under 100. At 100 no roll of 0 to
  // 99 could fail, and the case at the rate would have no seed.
  sword->setStrengthenLevel(10);
  add(kAxe);
  setSmithy(1, 0, 0, 1000, 0);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  const int rate = screen->getShownSuccessRate();
  ASSERT_GT(rate, 0);
  ASSERT_LT(rate, 100) << "a rate the roll can reach";
  // Seeded as the last thing before the tap, after the drags and after the rate was read. A roll
  // drawn in between would use up the value the seed was chosen for.
  RandomSource::getInstance()->seed(seedRolling(below ? rate - 1 : rate));
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(90);
  EXPECT_EQ(sword->getStrengthenLevel(), below ? 11 : 10);
  EXPECT_EQ(storedEquipment(kAxe), 0) << "the material is used up either way";
}

// The names Below and At take the place of true and false in the test list, so a failure tells
// which side of the rate broke.
INSTANTIATE_TEST_SUITE_P(Edges, StrengthenRoll, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Below" : "At"); });

TEST_F(SmithyScreen, AReformChoosesALinePaysDiamondsAndCountsTheReform)
{
  // The random lines belong to the equipment class and not to the goods the helper returns, hence
  // the cast and its check.
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_GT(sword->getRandAttrs().size(), 0u) << "a quality-3 piece has random lines";
  // 60 diamonds pay for the first reform at 50 and leave 10, which is then too little for the
  // second.
  setBalances(0, 60, 0, 0);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_REFORM));
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  EXPECT_EQ(hint(screen), text(513043));
  // A target alone does not enable the action. The player has to choose a line first, and the
  // price is checked after that.
  EXPECT_FALSE(screen->getActionButton()->isEnabled());
  driver.tap(centreOf(screen->getAttributeBanners().at(0)));
  driver.step(2);
  EXPECT_EQ(screen->getSelectedLine(), 0);
  EXPECT_EQ(screen->getCostLabel()->getString(), "50");
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(90);
  EXPECT_EQ(storedDiamonds(), 10);
  EXPECT_EQ(queryInt("select reform_num from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
  EXPECT_TRUE(sword->getRandAttrs().at(0)->reform);
  // The next reform costs 65: with 10 diamonds the dialog opens and nothing changes.
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  // Ten frames are enough here because no effect is expected: the press must end in the dialog,
  // with the balance and the stored reform count unchanged.
  driver.step(10);
  EXPECT_EQ(storedDiamonds(), 10);
  EXPECT_EQ(queryInt("select reform_num from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
}

// Back in town after a dream run the chosen mode is still 2: a reform is priced in gold by that mode,
// 30 (reforms + 1) + 20 level, and paid from the town's gold (mode 1), not the dream run's.
TEST_F(SmithyScreen, InTownAReformIsPaidFromTheTownsGoldWhateverModeWasChosen)
{
  // Sets the mode on construction and puts mode 1 back on destruction, so the shared game state is
  // restored even when an assertion leaves the test early.
  struct ChosenMode {
    ChosenMode() { game()->setChooseVornMode(2); }
    ~ChosenMode() { game()->setChooseVornMode(1); }
  } dream;
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_GT(sword->getRandAttrs().size(), 0u);
  const int price = 30 * (0 + 1) + 20 * sword->level;
  // Gold is added as a difference, so the balance ends at the price and 7 more whatever it was
  // before. A sword of level 10 costs 30 + 200 = 230, and the balance is brought to 237.
  game()->addGold(1, price + 7 - game()->getGold(1));
  // Kept to show that the payment did not come out of the other mode's gold, which would otherwise
  // go unnoticed when both balances are large enough.
  const int dreamGold = game()->getGold(2);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_REFORM));
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  driver.tap(centreOf(screen->getAttributeBanners().at(0)));
  driver.step(2);
  EXPECT_EQ(screen->getCostLabel()->getString(), std::to_string(price));
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(90);
  EXPECT_EQ(game()->getGold(1), 7);
  EXPECT_EQ(game()->getGold(2), dreamGold);
  EXPECT_EQ(queryInt("select reform_num from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
  // The second reform costs 30 x 2 + 20 level: 7 gold is short, nothing changes.
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(10);
  EXPECT_EQ(game()->getGold(1), 7);
  EXPECT_EQ(queryInt("select reform_num from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
}

// The result effect stands at the centre of its slot's box on screen, also when the slot is drawn
// scaled.
TEST_F(SmithyScreen, TheResultEffectStandsAtTheCentreOfItsSlotsBox)
{
  add(kSword);
  setBalances(0, 60, 0, 0);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_REFORM));
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  driver.tap(centreOf(screen->getAttributeBanners().at(0)));
  driver.step(2);
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  Sprite* slot = screen->getTargetSlot();
  // The scale is changed after the piece was dropped, so the drop still meets the slot at its
  // usual size. The box is measured after the change, and the effect must follow the smaller box.
  slot->setScale(0.8f);
  const Rect box = screen->slotWorldRect(slot);
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  // Two frames start the effect without ending it; its node has to exist for the position to be
  // read.
  driver.step(2);
  ASSERT_TRUE(screen->isEffectPlaying());
  Node* effect = screen->getChildByName("SmithEffect");
  ASSERT_NE(effect, nullptr);
  // The effect is a child of the screen and its position is in the screen's space, while the
  // slot's box is in world space. Both are brought to world space before they are compared.
  const Vec2 at = screen->convertToWorldSpace(effect->getPosition());
  EXPECT_NEAR(at.x, box.getMidX(), 0.01);
  EXPECT_NEAR(at.y, box.getMidY(), 0.01);
  // Lets the effect run out, so that it is not still playing when the fixture is taken down.
  driver.step(120);
}

TEST_F(SmithyScreen, AFlaggedLineOpensSelectedWithLocksOnTheOthersAndStaysSelectedAfterTheEffect)
{
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_GE(sword->getRandAttrs().size(), 2u);
  sword->getRandAttrs().at(1)->reform = true;
  setBalances(0, 100, 0, 0);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_REFORM));
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  ASSERT_NE(screen->getTargetView(), nullptr);
  EXPECT_EQ(screen->getSelectedLine(), 1) << "the flagged line is chosen at once";
  EXPECT_EQ(hint(screen), "");
  const auto& banners = screen->getAttributeBanners();
  // A piece may have fewer lines than there are banners. Banners past the last line belong to no
  // line and must carry no lock.
  const int shown = std::min(static_cast<int>(sword->getRandAttrs().size()), CampSmithLayer::kShownLines);
  SpriteFrame* selected = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_smithy_banner_attribute_select.png");
  ASSERT_NE(selected, nullptr);
  // The two banner pictures must lie in different places of the sheet. If they shared a rectangle,
  // the comparisons below could not tell a chosen line from an unchosen one.
  ASSERT_FALSE(selected->getRect().equals(
      SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_smithy_banner_attribute_normal.png")->getRect()));
  for (int i = 0; i < CampSmithLayer::kShownLines; ++i) {
    SCOPED_TRACE(i);
    const bool locked = i != 1 && i < shown;
    EXPECT_EQ(banners.at(i)->getChildByName("lockSp") != nullptr, locked);
    EXPECT_EQ(banners.at(i)->getChildByName("unlockBg") != nullptr, locked);
    EXPECT_EQ(banners.at(i)->getSpriteFrame()->getRect().equals(selected->getRect()), i == 1);
  }
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(2);
  ASSERT_TRUE(screen->isEffectPlaying());
  EXPECT_FALSE(screen->getActionButton()->isEnabled()) << "nothing to press while the effect plays";
  const int diamonds = storedDiamonds();
  // Calls the action directly, since the disabled button would swallow a tap. This checks that the
  // screen itself refuses while the effect plays, not just its button.
  screen->doAction(false, -1);
  EXPECT_EQ(storedDiamonds(), diamonds) << "no second reform during the effect";
  driver.step(120);
  ASSERT_FALSE(screen->isEffectPlaying());
  EXPECT_TRUE(screen->getActionButton()->isEnabled());
  EXPECT_EQ(screen->getSelectedLine(), 1);
  EXPECT_TRUE(banners.at(1)->getSpriteFrame()->getRect().equals(selected->getRect())) << "the lines are drawn again with the line still chosen";
  EXPECT_EQ(queryInt("select reform_num from equip_base2 where have_id = " + std::to_string(sword->getHaveId())), 1);
}

// Looks at the greyed state alone. The dagger is the piece that must be refused, with the sword
// and the blessing beside it to show that not everything is greyed.
TEST_F(SmithyScreen, TheBagOffersOnlyBlessingsAndEquipmentOfQualityThreeOrMore)
{
  add(kSword);
  add(kDagger);
  add(kBlessing);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  // The three goods need not lie on the same bag page, so each is brought into view before its
  // state is read.
  for (const auto& [goodsId, usable] : std::vector<std::pair<int, bool>>{{kSword, true}, {kDagger, false}, {kBlessing, true}}) {
    showPageWith(screen->getBagBox(), goodsId);
    GoodsView* view = bagView(screen->getBagBox(), goodsId);
    ASSERT_NE(view, nullptr) << goodsId;
    EXPECT_EQ(view->isDisable(), !usable) << goodsId;
  }
}

// One screen goes through a chain of drops, and each step relies on the pieces the previous step
// left in the slots. The slots are therefore checked after each drop, also when nothing is
// expected to change.
TEST_F(SmithyScreen, WornLockedAndBlessingDropsFollowTheirRules)
{
  GoodsData* sword = add(kSword);
  // At strengthen level 10 the rate is below 100, so the blessing slot takes a blessing. At a full
  // rate it would be refused and the rest of the chain could not run.
  sword->setStrengthenLevel(10);
  add(kAxe);
  GoodsData* blade = add(kBlade);
  blade->setWorn(true, 1);
  GoodsData* hammer = add(kHammer);
  hammer->updateLock(true);
  // Only goods of quality 3 or more are lifted: a gold-point blessing is.
  add(kBlessing)->setGoldPoint(true);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  // Gives 0 for an empty slot, so a missing view shows up as a wrong id in the message instead of
  // a read through null.
  const auto idOf = [](GoodsView* view) { return view && view->getGoodsData() ? view->getGoodsData()->getGoodsId() : 0; };
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  ASSERT_EQ(idOf(screen->getTargetView()), kSword);
  ASSERT_EQ(idOf(screen->getMaterialView()), kAxe);
  ASSERT_LT(screen->getShownSuccessRate(), 100) << "a rate a blessing can raise";
  // One blessing owned: it goes in with a count of 1, no slider.
  dragFromBag(screen->getBagBox(), kBlessing, centreOf(screen->getBlessingSlot()));
  ASSERT_NE(screen->getBlessingView(), nullptr);
  EXPECT_EQ(screen->getBlessingView()->getGoodsData()->getHaveNum(), 1);
  for (Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<CampSmithSliderLayer*>(child), nullptr) << "no slider";
  // Every swap sets the blessing's count back to 1.
  screen->getBlessingView()->getGoodsData()->changeHaveNum(3);
  slowDrag(worldOf(screen->getMaterialView()), centreOf(screen->getTargetSlot()));
  ASSERT_EQ(idOf(screen->getTargetView()), kAxe);
  ASSERT_NE(screen->getBlessingView(), nullptr);
  EXPECT_EQ(screen->getBlessingView()->getGoodsData()->getHaveNum(), 1);
  // A second swap brings the sword back as the target, which the next steps expect.
  slowDrag(worldOf(screen->getMaterialView()), centreOf(screen->getTargetSlot()));
  ASSERT_EQ(idOf(screen->getTargetView()), kSword);
  // A locked piece dropped on the banner is refused; a worn one replaces the target, blessing and all.
  dragFromBag(screen->getBagBox(), kHammer, centreOf(screen->getBlessingSlot()));
  EXPECT_EQ(idOf(screen->getTargetView()), kSword);
  EXPECT_EQ(idOf(screen->getMaterialView()), kAxe);
  showPageWith(screen->getBagBox(), kHammer);
  EXPECT_NE(bagView(screen->getBagBox(), kHammer), nullptr);
  // Dropped on the blessing slot, the blade still goes to the target slot: a piece of equipment is
  // placed by what it is and not by the slot under the finger.
  dragFromBag(screen->getBagBox(), kBlade, centreOf(screen->getBlessingSlot()));
  EXPECT_EQ(idOf(screen->getTargetView()), kBlade);
  EXPECT_EQ(screen->getBlessingView(), nullptr) << "a new target takes the blessing out";
  showPageWith(screen->getBagBox(), kSword);
  EXPECT_NE(bagView(screen->getBagBox(), kSword), nullptr) << "the old target is back in the bag";
  // The worn target is not swapped for the material.
  slowDrag(worldOf(screen->getMaterialView()), centreOf(screen->getTargetSlot()));
  EXPECT_EQ(idOf(screen->getTargetView()), kBlade);
  EXPECT_EQ(idOf(screen->getMaterialView()), kAxe);
  // Nor is the worn target dragged onto the material slot.
  slowDrag(worldOf(screen->getTargetView()), centreOf(screen->getMaterialSlot()));
  EXPECT_EQ(idOf(screen->getTargetView()), kBlade);
  EXPECT_EQ(idOf(screen->getMaterialView()), kAxe);
  // The locked piece in the drop zone: refused while a target is there.
  dragFromBag(screen->getBagBox(), kHammer, CampSmithLayer::dropZone().origin + Vec2(150, 175));
  EXPECT_EQ(idOf(screen->getTargetView()), kBlade);
  showPageWith(screen->getBagBox(), kHammer);
  EXPECT_NE(bagView(screen->getBagBox(), kHammer), nullptr);
  // With the target slot emptied into the drop zone, the locked piece dropped there becomes the target.
  slowDrag(worldOf(screen->getTargetView()), CampSmithLayer::dropZone().origin + Vec2(150, 175));
  ASSERT_EQ(screen->getTargetView(), nullptr);
  dragFromBag(screen->getBagBox(), kHammer, CampSmithLayer::dropZone().origin + Vec2(150, 175));
  EXPECT_EQ(idOf(screen->getTargetView()), kHammer);
}

// A strengthen uses up the blessings laid in its slot, whatever the roll gives.
TEST_F(SmithyScreen, AStrengthenUsesUpItsBlessing)
{
  // A success tells the tasks, whose table the launch makes.
  ASSERT_TRUE(NewTaskManager::getInstance()->createTable());
  GoodsData* sword = add(kSword);
  // Lowers the rate under 100, as a blessing would not be taken otherwise. No seed is set, because
  // the blessing must be gone after a success and after a failure alike.
  sword->setStrengthenLevel(10);
  add(kAxe);
  add(kBlessing)->setGoldPoint(true);
  setSmithy(1, 0, 0, 1000, 0);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kSword, centreOf(screen->getTargetSlot()));
  dragFromBag(screen->getBagBox(), kAxe, centreOf(screen->getMaterialSlot()));
  dragFromBag(screen->getBagBox(), kBlessing, centreOf(screen->getBlessingSlot()));
  ASSERT_NE(screen->getBlessingView(), nullptr);
  ItemData* owned = bag()->findItemData(1, kBlessing, false);
  ASSERT_NE(owned, nullptr);
  ASSERT_EQ(owned->getHaveNum(), 1);
  driver.tap(worldOf(screen->getActionButton()) + Vec2(0, 20));
  driver.step(90);
  ItemData* left = bag()->findItemData(1, kBlessing, false);
  // Two outcomes count as used up: the item is no longer in the bag, or it is there with a count
  // of 0.
  EXPECT_TRUE(left == nullptr || left->getHaveNum() == 0);
  EXPECT_EQ(storedEquipment(kAxe), 0);
}

TEST_F(SmithyScreen, TheSliderOffersTheBlessingsTheRateLeaves)
{
  add(kBlessing, 10);
  struct Case {
    // With a rate of 60 there is room for (100 - 60) / 5 = 8 blessings. Owning 10 gives 8, and
    // owning 3 gives 3.
    int owned, rate, maximum;
  } const cases[] = {{10, 60, 8}, {3, 60, 3}};
  for (const Case& c : cases) {
    ItemData* blessing = bag()->findItemData(1, kBlessing, false);
    ASSERT_NE(blessing, nullptr);
    blessing->changeHaveNum(c.owned);
    int confirmed = -1;
    bool cancelled = false;
    // Each callback records its call, so the end of the case can tell that the panel was cancelled
    // and that no count was confirmed; confirmed stays at -1 unless it is called.
    auto* slider = CampSmithSliderLayer::create(c.rate, [&confirmed](int count) { confirmed = count; }, [&cancelled] { cancelled = true; });
    ASSERT_NE(slider, nullptr);
    // Kept alive past its removal, so a panel that closes too early fails a check and not the program.
    slider->retain();
    // The deleter gives back the extra retain on each way out, including an assertion that returns
    // early, so the panel is not leaked.
    const std::unique_ptr<CampSmithSliderLayer, void (*)(CampSmithSliderLayer*)> keep(slider, [](CampSmithSliderLayer* layer) { layer->release(); });
    scene->addChild(slider, CampSmithSliderLayer::kZOrder);
    driver.step(2);
    EXPECT_EQ(slider->getMaximumCount(), c.maximum);
    // Sets the count as a move of the slider would. Four blessings at 5 each show as +20%.
    slider->onCountChanged(4);
    EXPECT_NE(slider->getCountLabel()->getString().find("4"), std::string::npos);
    EXPECT_EQ(slider->getBonusLabel()->getString(), "(+20%)");
    // The back key and a drag that begins outside and travels 10 points do not close; a touch
    // outside that travels 9 does.
    driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(1);
    ASSERT_NE(slider->getParent(), nullptr);
    const Rect panel = CampSmithSliderLayer::panelRect();
    const Vec2 outside(panel.getMidX(), panel.getMinY() - 40);
    // Presses, moves sideways and lets go below the panel. The travel alone decides whether it
    // counts as a tap, so the caller passes just that.
    const auto touchOutside = [&](float travel) {
      driver.touchDown(outside);
      driver.touchMove(outside + Vec2(travel, 0));
      driver.touchUp(outside + Vec2(travel, 0));
      driver.step(1);
    };
    // The drag of 10 comes first because it must leave the panel open; after the touch of 9 there
    // is nothing left to touch.
    touchOutside(10);
    ASSERT_NE(slider->getParent(), nullptr);
    EXPECT_FALSE(cancelled);
    touchOutside(9);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(confirmed, -1);
  }

  // A touch that begins outside and ends inside leaves the close pending; the next one, from a
  // corner inside the panel to outside without a move, then closes it.
  bool cancelled = false;
  auto* slider = CampSmithSliderLayer::create(60, [](int) {}, [&cancelled] { cancelled = true; });
  ASSERT_NE(slider, nullptr);
  slider->retain();
  const std::unique_ptr<CampSmithSliderLayer, void (*)(CampSmithSliderLayer*)> keep(slider, [](CampSmithSliderLayer* layer) { layer->release(); });
  scene->addChild(slider, CampSmithSliderLayer::kZOrder);
  driver.step(2);
  const Rect panel = CampSmithSliderLayer::panelRect();
  const Vec2 outside(panel.getMidX(), panel.getMinY() - 40);
  // Four points in from the lower left corner: inside the panel's rectangle, yet away from its
  // middle.
  const Vec2 inside(panel.getMinX() + 4, panel.getMinY() + 4);
  driver.touchDown(outside);
  driver.step(1);
  driver.touchUp(inside);
  driver.step(1);
  // The panel must still be there, as the next touch goes to it. That touch begins inside, so its
  // closing of the panel shows that the earlier one left something pending.
  ASSERT_NE(slider->getParent(), nullptr) << "it ended inside";
  driver.touchDown(inside);
  driver.step(1);
  driver.touchUp(outside);
  driver.step(1);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(slider->getParent(), nullptr);
}

// Walks a piece from the bag into the furnace row, back again and finally through the smelting,
// checking the stored yields and the reward dialog against the same table.
TEST_F(SmithyScreen, SmeltingTakesWhatIsDraggedIntoTheFurnace)
{
  GoodsData* sword = add(kSword);
  add(kDagger);
  add(kAxe);
  CampEquipSmeltingLayer* screen = show(CampEquipSmeltingLayer::create());
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->getDecomposeButton()->isEnabled());
  EXPECT_TRUE(bagView(screen->getBagBox(), kDagger)->isDisable()) << "quality 1 is greyed";
  // A greyed piece cannot be lifted.
  dragFromBag(screen->getBagBox(), kDagger, topBand());
  EXPECT_TRUE(screen->getRowViews().empty());
  dragFromBag(screen->getBagBox(), kSword, topBand());
  ASSERT_EQ(screen->getRowViews().size(), 1u);
  EXPECT_TRUE(screen->getDecomposeButton()->isEnabled());
  EXPECT_EQ(bagView(screen->getBagBox(), kSword), nullptr);
  // A second piece stands 80 points further along; the row grows by as much and scrolls back to (1, 0).
  dragFromBag(screen->getBagBox(), kAxe, topBand());
  ASSERT_EQ(screen->getRowViews().size(), 2u);
  // Pieces stand 80 apart from a first x of 37, so the second is at 117. Both share the height 321
  // x 2 / 5 = 128.4.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(screen->getRowViews().at(i)->getPosition(), Vec2(37 + 80.0f * i, 321 * 2 / 5.0f)) << i;
  }
  ASSERT_NE(screen->getRowScrollView(), nullptr);
  // For two pieces the width is 37 + 160 - 40 = 157.
  EXPECT_FLOAT_EQ(screen->getRowScrollView()->getContentSize().width, 37 + 80 * 2 - 40);
  EXPECT_EQ(screen->getRowScrollView()->getContentOffset(), Vec2(1, 0));
  // Dropped on the bag panel, a piece of the row goes back to the bag.
  slowDrag(worldOf(screen->getRowViews().at(1)), centreOf(screen->getBagBox()));
  ASSERT_EQ(screen->getRowViews().size(), 1u);
  EXPECT_EQ(screen->getRowViews().at(0)->getGoodsData(), sword);
  showPageWith(screen->getBagBox(), kAxe);
  EXPECT_NE(bagView(screen->getBagBox(), kAxe), nullptr);
  const auto row = SmeltingYield::lookup(FileUtils::getInstance()->getValueMapFromFile("decompose.plist"), sword->getRare(), sword->level);
  ASSERT_TRUE(row.has_value());
  // The refund is read while the sword still exists; after the press it is gone from the bag. A
  // refund of 0 would make the check of the stones in the dialog empty, hence the assertion.
  const int stones = EquipmentManager::getStrengthenRefund(sword);
  ASSERT_GT(stones, 0) << "the sword pays stones back";
  screen->getDecomposeButton()->activate();
  driver.step(5);
  EXPECT_EQ(stored("_ermn"), row->ermn);
  EXPECT_EQ(stored("_erms"), row->erms);
  EXPECT_EQ(storedEquipment(kSword), 0);
  // The reward dialog shows the three totals: ermn as kind 2, erms as 3 and the stones as 9.
  TipsLayer* reward = nullptr;
  // The dialog is added to the running scene and not to the smelting screen. The last one found is
  // kept.
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* tip = dynamic_cast<TipsLayer*>(child)) reward = tip;
  }
  ASSERT_NE(reward, nullptr);
  // The whole array is compared, so an amount that turned up under any other kind would fail as
  // well as a wrong one.
  std::array<int, 13> amounts{};
  amounts[2] = row->ermn;
  amounts[3] = row->erms;
  amounts[9] = stones;
  EXPECT_EQ(reward->currencyAmounts, amounts);
  EXPECT_TRUE(screen->getRowViews().empty());
  EXPECT_FALSE(screen->getDecomposeButton()->isEnabled());
}

// The press must work for a piece it cannot turn into anything: no yield is credited, the row is
// emptied and the piece returns to the bag.
TEST_F(SmithyScreen, APieceWithoutATableEntryStaysAndThePressStillShowsTheReward)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  // No row of the decompose table holds this level: the piece is kept, nothing is credited.
  sword->level = 9999;
  // Checks the premise against the real table, so the test cannot pass by accident if a row for
  // this level is ever added.
  ASSERT_FALSE(SmeltingYield::lookup(FileUtils::getInstance()->getValueMapFromFile("decompose.plist"), sword->getRare(), sword->level));
  CampEquipSmeltingLayer* screen = show(CampEquipSmeltingLayer::create());
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kSword, topBand());
  ASSERT_EQ(screen->getRowViews().size(), 1u);
  screen->getDecomposeButton()->activate();
  driver.step(5);
  TipsLayer* reward = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* tip = dynamic_cast<TipsLayer*>(child)) reward = tip;
  }
  EXPECT_NE(reward, nullptr) << "every press shows the reward, zeros included";
  EXPECT_EQ(stored("_ermn"), 0);
  EXPECT_EQ(stored("_erms"), 0);
  EXPECT_EQ(storedEquipment(kSword), 1);
  EXPECT_TRUE(screen->getRowViews().empty());
  EXPECT_NE(bagView(screen->getBagBox(), kSword), nullptr) << "the kept piece is back in the bag";
}

// Tries two pieces that must be turned away before the one that is accepted, then pays for the
// analysis and looks at what was exchanged.
TEST_F(SmithyScreen, AnalysisShowsTheCostAndSwapsThePiece)
{
  GoodsData* blade = add(kBlade);
  GoodsData* sword = add(kSword);
  // Replaces the random draw with one that gives the axe each time, so the piece received is known
  // beforehand.
  CampEquipAnalyzeLayer::setPoolDraw([](int, int) { return kAxe; });
  setSmithy(1, 200, 200, 0, 0);
  CampEquipAnalyzeLayer* screen = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->getHintLabel()->isVisible());
  EXPECT_FALSE(screen->getAnalyseButton()->isEnabled());
  // A piece whose equipment type is not 3 can be lifted but goes back.
  dragFromBag(screen->getBagBox(), kSword, topBand());
  EXPECT_TRUE(screen->getSelectedViews().empty());
  ASSERT_NE(sword, nullptr);
  // A locked piece goes back too.
  blade->updateLock(true);
  // The same blade is refused while locked and accepted once unlocked, so the lock alone makes the
  // difference.
  dragFromBag(screen->getBagBox(), kBlade, topBand());
  EXPECT_TRUE(screen->getSelectedViews().empty());
  blade->updateLock(false);
  dragFromBag(screen->getBagBox(), kBlade, topBand());
  ASSERT_EQ(screen->getSlotViews().size(), 1u);
  EXPECT_TRUE(screen->getCostLine()->isVisible());
  // The cost follows the level and the quality: a blade of level 10 and quality 4 costs 2 x 10 + 4
  // = 24 ermn and 4 - 2 = 2 erms.
  EXPECT_EQ(screen->getErmnCostLabel()->getString(), std::to_string(2 * blade->level + blade->getRare()));
  EXPECT_EQ(screen->getErmsCostLabel()->getString(), std::to_string(blade->getRare() - 2));
  EXPECT_EQ(screen->getInfoLabel()->getString(), text(513070));
  // Worked out before the press, because the blade is given up by the analysis and should not be
  // read after it.
  const int ermnCost = 2 * blade->level + blade->getRare();
  // Runs the analysis directly instead of through a tap; the blade's row must disappear and the
  // axe's row must take its place.
  screen->clickMultiselectMenu();
  driver.step(5);
  EXPECT_EQ(storedEquipment(kBlade), 0);
  EXPECT_EQ(storedEquipment(kAxe), 1);
  EXPECT_EQ(stored("_ermn"), 200 - ermnCost);
  EXPECT_TRUE(screen->getSlotViews().empty());
  EXPECT_FALSE(screen->getAnalyseButton()->isEnabled());
}

// A tap on the piece in the analysis slot shows its diamond price when it has one of 1 or more,
// else its gold price; a tap in the bag shows the sell price.
TEST_F(SmithyScreen, TheAnalysisSlotsPieceShowsItsDiamondPriceFromOneDiamondOn)
{
  GoodsData* blade = add(kBlade);
  ASSERT_NE(blade, nullptr);
  // The two prices differ so that the detail box cannot show one in place of the other unnoticed.
  blade->price = 70;
  blade->sell_price = 30;
  CampEquipAnalyzeLayer* screen = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(screen, nullptr);
  // Searches depth first for the first node with the name, at whatever level it lies. It is a
  // std::function because the lambda has to call itself through its own variable.
  const std::function<Node*(Node*, const std::string&)> named = [&named](Node* node, const std::string& name) -> Node* {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
      if (Node* found = named(child, name)) return found;
    }
    return nullptr;
  };
  const auto tap = [this](const Vec2& at) {
    driver.touchDown(at);
    driver.step(1);
    driver.touchUp(at);
    driver.step(2);
  };
  // Checks the number and the currency picture together: the amount alone would not tell 1 gold
  // from 1 diamond.
  const auto expectPrice = [&](const std::string& amount, const char* frame) {
    auto* price = dynamic_cast<Label*>(named(screen->getDetailBox(), "price"));
    auto* currency = dynamic_cast<Sprite*>(named(screen->getDetailBox(), "currency"));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(price->getString(), amount);
    EXPECT_TRUE(currency->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))) << frame;
  };
  struct Case {
    int diamonds;
    std::string amount;
    const char* frame;
  };
  for (const Case& c : {Case{0, "70", "symbol_gaming_money.png"}, Case{1, "1", "symbol_gaming_diamond.png"},
                        Case{12, "12", "symbol_gaming_diamond.png"}}) {
    SCOPED_TRACE(c.diamonds);
    blade->setDiamondPrice(c.diamonds);
    // Runs in the first case alone, because the blade then stays in the slot for the others. There
    // the tap in the bag shows 30, and the tap in the slot shows 70 a moment later.
    if (screen->getSelectedViews().empty()) {
      showPageWith(screen->getBagBox(), kBlade);
      ASSERT_NE(bagView(screen->getBagBox(), kBlade), nullptr);
      tap(worldOf(bagView(screen->getBagBox(), kBlade)));
      expectPrice("30", "symbol_gaming_money.png");
      dragFromBag(screen->getBagBox(), kBlade, topBand());
    }
    ASSERT_EQ(screen->getSlotViews().size(), 1u);
    tap(worldOf(screen->getSlotViews().at(0)));
    expectPrice(c.amount, c.frame);
  }
}

// A piece in the analysis slot dropped back on the analysis panel stays in the slot; dropped on the
// bag panel or outside every panel it leaves the slot for the bag, and the hint shows again.
TEST_F(SmithyScreen, APieceLeavesTheAnalysisSlotOnlyForTheBagOrOutsideThePanels)
{
  add(kBlade);
  CampEquipAnalyzeLayer* screen = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(screen, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 outside(40, win.height / 2);
  // Confirms that the two points really lie outside and inside the panels on this screen size; the
  // method takes the screen's own space, hence the conversion.
  ASSERT_FALSE(screen->isPointInUIs(screen->convertToNodeSpace(outside)));
  ASSERT_TRUE(screen->isPointInUIs(screen->convertToNodeSpace(topBand())));
  struct Case {
    const char* where;
    Vec2 to;
    bool leaves;
  };
  for (const Case& c : {Case{"analysis panel", topBand(), false}, Case{"bag panel", worldOf(screen->getBagBox()), true},
                        Case{"outside", outside, true}}) {
    SCOPED_TRACE(c.where);
    // The first case leaves the blade in the slot, the other two send it to the bag. The slot is
    // therefore filled again only when it is empty.
    if (screen->getSelectedViews().empty()) dragFromBag(screen->getBagBox(), kBlade, topBand());
    ASSERT_EQ(screen->getSlotViews().size(), 1u);
    slowDrag(worldOf(screen->getSlotViews().at(0)), c.to);
    EXPECT_EQ(screen->getSelectedViews().empty(), c.leaves);
    EXPECT_EQ(screen->getSlotViews().size(), c.leaves ? 0u : 1u);
    showPageWith(screen->getBagBox(), kBlade);
    // The view in the bag and the view in the slot must not exist together: the bag shows the
    // blade exactly when it has left the slot.
    EXPECT_EQ(bagView(screen->getBagBox(), kBlade) != nullptr, c.leaves) << "in the bag";
    EXPECT_EQ(screen->getHintLabel()->isVisible(), c.leaves);
    EXPECT_EQ(screen->getAnalyseButton()->isEnabled(), !c.leaves);
  }
}

// Items and equipment of quality 1 or 2 are greyed and stay put; a greyed dagger of the analysable
// type never reaches the slot, held or dragged.
TEST_F(SmithyScreen, TheAnalysisBagGreysItemsAndEquipmentBelowQualityThreeAndLiftsNoneOfThem)
{
  constexpr int kAmulet = 70001;    // equipment of quality 2
  constexpr int kCodexPage = 90015;  // an item of quality 3
  for (int goodsId : {kAmulet, kCodexPage, kDagger, kSword, kBlade}) ASSERT_NE(add(goodsId), nullptr) << goodsId;
  CampEquipAnalyzeLayer* screen = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(screen, nullptr);
  struct Case {
    int goodsId;
    bool greyed;
  };
  for (const Case& c : {Case{kAmulet, true}, Case{kCodexPage, true}, Case{kDagger, true}, Case{kSword, false}, Case{kBlade, false}}) {
    showPageWith(screen->getBagBox(), c.goodsId);
    GoodsView* view = bagView(screen->getBagBox(), c.goodsId);
    ASSERT_NE(view, nullptr) << c.goodsId;
    EXPECT_EQ(view->isDisable(), c.greyed) << c.goodsId;
  }
  for (int goodsId : {kDagger, kAmulet}) {
    SCOPED_TRACE(goodsId);
    showPageWith(screen->getBagBox(), goodsId);
    GoodsView* view = bagView(screen->getBagBox(), goodsId);
    ASSERT_NE(view, nullptr);
    const Vec2 at = worldOf(view);
    driver.touchDown(at);
    // 20 frames pass the fifth of a second that lifts an allowed piece, and the 40 points further
    // down pass the 12 that lift it by movement. Both ways are closed for a greyed piece.
    driver.step(20);
    EXPECT_FALSE(view->raised) << "a hold lifts nothing";
    driver.touchMove(at + Vec2(0, 40));
    driver.step(1);
    EXPECT_FALSE(view->raised) << "nor a drag";
    driver.touchUp(at + Vec2(0, 40));
    driver.step(3);
    dragFromBag(screen->getBagBox(), goodsId, topBand());
    EXPECT_TRUE(screen->getSelectedViews().empty());
  }
  // The same drag with an allowed piece must succeed. Without it, a drag that missed the panel
  // would make the empty slot above look right.
  dragFromBag(screen->getBagBox(), kBlade, topBand());
  EXPECT_EQ(screen->getSelectedViews().size(), 1u) << "quality 4 of the analysable type goes in";
}

TEST_F(SmithyScreen, TheTownsStrengthenReformAndSmeltingScreensShowTheWorkshopUnderTheBanner)
{
  // Removes the screen at its end and steps a frame, because the workshop is searched by name
  // through the whole scene and a leftover one would be found in the next check.
  const auto check = [this](SlideInUILayer* screen, BagBox* bag, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(screen, nullptr);
    Node* wall = driver.findNode("SmithyWorkshop");
    ASSERT_NE(wall, nullptr);
    Node* top = wall->getParent();
    // The height of the panel's own origin, which is its lower edge; the workshop picture must
    // begin there and reach down.
    const float panelBottom = top->convertToWorldSpace(Vec2::ZERO).y;
    const Rect box = CampDragLayer::worldBox(wall);
    EXPECT_NEAR(box.getMaxY(), panelBottom, 0.5) << "it hangs from the top panel's edge";
    EXPECT_NEAR(box.getMidX(), Director::getInstance()->getWinSize().width / 2, 0.5);
    EXPECT_GE(box.size.width, Director::getInstance()->getWinSize().width - 0.5f);
    const Rect bagPanel = CampDragLayer::worldBox(bag->getParent());
    // The picture must end below the top of the bag panel, so the two overlap and no strip of
    // background shows between them.
    EXPECT_LT(box.getMinY(), bagPanel.getMaxY()) << "no gap above the bag";
    EXPECT_LT(wall->getLocalZOrder(), 0) << "behind the panel's own pictures";
    screen->removeFromParent();
    driver.step(1);
  };
  CampSmithLayer* strengthen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  check(strengthen, strengthen->getBagBox(), "strengthen");
  CampSmithLayer* reform = show(CampSmithLayer::create(SMITH_REFORM));
  check(reform, reform->getBagBox(), "reform");
  // The analysis screen's top panel is its banner alone.
  CampEquipAnalyzeLayer* analysis = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(driver.findNode("SmithyWorkshop"), nullptr);
  analysis->removeFromParent();
  driver.step(1);
  CampEquipSmeltingLayer* smelting = show(CampEquipSmeltingLayer::create());
  check(smelting, smelting->getBagBox(), "smelting");
  // In the dungeon the smith and the hero stay in sight under the banner.
  const int location = game()->getLocation();
  game()->setLocation(2);
  CampSmithLayer* dungeon = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(dungeon, nullptr);
  EXPECT_EQ(driver.findNode("SmithyWorkshop"), nullptr);
  dungeon->removeFromParent();
  game()->setLocation(location);
}

TEST_F(SmithyScreen, TheSmithyTopPanelRestsOnTheBaseOffsetRaisedBy127LessTheStripAboveTheVisibleArea)
{
  const Director* director = Director::getInstance();
  const float H = director->getWinSize().height;
  const float visibleTop = director->getVisibleOrigin().y + director->getVisibleSize().height;
  // The slide-in base's top offset is 10; on 640 x 1136 without a strip the analysis panel rests at 825.
  const auto rest = [&](float anchorY, float height) { return H - (1 - anchorY) * height + 10 + 127 - (H - visibleTop); };
  // The worked number holds for this window size without a strip, so it is checked there alone;
  // other sizes rely on the formula.
  if (H == 1136 && visibleTop == H) {
    EXPECT_FLOAT_EQ(rest(0, 448), 825);
  }
  // Climbs from a known inner node to the direct child of the screen that contains it. It gives
  // null when there is no node to begin with or the screen is not among its parents.
  const auto topPanel = [](SlideInUILayer* screen, Node* inside) {
    while (inside && inside->getParent() != screen) inside = inside->getParent();
    return inside;
  };
  const auto check = [&](SlideInUILayer* screen, Node* inside, float anchorY, float height, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(screen, nullptr);
    Node* panel = topPanel(screen, inside);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getAnchorPoint().y, anchorY);
    EXPECT_FLOAT_EQ(panel->getBoundingBox().size.height, height);
    EXPECT_FLOAT_EQ(panel->getPositionY(), rest(anchorY, height));
    screen->removeFromParent();
    driver.step(1);
  };
  CampEquipAnalyzeLayer* analysis = show(CampEquipAnalyzeLayer::create());
  // The inner node is read only when the screen was made. Arguments are worked out before the
  // lambda's own null check could help.
  check(analysis, analysis ? analysis->getAnalyseButton() : nullptr, 0, 448, "analysis");
  CampEquipSmeltingLayer* smelting = show(CampEquipSmeltingLayer::create());
  check(smelting, smelting ? smelting->getDecomposeButton() : nullptr, 0, 448, "smelting");
  CampSmithLayer* smith = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  check(smith, smith ? smith->getTargetSlot() : nullptr, 1, 448, "strengthen");
}

TEST_F(SmithyScreen, TheDetailBoxFillsItsRightPanelClearOfTheBannerAndItsButton)
{
  const Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const float below = director->getVisibleOrigin().y;
  // Compares boxes in world space, because the banner, its panel and the button have different
  // parents. The screen goes at the end so that the next one is measured alone.
  const auto check = [&](SlideInUILayer* screen, GoodsDetailBox* detail, Node* button, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getBanner(), nullptr) << "an empty box still shows its banner";
    // The panel is as large as the box; slid in, it rests on the screen's right edge on the right panel line.
    Node* panel = detail->getParent();
    const Rect panelBox = CampDragLayer::worldBox(panel);
    EXPECT_NEAR(panelBox.getMaxX(), win.width, 0.5);
    EXPECT_NEAR(panelBox.getMinY(), SlideInUILayer::rightPanelY, 0.5);
    const Rect banner = CampDragLayer::worldBox(detail->getBanner());
    EXPECT_NEAR(banner.getMinX(), panelBox.getMinX(), 0.5) << "the banner fills its panel";
    EXPECT_NEAR(banner.getMaxX(), panelBox.getMaxX(), 0.5);
    // The banner is raised by the strip below the visible area, so it stays in sight where the
    // window is cut off at the bottom.
    EXPECT_NEAR(banner.getMinY(), panelBox.getMinY() + below, 0.5);
    EXPECT_LE(banner.getMaxX(), win.width);
    // The analysis and the smelting pass no button, and for them the overlap is not checked.
    if (button) {
      EXPECT_FALSE(banner.intersectsRect(CampDragLayer::worldBox(button))) << "the box covers the screen's button";
    }
    screen->removeFromParent();
    driver.step(1);
  };
  CampSmithLayer* reform = show(CampSmithLayer::create(SMITH_REFORM));
  check(reform, reform->getDetailBox(), reform->getActionButton(), "reform");
  CampSmithLayer* strengthen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  check(strengthen, strengthen->getDetailBox(), strengthen->getActionButton(), "strengthen");
  CampEquipAnalyzeLayer* analysis = show(CampEquipAnalyzeLayer::create());
  check(analysis, analysis->getDetailBox(), nullptr, "analysis");
  CampEquipSmeltingLayer* smelting = show(CampEquipSmeltingLayer::create());
  check(smelting, smelting->getDetailBox(), nullptr, "smelting");
}

TEST_F(SmithyScreen, AGoodsLiftsOnAHoldOfAFifthOfASecondOrMoreThanTwelvePointsUpOrDown)
{
  add(kBlade);
  CampEquipAnalyzeLayer* screen = show(CampEquipAnalyzeLayer::create());
  ASSERT_NE(screen, nullptr);
  showPageWith(screen->getBagBox(), kBlade);
  GoodsView* view = bagView(screen->getBagBox(), kBlade);
  ASSERT_NE(view, nullptr);
  const Vec2 at = worldOf(view);
  const Vec2 home = view->getPosition();
  struct Case {
    Vec2 travel;
    // no
    bool lifted;
  } const cases[] = {{{0, 12}, false}, {{0, 13}, true}, {{0, -13}, true}, {{100, 0}, false}};
  // The limit is strict: 12 points leave the piece, 13 lift it, up or down alike. 100 points
  // sideways do not lift it.
  for (const Case& c : cases) {
    driver.touchDown(at);
    // One frame only, so the hold time cannot have passed and a lift must come from the movement.
    driver.step(1);
    driver.touchMove(at + c.travel);
    EXPECT_EQ(view->raised, c.lifted) << c.travel.x << "," << c.travel.y;
    driver.touchUp(at);
    driver.step(2);
    EXPECT_EQ(view->getPosition(), home) << "back in the bag";
  }
  // Held still: not before 0.2 s, then 15 points above the finger.
  driver.touchDown(at);
  // Ten frames are 0.167 s and must not lift; four more make 0.233 s, past the limit of 0.2 s.
  driver.step(10);
  EXPECT_FALSE(view->raised);
  driver.step(4);
  ASSERT_TRUE(view->raised);
  // The view's position is in its parent's space and the finger's in world space, so the view is
  // converted before the 15 points are compared.
  EXPECT_NEAR(view->getParent()->convertToWorldSpace(view->getPosition()).y, at.y + 15, 0.5f);
  driver.touchUp(at);
  driver.step(2);
  EXPECT_TRUE(screen->getSelectedViews().empty());
}

TEST_F(SmithyScreen, TheSmithLiftsAHeldPieceFifteenPointsAfterATenthOfASecond)
{
  GoodsData* axe = add(kAxe);
  ASSERT_NE(axe, nullptr);
  // Locked on purpose: the piece then has a lock mark, whose hiding can be watched. It also shows
  // that the lock does not prevent the lift itself.
  axe->updateLock(true);
  CampSmithLayer* screen = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  ASSERT_NE(screen, nullptr);
  showPageWith(screen->getBagBox(), kAxe);
  GoodsView* view = bagView(screen->getBagBox(), kAxe);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->getLockMark(), nullptr);
  const Vec2 home = view->getPosition();
  // The drawing order is noted beside the position, since a lift changes both: the piece goes to
  // 999, in front of the others.
  const int homeZ = view->getLocalZOrder();
  const Vec2 at = worldOf(view);
  // Held still at 60 frames a second: five frames (0.083 s) leave it in place, eight (0.133 s) lift it.
  driver.touchDown(at);
  driver.step(5);
  EXPECT_EQ(view->getPosition(), home);
  EXPECT_EQ(view->getLocalZOrder(), homeZ);
  EXPECT_NE(view->getLockMark(), nullptr);
  driver.step(3);
  EXPECT_FLOAT_EQ(view->getPositionY(), home.y + 15);
  EXPECT_FLOAT_EQ(view->getPositionX(), home.x);
  EXPECT_EQ(view->getLocalZOrder(), 999);
  EXPECT_EQ(view->getLockMark(), nullptr) << "the lock mark hides while lifted";
  driver.touchUp(at);
  driver.step(2);
  // The finger did not leave the bag, so letting go must not lay the piece in the target slot.
  EXPECT_EQ(screen->getTargetView(), nullptr);
}

// First moves a sword into the warehouse and back, then buys the two remaining blocks of page 1.
// The count starts at 1 bought block, which fixes the price shown at 1000.
TEST_F(SmithyScreen, TheWarehouseTakesGoodsAndSellsBlocks)
{
  game()->setWarehousePageCount(1);
  add(kSword);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  WareHouseBox* grid = screen->getWareHouseBox();
  EXPECT_EQ(grid->getPageButtons().size(), 1u);
  ASSERT_NE(grid->getPriceLabel(), nullptr);
  EXPECT_EQ(grid->getPriceLabel()->getString(), "x1000");
  dragFromBag(screen->getBagBox(), kSword, worldOf(grid) + Vec2(0, 150));
  // The queries show the row in equip_base1 while the sword is in the warehouse and none among the
  // bag's equipment, so the piece was moved and not copied.
  EXPECT_EQ(queryInt("select count(*) from equip_base1 where goods_id = " + std::to_string(kSword)), 1);
  EXPECT_EQ(storedEquipment(kSword), 0);
  ASSERT_EQ(grid->getAdapter().size(), 1u);
  // Back to the bag.
  slowDrag(worldOf(grid->getAdapter().front()), worldOf(screen->getBagBox()));
  EXPECT_EQ(storedEquipment(kSword), 1);
  EXPECT_TRUE(grid->getAdapter().empty());

  // Buying the next block at the price shown: the buy block moves and costs 3000 from then on.
  setBalances(0, 1500, 0, 0);
  // Confirms the purchase without going through the dialog. 1500 diamonds less 1000 leave 500, and
  // the count goes to 2.
  grid->confirmPurchase(1000);
  EXPECT_EQ(storedDiamonds(), 500);
  EXPECT_EQ(stored("_warehousePageCount"), 2);
  ASSERT_NE(grid->getPriceLabel(), nullptr);
  EXPECT_EQ(grid->getPriceLabel()->getString(), "x3000");
  // Blocks count from 0, so with 2 bought the next one for sale is block 2.
  EXPECT_EQ(grid->getBuyItem()->getTag(), 2);
  // Completing the page adds the next page's button; the grid stays on page 1.
  setBalances(0, 3000, 0, 0);
  grid->confirmPurchase(3000);
  // Three bought blocks complete page 1, and 3 / 3 + 1 gives two pages. Page 1 has nothing left to
  // cover, so its lock layer must be empty.
  EXPECT_EQ(grid->getPageButtons().size(), 2u);
  EXPECT_EQ(grid->getCurrentPage(), 1);
  EXPECT_EQ(grid->getLockLayer()->getChildrenCount(), 0);
}

// The unbought blocks are boards, not more slots: along a row through their first slots' centres
// (the buy block's words hidden) no frame edge shows; the close button is the dialogs' close button.
TEST_F(SmithyScreen, TheWarehouseCoversItsUnboughtBlocksWithABoardAndClosesWithTheDialogsButton)
{
  game()->setWarehousePageCount(1);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  WareHouseBox* grid = screen->getWareHouseBox();
  Node* buy = driver.findNode("BuyBlock");
  Node* locked = driver.findNode("LockedBlock2");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(locked, nullptr);
  // Hides the words and other pictures above the boards, as their outlines would be counted as
  // edges too.
  for (Node* child : grid->getLockLayer()->getChildren()) {
    if (child != buy && child != locked) child->setVisible(false);
  }
  driver.step(1);
  // Reads pixels along one row and counts sharp changes of colour between neighbours. A board may
  // shade gently, a slot frame gives a jump.
  const auto frameEdges = [this](const Rect& cover) {
    // Slot frames 88 wide every 98 points: a grid of them has two edges per slot on this row.
    const float y = cover.getMaxY() - 49;
    int edges = 0;
    // Begins and ends 16 points inside the board, so that the board's own rim is not counted.
    Color4B last = driver.readPixel(Vec2(cover.getMinX() + 16, y));
    for (float x = cover.getMinX() + 17; x < cover.getMaxX() - 16; x += 1) {
      const Color4B now = driver.readPixel(Vec2(x, y));
      // The three channel differences are added up. The bytes widen to int before the subtraction,
      // so a darker neighbour does not wrap around.
      const int jump = std::abs(now.r - last.r) + std::abs(now.g - last.g) + std::abs(now.b - last.b);
      if (jump > 90) ++edges;
      last = now;
    }
    return edges;
  };
  EXPECT_EQ(frameEdges(CampDragLayer::worldBox(grid->getBuyItem())), 0) << "the buy block draws slot frames";
  EXPECT_EQ(frameEdges(CampDragLayer::worldBox(locked)), 0) << "the locked block draws slot frames";

  auto* close = dynamic_cast<MenuItemSprite*>(driver.findNode("WarehouseClose"));
  ASSERT_NE(close, nullptr);
  auto* sprite = dynamic_cast<Sprite*>(close->getNormalImage());
  // The dialogs' sheet may not be loaded yet when no dialog was shown, so it is added before its
  // frame is asked for.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  SpriteFrame* dialogs = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tips_btn_close.png");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(dialogs, nullptr);
  // Both drawn side by side over black: the same picture, pixel for pixel.
  ASSERT_EQ(dialogs->getOriginalSize(), sprite->getSpriteFrame()->getOriginalSize());
  // A black layer at a height of 10000 covers the screens, so both pictures are read over the same
  // ground and their transparent parts compare equal.
  auto* board = LayerColor::create(Color4B::BLACK);
  scene->addChild(board, 10000);
  const Vec2 left(200, 600), right(440, 600);
  auto* own = Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
  own->setPosition(left);
  board->addChild(own);
  auto* twin = Sprite::createWithSpriteFrame(dialogs);
  twin->setPosition(right);
  board->addChild(twin);
  driver.step(1);
  int differing = 0;
  // Samples 13 x 13 = 169 points around each centre, 4 apart. Small differences up to 30 over the
  // three channels are let through.
  for (float dy = -24; dy <= 24; dy += 4) {
    for (float dx = -24; dx <= 24; dx += 4) {
      const Color4B a = driver.readPixel(left + Vec2(dx, dy));
      const Color4B b = driver.readPixel(right + Vec2(dx, dy));
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
  }
  EXPECT_EQ(differing, 0) << "the warehouse's close button is not the dialogs' close button";
  board->removeFromParent();
}

// The page buttons stand in the open: under no lock board, clear of the slots' last row and of the
// bag panel's currency bar, on the screen; with one page and with a second, partly locked one.
TEST_F(SmithyScreen, TheWarehousePageButtonsShowBetweenTheSlotsAndTheBag)
{
  // 1 block gives one page; 3 and 5 give two. With 3 the second page has none of its blocks
  // bought, with 5 it has two.
  for (int blocks : {1, 3, 5}) {
    game()->setWarehousePageCount(blocks);
    WareHouseLayer* screen = show(WareHouseLayer::create());
    ASSERT_NE(screen, nullptr);
    WareHouseBox* grid = screen->getWareHouseBox();
    const int pages = WarehouseSlots::shownPages(blocks);
    ASSERT_EQ(static_cast<int>(grid->getPageButtons().size()), pages);
    // The slots' area ends at the lower edge of its last row's frames.
    SpriteFrame* slot = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_warehouse_box.png");
    ASSERT_NE(slot, nullptr);
    // The last slot's centre less half a frame gives the lower edge of the grid, below which the
    // buttons must stand.
    const float slotsBottom =
        grid->convertToWorldSpace(grid->slotCentre(WarehouseSlots::kSlotsPerPage - 1)).y - slot->getOriginalSize().height / 2;
    Rect bar;
    std::vector<Node*> open{screen->getBagBox()};
    // Walks the whole tree below the bag with a stack, as the bar may lie at any depth. An unset
    // rectangle has width 0, which the next check takes as not found.
    while (!open.empty()) {
      Node* node = open.back();
      open.pop_back();
      if (dynamic_cast<WealthStatusBar*>(node)) bar = CampDragLayer::worldBox(node);
      for (Node* child : node->getChildren()) open.push_back(child);
    }
    ASSERT_GT(bar.size.width, 0) << "no currency bar";
    const Rect visible(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    for (int page = 1; page <= pages; ++page) {
      grid->setCurrentPage(page);
      driver.step(1);
      for (Menu* menu : grid->getPageButtons()) {
        auto* item = dynamic_cast<MenuItemSprite*>(menu->getChildren().at(0));
        ASSERT_NE(item, nullptr);
        // A disabled button draws another picture, which may differ in size, so the one on screen
        // at the moment is measured.
        Node* image = item->isEnabled() ? item->getNormalImage() : item->getDisabledImage();
        const Rect button = CampDragLayer::worldBox(image);
        const std::string where = "blocks " + std::to_string(blocks) + " page " + std::to_string(page) + " " + menu->getName();
        // The lock layer is read again for each page, because the boards differ with the page
        // shown.
        for (Node* cover : grid->getLockLayer()->getChildren()) {
          EXPECT_FALSE(button.intersectsRect(CampDragLayer::worldBox(cover))) << where << ": under a lock board";
        }
        EXPECT_LE(button.getMaxY(), slotsBottom) << where << ": over the last row of slots";
        EXPECT_GE(button.getMinY(), bar.getMaxY()) << where << ": over the currency bar";
        EXPECT_TRUE(visible.containsPoint(Vec2(button.getMidX(), button.getMaxY()))) << where;
      }
    }
    // The close button, pressed and so a tenth larger, stands whole inside the visible area.
    auto* close = dynamic_cast<MenuItemSprite*>(driver.findNode("WarehouseClose"));
    ASSERT_NE(close, nullptr);
    // The pressed picture is the larger one, so if it fits, the picture at rest fits too. Two
    // opposite corners inside a rectangle put the whole box inside.
    const Rect closeBox = CampDragLayer::worldBox(close->getSelectedImage());
    EXPECT_TRUE(visible.containsPoint(closeBox.origin) && visible.containsPoint(Vec2(closeBox.getMaxX(), closeBox.getMaxY())))
        << "close button at " << closeBox.origin.x << "," << closeBox.origin.y << " size " << closeBox.size.width << "x"
        << closeBox.size.height;
    test_support::checkShot(driver, "warehouse_blocks", std::to_string(blocks));
    // Taken away before the next count is tried; the close button is searched by name and must
    // belong to the new screen.
    screen->removeFromParent();
  }
}

// Each currency's number stands on its banner: with the numbers and the plus button hidden, no frame
// edge runs along the banner's middle from the number's start to the banner's right rim, on the
// warehouse's and the smithy's bars.
TEST_F(SmithyScreen, TheCurrencyNumbersStandOnPlainBanners)
{
  setSmithy(1, 50, 20, 40, 10);
  // The screens are made one at a time through a function, so each is created just before it is
  // shown and gone before the next.
  struct Screen {
    const char* name;
    std::function<Node*()> make;
  };
  const Screen screens[] = {
      {"warehouse", [] { return WareHouseLayer::create(); }},
      {"strengthen", [] { return CampSmithLayer::create(SMITH_STRENGTHEN); }},
      {"reform", [] { return CampSmithLayer::create(SMITH_REFORM); }},
  };
  for (const Screen& s : screens) {
    Node* screen = show(s.make());
    ASSERT_NE(screen, nullptr) << s.name;
    WealthStatusBar* bar = nullptr;
    std::vector<Node*> open{screen};
    // Stops at the first currency bar found, and the assertion after it catches a screen without
    // one.
    while (!open.empty() && !bar) {
      Node* node = open.back();
      open.pop_back();
      bar = dynamic_cast<WealthStatusBar*>(node);
      for (Node* child : node->getChildren()) open.push_back(child);
    }
    ASSERT_NE(bar, nullptr) << s.name;
    std::vector<std::pair<Rect, Rect>> banners;  // banner, number
    for (Node* banner : bar->getChildren()) {
      if (!banner->isVisible() || !dynamic_cast<Sprite*>(banner)) continue;
      for (Node* child : banner->getChildren()) {
        // The rectangles are noted before the children are hidden, and all children of the banner
        // are hidden, so that neither digits nor the plus button count as edges. The frame stepped
        // afterwards redraws the bar.
        if (dynamic_cast<Label*>(child)) banners.push_back({CampDragLayer::worldBox(banner), CampDragLayer::worldBox(child)});
        child->setVisible(false);
      }
    }
    ASSERT_FALSE(banners.empty()) << s.name;
    driver.step(1);
    for (const auto& [banner, number] : banners) {
      // The right rim: the banner's last eighth of its height past the plain middle.
      const float end = banner.getMaxX() - banner.size.height / 4;
      int edges = 0;
      // Three rows, 6 points apart, so that an edge which misses the exact middle is still met.
      for (float y : {banner.getMidY() - 6, banner.getMidY(), banner.getMidY() + 6}) {
        Color4B last = driver.readPixel(Vec2(number.getMinX() + 4, y));
        for (float x = number.getMinX() + 5; x < end; x += 1) {
          const Color4B now = driver.readPixel(Vec2(x, y));
          // The comparison is added as 0 or 1. The sum across the three rows must stay 0, so a
          // single jump above 60 fails the banner.
          edges += std::abs(now.r - last.r) + std::abs(now.g - last.g) + std::abs(now.b - last.b) > 60;
          last = now;
        }
      }
      EXPECT_EQ(edges, 0) << s.name << ": frame edges under the number at x " << number.getMinX();
    }
    screen->removeFromParent();
  }
}

// Each case starts with an empty bag only: the warehouse's goods go back to the bag after the case.
class WarehouseScreen : public SmithyScreen {
 protected:
  // Goods are moved back before the base fixture clears up, while the bag can still take them. A
  // test that fills the bag must therefore make room again before it ends.
  void TearDown() override
  {
    for (GoodsData* goods : bag()->getGoodsVec(1004)) EXPECT_TRUE(bag()->switchWarehouse(1, goods));
    SmithyScreen::TearDown();
  }
};

TEST_F(WarehouseScreen, AFullWarehouseRefusesAPieceButTakesAStackOfAGoodsItHolds)
{
  // One bought block: ten goods fill the warehouse, a stack of potions among them.
  game()->setWarehousePageCount(1);
  ASSERT_TRUE(bag()->switchWarehouse(1, add(craftingtest::kPotion, 2)));
  // Nine daggers and one stack of potions are ten entries, as a stack takes one slot whatever its
  // count.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(bag()->switchWarehouse(1, add(kDagger)));
  ASSERT_EQ(bag()->getGoodsVec(1004).size(), 10u);
  add(kSword);
  add(craftingtest::kPotion, 3);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  const Vec2 warehouse = worldOf(screen->getWareHouseBox()) + Vec2(0, 150);
  dragFromBag(screen->getBagBox(), kSword, warehouse);
  TipsLayer* full = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* tip = dynamic_cast<TipsLayer*>(child)) full = tip;
  }
  ASSERT_NE(full, nullptr);
  // The text is compared as well, since another dialog of the same class would also be found by
  // the search.
  EXPECT_TRUE(test_support::showsText(full, text(WareHouseLayer::kWarehouseFullText)));
  EXPECT_EQ(bag()->getGoodsVec(1004).size(), 10u);
  EXPECT_EQ(storedEquipment(kSword), 1) << "still in the bag";
  // The dialog is taken away before the next drag, so that it does not lie over the warehouse.
  full->removeFromParent();
  driver.step(1);
  dragFromBag(screen->getBagBox(), craftingtest::kPotion, warehouse);
  EXPECT_EQ(bag()->getGoodsVec(1004).size(), 10u) << "the stack joined its twin";
  GoodsData* twin = bag()->findWarehouseGoods(craftingtest::kPotion);
  ASSERT_NE(twin, nullptr);
  // The 2 potions stored and the 3 dragged make 5 in the one stack, which is why a full warehouse
  // can still take them.
  EXPECT_EQ(twin->getHaveNum(), 5);
}

// A warehouse piece dragged to a full bag stays put behind the bag-full dialog, which reads text
// 700050 (given words of its own here, as another text has the same words).
TEST_F(WarehouseScreen, AFullBagRefusesAWarehousePieceWithTheBagFullText)
{
  cocos2d::FileUtils* files = FileUtils::getInstance();
  const std::string table = "LocalString_" + LocalString::getSuffixPath() + ".plist";
  ValueMap texts = files->getValueMapFromFile(table);
  ASSERT_TRUE(texts.count("700050"));
  // The wording is unique to this test, so finding it on the dialog proves which text number was
  // used.
  texts["700050"] = Value("No room in the bag for this.");
  const std::string folder = std::string(std::getenv("VORN_DATA_DIR")) + "/bag_full_text/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(files->writeValueMapToFile(texts, folder + table));
  const std::vector<std::string> saved = files->getSearchPaths();
  std::vector<std::string> paths = saved;
  // The folder goes first in the search order, so its table is found before the game's own file of
  // the same name.
  paths.insert(paths.begin(), folder);
  files->setSearchPaths(paths);
  // Both steps are needed: the file lookup remembers where it found a name, and the texts already
  // loaded would stay in use.
  files->purgeCachedEntries();
  LocalString::reset();
  // Undoes the change of search paths in the same order on each way out, including a failed
  // assertion, so later tests read the real texts.
  struct Restore {
    std::vector<std::string> paths;
    ~Restore()
    {
      FileUtils::getInstance()->setSearchPaths(paths);
      FileUtils::getInstance()->purgeCachedEntries();
      LocalString::reset();
    }
  } restore{saved};

  game()->setWarehousePageCount(1);
  // The sword goes into the warehouse before the bag is filled. Once the bag is full, there would
  // be no room to add it first.
  ASSERT_TRUE(bag()->switchWarehouse(1, add(kSword)));
  // Adds daggers until the bag reports that it is full; the limit of 500 ends the loop if it does
  // not, and the assertion then fails.
  for (int i = 0; i < 500 && !bag()->isBagFull(); ++i) add(kDagger);
  ASSERT_TRUE(bag()->isBagFull());
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getWareHouseBox()->getAdapter().size(), 1u);
  slowDrag(worldOf(screen->getWareHouseBox()->getAdapter().at(0)), worldOf(screen->getBagBox()));
  TipsLayer* full = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* tip = dynamic_cast<TipsLayer*>(child)) full = tip;
  }
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(test_support::showsText(full, "No room in the bag for this."));
  EXPECT_NE(bag()->findWarehouseGoods(kSword), nullptr) << "still in the warehouse";
  full->removeFromParent();
  driver.step(1);
  // Room for the sword again, for the fixture's clearing.
  GoodsData* dagger = nullptr;
  for (GoodsData* goods : bag()->getGoodsVec(1000)) {
    if (goods->getGoodsId() == kDagger) dagger = goods;
  }
  ASSERT_NE(dagger, nullptr);
  EXPECT_TRUE(bag()->removeGoods(dagger));
}

TEST_F(WarehouseScreen, APieceTheHeroWearsIsTakenOffOnItsWayIntoTheWarehouse)
{
  game()->setWarehousePageCount(1);
  auto* worn = dynamic_cast<EquipmentData*>(add(kBlade));
  ASSERT_NE(worn, nullptr);
  ASSERT_TRUE(bag()->wearEquipment(worn, 0));
  ASSERT_TRUE(worn->isWorn());
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  dragFromBag(screen->getBagBox(), kBlade, worldOf(screen->getWareHouseBox()) + Vec2(0, 150));
  // Compares the pointer and not the id alone, so the worn state is read from the very piece that
  // was put on.
  ASSERT_EQ(bag()->findWarehouseGoods(kBlade), worn);
  EXPECT_FALSE(worn->isWorn());
  // The piece keeps its own worn mark and the hero has a list of worn pieces. Both must be
  // cleared, or the hero would go on wearing something stored away.
  EXPECT_FALSE(bag()->getWearEquipments(0).contains(worn));
}

// Follows the states: 0 is off, 1 is on with nothing chosen, 2 is on with a choice. Pressing
// destroy in state 0 turns the mode on, in state 2 it removes the chosen goods and returns to 0.
TEST_F(SmithyScreen, DestroyModeRemovesTheChosenGoods)
{
  add(kSword);
  GoodsData* dagger = add(kDagger);
  dagger->updateLock(true);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  screen->clickDestroy();
  EXPECT_TRUE(screen->isDestroyMode());
  EXPECT_EQ(screen->getDestroyState(), 1);
  // The locked dagger is tapped while nothing else is chosen, so an empty choice shows that the
  // tap itself was refused.
  driver.tap(worldOf(bagView(screen->getBagBox(), kDagger)));
  driver.step(1);
  EXPECT_TRUE(screen->getSelectedGoods().empty()) << "a locked goods is never chosen";
  driver.tap(worldOf(bagView(screen->getBagBox(), kSword)));
  driver.step(1);
  EXPECT_EQ(screen->getDestroyState(), 2);
  // Chosen again: unchosen, back to state 1; chosen once more for the removal.
  driver.tap(worldOf(bagView(screen->getBagBox(), kSword)));
  driver.step(1);
  EXPECT_EQ(screen->getDestroyState(), 1);
  EXPECT_TRUE(screen->getSelectedGoods().empty());
  driver.tap(worldOf(bagView(screen->getBagBox(), kSword)));
  driver.step(1);
  ASSERT_EQ(screen->getDestroyState(), 2);
  // The second press with a choice made does the removal; the sword's row goes and the locked
  // dagger's stays.
  screen->clickDestroy();
  driver.step(1);
  EXPECT_EQ(storedEquipment(kSword), 0);
  EXPECT_EQ(storedEquipment(kDagger), 1);
  EXPECT_EQ(screen->getDestroyState(), 0);
  EXPECT_FALSE(screen->isDestroyMode());
  // The back key in destroy mode only leaves it; a touch ending above the bag's size leaves it too.
  screen->clickDestroy();
  ASSERT_TRUE(screen->isDestroyMode());
  // The back key would normally concern the screen, so it is checked that the mode ends and the
  // screen is still shown.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_FALSE(screen->isDestroyMode());
  EXPECT_TRUE(screen->isShown()) << "the screen stays";
  screen->clickDestroy();
  const Size bag = screen->getBagBox()->getContentSize();
  // The two taps differ by 4 points across the bag's height. The lower one keeps the mode, the
  // upper one ends it, which fixes where the edge lies.
  driver.tap(Vec2(4, bag.height - 2));
  driver.step(1);
  EXPECT_TRUE(screen->isDestroyMode()) << "inside the bag's rectangle";
  driver.tap(Vec2(4, bag.height + 2));
  driver.step(1);
  EXPECT_FALSE(screen->isDestroyMode());
}

// A touch the system cancels in destroy mode ends as a lifted one there: away from the bag it
// only leaves destroy mode, and never closes the screen.
TEST_F(SmithyScreen, ACancelledTouchInDestroyModeEndsAsALiftedOne)
{
  add(kSword);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  const Size bag = screen->getBagBox()->getContentSize();
  const Vec2 away(4, bag.height + 2);
  // Sends the cancel straight to the view, which expects frame coordinates, so the design point is
  // converted first. The touch id is 0, for the one finger that is down.
  auto cancelAt = [this](const Vec2& point) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Vec2 frame = cocos2d::testing::designToFrame(*view, point);
    intptr_t id = 0;
    float x = frame.x, y = frame.y;
    view->handleTouchesCancel(1, &id, &x, &y);
  };
  screen->clickDestroy();
  ASSERT_TRUE(screen->isDestroyMode());
  driver.touchDown(away);
  driver.step(1);
  {
    // The capture lives just for this block, so the line found must come from the cancel and not
    // from an earlier touch.
    const test_support::LogCapture log;
    cancelAt(away);
    EXPECT_TRUE(log.contains("touch cancelled ")) << "logged in destroy mode too";
  }
  driver.step(2);
  EXPECT_FALSE(screen->isDestroyMode());
  EXPECT_TRUE(screen->isShown()) << "the screen stays";
  // Chosen by a cancelled touch on the goods, as by a tap.
  screen->clickDestroy();
  // The sword's place is read after the mode was entered again, and the cancelled touch there must
  // lead to state 2, as a finished tap does.
  const Vec2 sword = worldOf(bagView(screen->getBagBox(), kSword));
  driver.touchDown(sword);
  driver.step(1);
  cancelAt(sword);
  driver.step(1);
  EXPECT_EQ(screen->getDestroyState(), 2);
}

// In destroy mode a bag goods item keeps its own tap: the tap chooses it and shows its details too,
// and once the mode is left a tap shows them once.
TEST_F(SmithyScreen, ADestroyModeTapChoosesTheGoodsAndStillShowsItsDetails)
{
  add(kSword);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  // Counts the detail panels by their drawing order among the children of the running scene. A
  // count and not a yes or no is needed, since a tap handled twice would open two.
  const auto panels = [] {
    int count = 0;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (child->getLocalZOrder() == GoodsView::kPanelZOrder) ++count;
    }
    return count;
  };
  // Collects the panels before removing them, because removing a child while walking the list of
  // children would disturb the walk.
  const auto closePanels = [] {
    std::vector<Node*> open;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (child->getLocalZOrder() == GoodsView::kPanelZOrder) open.push_back(child);
    }
    for (Node* panel : open) panel->removeFromParent();
  };
  ASSERT_EQ(panels(), 0);
  screen->clickDestroy();
  ASSERT_TRUE(screen->isDestroyMode());
  driver.tap(worldOf(bagView(screen->getBagBox(), kSword)));
  driver.step(1);
  EXPECT_EQ(screen->getSelectedGoods().size(), 1u) << "the tap chose the sword";
  EXPECT_EQ(panels(), 1) << "and showed its details";
  // The panel is closed before the back key is pressed, so the key reaches the warehouse screen
  // and the later count starts from none.
  closePanels();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  ASSERT_FALSE(screen->isDestroyMode());
  driver.tap(worldOf(bagView(screen->getBagBox(), kSword)));
  driver.step(1);
  // Shows that leaving the mode did not leave a second tap handler behind on the goods.
  EXPECT_EQ(panels(), 1) << "one panel a tap after the mode";
  closePanels();
  driver.step(1);
}

// The bag's views are made anew at every page turn; each new view still opens its details on a
// tap, in the normal mode and in destroy mode.
TEST_F(SmithyScreen, AfterABagPageTurnATapOnAGoodsStillOpensItsDetails)
{
  add(kSword);
  WareHouseLayer* screen = show(WareHouseLayer::create());
  ASSERT_NE(screen, nullptr);
  BagBox* bag = screen->getBagBox();
  ASSERT_NE(bag->getWornButton(), nullptr);
  ASSERT_FALSE(bag->getPageButtons().empty());
  // Each page button is a menu holding one item; the item is what can be pressed.
  auto* firstPage = static_cast<MenuItem*>(bag->getPageButtons().at(0)->getChildren().front());
  const auto panels = [] {
    std::vector<Node*> open;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (child->getLocalZOrder() == GoodsView::kPanelZOrder) open.push_back(child);
    }
    return open;
  };
  // The normal mode comes first, since destroy mode stays on once entered. Both use the same page
  // turn and the same tap.
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy mode" : "normal mode");
    if (destroy) screen->clickDestroy();
    ASSERT_EQ(screen->isDestroyMode(), destroy);
    bag->getWornButton()->activate();
    driver.step(1);
    // The sword must really be gone from the shown page. Otherwise its old view might survive, and
    // the test would not touch a new one.
    ASSERT_EQ(bagView(bag, kSword), nullptr) << "the worn page";
    firstPage->activate();
    driver.step(1);
    GoodsView* sword = bagView(bag, kSword);
    ASSERT_NE(sword, nullptr) << "back on the first page";
    ASSERT_TRUE(panels().empty());
    driver.tap(worldOf(sword));
    driver.step(1);
    EXPECT_EQ(panels().size(), 1u) << "the tap opened the details";
    if (destroy) {
      EXPECT_EQ(screen->getSelectedGoods().size(), 1u) << "and chose the sword";
    }
    // The helper returns a list of its own, so panels can be removed while it is walked.
    for (Node* panel : panels()) panel->removeFromParent();
    driver.step(1);
  }
}

// Runs the screen check once for each language. The application object is a member, so it lives as
// long as the fixture does.
class SmithyScreenLanguages : public SmithyScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The language is chosen and the loaded texts dropped before the base fixture starts, so that
  // whatever it sets up already reads the right table.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    SmithyScreen::SetUp();
  }
  void TearDown() override { LocalString::reset(); }
  AppDelegate app;
};

TEST_P(SmithyScreenLanguages, TheSmithyScreensPassTheScreenCheck)
{
  // The new marks are cleared so that the pictures show the goods in their ordinary state.
  for (int id : {kSword, kAxe, kBlade}) add(id)->updateWasNew(false);
  setSmithy(1, 50, 20, 40, 10);
  CampSmithLayer* smith = show(CampSmithLayer::create(SMITH_STRENGTHEN));
  dragFromBag(smith->getBagBox(), kSword, centreOf(smith->getTargetSlot()));
  dragFromBag(smith->getBagBox(), kAxe, centreOf(smith->getMaterialSlot()));
  // Each shot is taken with the slots filled, because the price, the rate and the lines have their
  // longest words on screen then.
  test_support::checkShot(driver, "smithy_strengthen", GetParam().code);
  smith->removeFromParent();
  CampSmithLayer* reform = show(CampSmithLayer::create(SMITH_REFORM));
  dragFromBag(reform->getBagBox(), kSword, centreOf(reform->getTargetSlot()));
  driver.tap(centreOf(reform->getAttributeBanners().at(0)));
  test_support::checkShot(driver, "smithy_reform", GetParam().code);
  reform->removeFromParent();
  CampEquipAnalyzeLayer* analysis = show(CampEquipAnalyzeLayer::create());
  dragFromBag(analysis->getBagBox(), kBlade, topBand());
  test_support::checkShot(driver, "smithy_analysis", GetParam().code);
  analysis->removeFromParent();
  CampEquipSmeltingLayer* smelting = show(CampEquipSmeltingLayer::create());
  dragFromBag(smelting->getBagBox(), kAxe, topBand());
  test_support::checkShot(driver, "smithy_smelting", GetParam().code);
  smelting->removeFromParent();
  WareHouseLayer* warehouse = show(WareHouseLayer::create());
  test_support::checkShot(driver, "warehouse", GetParam().code);
  warehouse->removeFromParent();
  add(kBlessing, 6)->updateWasNew(false);
  // At a rate of 70 there is room for (100 - 70) / 5 = 6 blessings, just the 6 owned. No callbacks
  // are given, as the panel is only looked at and nothing is pressed.
  auto* slider = CampSmithSliderLayer::create(70, nullptr, nullptr);
  scene->addChild(slider, CampSmithSliderLayer::kZOrder);
  test_support::checkShot(driver, "smithy_slider", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, SmithyScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

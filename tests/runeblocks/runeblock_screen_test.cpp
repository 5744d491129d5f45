// The rune-block puzzle screen driven with the mouse: its tabs, laying from the bag and dragging on
// the board, the synthesis slots, the drawing cards and the talent sheet; in English and Chinese.
#include "RuneTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "cocos2d/testing/LogGuard.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisAwardTipsLayer.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisDrawingDetailsNode.h"
#include "runeblocks/TetrisDrawingView.h"
#include "runeblocks/TetrisLayer.h"
#include "runeblocks/TetrisMosaicNode.h"
#include "runeblocks/TetrisPuzzleNode.h"
#include "runeblocks/TetrisSynthesisNode.h"
#include "runeblocks/TetrisTalentLayer.h"
#include "runeblocks/TetrisTransNode.h"
#include "runeblocks/TetrisView.h"
#include "ui/GuideHooks.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

using namespace runetest;
using cocos2d::Vec2;

namespace {

// The readability rules on; a locked drawing card's cover is laid over the whole card after its
// name, so the name's letters meet the cover's lower rim.
cocos2d::testing::ScreenCheck::Expect readable()
{
  cocos2d::testing::ScreenCheck::Expect expect;
  expect.readability = true;
  expect.coveredLabels = {{"TetrisDrawingName",
                           "a locked drawing card's lock cover is centred on the card and drawn after the name, "
                           "which stands 15 points above the card's foot"}};
  return expect;
}

// Fixture for driving the whole screen. A test calls open(), takes the shown page with page<>()
// and works on it through press, tapAt and drag, which run the frames they need before they
// return. A tab change puts another page into the content node, so a page pointer taken before a
// tab press must be fetched again afterwards.
class RuneScreen : public RuneTest {
 protected:
  // Resets the close count, so closed speaks of the layer made last. Two frames run before the
  // layer is handed back, so nodes can be looked up and touched straight away.
  TetrisLayer* open()
  {
    closed = 0;
    TetrisLayer* layer = TetrisLayer::create([this] { ++closed; });
    scene->addChild(layer, TetrisLayer::kZOrder);
    driver.step(2);
    return layer;
  }
  // Activates the menu item directly instead of sending a touch, so neither its place on the
  // screen nor a node lying over it matters. The result is false when no node has the name, when
  // the node is no menu item, or when the item is disabled; tests use that last case to check a
  // disabled tab.
  bool press(const std::string& name)
  {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    item->activate();
    driver.step(1);
    return true;
  }
  void tapAt(const Vec2& point)
  {
    driver.tap(point);
    driver.step(1);
  }
  // Passes through the halfway point, so the receiver sees two moves, with a frame after each
  // event as in a real drag. The last move and the release share the same point, which is
  // therefore where the drop is judged.
  void drag(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    driver.step(1);
    driver.touchMove((from + to) / 2);
    driver.step(1);
    driver.touchMove(to);
    driver.step(1);
    driver.touchUp(to);
    driver.step(2);
  }
  // Casts the first child of the layer's content node to the wanted page type. Null means an empty
  // content node or a page of another type, so a non-null result also proves which tab is showing.
  template <typename Page>
  Page* page(TetrisLayer* layer) const
  {
    return layer->getContent()->getChildren().empty() ? nullptr
                                                       : dynamic_cast<Page*>(layer->getContent()->getChildren().front());
  }
  // The world point of a tile's drawn box, and of a board cell.
  static Vec2 tilePoint(TetrisView* tile) { return tile->convertToWorldSpace(Vec2::ZERO); }
  // Cells count from 1, as in cellsOf. The point lies 27 points short of kCell * x and kCell * y
  // in the puzzle's own space, then goes to world space because the driver's touches use that.
  static Vec2 cellPoint(TetrisPuzzleNode* puzzle, int x, int y)
  {
    return puzzle->convertToWorldSpace(Vec2(TetrisPuzzleNode::kCell * x - 27, TetrisPuzzleNode::kCell * y - 27));
  }
  // Matches by haveId and not by pointer, looking through the bag's present tiles on each call, so
  // it still works after the bag has changed. It returns null for a block that is not in the bag;
  // callers pass the result straight to tilePoint, so the block must be there.
  static TetrisView* tileOf(TetrisBagNode* bag, const TetrisData* b)
  {
    for (TetrisView* tile : bag->getTiles()) {
      if (tile->getTetrisData()->haveId == b->haveId) return tile;
    }
    return nullptr;
  }
  static std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

  // Runs of the close callback since the last open().
  int closed = 0;
};

TEST_F(RuneScreen, TheScreenOpensOnTheMosaicAndClosesOnATapOutsideItsBand)
{
  TetrisLayer* layer = open();
  EXPECT_NE(page<TetrisMosaicNode>(layer), nullptr);
  // press() returns false for a disabled item, which is how the current tab is recognised here.
  EXPECT_FALSE(press("TetrisTab1")) << "the current tab's button is disabled";
  ASSERT_TRUE(press("TetrisTab3"));
  EXPECT_NE(page<TetrisDrawingDetailsNode>(layer), nullptr) << "the rightmost button is tab 3";
  ASSERT_TRUE(press("TetrisTab4"));
  EXPECT_NE(page<TetrisTransNode>(layer), nullptr);
  ASSERT_TRUE(press("TetrisTab2"));
  EXPECT_NE(page<TetrisSynthesisNode>(layer), nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getVisibleSize();
  // The band is 520 points wide, so it reaches 260 to each side of the middle: 255 is just inside
  // it and the 265 used further down is just outside.
  tapAt(Vec2(win.width / 2 - 255, win.height / 2));
  EXPECT_EQ(closed, 0) << "inside the 520-point band";
  // The touch travels 35 points, from x 5 to x 40. In a window wider than 600 points both ends lie
  // left of the band (width / 2 - 260 > 40), so it is the travel and not the place that keeps the
  // screen open.
  driver.touchDown(Vec2(5, win.height / 2));
  driver.touchMove(Vec2(40, win.height / 2));
  driver.touchUp(Vec2(40, win.height / 2));
  driver.step(1);
  EXPECT_EQ(closed, 0) << "a drag does not close it";
  tapAt(Vec2(win.width / 2 - 265, win.height / 2));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(driver.findNode("TetrisPanel"), nullptr);
}

TEST_F(RuneScreen, TheHelpButtonShowsItsPictureWithoutAnotherScreenBefore)
{
  // The frames are dropped first, so the button can show its picture only if opening the screen
  // loads the sheet again. The lookup below confirms that the frame is really gone.
  cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_tips.plist");
  {
    // The allowance ends with this block, before open() runs, so a missing frame reported while
    // the screen is being built is not covered by it.
    const cocos2d::testing::LogAllowance gone("frame 'ui_btn_help.png' not found");  // asked for once unloaded
    ASSERT_EQ(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_btn_help.png"), nullptr);
  }
  open();
  auto* help = dynamic_cast<cocos2d::MenuItemSprite*>(driver.findNode("TetrisHelp"));
  ASSERT_NE(help, nullptr);
  auto* picture = dynamic_cast<cocos2d::Sprite*>(help->getNormalImage());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_btn_help.png")));
}

TEST_F(RuneScreen, ATapOnABagTileLaysTheBlockAndTheFiguresFollow)
{
  // The four colours belong to the square's four cells: three of colour 1 and one of colour 2. The
  // percentages and counts below follow from this split.
  TetrisData* square = block(kSquare, {1, 1, 1, 2});
  (void)block(kBar, {3});
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  ASSERT_NE(mosaic, nullptr);
  EXPECT_EQ(mosaic->getBagNode()->getTiles().size(), 2u);
  EXPECT_EQ(static_cast<cocos2d::Label*>(driver.findNode("TetrisBagCount"))->getString(), "2/500");
  // The tile is looked up by its block, so the tap does not depend on the order in which the bag
  // lists its tiles.
  tapAt(tilePoint(tileOf(mosaic->getBagNode(), square)));
  EXPECT_EQ(cellsOf(square).size(), 4u);
  EXPECT_EQ(storedDrawingOf(square), kOrdinary);
  EXPECT_EQ(mosaic->getBagNode()->getTiles().size(), 1u) << "the laid block left the bag";
  // Colour 1's buff has first value 30: three cells show 0.90%, colour 2's (35) one cell 0.35%.
  EXPECT_EQ(mosaic->getValueLabel(0)->getString(), "0.90%");
  EXPECT_EQ(mosaic->getValueLabel(1)->getString(), "0.35%");
  EXPECT_EQ(mosaic->getValueLabel(2)->getString(), "0");
  // The two getters count differently: getCountLabel takes the colour number, from 1, while
  // getValueLabel takes the row, from 0. Colour 1 is therefore count label 1 and value label 0.
  EXPECT_EQ(mosaic->getCountLabel(1)->getString(), "3");
  EXPECT_EQ(mosaic->getCountLabel(2)->getString(), "1");
  EXPECT_EQ(static_cast<cocos2d::Label*>(driver.findNode("TetrisMosaicLevel"))->getString(), "Lv0");
  ASSERT_NE(mosaic->getPuzzleNode(), nullptr);
  EXPECT_EQ(mosaic->getPuzzleNode()->getBlockNodes().size(), 1u);
}

// The mosaic's three guide steps follow the bag's step whatever their own flags, each started by
// the end of the one before; without the bag step's flag the event runs nothing.
TEST_F(RuneScreen, TheBagsGuideEventRunsTheThreeMosaicStepsWhateverTheirFlags)
{
  std::vector<std::pair<int, Vec2>> steps;
  // Stands in for the real guide: it notes the step and its point, then ends the step at once.
  // Each end starts the next step, so the whole chain has run by the time send() returns.
  GuideHooks::setFinishingGuide([&steps](int id, const Vec2& at, std::function<void()> finished) {
    steps.emplace_back(id, at);
    if (finished) finished();
  });
  const int flags[] = {1000082, 1000083, 1000084, 1000085};
  // All four flags start cleared, so that the first event meets a bag step that has not been
  // shown, whatever ran before.
  for (int id : flags) DataController::setIsFinishGuide(id, false);
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  ASSERT_NE(mosaic, nullptr);
  const auto send = [] { cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TetrisBagNode::kGuideEvent); };
  send();
  EXPECT_TRUE(steps.empty()) << "the bag's step has not been shown";
  // An interrupted chain: 1000083 was shown before, 1000084 and 1000085 not.
  DataController::setIsFinishGuide(1000082, true);
  // The first mosaic step counts as shown already, yet it is expected again below. A chain that
  // skipped finished steps would start at 1000084 and fail the comparison.
  DataController::setIsFinishGuide(1000083, true);
  send();
  // The expected points are given in the panel's space and converted to world space, so they hold
  // wherever the panel stands in the window.
  cocos2d::Sprite* panel = mosaic->getPanel();
  const std::vector<std::pair<int, Vec2>> expected = {{1000083, panel->convertToWorldSpace(Vec2(110, 180))},
                                                      {1000084, panel->convertToWorldSpace(Vec2(70, 55))},
                                                      {1000085, panel->convertToWorldSpace(Vec2(167, 50))}};
  EXPECT_EQ(steps, expected);
  // The hook refers to the local vector steps, so it is taken out once the last event has been
  // sent; the flags are put back to unfinished as well.
  GuideHooks::setFinishingGuide({});
  for (int id : flags) DataController::setIsFinishGuide(id, false);
}

// The drop-down lists the unequipped drawings by rarity, then by id, both descending.
TEST_F(RuneScreen, TheDropDownListsEqualRaritiesByIdDescending)
{
  // These three are activated but not equipped, which is what puts them into the list; the
  // equipped kOrdinary serves as the counterexample at the end.
  for (int id : {kBought, kRare5, 8000304}) drawings()->activateDrawing(drawings()->getDrawing(id));
  TetrisLayer* layer = open();
  ASSERT_NE(page<TetrisMosaicNode>(layer), nullptr);
  // The entry sits inside its row, so the row's height is read from the entry's parent. An id that
  // is not listed gives -1, which the last check uses as the sign of absence; the check that
  // kBought is above 0 rules that value out before the differences are taken.
  const auto rowOf = [this](int id) {
    cocos2d::Node* entry = driver.findNode("TetrisMosaicEntry" + std::to_string(id));
    return entry ? entry->getParent()->getPositionY() : -1.0f;
  };
  // Rows run down 38 points a step: 8000304 and 8000303 (rarity 5), then 8000302 (rarity 2).
  ASSERT_GT(rowOf(kBought), 0);
  EXPECT_FLOAT_EQ(rowOf(8000304) - rowOf(kRare5), 38);
  EXPECT_FLOAT_EQ(rowOf(kRare5) - rowOf(kBought), 38);
  EXPECT_LT(rowOf(kOrdinary), 0) << "the equipped drawing is not listed";
}

TEST_F(RuneScreen, DraggingABlockMovesItOrTakesItOffTheBoard)
{
  TetrisData* square = block(kSquare, {2});
  TetrisData* single = block(kSingle, {4});
  // The square covers (1, 1) to (2, 2) and the single covers (4, 1). Column 3 is left free, so
  // there is room for one step to the right and no more.
  ASSERT_TRUE(drawings()->placeTetris(square, 1, 1));
  ASSERT_TRUE(drawings()->placeTetris(single, 4, 1));
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  // Counting begins after the two placements, so they do not show up in the figures below.
  RefreshCount refreshes;
  // A move from (1, 1) to (2, 1) needs columns 2 and 3. Cells (2, 1) and (2, 2) are still the
  // square's own, so the fit must be tested with the moved block's cells counted as free.
  drag(cellPoint(mosaic->getPuzzleNode(), 1, 1), cellPoint(mosaic->getPuzzleNode(), 2, 1));
  EXPECT_EQ(cellsOf(square), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}))
      << "one cell right, overlapping only its own cells";
  // A successful move sends one refresh, not one for lifting the block and another for laying it.
  EXPECT_EQ(refreshes.count, 1);
  // One cell more to the right would cover the single at (4, 1): the block goes back to the bag.
  drag(cellPoint(mosaic->getPuzzleNode(), 2, 1), cellPoint(mosaic->getPuzzleNode(), 3, 1));
  EXPECT_TRUE(cellsOf(square).empty());
  // Drawing 0 is what the block's record holds once it lies on no board. The cells and the stored
  // drawing must change together, so both are checked.
  EXPECT_EQ(storedDrawingOf(square), 0);
  EXPECT_EQ(cellsOf(single), (std::vector<std::pair<int, int>>{{4, 1}}));
  // Off the board's edge: back to the bag as well.
  drag(cellPoint(mosaic->getPuzzleNode(), 4, 1), cellPoint(mosaic->getPuzzleNode(), 4, 1) + Vec2(0, -60));
  EXPECT_TRUE(cellsOf(single).empty());
  // A touch on an empty cell selects nothing and sends nothing.
  const int sent = refreshes.count;
  // The total is compared with the one taken just before, because the two drags back to the bag
  // may have added refreshes of their own.
  drag(cellPoint(mosaic->getPuzzleNode(), 5, 5), cellPoint(mosaic->getPuzzleNode(), 4, 4));
  EXPECT_EQ(refreshes.count, sent);
}

TEST_F(RuneScreen, SynthesisSlotsFollowThePicksOfOneRarity)
{
  // The second figure is the diamond balance, the one that diamonds() reads at the end.
  setBalances(0, 100, 0, 0);
  TetrisData* hook = block(kHook, {1});  // rate 1: the line shows 0 %
  TetrisData* a = block(kSingle, {1});
  TetrisData* b = block(kSingle, {2});
  TetrisData* bar = block(kBar, {3});
  TetrisLayer* layer = open();
  ASSERT_TRUE(press("TetrisTab2"));
  TetrisSynthesisNode* synthesis = page<TetrisSynthesisNode>(layer);
  ASSERT_NE(synthesis, nullptr);
  TetrisBagNode* bag = synthesis->getBagNode();
  tapAt(tilePoint(tileOf(bag, hook)));
  // blockIn counts slots from 0, while the messages in this test call the same slot number 1.
  EXPECT_EQ(synthesis->blockIn(0), hook);
  // The first pick fixes the rarity for the other slots. The bar is then both covered and refused,
  // and the two are checked apart because a covered tile can still be tapped.
  EXPECT_FALSE(tileOf(bag, bar)->isAvailable()) << "another rarity is covered";
  tapAt(tilePoint(tileOf(bag, bar)));
  EXPECT_EQ(synthesis->blockIn(1), nullptr) << "another rarity is refused";
  EXPECT_TRUE(synthesis->getRateLine()->isVisible());
  // Rates are parts of 10000, so 10000 is certain and 1 is 0.01 %, which the line shows as 0.
  EXPECT_EQ(synthesis->getRateLine()->getString(), SafeFormat::fill(text(5193167), {"0"})) << "1 of 10000 rounds to 0";
  EXPECT_TRUE(synthesis->getCostGroup()->isVisible());
  // The button stays enabled with one slot filled, so press() succeeds; the unchanged count of
  // four blocks shows that nothing was consumed or made.
  ASSERT_TRUE(press("TetrisSynthesisButton"));
  EXPECT_EQ(tetris()->getAllTetris().size(), 4u) << "two slots are empty";
  tapAt(tilePoint(tileOf(bag, a)));
  tapAt(tilePoint(tileOf(bag, b)));
  EXPECT_EQ(synthesis->blockIn(2), b);
  // Taking the first block out leaves a gap: a stays in slot 1 and b does not move up. The next
  // pick then goes into the lowest empty slot, not after the last one filled.
  tapAt(tilePoint(tileOf(bag, hook)));
  EXPECT_EQ(synthesis->blockIn(0), nullptr) << "deselected";
  EXPECT_EQ(synthesis->blockIn(1), a);
  EXPECT_TRUE(synthesis->getRateLine()->isVisible()) << "the lines keep what they showed";
  tapAt(tilePoint(tileOf(bag, hook)));
  EXPECT_EQ(synthesis->blockIn(0), hook) << "the next pick fills slot 1 again";
  // The picture must be taken here, with three slots filled, because the synthesis that follows
  // empties them.
  test_support::checkShot(driver, "synthesis_picked", "en", 10, readable());
  ASSERT_TRUE(press("TetrisSynthesisButton"));
  // 100 less the charge of 5, the cost that goes with a hook.
  EXPECT_EQ(diamonds(), 95);
  EXPECT_TRUE(shown<TetrisAwardTipsLayer>());
  EXPECT_EQ(synthesis->blockIn(0), nullptr) << "the slots empty after a synthesis";
}

// A certain synthesis hides the rate line and lifts the cost 17 points above it (44 otherwise).
TEST_F(RuneScreen, ACertainSynthesisHidesTheRateAndSetsTheCostLower)
{
  TetrisData* certain = block(kSingle, {1});
  // A cost of its own, different from the hook's 5, so the label can be traced to this very block.
  certain->consumptionQuantity = 7;
  TetrisData* doubtful = block(kHook, {2});  // rate 1, cost 5
  TetrisLayer* layer = open();
  ASSERT_TRUE(press("TetrisTab2"));
  TetrisSynthesisNode* synthesis = page<TetrisSynthesisNode>(layer);
  ASSERT_NE(synthesis, nullptr);
  TetrisBagNode* bag = synthesis->getBagNode();
  tapAt(tilePoint(tileOf(bag, certain)));
  ASSERT_EQ(synthesis->blockIn(0), certain);
  cocos2d::Label* rate = synthesis->getRateLine();
  cocos2d::Node* cost = synthesis->getCostGroup();
  EXPECT_FALSE(rate->isVisible()) << "a rate of 10000";
  EXPECT_TRUE(cost->isVisible());
  EXPECT_EQ(static_cast<cocos2d::Label*>(cost->getChildByName("diamondLabel"))->getString(), "7");
  // The hidden rate line still serves as the reference point: the cost group is placed relative to
  // it in both cases, 17 points up without the line and 44 points up with it.
  EXPECT_EQ(cost->getPosition(), rate->getPosition() + Vec2(0, 17));
  // The certain block is taken out first, so that the doubtful one lands in slot 0. Both are of
  // one rarity, as the picks in the test before show, so otherwise it would go into the next slot.
  tapAt(tilePoint(tileOf(bag, certain)));
  tapAt(tilePoint(tileOf(bag, doubtful)));
  ASSERT_EQ(synthesis->blockIn(0), doubtful);
  EXPECT_TRUE(rate->isVisible());
  EXPECT_EQ(cost->getPosition(), rate->getPosition() + Vec2(0, 44));
}

TEST_F(RuneScreen, TheDrawingCardsSellALockedDrawingAndKeepTheSelection)
{
  // Exactly the price of kBought: the purchase must be allowed at equality and leave a balance of
  // 0.
  setBalances(0, 100, 0, 0);
  TetrisLayer* layer = open();
  ASSERT_TRUE(press("TetrisTab3"));
  TetrisDrawingDetailsNode* details = page<TetrisDrawingDetailsNode>(layer);
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->getCards().size(), 4u) << "the race drawing shows for race 7 only";
  EXPECT_EQ(details->getCardList()->getContentSize().height, 262) << "134 is raised to the view's height";
  // The height is 8 + 120 for each row after the first + 120 + 6, with four cards to a row. Nine
  // cards make three rows: 8 + 240 + 120 + 6 = 374. Five make two: 8 + 120 + 120 + 6 = 254. The
  // four cards above make one, 134, which is under the view's 262. The function returns the height
  // before it is raised to the view.
  EXPECT_EQ(TetrisDrawingDetailsNode::cardListHeight(9), 374);
  EXPECT_EQ(TetrisDrawingDetailsNode::cardListHeight(5), 254);
  EXPECT_EQ(details->getValueLabel(0)->getString(), "0.30%") << "one cell of colour 1";
  auto* card = dynamic_cast<TetrisDrawingView*>(driver.findNode("TetrisDetailsCard8000302"));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->getLockCover()->isVisible());
  // The band starts at the card's middle line: a tap in it opens the buying dialog (balance = price).
  const Vec2 band = card->convertToWorldSpace(Vec2(0, 10));
  tapAt(band);
  ASSERT_TRUE(shown<TipsLayer>());
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(drawings()->getDrawing(kBought)->isActivation, 1);
  // Buying rebuilds the grid with new card nodes, so the old pointer must not be used again and
  // the card is looked up by name.
  card = dynamic_cast<TetrisDrawingView*>(driver.findNode("TetrisDetailsCard8000302"));
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->getLockCover()->isVisible()) << "the grid was rebuilt";
  // Neither the purchase nor the rebuild moves the selection: the drawing chosen when the page
  // opened is still selected, not the one just bought.
  EXPECT_TRUE(dynamic_cast<TetrisDrawingView*>(driver.findNode("TetrisDetailsCard8000301"))->isSelected());
}

// The mosaic's attribute rows stand 33 points apart from 95 below the panel's top, their attribute
// icons at their own size; the details page's icons too, its note wrapping at 168 and each talent
// description at its paper's width less 14, in the labels' own units.
TEST_F(RuneScreen, TheAttributeRowsAndTheDetailsTextsStandAtTheirStatedPlacesAndWidths)
{
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  ASSERT_NE(mosaic, nullptr);
  // Positions are measured up from the panel's foot, so distances from the top are taken off its
  // height. The four rows come to 95, 128, 161 and 194 points below the top.
  const float top = mosaic->getPanel()->getContentSize().height;
  int icons = 0;
  for (int row = 0; row < 4; ++row) {
    EXPECT_FLOAT_EQ(mosaic->getValueLabel(row)->getPositionY(), top - 95 - 33.0f * static_cast<float>(row)) << row;
    // A colour without a buff has no icon, so a missing one is passed over. The count keeps the
    // loop from succeeding without having checked a single icon.
    if (cocos2d::Node* icon = driver.findNode("TetrisMosaicAttribute" + std::to_string(row + 1))) {
      ++icons;
      EXPECT_FLOAT_EQ(icon->getScale(), 1.0f) << row;
      EXPECT_FLOAT_EQ(icon->getPositionY(), mosaic->getValueLabel(row)->getPositionY()) << row;
    }
  }
  EXPECT_GT(icons, 0) << "the fixture's drawing has a buffed colour";

  ASSERT_TRUE(press("TetrisTab3"));
  TetrisDrawingDetailsNode* details = page<TetrisDrawingDetailsNode>(layer);
  ASSERT_NE(details, nullptr);
  for (int row = 0; row < 4; ++row) {
    EXPECT_FLOAT_EQ(details->getAttributeIcon(row)->getScale(), 1.0f) << row;
    cocos2d::Label* value = details->getValueLabel(row);
    // Here the rows hang from the top of the label's own parent, at 58, 91, 124 and 157 points
    // below it.
    EXPECT_FLOAT_EQ(value->getPositionY(), value->getParent()->getContentSize().height - 58 - 33.0f * static_cast<float>(row)) << row;
  }
  auto* note = dynamic_cast<cocos2d::Label*>(driver.findNode("TetrisDetailsNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_FLOAT_EQ(note->getMaxLineWidth(), 168);
  auto* description = dynamic_cast<cocos2d::Label*>(driver.findNode("TetrisTalentDescription"));
  ASSERT_NE(description, nullptr);
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), description->getParent()->getContentSize().width - 14);
  // Talent row k's paper hangs centred 82 k + 41 below the list's top, one point in from its left.
  cocos2d::Node* rows = description->getParent()->getParent();
  int papers = 0;
  for (cocos2d::Node* paper : rows->getChildren()) {
    // The list holds other children besides the papers. Only nodes with a description count, so
    // papers is the talent row's number k: the first stands at -41, the second at -123.
    if (!paper->getChildByName("TetrisTalentDescription")) continue;
    EXPECT_EQ(paper->getPosition(), Vec2(paper->getContentSize().width / 2 + 1, -82.0f * static_cast<float>(papers) - 41)) << papers;
    ++papers;
  }
  // With a single paper the distance of 82 points between rows would not have been tested.
  EXPECT_GT(papers, 1);
}

// The drawing list opens from its box; a touch elsewhere closes it when it travels under 10 points,
// and a drag of 10 leaves it open.
TEST_F(RuneScreen, TheDrawingListClosesOnATapElsewhereButNotOnADrag)
{
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  ASSERT_NE(mosaic, nullptr);
  cocos2d::Node* box = driver.findNode("TetrisMosaicSelectBox");
  ASSERT_NE(box, nullptr);
  tapAt(box->convertToWorldSpace(Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2)));
  ASSERT_TRUE(mosaic->getDropDown()->isVisible());
  // Just above the panel, over the list's box: clear of the list, the board and the bag.
  const Vec2 elsewhere = mosaic->getPanel()->convertToWorldSpace(Vec2(100, mosaic->getPanel()->getContentSize().height + 10));
  const auto touchTravelling = [&](float travel) {
    driver.touchDown(elsewhere);
    driver.step(1);
    driver.touchMove(elsewhere + Vec2(0, travel));
    driver.step(1);
    driver.touchUp(elsewhere + Vec2(0, travel));
    driver.step(1);
  };
  // The drag comes first because it must leave the list open; the tap closes it, and after that
  // there would be nothing left to test.
  touchTravelling(10);
  EXPECT_TRUE(mosaic->getDropDown()->isVisible()) << "a drag";
  touchTravelling(9);
  EXPECT_FALSE(mosaic->getDropDown()->isVisible()) << "a tap";
}

TEST_F(RuneScreen, TheDetailsGridHasFourCardsARowAndOpensScrolledToItsTop)
{
  // Five more drawings for nine cards; 8000501 (rarity 7, two colour buffs, a relic reward: a tap
  // selects it) sorts right after the owned 8000301.
  cocos2d::ValueMap table = fixtureDrawings();
  for (int id = 8000501; id <= 8000505; ++id) table[std::to_string(id)] = drawingEntry(id == 8000501 ? 7 : 1, 1, 10);
  table["8000501"].asValueMap()["blockBuffId"] = cocos2d::Value("5941711;5941712");
  // The new table takes effect through loadData(), and both calls must come before the screen is
  // opened, since the page builds its cards from the loaded drawings.
  drawings()->setDrawingPlist(table);
  drawings()->loadData();
  TetrisLayer* layer = open();
  ASSERT_TRUE(press("TetrisTab3"));
  TetrisDrawingDetailsNode* details = page<TetrisDrawingDetailsNode>(layer);
  ASSERT_NE(details, nullptr);
  const auto& cards = details->getCards();
  ASSERT_EQ(cards.size(), 9u);
  // Four cards to a row, 120 points apart both ways, with rows running down. Card 5 is column 1 of
  // row 1 and stands at (241, -120); card 8 starts the third row at (121, -240).
  for (size_t n = 0; n < cards.size(); ++n) {
    EXPECT_EQ(cards[n]->getPosition(), Vec2(121 + 120.0f * static_cast<float>(n % 4), -120.0f * static_cast<float>(n / 4)))
        << "card " << n;
  }
  // 8 + 120 x 2 + 120 + 6 = 374 points over a 262-point view: offset 262 - 374 shows the first row.
  EXPECT_EQ(details->getCardList()->getContentSize().height, 374);
  // A scroll view's offset is that of its content's lower left corner. Offset 0 would show the
  // last row, so the list has to open at -112 to show the first.
  EXPECT_EQ(details->getCardList()->getContentOffset().y, 262 - 374);
  // Three talent rows: 2 + 82 x 3 = 248, raised to the 258-point view.
  EXPECT_EQ(details->getTalentList()->getContentSize().height, 258);
  EXPECT_EQ(details->getValueLabel(3)->getString(), "0.45%") << "colour 4's buff, first value 45";
  ASSERT_EQ(cards[1]->getDrawing()->drawingId, 8000501);
  tapAt(cards[1]->convertToWorldSpace(Vec2(0, 10)));
  EXPECT_EQ(details->getSelected()->drawingId, 8000501);
  // Rows 0 and 1 are the two colours 8000501 buffs. Row 3 falls from 0.45% to 0, which proves that
  // the figures of the drawing selected before are cleared and not merely written over.
  const char* shown[] = {"0.30%", "0.35%", "0", "0"};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(details->getValueLabel(row)->getString(), shown[row]) << row;
  EXPECT_TRUE(details->getCards()[1]->isSelected());
  EXPECT_FALSE(details->getCards()[0]->isSelected());
}

TEST_F(RuneScreen, AnAttributeIconShowsItsBubbleWhileTheFingerStaysDown)
{
  TetrisLayer* layer = open();
  ASSERT_TRUE(press("TetrisTab3"));
  TetrisDrawingDetailsNode* details = page<TetrisDrawingDetailsNode>(layer);
  ASSERT_NE(details, nullptr);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    cocos2d::Sprite* icon = details->getAttributeIcon(row);
    // One point in from the icon's lower left corner, so the touch tests the edge of the box; the
    // touch further down, two points left of that corner, must miss it.
    const Vec2 at = icon->convertToWorldSpace(Vec2(1, 1));
    driver.touchDown(at);
    driver.step(1);
    cocos2d::Node* bubble = driver.findNode("TetrisDetailsBubble");
    ASSERT_NE(bubble, nullptr);
    // The bubble follows the finger and not the icon: it stands 35 points above the touched point,
    // worked out in its parent's space. The comparison allows 0.01 for rounding in the
    // conversions.
    const Vec2 expected = bubble->getParent()->convertToNodeSpace(at) + Vec2(0, 35);
    EXPECT_NEAR(bubble->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(bubble->getPositionY(), expected.y, 0.01);
    EXPECT_EQ(bubble->getLocalZOrder(), 999);
    driver.touchUp(at);
    driver.step(1);
    EXPECT_EQ(driver.findNode("TetrisDetailsBubble"), nullptr);
  }
  // Just left of the first icon's box: no bubble.
  const Vec2 beside = details->getAttributeIcon(0)->convertToWorldSpace(Vec2(-2, 1));
  driver.touchDown(beside);
  driver.step(1);
  EXPECT_EQ(driver.findNode("TetrisDetailsBubble"), nullptr);
  driver.touchUp(beside);
  driver.step(1);
}

TEST_F(RuneScreen, TheTalentSheetShowsTheReachedAndTheNextLevel)
{
  struct Case {
    int level;
    const char* state;  // text id of the state, empty for none
    bool next;
  };
  for (const Case& c : {Case{0, "5193172", true}, Case{2, "5193173", true}, Case{3, "5193173", false}}) {
    SCOPED_TRACE(c.level);
    // A copy, so that the level set here does not change the drawing the manager holds.
    DrawingData drawing = *board();
    drawing.talentLevel = c.level;
    TetrisTalentLayer* sheet = TetrisTalentLayer::create(&drawing);
    // The closing tap takes the sheet out of its parent, which would otherwise free it. Holding a
    // reference keeps getParent() readable afterwards, and release() gives it back.
    sheet->retain();
    scene->addChild(sheet);
    // Level 0 means that nothing has been reached yet; the sheet then shows level 1 and marks it
    // as not reached.
    const int shownLevel = c.level > 0 ? c.level : 1;
    auto* title = static_cast<cocos2d::Label*>(sheet->getPaper()->getChildByName("TetrisTalentTitle"));
    EXPECT_EQ(title->getString(), SafeFormat::fill(text(5193174), {std::to_string(shownLevel)}));
    auto* state = static_cast<cocos2d::Label*>(sheet->getPaper()->getChildByName("TetrisTalentState"));
    EXPECT_EQ(state->getString(), text(std::atoi(c.state)));
    EXPECT_EQ(state->getColor(), c.level > 0 ? cocos2d::Color3B(61, 148, 9) : cocos2d::Color3B(204, 51, 0));
    // The next level's title and the top level's note exclude each other, so each of the three
    // levels must show one of them and not the other.
    EXPECT_EQ(sheet->getPaper()->getChildByName("TetrisTalentNextTitle") != nullptr, c.next);
    EXPECT_EQ(sheet->getPaper()->getChildByName("TetrisTalentTop") != nullptr, !c.next);
    const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
    // Half of the paper's 520 points is 260: a tap 259 from the middle hits the paper and one 261
    // away misses it.
    tapAt(Vec2(win.width / 2 - 259, win.height / 2));
    EXPECT_NE(sheet->getParent(), nullptr) << "inside the paper's 520 points";
    tapAt(Vec2(win.width / 2 - 261, win.height / 2));
    EXPECT_EQ(sheet->getParent(), nullptr);
    sheet->release();
  }
}

// A card of its own in the scene at (300, 300), counting the taps that reach its callback and the
// click sounds.
class RuneCard : public RuneScreen {
 protected:
  void SetUp() override
  {
    // The base fixture is set up first, then the two hooks that write into this object. TearDown
    // goes the opposite way and empties the hooks before the base is torn down, so that none is
    // left pointing at a finished test.
    RuneScreen::SetUp();
    SoundController::setRequestListener([this](int sound) {
      if (sound == runeframes::kClickSound) ++clicks;
    });
    // Notes the requested shop page in place of opening a shop, so a test can read which page a
    // confirmed dialog led to.
    IapShopPresenter::setOpener([this](int tab, int, const IapShopPresenter::CloseCallback&) { shopTabs.push_back(tab); });
  }
  void TearDown() override
  {
    IapShopPresenter::setOpener({});
    SoundController::setRequestListener({});
    RuneScreen::TearDown();
  }
  TetrisDrawingView* card(DrawingData* drawing, bool withCallback = true,
                          cocos2d::extension::ScrollView* clip = nullptr)
  {
    TetrisDrawingView::TapCallback onTap;
    // Without a callback onTap stays an empty function, the state in which a card must not claim
    // touches.
    if (withCallback) onTap = [this](TetrisDrawingView*) { ++taps; };
    TetrisDrawingView* made = TetrisDrawingView::create(drawing, onTap, clip);
    made->setPosition(300, 300);
    scene->addChild(made);
    driver.step(1);
    return made;
  }
  // A touch at a point of the card's picture (its origin is the picture's centre) that moves by
  // travel points to the right before it ends.
  void touch(TetrisDrawingView* on, const Vec2& local, float travel = 0)
  {
    const Vec2 start = on->convertToWorldSpace(local);
    driver.touchDown(start);
    driver.step(1);
    // With no travel no move event is sent at all, so a plain tap is a press and a release at the
    // same point.
    if (travel > 0) {
      driver.touchMove(start + Vec2(travel, 0));
      driver.step(1);
    }
    driver.touchUp(start + Vec2(travel, 0));
    driver.step(1);
  }
  // The text of the dialog on the scene, or "" without one.
  std::string dialogText() const
  {
    // Searches the scene's direct children, where a card's dialog is added, and returns the text
    // of the first one found.
    for (cocos2d::Node* child : scene->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) return tips->content;
    }
    return "";
  }
  int taps = 0;
  int clicks = 0;
  std::vector<int> shopTabs;
};

TEST_F(RuneCard, ATapCountsInTheBandFromTheMiddleLineUpAndOnlyUnderTenPointsOfTravel)
{
  TetrisDrawingView* owned = card(drawings()->getDrawing(kOrdinary));
  ASSERT_NE(owned->getDrawing()->isActivation, 0);
  struct Case {
    Vec2 at;  // on the picture, its centre the origin; the picture is 110 points square
    float travel;
    int taps;
    int clicks;
  };
  // The picture reaches 55 points from its centre, so x = 54 is on the card and x = 56 is not. The
  // band runs from y = 0 to 30. A tap elsewhere on the card still clicks but does not reach the
  // callback. Travel of 9.9 points is still a tap, while 10 gives neither a click nor a callback.
  const Case cases[] = {
      {Vec2(0, 1), 0, 1, 1},     {Vec2(-54, 29), 0, 1, 1}, {Vec2(54, 15), 0, 1, 1},
      {Vec2(0, -1), 0, 0, 1},    // on the card, under the band
      {Vec2(0, 31), 0, 0, 1},    // on the card, over the 30-point band
      {Vec2(0, -54), 0, 0, 1},   {Vec2(56, 10), 0, 0, 0},  // right of the card
      {Vec2(0, 10), 9.9f, 1, 1}, {Vec2(0, 10), 10, 0, 0},  // a drag of the list
      {Vec2(0, -20), 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " travel " << c.travel);
    // One card serves all the cases, so both counts start from 0 for each touch.
    taps = 0;
    clicks = 0;
    touch(owned, c.at, c.travel);
    EXPECT_EQ(taps, c.taps);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(RuneCard, ACardClaimsNoTouchOutsideItsListsViewNorWithoutACallback)
{
  auto* list = cocos2d::extension::ScrollView::create(cocos2d::Size(100, 100));
  list->setPosition(0, 0);
  scene->addChild(list);
  // The card's picture covers 245 to 355 on both axes, well clear of a view that ends at 100.
  TetrisDrawingView* clipped = card(drawings()->getDrawing(kOrdinary), true, list);
  touch(clipped, Vec2(0, 10));
  EXPECT_EQ(taps, 0) << "the card lies outside the 100-point view at the origin";
  EXPECT_EQ(clicks, 0);
  // The view's origin is the list's position in world space: 150 + 100 covers the card's picture.
  auto* holder = cocos2d::Node::create();
  holder->setPosition(150, 150);
  scene->addChild(holder);
  list->removeFromParent();
  list = cocos2d::extension::ScrollView::create(cocos2d::Size(200, 200));
  // In world space the view starts at 150 + 80 = 230 and ends at 430, which covers the touch at
  // (300, 310). Taken from the list's own position alone it would end at 280 and miss it, so this
  // case fails if the parent's place is left out.
  list->setPosition(80, 80);
  holder->addChild(list);
  // The first card was made with the list just removed and stands where the new one will, so it
  // goes before another touch is sent.
  clipped->removeFromParent();
  clipped = card(drawings()->getDrawing(kOrdinary), true, list);
  touch(clipped, Vec2(0, 10));
  EXPECT_EQ(taps, 1);
  clipped->removeFromParent();
  // Without a callback no touch is claimed, not even that of a card sold for diamonds.
  setBalances(0, 500, 0, 0);
  clicks = 0;
  // Locked, and with 500 diamonds affordable at 100: with a callback this tap would open the
  // buying dialog. The missing callback alone explains the silence.
  TetrisDrawingView* mute = card(drawings()->getDrawing(kBought), false);
  touch(mute, Vec2(0, 10));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(dialogText(), "");
}

TEST_F(RuneCard, ALockedCardOpensTheDialogOfItsWayOfUnlockingAndOthersSelect)
{
  DrawingData* forDiamonds = drawings()->getDrawing(kBought);  // 100 diamonds
  ASSERT_EQ(forDiamonds->unlockType, 2);
  ASSERT_EQ(forDiamonds->isActivation, 0);
  // The copies are made while the drawing is still locked. One gets an unlock type that has no
  // dialog, the other counts as owned although its type is still the one sold for diamonds; both
  // must select.
  DrawingData other = *forDiamonds;
  other.unlockType = 4;
  DrawingData ownedForDiamonds = *forDiamonds;
  ownedForDiamonds.isActivation = 1;
  struct Case {
    const char* name;
    DrawingData* drawing;
    int balance;
    std::string dialog;  // "" for a tap that selects
    int shopTab;         // the shop page the confirm opens, 0 for none
  };
  const std::string buying = SafeFormat::fill(text(5193183), {"100"});
  const Case cases[] = {
      {"one diamond short", forDiamonds, 99, text(700028), IapShopPresenter::kDiamondTab},
      {"balance equals price", forDiamonds, 100, buying, 0},
      {"shop drawing", drawings()->getDrawing(8000304), 0, text(5193184), IapShopPresenter::kGiftTab},
      {"relic drawing", drawings()->getDrawing(kRare5), 0, "", 0},
      {"unknown way", &other, 0, "", 0},
      {"owned diamond drawing", &ownedForDiamonds, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.drawing, nullptr);
    setBalances(0, c.balance, 0, 0);
    taps = 0;
    shopTabs.clear();
    TetrisDrawingView* shown = card(c.drawing);
    // The cover depends on activation alone, so a locked drawing shows it even when its tap
    // selects.
    EXPECT_EQ(shown->getLockCover()->isVisible(), c.drawing->isActivation == 0);
    touch(shown, Vec2(0, 10));
    // A tap either selects or opens a dialog, not both.
    EXPECT_EQ(taps, c.dialog.empty() ? 1 : 0);
    EXPECT_EQ(dialogText(), c.dialog);
    if (!c.dialog.empty()) {
      // Only the affordable purchase has the buying text and no shop tab, so it is cancelled. The
      // other dialogs are confirmed to see which shop page opens. In this way the balance stays as
      // it was and the drawing remains locked in every row that has a dialog.
      ASSERT_TRUE(press(c.shopTab || c.dialog != buying ? "ConfirmButton" : "CancelButton"));
      driver.step(2);
      EXPECT_EQ(shopTabs, c.shopTab ? std::vector<int>{c.shopTab} : std::vector<int>{});
      EXPECT_EQ(diamonds(), c.balance) << "nothing is spent";
      EXPECT_EQ(c.drawing->isActivation, 0);
    }
    // The next card is made at the same point, so this one has to go or it could take the touch.
    shown->removeFromParent();
  }
}

TEST_F(RuneCard, BuyingSpendsThePriceOnceAndAnnouncesItOnce)
{
  setBalances(0, 150, 0, 0);
  int announced = 0;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      TetrisDrawingView::kBoughtEvent, [&announced](cocos2d::EventCustom*) { ++announced; });
  TetrisDrawingView* shown = card(drawings()->getDrawing(kBought));
  touch(shown, Vec2(0, 10));
  ASSERT_EQ(dialogText(), SafeFormat::fill(text(5193183), {"100"}));
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  // 150 less the price of 100. A second charge could not pass unnoticed here, nor could a second
  // announcement in the count below.
  EXPECT_EQ(diamonds(), 50);
  EXPECT_EQ(announced, 1);
  EXPECT_NE(drawings()->getDrawing(kBought)->isActivation, 0);
  EXPECT_EQ(dialogText(), "");
  EXPECT_EQ(taps, 0) << "the buying tap does not select";
  // The listener writes to the local counter announced, so it must not outlive this test.
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// Needs no scene or fixture, as qualityFrame only turns a number into a frame name. The cases take
// both ends of the range, 1 and 7, and the values just past them, 0 and 8.
TEST(RuneCardFrame, ARarityOutsideOneToSevenShowsTheFirstFrame)
{
  const std::pair<int, const char*> cases[] = {{0, "box_quality_1.png"}, {1, "box_quality_1.png"},
                                               {2, "box_quality_2.png"}, {7, "box_quality_7.png"},
                                               {8, "box_quality_1.png"}, {-3, "box_quality_1.png"}};
  for (const auto& [rare, frame] : cases) EXPECT_EQ(TetrisDrawingView::qualityFrame(rare), frame) << rare;
}

TEST_F(RuneScreen, TheTalentSheetShowsTheEntriesOfTheShownLevelAndTheNext)
{
  struct Case {
    int level;
    const char* conditions;
    const char* descriptions;
    int shownEntry;  // the entry of the shown level
    bool next;       // whether entry shownEntry + 1 follows as the next level
  };
  // Level n shows entry n - 1, and level 0 shows entry 0 as level 1 does; only the state text
  // tells those two apart. At level 3 of three, entry 2 is the last and nothing follows. With a
  // single entry there is no next level even at level 0.
  const Case cases[] = {
      {0, "5;10;15", "5197111;5197112;5197113", 0, true},  {1, "5;10;15", "5197111;5197112;5197113", 0, true},
      {2, "5;10;15", "5197111;5197112;5197113", 1, true},  {3, "5;10;15", "5197111;5197112;5197113", 2, false},
      {0, "7", "5197112", 0, false},                       {1, "7", "5197112", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.conditions);
    DrawingData drawing = *board();
    drawing.talentLevel = c.level;
    drawing.talentActivationCondition = c.conditions;
    drawing.talentDescription = c.descriptions;
    const auto conditions = split(c.conditions, ';');
    const auto descriptions = split(c.descriptions, ';');
    // The sheet is neither added to the scene nor retained. That is enough because no frame runs
    // before the end of the iteration, so the autoreleased node is still alive while its labels
    // are read.
    TetrisTalentLayer* sheet = TetrisTalentLayer::create(&drawing);
    ASSERT_NE(sheet, nullptr);
    cocos2d::Node* paper = sheet->getPaper();
    // A missing label reads as "(none)", so absence can be compared like a text, and a label that
    // should be there fails with a message instead of a null access.
    const auto textOf = [paper](const char* name) {
      auto* label = dynamic_cast<cocos2d::Label*>(paper->getChildByName(name));
      return label ? label->getString() : std::string("(none)");
    };
    // The two lists are filled in differently: a description entry is itself a text id and is
    // looked up first, while a condition entry goes into its sentence as it stands.
    const auto effect = [&descriptions](int entry) {
      return SafeFormat::fill(text(5193175), {LocalString::getLocalString(descriptions[entry])});
    };
    const auto condition = [&conditions](int entry) { return SafeFormat::fill(text(5193176), {conditions[entry]}); };
    EXPECT_EQ(textOf("TetrisTalentTitle"), SafeFormat::fill(text(5193174), {std::to_string(c.shownEntry + 1)}));
    EXPECT_EQ(textOf("TetrisTalentState"), text(c.level > 0 ? 5193173 : 5193172));
    EXPECT_EQ(textOf("TetrisTalentEffect"), effect(c.shownEntry));
    EXPECT_EQ(textOf("TetrisTalentCondition"), condition(c.shownEntry));
    if (c.next) {
      EXPECT_EQ(textOf("TetrisTalentNextTitle"), SafeFormat::fill(text(5193174), {std::to_string(c.shownEntry + 2)}));
      EXPECT_EQ(textOf("TetrisTalentNextEffect"), effect(c.shownEntry + 1));
      EXPECT_EQ(textOf("TetrisTalentNextCondition"), condition(c.shownEntry + 1));
      EXPECT_EQ(textOf("TetrisTalentTop"), "(none)");
    } else {
      EXPECT_EQ(textOf("TetrisTalentNextTitle"), "(none)");
      EXPECT_EQ(textOf("TetrisTalentTop"), text(5193177));
    }
  }
}

TEST_F(RuneScreen, ADragThatEndsOutsideThePaperLeavesTheTalentSheetOpen)
{
  TetrisTalentLayer* sheet = TetrisTalentLayer::create(board());
  sheet->retain();
  scene->addChild(sheet);
  driver.step(1);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  // 300 points from the middle is past the paper's 260, so the release is outside in both drags.
  // The start is shifted up by the travel and lies outside too, which leaves the distance as the
  // sole difference.
  const Vec2 outside(win.width / 2 - 300, win.height / 2);
  const auto dragBy = [&](float travel) {
    driver.touchDown(outside + Vec2(0, travel));
    driver.step(1);
    driver.touchMove(outside);
    driver.step(1);
    driver.touchUp(outside);
    driver.step(1);
  };
  // The longer drag has to come first, since the shorter one closes the sheet.
  dragBy(10);
  EXPECT_NE(sheet->getParent(), nullptr) << "a move of 10 points is a drag";
  dragBy(9.9f);
  EXPECT_EQ(sheet->getParent(), nullptr) << "under 10 points it is still a tap";
  sheet->release();
}

// The tab row reads tab 1, 2, 4, 3 from the left, 56 points above the panel's foot; the title and
// the help button stand under the panel's top.
TEST_F(RuneScreen, TheTabsTitleAndHelpStandAtTheirPlaces)
{
  open();
  cocos2d::Node* panel = driver.findNode("TetrisPanel");
  ASSERT_NE(panel, nullptr);
  const cocos2d::Size size = panel->getContentSize();
  struct Case {
    int tab;
    float offset;
    const char* pressed;  // its selected and disabled frame
  };
  // The number in a frame's name is not the tab's number: tab 1 uses picture 2, tab 2 picture 1,
  // tab 4 picture 3 and tab 3 picture 4. The offsets are measured from the middle of the panel.
  const Case cases[] = {{1, -196, "ui_runeblock_btn_2_1.png"},
                        {2, -64, "ui_runeblock_btn_1_1.png"},
                        {4, 64, "ui_runeblock_btn_3_1.png"},
                        {3, 196, "ui_runeblock_btn_4_1.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    auto* button = dynamic_cast<cocos2d::MenuItemSprite*>(driver.findNode("TetrisTab" + std::to_string(c.tab)));
    ASSERT_NE(button, nullptr);
    // The place is carried by the button's parent, not by the button itself; the same holds for
    // the help button below.
    EXPECT_EQ(button->getParent()->getPosition(), Vec2(size.width / 2 + c.offset, 56));
    auto* disabled = dynamic_cast<cocos2d::Sprite*>(button->getDisabledImage());
    ASSERT_NE(disabled, nullptr);
    EXPECT_TRUE(disabled->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.pressed)));
  }
  EXPECT_EQ(driver.findNode("TetrisHelp")->getParent()->getPosition(), Vec2(size.width - 52, size.height - 45));
  auto* title = dynamic_cast<cocos2d::Label*>(driver.findNode("TetrisTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), text(5193151));
  EXPECT_EQ(title->getColor(), cocos2d::Color3B(73, 57, 24));
  EXPECT_FLOAT_EQ(title->getScale(), 0.9f);
  ASSERT_TRUE(press("TetrisTab3"));
  // The same label is read after the tab change: the title belongs to the panel and gets a new
  // text, while the page below it is replaced.
  EXPECT_EQ(title->getString(), text(5193153));
}

// A shape without its first cell: the anchor is the smallest x and the smallest y of its cells,
// taken separately, so a move of one cell to the right keeps the shape.
TEST_F(RuneScreen, AShapeWithoutItsFirstCellIsLaidByItsSmallestXAndY)
{
  cocos2d::ValueMap table = fixtureBlocks();
  // The bar separates columns and the comma the cells going up a column. Column 1 is "0,1", so (1,
  // 1) is empty and (1, 2) is filled; column 2 is "1,1", so both of its cells are filled.
  table["5"] = blockType(1, "0,1|1,1", 10000, 0);  // cells (1, 2), (2, 1), (2, 2)
  tetris()->setTetrisPlist(table);
  TetrisData* corner = block(5, {3});
  ASSERT_NE(corner, nullptr);
  ASSERT_TRUE(drawings()->placeTetris(corner, 1, 1));
  ASSERT_EQ(cellsOf(corner), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}}));
  TetrisLayer* layer = open();
  TetrisMosaicNode* mosaic = page<TetrisMosaicNode>(layer);
  ASSERT_NE(mosaic, nullptr);
  RefreshCount refreshes;
  // The anchor is (1, 1), a cell the shape does not fill, and moves to (2, 1). If the first filled
  // cell (1, 2) were taken instead, the shape would land one row too high, at (2, 3), (3, 2) and
  // (3, 3).
  drag(cellPoint(mosaic->getPuzzleNode(), 2, 1), cellPoint(mosaic->getPuzzleNode(), 3, 1));
  EXPECT_EQ(cellsOf(corner), (std::vector<std::pair<int, int>>{{2, 2}, {3, 1}, {3, 2}}));
  EXPECT_EQ(refreshes.count, 1);
}

// The sheet's lines in the paper's space: the reached level's title, state, effect and condition,
// then the next level's; the top level's note; only a tap outside the paper closes it.
TEST_F(RuneScreen, TheTalentSheetsLinesStandAtTheirPlaces)
{
  DrawingData drawing = *board();
  drawing.talentLevel = 1;
  drawing.talentActivationCondition = "5;10;15";
  drawing.talentDescription = "5197111;5197112;5197113";
  TetrisTalentLayer* sheet = TetrisTalentLayer::create(&drawing);
  ASSERT_NE(sheet, nullptr);
  sheet->retain();
  scene->addChild(sheet);
  driver.step(1);
  cocos2d::Node* paper = sheet->getPaper();
  const cocos2d::Size size = paper->getContentSize();
  const auto label = [paper](const char* name) { return dynamic_cast<cocos2d::Label*>(paper->getChildByName(name)); };
  cocos2d::Label* title = label("TetrisTalentTitle");
  cocos2d::Label* state = label("TetrisTalentState");
  ASSERT_TRUE(title && state);
  EXPECT_EQ(title->getPosition(), Vec2(size.width / 2, size.height - 72));
  EXPECT_FLOAT_EQ(title->getScale(), 0.866f);
  EXPECT_EQ(title->getColor(), cocos2d::Color3B(77, 60, 18));
  EXPECT_EQ(state->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(state->getScale(), 0.8f);
  // The state starts 15 points after the title's right end, which depends on the title's scaled
  // width. A title 100 units wide reaches 43.3 points right of the middle, so the state would
  // begin at 58.3.
  EXPECT_FLOAT_EQ(state->getPositionX(), size.width / 2 + title->getContentSize().width * 0.866f / 2 + 15);
  EXPECT_FLOAT_EQ(state->getPositionY(), size.height - 72);
  struct Lines {
    const char* effect;
    const char* condition;
    float top;  // the effect's top from the paper's top
  };
  // The next level's block repeats the first one 181 points lower: 284 against 103 here, and 253
  // against 72 for the titles.
  for (const Lines& l : {Lines{"TetrisTalentEffect", "TetrisTalentCondition", 103},
                         Lines{"TetrisTalentNextEffect", "TetrisTalentNextCondition", 284}}) {
    SCOPED_TRACE(l.effect);
    cocos2d::Label* effect = label(l.effect);
    cocos2d::Label* condition = label(l.condition);
    ASSERT_TRUE(effect && condition);
    EXPECT_EQ(effect->getPosition(), Vec2(112, size.height - l.top));
    EXPECT_EQ(effect->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(effect->getScale(), 0.8f);
    // The width is in the label's units before scaling: 364 at 0.8 is 291.2 points on the paper.
    EXPECT_FLOAT_EQ(effect->getMaxLineWidth(), 364);
    EXPECT_FLOAT_EQ(condition->getPositionX(), 112);
    // The condition hangs 15 points below the effect's scaled foot, so it moves down when the
    // effect wraps. An effect 50 units high takes 40 points and puts the condition 55 below the
    // effect's top.
    EXPECT_FLOAT_EQ(condition->getPositionY(), size.height - l.top - effect->getContentSize().height * 0.8f - 15);
    EXPECT_EQ(condition->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(condition->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(condition->getMaxLineWidth(), 364) << "a long condition wraps inside the paper";
  }
  cocos2d::Label* next = label("TetrisTalentNextTitle");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getPosition(), Vec2(size.width / 2, size.height - 253));
  EXPECT_FLOAT_EQ(next->getScale(), 0.866f);
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_NE(sheet->getParent(), nullptr) << "the back key does not close the sheet";
  sheet->removeFromParent();
  sheet->release();

  // Three entries and level 3: nothing follows, so the sheet shows the note of the top level in
  // place of a next block.
  drawing.talentLevel = 3;
  TetrisTalentLayer* top = TetrisTalentLayer::create(&drawing);
  ASSERT_NE(top, nullptr);
  auto* note = dynamic_cast<cocos2d::Label*>(top->getPaper()->getChildByName("TetrisTalentTop"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->getPosition(), Vec2(size.width / 2, size.height / 2 - 76));
  EXPECT_FLOAT_EQ(note->getScale(), 0.866f);
}

// The award tips: the title 70 points under the banner's top, white; the tiles at 0.9 in a centred
// row 60 above the banner's middle; OK 111 below it, pressed at 1.1 about the same centre; OK
// plays the click and closes the tips.
TEST_F(RuneScreen, TheAwardTipsShowTheirTitleTilesAndButtonAtTheirPlaces)
{
  TetrisData* a = block(kSingle, {1});
  TetrisData* b = block(kBar, {2});
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // An empty title falls back to text 700067, and a given one is shown unchanged.
  for (const std::string& given : {std::string(), std::string("Kept")}) {
    SCOPED_TRACE(given);
    TetrisAwardTipsLayer* tips = TetrisAwardTipsLayer::create({a, b}, given);
    ASSERT_NE(tips, nullptr);
    // OK removes the tips from the scene, so a reference is held until the parent has been
    // checked.
    tips->retain();
    scene->addChild(tips, TetrisManager::kTipsZOrder);
    driver.step(1);
    cocos2d::Node* banner = tips->getChildByName("TetrisAwardBanner");
    ASSERT_NE(banner, nullptr);
    const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
    EXPECT_EQ(banner->getPosition(), Vec2(win.width / 2, win.height / 2));
    const cocos2d::Size size = banner->getContentSize();
    auto* title = dynamic_cast<cocos2d::Label*>(banner->getChildByName("TetrisAwardTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), given.empty() ? text(700067) : given);
    EXPECT_EQ(title->getColor(), cocos2d::Color3B::WHITE);
    EXPECT_EQ(title->getPosition(), Vec2(size.width / 2, size.height - 70));
    std::vector<Vec2> tiles;
    for (cocos2d::Node* child : banner->getChildren()) {
      if (child->getName() != "TetrisAwardTile") continue;
      EXPECT_FLOAT_EQ(child->getScale(), 0.9f);
      tiles.push_back(child->getPosition());
    }
    // In a banner 600 points wide the tiles would stand at (600 - 88) / 2 + 40 = 296 and at 296 +
    // 88 = 384.
    const float first = (size.width - 88) / 2 + 40;
    EXPECT_EQ(tiles, (std::vector<Vec2>{{first, size.height / 2 + 60}, {first + 88, size.height / 2 + 60}}));
    auto* ok = dynamic_cast<cocos2d::MenuItemSprite*>(driver.findNode("TetrisAwardOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Vec2(size.width / 2, size.height / 2 - 111));
    // The menu sits at the banner's origin, so the button's own position is already in the
    // banner's space.
    EXPECT_EQ(ok->getParent()->getPosition(), Vec2::ZERO);
    cocos2d::Node* normal = ok->getNormalImage();
    cocos2d::Node* pressedImage = ok->getSelectedImage();
    EXPECT_FLOAT_EQ(pressedImage->getScale(), 1.1f);
    const cocos2d::Size pressedSize = pressedImage->getContentSize();
    // Position plus half the scaled size gives the centre of the enlarged picture. For a picture
    // 100 points wide the position has to be -5, since -5 + 55 = 50 is the centre of the normal
    // one; left at 0 it would grow up and to the right.
    const Vec2 pressedCentre = pressedImage->getPosition() + Vec2(pressedSize.width, pressedSize.height) * (1.1f / 2);
    EXPECT_NEAR(pressedCentre.x, normal->getContentSize().width / 2, 0.01f);
    EXPECT_NEAR(pressedCentre.y, normal->getContentSize().height / 2, 0.01f);
    // Sounds played while the tips were opening are dropped, so the list below holds those of the
    // OK button alone.
    sounds.clear();
    ok->activate();
    driver.step(1);
    EXPECT_EQ(sounds, std::vector<int>{140});
    EXPECT_EQ(tips->getParent(), nullptr);
    tips->release();
  }
  // The listener writes to the local vector sounds and is taken out before that goes away.
  SoundController::setRequestListener({});
}

class RuneScreenLanguages : public RuneScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The locale is set and the loaded texts are dropped before the base fixture is built, so
  // whatever it creates reads its texts in the language under test. TearDown drops them once more,
  // so the next test does not inherit them.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    RuneScreen::SetUp();
  }
  void TearDown() override
  {
    RuneScreen::TearDown();
    LocalString::reset();
  }
  // As a member it is constructed before SetUp and destroyed after TearDown, so it exists for as
  // long as the screen does.
  AppDelegate app;
};

TEST_P(RuneScreenLanguages, EveryPagePassesTheScreenCheck)
{
  // A real content table: the game's own blocks and drawings.
  tetris()->setTetrisPlist(cocos2d::FileUtils::getInstance()->getValueMapFromFile(TetrisManager::kTableFile));
  drawings()->setDrawingPlist(cocos2d::FileUtils::getInstance()->getValueMapFromFile(DrawingManager::kTableFile));
  // Loading must follow setDrawingPlist, because it is what turns the new table into drawings.
  drawings()->loadData();
  for (int type : {7000101, 7000102, 7000201, 7000301, 7000302, 7000401, 7000501}) (void)block(type);
  // One of the seven blocks is laid before the screen opens, so the mosaic is checked with a block
  // on the board and others in the bag.
  ASSERT_TRUE(drawings()->placeTetris(tetris()->getBagTetris(7, 5).back(), 0, 0));
  const std::string code = GetParam().code;
  TetrisLayer* layer = open();
  test_support::checkShot(driver, "mosaic", code, 10, readable());
  (void)layer;
  // Tab 1 is left out because it is open already and its button is disabled. After the loop
  // another tab is current, so pressing it works and brings back the mosaic page with its talent
  // button.
  for (const char* tab : {"TetrisTab2", "TetrisTab4", "TetrisTab3"}) {
    ASSERT_TRUE(press(tab));
    test_support::checkShot(driver, std::string("page_") + tab, code, 10, readable());
  }
  ASSERT_TRUE(press("TetrisTab1"));
  ASSERT_TRUE(press("TetrisMosaicTalent"));
  test_support::checkShot(driver, "talent", code, 10, readable());
}

INSTANTIATE_TEST_SUITE_P(Languages, RuneScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

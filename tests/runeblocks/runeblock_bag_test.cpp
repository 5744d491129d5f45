// The rune-block bag, its tiles, the board's drag markers and the transfer page, driven with the
// mouse: the grid's rows and scroll, the selection limits, the drop-downs and the tap rules.
#include "RuneTestSupport.h"

#include "data/DataController.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisLayer.h"
#include "runeblocks/TetrisMosaicNode.h"
#include "runeblocks/TetrisPuzzleNode.h"
#include "runeblocks/TetrisTransNode.h"
#include "runeblocks/TetrisView.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using namespace runetest;
using cocos2d::Vec2;

namespace {

// Fixture for tests that drive the bag, single tiles, the board and the transfer page inside the
// running scene. Helpers that open or touch something step the driver afterwards, so a test can
// check the result at once. Bags opened by one test stay in the scene unless it removes them, so
// named parts are best searched for under a given bag.
class RuneBagScreen : public RuneTest {
 protected:
  void TearDown() override
  {
    // The filters live in DataController, not in the bag, and a bag opened later starts with them.
    // Left set, a filter of one test would hide tiles in the next. They are put back while the
    // base fixture is still up.
    DataController::setTetrisFilterRareType(TetrisManager::kAllRarities);
    DataController::setTetrisFilterColorType(TetrisManager::kAllColours);
    RuneTest::TearDown();
  }
  // Centres a new bag in the window and runs one frame. An earlier bag is not removed and keeps
  // its node names, so two open bags hold parts of the same name.
  TetrisBagNode* showBag(TETRIS_BAG_TYPE type)
  {
    TetrisBagNode* bag = TetrisBagNode::create(type);
    const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
    bag->setPosition(win.width / 2, win.height / 2);
    scene->addChild(bag);
    driver.step(1);
    return bag;
  }
  static void refresh()
  {
    // Custom events are dispatched synchronously: the listeners have run when this returns, which
    // is why callers read the rebuilt grid without stepping a frame.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TetrisManager::kRefreshEvent);
  }
  // The tile's local origin in world coordinates. It is the centre of the tile's box, not a
  // corner, so it can be tapped directly and offsets from it count from the middle.
  static Vec2 boxOf(TetrisView* tile) { return tile->convertToWorldSpace(Vec2::ZERO); }
  // Matches by the owned id and gives nullptr when the grid does not show the block, because it
  // was filtered out or lies on the board. Tests look the tile up again at each use instead of
  // keeping a pointer across a rebuild.
  static TetrisView* bagTile(TetrisBagNode* bag, const TetrisData* b)
  {
    for (TetrisView* tile : bag->getTiles()) {
      if (tile->getTetrisData()->haveId == b->haveId) return tile;
    }
    return nullptr;
  }
  void tapAt(const Vec2& point)
  {
    driver.tap(point);
    driver.step(1);
  }
  // Press, one move, release, with a frame after each. As there is a single move, the distance the
  // tile sees is exactly the length from one point to the other, which the tap and drag limits
  // depend on.
  void touchAlong(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    driver.step(1);
    driver.touchMove(to);
    driver.step(1);
    driver.touchUp(to);
    driver.step(1);
  }
  // Depth first: a child's own name is checked before its descendants, and the first match wins.
  // The root itself is not tested.
  static cocos2d::Node* findUnder(cocos2d::Node* root, const std::string& name)
  {
    for (cocos2d::Node* child : root->getChildren()) {
      if (child->getName() == name) return child;
      if (cocos2d::Node* found = findUnder(child, name)) return found;
    }
    return nullptr;
  }
  // Activates a menu item by name, under the root when one is given.
  bool pressNamed(cocos2d::Node* root, const std::string& name)
  {
    // The cast turns both a missing node and a node that is no menu item into nullptr, so either
    // gives false.
    auto* item = dynamic_cast<cocos2d::MenuItem*>(root ? findUnder(root, name) : driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    // Activated directly, without a touch, so nothing lying over the item can block it. The true
    // returned below says that the item was found and enabled, not that its action succeeded: the
    // transfer button returns true even when a slot is empty.
    item->activate();
    driver.step(1);
    return true;
  }
  // Whether some label of the running scene shows the text.
  static bool showsText(cocos2d::Node* node, const std::string& words)
  {
    // The whole string must match. Visibility is not looked at, so a label in a hidden node counts
    // too.
    if (auto* label = dynamic_cast<cocos2d::Label*>(node); label && label->getString() == words) return true;
    for (cocos2d::Node* child : node->getChildren()) {
      if (showsText(child, words)) return true;
    }
    return false;
  }
};

TEST_F(RuneBagScreen, TheGridLaysFiveTilesARowRarestFirstAndOpensAtItsTop)
{
  // Ten blocks of rarity 1 are made before the one of rarity 2, so creation order alone would put
  // the bar last. Eleven tiles at five a row need three rows, the last holding one tile.
  std::vector<TetrisData*> singles;
  for (int i = 0; i < 10; ++i) singles.push_back(block(kSingle, {1}));
  TetrisData* bar = block(kBar, {2});
  TetrisBagNode* bag = showBag(TETRIS_BAG_TYPE_MOSAIC);
  ASSERT_EQ(bag->getTiles().size(), 11u);
  // Three rows: 8 + 97 x 3 + 6.
  const float height = 8 + 97 * 3 + 6;
  EXPECT_EQ(bag->getList()->getContentSize(), cocos2d::Size(488, height));
  // The view is 262 high and the content 305, so the offset is -43: the content is pushed down
  // until its top meets the top of the view. An offset of 0 would show the bottom.
  EXPECT_EQ(bag->getList()->getContentOffset(), Vec2(0, 262 - height)) << "the first grid opens at the top";
  EXPECT_EQ(bag->getTiles().front()->getTetrisData(), bar) << "the rarest block comes first";
  for (size_t k = 0; k < bag->getTiles().size(); ++k) {
    // The column is k % 5 and the row k / 5 in whole numbers, counted down from the top. Tile 7 is
    // column 2 of row 1: x = 98 + 97 x 2 = 292, y = 305 - 97 = 208.
    EXPECT_EQ(bag->getTiles()[k]->getPosition(), Vec2(98 + 97.0f * static_cast<float>(k % 5), height - 97.0f * static_cast<float>(k / 5)))
        << k;
  }
  EXPECT_EQ(static_cast<cocos2d::Label*>(driver.findNode("TetrisBagCount"))->getString(), "11/500");

  // Sixteen blocks: four rows. A rebuild keeps an offset that still lies in the content.
  for (int i = 0; i < 5; ++i) singles.push_back(block(kSingle, {1}));
  refresh();
  const float taller = 8 + 97 * 4 + 6;
  ASSERT_EQ(bag->getList()->getContentSize().height, taller);
  // The content is now 402 high, so its top is at offset -140 and this sets -90. That value lies
  // between -140 and 0, so the rebuild has no reason to move it.
  bag->getList()->setContentOffset(Vec2(0, 262 - taller + 50), false);  // scrolled down a little
  refresh();
  EXPECT_EQ(bag->getList()->getContentOffset(), Vec2(0, 262 - taller + 50)) << "kept across a rebuild";
  bag->getList()->setContentOffset(Vec2(0, 262 - taller), false);  // back at the top
  // Five leave the bag: the bottom offset lies outside the shorter content, so the top shows.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(drawings()->placeTetris(singles[static_cast<size_t>(i)], 0, 0));
  // The offset is still -140, but with content 305 high the lowest valid one is -43. Keeping -140
  // would leave the view above the content.
  refresh();
  ASSERT_EQ(bag->getList()->getContentSize().height, height);
  EXPECT_EQ(bag->getList()->getContentOffset(), Vec2(0, 262 - height));
  EXPECT_EQ(static_cast<cocos2d::Label*>(driver.findNode("TetrisBagCount"))->getString(), "11/500");

  // No block passes the filters: an empty grid of the view's height; the count still counts all.
  DataController::setTetrisFilterRareType(3);
  TetrisBagNode* none = showBag(TETRIS_BAG_TYPE_MOSAIC);
  EXPECT_TRUE(none->getTiles().empty());
  EXPECT_EQ(none->getList()->getContentSize(), cocos2d::Size(488, 262));
}

TEST_F(RuneBagScreen, PicksKeepToOneRarityAndToThreeForASynthesisOrTwoForATransfer)
{
  // Four blocks of one rarity are one more than the larger limit, so both cases have a pick to
  // refuse.
  std::vector<TetrisData*> ones;
  for (int i = 0; i < 4; ++i) ones.push_back(block(kSingle, {1}));
  TetrisData* bar = block(kBar, {3});
  struct Case {
    TETRIS_BAG_TYPE type;
    size_t limit;
  };
  for (const Case& c : {Case{TETRIS_BAG_TYPE_SYNTHESIS, 3}, Case{TETRIS_BAG_TYPE_TRANSFER, 2}}) {
    SCOPED_TRACE(c.limit);
    TetrisBagNode* bag = showBag(c.type);
    // Counts the picks by what the player sees, the cancel mark on a tile, not by the bag's own
    // list.
    const auto picked = [&] {
      size_t n = 0;
      for (TetrisView* tile : bag->getTiles()) n += tile->isCancelVisible() ? 1 : 0;
      return n;
    };
    // The selection is called directly, so the rules are tested apart from the touch handling.
    bag->selectView(bagTile(bag, ones[0]));
    EXPECT_FALSE(bagTile(bag, bar)->isAvailable()) << "another rarity is covered";
    EXPECT_TRUE(bagTile(bag, ones[1])->isAvailable());
    bag->selectView(bagTile(bag, bar));
    EXPECT_EQ(picked(), 1u) << "another rarity is refused";
    // Offers three more blocks. With limit 3 the first two are taken and the third refused; with
    // limit 2 only the first is taken.
    for (size_t i = 1; i < ones.size(); ++i) bag->selectView(bagTile(bag, ones[i]));
    EXPECT_EQ(picked(), c.limit) << "picks stop at the page's limit";
    // Picks are offered in index order, so ones[limit] is the first one refused: index 3 for a
    // synthesis, index 2 for a transfer.
    EXPECT_FALSE(bagTile(bag, ones[c.limit])->isCancelVisible());
    // Deselecting one makes room again.
    bag->selectView(bagTile(bag, ones[1]));
    EXPECT_EQ(picked(), c.limit - 1);
    EXPECT_TRUE(bagTile(bag, ones[1])->isAvailable());
    // The block refused above is now accepted, which shows that the refusal came from the full
    // selection and left nothing behind on the tile.
    bag->selectView(bagTile(bag, ones[c.limit]));
    EXPECT_TRUE(bagTile(bag, ones[c.limit])->isCancelVisible());
    bag->removeFromParent();
  }
  // Deselecting the only pick uncovers every tile, the other rarity too.
  TetrisBagNode* bag = showBag(TETRIS_BAG_TYPE_TRANSFER);
  bag->selectView(bagTile(bag, ones[0]));
  ASSERT_FALSE(bagTile(bag, bar)->isAvailable());
  bag->selectView(bagTile(bag, ones[0]));
  for (TetrisView* tile : bag->getTiles()) {
    EXPECT_TRUE(tile->isAvailable());
    EXPECT_FALSE(tile->isCancelVisible());
  }
}

TEST_F(RuneBagScreen, EachBoxTogglesItsOwnDropDownAndATapElsewhereClosesThem)
{
  TetrisData* one = block(kSingle, {1});
  TetrisBagNode* bag = showBag(TETRIS_BAG_TYPE_MOSAIC);
  ASSERT_TRUE(pressNamed(nullptr, "TetrisBagRareBox"));
  EXPECT_TRUE(bag->getRareDropDown()->isVisible());
  EXPECT_FALSE(bag->getColorDropDown()->isVisible()) << "the other box's list does not change";
  ASSERT_TRUE(pressNamed(nullptr, "TetrisBagColorBox"));
  EXPECT_TRUE(bag->getRareDropDown()->isVisible());
  EXPECT_TRUE(bag->getColorDropDown()->isVisible());
  // A drag never closes them; a tap on a tile only closes them.
  const Vec2 tile = boxOf(bagTile(bag, one));
  // Moves 12 points sideways, more than the 10 that still pass for a tap. It starts 30 below the
  // centre, still within the tile's 88-point box.
  touchAlong(tile + Vec2(0, -30), tile + Vec2(0, -30) + Vec2(12, 0));
  EXPECT_TRUE(bag->getRareDropDown()->isVisible());
  tapAt(tile);
  EXPECT_FALSE(bag->getRareDropDown()->isVisible());
  EXPECT_FALSE(bag->getColorDropDown()->isVisible());
  // The stored drawing id 0 stands for a block that lies on no drawing. Reading the save shows
  // that the tap did not place the block behind the closing lists.
  EXPECT_EQ(storedDrawingOf(one), 0) << "the tap that closed the lists laid nothing";

  // Picking an option stores the filter at once, for every bag opened later.
  ASSERT_TRUE(pressNamed(nullptr, "TetrisBagRareBox"));
  // Both drop-downs name their rows the same way, so the search has to start from the rarity list.
  ASSERT_TRUE(pressNamed(bag->getRareDropDown(), "TetrisBagOption2"));
  EXPECT_FALSE(bag->getRareDropDown()->isVisible());
  EXPECT_EQ(DataController::getTetrisFilterRareType(), 2);
  EXPECT_TRUE(bag->getTiles().empty()) << "no block of rarity 2";
  EXPECT_EQ(showBag(TETRIS_BAG_TYPE_TRANSFER)->getRareFilter(), 2);

  // The colour caption: at the swatch's left edge for all colours, 5 right of the shown swatch for one.
  for (int filter : {5, 3}) {
    SCOPED_TRACE(filter);
    // The rarity filter is still 2 from the step above, so these bags have no tiles. The caption
    // and swatch follow the colour filter alone.
    DataController::setTetrisFilterColorType(filter);
    TetrisBagNode* shown = showBag(TETRIS_BAG_TYPE_MOSAIC);
    // Bags opened earlier are still in the scene with parts of the same name; searching from this
    // bag avoids picking up one of theirs.
    auto* swatch = dynamic_cast<cocos2d::Sprite*>(findUnder(shown, "TetrisBagColorSwatch"));
    auto* caption = dynamic_cast<cocos2d::Label*>(findUnder(shown, "TetrisBagColorCaption"));
    ASSERT_NE(swatch, nullptr);
    ASSERT_NE(caption, nullptr);
    const float half = swatch->getContentSize().width / 2;
    EXPECT_EQ(swatch->isVisible(), filter != 5);
    // The swatch is placed by its centre, so half its width gives either edge. With 5 (all
    // colours) it is hidden, and the caption starts where the swatch would have begun.
    EXPECT_FLOAT_EQ(caption->getPositionX(), filter == 5 ? swatch->getPositionX() - half : swatch->getPositionX() + half + 5);
    EXPECT_EQ(caption->getString(), LocalString::getLocalString(filter == 5 ? "5193159" : "5193162"));
  }
}

TEST_F(RuneBagScreen, ATileTakesATapWithinTenPointsAndOnlyWhereItsClipViewShowsIt)
{
  TetrisData* bar = block(kBar, {1, 2, 3});
  int taps = 0;
  TetrisView* tile = TetrisView::create(bar, [&taps](TetrisView*) { ++taps; }, nullptr);
  tile->setPosition(300, 400);
  scene->addChild(tile);
  driver.step(1);
  const Vec2 box = boxOf(tile);
  // The two drags bracket the limit along different axes: 9.9 along x is a tap, exactly 10 along y
  // is not, so the limit itself already counts as a drag.
  touchAlong(box, box + Vec2(9.9f, 0));
  EXPECT_EQ(taps, 1) << "9.9 points is still a tap";
  touchAlong(box, box + Vec2(0, 10));
  EXPECT_EQ(taps, 1) << "10 points is a drag";

  // With a clip view only its visible rectangle takes touches.
  auto* clip = cocos2d::extension::ScrollView::create(cocos2d::Size(100, 100));
  clip->setTouchEnabled(false);  // only its rectangle matters here
  // The rectangle starts 60 points right of and above the box's centre, so the tap point lies
  // outside it.
  clip->setPosition(box + Vec2(60, 60));
  scene->addChild(clip);
  // Placed exactly over the first tile and sharing its counter, so one tap can count twice:
  // neither tile keeps the touch from the other.
  TetrisView* clipped = TetrisView::create(bar, [&taps](TetrisView*) { ++taps; }, clip);
  clipped->setPosition(300, 400);
  scene->addChild(clipped);
  driver.step(1);
  tapAt(box);
  EXPECT_EQ(taps, 2) << "only the unclipped tile";
  // Now the 100 x 100 rectangle has the tap point in its middle. The tile was not rebuilt, so it
  // must read the clip view's place at the time of the touch.
  clip->setPosition(box - Vec2(50, 50));
  tapAt(box);
  EXPECT_EQ(taps, 4) << "both tiles";

  // Rows run along x and columns along y: a bar of three rows lies flat, a post of three columns stands.
  for (const auto& [type, flat] : {std::pair{kBar, true}, std::pair{kPost, false}}) {
    // One colour is enough for three cells, because recolour() repeats the last one given. The
    // tile is not added to the scene: the cells are already laid out by create().
    TetrisView* shown = TetrisView::create(block(type, {1}), nullptr, nullptr);
    const auto& cells = shown->getCellHolder()->getChildren();
    ASSERT_EQ(cells.size(), 3u);
    // The grid of cells is centred on the holder.
    const cocos2d::Size cell = cells.at(0)->getContentSize();
    float left = 1e9f, bottom = 1e9f;
    for (cocos2d::Node* c : cells) {
      left = std::min(left, c->getPositionX());
      bottom = std::min(bottom, c->getPositionY());
    }
    // Cells are placed by their lower left corner in the holder's unscaled units. For 54-point
    // cells the bar starts at x = -81 and y = -27, the post at x = -27 and y = -81.
    EXPECT_FLOAT_EQ(left, -(flat ? 3 : 1) * cell.width / 2) << type;
    EXPECT_FLOAT_EQ(bottom, -(flat ? 1 : 3) * cell.height / 2) << type;
    EXPECT_EQ(cells.at(0)->getPositionY() == cells.at(2)->getPositionY(), flat) << type;
    EXPECT_EQ(cells.at(0)->getPositionX() == cells.at(2)->getPositionX(), !flat) << type;
  }
}

// A block's cells stay inside its tile, 6 points in from the box's sides, at 0.58 or smaller for a
// long block, so tiles a grid step apart never overlap.
TEST_F(RuneBagScreen, ABlockOfUpToFiveCellsIsDrawnInsideItsTile)
{
  // The numbers after the semicolons are colours, and a plain 0 is a gap. The longest side is
  // given by hand, so that the expected scale does not come from the code under test.
  const struct {
    const char* cells;  // rows along x split by '|', the cells of a row along y split by ','
    int longest;
  } shapes[] = {{"1;1", 1},           {"1;1|1;2", 2},         {"1;1|1;2|1;3", 3},        {"1;1|1;2|1;3|1;4", 4},
                {"1;1|1;2|1;3|1;4|1;1", 5}, {"1;1,1;2,1;3,1;4,1;1", 5}, {"1;1,1;2|0,1;3|0,1;4|0,1;1", 4}};
  std::vector<std::unique_ptr<TetrisData>> blocks;
  std::vector<cocos2d::Rect> drawn;
  size_t placed = 0;
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.cells);
    // Built directly, outside the manager and the save, as the fixture table has no blocks this
    // long. The tile is given a bare pointer, so the data must live as long as the tile; the
    // blocks vector keeps it.
    auto data = std::make_unique<TetrisData>();
    data->attributeStr = shape.cells;
    data->blockPosition = shape.cells;
    data->initShape();
    TetrisView* tile = TetrisView::create(data.get(), nullptr, nullptr);
    // Laid out as the bag's grid lays them: five a row, a grid step apart.
    tile->setPosition(100 + TetrisBagNode::kTileStep * static_cast<float>(placed % TetrisBagNode::kColumns),
                      500 - TetrisBagNode::kTileStep * static_cast<float>(placed / TetrisBagNode::kColumns));
    ++placed;
    scene->addChild(tile);
    const float cell = 54;
    const float scale = tile->getCellHolder()->getScale();
    // The box is 88 wide, which leaves 76 between the insets. Two cells would allow 76 / 108 =
    // 0.70 and are held at 0.58; three give 0.469, four 0.352 and five 0.281.
    EXPECT_FLOAT_EQ(scale, std::min(0.58f, (88 - 2 * 6) / (shape.longest * cell)));
    const Vec2 centre = boxOf(tile);
    // A 76-point square about the tile's centre, widened by 0.01 on each side so that float
    // rounding does not fail a cell lying exactly on the edge.
    const cocos2d::Rect inside(centre.x - 44 + 6 - 0.01f, centre.y - 44 + 6 - 0.01f, 76 + 0.02f, 76 + 0.02f);
    cocos2d::Rect cells;
    for (cocos2d::Node* c : tile->getCellHolder()->getChildren()) {
      const Vec2 low = c->getParent()->convertToWorldSpace(c->getPosition());
      // Both corners go through the parent's transform, so the size measured is the cell's size on
      // screen, with the holder's scale applied.
      const Vec2 high = c->getParent()->convertToWorldSpace(c->getPosition() + Vec2(c->getContentSize()));
      const cocos2d::Rect one(low, cocos2d::Size(high - low));
      EXPECT_TRUE(inside.containsPoint(one.origin) && inside.containsPoint(Vec2(one.getMaxX(), one.getMaxY())))
          << "a cell at (" << one.origin.x << "," << one.origin.y << ") leaves its tile";
      // A width of 0 marks the first cell. A union with the empty starting rectangle would stretch
      // the result to the world's origin.
      cells = cells.size.width == 0 ? one : cells.unionWithRect(one);
    }
    // Each tile is compared with those before it, so every pair is checked once. The bounding
    // rectangle is used, so gaps in a shape count as filled.
    for (const cocos2d::Rect& other : drawn) EXPECT_FALSE(other.intersectsRect(cells)) << "two tiles' cells overlap";
    drawn.push_back(cells);
    blocks.push_back(std::move(data));
  }
  driver.step(1);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/long_block_tiles.png");
  // The tiles must go before the blocks vector is destroyed at the end of the test, because the
  // scene outlives it. The loop walks a copy, as removing a child changes the scene's own list.
  const cocos2d::Vector<cocos2d::Node*> children = scene->getChildren();
  for (cocos2d::Node* child : children) {
    if (dynamic_cast<TetrisView*>(child)) child->removeFromParent();
  }
  driver.step(1);
}

// A tap on a tile plays the click before its callback; a drag and a display-only tile play nothing.
TEST_F(RuneBagScreen, ATileTapClicksOnceAndADragOrAMuteTileIsSilent)
{
  TetrisData* single = block(kSingle, {1});
  std::vector<int> sounds;
  // Starts at -1 so that a callback that never ran differs from one that ran before any sound,
  // which would leave 0.
  int soundsAtTap = -1;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  TetrisView* tile = TetrisView::create(single, [&](TetrisView*) { soundsAtTap = static_cast<int>(sounds.size()); }, nullptr);
  tile->setPosition(300, 400);
  scene->addChild(tile);
  TetrisView* mute = TetrisView::create(single, nullptr, nullptr);
  mute->setPosition(500, 400);
  scene->addChild(mute);
  driver.step(1);
  tapAt(boxOf(tile));
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_EQ(soundsAtTap, 1) << "the click comes before the callback";
  sounds.clear();
  // Exactly 10 points, the shortest move that is no longer a tap.
  touchAlong(boxOf(tile), boxOf(tile) + Vec2(10, 0));
  tapAt(boxOf(mute));
  EXPECT_TRUE(sounds.empty());
  // The listener holds a reference to the local vector, so it has to be taken out before the test
  // returns.
  SoundController::setRequestListener({});
}

TEST_F(RuneBagScreen, ADraggedBlockMarksTheCellsItCannotTakeAndRisesAboveTheOthers)
{
  TetrisData* square = block(kSquare, {2});
  TetrisData* single = block(kSingle, {4});
  // The square fills (1, 1) to (2, 2) and the single lies at (4, 1), leaving column 3 free between
  // them.
  ASSERT_TRUE(drawings()->placeTetris(square, 1, 1));
  ASSERT_TRUE(drawings()->placeTetris(single, 4, 1));
  TetrisPuzzleNode* puzzle = TetrisPuzzleNode::create(board());
  puzzle->setPosition(100, 700);
  scene->addChild(puzzle);
  driver.step(1);
  // Board cells count from 1 and are 54 points wide, so cell 1 is centred at 27 and cell 4 at 189.
  const auto cellAt = [puzzle](int x, int y) { return puzzle->convertToWorldSpace(Vec2(54.0f * x - 27, 54.0f * y - 27)); };
  cocos2d::Node* dragged = puzzle->getBlockNodes().at(square->haveId);
  // Outlines: a lone cell draws all four sides, each cell of the square only its two outer ones.
  const auto outline = [](cocos2d::Node* cell) -> ssize_t {
    for (cocos2d::Node* child : cell->getChildren()) {
      if (auto* lines = dynamic_cast<cocos2d::DrawNode*>(child)) return lines->getVertexCount();
    }
    // A cell without an outline gives -1, so the check that the lone count is above 0 fails
    // instead of comparing nothing with nothing.
    return -1;
  };
  const ssize_t lone = outline(puzzle->getBlockNodes().at(single->haveId)->getChildren().at(0));
  ASSERT_GT(lone, 0);
  ASSERT_EQ(lone % 4, 0);
  ASSERT_EQ(dragged->getChildrenCount(), 4u);
  // Each side adds the same number of vertices. A cell in a 2 x 2 square touches two of its own
  // neighbours and draws no line there, hence half the lone cell's count.
  for (cocos2d::Node* cell : dragged->getChildren()) EXPECT_EQ(outline(cell), lone / 2) << cell->getTag();
  const auto marked = [dragged] {
    std::vector<int> tags;
    for (cocos2d::Node* cell : dragged->getChildren()) {
      if (cell->getChildByName("noSp")->isVisible()) tags.push_back(cell->getTag());
    }
    return tags;
  };
  driver.touchDown(cellAt(1, 1));
  driver.step(1);
  EXPECT_EQ(dragged->getLocalZOrder(), 999);
  // Held by its first cell, the square now covers (3, 1) to (4, 2). The tag is row x 100 + cell,
  // so 201 is the cell of row 2 that lies over the single.
  driver.touchMove(cellAt(3, 1));
  driver.step(1);
  EXPECT_EQ(marked(), (std::vector<int>{201})) << "the cell over the single at (4, 1)";
  driver.touchMove(cellAt(2, 1));
  driver.step(1);
  EXPECT_TRUE(marked().empty()) << "over its own and empty cells";
  // 60 points is just over one cell: the first row's centre falls at 27 - 60 = -33, off the board,
  // while the second row's falls at 81 - 60 = 21, inside column 1.
  driver.touchMove(cellAt(1, 1) + Vec2(-60, 0));
  driver.step(1);
  EXPECT_EQ(marked(), (std::vector<int>{101, 102})) << "the cells off the left edge";
  // Brought back over free cells before the release, so that the drop is accepted. Its target
  // overlaps the square's old place at (2, 1) and (2, 2), which must not block it.
  driver.touchMove(cellAt(2, 1));
  driver.step(1);
  driver.touchUp(cellAt(2, 1));
  driver.step(1);
  EXPECT_EQ(cellsOf(square), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
}

// The bag's guide step: 0.05 s after a rebuild with tiles, at the first tile's origin, again after
// every rebuild while any of the four rune-block guide flags is unset; never for an empty grid.
TEST_F(RuneBagScreen, TheGuideStepPointsAtTheFirstTileAfterEveryRebuildUntilAllFourStepsWereShown)
{
  std::vector<std::pair<int, Vec2>> steps;
  // Records each step's id and point. The function passed as third argument is not called, so
  // nothing that would follow a finished step runs here.
  GuideHooks::setFinishingGuide([&steps](int id, const Vec2& at, std::function<void()>) { steps.emplace_back(id, at); });
  const int flags[] = {1000082, 1000083, 1000084, 1000085};
  // Clears all four flags, so the result does not depend on what the save holds.
  for (int id : flags) DataController::setIsFinishGuide(id, false);
  block(kSingle, {1});
  block(kBar, {2});
  TetrisBagNode* bag = showBag(TETRIS_BAG_TYPE_MOSAIC);
  ASSERT_FALSE(bag->getTiles().empty());
  EXPECT_TRUE(steps.empty()) << "not before 0.05 s";
  driver.step(6);
  ASSERT_EQ(steps.size(), 1u) << "one step 0.05 s after the first grid";
  EXPECT_EQ(steps.front().first, 1000082);
  // The bar, of rarity 2, was made last but sorts first, so the point also shows that the step
  // follows the sorted grid.
  EXPECT_EQ(steps.front().second, bag->getTiles().front()->convertToWorldSpace(Vec2::ZERO)) << "the block sorted first";
  refresh();
  driver.step(6);
  EXPECT_EQ(steps.size(), 2u) << "again after a rebuild";
  // The step keeps its id 1000082 even when that flag is set: the four flags decide together
  // whether it is sent, not which id it carries.
  DataController::setIsFinishGuide(1000082, true);
  refresh();
  driver.step(6);
  ASSERT_EQ(steps.size(), 3u) << "its own flag set, the three after it not";
  EXPECT_EQ(steps.back().first, 1000082);
  DataController::setIsFinishGuide(1000082, false);
  for (int id : {1000083, 1000084}) DataController::setIsFinishGuide(id, true);
  refresh();
  driver.step(6);
  EXPECT_EQ(steps.size(), 4u) << "one of the four is still unset";
  DataController::setIsFinishGuide(1000082, true);
  refresh();
  driver.step(6);
  EXPECT_EQ(steps.size(), 5u) << "the last of the four is still unset";
  DataController::setIsFinishGuide(1000085, true);
  refresh();
  driver.step(6);
  EXPECT_EQ(steps.size(), 5u) << "all four were shown";
  // With the flags unset again, the empty grid is the one thing left that can hold the step back.
  for (int id : flags) DataController::setIsFinishGuide(id, false);
  // The fixture has no block of rarity 6. The first bag is still open, but no refresh is sent, so
  // it does not rebuild and adds no step of its own.
  DataController::setTetrisFilterRareType(6);
  TetrisBagNode* none = showBag(TETRIS_BAG_TYPE_MOSAIC);
  driver.step(6);
  EXPECT_TRUE(none->getTiles().empty());
  EXPECT_EQ(steps.size(), 5u) << "no step for an empty grid";
  GuideHooks::setFinishingGuide({});
  for (int id : flags) DataController::setIsFinishGuide(id, false);
}

// The bag's header row and drop-down rows, and the transfer page's slots, marks and button, by
// their stated places.
TEST_F(RuneBagScreen, TheBagAndTheTransferPageLayOutTheirPartsWhereTheyBelong)
{
  TetrisBagNode* bag = showBag(TETRIS_BAG_TYPE_MOSAIC);
  cocos2d::Node* background = bag->getRareDropDown()->getParent();
  const float h = background->getContentSize().height;
  EXPECT_EQ(findUnder(bag, "TetrisBagCount")->getPosition(), Vec2(45, h + 25));
  for (const auto& [name, x] : {std::pair{"TetrisBagRareBox", 215.0f}, std::pair{"TetrisBagColorBox", 413.5f}}) {
    cocos2d::Node* box = findUnder(bag, name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->getParent()->getPosition(), Vec2(x, h + 27)) << name;
    cocos2d::Sprite* list = std::string(name) == "TetrisBagRareBox" ? bag->getRareDropDown() : bag->getColorDropDown();
    // The list hangs from its top edge, which sits 5 points above the box's lower edge, so the two
    // overlap slightly.
    EXPECT_EQ(list->getPosition(), Vec2(x, h + 27 - box->getContentSize().height / 2 + 5)) << name;
    EXPECT_EQ(list->getAnchorPoint(), Vec2(0.5f, 1));
  }
  // Options: rarity rows 25 + 38 (i - 1) below the list's top from x 37; colour rows 28 + 38 (i - 1)
  // from x 52, the last from x 20.
  const auto optionAt = [this](cocos2d::Sprite* list, int row) {
    cocos2d::Node* item = findUnder(list, "TetrisBagOption" + std::to_string(row));
    // The item's parent carries the position. The result is the item's left edge, and its centre
    // measured downwards from the list's top: rarity row 7 gives 25 + 38 x 6 = 253.
    const Vec2 centre = item->getParent()->getPosition();
    return Vec2(centre.x - item->getContentSize().width / 2, list->getContentSize().height - centre.y);
  };
  for (int row : {1, 7}) EXPECT_EQ(optionAt(bag->getRareDropDown(), row), Vec2(37, 25 + 38.0f * (row - 1))) << row;
  for (int row : {1, 4}) EXPECT_EQ(optionAt(bag->getColorDropDown(), row), Vec2(52, 28 + 38.0f * (row - 1))) << row;
  EXPECT_EQ(optionAt(bag->getColorDropDown(), 5), Vec2(20, 28 + 38.0f * 4));
  // The four colours' swatches: x 37, centred 25 + 38 (i - 1) below the list's top.
  for (int colour = 1; colour <= 4; ++colour) {
    cocos2d::SpriteFrame* frame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(runeframes::swatchFrame(colour));
    ASSERT_NE(frame, nullptr) << colour;
    cocos2d::Sprite* swatch = nullptr;
    // The swatches are searched for by the picture they show, since the check needs the one of
    // this colour and not just a sprite in the right place.
    for (cocos2d::Node* child : bag->getColorDropDown()->getChildren()) {
      auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
      if (sprite && sprite->isFrameDisplayed(frame)) swatch = sprite;
    }
    ASSERT_NE(swatch, nullptr) << colour;
    EXPECT_EQ(swatch->getPosition(), Vec2(37, bag->getColorDropDown()->getContentSize().height - (25 + 38.0f * (colour - 1))))
        << colour;
  }

  TetrisLayer* layer = TetrisLayer::create([] {});
  scene->addChild(layer, TetrisLayer::kZOrder);
  driver.step(2);
  ASSERT_TRUE(pressNamed(nullptr, "TetrisTab4"));
  // The tab puts its page into the layer's content, so the page has to be fetched after the press.
  // The cast fails if another tab's page is there.
  auto* page = dynamic_cast<TetrisTransNode*>(layer->getContent()->getChildren().front());
  ASSERT_NE(page, nullptr);
  cocos2d::Node* a = findUnder(page, "TetrisSlot1");
  cocos2d::Node* b = findUnder(page, "TetrisSlot2");
  cocos2d::Node* result = findUnder(page, "TetrisTransResult");
  ASSERT_TRUE(a && b && result);
  const cocos2d::Size paper = a->getParent()->getContentSize();
  const float half = a->getContentSize().width / 2;
  // Slots are placed by their centre: the first one's left edge is 42 from the paper's left side,
  // and the result's right edge 42 from its right side.
  EXPECT_EQ(a->getPosition(), Vec2(42 + half, paper.height / 2 + 9));
  EXPECT_EQ(b->getPosition(), Vec2(paper.width / 2, paper.height / 2 + 9));
  EXPECT_EQ(result->getPosition(), Vec2(paper.width - 42 - half, paper.height / 2 + 9));
  EXPECT_EQ(findUnder(page, "TetrisTransPlus")->getPosition(), (a->getPosition() + b->getPosition()) / 2);
  cocos2d::Node* arrow = findUnder(page, "TetrisTransArrow");
  EXPECT_EQ(arrow->getPosition(), (b->getPosition() + result->getPosition()) / 2);
  EXPECT_FLOAT_EQ(arrow->getScaleX(), -1) << "mirrored";
  cocos2d::Node* header = findUnder(page, "TetrisTransHeader");
  EXPECT_EQ(header->getPosition(), Vec2(paper.width / 2, paper.height - 44));
  EXPECT_EQ(header->getAnchorPoint(), Vec2(0.5f, 1));
  auto* headerLabel = dynamic_cast<cocos2d::Label*>(header);
  ASSERT_NE(headerLabel, nullptr);
  EXPECT_EQ(headerLabel->getString(), LocalString::getLocalString("5193170"));
  EXPECT_EQ(headerLabel->getColor(), cocos2d::Color3B(77, 60, 18));
  // The scale is held to a range, not a value: at most 0.6, but still above 0.3.
  EXPECT_LE(headerLabel->getScale(), 0.6f);
  EXPECT_GT(headerLabel->getScale(), 0.3f);
  EXPECT_EQ(findUnder(page, "TetrisTransButton")->getParent()->getPosition(), Vec2(paper.width - 102, 46));
  TetrisBagNode* pageBag = page->getBagNode();
  // The bag is placed by its centre, so half its height is taken off to reach the bottom edge.
  EXPECT_FLOAT_EQ(pageBag->getPositionY() - pageBag->getContentSize().height / 2, 97) << "the bag's bottom edge";
  EXPECT_FLOAT_EQ(pageBag->getPositionX(), page->getContentSize().width / 2);
}

TEST_F(RuneBagScreen, TransferSlotsFillInOrderAndTheButtonNeedsBothOfThem)
{
  TetrisData* a = block(kSingle, {1});
  TetrisData* b = block(kSingle, {2});
  // Another shape but the same rarity, so the bag lets it be picked together with the singles.
  TetrisData* c = block(kSquare, {3});
  TetrisLayer* layer = TetrisLayer::create([] {});
  scene->addChild(layer, TetrisLayer::kZOrder);
  driver.step(2);
  ASSERT_TRUE(pressNamed(nullptr, "TetrisTab4"));
  auto* page = dynamic_cast<TetrisTransNode*>(layer->getContent()->getChildren().front());
  ASSERT_NE(page, nullptr);
  TetrisBagNode* bag = page->getBagNode();
  tapAt(boxOf(bagTile(bag, a)));
  ASSERT_EQ(page->blockIn(0), a);
  const size_t before = tetris()->getAllTetris().size();
  // The press itself succeeds, as the button stays enabled with a slot empty. The refusal shows in
  // the unchanged number of blocks and in the message.
  ASSERT_TRUE(pressNamed(nullptr, "TetrisTransButton"));
  EXPECT_EQ(tetris()->getAllTetris().size(), before) << "slot B is empty";
  EXPECT_TRUE(showsText(scene, LocalString::getLocalString("5193171"))) << "two blocks are needed";
  EXPECT_EQ(page->blockIn(0), a);
  tapAt(boxOf(bagTile(bag, b)));
  EXPECT_EQ(page->blockIn(0), a);
  EXPECT_EQ(page->blockIn(1), b);
  // The second block is not moved up into the freed slot. This leaves the opposite case of the one
  // above, slot A empty and slot B full, which must be refused as well.
  tapAt(boxOf(bagTile(bag, a)));
  EXPECT_EQ(page->blockIn(0), nullptr) << "deselecting empties slot A only";
  EXPECT_EQ(page->blockIn(1), b);
  const size_t owned = tetris()->getAllTetris().size();
  ASSERT_TRUE(pressNamed(nullptr, "TetrisTransButton"));
  EXPECT_TRUE(showsText(scene, LocalString::getLocalString("5193171"))) << "two blocks are needed";
  EXPECT_EQ(tetris()->getAllTetris().size(), owned);
  // A pick goes to the first empty slot, not after the last filled one, so the square lands in
  // front of the block already waiting.
  tapAt(boxOf(bagTile(bag, c)));
  EXPECT_EQ(page->blockIn(0), c) << "the next pick fills slot A again";
  ASSERT_TRUE(pressNamed(nullptr, "TetrisTransButton"));
  closeAwardTips();
  // Two blocks are used up and one new one is made, so the bag ends up one shorter. Both slots are
  // then empty, ready for the next pair.
  EXPECT_EQ(tetris()->getAllTetris().size(), owned - 1) << "two blocks for one";
  EXPECT_EQ(page->blockIn(0), nullptr);
  EXPECT_EQ(page->blockIn(1), nullptr);
  EXPECT_NE(driver.findNode("TetrisTransResult"), nullptr);
}

}  // namespace

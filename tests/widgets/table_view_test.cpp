/*
 * Checks which rows of a table have live cells, where they lie, and how they are reused,
 * renumbered and touched. One object serves as data source and delegate: the table asks it for a
 * size, a count and cells, and it counts new and reused cells and records the touched indexes.
 * Cells exist only for rows in or at the edge of the view, and liveIndexes lists them. Tests
 * change the row count first and then tell the table by a reload, insert or remove.
 */
#include "cocos2d/extension/TableView.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;
using extension::TableView;
using extension::TableViewCell;

namespace {

// Twenty 100x20 rows; counts the cells it had to make.
class Rows : public extension::TableViewDataSource, public extension::TableViewDelegate {
 public:
  Size cellSizeForTable(TableView*) override { return Size(100, 20); }
  ssize_t numberOfCellsInTableView(TableView*) override { return count; }
  TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override
  {
    // A recycled cell is taken before a new one is made, so the two counters show how well reuse
    // works. The index is not set here; the table gives it to the cell.
    if (TableViewCell* cell = table->dequeueCell()) {
      ++reused;
      return cell;
    }
    ++made;
    return TableViewCell::create();
  }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
  void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

  ssize_t count = 20;
  int made = 0;
  int reused = 0;
  int recycled = 0;
  std::vector<ssize_t> touched;
};

// A 100x100 table at (50, 50) in a 200x200 window, filled from the top.
class TableViewTest : public ::testing::Test {
 public:
  TableViewTest() : driver(Size(200, 200), Size(200, 200)) {}

  void SetUp() override
  {
    table = TableView::create(&rows, Size(100, 100));
    table->setDirection(extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(&rows);
    table->setPosition(Vec2(50, 50));
    // Comes after the direction and the fill order, as both decide where the cells are laid out.
    table->reloadData();
    auto* scene = Scene::create();
    scene->addChild(table);
    driver.runWithScene(scene);
  }

  std::vector<ssize_t> liveIndexes()
  {
    std::vector<ssize_t> live;
    for (ssize_t i = 0; i < rows.count; ++i) {
      // A row without a live cell gives null. The loop ends at the data source's count, so that
      // count has to match the table's.
      if (table->cellAtIndex(i)) {
        live.push_back(i);
      }
    }
    return live;
  }

  cocos2d::testing::TestDriver driver;
  Rows rows;
  TableView* table = nullptr;
};

TEST_F(TableViewTest, TopDownShowsFirstRowsAtTheTop)
{
  // Twenty rows of 20 points make 400, so the top is at 100 - 400 = -300.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
  TableViewCell* first = table->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getIdx(), 0);
  // Row 0 fills the top 20 points of the view.
  EXPECT_EQ(first->convertToWorldSpace(Vec2::ZERO), Vec2(50, 130));
  EXPECT_EQ(table->cellAtIndex(10), nullptr);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsInsteadOfMakingNew)
{
  const int madeAtStart = rows.made;
  // Steps of half a row pass through offsets where six rows are partly in view, not only those
  // where five fit exactly.
  for (float y = -300; y <= 0; y += 10) {
    table->setContentOffset(Vec2(0, y));
  }
  // At most one more cell, for when a sixth row peeks in.
  EXPECT_LE(rows.made, madeAtStart + 1);
  EXPECT_GT(rows.reused, 10);
  // At offset 0 the view shows container heights 0 to 100, which are rows 15 to 19. Row 14 begins
  // exactly at 100 and still counts as live.
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, ReloadRebuildsFromTheDataSource)
{
  rows.count = 3;
  table->reloadData();
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2}));
  // Fewer rows than fit: the list still starts at the top of the view.
  EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2::ZERO), Vec2(50, 130));
}

TEST_F(TableViewTest, InsertAndRemoveKeepIndexesInStep)
{
  // The count goes up before the insert and down before the removal, so the table finds the new
  // number when it asks.
  rows.count = 21;
  table->insertCellAtIndex(1);
  // The old rows 1 to 4 become 2 to 5 and keep their cells, which makes six with the new one.
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2, 3, 4, 5}));
  rows.count = 20;
  table->removeCellAtIndex(0);
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2::ZERO), Vec2(50, 130));
}

TEST_F(TableViewTest, HorizontalTableLaysCellsLeftToRight)
{
  table->setDirection(extension::ScrollView::Direction::HORIZONTAL);
  table->reloadData();
  EXPECT_EQ(table->getContentSize(), Size(2000, 100));
  EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
  // Cell 1 begins exactly at the view's right edge at 100, and that is enough to be live.
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{0, 1}));
  table->setContentOffset(Vec2(-250, 0));
  // The view now covers 250 to 350, the second half of cell 2 and the first half of cell 3.
  EXPECT_EQ(liveIndexes(), (std::vector<ssize_t>{2, 3}));
  // Filled from the top: the 20-point cells hang from the top of the 100-point row.
  EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(300, 80));
}

TEST_F(TableViewTest, TapOnARowTouchesItButADragDoesNot)
{
  // Row 0 covers y 130 to 150 on screen and row 2 covers 90 to 110, so taps at 145 and 105 hit
  // these two.
  driver.tap(Vec2(100, 145));
  driver.tap(Vec2(100, 105));
  EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 2}));

  // Starts where the last tap touched row 2, but moves 30 points before the release, so it scrolls
  // and the list stays at two entries.
  driver.touchDown(Vec2(100, 105));
  driver.step();
  for (int i = 1; i <= 3; ++i) {
    driver.touchMove(Vec2(100, 105 + 10.0f * float(i)));
    driver.step();
  }
  driver.touchUp(Vec2(100, 135));
  EXPECT_EQ(rows.touched.size(), 2u);
}

}  // namespace

// The grid that files a frame's opaque boxes by cell answers as one search of all of them would:
// a box straddling cells is covered only when each cell's part of it is.
#include "cocos2d/render/OccluderGrid.h"
#include "cocos2d/render/ScreenCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

using namespace cocos2d;

namespace {

constexpr float kCell = OccluderGrid::kCellSize;

}  // namespace

// The grid spans four cells by two; each case files its covers at places 1, 2, ... and asks about
// a box drawn at place 0 unless it says otherwise.
TEST(OccluderGrid, ABoxIsCoveredOnlyWhenEveryCellsPartOfItIs)
{
  const Rect area(0, 0, 4 * kCell, 2 * kCell);
  const float edge = kCell;  // between the first and second column
  struct Case {
    const char* name;
    std::vector<Rect> covers;
    Rect box;
    bool covered;
    ssize_t place = 0;
  } cases[] = {
      {"one cover in one cell, the box straddling two", {Rect(0, 0, edge, kCell)}, Rect(edge - 20, 10, 40, 20), false},
      {"one cover over both cells' parts", {Rect(edge - 30, 0, 60, kCell)}, Rect(edge - 20, 10, 40, 20), true},
      {"two covers meeting on the cell edge", {Rect(0, 0, edge, kCell), Rect(edge, 0, kCell, kCell)}, Rect(edge - 20, 10, 40, 20), true},
      {"two covers meeting off the cell edge",
       {Rect(0, 0, edge + 5, kCell), Rect(edge + 5, 0, kCell, kCell)},
       Rect(edge - 20, 10, 40, 20),
       true},
      {"two covers with a column between them",
       {Rect(0, 0, edge - 1, kCell), Rect(edge, 0, kCell, kCell)},
       Rect(edge - 20, 10, 40, 20),
       false},
      {"a box ending on the cell edge under a cover of the first cell", {Rect(0, 0, edge, kCell)}, Rect(edge - 20, 10, 20, 20), true},
      {"a box starting on the cell edge under a cover of the second cell", {Rect(edge, 0, kCell, kCell)}, Rect(edge, 10, 20, 20), true},
      {"four cells' corners under one cover each",
       {Rect(0, 0, edge, kCell), Rect(edge, 0, kCell, kCell), Rect(0, kCell, edge, kCell), Rect(edge, kCell, kCell, kCell)},
       Rect(edge - 10, kCell - 10, 20, 20),
       true},
      {"four cells' corners, one of them bare",
       {Rect(0, 0, edge, kCell), Rect(edge, 0, kCell, kCell), Rect(0, kCell, edge, kCell)},
       Rect(edge - 10, kCell - 10, 20, 20),
       false},
      {"a cover across the whole grid and past it", {Rect(-50, -50, 8 * kCell, 4 * kCell)}, Rect(10, 10, 3 * kCell, kCell), true},
      {"a box reaching out of the grid", {Rect(-50, -50, 8 * kCell, 4 * kCell)}, Rect(-10, 10, 40, 20), false},
      {"a box without area", {Rect(0, 0, edge, kCell)}, Rect(10, 10, 0, 20), false},
      {"covers drawn before the box", {Rect(0, 0, edge, kCell), Rect(edge, 0, kCell, kCell)}, Rect(edge - 20, 10, 40, 20), false, 1},
      {"one cover drawn before, the other after", {Rect(0, 0, 4 * kCell, kCell), Rect(edge, 0, kCell, kCell)}, Rect(edge - 20, 10, 40, 20), false, 1},
  };
  OccluderGrid grid;
  for (const Case& c : cases) {
    grid.reset(area);
    ssize_t place = 0;
    for (const Rect& cover : c.covers) grid.add(++place, cover);
    grid.build();
    EXPECT_EQ(grid.covers(c.box, c.place), c.covered) << c.name;
  }
}

// A grid reset for the next frame forgets the last frame's covers, and one without an area holds none.
TEST(OccluderGrid, ResetForgetsTheCovers)
{
  OccluderGrid grid;
  grid.reset(Rect(0, 0, 2 * kCell, kCell));
  grid.add(3, Rect(0, 0, 2 * kCell, kCell));
  grid.build();
  EXPECT_EQ(grid.lastPlace(), 3);
  EXPECT_TRUE(grid.covers(Rect(10, 10, 80, 20), 1));
  grid.reset(Rect(0, 0, 2 * kCell, kCell));
  grid.build();
  EXPECT_TRUE(grid.empty());
  EXPECT_FALSE(grid.covers(Rect(10, 10, 80, 20), 1));
  grid.reset(Rect::ZERO);
  grid.add(3, Rect(0, 0, 2 * kCell, kCell));
  grid.build();
  EXPECT_TRUE(grid.empty());
  EXPECT_FALSE(grid.covers(Rect(10, 10, 80, 20), 1));
}

// The renderer asks in rising places; an answer about an earlier place still counts every cover
// drawn after it, whatever was asked before.
TEST(OccluderGrid, AnAskAboutAnEarlierPlaceCountsTheCoversAfterIt)
{
  OccluderGrid grid;
  grid.reset(Rect(0, 0, 2 * kCell, kCell));
  grid.add(3, Rect(0, 0, kCell, kCell));            // over the box's left part
  grid.add(5, Rect(0, kCell / 2, 2 * kCell, kCell));  // across the box's top half
  grid.build();
  const Rect inOneCell(10, 10, 20, 40);
  const Rect acrossTwo(10, 10, 80, 40);  // 10..90 by 10..50
  const Rect underTheTop(10, 10, 80, kCell / 2 - 10);
  EXPECT_FALSE(grid.covers(inOneCell, 4));
  EXPECT_TRUE(grid.uncovered(acrossTwo, 4).equals(underTheTop));
  EXPECT_TRUE(grid.covers(inOneCell, 1));
  EXPECT_TRUE(grid.uncovered(acrossTwo, 1).equals(Rect(kCell, 10, 90 - kCell, kCell / 2 - 10)));
  EXPECT_FALSE(grid.covers(inOneCell, 4));
  EXPECT_TRUE(grid.uncovered(acrossTwo, 4).equals(underTheTop));
}

// What is left of a box once single covers drawn after it across its whole width or height are cut
// from its edges; the box spans four cells, and each cover lies in the cells along its own edge.
TEST(OccluderGrid, WhatCoversAcrossABoxLeaveOfIt)
{
  const Rect area(0, 0, 4 * kCell, 2 * kCell);
  const Rect box(kCell - 24, kCell - 24, 48, 48);  // 40..88 on a 64-point grid
  struct Case {
    const char* name;
    std::vector<Rect> covers;
    Rect left;
    ssize_t place = 0;
  } cases[] = {
      {"across the top", {Rect(0, kCell + 10, 4 * kCell, kCell)}, Rect(kCell - 24, kCell - 24, 48, 34)},
      {"across the bottom", {Rect(0, 0, 4 * kCell, kCell - 14)}, Rect(kCell - 24, kCell - 14, 48, 38)},
      {"across the left side", {Rect(0, 0, kCell - 4, 2 * kCell)}, Rect(kCell - 4, kCell - 24, 28, 48)},
      {"across the right side", {Rect(kCell + 20, 0, kCell, 2 * kCell)}, Rect(kCell - 24, kCell - 24, 44, 48)},
      {"across the top and the bottom",
       {Rect(0, kCell + 10, 4 * kCell, kCell), Rect(0, 0, 4 * kCell, kCell - 14)},
       Rect(kCell - 24, kCell - 14, 48, 24)},
      {"short of the whole width", {Rect(kCell - 20, kCell + 10, 3 * kCell, kCell)}, box},
      {"inside the box", {Rect(kCell - 10, kCell - 10, 20, 20)}, box},
      {"drawn before the box", {Rect(0, kCell + 10, 4 * kCell, kCell)}, box, 1},
  };
  OccluderGrid grid;
  for (const Case& c : cases) {
    grid.reset(area);
    ssize_t place = 0;
    for (const Rect& cover : c.covers) grid.add(++place, cover);
    grid.build();
    EXPECT_TRUE(grid.uncovered(box, c.place).equals(c.left)) << c.name;
  }
}

// Asked both at once (as the renderer asks), the grid answers as covers() and uncovered() asked
// apart: boxes inside one cell, across several and reaching out of the grid, on and off the grid
// of whole points, under covers of every size drawn before and after them.
TEST(OccluderGrid, OneWalkAnswersAsBothQuestionsAskedApart)
{
  std::mt19937 random(53);
  const auto any = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  long covered = 0, cut = 0, asked = 0;
  OccluderGrid grid;
  for (int round = 0; round < 300; ++round) {
    const bool whole = round % 2 == 0;
    const auto at = [&](float low, float high) { return whole ? std::round(any(low, high) / 8) * 8 : any(low, high); };
    const Rect area(whole ? 0 : any(-20, 20), whole ? 0 : any(-20, 20), any(kCell, 6 * kCell), any(kCell, 6 * kCell));
    grid.reset(area);
    ssize_t place = 0;
    std::vector<std::pair<ssize_t, Rect>> filed;
    for (int i = 0, count = static_cast<int>(any(0, 40)); i < count; ++i) {
      place += 1 + static_cast<int>(any(0, 3));
      const float most = i % 2 == 0 ? 3 * kCell : kCell;
      const Rect cover(at(-40, 6 * kCell), at(-40, 6 * kCell), at(0, most), at(0, most));
      grid.add(place, cover);
      filed.emplace_back(place, cover.intersection(area));
    }
    grid.build();
    for (int k = 0; k < 40; ++k) {
      const float most = k % 2 == 0 ? 2 * kCell : kCell / 2;
      Rect box(at(-40, 6 * kCell), at(-40, 6 * kCell), at(0, most), at(0, most));
      if (k % 3 == 0) box = box.intersection(area);
      const ssize_t from = static_cast<ssize_t>(any(-1, static_cast<float>(place + 1)));
      Rect left;
      const bool both = grid.covers(box, from, &left);
      const Rect apart = grid.uncovered(box, from);
      ASSERT_EQ(both, grid.covers(box, from)) << round << "/" << k;
      // One search of all the covers after the place.
      std::vector<Rect> after;
      for (const auto& [at, cover] : filed) {
        if (at > from && cover.size.width > 0 && cover.size.height > 0) after.push_back(cover);
      }
      const bool inside = box.getMinX() >= area.getMinX() && box.getMaxX() <= area.getMaxX() &&
                          box.getMinY() >= area.getMinY() && box.getMaxY() <= area.getMaxY();
      const bool searched = inside && box.size.width > 0 && box.size.height > 0 && !after.empty() &&
                            ScreenCoverage::coveredByBoxes(box, after.data(), after.size());
      ASSERT_EQ(both, searched) << round << "/" << k;
      if (!both) {
        ASSERT_EQ(left.origin.x, apart.origin.x) << round << "/" << k;
        ASSERT_EQ(left.origin.y, apart.origin.y) << round << "/" << k;
        ASSERT_EQ(left.size.width, apart.size.width) << round << "/" << k;
        ASSERT_EQ(left.size.height, apart.size.height) << round << "/" << k;
      }
      ++asked;
      covered += both;
      cut += !both && !apart.equals(box);
    }
  }
  // The cases reach both answers often enough to mean something.
  EXPECT_GT(covered, asked / 100);
  EXPECT_GT(cut, asked / 10);
}

// A grid filed again with the same covers at the same places over the same area keeps its cells;
// any other filing answers from the covers filed then.
TEST(OccluderGrid, AGridFiledAgainAnswersFromTheCoversFiledThen)
{
  const Rect area(0, 0, 4 * kCell, 2 * kCell);
  const Rect box(10, 10, 40, 20);
  struct Filing {
    const char* name;
    Rect gridArea;
    std::vector<std::pair<ssize_t, Rect>> covers;
    bool covered;
    bool kept;  // the cells of the filing before it
  } filings[] = {
      {"first", area, {{2, Rect(0, 0, kCell, kCell)}}, true, false},
      {"the same again", area, {{2, Rect(0, 0, kCell, kCell)}}, true, true},
      {"the cover moved a point", area, {{2, Rect(11, 0, kCell, kCell)}}, false, false},
      {"moved back", area, {{2, Rect(0, 0, kCell, kCell)}}, true, false},
      {"drawn before the box", area, {{0, Rect(0, 0, kCell, kCell)}}, false, false},
      {"back after it", area, {{2, Rect(0, 0, kCell, kCell)}}, true, false},
      {"another cover after it", area, {{2, Rect(0, 0, kCell, kCell)}, {3, Rect(0, 0, 1, 1)}}, true, false},
      {"that cover gone", area, {{2, Rect(0, 0, kCell, kCell)}}, true, false},
      {"another area", Rect(20, 0, 4 * kCell, 2 * kCell), {{2, Rect(0, 0, kCell, kCell)}}, false, false},
      {"no covers", area, {}, false, false},
  };
  OccluderGrid grid;
  for (const Filing& filing : filings) {
    const uint64_t builds = grid.builds();
    grid.reset(filing.gridArea);
    for (const auto& [place, cover] : filing.covers) grid.add(place, cover);
    EXPECT_FALSE(grid.covers(box, 1)) << filing.name << ": nothing counts before the build";
    grid.build();
    EXPECT_EQ(grid.covers(box, 1), filing.covered) << filing.name;
    if (!filing.covers.empty()) {
      EXPECT_EQ(grid.builds() == builds, filing.kept) << filing.name;
    }
  }
}

// Painted pictures: each kind draws what it is for, from its colour, the same bytes on every run;
// the manifests' fog pieces darken exactly the corners the fog leaves closed.
#include "ArtPainter.h"
#include "FramePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using tools::ArtLook;
using tools::ArtPainter;
using tools::Canvas;
using tools::Colour;

namespace {

Canvas paintArt(const std::string& kind, int w, int h, Colour colour, const std::string& side = "edges",
           const std::string& corners = "1111")
{
  return ArtPainter::paint(ArtLook{w, h, colour, kind, side, corners});
}

float brightness(Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

std::string fileText(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// No kind is one flat fill: across the pixels it shows, colour or coverage varies.
TEST(ArtPainter, NoKindIsAFlatFill)
{
  for (const char* kind : {"glow", "halo", "rays", "glint", "ring", "frame", "panel", "bar", "line", "dot", "fog", "shade", "trail",
                           "mask", "splat", "corners", "sky", "wedge", "chest", "arrow", "wheel", "fish", "die", "lens", "cabinet", "globe", "stage", "boat", "book", "ornament",
                           "bell", "hall", "dialog", "button",
                           "cardback", "house", "capsule", "coinplate", "thorns", "prize"}) {
    SCOPED_TRACE(kind);
    const Canvas c = paintArt(kind, 60, 40, Colour{141, 110, 99, 200}, "edges", "1001");
    std::set<uint32_t> seen;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        const Colour p = c.pixel(x, y);
        if (p.a > 0) seen.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
      }
    }
    EXPECT_GT(seen.size(), 8u);
  }
  const Canvas clear = paintArt("clear", 20, 20, Colour{255, 255, 255, 255});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(clear.pixel(x, y).a, 0) << x << "," << y;
  }
}

TEST(ArtPainter, LightsFallOffFromTheirMiddle)
{
  for (const char* kind : {"glow", "rays", "glint"}) {
    SCOPED_TRACE(kind);
    const Canvas c = paintArt(kind, 64, 64, Colour{255, 213, 79, 255});
    EXPECT_GT(c.pixel(32, 32).a, c.pixel(32, 48).a);
    EXPECT_GT(c.pixel(32, 48).a, c.pixel(32, 62).a);
    EXPECT_EQ(c.pixel(0, 0).a, 0) << "the corner is outside the light";
  }
  // A halo is brightest on its ring, fainter in the middle and clear outside.
  const Canvas halo = paintArt("halo", 100, 100, Colour{128, 222, 234, 255});
  EXPECT_GT(halo.pixel(50, 50 + 36).a, halo.pixel(50, 50).a);
  EXPECT_EQ(halo.pixel(1, 1).a, 0);
}

// Frames and panels: an outline, a band lit along the top and shaded along the bottom; a frame
// is open in the middle, a panel filled.
// A wheel's sector runs from its point at the bottom middle to an arc through the top middle,
// ten of them (160x250 each) closing a wheel; an opened box shows a dark opening between its
// raised lid and its front, with the goods lit in the middle of it.
TEST(ArtPainter, WedgesCloseAWheelAndChestsShowTheirOpening)
{
  const Colour white{255, 255, 255, 255};
  const Canvas wedge = paintArt("wedge", 160, 250, white);
  EXPECT_GT(wedge.pixel(80, 245).a, 200) << "the point";
  EXPECT_GT(wedge.pixel(80, 2).a, 200) << "the arc's middle";
  EXPECT_EQ(wedge.pixel(1, 1).a, 0) << "outside the arc at a top corner";
  EXPECT_EQ(wedge.pixel(5, 200).a, 0) << "beside the point";
  EXPECT_EQ(wedge.pixel(154, 200).a, 0);
  // A cut side leans at atan(80/250), a tenth of the wheel's half turn to within a degree, so
  // ten sectors meet without gaps or overlaps.
  const float half = std::atan2(80.0f, 250.0f) * 180.0f / 3.14159265f;
  EXPECT_NEAR(2.0f * half, 36.0f, 1.0f);
  const int sideX = 80 - int(std::lround(std::tan(half * 3.14159265f / 180.0f) * 125.0f));
  EXPECT_GT(wedge.pixel(sideX + 3, 125).a, 200) << "just inside the cut side";
  EXPECT_EQ(wedge.pixel(sideX - 3, 125).a, 0) << "just outside it";
  EXPECT_LT(brightness(wedge.pixel(sideX + 1, 125)), brightness(wedge.pixel(80, 125))) << "its cut sides are darkened";

  const Colour wood{141, 110, 99, 255};
  const Canvas chest = paintArt("chest", 56, 44, wood);
  const Colour lid = chest.pixel(28, 8), opening = chest.pixel(8, 19), goods = chest.pixel(28, 20), front = chest.pixel(6, 33);
  for (const Colour p : {lid, opening, goods, front}) EXPECT_EQ(p.a, 255);
  EXPECT_LT(brightness(opening), brightness(lid)) << "the opening is darker than the lid's underside";
  EXPECT_LT(brightness(lid), brightness(front)) << "the lid's underside is in shade";
  EXPECT_GT(brightness(goods), brightness(opening) + 60.0f) << "the goods shine in the opening";
  EXPECT_GT(goods.r, goods.b + 60) << "golden";
}

// A wheel's disc: round, ten sectors light and dark in turn with the first centred straight up,
// so the prizes the code sets every 36 degrees from the top each stand on one.
TEST(ArtPainter, WheelsShowTenSectorsCentredOnTheTop)
{
  const Canvas disc = paintArt("wheel", 200, 200, Colour{161, 136, 127, 255});
  EXPECT_EQ(disc.pixel(2, 2).a, 0) << "round";
  EXPECT_EQ(disc.pixel(100, 100).a, 255);
  const float pi = 3.14159265f;
  auto at = [&](float degrees) {  // clockwise from the top, 60 pixels out
    return disc.pixel(int(100 + 60 * std::sin(degrees * pi / 180)), int(100 - 60 * std::cos(degrees * pi / 180)));
  };
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const float centre = 36.0f * k;
    EXPECT_NEAR(brightness(at(centre - 10)), brightness(at(centre + 10)), 12.0f) << "one sector each side of its middle";
    EXPECT_GT(std::fabs(brightness(at(centre)) - brightness(at(centre + 36))), 10.0f) << "neighbours differ";
    EXPECT_LT(brightness(at(centre + 18)), brightness(at(centre + 9))) << "a dark spoke halfway to the next";
  }
}

// A fish faces right: its eye near the head, its tail forked at the left with a gap in the fork,
// its back darker than its belly.
TEST(ArtPainter, AFishFacesRightWithAForkedTail)
{
  const Canvas f = paintArt("fish", 60, 34, Colour{255, 183, 77, 255});
  EXPECT_GT(f.pixel(30, 17).a, 200) << "the body";
  EXPECT_GT(f.pixel(4, 5).a, 0) << "the upper fork";
  EXPECT_GT(f.pixel(4, 28).a, 0) << "the lower fork";
  EXPECT_EQ(f.pixel(2, 17).a, 0) << "the gap between the forks";
  EXPECT_EQ(f.pixel(58, 2).a, 0) << "round in front";
  EXPECT_LT(brightness(f.pixel(30, 8)), brightness(f.pixel(30, 26))) << "darker back, pale belly";
  EXPECT_LT(brightness(f.pixel(45, 15)), brightness(f.pixel(40, 15))) << "the dark eye";
}

// The home's furniture, the dock's boat, the card book and the flourish are figures: the room
// shows between their parts (under a table, between a rack's weapons, beside a mast), and each part
// is where the piece has it.
TEST(ArtPainter, FiguresShowTheirPartsAndTheRoomBetweenThem)
{
  struct Probe {
    float fx, fy;
    bool drawn;
    const char* what;
  };
  struct Figure {
    const char *kind, *side;
    int w, h;
    Colour colour;
    std::vector<Probe> probes;
  };
  const Colour wood{141, 110, 99, 255};
  const Figure figures[] = {
      {"furniture", "table", 120, 80, wood,
       {{0.5f, 0.29f, true, "the top"}, {0.14f, 0.8f, true, "a front leg"}, {0.5f, 0.8f, false, "under the top, between the legs"},
        {0.02f, 0.05f, false, "above the top's corner"}}},
      {"furniture", "bed", 180, 90, Colour{92, 107, 192, 255},
       {{0.07f, 0.1f, true, "the tall headboard"}, {0.92f, 0.1f, false, "above the lower footboard"},
        {0.6f, 0.5f, true, "the blanket"}, {0.5f, 0.95f, false, "under the frame"}}},
      {"furniture", "sofa", 170, 80, Colour{142, 36, 36, 255},
       {{0.5f, 0.3f, true, "the back"}, {0.5f, 0.02f, false, "above the back"}, {0.05f, 0.6f, true, "an arm"},
        {0.03f, 0.15f, false, "above the arm"}, {0.5f, 0.95f, false, "between the feet"}}},
      {"furniture", "door", 110, 170, Colour{121, 85, 72, 255},
       {{0.03f, 0.03f, false, "outside the arch"}, {0.97f, 0.03f, false, "outside the arch"}, {0.5f, 0.5f, true, "the planks"}}},
      {"furniture", "rack", 300, 110, wood,
       {{0.27f, 0.25f, true, "the upper rail"}, {0.27f, 0.5f, false, "the wall between the weapons"},
        {0.14f, 0.45f, true, "a sword's blade"}, {0.62f, 0.5f, true, "the spear's shaft"}, {0.62f, 0.1f, true, "the spear's head"}}},
      {"furniture", "stand", 300, 40, Colour{109, 76, 65, 255},
       {{0.5f, 0.2f, true, "the top"}, {0.005f, 0.05f, false, "the top narrows to the back"}, {0.25f, 0.95f, false, "between the feet"}}},
      {"furniture", "gramophone", 80, 110, Colour{109, 76, 65, 255},
       {{0.5f, 0.85f, true, "the cabinet"}, {0.6f, 0.12f, true, "the horn's bell"}, {0.42f, 0.47f, true, "the disc"},
        {0.05f, 0.3f, false, "beside the horn"}, {0.02f, 0.99f, false, "beside the cabinet's foot"}}},
      {"boat", "edges", 160, 120, Colour{109, 76, 65, 255},
       {{0.5f, 0.75f, true, "the hull"}, {0.7f, 0.35f, true, "the sail"}, {0.2f, 0.3f, false, "the sky before the mast"},
        {0.1f, 0.85f, false, "under the hull's curved side"}}},
      {"book", "edges", 260, 180, Colour{109, 59, 42, 255},
       {{0.25f, 0.3f, true, "the left page"}, {0.75f, 0.3f, true, "the right page"}, {0.01f, 0.05f, false, "above the cover"}}},
      {"ornament", "edges", 160, 40, Colour{212, 166, 64, 255},
       {{0.5f, 0.5f, true, "the gem"}, {0.3f, 0.5f, true, "the bar"}, {0.1f, 0.1f, false, "above the bar"}}},
  };
  for (const Figure& f : figures) {
    const Canvas c = paintArt(f.kind, f.w, f.h, f.colour, f.side);
    for (const Probe& p : f.probes) {
      const Colour px = c.pixel(int(p.fx * f.w), int(p.fy * f.h));
      EXPECT_EQ(px.a > 0, p.drawn) << f.kind << " " << f.side << ": " << p.what;
    }
  }
  // The bed's pillow is white beside the blanket; the book's pages are pale and darker into the spine;
  // the ornament's gem is red in its gold.
  const Canvas bed = paintArt("furniture", 180, 90, Colour{92, 107, 192, 255}, "bed");
  EXPECT_GT(brightness(bed.pixel(40, 32)), brightness(bed.pixel(110, 45)) + 60.0f);
  const Canvas book = paintArt("book", 260, 180, Colour{109, 59, 42, 255});
  EXPECT_GT(brightness(book.pixel(30, 60)), 180.0f);
  EXPECT_LT(brightness(book.pixel(129, 80)), brightness(book.pixel(110, 80)) - 30.0f);
  const Canvas gem = paintArt("ornament", 160, 40, Colour{212, 166, 64, 255});
  EXPECT_GT(gem.pixel(80, 20).r, gem.pixel(80, 20).g + 80);
}

// An arrow's head is at the side it points to: broad across there, a narrow shaft at the tail.
TEST(ArtPainter, ArrowsPointTheirWay)
{
  const Colour gold{255, 224, 130, 255};
  auto across = [](const Canvas& c, int x) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y) n += c.pixel(x, y).a > 128;
    return n;
  };
  const Canvas right = paintArt("arrow", 60, 40, gold), left = paintArt("arrow", 60, 40, gold, "left");
  EXPECT_GT(across(right, 34), 2 * across(right, 5)) << "head on the right, shaft on the left";
  EXPECT_GT(across(left, 25), 2 * across(left, 54)) << "head on the left, shaft on the right";
  EXPECT_GT(right.pixel(57, 20).a, 100) << "the tip reaches the side";
  EXPECT_EQ(right.pixel(57, 3).a, 0) << "beside the tip";
  EXPECT_GT(brightness(right.pixel(40, 14)), brightness(right.pixel(40, 26))) << "lit above, shaded below";
  const Canvas down = paintArt("arrow", 40, 60, gold, "bottom");
  EXPECT_GT(across(down, 20), 0);
  EXPECT_GT(down.pixel(20, 57).a, 100) << "pointing down, the tip is at the bottom";
  EXPECT_EQ(down.pixel(20, 2).a > 0 && down.pixel(3, 2).a > 0, false) << "the tail is a narrow shaft";
}

// A glyph picture is its caption in its colour with a dark rim, as large as fits; without a
// caption it is refused.
TEST(ArtPainter, GlyphsWriteTheirCaptionLarge)
{
  static const tools::ToolRuntime runtime;  // SDL2_ttf stays up until the program ends
  ASSERT_TRUE(runtime.ok());
  tools::FrameLook look;
  look.width = 24;
  look.height = 32;
  look.colour = Colour{255, 193, 7, 255};
  std::string error;
  EXPECT_FALSE(tools::FramePainter::readPaint("glyph", "", "", "", look, error)) << "no caption to write";
  look.caption = "8";
  ASSERT_TRUE(tools::FramePainter::readPaint("glyph", "", "", "", look, error)) << error;
  const Canvas c = tools::FramePainter(VORN_CAPTION_FONT).paint(look);
  int x = 0, y = 0, w = 0, h = 0;
  c.opaqueBounds(x, y, w, h);
  EXPECT_GE(h, 32 * 3 / 4) << "the digit fills most of the height";
  EXPECT_LE(x + w, 24);
  int gold = 0, dark = 0;
  for (int py = 0; py < c.height(); ++py) {
    for (int px = 0; px < c.width(); ++px) {
      const Colour p = c.pixel(px, py);
      if (p.a < 200) continue;
      if (p.r > 200 && p.g > 120 && p.b < 120) ++gold;
      if (brightness(p) < 60.0f) ++dark;
    }
  }
  EXPECT_GT(gold, 20) << "written in its colour";
  EXPECT_GT(dark, 20) << "with a dark rim";
  EXPECT_EQ(c.pixel(0, 0).a, 0) << "on a clear ground, not a filled square";
}

TEST(ArtPainter, FramesAreBevelled)
{
  const Colour gold{255, 179, 0, 64};
  const Canvas frame = paintArt("frame", 124, 160, gold), panel = paintArt("panel", 124, 160, Colour{141, 110, 99, 255});
  for (const Canvas* c : {&frame, &panel}) {
    const int band = 10 / 2;  // inside the bevel band, clear of the outline
    EXPECT_GE(c->pixel(62, band).a, 200);
    EXPECT_GT(brightness(c->pixel(62, band)), brightness(c->pixel(62, c->height() - 1 - band))) << "lit top, shaded bottom";
    EXPECT_GT(brightness(c->pixel(band, 80)), brightness(c->pixel(c->width() - 1 - band, 80))) << "lit left, shaded right";
  }
  EXPECT_LE(frame.pixel(62, 80).a, gold.a) << "a frame shows what it lies over";
  EXPECT_EQ(panel.pixel(62, 80).a, 255);
}

// A panel with a window is solid up to a dark rim round the window and clear inside it; a window
// goes with a panel and leaves room on every side.
TEST(ArtPainter, APanelWindowIsClearInsideItsDarkRim)
{
  ArtLook look{200, 200, Colour{62, 39, 35, 255}, "panel", "edges", "1111"};
  const int window[4] = {15, 10, 35, 40};  // left, top, right, bottom
  std::copy(std::begin(window), std::end(window), std::begin(look.window));
  ASSERT_TRUE(ArtPainter::validSettings(look));
  const Canvas c = ArtPainter::paint(look);
  for (const auto& [x, y] : {std::pair{15, 10}, std::pair{164, 159}, std::pair{90, 85}}) {
    EXPECT_EQ(c.pixel(x, y).a, 0) << "inside the window at " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{14, 80}, std::pair{165, 80}, std::pair{90, 9}, std::pair{90, 160}}) {
    EXPECT_EQ(c.pixel(x, y).a, 255) << "its rim at " << x << "," << y;
    EXPECT_LT(brightness(c.pixel(x, y)), brightness(c.pixel(100, 180))) << "darker than the panel at " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{100, 180}, std::pair{180, 80}, std::pair{11, 80}}) {
    EXPECT_EQ(c.pixel(x, y).a, 255) << "the panel at " << x << "," << y;
  }
  const auto valid = [](const char* kind, std::initializer_list<int> sides) {
    ArtLook other{200, 200, Colour{62, 39, 35, 255}, kind, "edges", "1111"};
    std::copy(sides.begin(), sides.end(), std::begin(other.window));
    return ArtPainter::validSettings(other);
  };
  EXPECT_FALSE(valid("frame", {15, 10, 35, 40})) << "a window on an open frame";
  EXPECT_FALSE(valid("panel", {100, 10, 100, 40})) << "no room across";
  EXPECT_FALSE(valid("panel", {15, 150, 35, 50})) << "no room down";
  EXPECT_FALSE(valid("panel", {-1, 10, 35, 40}));
}

TEST(ArtPainter, BarsAndLinesAreShadedAcrossAndLinesFadeAtTheirEnds)
{
  const Canvas bar = paintArt("bar", 200, 20, Colour{229, 57, 53, 255});
  EXPECT_GT(brightness(bar.pixel(100, 3)), brightness(bar.pixel(100, 17)));
  EXPECT_EQ(bar.pixel(100, 10).a, 255);
  EXPECT_LT(bar.pixel(0, 0).a, 255) << "a long bar's ends are rounded";
  // A fill one pixel wide that the code stretches keeps its rows' shading and every pixel.
  const Canvas fill = paintArt("bar", 1, 14, Colour{229, 57, 53, 255});
  EXPECT_GT(brightness(fill.pixel(0, 2)), brightness(fill.pixel(0, 12)));
  for (int y = 0; y < 14; ++y) EXPECT_EQ(fill.pixel(0, y).a, 255);
  const Canvas tall = paintArt("bar", 8, 75, Colour{30, 136, 229, 255});
  EXPECT_GT(brightness(tall.pixel(1, 37)), brightness(tall.pixel(6, 37))) << "a standing bar is shaded across its width";

  const Canvas line = paintArt("line", 300, 6, Colour{141, 110, 99, 255});
  EXPECT_EQ(line.pixel(150, 1).a, 255);
  EXPECT_LT(line.pixel(3, 1).a, 64);
  EXPECT_LT(line.pixel(296, 1).a, 64);
  EXPECT_GT(brightness(line.pixel(150, 1)), brightness(line.pixel(150, 4))) << "lit above, dark below";
}

TEST(ArtPainter, ShadowsFallFromTheirSide)
{
  const Colour dusk{10, 10, 20, 112};
  const Canvas top = paintArt("shade", 64, 40, dusk, "top"), left = paintArt("shade", 40, 64, dusk, "left");
  const Canvas bottom = paintArt("shade", 64, 40, dusk, "bottom"), right = paintArt("shade", 40, 64, dusk, "right");
  EXPECT_GT(top.pixel(30, 0).a, top.pixel(30, 39).a);
  EXPECT_GT(bottom.pixel(30, 39).a, bottom.pixel(30, 0).a);
  EXPECT_GT(left.pixel(0, 30).a, left.pixel(39, 30).a);
  EXPECT_GT(right.pixel(39, 30).a, right.pixel(0, 30).a);
  const Canvas edges = paintArt("shade", 64, 64, dusk, "edges");
  EXPECT_GT(edges.pixel(0, 0).a, edges.pixel(32, 32).a) << "a vignette is darker at its edges";
  EXPECT_GT(edges.pixel(32, 32).a, 0) << "and still dims the middle";
  // An opaque curtain stays opaque everywhere.
  const Canvas curtain = paintArt("mask", 64, 114, Colour{16, 16, 24, 255});
  for (int y = 0; y < 114; y += 7) EXPECT_EQ(curtain.pixel(32, y).a, 255) << y;
}

// A fog piece is dark at its closed corners and clear at its open ones, and two pieces sharing
// two cells meet without a seam.
TEST(ArtPainter, FogCornersMeetTheirNeighbours)
{
  const Colour black{0, 0, 0, 255};
  const Canvas piece = paintArt("corners", 20, 20, black, "edges", "1001");
  EXPECT_GE(piece.pixel(0, 0).a, 250);
  EXPECT_LE(piece.pixel(19, 0).a, 5);
  EXPECT_LE(piece.pixel(0, 19).a, 5);
  EXPECT_GE(piece.pixel(19, 19).a, 250);
  // The right neighbour's left cells are this piece's right cells (top-right 0, bottom-right 1).
  const Canvas right = paintArt("corners", 20, 20, black, "edges", "0110");
  for (int y = 0; y < 20; ++y) EXPECT_NEAR(piece.pixel(19, y).a, right.pixel(0, y).a, 8) << y;
}

TEST(ArtPainter, ManifestOptionsAreChecked)
{
  struct Case {
    const char *paint, *side, *corners, *why;
    bool ok;
  };
  const Case cases[] = {
      {"glow", "", "", "", true},
      {"clear", "", "", "the code writes its text here", true},
      {"clear", "", "", "", false},
      {"clear", "", "", "   ", false},
      {"fill", "", "", "", false},
      {"shade", "top", "", "", true},
      {"shade", "up", "", "", false},
      {"corners", "", "1010", "", true},
      {"corners", "", "10102", "", false},
      {"corners", "", "10x0", "", false},
      {"", "top", "", "", false},
      {"arrow", "left", "", "", true},
      {"arrow", "up", "", "", false},
      {"glyph", "", "", "", true},
      {"lens", "minus", "", "", true},
      {"lens", "plus", "", "", true},
      {"lens", "", "", "", false},
      {"furniture", "bed", "", "", true},
      {"furniture", "chair", "", "", false},
      {"capsule", "open", "", "", true},
      {"capsule", "left", "", "", false},
      {"furniture", "gramophone", "", "", true},
      {"furniture", "", "", "", false},
  };
  for (const Case& c : cases) {
    tools::FrameLook look;
    look.width = look.height = 16;
    look.caption = "name";
    std::string error;
    EXPECT_EQ(tools::FramePainter::readPaint(c.paint, c.side, c.corners, c.why, look, error), c.ok)
        << c.paint << " side=" << c.side << " corners=" << c.corners << " why=" << c.why;
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (c.ok && *c.paint && std::string(c.paint) != "glyph") {
      EXPECT_EQ(look.caption, "") << "painted art carries no placeholder caption";
    }
  }
}

// The generator writes the same bytes for the same painted manifest on every run.
TEST(ArtPainter, GeneratedSheetsAreTheSameOnEveryRun)
{
  const fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / "art";
  fs::create_directories(folder);
  const fs::path manifest = folder / "art.sheet";
  {
    std::ofstream out(manifest);
    out << "glow.png 40x40 #ffd54f paint=glow\nfog.png 90x40 #eceff1d0 paint=fog\nframe.png 50x60 #ffb30040 paint=frame\n"
           "splat.png 30x20 #b71c1c paint=splat\nsky.png 20x36 #8ec5f0 paint=sky\n"
           "clear.png 8x8 #00000000 paint=clear why=\"a holder\"\n";
  }
  std::string pictures[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path into = folder / ("run" + std::to_string(run));
    const std::string command =
        std::string(VORN_SHEETGEN) + " '" + manifest.string() + "' '" + into.string() + "' '" VORN_CAPTION_FONT "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    pictures[run] = fileText(into / "art.png");
    ASSERT_FALSE(pictures[run].empty());
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
  // A clear picture without its why is refused.
  {
    std::ofstream out(manifest);
    out << "clear.png 8x8 #00000000 paint=clear\n";
  }
  const std::string refused = std::string(VORN_SHEETGEN) + " '" + manifest.string() + "' '" + (folder / "refused").string() +
                              "' '" VORN_CAPTION_FONT "' 2>/dev/null";
  EXPECT_NE(std::system(refused.c_str()), 0);
}

// Fog frame k shows piece 4 * (k % 4) + k / 4; a piece's open bits are 8 top-left, 4 top-right,
// 2 bottom-left, 1 bottom-right, and a corner is painted dark exactly when it is not open.
TEST(ArtPainter, FogPiecesOfTheManifestsDarkenTheirClosedCorners)
{
  for (const char* sheet : {"war_shadow_big", "war_shadow_small"}) {
    SCOPED_TRACE(sheet);
    std::istringstream lines(fileText(fs::path(VORN_SOURCE_DIR) / "Resources/manifests/sheets" / (std::string(sheet) + ".sheet")));
    const std::regex piece(std::string(sheet) + "_(\\d+)\\.png .*");
    const std::regex pattern("corners=([01]{4})");
    std::string line;
    int checked = 0;
    while (std::getline(lines, line)) {
      std::smatch frame, corners;
      if (!std::regex_match(line, frame, piece)) continue;
      const int k = std::stoi(frame[1]), total = 4 * (k % 4) + k / 4;
      if (total == 15) {
        EXPECT_NE(line.find("paint=clear"), std::string::npos) << line << ": nothing closed, nothing drawn";
        ++checked;
        continue;
      }
      ASSERT_TRUE(std::regex_search(line, corners, pattern)) << line;
      std::string expected;
      for (int bit : {8, 4, 2, 1}) expected += (total & bit) ? '0' : '1';
      EXPECT_EQ(corners[1].str(), expected) << line;
      ++checked;
    }
    EXPECT_EQ(checked, 16);
  }
}

// An option bar reads as a button: its corners are rounded off, its outline is darker than its
// face, and the face is lit at its top and shaded at its foot.
TEST(ArtPainter, AButtonIsARaisedBarWithAnOutline)
{
  const Colour tan{200, 168, 107, 255};
  const Canvas c = paintArt("button", 480, 66, tan);
  const auto light = [](Colour p) { return p.r + p.g + p.b; };
  EXPECT_EQ(c.pixel(0, 0).a + c.pixel(479, 0).a + c.pixel(0, 65).a + c.pixel(479, 65).a, 0) << "rounded corners";
  const Colour edge = c.pixel(240, 0), top = c.pixel(240, 10), foot = c.pixel(240, 52);
  EXPECT_EQ(edge.a, 255);
  EXPECT_LT(light(edge) + 120, light(top)) << "the outline is darker than the face";
  EXPECT_GT(light(top), light(foot) + 60) << "the face is lit at its top and shaded at its foot";
  EXPECT_GT(light(top), light(tan)) << "the top is lighter than the picture's colour";
}

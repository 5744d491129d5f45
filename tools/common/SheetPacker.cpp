/*
 * Arranges pictures on one sheet in rows, called shelves. The calls go add for each picture, then
 * pack, then render: add trims and decides on turning, pack sorts the frames and has tryWidth give
 * them positions, and render copies the pixels there. Sorting reorders frames(), so look frames up
 * by name, not by the order of adding.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

// Also kept free along the sheet's sides, so the repeated edge of a frame at x = 2 lands in column
// 1, still on the sheet.
constexpr int kPadding = 2;
constexpr int kMaxSide = 4096;

// The trimmed picture stays upright until render, so a turned 20x50 frame takes 50x20 on the
// sheet.
int storedWidth(const PackedFrame& f) { return f.rotated ? f.trimmed.height() : f.trimmed.width(); }
int storedHeight(const PackedFrame& f) { return f.rotated ? f.trimmed.width() : f.trimmed.height(); }

int nextPowerOfTwo(int value)
{
  int side = 1;
  while (side < value) {
    side *= 2;
  }
  return side;
}

}  // namespace

void SheetPacker::add(const std::string& name, const Canvas& picture, bool extrude)
{
  PackedFrame frame;
  frame.name = name;
  frame.extruded = extrude;
  frame.sourceWidth = picture.width();
  frame.sourceHeight = picture.height();
  int w = picture.width(), h = picture.height();
  if (_trim) {
    picture.opaqueBounds(frame.trimX, frame.trimY, w, h);
  }
  if (w == 0) {
    // A fully transparent picture keeps one pixel so it still has a rect.
    w = h = 1;
  }
  frame.trimmed = picture.crop(frame.trimX, frame.trimY, w, h);
  frame.rotated = _turnPortraits && h > w;
  _frames.push_back(std::move(frame));
}

// Positions are overwritten on each try, so those of a failed width do not matter. With width 64,
// two 30x20 frames go to (2,2) and, as 34 + 30 + 2 exceeds 64, to (2,24); the height 24 + 20 + 2 =
// 46 rounds up to 64.
bool SheetPacker::tryWidth(int width)
{
  int x = kPadding, y = kPadding, shelf = 0;
  for (PackedFrame& frame : _frames) {
    const int w = storedWidth(frame), h = storedHeight(frame);
    if (w + 2 * kPadding > width) {
      return false;
    }
    if (x + w + kPadding > width) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    frame.x = x;
    frame.y = y;
    x += w + kPadding;
    shelf = std::max(shelf, h);
  }
  _width = width;
  _height = nextPowerOfTwo(y + shelf + kPadding);
  return _height <= kMaxSide;
}

bool SheetPacker::pack()
{
  // Tallest first, so the frame that opens a shelf sets its height and little is wasted below the
  // others. The stable sort keeps equal heights in the order added.
  std::stable_sort(_frames.begin(), _frames.end(),
                   [](const PackedFrame& a, const PackedFrame& b) { return storedHeight(a) > storedHeight(b); });
  long area = 0;
  for (const PackedFrame& frame : _frames) {
    area += long(storedWidth(frame) + kPadding) * (storedHeight(frame) + kPadding);
  }
  // Start near a square and widen until the shelves fit.
  for (int width = std::max(64, nextPowerOfTwo(int(std::sqrt(double(area))))); width <= kMaxSide; width *= 2) {
    // A sheet more than twice as tall as wide is passed over for a wider one.
    if (tryWidth(width) && _height <= width * 2) {
      return true;
    }
  }
  return false;
}

Canvas SheetPacker::render() const
{
  Canvas sheet(_width, _height);
  for (const PackedFrame& frame : _frames) {
    sheet.copy(frame.trimmed, frame.x, frame.y, frame.rotated);
    if (frame.extruded) {
      // Padding is two pixels: one for this frame's repeated edge, one for its neighbour's.
      const int x = frame.x, y = frame.y, w = storedWidth(frame), h = storedHeight(frame);
      // The top and bottom rows go first; the side columns are then taken two pixels taller, so
      // they carry those rows along and fill the corners too.
      sheet.copy(sheet.crop(x, y, w, 1), x, y - 1);
      sheet.copy(sheet.crop(x, y + h - 1, w, 1), x, y + h);
      sheet.copy(sheet.crop(x, y - 1, 1, h + 2), x - 1, y - 1);
      sheet.copy(sheet.crop(x + w - 1, y - 1, 1, h + 2), x + w, y - 1);
    }
  }
  return sheet;
}

}  // namespace tools

#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace tools {

// A rectangle of one picture of the tile set, in pixels.
struct TileRef {
  std::string sheet;
  int x = 0, y = 0, width = 0, height = 0;
  bool pixels = false;  // a rectangle of pixels ("@"), not a grid cell
};

// "sheet.png:col,row" (a cell of the 32x32 grid) or "sheet.png@x,y,w,h" (pixels); false when malformed.
bool parseTileRef(const std::string& text, TileRef& out);

// A picture made of tiles: a grid of columns x rows cells, each a stack of tiles drawn bottom first
// (an empty stack leaves the cell clear).
struct TilePicture {
  int columns = 1, rows = 1;
  std::vector<std::vector<TileRef>> cells;  // row by row from the top
};

// "ref", "ref+ref..." (layers over the whole picture) or "[CxR]cell;cell;..." with C*R cells, each
// "ref+ref..." or "." for none; false when malformed.
bool parseTilePicture(const std::string& text, TilePicture& out);

// Which sides and corners of a wall piece face open ground: nine characters NW N NE / W C E / SW S SE,
// '1' open, '0' or '?' closed; false when malformed.
bool parseOpenSides(const std::string& text, bool open[9]);

// The tile pictures of one folder, each read once.
class TileSet {
 public:
  static constexpr int kGrid = 32;

  explicit TileSet(std::string folder = {});
  bool installed() const { return !_folder.empty(); }
  // The tile scaled nearest-neighbour to width x height; false with a reason when its sheet is
  // missing or the rectangle lies outside it. A pixel rectangle keeps its largest figure and what lies
  // wholly inside it: a piece of a neighbouring tile that the rectangle's edge cuts is left clear.
  bool draw(const TileRef& ref, int width, int height, Canvas& out, std::string& reason) const;
  // Each cell's tiles scaled to the cell and drawn over each other; false with a reason as draw().
  bool drawPicture(const TilePicture& picture, int width, int height, Canvas& out, std::string& reason) const;
  // One plate of width x height from the tile, nine-sliced: its rim of `rim` tile pixels keeps the
  // scale the tile has at the picture's smaller side, the rim's sides stretch along, and the middle
  // is the mean colour of the tile's middle;
  // false with a reason as draw(), or when the rim leaves no middle.
  bool drawSliced(const TileRef& ref, int rim, int width, int height, Canvas& out, std::string& reason) const;
  // A wall piece: the floor tile under the wall tile, the floor showing in a strip along every
  // open side and a square in every open corner.
  bool drawWall(const TileRef& wall, const TileRef& floor, const bool open[9], int width, int height, Canvas& out,
                std::string& reason) const;

 private:
  const Canvas* sheet(const std::string& name, std::string& reason) const;

  std::string _folder;
  mutable std::map<std::string, Canvas> _sheets;
};

}  // namespace tools

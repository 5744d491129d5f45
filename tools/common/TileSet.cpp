/*
 * Parses short texts that name tiles and draws those tiles, scaled and combined, onto canvases.
 * The parse functions check the form of a text, and TileSet checks a rectangle against its picture
 * only when drawing. draw() is the base of the other drawing methods: it gets the picture from
 * sheet(), which loads it at first use and caches it, and scales one tile. drawPicture(),
 * drawSliced() and drawWall() arrange what draw() returns and pass its reason on when it fails.
 */
#include "TileSet.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tools {

namespace {

// Reads exactly `count` comma-separated numbers of digits alone, so signs and spaces are refused.
// The limit of six digits keeps std::stoi from overflowing, and also the later multiplication by
// the grid size.
bool readInts(const std::string& text, int* values, int count)
{
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const size_t end = text.find(',', at);
    const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 6) {
      return false;
    }
    values[i] = std::stoi(part);
    // The text must end at the last number and not before: for two values both "3" and "3,4,5"
    // fail here.
    if ((end == std::string::npos) != (i == count - 1)) {
      return false;
    }
    at = end + 1;
  }
  return true;
}

}  // namespace

bool parseTileRef(const std::string& text, TileRef& out)
{
  const size_t cell = text.find(':');
  const size_t rect = text.find('@');
  // Exactly one of the two marks must be present; a text with both or neither is refused.
  if ((cell == std::string::npos) == (rect == std::string::npos)) {
    return false;
  }
  const size_t split = cell != std::string::npos ? cell : rect;
  out.sheet = text.substr(0, split);
  // The name is later joined to the folder's path, so one with a slash or ".." is refused.
  if (out.sheet.empty() || out.sheet.find('/') != std::string::npos || out.sheet.find("..") != std::string::npos) {
    return false;
  }
  if (cell != std::string::npos) {
    int values[2];
    if (!readInts(text.substr(split + 1), values, 2)) {
      return false;
    }
    // Column and row become pixels: "a.png:2,1" gives x 64, y 32 and a size of 32 x 32.
    out = TileRef{out.sheet, values[0] * TileSet::kGrid, values[1] * TileSet::kGrid, TileSet::kGrid, TileSet::kGrid};
    return true;
  }
  int values[4];
  // Width and height must not be zero, since keptPixels() and draw() work on a rectangle with at
  // least one pixel.
  if (!readInts(text.substr(split + 1), values, 4) || values[2] == 0 || values[3] == 0) {
    return false;
  }
  out = TileRef{out.sheet, values[0], values[1], values[2], values[3], true};
  return true;
}

namespace {

// Appends the layers in the order written, which is the order they are drawn in. An empty text or
// a trailing '+' fails, because parseTileRef() refuses an empty part; only "." stands for an empty
// stack.
bool parseStack(const std::string& text, std::vector<TileRef>& out)
{
  if (text == ".") {
    return true;
  }
  size_t at = 0;
  while (true) {
    const size_t end = text.find('+', at);
    TileRef ref;
    if (!parseTileRef(text.substr(at, end == std::string::npos ? std::string::npos : end - at), ref)) {
      return false;
    }
    out.push_back(ref);
    if (end == std::string::npos) {
      return true;
    }
    at = end + 1;
  }
}

}  // namespace

bool parseTilePicture(const std::string& text, TilePicture& out)
{
  out = TilePicture{};
  std::string cells = text;
  // Without the bracket the picture stays 1 x 1. "[2x1]a.png:0,0;." gives two cells side by side,
  // the right one empty.
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    const size_t by = text.find('x');
    if (close == std::string::npos || by == std::string::npos || by > close) {
      return false;
    }
    const std::string columns = text.substr(1, by - 1);
    const std::string rows = text.substr(by + 1, close - by - 1);
    for (const std::string* part : {&columns, &rows}) {
      if (part->empty() || part->size() > 2 || part->find_first_not_of("0123456789") != std::string::npos) {
        return false;
      }
    }
    out.columns = std::stoi(columns);
    out.rows = std::stoi(rows);
    if (out.columns == 0 || out.rows == 0) {
      return false;
    }
    cells = text.substr(close + 1);
  }
  size_t at = 0;
  while (true) {
    const size_t end = cells.find(';', at);
    out.cells.emplace_back();
    if (!parseStack(cells.substr(at, end == std::string::npos ? std::string::npos : end - at), out.cells.back())) {
      return false;
    }
    if (end == std::string::npos) {
      break;
    }
    at = end + 1;
  }
  // The number of cells must match the grid, which drawPicture() relies on when it indexes them,
  // and at least one cell must hold a tile, so "." alone is refused.
  const size_t wanted = static_cast<size_t>(out.columns) * static_cast<size_t>(out.rows);
  bool any = false;
  for (const auto& cell : out.cells) any = any || !cell.empty();
  return out.cells.size() == wanted && any;
}

bool parseOpenSides(const std::string& text, bool open[9])
{
  if (text.size() != 9) {
    return false;
  }
  for (size_t i = 0; i < 9; ++i) {
    if (text[i] != '0' && text[i] != '1' && text[i] != '?') {
      return false;
    }
    // The index is row * 3 + column: 1, 3, 5 and 7 are the sides N, W, E and S, the even ones the
    // corners, and 4 the centre, which drawWall() doesn't read.
    open[i] = text[i] == '1';
  }
  return true;
}

namespace {

// Which pixels of the rectangle are drawn: all but those of a figure (8-connected, not clear) that is
// not the largest one and that the rectangle's edge cuts, i.e. one that goes on outside it.
std::vector<bool> keptPixels(const Canvas& source, const TileRef& ref)
{
  const int w = ref.width, h = ref.height;
  const auto solid = [&](int x, int y) {
    const int sx = ref.x + x, sy = ref.y + y;
    return sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height() && source.pixel(sx, sy).a > 0;
  };
  std::vector<int> figure(static_cast<size_t>(w * h), -1);
  std::vector<int> sizes;
  std::vector<bool> cut;
  std::vector<std::pair<int, int>> stack;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      // Each pixel not yet numbered starts a new figure, which the stack below then fills
      // completely before the scan goes on.
      if (figure[static_cast<size_t>(y0 * w + x0)] >= 0 || !solid(x0, y0)) continue;
      const int id = static_cast<int>(sizes.size());
      sizes.push_back(0);
      cut.push_back(false);
      figure[static_cast<size_t>(y0 * w + x0)] = id;
      stack.emplace_back(x0, y0);
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++sizes.back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
              // A neighbour outside the rectangle is looked up in the whole sheet: if it is drawn
              // there, the figure goes on past the edge. Beyond the sheet nothing is solid, so
              // touching the sheet's own border doesn't count as a cut.
              if (solid(nx, ny)) cut.back() = true;
              continue;
            }
            if (figure[static_cast<size_t>(ny * w + nx)] < 0 && solid(nx, ny)) {
              // The number is set when the pixel is pushed, not when it is popped, so no pixel is
              // stacked or counted twice.
              figure[static_cast<size_t>(ny * w + nx)] = id;
              stack.emplace_back(nx, ny);
            }
          }
        }
      }
    }
  }
  // On a tie the figure found first wins. With no figure at all the 0 is never used, as every id
  // is then -1.
  int largest = 0;
  for (int i = 1; i < static_cast<int>(sizes.size()); ++i) {
    if (sizes[static_cast<size_t>(i)] > sizes[static_cast<size_t>(largest)]) largest = i;
  }
  std::vector<bool> kept(figure.size(), true);
  for (size_t i = 0; i < figure.size(); ++i) {
    const int id = figure[i];
    // A 12-pixel scrap that runs over the edge beside a 200-pixel figure is dropped; the same
    // scrap wholly inside stays, and so does the largest figure even when cut.
    if (id >= 0 && id != largest && cut[static_cast<size_t>(id)]) kept[i] = false;
  }
  return kept;
}

}  // namespace

TileSet::TileSet(std::string folder) : _folder(std::move(folder)) {}

// The pointer stays valid as long as the TileSet, because adding to a std::map doesn't move its
// other entries. A failed load is not cached, so the next call tries again.
const Canvas* TileSet::sheet(const std::string& name, std::string& reason) const
{
  const auto found = _sheets.find(name);
  if (found != _sheets.end()) {
    return &found->second;
  }
  Canvas picture;
  if (!Canvas::loadPng(_folder + "/" + name, picture)) {
    reason = "no tile picture " + _folder + "/" + name;
    return nullptr;
  }
  return &_sheets.emplace(name, std::move(picture)).first->second;
}

bool TileSet::draw(const TileRef& ref, int width, int height, Canvas& out, std::string& reason) const
{
  const Canvas* source = sheet(ref.sheet, reason);
  if (!source) {
    return false;
  }
  // Only the right and bottom edges are compared; x and y are expected to be zero or more, as
  // parseTileRef() gives them.
  if (ref.x + ref.width > source->width() || ref.y + ref.height > source->height()) {
    reason = "tile " + ref.sheet + "@" + std::to_string(ref.x) + "," + std::to_string(ref.y) + " lies outside the picture";
    return false;
  }
  const std::vector<bool> kept = ref.pixels ? keptPixels(*source, ref) : std::vector<bool>();
  out = Canvas(width, height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // Integer division picks the source pixel: from 32 to 48 wide, columns 0, 1, 2 read 0, 0, 1
      // and column 47 reads 31, so the result never reaches ref.width.
      const int x = col * ref.width / width, y = row * ref.height / height;
      if (!kept.empty() && !kept[static_cast<size_t>(y * ref.width + x)]) continue;
      out.blend(col, row, source->pixel(ref.x + x, ref.y + y), 1.0f);
    }
  }
  return true;
}

bool TileSet::drawPicture(const TilePicture& picture, int width, int height, Canvas& out, std::string& reason) const
{
  out = Canvas(width, height);
  for (int row = 0; row < picture.rows; ++row) {
    for (int column = 0; column < picture.columns; ++column) {
      // Each edge is worked out from the whole width, so neighbours meet without a gap: 100 pixels
      // in 3 columns split at 33 and 66, the last being 34 wide.
      const int left = column * width / picture.columns, right = (column + 1) * width / picture.columns;
      const int top = row * height / picture.rows, bottom = (row + 1) * height / picture.rows;
      // A picture with fewer pixels than cells along an axis gives some cells no size; they are
      // skipped.
      if (right <= left || bottom <= top) {
        continue;
      }
      for (const TileRef& ref : picture.cells[static_cast<size_t>(row * picture.columns + column)]) {
        Canvas layer;
        if (!draw(ref, right - left, bottom - top, layer, reason)) {
          return false;
        }
        out.draw(layer, left, top);
      }
    }
  }
  return true;
}

bool TileSet::drawSliced(const TileRef& ref, int rim, int width, int height, Canvas& out, std::string& reason) const
{
  const int side = std::min(ref.width, ref.height);
  // This also ensures that the tile's middle has at least one pixel, so the mean below never
  // divides by zero.
  if (rim < 1 || 2 * rim >= side) {
    reason = "a sliced plate's rim leaves no middle of its tile";
    return false;
  }
  const int scaledSide = std::min(width, height);
  // With a 32-pixel tile, rim 8 and a 200 x 64 picture the border is 8 * 64 / 32 = 16 pixels.
  const int border = std::max(1, rim * scaledSide / side);
  if (2 * border >= std::min(width, height)) {
    reason = "a sliced plate's rim leaves no middle of the picture";
    return false;
  }
  Canvas tile;
  // Drawn at its own size, so tile coordinates can be used directly and cut-off neighbours are
  // already cleared.
  if (!draw(ref, ref.width, ref.height, tile, reason)) {
    return false;
  }
  // The middle is one plain colour, the mean of the tile's middle, so words on it read clearly.
  long sum[4] = {0, 0, 0, 0}, count = 0;
  for (int y = rim; y < ref.height - rim; ++y) {
    for (int x = rim; x < ref.width - rim; ++x) {
      const Colour p = tile.pixel(x, y);
      sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a, ++count;
    }
  }
  const Colour middle{static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
                      static_cast<uint8_t>(sum[2] / count), static_cast<uint8_t>(sum[3] / count)};
  // Picture pixel to tile pixel along one axis: the rim at its scale, its sides stretched; -1 in the middle.
  const auto source = [border, rim](int at, int length, int tileLength) {
    if (at < border) return at * rim / border;
    // Counted back from the far end, which mirrors the near rim: with border 16, rim 8 and length
    // 200, 199 reads tile pixel 31 and 184 reads 24.
    if (at >= length - border) return tileLength - 1 - (length - 1 - at) * rim / border;
    return -1;
  };
  out = Canvas(width, height);
  for (int row = 0; row < height; ++row) {
    const int y = source(row, height, ref.height);
    for (int col = 0; col < width; ++col) {
      const int x = source(col, width, ref.width);
      if (x < 0 && y < 0) {
        out.blend(col, row, middle, 1.0f);
        continue;
      }
      // A side of the rim: its cross-section at the middle of the tile's length.
      out.blend(col, row, tile.pixel(x < 0 ? ref.width / 2 : x, y < 0 ? ref.height / 2 : y), 1.0f);
    }
  }
  return true;
}

bool TileSet::drawWall(const TileRef& wall, const TileRef& floor, const bool open[9], int width, int height,
                       Canvas& out, std::string& reason) const
{
  Canvas wallPicture;
  // The floor goes straight into `out`; the wall is kept apart and laid over it pixel by pixel
  // below.
  if (!draw(floor, width, height, out, reason) || !draw(wall, width, height, wallPicture, reason)) {
    return false;
  }
  // The strips are a fifth of the size, rounded down: 6 pixels of 32, so columns 0 to 5 and 26 to
  // 31. Below 5 pixels there is no strip and the wall covers everything.
  const int sx = width / 5, sy = height / 5;
  for (int row = 0; row < height; ++row) {
    const int band = row < sy ? 0 : (row >= height - sy ? 2 : 1);  // top, middle, bottom
    for (int col = 0; col < width; ++col) {
      const int column = col < sx ? 0 : (col >= width - sx ? 2 : 1);
      // An open side clears its whole strip, both corners included, whatever the corner flags say.
      const bool sideOpen = (band == 0 && open[1]) || (band == 2 && open[7]) || (column == 0 && open[3]) ||
                            (column == 2 && open[5]);
      const bool cornerOpen = band != 1 && column != 1 && open[band * 3 + column];
      if (!sideOpen && !cornerOpen) {
        out.blend(col, row, wallPicture.pixel(col, row), 1.0f);
      }
    }
  }
  return true;
}

}  // namespace tools

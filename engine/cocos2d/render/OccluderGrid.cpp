#include "cocos2d/render/OccluderGrid.h"

#include "cocos2d/render/ScreenCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NS_CC_BEGIN

void OccluderGrid::reset(const Rect& area)
{
  _area = area;
  _columns = area.size.width > 0 ? std::max(1, static_cast<int>(std::ceil(area.size.width / kCellSize))) : 0;
  _rows = area.size.height > 0 ? std::max(1, static_cast<int>(std::ceil(area.size.height / kCellSize))) : 0;
  _covers.clear();
  _built = false;
}

void OccluderGrid::add(ssize_t place, const Rect& box)
{
  const Rect inside = box.intersection(_area);
  if (inside.size.width > 0 && inside.size.height > 0) {
    _covers.push_back({place, inside.getMinX(), inside.getMinY(), inside.getMaxX(), inside.getMaxY()});
  }
}

inline void OccluderGrid::cellSpan(float low, float high, float origin, int count, int& first, int& last) const
{
  // Whole cells by truncation (what lies before the origin clamps to the first cell anyway); a
  // span ending on a cell's edge does not reach into the next cell.
  constexpr float kPerPoint = 1 / kCellSize;
  const float from = (low - origin) * kPerPoint;
  const float to = (high - origin) * kPerPoint;
  first = from <= 0 ? 0 : std::min(static_cast<int>(from), count - 1);
  const int whole = to <= 0 ? 0 : static_cast<int>(std::min(to, static_cast<float>(count)));
  last = std::clamp(static_cast<float>(whole) == to ? whole - 1 : whole, first, count - 1);
}

inline bool OccluderGrid::cut(Cover& box, const Cover& over)
{
  if (over.minX <= box.minX && over.maxX >= box.maxX) {
    if (over.minY <= box.minY && over.maxY > box.minY) box.minY = over.maxY;
    if (over.maxY >= box.maxY && over.minY < box.maxY) box.maxY = over.minY;
  }
  if (over.minY <= box.minY && over.maxY >= box.maxY) {
    if (over.minX <= box.minX && over.maxX > box.minX) box.minX = over.maxX;
    if (over.maxX >= box.maxX && over.minX < box.maxX) box.maxX = over.minX;
  }
  return !(box.maxX <= box.minX || box.maxY <= box.minY);
}

inline const OccluderGrid::Cover* OccluderGrid::firstAfter(size_t cell, ssize_t place) const
{
  if (place < _askedPlace) {
    _after.assign(_starts.begin(), _starts.end() - 1);  // asked about an earlier place: start over
  }
  _askedPlace = place;
  size_t& first = _after[cell];
  for (const size_t end = _starts[cell + 1]; first < end && _filed[first].place <= place;) {
    ++first;
  }
  return _filed.data() + first;
}

namespace {

// Bit for bit: a zero's sign filed from one frame must not answer for the other's.
template <typename T>
bool sameBits(const T* a, const T* b, size_t count)
{
  return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

}  // namespace

void OccluderGrid::build()
{
  _built = true;
  if (_columns == 0 || _rows == 0) {
    return;
  }
  _askedPlace = -1;
  if (_builds > 0 && sameBits(&_area, &_builtArea, 1) && _covers.size() == _builtCovers.size() &&
      sameBits(_covers.data(), _builtCovers.data(), _covers.size())) {
    _after.assign(_starts.begin(), _starts.end() - 1);  // the cells as filed; only the asking starts over
    return;
  }
  const size_t cells = static_cast<size_t>(_columns * _rows);
  _starts.assign(cells + 1, 0);
  _lastPlaces.assign(cells, -1);
  const float x0 = _area.getMinX();
  const float y0 = _area.getMinY();
  // Calls file(cell index) for every cell a cover touches.
  const auto eachCell = [&](const Cover& cover, auto&& file) {
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    cellSpan(cover.minX, cover.maxX, x0, _columns, c0, c1);
    cellSpan(cover.minY, cover.maxY, y0, _rows, r0, r1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        file(static_cast<size_t>(r * _columns + c));
      }
    }
  };
  // Count each cell's boxes, turn the counts into starts, then file the boxes in their order.
  for (const Cover& cover : _covers) {
    eachCell(cover, [this](size_t cell) { ++_starts[cell + 1]; });
  }
  for (size_t i = 1; i < _starts.size(); ++i) {
    _starts[i] += _starts[i - 1];
  }
  _filed.resize(_starts.back());
  _next.assign(_starts.begin(), _starts.end() - 1);
  _after.assign(_starts.begin(), _starts.end() - 1);
  for (const Cover& cover : _covers) {
    eachCell(cover, [this, &cover](size_t cell) {
      _filed[_next[cell]++] = cover;
      _lastPlaces[cell] = cover.place;
    });
  }
  _builtArea = _area;
  _builtCovers = _covers;
  ++_builds;
}

bool OccluderGrid::covers(const Rect& box, ssize_t place) { return covers(box, place, nullptr); }

Rect OccluderGrid::uncovered(const Rect& box, ssize_t place) const
{
  if (!_built || _covers.empty() || place >= _covers.back().place || box.size.width <= 0 || box.size.height <= 0 ||
      _columns == 0 || _rows == 0) {
    return box;
  }
  Cover rest = {place, box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY()};
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  cellSpan(rest.minX, rest.maxX, _area.getMinX(), _columns, c0, c1);
  cellSpan(rest.minY, rest.maxY, _area.getMinY(), _rows, r0, r1);
  const bool some = cutCorners(rest, place, c0, c1, r0, r1);
  return Rect(rest.minX, rest.minY, some ? rest.maxX - rest.minX : 0, some ? rest.maxY - rest.minY : 0);
}

bool OccluderGrid::covers(const Rect& box, ssize_t place, Rect* left)
{
  if (left) {
    *left = box;
  }
  if (!_built || _covers.empty() || place >= _covers.back().place || box.size.width <= 0 || box.size.height <= 0 ||
      _columns == 0 || _rows == 0) {
    return false;
  }
  // Only a box inside the grid's area can be covered; one reaching out of it may still be cut.
  const bool inside = !(box.getMinX() < _area.getMinX() || box.getMaxX() > _area.getMaxX() ||
                        box.getMinY() < _area.getMinY() || box.getMaxY() > _area.getMaxY());
  if (!inside && !left) {
    return false;
  }
  const Cover whole = {place, box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY()};
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  cellSpan(whole.minX, whole.maxX, _area.getMinX(), _columns, c0, c1);
  cellSpan(whole.minY, whole.maxY, _area.getMinY(), _rows, r0, r1);
  Cover rest = whole;
  if (c0 != c1 || r0 != r1) {
    if (inside && cellsCover(whole, c0, c1, r0, r1)) {
      return true;
    }
    if (left) {
      const bool some = cutCorners(rest, place, c0, c1, r0, r1);
      *left = Rect(rest.minX, rest.minY, some ? rest.maxX - rest.minX : 0, some ? rest.maxY - rest.minY : 0);
    }
    return false;
  }
  // Inside one cell the box is its only part: the cell's boxes after the place are walked once
  // for both answers. Those not overlapping it can neither cover it nor cut it.
  if (left) {
    *left = Rect(rest.minX, rest.minY, rest.maxX - rest.minX, rest.maxY - rest.minY);
  }
  const size_t cell = static_cast<size_t>(r0 * _columns + c0);
  if (_lastPlaces[cell] <= place) {
    return false;
  }
  bool cutting = left != nullptr;
  _reaching.clear();
  for (const Cover *it = firstAfter(cell, place), *end = endOf(cell); it != end; ++it) {
    const Cover& over = *it;
    if (over.maxX <= whole.minX || over.minX >= whole.maxX || over.maxY <= whole.minY || over.minY >= whole.maxY) {
      continue;
    }
    if (inside) {
      if (whole.minX >= over.minX && whole.maxX <= over.maxX && whole.minY >= over.minY && whole.maxY <= over.maxY) {
        return true;
      }
      _reaching.emplace_back(over.minX, over.minY, over.maxX - over.minX, over.maxY - over.minY);
    }
    if (cutting && !cut(rest, over)) {
      *left = Rect(rest.minX, rest.minY, 0, 0);
      cutting = false;
      if (!inside) {
        return false;
      }
    }
  }
  if (cutting) {
    *left = Rect(rest.minX, rest.minY, rest.maxX - rest.minX, rest.maxY - rest.minY);
  }
  return inside && _reaching.size() > 1 &&
         ScreenCoverage::coveredByBoxes(Rect(whole.minX, whole.minY, whole.maxX - whole.minX, whole.maxY - whole.minY), _reaching.data(),
                                        _reaching.size());
}

bool OccluderGrid::cellsCover(const Cover& box, int c0, int c1, int r0, int r1)
{
  // A cell without boxes after the place leaves its part bare.
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (_lastPlaces[static_cast<size_t>(r * _columns + c)] <= box.place) {
        return false;
      }
    }
  }
  const float x0 = _area.getMinX();
  const float y0 = _area.getMinY();
  for (int r = r0; r <= r1; ++r) {
    // Neighbouring parts share the cell edge between them, worked out the same way for both.
    const float low = r == r0 ? box.minY : y0 + static_cast<float>(r) * kCellSize;
    const float high = r == r1 ? box.maxY : y0 + static_cast<float>(r + 1) * kCellSize;
    for (int c = c0; c <= c1; ++c) {
      const float left = c == c0 ? box.minX : x0 + static_cast<float>(c) * kCellSize;
      const float right = c == c1 ? box.maxX : x0 + static_cast<float>(c + 1) * kCellSize;
      if (!cellCovered(static_cast<size_t>(r * _columns + c), {box.place, left, low, right, high}, box.place)) {
        return false;
      }
    }
  }
  return true;
}

bool OccluderGrid::cutCorners(Cover& box, ssize_t place, int c0, int c1, int r0, int r1) const
{
  // A box across the bottom or the left edge is filed in the bottom left corner's cell, one across
  // the top in the top left corner's, one across the right in the bottom right corner's.
  const size_t corners[3] = {static_cast<size_t>(r0 * _columns + c0), static_cast<size_t>(r1 * _columns + c0),
                             static_cast<size_t>(r0 * _columns + c1)};
  for (size_t k = 0; k < 3; ++k) {
    const size_t cell = corners[k];
    if ((k == 1 && r1 == r0) || (k == 2 && c1 == c0) || _lastPlaces[cell] <= place) {
      continue;  // the same cell again, or nothing drawn after the box in it
    }
    for (const Cover *it = firstAfter(cell, place), *end = endOf(cell); it != end; ++it) {
      if (!cut(box, *it)) {
        return false;
      }
    }
  }
  return true;
}

bool OccluderGrid::cellCovered(size_t cell, const Cover& part, ssize_t place)
{
  _reaching.clear();
  for (const Cover *it = firstAfter(cell, place), *end = endOf(cell); it != end; ++it) {
    const Cover& over = *it;
    if (over.maxX <= part.minX || over.minX >= part.maxX || over.maxY <= part.minY || over.minY >= part.maxY) {
      continue;
    }
    if (part.minX >= over.minX && part.maxX <= over.maxX && part.minY >= over.minY && part.maxY <= over.maxY) {
      return true;
    }
    _reaching.emplace_back(over.minX, over.minY, over.maxX - over.minX, over.maxY - over.minY);
  }
  return _reaching.size() > 1 &&
         ScreenCoverage::coveredByBoxes(Rect(part.minX, part.minY, part.maxX - part.minX, part.maxY - part.minY), _reaching.data(),
                                        _reaching.size());
}

NS_CC_END

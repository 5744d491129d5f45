#pragma once

#include "cocos2d/math/Rect.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

// The boxes of a frame's opaque commands filed by the cells of a grid over an area, so that asking
// whether a box lies wholly under those drawn after it looks only at the few filed in the cells the
// box meets. Each cell's part of the box is asked on its own: a box is covered when every part is.
// A frame filing the same boxes at the same places over the same area as the last build keeps its
// cells.
class OccluderGrid {
 public:
  // Side of a cell, in points.
  static constexpr float kCellSize = 64;

  // Forgets every box; the grid will cover this area (boxes are cut to it). Nothing is covered
  // until build().
  void reset(const Rect& area);
  // Files a box drawn at this place of the queue; places rise from one call to the next.
  void add(ssize_t place, const Rect& box);
  // Sorts what was added into the cells; covers() answers from what was filed by then.
  void build();
  // Rises each time build() files the cells anew; while it stays, every answer stays the same.
  uint64_t builds() const { return _builds; }

  bool empty() const { return _covers.empty(); }
  // The place of the last box added, -1 for none.
  ssize_t lastPlace() const { return _covers.empty() ? -1 : _covers.back().place; }
  // Whether the boxes added at places after this one cover the whole box together (a box without
  // area, or reaching out of the grid's area, is not covered).
  [[nodiscard]] bool covers(const Rect& box, ssize_t place);
  // What is left of the box once the parts that single boxes added after the place cover across
  // its whole width or height, from one of its edges, are cut away (the box itself when none does).
  [[nodiscard]] Rect uncovered(const Rect& box, ssize_t place) const;
  // Both at once from one walk of the cells: whether the box is covered, and when it is not and
  // left is given, what is left of it (as uncovered() gives it).
  [[nodiscard]] bool covers(const Rect& box, ssize_t place, Rect* left);

 private:
  struct Cover {
    ssize_t place;
    float minX, minY, maxX, maxY;
  };
  // The cells the span [low, high) meets along one axis, first and last.
  void cellSpan(float low, float high, float origin, int count, int& first, int& last) const;
  // Whether the part of a box inside one cell lies under the cell's boxes after the place.
  bool cellCovered(size_t cell, const Cover& part, ssize_t place);
  // covers() for a box of several cells, the cells it meets worked out.
  bool cellsCover(const Cover& box, int c0, int c1, int r0, int r1);
  // uncovered() for the cells a box meets, cutting it; false when it is cut to nothing.
  bool cutCorners(Cover& box, ssize_t place, int c0, int c1, int r0, int r1) const;
  // Cuts from the box what the cover covers across its whole width or height; false when
  // nothing is left.
  static bool cut(Cover& box, const Cover& over);
  // The first of the cell's boxes after the place, and the end of them. Asked in rising places
  // (as a queue is drawn) each cell's answer moves on from the last one.
  const Cover* firstAfter(size_t cell, ssize_t place) const;
  const Cover* endOf(size_t cell) const { return _filed.data() + _starts[cell + 1]; }

  Rect _area;
  int _columns = 0;
  int _rows = 0;
  std::vector<Cover> _covers;
  // What the cells were filed from, and whether they answer now.
  Rect _builtArea;
  std::vector<Cover> _builtCovers;
  bool _built = false;
  uint64_t _builds = 0;
  // The boxes of cell i are _filed[_starts[i]] up to _filed[_starts[i + 1]], in rising places.
  std::vector<size_t> _starts;
  std::vector<Cover> _filed;
  // The place of each cell's last box, -1 for none.
  std::vector<ssize_t> _lastPlaces;
  std::vector<size_t> _next;
  // Per cell, the index of the first box after _askedPlace it had when last asked.
  mutable std::vector<size_t> _after;
  mutable ssize_t _askedPlace = -1;
  std::vector<Rect> _reaching;
};

NS_CC_END

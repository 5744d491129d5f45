#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/math/Rect.h"

#include <vector>

NS_CC_BEGIN

// Which pixels of a frame may have been drawn since it was cleared, kept as the pixel boxes of
// what was drawn (each a superset of the pixels its triangles fill). A pixel outside every box
// still holds the clear colour.
class UntouchedPixels {
 public:
  // Pixels as columns x0..x1 and rows y0..y1, inclusive; empty when x1 < x0 or y1 < y0.
  struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
  };

  // A new frame: world points `world` are shown on the pixels (x, y, width, height) of the
  // viewport. Forgets every box.
  void begin(const Rect& world, int x, int y, int width, int height);
  // The pixels whose centres a triangle inside the world box may fill: a pixel is filled when
  // its centre lies inside, so a box ending on a pixel's edge does not reach that pixel (with a
  // margin for the rasteriser's rounding).
  [[nodiscard]] Box pixelsOf(const Rect& worldBox) const;
  // Nothing drawn yet meets any pixel of the box.
  [[nodiscard]] bool untouched(const Box& box) const;
  void touch(const Box& box);
  // What was drawn is not known: every pixel counts as drawn until the next begin().
  void touchAll() { _all = true; }

 private:
  // Boxes are filed in square buckets of this many pixels.
  static constexpr int kBucket = 64;

  template <typename Visit>
  void forBuckets(const Box& box, Visit visit) const;

  float _scaleX = 1, _scaleY = 1;
  float _offsetX = 0, _offsetY = 0;
  int _left = 0, _bottom = 0;
  int _columns = 0, _rows = 0;
  bool _all = false;
  // The boxes drawn that meet each bucket.
  std::vector<std::vector<Box>> _buckets;
};

NS_CC_END

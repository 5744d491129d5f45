#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/math/Rect.h"

#include <cstdint>
#include <vector>

NS_CC_BEGIN

// Which of a frame's flat fills, filed before it is drawn, lie on pixels nothing has drawn on
// since the frame was cleared. What is drawn is given as pixel boxes (each a superset of the
// pixels its triangles fill); a fill a drawn box meets is closed for good, so once every fill
// is closed or asked for nothing more needs keeping.
class UntouchedPixels {
 public:
  // Pixels as columns x0..x1 and rows y0..y1, inclusive; empty when x1 < x0 or y1 < y0.
  struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
  };

  // A new frame: world points `world` are shown on the pixels (x, y, width, height) of the
  // viewport. Forgets every fill.
  void begin(const Rect& world, int x, int y, int width, int height);
  // The pixels whose centres a triangle inside the world box may fill: a pixel is filled when
  // its centre lies inside, so a box ending on a pixel's edge does not reach that pixel (with a
  // margin for the rasteriser's rounding).
  [[nodiscard]] Box pixelsOf(const Rect& worldBox) const;
  // Files the next fill to be asked for, in the order they will be asked for.
  void expect(const Box& box);
  // Whether nothing drawn so far meets the next fill filed; it is no longer waited for.
  [[nodiscard]] bool takeExpected();
  // Fills filed and not yet asked for that nothing drawn so far meets.
  size_t openFills() const { return _open; }
  void touch(const Box& box);
  // What was drawn is not known: every pixel counts as drawn until the next begin().
  void touchAll();

 private:
  // Fills are filed in square buckets of this many pixels.
  static constexpr int kBucket = 64;

  struct Fill {
    Box box;
    bool open = true;
  };

  template <typename Visit>
  void forBuckets(const Box& box, Visit visit);
  void close(Fill& fill);

  float _scaleX = 1, _scaleY = 1;
  float _offsetX = 0, _offsetY = 0;
  int _left = 0, _bottom = 0;
  int _columns = 0, _rows = 0;
  bool _all = false;
  std::vector<Fill> _fills;
  size_t _next = 0;
  size_t _open = 0;
  // The open fills that meet each bucket, as places in _fills (closed ones dropped as met).
  std::vector<std::vector<uint32_t>> _buckets;
};

NS_CC_END

#include "cocos2d/render/UntouchedPixels.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

namespace {
// How far (in pixels) the rasteriser's vertices may lie from ours: its fixed-point snapping and
// its own float transform.
constexpr float kRounding = 1.0f / 64;

// std::ceil and std::floor to an int, for values an int holds: the truncation moved by one
// where it went the wrong way.
int ceilToInt(float value)
{
  const int truncated = static_cast<int>(value);
  return truncated + (static_cast<float>(truncated) < value ? 1 : 0);
}

int floorToInt(float value)
{
  const int truncated = static_cast<int>(value);
  return truncated - (static_cast<float>(truncated) > value ? 1 : 0);
}

}  // namespace

void UntouchedPixels::begin(const Rect& world, int x, int y, int width, int height)
{
  _all = world.size.width <= 0 || world.size.height <= 0 || width <= 0 || height <= 0;
  _scaleX = _all ? 1 : static_cast<float>(width) / world.size.width;
  _scaleY = _all ? 1 : static_cast<float>(height) / world.size.height;
  _offsetX = static_cast<float>(x) - world.origin.x * _scaleX;
  _offsetY = static_cast<float>(y) - world.origin.y * _scaleY;
  _left = x;
  _bottom = y;
  _columns = std::max(0, (width + kBucket - 1) / kBucket);
  _rows = std::max(0, (height + kBucket - 1) / kBucket);
  const size_t buckets = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  if (_buckets.size() != buckets) _buckets.assign(buckets, {});
  for (auto& bucket : _buckets) bucket.clear();
}

UntouchedPixels::Box UntouchedPixels::pixelsOf(const Rect& worldBox) const
{
  const float minX = worldBox.getMinX() * _scaleX + _offsetX;
  const float maxX = worldBox.getMaxX() * _scaleX + _offsetX;
  const float minY = worldBox.getMinY() * _scaleY + _offsetY;
  const float maxY = worldBox.getMaxY() * _scaleY + _offsetY;
  Box box;
  // Pixel i has its centre at i + 0.5; only the viewport's pixels are ever filled.
  box.x0 = std::max(_left, ceilToInt(minX - 0.5f - kRounding));
  box.x1 = std::min(_left + _columns * kBucket - 1, floorToInt(maxX - 0.5f + kRounding));
  box.y0 = std::max(_bottom, ceilToInt(minY - 0.5f - kRounding));
  box.y1 = std::min(_bottom + _rows * kBucket - 1, floorToInt(maxY - 0.5f + kRounding));
  return box;
}

template <typename Visit>
void UntouchedPixels::forBuckets(const Box& box, Visit visit) const
{
  const int c0 = (box.x0 - _left) / kBucket;
  const int c1 = (box.x1 - _left) / kBucket;
  const int r0 = (box.y0 - _bottom) / kBucket;
  const int r1 = (box.y1 - _bottom) / kBucket;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (!visit(static_cast<size_t>(r * _columns + c))) return;
    }
  }
}

bool UntouchedPixels::untouched(const Box& box) const
{
  if (box.empty()) return true;
  if (_all) return false;
  bool clear = true;
  forBuckets(box, [&](size_t bucket) {
    for (const Box& drawn : _buckets[bucket]) {
      if (drawn.x0 <= box.x1 && box.x0 <= drawn.x1 && drawn.y0 <= box.y1 && box.y0 <= drawn.y1) {
        clear = false;
        return false;
      }
    }
    return true;
  });
  return clear;
}

void UntouchedPixels::touch(const Box& box)
{
  if (box.empty() || _all) return;
  auto& buckets = _buckets;
  forBuckets(box, [&](size_t bucket) {
    buckets[bucket].push_back(box);
    return true;
  });
}

NS_CC_END

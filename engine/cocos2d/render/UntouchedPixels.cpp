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

bool meet(const UntouchedPixels::Box& a, const UntouchedPixels::Box& b)
{
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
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
  _fills.clear();
  _next = 0;
  _open = 0;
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
void UntouchedPixels::forBuckets(const Box& box, Visit visit)
{
  // A box that is not empty lies inside the viewport's buckets (pixelsOf cuts it to them).
  const auto bucketOf = [](int pixel, int first) { return static_cast<unsigned>(pixel - first) / kBucket; };
  const unsigned c0 = bucketOf(box.x0, _left), c1 = bucketOf(box.x1, _left);
  const unsigned r0 = bucketOf(box.y0, _bottom), r1 = bucketOf(box.y1, _bottom);
  for (unsigned r = r0; r <= r1; ++r) {
    for (unsigned c = c0; c <= c1; ++c) {
      visit(_buckets[static_cast<size_t>(r) * static_cast<size_t>(_columns) + c]);
    }
  }
}

void UntouchedPixels::close(Fill& fill)
{
  if (fill.open) {
    fill.open = false;
    --_open;
  }
}

void UntouchedPixels::expect(const Box& box)
{
  // An empty box reaches no pixel and stays open; with every pixel drawn any other is closed.
  const bool open = box.empty() || !_all;
  _fills.push_back({box, open});
  if (!open) return;
  ++_open;
  if (box.empty()) return;
  const auto place = static_cast<uint32_t>(_fills.size() - 1);
  forBuckets(box, [place](std::vector<uint32_t>& bucket) { bucket.push_back(place); });
}

bool UntouchedPixels::takeExpected()
{
  if (_next >= _fills.size()) return false;
  Fill& fill = _fills[_next++];
  const bool untouched = fill.open;
  close(fill);
  return untouched;
}

void UntouchedPixels::touch(const Box& box)
{
  if (box.empty() || _open == 0) return;
  forBuckets(box, [&](std::vector<uint32_t>& bucket) {
    for (size_t k = 0; k < bucket.size();) {
      Fill& fill = _fills[bucket[k]];
      if (fill.open && !meet(fill.box, box)) {
        ++k;
        continue;
      }
      close(fill);
      bucket[k] = bucket.back();
      bucket.pop_back();
    }
  });
}

void UntouchedPixels::touchAll()
{
  _all = true;
  for (Fill& fill : _fills) {
    if (!fill.box.empty()) close(fill);
  }
}

NS_CC_END

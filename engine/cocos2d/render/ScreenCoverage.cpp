/*
 * Measures how much of a screen area shapes take up, by plain float geometry without stored state.
 * A triangle's area comes from cutting it by the four sides of the clip rect in turn, each cut
 * feeding its polygon to the next, and summing what is left. The box test works the other way
 * round: it keeps a list of uncovered pieces and subtracts one box after another until none is
 * left. Bounds of a transformed rect come from its corners.
 */
#include "cocos2d/render/ScreenCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>

NS_CC_BEGIN

namespace ScreenCoverage {

namespace {

// A convex polygon of at most 7 corners: a triangle cut by four edges.
struct Polygon {
  std::array<Vec2, 8> points;
  int count = 0;
};

// Keeps the part of the polygon where inside(point) holds; crossing(a, b) is where ab meets the edge.
template <typename Inside, typename Crossing>
Polygon cut(const Polygon& in, Inside inside, Crossing crossing)
{
  // Walks the edges from previous to current and writes a new polygon in the same winding.
  // Triangle (0,0), (4,0), (0,4) cut at x <= 2 becomes (0,0), (2,0), (2,2), (0,4). An empty
  // polygon stays empty, so later cuts need no check.
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const Vec2& current = in.points[size_t(i)];
    const Vec2& previous = in.points[size_t((i + in.count - 1) % in.count)];
    const bool currentIn = inside(current);
    // A crossing is asked for only when the ends lie on different sides, which keeps the divisors
    // in atX and atY from being zero. It goes in before current to keep the corners in order.
    if (currentIn != inside(previous)) {
      out.points[size_t(out.count++)] = crossing(previous, current);
    }
    if (currentIn) {
      out.points[size_t(out.count++)] = current;
    }
  }
  return out;
}

// Returns x itself rather than a computed value, so the new corner lies exactly on the edge. From
// (4,0) to (0,4) at x = 2, t is 0.5 and y is 2.
Vec2 atX(const Vec2& a, const Vec2& b, float x)
{
  const float t = (x - a.x) / (b.x - a.x);
  return Vec2(x, a.y + t * (b.y - a.y));
}

Vec2 atY(const Vec2& a, const Vec2& b, float y)
{
  const float t = (y - a.y) / (b.y - a.y);
  return Vec2(a.x + t * (b.x - a.x), y);
}

}  // namespace

float clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, const Rect& clip)
{
  const float left = clip.getMinX();
  const float right = clip.getMaxX();
  const float bottom = clip.getMinY();
  const float top = clip.getMaxY();
  Polygon polygon;
  polygon.points[0] = a;
  polygon.points[1] = b;
  polygon.points[2] = c;
  polygon.count = 3;
  polygon = cut(polygon, [&](const Vec2& p) { return p.x >= left; }, [&](const Vec2& p, const Vec2& q) { return atX(p, q, left); });
  polygon = cut(polygon, [&](const Vec2& p) { return p.x <= right; }, [&](const Vec2& p, const Vec2& q) { return atX(p, q, right); });
  polygon = cut(polygon, [&](const Vec2& p) { return p.y >= bottom; }, [&](const Vec2& p, const Vec2& q) { return atY(p, q, bottom); });
  polygon = cut(polygon, [&](const Vec2& p) { return p.y <= top; }, [&](const Vec2& p, const Vec2& q) { return atY(p, q, top); });
  // Shoelace sum: twice the signed area, whose sign depends on the winding, hence the fabs below.
  // Fewer than three corners sum to 0.
  float twice = 0;
  for (int i = 0; i < polygon.count; ++i) {
    const Vec2& p = polygon.points[size_t(i)];
    const Vec2& q = polygon.points[size_t((i + 1) % polygon.count)];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2;
}

Rect transformedBounds(const float* m, const Rect& local)
{
  if (m[1] == 0 && m[4] == 0) {
    // Unturned: each axis alone, as the full sums give it but for the sign of a zero.
    const float x0 = m[0] * local.getMinX() + m[12];
    const float x1 = m[0] * local.getMaxX() + m[12];
    const float y0 = m[5] * local.getMinY() + m[13];
    const float y1 = m[5] * local.getMaxY() + m[13];
    // A negative scale swaps the ends: m[0] = -2 and m[12] = 10 take x from 1..3 to 8..4, so the
    // smaller one has to be looked for.
    const float minX = std::min(x0, x1), minY = std::min(y0, y1);
    return Rect(minX, minY, std::max(x0, x1) - minX, std::max(y0, y1) - minY);
  }
  const float xs[2] = {local.getMinX(), local.getMaxX()};
  const float ys[2] = {local.getMinY(), local.getMaxY()};
  // Turned or skewed, any of the four corners may be the outermost, so all are tried. A quarter
  // turn (m[1] = 1, m[4] = -1) takes a 2 x 1 rect at the origin to x -1..0, y 0..2.
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (float x : xs) {
    for (float y : ys) {
      const float wx = m[0] * x + m[4] * y + m[12];
      const float wy = m[1] * x + m[5] * y + m[13];
      minX = std::min(minX, wx);
      maxX = std::max(maxX, wx);
      minY = std::min(minY, wy);
      maxY = std::max(maxY, wy);
    }
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool coveredByBoxes(const Rect& box, const Rect* boxes, size_t count)
{
  // What is left uncovered, as boxes by their edges; each box in turn is cut out of it.
  struct Edges {
    float minX, minY, maxX, maxY;
  };
  constexpr size_t kMostPieces = 32;
  Edges left[kMostPieces];
  Edges next[kMostPieces];
  size_t leftCount = 0;
  if (box.size.width <= 0 || box.size.height <= 0) {
    return false;
  }
  left[leftCount++] = {box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY()};
  for (size_t i = 0; i < count && leftCount > 0; ++i) {
    const Edges cut = {boxes[i].getMinX(), boxes[i].getMinY(), boxes[i].getMaxX(), boxes[i].getMaxY()};
    size_t nextCount = 0;
    const auto keep = [&](float minX, float minY, float maxX, float maxY) {
      // A full list ends the whole test with false: covered is reported only when proven.
      if (nextCount == kMostPieces) return false;
      next[nextCount++] = {minX, minY, maxX, maxY};
      return true;
    };
    for (size_t j = 0; j < leftCount; ++j) {
      const Edges& piece = left[j];
      bool kept = true;
      // Boxes that merely touch a piece along an edge take nothing from it.
      if (cut.maxX <= piece.minX || cut.minX >= piece.maxX || cut.maxY <= piece.minY || cut.minY >= piece.maxY) {
        kept = keep(piece.minX, piece.minY, piece.maxX, piece.maxY);
      } else {
        // Below and above the cut across the piece, then beside it within the cut's rows.
        const float low = std::max(piece.minY, cut.minY);
        const float high = std::min(piece.maxY, cut.maxY);
        // The up to four remainders do not overlap. Piece 0..10 x 0..10 less 2..6 x 3..7 leaves
        // areas 30 below, 30 above, 8 left and 16 right: 84, which is 100 - 16.
        if (piece.minY < cut.minY) kept = keep(piece.minX, piece.minY, piece.maxX, cut.minY);
        if (kept && cut.maxY < piece.maxY) kept = keep(piece.minX, cut.maxY, piece.maxX, piece.maxY);
        if (kept && piece.minX < cut.minX) kept = keep(piece.minX, low, cut.minX, high);
        if (kept && cut.maxX < piece.maxX) kept = keep(cut.maxX, low, piece.maxX, high);
      }
      if (!kept) {
        return false;
      }
    }
    // The remainders were gathered in next because left was still being read; now they become the
    // input for the following box.
    std::copy(next, next + nextCount, left);
    leftCount = nextCount;
  }
  return leftCount == 0;
}

}  // namespace ScreenCoverage

NS_CC_END

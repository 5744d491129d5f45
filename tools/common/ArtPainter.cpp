#include "ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace tools {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kWhite{255, 255, 255, 255};
const Colour kNone{0, 0, 0, 0};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smooth(float v)
{
  v = clamp01(v);
  return v * v * (3.0f - 2.0f * v);
}

uint8_t mixByte(uint8_t from, uint8_t to, float amount)
{
  return uint8_t(std::lround(from + (to - from) * clamp01(amount)));
}

Colour towards(Colour from, Colour to, float amount)
{
  return Colour{mixByte(from.r, to.r, amount), mixByte(from.g, to.g, amount), mixByte(from.b, to.b, amount), from.a};
}

Colour shaded(Colour c, float factor)
{
  auto scale = [&](uint8_t v) { return uint8_t(std::clamp(std::lround(v * factor), 0L, 255L)); };
  return Colour{scale(c.r), scale(c.g), scale(c.b), c.a};
}

// Lighter (amount > 0, towards white) or darker (amount < 0) by the amount.
Colour lit(Colour c, float amount) { return amount >= 0.0f ? towards(c, kWhite, amount) : shaded(c, 1.0f + amount); }

Colour withAlpha(Colour c, float alpha)
{
  c.a = uint8_t(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
  return c;
}

// Value noise on a lattice, hashed from whole numbers only, so every run gives the same field.
float lattice(int x, int y, uint32_t seed)
{
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float valueNoise(float x, float y, uint32_t seed)
{
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
  const float top = lattice(x0, y0, seed) + (lattice(x0 + 1, y0, seed) - lattice(x0, y0, seed)) * fx;
  const float bottom = lattice(x0, y0 + 1, seed) + (lattice(x0 + 1, y0 + 1, seed) - lattice(x0, y0 + 1, seed)) * fx;
  return top + (bottom - top) * fy;
}

// Three octaves, 0..1.
float cloudNoise(float x, float y)
{
  return (valueNoise(x, y, 1) * 0.57f + valueNoise(x * 2.0f, y * 2.0f, 2) * 0.29f + valueNoise(x * 4.0f, y * 4.0f, 3) * 0.14f);
}

// Where a pixel lies: u, v from -1 to 1 across the picture, d its distance from the centre with
// the picture's sides at 1, r the half of the shorter side in pixels.
struct Spot {
  float x, y;  // pixel centre
  float u, v, d, r;
  float w, h;
};

using PixelArt = std::function<Colour(const Spot&)>;

void paintEach(Canvas& canvas, const PixelArt& art)
{
  const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      Spot s;
      s.x = static_cast<float>(x) + 0.5f;
      s.y = static_cast<float>(y) + 0.5f;
      s.u = s.x / w * 2.0f - 1.0f;
      s.v = s.y / h * 2.0f - 1.0f;
      s.d = std::hypot(s.u, s.v);
      s.r = std::min(w, h) / 2.0f;
      s.w = w;
      s.h = h;
      const Colour c = art(s);
      if (c.a > 0) canvas.blend(x, y, c);
    }
  }
}

// Distance in pixels from the pixel centre to the outline of a rectangle with rounded corners
// (positive inside).
float insideRounded(const Spot& s, float corner)
{
  const float hw = s.w / 2.0f, hh = s.h / 2.0f;
  const float ax = std::fabs(s.x - hw), ay = std::fabs(s.y - hh);
  const float dx = std::max(ax - (hw - corner), 0.0f), dy = std::max(ay - (hh - corner), 0.0f);
  if (dx > 0.0f && dy > 0.0f) return corner - std::hypot(dx, dy);
  return std::min(hw - ax, hh - ay);
}

float coverage(float insidePixels) { return clamp01(insidePixels + 0.5f); }

Colour glow(const Spot& s, Colour c)
{
  const float fall = clamp01(1.0f - s.d);
  return withAlpha(towards(c, kWhite, 0.6f * fall * fall * fall), c.a * std::pow(fall, 1.6f));
}

Colour halo(const Spot& s, Colour c)
{
  const float band = std::exp(-std::pow((s.d - 0.72f) / 0.15f, 2.0f));
  const float inner = 0.2f * std::pow(clamp01(1.0f - s.d), 2.0f);
  const float fade = clamp01((1.0f - s.d) * 10.0f);
  const Colour col = towards(c, kWhite, 0.5f * std::exp(-std::pow((s.d - 0.72f) / 0.06f, 2.0f)));
  return withAlpha(col, c.a * std::min(1.0f, band + inner) * fade);
}

Colour rays(const Spot& s, Colour c)
{
  const float angle = std::atan2(s.v, s.u);
  const float beam = std::pow(std::fabs(std::cos(angle * 6.0f)), 6.0f);
  const float fall = clamp01(1.0f - s.d);
  const float core = std::pow(clamp01(1.0f - s.d * 2.5f), 2.0f);
  const float alpha = std::min(1.0f, std::pow(fall, 1.3f) * (0.15f + 0.85f * beam) + core);
  return withAlpha(towards(c, kWhite, 0.7f * core), c.a * alpha);
}

// A four-pointed sparkle: two thin crossed beams over a small soft core.
Colour glint(const Spot& s, Colour c)
{
  const float across = std::exp(-std::pow(s.v / 0.09f, 2.0f)) * std::pow(clamp01(1.0f - std::fabs(s.u)), 1.5f);
  const float down = std::exp(-std::pow(s.u / 0.09f, 2.0f)) * std::pow(clamp01(1.0f - std::fabs(s.v)), 1.5f);
  const float core = std::pow(clamp01(1.0f - s.d * 1.8f), 2.0f);
  const float alpha = std::min(1.0f, std::max(across, down) + 0.7f * core);
  return withAlpha(towards(c, kWhite, 0.65f * std::max(core, std::max(across, down) * 0.5f)), c.a * alpha);
}

// A ring a few pixels thick, lit from above, with a bright line along its middle.
Colour ring(const Spot& s, Colour c)
{
  const float thickness = std::max(2.5f, s.r * 0.16f);
  const float outer = (1.0f - s.d) * s.r, inner = outer - thickness;
  const float cover = std::min(coverage(outer), coverage(-inner));
  if (cover <= 0.0f) return kNone;
  const float across = clamp01(outer / thickness);  // 0 at the outside, 1 at the inside
  Colour col = lit(c, 0.3f * -s.v);
  col = towards(col, kWhite, 0.45f * std::exp(-std::pow((across - 0.45f) / 0.18f, 2.0f)));
  if (across < 0.12f || across > 0.88f) col = shaded(col, 0.7f);
  return withAlpha(col, c.a * cover);
}

// A bevelled border: a dark outline, a band lit on its top and left sides and shaded on the
// others, an inner dark line; inside, the colour's own tint (filled says how strong).
// How far the spot lies inside the window (negative outside it, at least that far from it).
float insideWindow(const Spot& s, const int window[4])
{
  return std::min({s.x - window[0], s.w - window[2] - s.x, s.y - window[1], s.h - window[3] - s.y});
}

bool hasWindow(const int window[4]) { return window[0] || window[1] || window[2] || window[3]; }

Colour bevel(const Spot& s, Colour c, bool filled, const int window[4] = nullptr)
{
  if (window && hasWindow(window)) {
    constexpr float kRim = 3.0f;
    const float depth = insideWindow(s, window);
    if (depth > 0.0f) return kNone;
    if (depth > -kRim) return withAlpha(shaded(c, 0.4f), c.a);
  }
  const float band = std::clamp(std::round(std::min(s.w, s.h) * 0.08f), 2.0f, 10.0f);
  const float inside = insideRounded(s, band);
  if (inside <= -0.5f) return kNone;
  const float edgeAlpha = std::max<float>(c.a, 200.0f) * coverage(inside);
  if (inside < 1.0f) return withAlpha(shaded(c, 0.45f), edgeAlpha);
  if (inside < band) {
    const bool litSide = (s.y < s.h - s.x * s.h / s.w);  // above the diagonal from bottom-left to top-right
    const float depth = (inside - 1.0f) / std::max(1.0f, band - 1.0f);
    Colour col = litSide ? lit(c, 0.35f - 0.2f * depth) : lit(c, -0.3f + 0.1f * depth);
    if (inside > band - 1.0f) col = shaded(c, 0.6f);
    return withAlpha(col, edgeAlpha);
  }
  if (!filled) return withAlpha(c, c.a < 255 ? c.a * 0.45f : 0.0f);
  const float down = (s.y - band) / std::max(1.0f, s.h - 2.0f * band);
  return withAlpha(lit(c, 0.08f - 0.16f * down), c.a);
}

// A bar's fill: rows lit near the top, a highlight line, shaded rows at the bottom; ends rounded
// when the bar is long and thick enough to show it. A slice under three pixels across is what
// the code stretches into a bar: it is shaded along its length, which is the bar's thickness.
Colour bar(const Spot& s, Colour c)
{
  const bool wide = std::min(s.w, s.h) < 3.0f ? s.w < s.h : s.w >= s.h;
  const float shortSide = wide ? s.h : s.w, longSide = wide ? s.w : s.h;
  const float t = (wide ? s.y : s.x) / shortSide;
  Colour col = lit(c, 0.3f - 0.55f * t);
  col = towards(col, kWhite, 0.4f * std::exp(-std::pow((t - 0.22f) / 0.1f, 2.0f)));
  float cover = 1.0f;
  if (longSide >= 3.0f * shortSide && shortSide >= 4.0f) cover = coverage(insideRounded(s, shortSide / 2.0f));
  return withAlpha(col, c.a * cover);
}

// A divider: an engraved line (lit above, dark below) that fades out towards both ends.
Colour line(const Spot& s, Colour c)
{
  const bool wide = s.w >= s.h;
  const float along = (wide ? s.x / s.w : s.y / s.h), across = (wide ? s.y / s.h : s.x / s.w);
  const float fade = smooth(std::min(along, 1.0f - along) / 0.15f);
  const Colour col = across < 0.5f ? lit(c, 0.25f) : lit(c, -0.35f);
  return withAlpha(col, c.a * fade);
}

// A bead lit from the top left.
Colour dot(const Spot& s, Colour c)
{
  const float cover = coverage((1.0f - s.d) * s.r);
  if (cover <= 0.0f) return kNone;
  Colour col = lit(c, -0.35f * s.d);
  const float shine = std::exp(-(std::pow(s.u + 0.35f, 2.0f) + std::pow(s.v + 0.4f, 2.0f)) / 0.06f);
  col = towards(col, kWhite, 0.7f * shine);
  return withAlpha(col, c.a * cover);
}

// A die seen face on, showing five: a rounded ivory block, lit from the top left, its pips sunk dark.
Colour die(const Spot& s, Colour c)
{
  const float corner = std::min(s.w, s.h) * 0.22f;
  const float inside = insideRounded(s, corner) - 1.0f;
  if (inside <= -0.5f) return kNone;
  const float alpha = c.a * coverage(inside);
  if (inside < 1.5f) return withAlpha(shaded(c, 0.35f), alpha);
  const float band = std::max(2.0f, std::min(s.w, s.h) * 0.1f);
  Colour col = lit(c, 0.1f - 0.2f * clamp01((s.u + s.v + 2.0f) / 4.0f));
  if (inside < band) col = (s.u + s.v < 0.0f) ? lit(c, 0.3f) : shaded(c, 0.7f);
  const float pip = 0.15f;
  for (const float pu : {-0.42f, 0.0f, 0.42f}) {
    for (const float pv : {-0.42f, 0.0f, 0.42f}) {
      if ((pu == 0.0f) != (pv == 0.0f)) continue;  // the four corners and the middle
      const float du = s.u - pu, dv = s.v - pv;
      const float dist = std::hypot(du, dv);
      if (dist < pip) {
        const Colour hole = shaded(Colour{60, 40, 35, c.a}, 1.0f - 0.3f * clamp01(dist / pip));
        return withAlpha(dv > 0.06f && dist > pip * 0.6f ? lit(hole, 0.25f) : hole, alpha);
      }
    }
  }
  return withAlpha(col, alpha);
}

// A magnifying glass: a pale lens in a dark rim, up and to the right, its wooden handle running down
// to the left, and a sign across the lens: side=minus zooms out, side=plus zooms in.
Colour lens(const Spot& s, Colour c, const std::string& side)
{
  const float pixel = 2.0f / std::min(s.w, s.h);
  const float cu = 0.18f, cv = -0.18f, radius = 0.62f, rim = 0.13f;
  const float du = s.u - cu, dv = s.v - cv;
  const float dist = std::hypot(du, dv);
  // The sign: a bar across the lens, and for plus a bar down it too.
  const float arm = radius * 0.55f, half = 0.08f;
  const bool across = std::fabs(dv) < half && std::fabs(du) < arm;
  const bool down = side == "plus" && std::fabs(du) < half && std::fabs(dv) < arm;
  if (dist < radius - rim) {
    if (across || down) return shaded(Colour{40, 30, 24, c.a}, 1.0f);
    const Colour glass = lit(c, 0.55f - 0.35f * clamp01((du + dv + radius) / (2.0f * radius)));
    return dist < radius * 0.3f && du < 0.0f && dv < 0.0f ? lit(glass, 0.4f) : glass;
  }
  if (dist < radius) {
    const float edge = clamp01((radius - dist) / pixel);
    return withAlpha(dv + du < 0.0f ? lit(Colour{90, 90, 96, c.a}, 0.3f) : Colour{50, 50, 56, c.a}, c.a * edge);
  }
  // The handle: a thick bar from the rim towards the bottom-left corner.
  const float along = (-(du) + dv) / std::sqrt(2.0f), across2 = (du + dv) / std::sqrt(2.0f);
  if (along > radius - 0.05f && along < radius + 0.7f && std::fabs(across2) < 0.16f) {
    const Colour wood{121, 72, 40, c.a};
    return across2 < -0.05f ? lit(wood, 0.25f) : (across2 > 0.08f ? shaded(wood, 0.7f) : wood);
  }
  return kNone;
}

// How far a spot lies inside a box given in fractions of the picture (left, top, right, bottom),
// with corners rounded by `corner` pixels; positive inside, in pixels.
float insideBox(const Spot& s, float l, float t, float r, float b, float corner = 0.0f)
{
  const float hw = (r - l) * s.w / 2.0f, hh = (b - t) * s.h / 2.0f;
  const float ax = std::fabs(s.x - (l + r) * s.w / 2.0f), ay = std::fabs(s.y - (t + b) * s.h / 2.0f);
  corner = std::min(corner, std::min(hw, hh));
  const float dx = std::max(ax - (hw - corner), 0.0f), dy = std::max(ay - (hh - corner), 0.0f);
  if (dx > 0.0f && dy > 0.0f) return corner - std::hypot(dx, dy);
  return std::min(hw - ax, hh - ay);
}

// A solid part of a figure: a dark outline, lit towards its top and shaded towards its bottom.
Colour solidPart(const Spot& s, float inside, float t, float b, Colour col)
{
  if (inside < 1.5f) return shaded(col, 0.45f);
  const float down = clamp01((s.y - t * s.h) / std::max(1.0f, (b - t) * s.h));
  return lit(col, 0.18f - 0.36f * down);
}

// Wood grain along the part (upright: running down it).
Colour grained(const Spot& s, Colour c, bool upright)
{
  const float along = upright ? s.y : s.x, across = upright ? s.x : s.y;
  return lit(c, 0.22f * (valueNoise(along / 16.0f, across / 2.5f, 11) - 0.5f));
}

const Colour kDarkWood{78, 52, 36, 255};
const Colour kLinen{238, 230, 212, 255};
const Colour kSteel{196, 202, 210, 255};
const Colour kIron{92, 96, 104, 255};
const Colour kGold{222, 178, 66, 255};
const Colour kLeather{96, 58, 36, 255};
const Colour kParchment{240, 228, 196, 255};

// A part of a figure: where a spot lies inside a box, its colour (front parts are asked first).
struct FigurePart {
  float l, t, r, b, corner;
  Colour colour;
  bool upright = false;  // grain runs down the part
};

// The first part of the list the spot lies in, shaded; none when it lies in no part.
bool firstPart(const Spot& s, std::initializer_list<FigurePart> parts, Colour& out)
{
  for (const FigurePart& p : parts) {
    const float inside = insideBox(s, p.l, p.t, p.r, p.b, p.corner);
    if (inside > 0.0f) {
      out = solidPart(s, inside, p.t, p.b, grained(s, p.colour, p.upright));
      return true;
    }
  }
  return false;
}

// A writing table from the front: its top lit, a book and a candle on it, an apron, four legs with
// the room showing between them.
Colour table(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  // The candle's flame over its stick.
  if (std::hypot((fx - 0.26f) * s.w, (fy - 0.06f) * s.h * 0.6f) < s.w * 0.03f) return Colour{255, 214, 92, c.a};
  Colour out;
  if (firstPart(s, {{0.23f, 0.09f, 0.29f, 0.22f, 1.0f, kLinen},
                    {0.52f, 0.10f, 0.80f, 0.19f, 2.0f, Colour{150, 40, 40, 255}},
                    {0.50f, 0.17f, 0.82f, 0.23f, 2.0f, Colour{120, 30, 34, 255}},
                    {0.02f, 0.22f, 0.98f, 0.36f, 4.0f, lit(c, 0.2f)},
                    {0.06f, 0.34f, 0.94f, 0.48f, 2.0f, shaded(c, 0.8f)},
                    {0.09f, 0.44f, 0.19f, 0.99f, 2.0f, shaded(c, 0.75f), true},
                    {0.81f, 0.44f, 0.91f, 0.99f, 2.0f, shaded(c, 0.75f), true},
                    {0.24f, 0.44f, 0.31f, 0.86f, 2.0f, shaded(c, 0.5f), true},
                    {0.69f, 0.44f, 0.76f, 0.86f, 2.0f, shaded(c, 0.5f), true}},
                out)) {
    return withAlpha(out, c.a);
  }
  return kNone;
}

// A bed from the side: a tall headboard on the left, a lower footboard on the right, a white
// mattress and pillow, and the blanket in the picture's colour.
Colour bed(const Spot& s, Colour c)
{
  const float fx = s.x / s.w;
  Colour out;
  // The blanket's turned-down edge is lighter.
  const Colour blanket = fx < 0.38f ? lit(c, 0.3f) : c;
  if (firstPart(s, {{0.87f, 0.38f, 0.97f, 0.97f, 4.0f, kDarkWood, true},
                    {0.02f, 0.04f, 0.12f, 0.97f, 8.0f, kDarkWood, true},
                    {0.13f, 0.26f, 0.31f, 0.46f, 9.0f, kLinen},
                    {0.33f, 0.36f, 0.88f, 0.68f, 7.0f, blanket},
                    {0.10f, 0.42f, 0.90f, 0.66f, 6.0f, shaded(kLinen, 0.9f)},
                    {0.08f, 0.64f, 0.92f, 0.84f, 3.0f, lit(kDarkWood, 0.15f)}},
                out)) {
    return withAlpha(out, c.a);
  }
  return kNone;
}

// A sofa from the front: a tall tufted back, two rounded arms, two seat cushions parted by a seam,
// a wooden base on short feet.
Colour sofa(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  Colour out;
  if (!firstPart(s, {{0.00f, 0.32f, 0.14f, 0.84f, 10.0f, c},
                     {0.86f, 0.32f, 1.00f, 0.84f, 10.0f, c},
                     {0.12f, 0.52f, 0.50f, 0.78f, 5.0f, lit(c, 0.08f)},
                     {0.50f, 0.52f, 0.88f, 0.78f, 5.0f, lit(c, 0.08f)},
                     {0.08f, 0.06f, 0.92f, 0.58f, 14.0f, shaded(c, 0.88f)},
                     {0.06f, 0.76f, 0.94f, 0.88f, 2.0f, kDarkWood},
                     {0.10f, 0.86f, 0.16f, 1.00f, 1.0f, kDarkWood},
                     {0.84f, 0.86f, 0.90f, 1.00f, 1.0f, kDarkWood}},
                 out)) {
    return kNone;
  }
  // The back's buttons.
  if (fy > 0.2f && fy < 0.5f && fx > 0.14f && fx < 0.86f) {
    for (const float bx : {0.25f, 0.42f, 0.58f, 0.75f}) {
      if (std::hypot((fx - bx) * s.w, (fy - 0.3f) * s.h) < 2.5f) return withAlpha(shaded(c, 0.45f), c.a);
    }
  }
  return withAlpha(out, c.a);
}

// An arched wooden door in a stone frame: upright planks, two iron bands with rivets, a brass ring.
Colour door(const Spot& s, Colour c)
{
  const float radius = s.w / 2.0f, rim = std::max(4.0f, s.w * 0.08f);
  const float arch = s.y < radius ? radius - std::hypot(s.x - radius, s.y - radius) : std::min(s.x, s.w - s.x);
  if (arch <= 0.0f) return kNone;
  const float fx = s.x / s.w, fy = s.y / s.h;
  const Colour stone{112, 104, 98, c.a};
  if (arch < 1.5f || s.y > s.h - 1.5f) return shaded(stone, 0.45f);
  if (arch < rim || fy > 0.96f) return lit(stone, 0.2f * (valueNoise(s.x / 5.0f, s.y / 5.0f, 5) - 0.5f));
  if (std::hypot((fx - 0.74f) * s.w, (fy - 0.6f) * s.h) < s.w * 0.06f) {
    const float d = std::hypot((fx - 0.74f) * s.w, (fy - 0.6f) * s.h);
    return d > s.w * 0.035f ? Colour{200, 160, 70, c.a} : shaded(c, 0.5f);
  }
  for (const float band : {0.36f, 0.80f}) {
    if (std::fabs(fy - band) < 0.025f) {
      for (const float rx : {0.22f, 0.5f, 0.78f}) {
        if (std::hypot((fx - rx) * s.w, (fy - band) * s.h) < 2.2f) return lit(kIron, 0.4f);
      }
      return std::fabs(fy - band) > 0.018f ? shaded(kIron, 0.6f) : kIron;
    }
  }
  const float plank = (s.x - rim) / ((s.w - 2.0f * rim) / 4.0f);
  if (std::fabs(plank - std::round(plank)) * ((s.w - 2.0f * rim) / 4.0f) < 0.8f) return shaded(c, 0.5f);
  // The door's inside is shaded under its arch.
  Colour col = grained(s, c, true);
  if (arch < rim + 3.0f) col = shaded(col, 0.7f);
  return withAlpha(col, c.a);
}

// A weapon rack on the wall: two wooden rails and, hung over them, a sword, an axe, a spear and a
// second sword, the wall showing between them.
Colour weaponRack(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  // Blades narrow to a point at the top.
  auto blade = [&](float x, float top, float guard) {
    const float half = 0.014f * clamp01((fy - top) / 0.12f + 0.15f);
    return fy > top && fy < guard && std::fabs(fx - x) < half;
  };
  auto sword = [&](float x, Colour& out) {
    if (blade(x, 0.06f, 0.72f)) { out = std::fabs(fx - x) < 0.004f ? lit(kSteel, 0.5f) : kSteel; return true; }
    if (insideBox(s, x - 0.05f, 0.72f, x + 0.05f, 0.77f, 2.0f) > 0.0f) { out = kGold; return true; }
    if (insideBox(s, x - 0.008f, 0.77f, x + 0.008f, 0.91f) > 0.0f) { out = kLeather; return true; }
    if (std::hypot((fx - x) * s.w, (fy - 0.94f) * s.h) < 5.0f) { out = kGold; return true; }
    return false;
  };
  Colour out;
  if (sword(0.14f, out) || sword(0.86f, out)) return withAlpha(solidPart(s, 3.0f, 0.0f, 1.0f, out), c.a);
  // The axe: a half-round steel head on the right of its haft near the top.
  const float headX = (fx - 0.39f) * s.w, headY = (fy - 0.24f) * s.h;
  if (headX > 0.0f && std::hypot(headX, headY) < s.h * 0.2f) {
    return withAlpha(std::hypot(headX, headY) > s.h * 0.17f ? lit(kSteel, 0.4f) : shaded(kSteel, 0.8f), c.a);
  }
  // The spear's head: a diamond at the top of its shaft.
  if (std::fabs(fx - 0.62f) * s.w / (s.w * 0.03f) + std::fabs(fy - 0.1f) / 0.1f < 1.0f) return withAlpha(kSteel, c.a);
  if (firstPart(s, {{0.383f, 0.06f, 0.397f, 0.96f, 1.0f, lit(kDarkWood, 0.2f), true},
                    {0.614f, 0.18f, 0.626f, 0.97f, 1.0f, lit(kDarkWood, 0.3f), true},
                    {0.02f, 0.20f, 0.98f, 0.30f, 4.0f, c},
                    {0.02f, 0.66f, 0.98f, 0.76f, 4.0f, c}},
                out)) {
    return withAlpha(out, c.a);
  }
  // Pegs under the rails.
  for (const float px : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    if (insideBox(s, px - 0.012f, 0.30f, px + 0.012f, 0.36f) > 0.0f) return withAlpha(kDarkWood, c.a);
  }
  return kNone;
}

// A low stand the equipment is shown on: a lit top narrowing to the back, a front face with a gold
// trim, three short feet.
Colour equipmentStand(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  if (fy < 0.42f) {
    const float inset = 0.05f * (1.0f - fy / 0.42f);
    const float inside = std::min({(fx - inset) * s.w, (1.0f - inset - fx) * s.w, s.y});
    if (inside <= 0.0f) return kNone;
    return withAlpha(inside < 1.5f ? shaded(c, 0.45f) : grained(s, lit(c, 0.3f - 0.2f * fy), false), c.a);
  }
  Colour out;
  if (firstPart(s, {{0.00f, 0.50f, 1.00f, 0.56f, 0.0f, kGold},
                    {0.00f, 0.42f, 1.00f, 0.84f, 2.0f, shaded(c, 0.8f)},
                    {0.04f, 0.84f, 0.10f, 1.00f, 1.0f, kDarkWood},
                    {0.47f, 0.84f, 0.53f, 1.00f, 1.0f, kDarkWood},
                    {0.90f, 0.84f, 0.96f, 1.00f, 1.0f, kDarkWood}},
                out)) {
    return withAlpha(out, c.a);
  }
  return kNone;
}

// A record player: a wooden cabinet with two doors, a dark disc on its top and a brass horn flaring
// up from behind the disc.
Colour recordPlayer(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  // The horn's bell, open towards the viewer, then its flaring neck.
  const float bellU = (fx - 0.6f) / 0.36f, bellV = (fy - 0.12f) / 0.08f;
  if (bellU * bellU + bellV * bellV < 1.0f) {
    const float d = std::sqrt(bellU * bellU + bellV * bellV);
    return withAlpha(d > 0.8f ? lit(kGold, 0.25f) : shaded(kGold, 0.45f + 0.35f * d), c.a);
  }
  if (fy > 0.12f && fy < 0.44f) {
    const float up = (0.44f - fy) / 0.32f;
    const float half = 0.035f + 0.3f * std::pow(up, 2.5f), middle = 0.55f + 0.05f * up;
    if (std::fabs(fx - middle) < half) return withAlpha(lit(kGold, 0.3f - 0.6f * clamp01((fx - middle + half) / (2.0f * half))), c.a);
  }
  // The disc on the cabinet's top, a red label in its middle.
  const float discU = (fx - 0.42f) / 0.32f, discV = (fy - 0.47f) / 0.045f;
  const float disc = discU * discU + discV * discV;
  if (disc < 1.0f) return withAlpha(disc < 0.08f ? Colour{190, 50, 50, 255} : Colour{40, 38, 42, 255}, c.a);
  if (std::hypot((fx - 0.5f) * s.w, (fy - 0.74f) * s.h) > 2.5f || std::fabs(fx - 0.5f) > 0.1f) {
    for (const float knob : {0.42f, 0.58f}) {
      if (std::hypot((fx - knob) * s.w, (fy - 0.74f) * s.h) < 2.5f) return withAlpha(kGold, c.a);
    }
  }
  if (std::fabs(fx - 0.5f) * s.w < 0.8f && fy > 0.56f && fy < 0.94f) return withAlpha(shaded(c, 0.45f), c.a);
  Colour out;
  if (firstPart(s, {{0.04f, 0.49f, 0.96f, 0.55f, 2.0f, lit(c, 0.25f)},
                    {0.08f, 0.54f, 0.92f, 0.97f, 3.0f, c, true}},
                out)) {
    return withAlpha(out, c.a);
  }
  return kNone;
}

// Furniture of the hero home, drawn from its colour: side= names the piece.
Colour furniture(const Spot& s, Colour c, const std::string& piece)
{
  if (piece == "table") return table(s, c);
  if (piece == "bed") return bed(s, c);
  if (piece == "sofa") return sofa(s, c);
  if (piece == "door") return door(s, c);
  if (piece == "rack") return weaponRack(s, c);
  if (piece == "gramophone") return recordPlayer(s, c);
  return equipmentStand(s, c);
}

// A sailing boat at its mooring: a planked hull curving to its keel, a mast with a pale sail and a
// red pennant, ripples of water under it.
Colour boat(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  // The hull: its sides draw in from the rail to the keel along a curve.
  if (fy > 0.6f && fy < 0.88f) {
    const float depth = (fy - 0.6f) / 0.28f;
    const float half = 0.46f - 0.26f * depth * depth;
    const float inside = std::min((half - std::fabs(fx - 0.5f)) * s.w, std::min(s.y - 0.6f * s.h, 0.88f * s.h - s.y));
    if (inside > 0.0f) {
      if (inside < 1.5f) return withAlpha(shaded(c, 0.45f), c.a);
      if (fy < 0.66f) return withAlpha(lit(c, 0.35f), c.a);  // the rail
      Colour col = grained(s, lit(c, 0.1f - 0.35f * depth), false);
      if (std::fmod(s.y - 0.66f * s.h, s.h * 0.07f) < 1.0f) col = shaded(col, 0.6f);  // the planks' seams
      return withAlpha(col, c.a);
    }
  }
  // The sail: from the mast to a curved leading edge, shaded towards its foot.
  if (fx > 0.53f && fy > 0.12f && fy < 0.56f) {
    const float along = (fy - 0.12f) / 0.44f;
    const float edge = 0.53f + 0.34f * std::sin(along * kPi * 0.5f + 0.3f);
    if (fx < edge) {
      Colour col = lit(kLinen, -0.25f * along - 0.15f * (fx - 0.53f) / 0.34f);
      if (edge - fx < 0.015f) col = shaded(col, 0.6f);
      return withAlpha(col, c.a);
    }
  }
  // The pennant, the mast.
  if (fx > 0.53f && fy > 0.03f && fy < 0.11f && fx < 0.53f + 0.12f * (1.0f - std::fabs(fy - 0.07f) / 0.04f)) {
    return withAlpha(Colour{198, 40, 40, 255}, c.a);
  }
  if (std::fabs(fx - 0.51f) * s.w < 2.5f && fy > 0.03f && fy < 0.62f) return withAlpha(shaded(kDarkWood, fx < 0.51f ? 1.2f : 0.8f), c.a);
  // The water: light wavy bands fading out to the sides.
  if (fy > 0.86f && fy < 0.98f) {
    const float wave = std::sin(s.x / s.w * kPi * 8.0f + fy * 30.0f) * 0.5f + 0.5f;
    const float fade = smooth((0.45f - std::fabs(fx - 0.5f)) / 0.15f);
    if (wave > 0.55f) return withAlpha(Colour{129, 199, 232, 255}, c.a * fade * (0.5f + 0.5f * wave));
  }
  return kNone;
}

// An open book seen from the front: a leather cover behind two pages that bow up from the spine,
// an empty card frame on each page, the pages' edges along the foot and a ribbon hanging out.
Colour openBook(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  const float fromSpine = std::fabs(fx - 0.5f);
  // The ribbon.
  if (fx > 0.64f && fx < 0.68f && fy > 0.84f && !(fy > 0.95f && std::fabs(fx - 0.66f) < (fy - 0.95f) * 0.5f)) {
    return withAlpha(Colour{176, 36, 48, 255}, c.a);
  }
  const float top = 0.05f + 0.07f * std::exp(-std::pow(fromSpine / 0.07f, 2.0f)) + 0.03f * (fromSpine / 0.44f);
  const float foot = 0.84f + 0.04f * std::exp(-std::pow(fromSpine / 0.07f, 2.0f));
  if (fromSpine < 0.45f && fy > top && fy < foot + 0.05f) {
    const float inside = std::min({(0.45f - fromSpine) * s.w, (fy - top) * s.h, (foot + 0.05f - fy) * s.h});
    if (inside < 1.5f) return withAlpha(shaded(kParchment, 0.5f), c.a);
    // The page edges under the pages.
    if (fy > foot) return withAlpha(std::fmod(s.y, 3.0f) < 1.0f ? shaded(kParchment, 0.7f) : shaded(kParchment, 0.9f), c.a);
    Colour col = lit(kParchment, -0.4f * std::exp(-std::pow(fromSpine / 0.05f, 2.0f)) - 0.08f * (fy - top));
    // An empty card frame on each page.
    const float cardX = std::fabs(fromSpine - 0.24f), cardY = std::fabs(fy - 0.46f);
    if (cardX < 0.12f && cardY < 0.28f && (cardX > 0.105f || cardY > 0.255f)) col = Colour{150, 116, 72, 255};
    else if (cardX < 0.09f && cardY < 0.23f) col = lit(col, -0.06f);
    return withAlpha(col, c.a);
  }
  // The cover, wider than the pages, behind them.
  const float inside = insideBox(s, 0.01f, 0.14f, 0.99f, 0.96f, 8.0f);
  if (inside > 0.0f) return withAlpha(solidPart(s, inside, 0.14f, 0.96f, grained(s, c, false)), c.a);
  return kNone;
}

// A gold flourish: a tapering bar with a curl above and below on each side, beads at its ends and a
// gem in the middle.
Colour ornament(const Spot& s, Colour c)
{
  const float fx = s.x / s.w, fy = s.y / s.h;
  const float gemU = std::fabs(fx - 0.5f) * s.w, gemV = std::fabs(fy - 0.5f) * s.h;
  const float gem = s.h * 0.38f;
  if (gemU + gemV < gem) {
    const Colour ruby{200, 30, 60, 255};
    const float facet = (gemU + gemV) / gem;
    const Colour col = (fx < 0.5f) == (fy < 0.5f) ? lit(ruby, 0.5f - 0.4f * facet) : shaded(ruby, 0.95f - 0.35f * facet);
    return withAlpha(gemU + gemV > gem - 2.0f ? lit(c, 0.3f) : col, c.a);
  }
  // Metal lit from above: lighter on the upper side of each stroke, darker below.
  auto metal = [&](float across) { return withAlpha(lit(c, 0.45f - 0.8f * clamp01(across)), c.a); };
  const float fromMiddle = std::fabs(fx - 0.5f);
  const float half = s.h * (0.12f - 0.1f * fromMiddle / 0.5f);
  if (std::fabs(s.y - s.h / 2.0f) < half && fromMiddle < 0.46f) return metal((s.y - s.h / 2.0f + half) / (2.0f * half));
  for (const float side : {-1.0f, 1.0f}) {
    const float curlX = 0.5f + side * 0.24f;
    for (const float up : {-1.0f, 1.0f}) {
      const float cx = (curlX + side * up * 0.05f) * s.w, cy = s.h / 2.0f + up * s.h * 0.22f;
      const float d = std::hypot(s.x - cx, s.y - cy), ring = d - s.h * 0.17f;
      if (std::fabs(ring) < 1.8f) return metal(0.5f + 0.5f * (s.y - cy) / (s.h * 0.17f) + 0.15f * ring);
    }
    const float bead = std::hypot(s.x - (0.5f + side * 0.47f) * s.w, s.y - s.h / 2.0f);
    if (bead < s.h * 0.1f) return metal(0.5f + (s.y - s.h / 2.0f) / (s.h * 0.2f));
  }
  return kNone;
}

// Wisps: cloud noise, thinning towards the edges of the picture.
Colour fog(const Spot& s, Colour c)
{
  const float scale = std::max(8.0f, std::min(s.w, s.h) / 2.5f);
  const float n = cloudNoise(s.x / scale, s.y / scale);
  const float edge = smooth((1.0f - std::max(std::fabs(s.u), std::fabs(s.v))) * 3.0f) * smooth((1.0f - s.d * 0.75f) * 2.0f);
  const float alpha = clamp01((n - 0.28f) * 2.2f) * edge;
  return withAlpha(towards(c, kWhite, 0.3f * n), c.a * alpha);
}

// A pixel cloud: overlapping puffs over a flat base, lit from above, shaded underneath, with a
// darker rim, drawn in 4-pixel blocks like the tiles it floats over.
Colour cloud(const Spot& s, Colour c)
{
  constexpr float kBlock = 4.0f;
  const float x = (std::floor(s.x / kBlock) + 0.5f) * kBlock / s.w;
  const float y = (std::floor(s.y / kBlock) + 0.5f) * kBlock / s.h;
  const float aspect = s.w / s.h;
  struct Puff {
    float x, y, r;
  };
  constexpr Puff kPuffs[] = {{0.24f, 0.62f, 0.26f}, {0.44f, 0.42f, 0.34f}, {0.66f, 0.48f, 0.30f},
                             {0.82f, 0.66f, 0.20f}, {0.50f, 0.72f, 0.26f}};
  float inside = -1.0f;  // the deepest a spot lies in any puff, in puff radii
  float top = 1.0f;      // how high in its puff (0 at the top)
  for (const Puff& puff : kPuffs) {
    const float dx = (x - puff.x) * aspect, dy = y - puff.y;
    const float depth = 1.0f - std::sqrt(dx * dx + dy * dy) / puff.r;
    if (depth > inside) {
      inside = depth;
      top = clamp01((dy / puff.r + 1.0f) / 2.0f);
    }
  }
  if (inside <= 0.0f || y > 0.86f) return kNone;
  const float rim = kBlock * 1.5f / (s.h * 0.26f);
  if (inside < rim || y > 0.86f - kBlock / s.h) return lit(c, -0.28f);
  const float light = top < 0.35f ? 0.55f : top < 0.7f ? 0.25f : -0.08f;
  return lit(c, light);
}

// A shadow falling from a side, or from every edge (a vignette).
Colour shade(const Spot& s, Colour c, const std::string& side)
{
  float from = 0.0f;
  if (side == "top") from = s.y / s.h;
  else if (side == "bottom") from = 1.0f - s.y / s.h;
  else if (side == "left") from = s.x / s.w;
  else if (side == "right") from = 1.0f - s.x / s.w;
  if (side == "edges") {
    const float reach = std::max(std::fabs(s.u), std::fabs(s.v)) * 0.5f + s.d * 0.35f;
    return withAlpha(c, c.a * (0.6f + 0.4f * smooth((reach - 0.2f) / 0.7f)));
  }
  return withAlpha(c, c.a * std::pow(1.0f - clamp01(from), 1.7f));
}

// A dimmer over a panel or a slot: thicker towards the bottom, a faint lit line along its top
// and a darker rim, so it reads as glass laid over what it covers. An opaque one (a curtain)
// covers every pixel and is shaded from a lit top to a dark bottom instead.
Colour mask(const Spot& s, Colour c)
{
  const float down = s.y / s.h;
  if (c.a == 255) return lit(c, 0.12f - 0.24f * down);
  float alpha = c.a * (0.84f + 0.16f * down);
  Colour col = c;
  const float inside = insideRounded(s, std::min(6.0f, s.r * 0.2f));
  if (inside <= -0.5f) return kNone;
  if (inside < 1.0f) alpha = std::min(255.0f, alpha * 1.25f);
  if (s.y < 1.5f + 0.02f * s.h && inside >= 1.0f) col = towards(c, kWhite, 0.22f);
  return withAlpha(col, alpha * coverage(inside));
}

// A splash with a ragged edge, dark at its rim and wet in its middle.
Colour splat(const Spot& s, Colour c)
{
  const float angle = std::atan2(s.v, s.u);
  const float reach = 0.74f + 0.26f * valueNoise((angle + kPi) * 1.6f, 0.5f, 7);
  const float cover = coverage((reach - s.d) * s.r);
  if (cover <= 0.0f) return kNone;
  Colour col = lit(c, -0.35f * (s.d / reach));
  col = towards(col, kWhite, 0.35f * std::exp(-(std::pow(s.u + 0.3f, 2.0f) + std::pow(s.v + 0.35f, 2.0f)) / 0.04f));
  return withAlpha(col, c.a * cover);
}

// Four quarters, each dark or clear, blended smoothly across the piece so that neighbours
// sharing a quarter's cell meet without a seam.
Colour corners(const Spot& s, Colour c, const std::string& pattern)
{
  const auto dark = [&](size_t i) { return pattern[i] == '1' ? 1.0f : 0.0f; };
  const float sx = smooth(s.x / s.w), sy = smooth(s.y / s.h);
  const float top = dark(0) + (dark(1) - dark(0)) * sx;
  const float bottom = dark(2) + (dark(3) - dark(2)) * sx;
  return withAlpha(c, c.a * (top + (bottom - top) * sy));
}

// A swipe's streak: faint at its left end, thickening to a bright round head at its right.
Colour trail(const Spot& s, Colour c)
{
  const float along = s.x / s.w;
  const float body = std::pow(smooth(along / 0.8f), 1.5f) * std::exp(-std::pow(s.v / (0.25f + 0.3f * along), 2.0f));
  const float hx = (s.x - s.w * 0.8f) / s.r, hy = (s.y - s.h / 2.0f) / s.r;
  const float head = std::pow(clamp01(1.0f - std::hypot(hx, hy) / 0.9f), 0.7f);
  const float tail = along > 0.8f ? clamp01(1.0f - hx / 0.9f) : 1.0f;
  return withAlpha(towards(c, kWhite, 0.5f * head), c.a * std::min(1.0f, std::max(body * tail, head)));
}

// A wheel's sector: a wedge from its point at the middle of the bottom edge towards the top
// corners, closed by an arc through the middle of the top edge, lit along its arc and darkened along both cut sides, so sectors set side by side
// read as one wheel.
Colour wedge(const Spot& s, Colour c)
{
  const float px = s.x - s.w / 2.0f, py = s.h - s.y;  // from the point, y upwards
  const float radius = s.h;
  const float half = std::atan2(s.w / 2.0f, s.h);
  const float reach = std::hypot(px, py), angle = std::atan2(px, py);
  const float sideIn = (half - std::fabs(angle)) * reach;  // pixels inside the nearer cut side
  const float rimIn = radius - reach;
  const float cover = std::min(coverage(sideIn), coverage(rimIn));
  if (cover <= 0.0f) return kNone;
  const float rim = std::max(3.0f, radius * 0.07f);
  Colour col = lit(c, -0.18f * (1.0f - reach / radius));
  if (rimIn < rim) col = towards(lit(c, 0.25f), Colour{255, 236, 179, c.a}, 0.5f * std::exp(-std::pow((rimIn / rim - 0.4f) / 0.3f, 2.0f)));
  if (rimIn < 1.2f) col = shaded(c, 0.55f);
  if (sideIn < 1.5f) col = shaded(col, 0.6f);
  else if (sideIn < 3.0f) col = shaded(col, 0.85f);
  return withAlpha(col, c.a * cover);
}

// An arrow pointing towards side (right when "edges"): a shaft and a head, lit along its upper
// half, darker below and rimmed dark, so it reads as a raised mark on any ground.
Colour arrow(const Spot& s, Colour c, const std::string& side)
{
  // Turn the spot so the arrow always points along +x in a box of length len and breadth wide.
  float x = s.x, y = s.y, len = s.w, wide = s.h;
  if (side == "left") x = s.w - s.x;
  else if (side == "top" || side == "bottom") {
    x = side == "bottom" ? s.y : s.h - s.y;
    y = s.x;
    len = s.h;
    wide = s.w;
  }
  const float mid = wide / 2.0f, off = y - mid;
  const float headStart = len * 0.45f;
  const float shaftHalf = wide * 0.15f;
  // Inside distances: the shaft box and the head triangle (tip at len, base at headStart).
  const float shaftIn = std::min({x, headStart + 1.0f - x, shaftHalf - std::fabs(off)});
  const float slope = (len - headStart) / mid;
  const float headIn = std::min(x - headStart, ((len - x) / slope - std::fabs(off)) * slope / std::hypot(1.0f, slope));
  const float inside = std::max(shaftIn, headIn);
  const float cover = coverage(inside);
  if (cover <= 0.0f) return kNone;
  Colour col = lit(c, off < 0.0f ? 0.35f * (-off / mid) : -0.3f * (off / mid));
  if (inside < 1.5f) col = shaded(c, 0.4f);
  return withAlpha(col, c.a * cover);
}

// A wheel's disc of kWheelSectors sectors, one centred straight up and the rest following round,
// shaded light and dark in turn and parted by dark spokes, inside a lit rim with studs.
constexpr int kWheelSectors = 10;

Colour wheel(const Spot& s, Colour c)
{
  const float px = s.x - s.w / 2.0f, py = s.h / 2.0f - s.y;  // from the centre, y upwards
  const float radius = std::min(s.w, s.h) / 2.0f;
  const float reach = std::hypot(px, py);
  const float cover = coverage(radius - reach);
  if (cover <= 0.0f) return kNone;
  const float step = 2.0f * 3.14159265f / kWheelSectors;
  // The angle from straight up, clockwise, moved by half a sector so sector 0 is centred up.
  float angle = std::atan2(px, py) + step / 2.0f;
  if (angle < 0.0f) angle += 2.0f * 3.14159265f;
  const int sector = static_cast<int>(angle / step) % kWheelSectors;
  const float within = angle - sector * step;
  const float toSpoke = std::min(within, step - within) * reach;  // pixels to the nearer spoke
  const float rim = std::max(4.0f, radius * 0.06f);
  const float rimIn = radius - reach;
  if (rimIn < rim) {
    // The rim: a lit band with a stud on each spoke.
    if (toSpoke < rim * 0.45f && std::fabs(rimIn - rim / 2.0f) < rim * 0.3f) return withAlpha(Colour{255, 236, 179, 255}, c.a * cover);
    Colour band = lit(c, 0.3f * (1.0f - std::fabs(rimIn - rim / 2.0f) / (rim / 2.0f)) - 0.1f);
    if (rimIn < 1.2f || rimIn > rim - 1.2f) band = shaded(c, 0.45f);
    return withAlpha(band, c.a * cover);
  }
  Colour col = sector % 2 == 0 ? lit(c, 0.22f) : shaded(c, 0.8f);
  col = lit(col, -0.15f * (reach / radius));  // deeper towards the rim
  if (toSpoke < 1.5f) col = shaded(c, 0.5f);
  if (reach < radius * 0.12f) col = towards(shaded(c, 0.6f), lit(c, 0.3f), 1.0f - reach / (radius * 0.12f));
  return withAlpha(col, c.a * cover);
}

// An opened box seen from the front: the lid tipped back showing its dark underside, the lit
// goods in the opening, and the front of planks with two iron bands and a lock plate.
Colour openChest(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const Colour iron{120, 124, 130, c.a}, gold{255, 213, 79, c.a};
  const float lidX = 0.08f + 0.04f * (0.36f - std::min(y, 0.36f)) / 0.36f;
  if (y < 0.36f) {
    if (x < lidX - 0.06f || x > 1.06f - lidX) return kNone;
    const float edge = std::min({x - (lidX - 0.06f), (1.06f - lidX) - x, y}) * s.h;
    if (edge < 1.5f) return withAlpha(shaded(c, 0.35f), c.a);
    if (edge < 3.5f) return withAlpha(lit(c, -0.15f), c.a);
    Colour col = lit(c, -0.45f + 0.15f * y / 0.36f);
    if (std::fmod(y * s.h, 6.0f) < 1.0f) col = shaded(col, 0.75f);
    return withAlpha(col, c.a);
  }
  if (x < 0.03f || x > 0.97f) return kNone;
  if (y < 0.5f) {
    const float glowAt = std::exp(-(std::pow((x - 0.5f) / 0.22f, 2.0f) + std::pow((y - 0.47f) / 0.06f, 2.0f)));
    return withAlpha(towards(shaded(c, 0.22f), lit(gold, 0.3f * glowAt), glowAt), c.a);
  }
  const float edge = std::min({x - 0.03f, 0.97f - x, 1.0f - y}) * s.w;
  if (edge < 1.5f || y < 0.5f + 1.5f / s.h) return withAlpha(shaded(c, 0.4f), c.a);
  const float t = (y - 0.5f) / 0.5f;
  Colour col = lit(c, 0.06f - 0.36f * t);
  if (std::fmod((y - 0.5f) * s.h, std::max(4.0f, s.h * 0.17f)) < 1.0f) col = shaded(col, 0.7f);
  if (std::fabs(x - 0.22f) < 0.045f || std::fabs(x - 0.78f) < 0.045f) col = lit(iron, 0.25f - 0.45f * t);
  if (std::fabs(x - 0.5f) < 0.08f && t < 0.45f) col = lit(gold, std::fabs(x - 0.5f) < 0.025f && t > 0.15f && t < 0.35f ? -0.7f : -0.1f * t);
  return withAlpha(col, c.a);
}

// A mimic: the opened box of openChest whose opening is a red maw, white fangs hanging from the lid
// and rising from the front, a tongue at its middle, and two yellow eyes under the raised lid.
Colour mimic(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const Colour eye{255, 214, 0, c.a}, maw{92, 12, 24, c.a}, tooth{244, 238, 218, c.a}, tongue{214, 84, 110, c.a};
  if (y < 0.36f) {
    for (const float ex : {0.33f, 0.67f}) {
      const float d = std::hypot((x - ex) * s.w, (y - 0.2f) * s.h * 1.4f) / (0.085f * s.w);
      if (d < 1.0f) {
        if (std::fabs(x - ex) * s.w < std::max(1.0f, 0.018f * s.w)) return withAlpha(shaded(maw, 0.4f), c.a);
        return withAlpha(lit(eye, 0.35f * (1.0f - d)), c.a);
      }
    }
    return openChest(s, c);
  }
  if (y >= 0.5f || x < 0.03f || x > 0.97f) return openChest(s, c);
  const float pitch = 0.094f;
  const float upper = std::fmod(x - 0.03f, pitch) / pitch, lower = std::fmod(x - 0.03f + pitch / 2, pitch) / pitch;
  const float fangDown = 0.075f * (1.0f - std::fabs(2.0f * upper - 1.0f));
  const float fangUp = 0.06f * (1.0f - std::fabs(2.0f * lower - 1.0f));
  if (y - 0.36f < fangDown) return withAlpha(lit(tooth, -0.3f * (y - 0.36f) / 0.075f), c.a);
  if (0.5f - y < fangUp) return withAlpha(lit(tooth, -0.25f), c.a);
  const float lick = std::hypot((x - 0.5f) / 0.16f, (y - 0.47f) / 0.035f);
  if (lick < 1.0f) return withAlpha(lit(tongue, 0.2f * (1.0f - lick)), c.a);
  return withAlpha(lit(maw, -0.4f * std::fabs(x - 0.5f)), c.a);
}

// A paper scroll unrolled: across its top and its foot a rolled end (a cylinder of paper lit along its
// middle, darkened at its turned edges, a wooden knob at each end) and between them the sheet, its
// fibres faint, shadowed under each roll, inside an inked double border.
Colour scroll(const Spot& s, Colour c)
{
  const float roll = std::clamp(s.h * 0.075f, 8.0f, 64.0f);
  const float knob = std::max(4.0f, std::round(roll * 0.22f));
  const Colour wood{109, 76, 65, c.a}, ink{90, 60, 40, c.a};
  if (s.y < roll || s.y > s.h - roll) {
    // 0 at the roll's outer edge, 1 where the sheet leaves it.
    const float t = s.y < roll ? s.y / roll : (s.h - s.y) / roll;
    if (s.x < knob || s.x > s.w - knob) {
      if (t < 0.2f || t > 0.8f) return kNone;
      return withAlpha(lit(wood, 0.3f - 0.6f * std::fabs(t - 0.5f) / 0.3f), c.a);
    }
    const float k = (t - 0.45f) / 0.55f;
    Colour col = lit(c, 0.22f - 0.3f * k * k);
    if (t < 0.06f) col = shaded(c, 0.6f);
    else if (t > 0.94f) col = shaded(c, 0.72f);
    // The paper's spiral shows at the roll's two ends.
    if (s.x < knob + 3.0f || s.x > s.w - knob - 3.0f) col = shaded(col, 0.8f);
    return withAlpha(col, c.a);
  }
  if (s.x < knob + 2.0f || s.x > s.w - knob - 2.0f) return kNone;
  const float fromRoll = std::min(s.y - roll, s.h - roll - s.y);
  Colour col = lit(c, 0.1f * (valueNoise(s.x / 9.0f, s.y / 3.0f, 29) - 0.5f));
  if (fromRoll < 6.0f) col = shaded(col, 0.82f + 0.03f * fromRoll);
  const float in = std::min({s.x - knob - 2.0f, s.w - knob - 2.0f - s.x, fromRoll});
  if (std::fabs(in - 10.0f) < 1.0f || std::fabs(in - 14.0f) < 0.6f) col = towards(col, ink, 0.75f);
  return withAlpha(col, c.a);
}

// A hanging bell: a loop at its crown, a body flaring from a rounded shoulder to a thick lip, lit
// from the left, and the clapper's ball showing under the lip.
Colour bell(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const float cx = 0.5f;
  // The loop: a ring over the crown.
  const float loop = std::hypot((x - cx) * s.w, (y - 0.09f) * s.h);
  const float loopR = 0.07f * std::min(s.w, s.h) + 1.5f;
  if (std::fabs(loop - loopR) < std::max(1.2f, 0.035f * s.w) && y < 0.16f) return withAlpha(shaded(c, 0.55f), c.a);
  // The clapper's ball under the middle of the lip.
  const float ball = std::hypot((x - cx) * s.w, (y - 0.89f) * s.h);
  const float ballR = 0.08f * std::min(s.w, s.h) + 1.0f;
  if (ball < ballR) return withAlpha(lit(shaded(c, 0.5f), 0.3f * clamp01(1.0f - ball / ballR)), c.a);
  if (y < 0.14f || y > 0.86f) return kNone;
  // Half width of the body at this height: a dome to the shoulder, then a flare to the lip.
  const float t = (y - 0.14f) / 0.72f;
  const float shoulder = 0.2f;
  const float half = t < shoulder ? 0.24f * std::sqrt(std::max(0.0f, 1.0f - std::pow((shoulder - t) / shoulder, 2.0f))) + 0.04f
                                  : 0.28f + 0.2f * std::pow((t - shoulder) / (1.0f - shoulder), 2.2f);
  const float off = std::fabs(x - cx);
  const float inside = (half - off) * s.w;
  if (inside <= -0.5f) return kNone;
  if (inside < 1.2f) return withAlpha(shaded(c, 0.4f), c.a * coverage(inside));
  // Round shading across the body, a bright streak on its left, a lip band at its foot.
  const float across = (x - cx) / std::max(half, 0.01f);
  Colour col = lit(c, 0.25f - 0.5f * (across + 1.0f) / 2.0f);
  if (across > -0.62f && across < -0.42f) col = towards(col, kWhite, 0.45f);
  if (t > 0.86f) col = t > 0.95f ? shaded(c, 0.55f) : lit(c, 0.15f - 0.4f * (across + 1.0f) / 2.0f);
  else if (std::fabs(t - 0.55f) < 0.02f || std::fabs(t - 0.62f) < 0.02f) col = shaded(col, 0.7f);
  return withAlpha(col, c.a);
}

// A hall's front of dressed stone: a cornice along its top, two pillars at its sides, an arched
// double door of wood in the middle with stone steps before it, and two lit windows either side.
Colour hallFront(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const Colour stone = c;
  const Colour wood{110, 70, 40, c.a}, glass{255, 214, 120, c.a}, frame{70, 50, 36, c.a};
  const float px = 1.0f / s.w, py = 1.0f / s.h;
  // The steps before the door.
  if (y > 0.9f) {
    if (x < 0.3f || x > 0.7f) return withAlpha(shaded(stone, 0.8f), c.a);
    const float step = std::floor((y - 0.9f) / 0.034f);
    const float inStep = std::fmod(y - 0.9f, 0.034f);
    Colour col = lit(stone, 0.2f - 0.12f * step);
    if (inStep < 1.5f * py) col = shaded(col, 0.6f);
    return withAlpha(col, c.a);
  }
  // The cornice: a lit moulding over a shadowed frieze.
  if (y < 0.1f) {
    if (y < 2.0f * py) return withAlpha(shaded(stone, 0.45f), c.a);
    if (y < 0.05f) return withAlpha(lit(stone, 0.3f - 3.0f * y), c.a);
    return withAlpha(std::fmod(x * 12.0f, 1.0f) < 0.5f ? shaded(stone, 0.7f) : shaded(stone, 0.8f), c.a);
  }
  // The pillars: rounded shading across, a capital and a base.
  for (const float pl : {0.02f, 0.86f}) {
    if (x >= pl && x <= pl + 0.12f) {
      const float across = (x - pl) / 0.12f;
      if (y < 0.16f || y > 0.84f) return withAlpha(lit(stone, 0.25f - 0.5f * across), c.a);
      Colour col = lit(stone, 0.35f - 0.7f * across);
      if (std::fmod(across * 4.0f, 1.0f) < 0.12f) col = shaded(col, 0.8f);
      return withAlpha(col, c.a);
    }
  }
  // The door: a round-topped opening with a stone rim, two leaves of planks, rings at the meet.
  const float doorL = 0.38f, doorR = 0.62f, doorTop = 0.42f;
  const float radius = (doorR - doorL) / 2.0f * s.w, mid = 0.5f * s.w;
  const float archY = doorTop * s.h + radius;
  float doorInside = -1.0f;
  if (y * s.h < archY) doorInside = radius - std::hypot(s.x - mid, s.y - archY);
  else doorInside = std::min(s.x - doorL * s.w, doorR * s.w - s.x);
  if (y * s.h >= doorTop * s.h - 6.0f && doorInside > -6.0f) {
    if (doorInside <= 0.0f) return withAlpha(lit(stone, doorInside < -4.5f ? -0.45f : 0.28f), c.a);
    if (doorInside < 1.5f) return withAlpha(shaded(wood, 0.35f), c.a);
    if (std::fabs(s.x - mid) < 1.0f) return withAlpha(shaded(wood, 0.4f), c.a);
    for (const float rx : {-0.035f, 0.035f}) {
      if (std::fabs(std::hypot((x - 0.5f - rx) * s.w, (y - 0.7f) * s.h) - 3.0f) < 0.9f) return withAlpha(kGold, c.a);
    }
    Colour col = grained(s, wood, true);
    const float plank = (s.x - doorL * s.w) / ((doorR - doorL) * s.w / 6.0f);
    if (std::fmod(plank, 1.0f) < 0.1f) col = shaded(col, 0.65f);
    if (std::fabs(y - 0.6f) < 0.012f || std::fabs(y - 0.8f) < 0.012f) col = kIron;
    return withAlpha(shaded(col, doorInside < 4.0f ? 0.75f : 1.0f), c.a);
  }
  // Windows: two rows of two, each a lit pane in a dark frame with a sill.
  for (const float wx : {0.18f, 0.7f}) {
    for (const float wy : {0.2f, 0.52f}) {
      const float l = wx, r = wx + 0.12f, t = wy, b = wy + 0.22f;
      if (x >= l - 2.0f * px && x <= r + 2.0f * px && y >= b && y <= b + 0.03f) return withAlpha(lit(stone, 0.3f), c.a);
      if (x >= l && x <= r && y >= t && y <= b) {
        const float edge = std::min({(x - l) * s.w, (r - x) * s.w, (y - t) * s.h, (b - y) * s.h});
        if (edge < 2.5f || std::fabs(x - (l + r) / 2.0f) * s.w < 1.0f || std::fabs(y - (t + b) / 2.0f) * s.h < 1.0f) {
          return withAlpha(frame, c.a);
        }
        return withAlpha(lit(glass, 0.25f - 0.6f * (y - t) / (b - t)), c.a);
      }
    }
  }
  // The wall: courses of dressed blocks, every other course offset by half a block.
  const float course = std::max(8.0f, s.h * 0.06f), block = course * 2.2f;
  const float row = std::floor(s.y / course);
  const float inRow = std::fmod(s.y, course);
  const float inBlock = std::fmod(s.x + (std::fmod(row, 2.0f) < 1.0f ? 0.0f : block / 2.0f), block);
  Colour col = lit(stone, 0.12f * (valueNoise(s.x / 6.0f, s.y / 6.0f, 23) - 0.5f) + 0.05f * (lattice(static_cast<int>(row), static_cast<int>(s.x / block), 9) - 0.5f));
  if (inRow < 1.2f || inBlock < 1.2f) col = shaded(stone, 0.62f);
  else if (inRow < 2.4f) col = lit(col, 0.12f);
  return withAlpha(col, c.a);
}

// A dialog's back: a board of dark planks inside a carved wooden rim, with a brass stud at each
// corner; the planks run across, so words written over them keep their contrast.
Colour dialogBoard(const Spot& s, Colour c)
{
  const float rim = std::clamp(std::min(s.w, s.h) * 0.05f, 6.0f, 22.0f);
  const float inside = insideRounded(s, rim * 0.8f);
  if (inside <= -0.5f) return kNone;
  const float cover = coverage(inside);
  const Colour wood = lit(c, 0.15f);
  if (inside < 1.5f) return withAlpha(shaded(wood, 0.35f), c.a * cover);
  if (inside < rim) {
    // The rim: a rounded moulding, lit on its outer half.
    const float t = (inside - 1.5f) / (rim - 1.5f);
    Colour col = grained(s, wood, s.x < rim || s.x > s.w - rim);
    col = lit(col, 0.35f - 0.7f * t);
    for (const float sx : {rim / 2.0f + 1.0f, s.w - rim / 2.0f - 1.0f}) {
      for (const float sy : {rim / 2.0f + 1.0f, s.h - rim / 2.0f - 1.0f}) {
        const float d = std::hypot(s.x - sx, s.y - sy);
        if (d < rim * 0.36f) return withAlpha(lit(kGold, 0.4f - 0.9f * d / (rim * 0.36f)), c.a);
      }
    }
    return withAlpha(col, c.a);
  }
  if (inside < rim + 2.0f) return withAlpha(shaded(c, 0.45f), c.a);
  // The planks, a dark seam between them, shaded under the rim's top.
  const float plank = std::max(18.0f, (s.h - 2.0f * rim) / 8.0f);
  const float inPlank = std::fmod(s.y - rim, plank);
  Colour col = grained(s, c, false);
  col = lit(col, 0.06f * (lattice(static_cast<int>((s.y - rim) / plank), 0, 17) - 0.5f));
  if (inPlank < 1.5f) col = shaded(col, 0.55f);
  else if (inPlank < 3.0f) col = lit(col, 0.1f);
  if (inside < rim + 10.0f) col = shaded(col, 0.75f + 0.025f * (inside - rim - 2.0f));
  return withAlpha(col, c.a);
}

// A raised button: a rounded bar with a dark outline, a lit face shading down to its foot, a bright
// line under its top edge and a shadowed lip along its bottom.
Colour raisedButton(const Spot& s, Colour c)
{
  const float corner = std::min(s.h * 0.3f, 14.0f);
  const float inside = insideRounded(s, corner);
  if (inside <= -0.5f) return kNone;
  const float cover = coverage(inside);
  if (inside < 2.0f) return withAlpha(shaded(c, 0.3f), c.a * cover);
  const float lip = std::max(3.0f, s.h * 0.1f);
  if (s.y > s.h - lip - 2.0f) return withAlpha(shaded(c, 0.55f), c.a);
  if (inside < 3.5f) return withAlpha(lit(c, s.y < s.h / 2.0f ? 0.45f : -0.2f), c.a);
  const float t = (s.y - 3.5f) / std::max(1.0f, s.h - lip - 5.5f);
  Colour col = lit(c, 0.28f - 0.4f * t);
  if (t < 0.12f) col = towards(col, kWhite, 0.25f);
  return withAlpha(col, c.a);
}

// The segments of a prize wheel, round from straight up, clockwise.
const Colour kPrizeSegments[] = {{214, 48, 49, 255},  {243, 156, 18, 255}, {241, 206, 46, 255}, {46, 174, 82, 255},
                                 {26, 160, 170, 255}, {52, 98, 200, 255},  {142, 68, 173, 255}, {232, 92, 160, 255}};
constexpr int kPrizeSegmentCount = sizeof(kPrizeSegments) / sizeof(kPrizeSegments[0]);

// A prize wheel on a stand: segments of many colours parted by spokes, a gold rim studded at each
// spoke, a gold hub, a red pointer over the top of the rim, and the wooden stand (two legs on a
// base, in the picture's colour) under it.
Colour prizeWheel(const Spot& s, Colour c)
{
  const float pointerH = std::max(6.0f, s.h * 0.1f), baseH = std::max(4.0f, s.h * 0.07f);
  const float radius = std::min(s.w * 0.45f, (s.h - baseH - pointerH * 0.5f - 2.0f) / 2.0f);
  const float cx = s.w / 2.0f, cy = pointerH * 0.5f + radius;
  const float px = s.x - cx, py = cy - s.y;  // from the hub, y upwards
  const float reach = std::hypot(px, py);
  const float rimW = std::max(3.0f, radius * 0.12f);
  // The pointer: a downward triangle over the top of the rim.
  const float tipY = pointerH * 0.5f + rimW * 1.6f, halfTop = pointerH * 0.6f;
  if (s.y < tipY) {
    const float half = halfTop * (tipY - s.y) / tipY;
    const float in = (half - std::fabs(px)) * 0.9f;
    if (in > 0.0f) return withAlpha(in < 1.2f ? Colour{90, 20, 20, 255} : lit(Colour{220, 40, 40, 255}, px < 0.0f ? 0.25f : -0.1f), c.a);
  }
  if (reach < radius) {
    const float cover = coverage(radius - reach);
    const float hubR = std::max(3.0f, radius * 0.16f);
    if (reach < hubR) {
      if (hubR - reach < 1.2f) return withAlpha(shaded(kGold, 0.45f), c.a);
      return withAlpha(lit(kGold, 0.4f * (1.0f - std::hypot(px + hubR * 0.3f, py - hubR * 0.3f) / hubR)), c.a);
    }
    const float rimIn = radius - reach;
    const float step = 2.0f * 3.14159265f / kPrizeSegmentCount;
    float angle = std::atan2(px, py);
    if (angle < 0.0f) angle += 2.0f * 3.14159265f;
    const int segment = static_cast<int>(angle / step) % kPrizeSegmentCount;
    const float within = angle - segment * step;
    const float toSpoke = std::min(within, step - within) * reach;
    if (rimIn < rimW) {
      if (toSpoke < rimW * 0.5f && std::fabs(rimIn - rimW / 2.0f) < rimW * 0.32f) return withAlpha(kLinen, c.a * cover);
      Colour band = lit(kGold, 0.35f * (1.0f - std::fabs(rimIn - rimW / 2.0f) / (rimW / 2.0f)) - 0.15f);
      if (rimIn < 1.2f || rimIn > rimW - 1.0f) band = shaded(kGold, 0.45f);
      return withAlpha(band, c.a * cover);
    }
    if (toSpoke < 1.0f) return withAlpha(Colour{60, 44, 30, 255}, c.a);
    // Each segment lit on its leading side, deeper towards the rim.
    Colour col = lit(kPrizeSegments[segment], 0.18f - 0.3f * within / step);
    col = lit(col, -0.12f * (reach / radius));
    return withAlpha(col, c.a);
  }
  // The stand: a base plank and two legs from the hub to its ends, behind the wheel.
  const float baseTop = s.h - baseH, footX = radius * 0.78f;
  if (s.y >= baseTop && std::fabs(px) < footX + baseH) {
    const float in = std::min({s.y - baseTop, s.h - s.y, footX + baseH - std::fabs(px)});
    return withAlpha(in < 1.2f ? shaded(c, 0.4f) : grained(s, lit(c, 0.15f - 0.3f * (s.y - baseTop) / baseH), false), c.a);
  }
  const float legW = std::max(2.5f, radius * 0.1f);
  const float legLength = std::hypot(footX, baseTop - cy);
  for (const float side : {-1.0f, 1.0f}) {
    // Distance from the line hub -> foot.
    const float dx = side * footX, dy = baseTop - cy;
    const float along = ((s.x - cx) * dx + (s.y - cy) * dy) / legLength;
    if (along < 0.0f || along > legLength) continue;
    const float off = std::fabs((s.x - cx) * dy - (s.y - cy) * dx) / legLength;
    if (off < legW) return withAlpha(off > legW - 1.2f ? shaded(c, 0.4f) : grained(s, lit(c, side < 0.0f ? 0.1f : -0.15f), true), c.a);
  }
  return kNone;
}

// A sky of the colour: darker at the top, paling to a bright horizon at the bottom, with two soft
// bands of cloud. Drawn in the picture's own proportions, so a small copy stretched back looks alike.
void paintSky(Canvas& canvas, Colour colour)
{
  // A night sky pales and clouds over less than a day sky.
  const float light = (0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b) / 255.0f;
  const Colour top = shaded(towards(colour, Colour{40, 50, 110, colour.a}, 0.35f), 0.75f);
  const Colour horizon = towards(colour, Colour{255, 246, 226, colour.a}, 0.15f + 0.35f * light);
  const Colour cloud{255, 255, 255, colour.a};
  const float w = static_cast<float>(std::max(1, canvas.width() - 1)), h = static_cast<float>(std::max(1, canvas.height() - 1));
  for (int y = 0; y < canvas.height(); ++y) {
    const float v = static_cast<float>(y) / h;
    const Colour base = towards(top, horizon, std::pow(v, 1.4f));
    for (int x = 0; x < canvas.width(); ++x) {
      const float u = static_cast<float>(x) / w;
      const float puff = 0.5f + 0.3f * std::sin(u * 9.0f + v * 4.0f) + 0.2f * std::sin(u * 19.0f - v * 7.0f + 1.3f);
      const float band = std::exp(-std::pow((v - 0.16f) / 0.05f, 2.0f)) +
                         0.8f * std::exp(-std::pow((v - 0.38f) / 0.06f, 2.0f));
      const float amount = clamp01((puff - 0.5f) * 2.5f) * std::min(band, 1.0f) * (0.15f + 0.45f * light);
      canvas.fillRect(x, y, 1, 1, towards(base, cloud, amount));
    }
  }
}

// A fish seen from the side, facing right: a round body, darker along its back and pale at its
// belly, a forked tail and a dark eye.
Colour fish(const Spot& s, Colour c)
{
  const float bu = (s.u - 0.12f) / 0.66f, bv = s.v / 0.62f;
  const float body = (1.0f - (bu * bu + bv * bv)) * std::min(s.w, s.h) * 0.3f;
  const float back = -0.42f - s.u;  // past the body's rear, towards the tail's end
  const float spread = back * 1.8f, notch = (back - 0.36f) * 1.6f;
  const bool tail = back > 0.0f && back < 0.54f && std::fabs(s.v) < spread && std::fabs(s.v) > notch;
  const float cover = std::max(coverage(body), tail ? 1.0f : 0.0f);
  if (cover <= 0.0f) return Colour{0, 0, 0, 0};
  Colour col = s.v < 0.0f ? shaded(c, 1.0f - 0.45f * clamp01(-s.v * 1.4f)) : towards(c, kWhite, 0.4f * clamp01(s.v * 1.6f));
  if (tail) col = shaded(col, 0.8f);
  const float eyeX = (s.u - 0.52f) * s.w / 2.0f, eyeY = (s.v + 0.12f) * s.h / 2.0f;
  if (std::hypot(eyeX, eyeY) < std::max(1.0f, s.h * 0.07f)) col = Colour{25, 30, 40, c.a};
  return withAlpha(col, c.a * cover);
}

// A capsule machine's cabinet seen face on, in its colour: a rounded body lit from the left, a dark
// rim round the middle where the glass globe sits, a coin slot and a crank on the lower panel and
// the dark mouth of the chute at its foot.
Colour cabinet(const Spot& s, Colour c)
{
  const float corner = std::min(s.w, s.h) * 0.12f;
  const float inside = insideRounded(s, corner);
  if (inside <= -0.5f) return kNone;
  const float alpha = c.a * coverage(inside);
  if (inside < 2.0f) return withAlpha(shaded(c, 0.4f), alpha);
  const float x = s.x / s.w, y = s.y / s.h;
  // The globe's seat: an oval window edged by a dark rim (the globe is drawn over it).
  const float wu = (x - 0.5f) / 0.36f, wv = (y - 0.5f) / 0.25f;
  const float window = std::hypot(wu, wv);
  if (window < 1.0f) return withAlpha(shaded(c, 0.3f + 0.15f * window), alpha);
  if (window < 1.12f) return withAlpha(window < 1.06f ? Colour{70, 70, 78, c.a} : lit(Colour{190, 190, 200, c.a}, 0.2f), alpha);
  // The chute's mouth at the bottom middle, a dark hole with a lit lip.
  if (std::fabs(x - 0.5f) < 0.14f && y > 0.82f && y < 0.95f) {
    return withAlpha(y < 0.835f ? lit(c, 0.4f) : Colour{30, 22, 20, c.a}, alpha);
  }
  // The coin slot on the lower left and the crank's knob and handle on the lower right.
  if (std::fabs(x - 0.24f) < 0.025f && y > 0.8f && y < 0.92f) return withAlpha(Colour{25, 25, 30, c.a}, alpha);
  if (std::fabs(x - 0.24f) < 0.06f && y > 0.78f && y < 0.94f) return withAlpha(Colour{200, 200, 210, c.a}, alpha);
  const float knob = std::hypot((x - 0.78f) * s.w, (y - 0.86f) * s.h) / (0.08f * s.w);
  if (knob < 1.0f) return withAlpha(lit(Colour{230, 200, 90, c.a}, 0.35f - 0.6f * knob), alpha);
  if (std::fabs(y - 0.86f) < 0.018f && x > 0.66f && x < 0.9f) return withAlpha(Colour{90, 80, 60, c.a}, alpha);
  // The body: a band lit along the left and top, shaded along the right; a seam between the globe's
  // part and the lower panel.
  if (std::fabs(y - 0.76f) < 0.008f) return withAlpha(shaded(c, 0.55f), alpha);
  Colour col = lit(c, 0.28f - 0.55f * x - 0.1f * y);
  if (inside < std::max(4.0f, s.w * 0.03f)) col = (x + y < 1.0f) ? lit(c, 0.4f) : shaded(c, 0.65f);
  return withAlpha(col, alpha);
}

// A glass globe full of capsules: a pale, half clear oval, the capsules heaped in its lower part in
// five colours (each a disc, its top half lighter), and a white glint at the upper left.
Colour globe(const Spot& s, Colour c)
{
  if (s.d >= 1.0f) {
    return kNone;
  }
  const float edgePixels = (1.0f - s.d) * s.r;
  const float cover = coverage(edgePixels);
  const float glint = std::exp(-(std::pow(s.u + 0.45f, 2.0f) / 0.02f + std::pow(s.v + 0.45f, 2.0f) / 0.01f));
  if (edgePixels < 2.5f) return withAlpha(lit(c, -0.35f), 255.0f * cover);
  // Capsules on a hexagonal lattice below the heap's top; the cells hashed to a colour each.
  const Colour shells[] = {{229, 57, 53, 255}, {30, 136, 229, 255}, {253, 216, 53, 255}, {142, 36, 170, 255}, {67, 160, 71, 255}};
  const float size = std::max(6.0f, std::min(s.w, s.h) * 0.16f);
  const float row = std::floor(s.y / (size * 0.87f));
  const float shift = std::fmod(row, 2.0f) * 0.5f;
  const float col = std::floor(s.x / size - shift);
  const float cx = (col + 0.5f + shift) * size, cy = (row + 0.5f) * size * 0.87f;
  const float heap = 0.05f + 0.12f * std::sin(s.u * 2.7f);
  const float dist = std::hypot(s.x - cx, s.y - cy) / (size * 0.46f);
  if (cy / s.h * 2.0f - 1.0f > heap && dist < 1.0f) {
    const uint32_t h = static_cast<uint32_t>(lattice(int(col), int(row), 7) * 4999.0f);
    Colour shell = shells[h % 5];
    shell = s.y < cy ? lit(shell, 0.45f) : lit(shell, -0.2f * dist);
    if (std::fabs(s.y - cy) < 0.7f) shell = shaded(shell, 0.7f);
    return withAlpha(towards(shell, kWhite, 0.6f * glint), 255.0f * cover);
  }
  // The glass: faintly tinted, lighter towards its top left.
  const Colour glass = lit(c, 0.5f - 0.4f * clamp01((s.u + s.v + 2.0f) / 4.0f));
  return withAlpha(towards(glass, kWhite, 0.9f * glint), std::min(255.0f, c.a * 0.5f + 200.0f * glint) * cover);
}

// A stage seen from the audience: a wooden platform in its colour with planks and a lit front edge,
// curtains at both sides and a valance along the top, a warm light on the boards.
Colour stage(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const Colour cloth{183, 28, 28, c.a}, gold{255, 202, 40, c.a};
  // The valance: a scalloped band along the top, edged in gold.
  const float scallop = 0.16f + 0.04f * std::fabs(std::sin(x * kPi * 6.0f));
  if (y < scallop) {
    if (y > scallop - 0.025f) return gold;
    return lit(cloth, -0.25f + 0.5f * std::fabs(std::sin(x * kPi * 12.0f)) * 0.3f);
  }
  // The curtains: drawn back to the sides, wider at the floor, folds shaded.
  const float curtain = 0.1f + 0.1f * y;
  const float fromSide = std::min(x, 1.0f - x);
  if (fromSide < curtain && y < 0.74f) {
    const float fold = std::sin(fromSide / curtain * kPi * 3.0f);
    return lit(cloth, -0.35f + 0.3f * fold);
  }
  // The back wall, dark, with a soft spotlight on the boards.
  const float spot = std::exp(-(std::pow((x - 0.5f) / 0.3f, 2.0f) + std::pow((y - 0.62f) / 0.22f, 2.0f)));
  if (y < 0.58f) return towards(Colour{45, 32, 40, c.a}, Colour{255, 236, 179, c.a}, 0.35f * spot);
  // The platform: planks running back, lit towards the front; its front edge and a dark face below.
  if (y < 0.8f) {
    const float depth = (y - 0.58f) / 0.22f;
    const float perspective = (x - 0.5f) / (0.7f + 0.3f * depth);
    Colour wood = lit(c, -0.3f + 0.3f * depth);
    if (std::fabs(std::fmod(perspective * 7.0f + 10.5f, 1.0f) - 0.5f) > 0.45f) wood = shaded(wood, 0.7f);
    return towards(wood, Colour{255, 236, 179, c.a}, 0.45f * spot);
  }
  if (y < 0.83f) return lit(c, 0.35f);
  Colour face = shaded(c, 0.55f);
  if (std::fmod(x * 8.0f, 1.0f) < 0.06f) face = shaded(face, 0.6f);
  return face;
}

// A playing card's back: a rounded card with a pale margin round a field in the colour, crossed by a
// lattice of diamonds, and a gold diamond in a ring at its middle.
Colour cardBack(const Spot& s, Colour c)
{
  const float shortSide = std::min(s.w, s.h);
  const float inside = insideRounded(s, shortSide * 0.1f);
  if (inside <= -0.5f) return kNone;
  const float alpha = c.a * coverage(inside);
  const Colour cream{250, 244, 228, 255}, gold{255, 202, 40, 255};
  const float margin = std::max(3.0f, shortSide * 0.07f);
  if (inside < 1.5f) return withAlpha(shaded(c, 0.35f), alpha);
  if (inside < margin) return withAlpha(lit(cream, -0.08f * s.y / s.h), alpha);
  if (inside < margin + 1.5f) return withAlpha(shaded(c, 0.5f), alpha);
  const float ex = s.x - s.w / 2.0f, ey = s.y - s.h / 2.0f;
  const float emblem = shortSide * 0.26f;
  const float fromMiddle = std::hypot(ex, ey) / emblem;
  if (fromMiddle < 1.0f) {
    if (fromMiddle > 0.82f) return withAlpha(lit(gold, -0.3f * ey / emblem), alpha);
    if (std::fabs(ex) / (0.5f * emblem) + std::fabs(ey) / (0.72f * emblem) < 1.0f) {
      return withAlpha(lit(gold, ex + ey < 0.0f ? 0.35f : -0.2f), alpha);
    }
    return withAlpha(shaded(c, 0.55f), alpha);
  }
  const float cell = std::max(6.0f, shortSide * 0.16f);
  const float a = (ex + ey) / cell, b = (ex - ey) / cell;
  Colour col = lit(c, 0.12f - 0.25f * s.y / s.h);
  if (a - std::floor(a) < 0.12f || b - std::floor(b) < 0.12f) return withAlpha(lit(c, 0.45f), alpha);
  if (((static_cast<int>(std::floor(a)) + static_cast<int>(std::floor(b))) & 1) == 0) col = shaded(col, 0.8f);
  return withAlpha(col, alpha);
}

// A house seen from the front, its roof in the colour: a tiled gable roof with a chimney over
// plastered walls, a plank door in the middle and a lit window at each side, on a strip of grass.
Colour house(const Spot& s, Colour c)
{
  const float x = s.x / s.w, y = s.y / s.h;
  const Colour plaster{236, 222, 190, 255}, wood{121, 85, 72, 255}, glass{255, 224, 130, 255};
  const Colour stone{120, 110, 105, 255}, grass{104, 159, 56, 255};
  constexpr float kRidge = 0.08f, kEaves = 0.46f, kGround = 0.93f;
  if (y >= kRidge && y < kEaves) {
    const float half = 0.47f * (y - kRidge) / (kEaves - kRidge);
    const float dx = std::fabs(x - 0.5f);
    if (dx < half) {
      if (half - dx < 0.03f || y > kEaves - 0.025f) return withAlpha(shaded(c, 0.45f), c.a);
      Colour col = lit(c, 0.25f - 0.45f * (y - kRidge) / (kEaves - kRidge));
      if (std::fmod(y * 22.0f, 1.0f) < 0.18f) col = shaded(col, 0.72f);
      if (x > 0.5f) col = shaded(col, 0.85f);
      return withAlpha(col, c.a);
    }
  }
  if (x > 0.66f && x < 0.78f && y > 0.12f && y < kEaves) {
    if (y < 0.16f) return shaded(stone, 0.6f);
    return std::fmod(y * 25.0f, 1.0f) < 0.15f ? shaded(stone, 0.7f) : stone;
  }
  if (y >= kEaves && y < kGround && x > 0.12f && x < 0.88f) {
    if (x < 0.135f || x > 0.865f) return shaded(plaster, 0.5f);
    if (std::fabs(x - 0.5f) < 0.1f && y > 0.62f) {
      if (std::fabs(x - 0.5f) > 0.085f || y < 0.635f) return shaded(wood, 0.5f);
      if (std::hypot((x - 0.56f) * s.w, (y - 0.79f) * s.h) < std::max(1.5f, s.w * 0.012f)) return Colour{255, 213, 79, 255};
      return std::fmod((x - 0.4f) * 25.0f, 1.0f) < 0.12f ? shaded(wood, 0.7f) : wood;
    }
    for (const float cx : {0.28f, 0.72f}) {
      if (std::fabs(x - cx) < 0.09f && std::fabs(y - 0.64f) < 0.08f) {
        if (std::fabs(x - cx) > 0.075f || std::fabs(y - 0.64f) > 0.065f) return shaded(wood, 0.6f);
        if (std::fabs(x - cx) < 0.008f || std::fabs(y - 0.64f) < 0.008f) return wood;
        return lit(glass, 0.25f - 0.6f * (y - 0.57f));
      }
    }
    Colour col = lit(plaster, -0.2f * (y - kEaves) / (kGround - kEaves));
    if (y < kEaves + 0.04f) col = shaded(col, 0.75f);
    return col;
  }
  if (y >= kGround && x > 0.04f && x < 0.96f) return lit(grass, std::fmod(x * 13.0f, 1.0f) < 0.3f ? 0.2f : -0.15f);
  return kNone;
}

// A capsule seen from its side: an upright oval, its upper half a shell in the colour, its lower half
// white, a grey seam between them, a glint on the shell. side=open: the shell lifted off the lower
// half, whose dark mouth shows, with light rising out of the gap.
Colour capsule(const Spot& s, Colour c, const std::string& side)
{
  const bool open = side == "open";
  const Colour white{245, 245, 242, 255};
  const float rx = open ? 0.62f : 0.8f, ry = open ? 0.6f : 0.92f;
  const float lowerMiddle = open ? 0.32f : 0.0f, upperMiddle = open ? -0.2f : 0.0f;
  // The part of the oval centred at the given height: its inside depth (1 at the middle) or below 0.
  const auto oval = [&](float middle) { return 1.0f - std::hypot(s.u / rx, (s.v - middle) / ry); };
  const float edge = 2.0f / s.r;
  const float upper = oval(upperMiddle), lower = oval(lowerMiddle);
  if (s.v < upperMiddle && upper > 0.0f) {
    const float cover = coverage(upper / edge - 0.5f);
    if (upper < edge) return withAlpha(shaded(c, 0.45f), c.a * cover);
    Colour col = lit(c, 0.3f * (-s.u - (s.v - upperMiddle)) / rx - 0.1f);
    const float glint = std::exp(-(std::pow(s.u / rx + 0.4f, 2.0f) + std::pow((s.v - upperMiddle) / ry + 0.55f, 2.0f)) / 0.015f);
    col = towards(col, kWhite, 0.8f * glint);
    if (upperMiddle - s.v < 0.06f) col = shaded(col, 0.7f);
    return withAlpha(col, c.a * cover);
  }
  if (s.v >= lowerMiddle && lower > 0.0f) {
    const float cover = coverage(lower / edge - 0.5f);
    if (lower < edge) return withAlpha(Colour{120, 120, 125, 255}, 255.0f * cover);
    if (open && std::hypot(s.u / rx, (s.v - lowerMiddle) / 0.12f) < 1.0f) return Colour{70, 60, 66, 255};
    if (!open && s.v - lowerMiddle < 0.06f) return Colour{150, 150, 158, 255};
    return withAlpha(lit(white, -0.2f * (s.u + (s.v - lowerMiddle)) / rx), 255.0f * cover);
  }
  if (open && s.v > upperMiddle - 0.05f && s.v < lowerMiddle + 0.05f) {
    const float beam = std::exp(-std::pow(s.u / 0.45f, 2.0f)) * clamp01((s.v - upperMiddle) / (lowerMiddle - upperMiddle));
    return withAlpha(Colour{255, 245, 200, 255}, 230.0f * beam);
  }
  return kNone;
}

// A header plate: a dark bevelled board with a gold coin at its left, where the coin count starts
// (the coin's centre 120 points in on a 640-point plate, 51 points over its foot).
Colour coinPlate(const Spot& s, Colour c)
{
  const float coinX = s.w * 0.1875f, coinY = s.h * (1.0f - 51.0f / 110.0f);
  const float radius = std::min(s.h * 0.22f, s.w * 0.05f);
  const float fromCoin = std::hypot(s.x - coinX, s.y - coinY) / radius;
  if (fromCoin < 1.0f) {
    const Colour gold{255, 193, 7, 255};
    if (fromCoin > 0.86f) return shaded(gold, 0.55f);
    if (fromCoin > 0.62f && fromCoin < 0.7f) return shaded(gold, 0.75f);
    const float shine = -(s.x - coinX + s.y - coinY) / (2.0f * radius);
    return lit(gold, 0.35f * shine);
  }
  const int noWindow[4] = {0, 0, 0, 0};
  return bevel(s, c, true, noWindow);
}

// Thorny brambles in the colour: a dark mass of twisted stems with pale spikes and a ragged outline. A
// long picture is a hedge standing on its foot, a squarer one a round bush.
Colour thorns(const Spot& s, Colour c)
{
  float depth = 0.0f;  // how far inside the bramble's outline, in pixels
  if (s.w > 2.0f * s.h) {
    const float top = s.h * (0.12f + 0.3f * valueNoise(s.x / 22.0f, 0.5f, 11) + 0.08f * std::fabs(std::sin(s.x / 6.0f)));
    depth = std::min({s.y - top, s.x, s.w - s.x, s.h - s.y});
  } else {
    const float angle = std::atan2(s.v, s.u);
    const float ragged = 0.82f + 0.1f * valueNoise(angle * 2.0f + 8.0f, 0.5f, 13) + 0.05f * std::fabs(std::sin(angle * 7.0f));
    depth = (ragged - s.d) * s.r;
  }
  if (depth <= -0.5f) return kNone;
  const float alpha = c.a * coverage(depth);
  Colour col = shaded(c, 0.5f + 0.3f * valueNoise(s.x / 5.0f, s.y / 5.0f, 3));
  const float p1 = (s.x + s.y * 0.8f + 5.0f * std::sin(s.y / 8.0f)) / 14.0f;
  const float p2 = (s.x - s.y * 0.9f + 4.0f * std::sin(s.x / 10.0f)) / 17.0f;
  if (std::fabs(p1 - std::round(p1)) < 0.1f || std::fabs(p2 - std::round(p2)) < 0.08f) col = lit(c, 0.2f - 0.3f * s.y / s.h);
  const float spikeX = std::fmod(s.x, 11.0f), spikeY = std::fmod(s.y + 3.0f * std::floor(s.x / 11.0f), 9.0f);
  if (spikeY < 4.0f && std::fabs(spikeX - 5.5f) < (4.0f - spikeY) * 0.35f) col = lit(c, 0.6f);
  if (depth < 1.5f) col = shaded(c, 0.35f);
  return withAlpha(col, alpha);
}

const char* const kKinds[] = {"glow", "halo", "rays",  "glint", "ring",    "frame", "panel", "bar", "line",
                              "dot",  "fog",  "shade", "mask",  "splat",   "corners", "trail", "sky", "clear",
                              "wedge", "chest", "mimic", "arrow", "glyph", "wheel", "fish", "die", "lens",
                              "cabinet", "globe", "stage", "furniture", "boat", "book", "ornament",
                              "bell", "hall", "dialog", "button", "scroll",
                              "cardback", "house", "capsule", "coinplate", "thorns", "prize", "cloud"};

}  // namespace

bool ArtPainter::isKnownKind(const std::string& kind)
{
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool ArtPainter::validSettings(const ArtLook& look)
{
  if (!isKnownKind(look.kind)) return false;
  if (hasWindow(look.window)) {
    const int* w = look.window;
    if (look.kind != "panel" || w[0] < 0 || w[1] < 0 || w[2] < 0 || w[3] < 0) return false;
    if (w[0] + w[2] >= look.width || w[1] + w[3] >= look.height) return false;
  }
  if (look.kind == "shade") {
    for (const char* side : {"top", "bottom", "left", "right", "edges"}) {
      if (look.side == side) return true;
    }
    return false;
  }
  if (look.kind == "arrow") {
    for (const char* side : {"left", "right", "top", "bottom", "edges"}) {
      if (look.side == side) return true;
    }
    return false;
  }
  if (look.kind == "lens") return look.side == "minus" || look.side == "plus";
  if (look.kind == "capsule") return look.side == "edges" || look.side == "open";
  if (look.kind == "furniture") {
    for (const char* piece : {"table", "bed", "sofa", "door", "rack", "stand", "gramophone"}) {
      if (look.side == piece) return true;
    }
    return false;
  }
  if (look.kind == "corners") {
    return look.corners.size() == 4 && look.corners.find_first_not_of("01") == std::string::npos;
  }
  return true;
}

Canvas ArtPainter::paint(const ArtLook& look)
{
  Canvas canvas(look.width, look.height);
  const Colour c = look.colour;
  const std::string& k = look.kind;
  // A glyph picture is its caption alone, which the frame painter writes.
  if (k == "clear" || k == "glyph") return canvas;
  if (k == "sky") {
    paintSky(canvas, c);
    return canvas;
  }
  PixelArt art;
  if (k == "glow") art = [&](const Spot& s) { return glow(s, c); };
  else if (k == "halo") art = [&](const Spot& s) { return halo(s, c); };
  else if (k == "rays") art = [&](const Spot& s) { return rays(s, c); };
  else if (k == "glint") art = [&](const Spot& s) { return glint(s, c); };
  else if (k == "ring") art = [&](const Spot& s) { return ring(s, c); };
  else if (k == "frame") art = [&](const Spot& s) { return bevel(s, c, false); };
  else if (k == "panel") art = [&](const Spot& s) { return bevel(s, c, true, look.window); };
  else if (k == "bar") art = [&](const Spot& s) { return bar(s, c); };
  else if (k == "line") art = [&](const Spot& s) { return line(s, c); };
  else if (k == "dot") art = [&](const Spot& s) { return dot(s, c); };
  else if (k == "fog") art = [&](const Spot& s) { return fog(s, c); };
  else if (k == "shade") art = [&](const Spot& s) { return shade(s, c, look.side); };
  else if (k == "mask") art = [&](const Spot& s) { return mask(s, c); };
  else if (k == "splat") art = [&](const Spot& s) { return splat(s, c); };
  else if (k == "trail") art = [&](const Spot& s) { return trail(s, c); };
  else if (k == "corners") art = [&](const Spot& s) { return corners(s, c, look.corners); };
  else if (k == "wedge") art = [&](const Spot& s) { return wedge(s, c); };
  else if (k == "chest") art = [&](const Spot& s) { return openChest(s, c); };
  else if (k == "mimic") art = [&](const Spot& s) { return mimic(s, c); };
  else if (k == "wheel") art = [&](const Spot& s) { return wheel(s, c); };
  else if (k == "arrow") art = [&](const Spot& s) { return arrow(s, c, look.side); };
  else if (k == "fish") art = [&](const Spot& s) { return fish(s, c); };
  else if (k == "die") art = [&](const Spot& s) { return die(s, c); };
  else if (k == "lens") art = [&](const Spot& s) { return lens(s, c, look.side); };
  else if (k == "cabinet") art = [&](const Spot& s) { return cabinet(s, c); };
  else if (k == "globe") art = [&](const Spot& s) { return globe(s, c); };
  else if (k == "stage") art = [&](const Spot& s) { return stage(s, c); };
  else if (k == "furniture") art = [&](const Spot& s) { return furniture(s, c, look.side); };
  else if (k == "boat") art = [&](const Spot& s) { return boat(s, c); };
  else if (k == "book") art = [&](const Spot& s) { return openBook(s, c); };
  else if (k == "ornament") art = [&](const Spot& s) { return ornament(s, c); };
  else if (k == "bell") art = [&](const Spot& s) { return bell(s, c); };
  else if (k == "hall") art = [&](const Spot& s) { return hallFront(s, c); };
  else if (k == "dialog") art = [&](const Spot& s) { return dialogBoard(s, c); };
  else if (k == "button") art = [&](const Spot& s) { return raisedButton(s, c); };
  else if (k == "scroll") art = [&](const Spot& s) { return scroll(s, c); };
  else if (k == "cardback") art = [&](const Spot& s) { return cardBack(s, c); };
  else if (k == "house") art = [&](const Spot& s) { return house(s, c); };
  else if (k == "capsule") art = [&](const Spot& s) { return capsule(s, c, look.side); };
  else if (k == "coinplate") art = [&](const Spot& s) { return coinPlate(s, c); };
  else if (k == "thorns") art = [&](const Spot& s) { return thorns(s, c); };
  else if (k == "prize") art = [&](const Spot& s) { return prizeWheel(s, c); };
  else if (k == "cloud") art = [&](const Spot& s) { return cloud(s, c); };
  if (art) paintEach(canvas, art);
  return canvas;
}

}  // namespace tools

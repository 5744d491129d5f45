#include "FramePainter.h"

#include "ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace tools {

namespace {

using Coverage = std::function<float(float x, float y)>;

// A caption's room: a few points clear of each side, the smallest size, and the narrowest a word may be
// squeezed (per cent of its width) before a smaller size is taken.
constexpr int kCaptionPad = 6;
constexpr int kCaptionMinSize = 8;
constexpr int kCaptionNarrowest = 75;
// The narrowest a glyph picture's letters may be drawn, in percent of their width.
constexpr int kGlyphNarrowest = 50;

// The picture squeezed across to width columns, each the coverage-weighted mean of the source columns
// it spans (colours weighted by alpha).
Canvas narrowed(const Canvas& src, int width)
{
  Canvas out(width, src.height());
  const float step = static_cast<float>(src.width()) / static_cast<float>(width);
  for (int x = 0; x < width; ++x) {
    const float from = x * step, to = from + step;
    for (int y = 0; y < src.height(); ++y) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sx = static_cast<int>(from); sx < src.width() && sx < to; ++sx) {
        const float share = std::min(to, sx + 1.0f) - std::max(from, static_cast<float>(sx));
        const Colour c = src.pixel(sx, y);
        const float weight = share * c.a;
        r += c.r * weight;
        g += c.g * weight;
        b += c.b * weight;
        a += weight;
      }
      if (a <= 0) continue;
      out.blend(x, y, Colour{uint8_t(r / a + 0.5f), uint8_t(g / a + 0.5f), uint8_t(b / a + 0.5f), 255},
                std::min(1.0f, a / (255.0f * step)));
    }
  }
  return out;
}

float edge(float distanceInside) { return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f); }

// Shapes in a box of half-size (hw, hh) centred on the origin; y grows downwards.
Coverage shapeCoverage(const std::string& shape, float hw, float hh, float detail = 1.0f)
{
  const float r = std::min(hw, hh);
  if (shape == "circle") {
    return [=](float x, float y) { return edge(r - std::hypot(x, y)); };
  }
  if (shape == "ring") {
    return [=](float x, float y) {
      const float d = std::hypot(x, y);
      return edge(std::min(r - d, d - r * 0.6f));
    };
  }
  if (shape == "diamond") {
    return [=](float x, float y) { return edge(r - (std::fabs(x) + std::fabs(y))); };
  }
  if (shape == "star") {
    return [=](float x, float y) {
      const float angle = std::atan2(y, x);
      const float reach = r * (0.6f + 0.4f * std::fabs(std::cos(2.5f * angle)));
      return edge(reach - std::hypot(x, y));
    };
  }
  if (shape == "arrow") {
    // Points right: a triangular head over a square shaft.
    return [=](float x, float y) {
      const float head = std::min(edge((r - x) * 0.8f - std::fabs(y)), edge(x + r * 0.1f));
      const float shaft = std::min({edge(r * 0.25f - std::fabs(y)), edge(r + x), edge(-x)});
      return std::max(head, shaft);
    };
  }
  if (shape == "fork") {
    // Three tines over a neck and a long handle.
    return [=](float x, float y) {
      const float ax = std::fabs(x);
      const float tine = r * 0.09f;
      const bool inTines = y < -r * 0.15f && y > -r * 0.95f;
      float cover = 0.0f;
      for (float cx : {-r * 0.36f, 0.0f, r * 0.36f}) {
        cover = std::max(cover, inTines ? edge(tine - std::fabs(x - cx)) : 0.0f);
      }
      const bool inNeck = y >= -r * 0.2f && y < r * 0.05f;
      cover = std::max(cover, inNeck ? edge(r * 0.45f - ax) : 0.0f);
      const bool inHandle = y >= r * 0.05f && y < r * 0.95f;
      return std::max(cover, inHandle ? edge(r * 0.12f - ax) : 0.0f);
    };
  }
  if (shape == "plain") {
    return [=](float x, float y) { return std::min(edge(hw - std::fabs(x)), edge(hh - std::fabs(y))); };
  }
  // box: a rounded rectangle with a lighter rim drawn separately.
  const float corner = std::min(8.0f * detail, r * 0.3f);
  return [=](float x, float y) {
    const float dx = std::max(std::fabs(x) - (hw - corner), 0.0f);
    const float dy = std::max(std::fabs(y) - (hh - corner), 0.0f);
    const float inside = std::min(hw - std::fabs(x), hh - std::fabs(y));
    return dx > 0.0f && dy > 0.0f ? edge(corner - std::hypot(dx, dy)) : edge(inside);
  };
}

Colour shaded(Colour c, float factor)
{
  auto scale = [&](uint8_t v) { return uint8_t(std::clamp(v * factor, 0.0f, 255.0f)); };
  return Colour{scale(c.r), scale(c.g), scale(c.b), c.a};
}

}  // namespace

FramePainter::FramePainter(const std::string& captionFont) : _captionFont(captionFont) {}

bool FramePainter::isKnownShape(const std::string& shape)
{
  for (const char* known : {"box", "circle", "diamond", "ring", "star", "fork", "arrow", "plain", "sky"}) {
    if (shape == known) {
      return true;
    }
  }
  return false;
}

bool FramePainter::readPaint(const std::string& paint, const std::string& side, const std::string& corners,
                             const std::string& why, FrameLook& look, std::string& error)
{
  look.paint = paint;
  look.side = side.empty() ? "edges" : side;
  look.corners = corners.empty() ? "1111" : corners;
  if (paint.empty()) {
    return side.empty() && corners.empty() && why.empty() ? true : (error = "side=, corners= and why= go with a paint=", false);
  }
  ArtLook art{look.width, look.height, look.colour, look.paint, look.side, look.corners};
  if (!ArtPainter::validSettings(art)) {
    error = "unknown paint '" + paint + "' or a malformed side=/corners=";
    return false;
  }
  // A picture meant to show nothing says why, so a forgotten picture cannot pass as one.
  if (paint == "clear" && why.find_first_not_of(' ') == std::string::npos) {
    error = "paint=clear needs why=\"what the clear picture is for\"";
    return false;
  }
  // A glyph picture is its caption written as art; the other kinds show no words.
  if (paint == "glyph") {
    if (look.caption.empty()) {
      error = "paint=glyph writes its caption=, which is missing";
      return false;
    }
    return true;
  }
  look.caption.clear();
  return true;
}

bool FramePainter::parseMargin(const std::string& text, FrameLook& look)
{
  int values[4] = {0, 0, 0, 0};
  const int count = std::sscanf(text.c_str(), "%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3]);
  if (count != 1 && count != 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    look.margin[i] = count == 1 ? values[0] : values[i];
    if (look.margin[i] < 0) {
      return false;
    }
  }
  return look.margin[0] + look.margin[2] < look.width && look.margin[1] + look.margin[3] < look.height;
}

Canvas FramePainter::paint(const FrameLook& look) const
{
  Canvas canvas(look.width, look.height);
  const int innerWidth = look.width - look.margin[0] - look.margin[2];
  const int innerHeight = look.height - look.margin[1] - look.margin[3];
  const float cx = look.margin[0] + innerWidth / 2.0f, cy = look.margin[1] + innerHeight / 2.0f;
  const float hw = std::max(1.0f, innerWidth / 2.0f), hh = std::max(1.0f, innerHeight / 2.0f);
  if (!look.paint.empty() || look.shape == "sky") {
    ArtLook art{innerWidth, innerHeight, look.colour, look.paint.empty() ? look.shape : look.paint, look.side, look.corners};
    std::copy(std::begin(look.window), std::end(look.window), std::begin(art.window));
    canvas.draw(ArtPainter::paint(art), look.margin[0], look.margin[1]);
    if (look.paint == "glyph") writeGlyph(canvas, look);
    if (look.paint == "button" && !look.caption.empty()) writeCaption(canvas, look);
    if (!look.paint.empty()) return canvas;
  } else if (look.shape == "box") {
    // A darker rim two pixels wide (as shown) marks where the frame ends.
    const float rim = 2.0f * look.detail;
    canvas.fillShape(shaded(look.colour, 0.55f), cx, cy, shapeCoverage("box", hw, hh, look.detail));
    canvas.fillShape(look.colour, cx, cy, shapeCoverage("box", hw - rim, hh - rim, look.detail));
  } else {
    canvas.fillShape(look.colour, cx, cy, shapeCoverage(look.shape, hw, hh));
  }
  writeCaption(canvas, look);
  return canvas;
}

void FramePainter::writeGlyph(Canvas& canvas, const FrameLook& look) const
{
  const int innerWidth = look.width - look.margin[0] - look.margin[2];
  const int innerHeight = look.height - look.margin[1] - look.margin[3];
  const int outline = std::max(1, innerHeight / 12);
  // The largest size whose outlined text fits the picture.
  Canvas text;
  for (int size = innerHeight; size >= kCaptionMinSize; --size) {
    TextRenderer font(_captionFont, size);
    text = font.renderText(look.caption, look.colour, outline);
    Canvas probe = text;
    int x = 0, y = 0, w = 0, h = 0;
    probe.opaqueBounds(x, y, w, h);
    if (h > innerHeight) continue;
    text = probe.crop(x, y, w, h);
    // A tall narrow room takes the letters narrowed (down to half their width) before smaller.
    if (w <= innerWidth) break;
    if (w * kGlyphNarrowest <= innerWidth * 100) {
      text = narrowed(text, innerWidth);
      break;
    }
  }
  // Lit towards the top, deeper towards the bottom; the dark rim keeps its colour.
  Canvas lit(text.width(), text.height());
  for (int y = 0; y < text.height(); ++y) {
    const float v = text.height() > 1 ? static_cast<float>(y) / (text.height() - 1) : 0.5f;
    for (int x = 0; x < text.width(); ++x) {
      Colour p = text.pixel(x, y);
      if (p.a == 0) continue;
      if (p.r + p.g + p.b < 150) {
        lit.blend(x, y, p);
        continue;
      }
      const float k = 1.25f - 0.5f * v;
      p.r = static_cast<uint8_t>(std::min(255.0f, p.r * k));
      p.g = static_cast<uint8_t>(std::min(255.0f, p.g * k));
      p.b = static_cast<uint8_t>(std::min(255.0f, p.b * k));
      lit.blend(x, y, p);
    }
  }
  canvas.draw(lit, look.margin[0] + (innerWidth - text.width()) / 2, look.margin[1] + (innerHeight - text.height()) / 2);
}

void FramePainter::captionRoom(const FrameLook& look, int room[4])
{
  room[0] = look.margin[0] + look.textBox[0];
  room[1] = look.margin[1] + look.textBox[1];
  room[2] = std::max(1, look.width - room[0] - look.margin[2] - look.textBox[2]);
  room[3] = std::max(1, look.height - room[1] - look.margin[3] - look.textBox[3]);
}

void FramePainter::writeCaption(Canvas& canvas, const FrameLook& look) const
{
  if (look.caption.empty()) {
    return;
  }
  int box[4];
  captionRoom(look, box);
  const int innerWidth = box[2];
  const int innerHeight = box[3];
  const int pad = std::clamp(innerWidth / 10, 2, kCaptionPad);
  const int room = std::max(1, innerWidth - 2 * pad);
  const int fullSize = look.captionSize > 0 ? std::clamp(look.captionSize, kCaptionMinSize, std::max(kCaptionMinSize, innerHeight))
                                            : std::clamp(innerHeight / 3, kCaptionMinSize, 22);
  int size = fullSize;
  Canvas text;
  while (true) {
    TextRenderer font(_captionFont, size);
    text = font.renderText(look.caption, Colour{255, 255, 255, 255}, 1);
    if (text.width() <= room) {
      break;
    }
    // A word a little too wide is narrowed rather than made smaller; at the smallest size it is
    // narrowed to fit whatever it needs.
    if (text.width() * kCaptionNarrowest <= room * 100 || size <= kCaptionMinSize) {
      text = narrowed(text, room);
      break;
    }
    --size;
  }
  // Words a line cannot hold at the full size go on two lines, broken at a space, when that keeps
  // them larger.
  if (size < fullSize) {
    Canvas lines = twoLineCaption(look.caption, room, innerHeight, size + 1, fullSize);
    if (lines.width() > 0) text = std::move(lines);
  }
  canvas.draw(text, box[0] + (innerWidth - text.width()) / 2, box[1] + (innerHeight - text.height()) / 2);
}

int FramePainter::captionFitSize(const FrameLook& look) const
{
  int box[4];
  captionRoom(look, box);
  const int innerHeight = box[3];
  const int room = std::max(1, box[2] - 2 * std::clamp(box[2] / 10, 2, kCaptionPad));
  int size = look.captionSize > 0 ? std::clamp(look.captionSize, kCaptionMinSize, std::max(kCaptionMinSize, innerHeight))
                                  : std::clamp(innerHeight / 3, kCaptionMinSize, 22);
  while (size > kCaptionMinSize) {
    const int width = TextRenderer(_captionFont, size).textWidth(look.caption);
    if (width <= room || width * kCaptionNarrowest <= room * 100) break;
    --size;
  }
  return size;
}

Canvas FramePainter::twoLineCaption(const std::string& caption, int room, int height, int smallest, int largest) const
{
  for (int size = largest; size >= smallest; --size) {
    TextRenderer font(_captionFont, size);
    if (2 * font.lineHeight() > height) continue;
    // The space that leaves the wider of the two lines narrowest.
    std::string first, second;
    int widest = 0;
    for (size_t at = caption.find(' '); at != std::string::npos; at = caption.find(' ', at + 1)) {
      const std::string a = caption.substr(0, at), b = caption.substr(at + 1);
      if (a.empty() || b.empty()) continue;
      const int w = std::max(font.textWidth(a), font.textWidth(b));
      if (first.empty() || w < widest) {
        first = a;
        second = b;
        widest = w;
      }
    }
    if (first.empty()) return Canvas();
    Canvas top = font.renderText(first, Colour{255, 255, 255, 255}, 1);
    Canvas bottom = font.renderText(second, Colour{255, 255, 255, 255}, 1);
    const int wider = std::max(top.width(), bottom.width());
    if (wider * kCaptionNarrowest > room * 100) continue;
    if (top.width() > room) top = narrowed(top, room);
    if (bottom.width() > room) bottom = narrowed(bottom, room);
    const int line = font.lineHeight();
    Canvas both(std::max(top.width(), bottom.width()), line + bottom.height());
    both.draw(top, (both.width() - top.width()) / 2, 0);
    both.draw(bottom, (both.width() - bottom.width()) / 2, line);
    return both;
  }
  return Canvas();
}

}  // namespace tools

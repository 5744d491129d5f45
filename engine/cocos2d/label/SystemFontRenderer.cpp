/*
 * Draws a piece of text into a premultiplied RGBA bitmap with SDL_ttf. render() borrows an open
 * face from a process-wide cache, sets it to the rounded size and hands it to a TextRasterizer
 * made for that one call. The rasterizer drops characters the font lacks, lets TextLayout wrap the
 * rest, sizes the bitmap, then stamps the lines into coverage masks that a Canvas colours: shadow,
 * outline, fill. The cached faces are shared state without a lock, so calls must not overlap, and
 * a face's outline must be back at 0 before the next text is measured.
 */
#include "cocos2d/label/SystemFontRenderer.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/label/TextLayout.h"
#include "cocos2d/label/UnicodeText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

NS_CC_BEGIN

namespace {

const char* const kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kCJKFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Longest bitmap side in pixels, enforced by placeBox(). A full 4096 x 4096 bitmap takes 64 MiB as
// bytes, and the Canvas needs four times that in floats while painting.
constexpr int kMaxBitmapSide = 4096;

std::string lowercase(std::string text)
{
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // UTF-8 bytes above 127 are where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
  // The length test must come first: for a shorter text the subtraction would wrap and compare()
  // would throw.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isFontFile(const std::string& name)
{
  const std::string lower = lowercase(name);
  return endsWith(lower, ".ttf") || endsWith(lower, ".ttc") || endsWith(lower, ".otf");
}

bool ttfReady()
{
  // Runs once per process, so a failed start is logged once and later calls return false without a
  // retry.
  static const bool ready = [] {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      log("SDL_ttf cannot start: %s", TTF_GetError());
      return false;
    }
    return true;
  }();
  return ready;
}

// The open fonts by file, each at the size it was last set to; each is closed when the cache is
// emptied or the process ends. One face per file: every open face keeps its own copy of the
// file's tables, which for a CJK font is about a megabyte.
struct OpenFont {
  TTF_Font* font = nullptr;
  int size = 0;
};

struct OpenFonts {
  std::map<std::string, OpenFont> fonts;

  ~OpenFonts() { closeAll(); }
  void closeAll()
  {
    for (auto& [file, open] : fonts) {
      TTF_CloseFont(open.font);
    }
    fonts.clear();
  }
};

OpenFonts& openFontCache()
{
  static OpenFonts cache;
  return cache;
}

std::map<std::string, OpenFont>& openFonts() { return openFontCache().fonts; }

// The cache keeps ownership of the returned face. The pointer lasts until closeFonts(), but its
// size only until the same file is asked for at another size. Failures are not cached, so a
// missing file is tried and logged again on the next call.
TTF_Font* fontFor(const std::string& file, int size)
{
  if (!ttfReady()) {
    return nullptr;
  }
  auto& fonts = openFonts();
  if (const auto it = fonts.find(file); it != fonts.end()) {
    if (it->second.size != size) {
      if (TTF_SetFontSize(it->second.font, size) != 0) {
        log("Cannot size font %s to %d: %s", file.c_str(), size, TTF_GetError());
        return nullptr;
      }
      it->second.size = size;
    }
    return it->second.font;
  }
  // Index 0 picks the first face of a collection such as the .ttc file.
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, 0);
  if (!font) {
    log("Cannot open font %s: %s", file.c_str(), TTF_GetError());
    return nullptr;
  }
  fonts[file] = OpenFont{font, size};
  return font;
}

}  // namespace

size_t SystemFontRenderer::openFontCount() { return openFonts().size(); }

void SystemFontRenderer::closeFonts() { openFontCache().closeAll(); }

namespace {

// Feeds glyph widths to the layout. The cached advances hold for the face's current size, so an
// instance must not outlive a size change; run() makes one for a single layout call.
class TtfMeasure : public GlyphMeasure {
 public:
  explicit TtfMeasure(TTF_Font* font) : _font(font) {}

  float advance(char32_t cp) const override
  {
    if (const auto it = _advances.find(cp); it != _advances.end()) {
      return it->second;
    }
    // Stays 0 when the metrics lookup fails, so such a glyph takes no width.
    int advance = 0;
    TTF_GlyphMetrics32(_font, cp, nullptr, nullptr, nullptr, nullptr, &advance);
    return _advances[cp] = float(advance);
  }

  float kerning(char32_t previous, char32_t next) const override
  {
    return float(TTF_GetFontKerningSizeGlyphs32(_font, previous, next));
  }

 private:
  TTF_Font* _font;
  mutable std::unordered_map<char32_t, float> _advances;
};

// One alpha channel the size of the bitmap.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> alpha;

  Mask(int w, int h) : width(w), height(h), alpha(size_t(w) * h) {}

  // Outside the mask counts as transparent, which lets shifted() and blurred() read past the
  // edges.
  unsigned char at(int x, int y) const
  {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[size_t(y) * width + x];
  }

  // Stamps the alpha of an ARGB8888 surface at (left, top), keeping the stronger coverage.
  void stamp(SDL_Surface* surface, int left, int top)
  {
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by pitch, in bytes, because a surface may pad its rows.
      const auto* bytes = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      const auto* row = reinterpret_cast<const Uint32*>(bytes);
      for (int x = 0; x < surface->w; ++x) {
        const int tx = left + x;
        const int ty = top + y;
        // Clips at the bitmap edge, not at the text box, so text overflowing a fixed box can still
        // show in the shadow margin.
        if (tx >= 0 && ty >= 0 && tx < width && ty < height) {
          unsigned char& dst = alpha[size_t(ty) * width + tx];
          dst = std::max(dst, static_cast<unsigned char>(row[x] >> 24));
        }
      }
    }
  }

  Mask shifted(int dx, int dy) const
  {
    Mask result(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Each pixel pulls from its source: with dx = 3, column 5 reads column 2. Positive dy
        // moves the ink down.
        result.alpha[size_t(y) * width + x] = at(x - dx, y - dy);
      }
    }
    return result;
  }

  // Box blur of the given radius, rows then columns.
  Mask blurred(int radius) const
  {
    if (radius <= 0) {
      return *this;
    }
    Mask rows(width, height);
    Mask result(width, height);
    // The divisor is the full span even at the edges, so ink fades out there. With radius 2 the
    // span is 5: a lone 255 becomes 51 after the rows pass and 10 after the columns pass, as the
    // division truncates.
    const int span = 2 * radius + 1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) {
          sum += at(x + k, y);
        }
        rows.alpha[size_t(y) * width + x] = static_cast<unsigned char>(sum / span);
      }
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int k = -radius; k <= radius; ++k) {
          sum += rows.at(x, y + k);
        }
        result.alpha[size_t(y) * width + x] = static_cast<unsigned char>(sum / span);
      }
    }
    return result;
  }
};

// Premultiplied RGBA in floats, painted layer over layer.
class Canvas {
 public:
  Canvas(int w, int h) : _pixels(size_t(w) * h * 4, 0.0f) {}

  // The mask must have the canvas's size, since both share the pixel index. White at coverage 51
  // (0.2) over opaque black gives colour 0.2 + 0 x 0.8 = 0.2 and alpha 0.2 + 1 x 0.8 = 1.
  void paint(const Mask& mask, const Color4B& color)
  {
    for (size_t i = 0; i < mask.alpha.size(); ++i) {
      const float a = mask.alpha[i] / 255.0f * (color.a / 255.0f);
      float* p = &_pixels[i * 4];
      p[0] = color.r / 255.0f * a + p[0] * (1 - a);
      p[1] = color.g / 255.0f * a + p[1] * (1 - a);
      p[2] = color.b / 255.0f * a + p[2] * (1 - a);
      p[3] = a + p[3] * (1 - a);
    }
  }

  std::vector<unsigned char> bytes() const
  {
    std::vector<unsigned char> result(_pixels.size());
    for (size_t i = 0; i < _pixels.size(); ++i) {
      // Rounds once, after all layers are painted: 0.5 becomes 128, where a plain cast would give
      // 127.
      result[i] = static_cast<unsigned char>(std::lround(std::clamp(_pixels[i], 0.0f, 1.0f) * 255));
    }
    return result;
  }

 private:
  std::vector<float> _pixels;
};

// The caller must free the surface; null means rendering or conversion failed. The text is drawn
// white because only its alpha is used, and the conversion guarantees the 32-bit layout that
// Mask::stamp() reads.
SDL_Surface* renderLine(TTF_Font* font, const std::string& utf8)
{
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) {
    return rendered;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  return converted;
}

std::string lineText(const LaidOutLine& line)
{
  std::u32string codePoints;
  for (const LaidOutLetter& letter : line.letters) {
    codePoints.push_back(letter.codePoint);
  }
  // Trailing blanks would count in the measured width and push right-aligned or centred text off
  // its place. A line of blanks becomes empty but still takes up its line height.
  while (!codePoints.empty() && (codePoints.back() == U' ' || codePoints.back() == U'\t')) {
    codePoints.pop_back();
  }
  return codePointsToUtf8(codePoints);
}

// Lays out, measures and rasterises one piece of text.
class TextRasterizer {
 public:
  // Keeps a reference to the style, which must outlive the object. Good for one run(), because the
  // line lists are only appended to.
  TextRasterizer(TTF_Font* font, const SystemFontStyle& style) : _font(font), _style(style) {}

  RenderedText run(std::u32string_view text);

 private:
  std::u32string keepProvidedGlyphs(std::u32string_view text, bool& missing) const;
  void placeBox(RenderedText& out, float textWidth, float textHeight) const;
  void stampLines(Mask& mask, const RenderedText& out, int outline) const;

  TTF_Font* _font;
  const SystemFontStyle& _style;
  std::vector<std::string> _lines;
  std::vector<int> _lineWidths;
  float _lineHeight = 0;
  float _textHeight = 0;
};

std::u32string TextRasterizer::keepProvidedGlyphs(std::u32string_view text, bool& missing) const
{
  std::u32string kept;
  for (char32_t cp : text) {
    // Line breaks are kept without asking the font, as the layout needs them. A carriage return
    // the font lacks is dropped without being reported as missing.
    if (cp == U'\n' || TTF_GlyphIsProvided32(_font, cp)) {
      kept.push_back(cp);
    } else if (cp != U'\r') {
      missing = true;
    }
  }
  return kept;
}

RenderedText TextRasterizer::run(std::u32string_view text)
{
  RenderedText out;
  const std::u32string kept = keepProvidedGlyphs(text, out.missingGlyphs);
  // A fixed width takes precedence over the maximum line width.
  const TextLayout layout{_style.width > 0 ? _style.width : _style.maxLineWidth, 0, _style.breakWithoutSpace};
  const std::vector<LaidOutLine> lines =
      text.empty() ? std::vector<LaidOutLine>() : layout.layout(kept, TtfMeasure(_font));
  float textWidth = 0;
  for (const LaidOutLine& line : lines) {
    _lines.push_back(lineText(line));
    int w = 0;
    // Must be measured with the face's outline at 0; placeBox() adds the outline's room
    // separately.
    TTF_SizeUTF8(_font, _lines.back().c_str(), &w, nullptr);
    _lineWidths.push_back(w);
    textWidth = std::max(textWidth, float(w));
  }
  _lineHeight = _style.lineHeight > 0 ? _style.lineHeight : float(TTF_FontLineSkip(_font));
  _textHeight = _lineHeight * lines.size();
  out.lineCount = int(lines.size());
  out.lineHeight = _lineHeight;
  out.brokenWord = TextLayout::brokenWord(kept, lines);
  placeBox(out, textWidth, _textHeight);
  // The line count, line height and box are already filled in here, so an empty result still
  // carries its metrics.
  if (out.pixelsWide == 0 || out.pixelsHigh == 0) {
    return out;
  }

  Mask fill(out.pixelsWide, out.pixelsHigh);
  stampLines(fill, out, 0);
  Mask outline(out.pixelsWide, out.pixelsHigh);
  if (_style.outlineSize > 0) {
    stampLines(outline, out, _style.outlineSize);
  }
  Canvas canvas(out.pixelsWide, out.pixelsHigh);
  if (_style.shadow) {
    // With an outline the shadow is cast by the wider outlined shape.
    const Mask& caster = _style.outlineSize > 0 ? outline : fill;
    // The style's offset points up while rows run down, hence the minus: an offset of -2 moves the
    // shadow two rows down.
    canvas.paint(caster.shifted(int(std::lround(_style.shadowOffsetX)), -int(std::lround(_style.shadowOffsetY)))
                     .blurred(_style.shadowBlur),
                 _style.shadowColor);
  }
  if (_style.outlineSize > 0) {
    canvas.paint(outline, _style.outlineColor);
  }
  canvas.paint(fill, _style.textColor);
  out.pixels = canvas.bytes();
  return out;
}

void TextRasterizer::placeBox(RenderedText& out, float textWidth, float textHeight) const
{
  const int pad = std::max(0, _style.outlineSize);
  // Text (plus its outline) fits the box unless the box is fixed.
  const auto side = [pad](float fixed, float text) {
    // A text width of 61.2 with outline 2 gives 62 + 4 = 66, while a fixed 100 stays 100 and the
    // outline takes its room inside. Empty text gets no padding, so its side stays 0.
    return fixed > 0 ? int(std::ceil(fixed)) : int(std::ceil(text)) + (text > 0 ? 2 * pad : 0);
  };
  out.contentWidth = side(_style.width, textWidth);
  out.contentHeight = side(_style.height, textHeight);
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  if (_style.shadow) {
    const int dx = int(std::lround(_style.shadowOffsetX));
    const int dy = int(std::lround(_style.shadowOffsetY));
    const int blur = std::max(0, _style.shadowBlur);
    // The shadow needs room on the side it falls to, plus the blur on all four. Offset (2, -2)
    // with blur 3 gives left 3, right 5, top 3, bottom 5.
    left = std::max(0, -dx) + blur;
    right = std::max(0, dx) + blur;
    top = std::max(0, dy) + blur;
    bottom = std::max(0, -dy) + blur;
  }
  out.boxLeft = left;
  out.boxTop = top;
  // An empty side stays 0, so shadow margins alone never produce a bitmap.
  out.pixelsWide = out.contentWidth == 0 ? 0 : left + out.contentWidth + right;
  out.pixelsHigh = out.contentHeight == 0 ? 0 : top + out.contentHeight + bottom;
  if (out.pixelsWide > kMaxBitmapSide || out.pixelsHigh > kMaxBitmapSide) {
    log("Label text bitmap %dx%d is too large; clipped to %d", out.pixelsWide, out.pixelsHigh, kMaxBitmapSide);
    // Cuts the right and bottom only; the content size keeps its full value, and alignment still
    // works from it.
    out.pixelsWide = std::min(out.pixelsWide, kMaxBitmapSide);
    out.pixelsHigh = std::min(out.pixelsHigh, kMaxBitmapSide);
  }
}

void TextRasterizer::stampLines(Mask& mask, const RenderedText& out, int outline) const
{
  // Taken from the style rather than the outline argument, so the fill and outline passes align
  // the text in the same inner box.
  const int pad = std::max(0, _style.outlineSize);
  const float innerWidth = float(out.contentWidth - 2 * pad);
  const float innerHeight = float(out.contentHeight - 2 * pad);
  const float blockTop = TextLayout::alignBlock(_style.vAlignment, innerHeight, _textHeight);
  TTF_SetFontOutline(_font, outline);
  for (size_t i = 0; i < _lines.size(); ++i) {
    // A blank line has nothing to render, but it still counts in i, so the lines below keep their
    // places.
    if (_lines[i].empty()) {
      continue;
    }
    SDL_Surface* surface = renderLine(_font, _lines[i]);
    if (!surface) {
      log("Cannot render text line '%s': %s", _lines[i].c_str(), TTF_GetError());
      continue;
    }
    const float x = TextLayout::alignLine(_style.hAlignment, innerWidth, float(_lineWidths[i]));
    const float y = blockTop + _lineHeight * i;
    // An outlined surface is larger by the outline on each side, so it starts that much further up
    // and left. With outline 2 the fill is stamped at boxLeft + 2 + x and the outline at boxLeft +
    // x, which keeps the glyphs aligned.
    mask.stamp(surface, out.boxLeft + pad + int(std::lround(x)) - outline,
               out.boxTop + pad + int(std::lround(y)) - outline);
    SDL_FreeSurface(surface);
  }
  // The face goes back to shared use; a leftover outline would widen the next text's measurements.
  TTF_SetFontOutline(_font, 0);
}

}  // namespace

std::string SystemFontRenderer::fontFileFor(const std::string& fontName, bool hasCJK)
{
  // Checked first, so an explicit font file is used even for CJK text. CJK in turn comes before
  // the bold test, so a bold name has no effect there.
  if (isFontFile(fontName)) {
    return fontName;
  }
  if (hasCJK) {
    return kCJKFile;
  }
  return lowercase(fontName).find("bold") != std::string::npos ? kBoldFile : kSansFile;
}

RenderedText SystemFontRenderer::render(std::u32string_view text, const SystemFontStyle& style)
{
  // SDL_ttf takes whole sizes: 12.5 becomes 13, and 0.3 rounds to 0 and is raised to 1.
  TTF_Font* font = fontFor(style.fontFile, std::max(1, int(std::lround(style.fontSize))));
  if (!font) {
    RenderedText failed;
    failed.fontFailed = true;
    return failed;
  }
  return TextRasterizer(font, style).run(text);
}

NS_CC_END

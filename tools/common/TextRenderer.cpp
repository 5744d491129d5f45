/*
 * Renders text and glyphs through SDL2_ttf into Canvas pictures, and starts and stops the
 * libraries this needs. A ToolRuntime must exist before the first TextRenderer and outlive the
 * last, because fonts can be opened and closed only while SDL2_ttf is running. Each renderer opens
 * its face twice: one handle serves measuring and fills, the other takes the outline setting, so
 * rims never alter the metrics.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace tools {

namespace {

// Grey, so white text with its rim is a grey picture the game stores at two bytes a pixel.
constexpr Colour kRim{16, 16, 16, 255};

// Takes ownership of the surface and frees it on every path. A null surface, which is how SDL2_ttf
// reports a failed rendering, becomes an empty canvas.
Canvas fromSurface(SDL_Surface* surface)
{
  if (!surface) {
    return Canvas();
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    return Canvas();
  }
  Canvas canvas(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond four bytes a pixel.
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t* p = row + size_t(x) * 4;
      canvas.blend(x, y, Colour{p[0], p[1], p[2], p[3]});
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return canvas;
}

SDL_Color sdlColour(Colour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The rim behind the fill: the outlined rendering is `outline` pixels larger on every side.
Canvas withRim(Canvas rim, const Canvas& fill, int outline)
{
  // When the rim could not be rendered, the text is still returned without it.
  if (rim.width() == 0) {
    return fill;
  }
  // The fill goes on top, shifted to line up with its rim: at outline 2, a 40x20 fill sits at
  // (2,2) on a 44x24 canvas.
  rim.draw(fill, outline, outline);
  return rim;
}

}  // namespace

// A failed open does not throw: the handle stays null, and without _font the measuring methods
// return 0 and the render methods an empty canvas.
TextRenderer::TextRenderer(const std::string& fontFile, int pointSize, long faceIndex) : _file(fontFile)
{
  _font = TTF_OpenFontIndex(fontFile.c_str(), pointSize, faceIndex);
  _outlineFont = TTF_OpenFontIndex(fontFile.c_str(), pointSize, faceIndex);
  if (!_font || !_outlineFont) {
    std::fprintf(stderr, "cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
  }
}

TextRenderer::~TextRenderer()
{
  if (_font) {
    TTF_CloseFont(_font);
  }
  if (_outlineFont) {
    TTF_CloseFont(_outlineFont);
  }
}

int TextRenderer::ascent() const { return _font ? TTF_FontAscent(_font) : 0; }

int TextRenderer::lineHeight() const { return _font ? TTF_FontHeight(_font) : 0; }

bool TextRenderer::hasGlyph(uint32_t codePoint) const { return _font && TTF_GlyphIsProvided32(_font, codePoint) != 0; }

// Returns 0 also when the metrics cannot be read, so 0 does not prove a zero-width glyph.
int TextRenderer::advance(uint32_t codePoint) const
{
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  return _font && TTF_GlyphMetrics32(_font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0 ? advance : 0;
}

int TextRenderer::textWidth(const std::string& utf8) const
{
  int width = 0, height = 0;
  return _font && TTF_SizeUTF8(_font, utf8.c_str(), &width, &height) == 0 ? width : 0;
}

Canvas TextRenderer::renderText(const std::string& utf8, Colour colour, int outline) const
{
  if (!_font || utf8.empty()) {
    return Canvas();
  }
  Canvas fill = fromSurface(TTF_RenderUTF8_Blended(_font, utf8.c_str(), sdlColour(colour)));
  if (outline <= 0) {
    return fill;
  }
  // The outline stays set on the handle between calls, so it is set anew before each rim.
  TTF_SetFontOutline(_outlineFont, outline);
  return withRim(fromSurface(TTF_RenderUTF8_Blended(_outlineFont, utf8.c_str(), sdlColour(kRim))), fill, outline);
}

Canvas TextRenderer::renderGlyph(uint32_t codePoint, Colour colour, int outline) const
{
  if (!_font) {
    return Canvas();
  }
  Canvas fill = fromSurface(TTF_RenderGlyph32_Blended(_font, codePoint, sdlColour(colour)));
  if (outline <= 0) {
    return fill;
  }
  TTF_SetFontOutline(_outlineFont, outline);
  return withRim(fromSurface(TTF_RenderGlyph32_Blended(_outlineFont, codePoint, sdlColour(kRim))), fill, outline);
}

ToolRuntime::ToolRuntime()
{
  // The chain stops at the first failure. IMG_Init returns a mask of the formats it has ready, not
  // 0 for success, hence the bit test.
  _ok = SDL_Init(0) == 0 && TTF_Init() == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!_ok) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
  }
}

ToolRuntime::~ToolRuntime()
{
  // Shut down in reverse order of starting, with SDL last because the other two are built on it.
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

}  // namespace tools

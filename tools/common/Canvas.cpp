/*
 * Holds a picture as one flat byte array, four bytes (r, g, b, a) per pixel, row after row, and
 * gives drawing, copying, measuring and PNG reading and writing on top of it. Shapes, rectangles
 * and drawn pictures all pass through blend, which does the clipping and alpha arithmetic, while
 * copy and crop move raw bytes and mix nothing. A new canvas starts fully transparent.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tools {

// Gathers the hex digits into one 32-bit value and splits it into bytes, so "#ff8000" becomes
// 0xff8000ff: 255, 128, 0, opaque. On failure out is left untouched.
bool parseColour(const std::string& text, Colour& out)
{
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return false;
  }
  unsigned value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const int c = std::tolower(static_cast<unsigned char>(text[i]));
    if (!std::isxdigit(c)) {
      return false;
    }
    value = (value << 4) | unsigned(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  if (text.size() == 7) {
    value = (value << 8) | 0xff;
  }
  out = Colour{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  return true;
}

Canvas::Canvas(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height * 4, 0) {}

// Does no bounds check, unlike blend: the caller keeps x and y inside the canvas.
Colour Canvas::pixel(int x, int y) const
{
  const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
  return Colour{p[0], p[1], p[2], p[3]};
}

void Canvas::blend(int x, int y, Colour colour, float coverage)
{
  if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0.0f) {
    return;
  }
  uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
  const float srcA = std::min(coverage, 1.0f) * colour.a / 255.0f;
  const float dstA = p[3] / 255.0f;
  // Source-over on straight alpha. The colour sum is divided by outA below, so half-covered white
  // on an empty pixel stays 255 with alpha 128 rather than turning grey.
  const float outA = srcA + dstA * (1.0f - srcA);
  if (outA <= 0.0f) {
    return;
  }
  const uint8_t src[3] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i) {
    p[i] = uint8_t((src[i] * srcA + p[i] * dstA * (1.0f - srcA)) / outA + 0.5f);
  }
  p[3] = uint8_t(outA * 255.0f + 0.5f);
}

void Canvas::fillShape(Colour colour, float cx, float cy, const std::function<float(float x, float y)>& coverage)
{
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      // Sampling at pixel centres keeps shapes symmetric: with cx = 2 on a 4-wide canvas, the
      // outer columns are sampled at -1.5 and +1.5.
      blend(x, y, colour, coverage(x + 0.5f - cx, y + 0.5f - cy));
    }
  }
}

void Canvas::fillRect(int x, int y, int w, int h, Colour colour)
{
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      blend(col, row, colour);
    }
  }
}

void Canvas::draw(const Canvas& src, int x, int y)
{
  for (int row = 0; row < src._height; ++row) {
    for (int col = 0; col < src._width; ++col) {
      blend(x + col, y + row, src.pixel(col, row));
    }
  }
}

void Canvas::copy(const Canvas& src, int x, int y, bool rotateClockwise)
{
  for (int row = 0; row < src._height; ++row) {
    for (int col = 0; col < src._width; ++col) {
      // Turned clockwise, the source's bottom-left corner lands on the target's top-left.
      const int tx = rotateClockwise ? x + (src._height - 1 - row) : x + col;
      const int ty = rotateClockwise ? y + col : y + row;
      if (tx >= 0 && ty >= 0 && tx < _width && ty < _height) {
        // Overwrites all four bytes, so transparent source pixels erase what was there.
        std::copy_n(&src._pixels[(size_t(row) * src._width + col) * 4], 4, &_pixels[(size_t(ty) * _width + tx) * 4]);
      }
    }
  }
}

// The rectangle must lie wholly inside this canvas, as rows are copied without clipping.
Canvas Canvas::crop(int x, int y, int w, int h) const
{
  Canvas out(w, h);
  for (int row = 0; row < h; ++row) {
    std::copy_n(&_pixels[(size_t(y + row) * _width + x) * 4], size_t(w) * 4, &out._pixels[size_t(row) * w * 4]);
  }
  return out;
}

void Canvas::opaqueBounds(int& x, int& y, int& w, int& h) const
{
  // Starts inside out, so right stays -1 only if no pixel has alpha above zero.
  int left = _width, top = _height, right = -1, bottom = -1;
  for (int row = 0; row < _height; ++row) {
    for (int col = 0; col < _width; ++col) {
      if (_pixels[(size_t(row) * _width + col) * 4 + 3] != 0) {
        left = std::min(left, col);
        right = std::max(right, col);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
    }
  }
  if (right < 0) {
    x = y = w = h = 0;
    return;
  }
  x = left;
  y = top;
  // Both ends are inclusive: columns 3 to 5 give a width of 3.
  w = right - left + 1;
  h = bottom - top + 1;
}

bool Canvas::savePng(const std::string& path) const
{
  // The surface borrows _pixels instead of copying them, so freeing it leaves the canvas's memory
  // alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_pixels.data()), _width, _height, 32,
                                                            _width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::fprintf(stderr, "cannot make a surface for %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

bool Canvas::loadPng(const std::string& path, Canvas& out)
{
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    return false;
  }
  // Brings any loaded format to the canvas's byte order; out is replaced only once this has
  // succeeded.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    return false;
  }
  out = Canvas(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    // Rows are stepped by pitch, which may exceed width * 4 because of padding, so the picture
    // can't be copied as one block.
    const auto* line = static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * rgba->pitch;
    std::copy_n(line, size_t(rgba->w) * 4, &out._pixels[size_t(row) * rgba->w * 4]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace tools

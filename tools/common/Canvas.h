#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

struct Colour {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Parses "#rrggbb" or "#rrggbbaa"; false when malformed.
bool parseColour(const std::string& text, Colour& out);

// A straight-alpha RGBA picture, rows top-down.
class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return _width; }
  int height() const { return _height; }
  Colour pixel(int x, int y) const;
  // Draws colour over the pixel with the given extra coverage (0..1).
  void blend(int x, int y, Colour colour, float coverage = 1.0f);
  // Fills every pixel whose centre, taken relative to (cx, cy), the shape covers.
  void fillShape(Colour colour, float cx, float cy, const std::function<float(float x, float y)>& coverage);
  void fillRect(int x, int y, int w, int h, Colour colour);
  // Draws src over this canvas with its top-left at (x, y).
  void draw(const Canvas& src, int x, int y);
  // Copies src (no blending) with its top-left at (x, y), optionally turned 90 degrees clockwise.
  void copy(const Canvas& src, int x, int y, bool rotateClockwise = false);
  Canvas crop(int x, int y, int w, int h) const;
  // The smallest rectangle holding every non-transparent pixel; w == 0 when there is none.
  void opaqueBounds(int& x, int& y, int& w, int& h) const;
  bool savePng(const std::string& path) const;
  // Reads a picture file into out (straight alpha); false when it cannot be read.
  static bool loadPng(const std::string& path, Canvas& out);

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace tools

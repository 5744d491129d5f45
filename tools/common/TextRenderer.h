#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace tools {

// Draws text and single glyphs with a TrueType face (SDL2_ttf), white on transparent.
class TextRenderer {
 public:
  // faceIndex picks a face inside a .ttc collection.
  TextRenderer(const std::string& fontFile, int pointSize, long faceIndex = 0);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool isOpen() const { return _font != nullptr; }
  int ascent() const;
  int lineHeight() const;
  bool hasGlyph(uint32_t codePoint) const;
  int advance(uint32_t codePoint) const;
  int textWidth(const std::string& utf8) const;
  // A line of text in the given colour; outline > 0 draws a dark rim of that width behind it.
  Canvas renderText(const std::string& utf8, Colour colour, int outline = 0) const;
  // One glyph on a canvas as wide as the glyph surface and one line high (baseline at ascent()).
  Canvas renderGlyph(uint32_t codePoint, Colour colour, int outline = 0) const;

 private:
  TTF_Font* _font = nullptr;
  TTF_Font* _outlineFont = nullptr;
  std::string _file;
};

// Starts SDL's video-less parts and SDL2_ttf for a tool's lifetime.
class ToolRuntime {
 public:
  ToolRuntime();
  ~ToolRuntime();
  ToolRuntime(const ToolRuntime&) = delete;
  ToolRuntime& operator=(const ToolRuntime&) = delete;
  bool ok() const { return _ok; }

 private:
  bool _ok = false;
};

}  // namespace tools

#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

class Texture2D;

// One glyph of an AngelCode BMFont: its rectangle on a page texture (pixels, top-left origin)
// and how it sits on the line.
struct BMFontGlyph {
  uint32_t charID = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
  int page = 0;
};

// Everything the text format of a .fnt file says that layout needs.
struct BMFontData {
  std::unordered_map<uint32_t, BMFontGlyph> glyphs;  // keyed by Unicode code point
  std::unordered_map<uint64_t, int> kernings;        // keyed by kerningKey(first, second)
  std::string face;
  int fontSize = 0;
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0;
  int scaleH = 0;
  std::vector<std::string> pageFiles;  // index = page id; "" when the file never named it

  static uint64_t kerningKey(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }
  const BMFontGlyph* findGlyph(uint32_t codePoint) const;
  int kerningAmount(uint32_t first, uint32_t second) const;
  // A usable font has a line height, at least one named page and one glyph.
  bool isUsable() const;
};

// A parsed .fnt file, shared between the labels that use it.
class BMFontConfiguration : public Ref {
 public:
  // Pure parse of the BMFont text format. Bad lines are logged (naming fntPathForLog and the
  // line number) and skipped.
  // Files starting with "BMF" go to parseBinary.
  static BMFontData parse(const std::string& text, const std::string& fntPathForLog);
  // The binary format, version 3; other versions and damaged blocks are logged and give an
  // unusable font.
  static BMFontData parseBinary(const std::string& bytes, const std::string& fntPathForLog);

  // The cached configuration of a .fnt file (loaded through FileUtils on first use), nullptr when
  // the file is missing or unusable. The cache holds a reference; do not release the result.
  static BMFontConfiguration* create(const std::string& fntFile);
  static void removeFNTCache(const std::string& fntFile);
  static void purgeCachedData();

  ~BMFontConfiguration() override;

  const BMFontData& getData() const { return _data; }
  const std::string& getFntFullPath() const { return _fntFullPath; }
  int getCommonHeight() const { return _data.lineHeight; }
  // Full path of a page image, resolved relative to the .fnt file.
  std::string getPagePath(int page) const;
  // The page texture from the director's TextureCache, nullptr when it cannot be loaded.
  Texture2D* getPageTexture(int page) const;

 private:
  BMFontConfiguration(BMFontData data, std::string fntFullPath);

  BMFontData _data;
  std::string _fntFullPath;
};

NS_CC_END

// Feeds arbitrary bytes to the BMFont text parser; it must log and skip, never crash.
#include "cocos2d/base/Log.h"
#include "cocos2d/label/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = [] {
    cocos2d::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const cocos2d::BMFontData font = cocos2d::BMFontConfiguration::parse(text, "fuzz.fnt");
  for (const auto& [codePoint, glyph] : font.glyphs) {
    if (glyph.charID != codePoint || glyph.width < 0 || glyph.height < 0 || glyph.page < 0 ||
        size_t(glyph.page) >= 256) {
      __builtin_trap();
    }
  }
  return 0;
}

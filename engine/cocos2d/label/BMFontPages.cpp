/*
 * Finds the page images a text needs by marking the page of each character's glyph and then
 * resolving the marked pages to full paths.
 */
#include "cocos2d/label/BMFontPages.h"

#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/UnicodeText.h"

NS_CC_BEGIN

std::vector<std::string> BMFontPages::pathsFor(const std::string& fntFile, const std::string& utf8Text)
{
  const BMFontConfiguration* font = BMFontConfiguration::create(fntFile);
  if (!font) {
    return {};
  }
  const BMFontData& data = font->getData();
  std::vector<bool> used(data.pageFiles.size(), false);
  for (char32_t codePoint : utf8ToCodePoints(utf8Text)) {
    const BMFontGlyph* glyph = data.findGlyph(static_cast<uint32_t>(codePoint));
    // The page can lie past the end of the list: a char line read before the common line is
    // checked against a wider limit.
    if (glyph && glyph->page >= 0 && static_cast<size_t>(glyph->page) < used.size()) {
      used[static_cast<size_t>(glyph->page)] = true;
    }
  }
  std::vector<std::string> paths;
  for (size_t page = 0; page < used.size(); ++page) {
    const std::string path = used[page] ? font->getPagePath(static_cast<int>(page)) : std::string();
    if (!path.empty()) {
      paths.push_back(path);
    }
  }
  return paths;
}

NS_CC_END

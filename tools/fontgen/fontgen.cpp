// Builds AngelCode BMFonts (text .fnt + page PNGs), one per language, each laid out for the
// characters that language shows.
//   fontgen <fonts manifest> <name.fnt> <output folder> <stamp> <latin face> <cjk face> <strings.tsv>
//           <shared text files...>
//   fontgen --collect <characters file> <source files...>
// The English font goes into the output folder, every other language's into its language folder
// there (which the game searches first). A language's own characters are ASCII, its texts (with
// the English ones it lacks) and the non-CJK characters of the shared files (the data tables and
// the code's characters); their CJK characters count for simplified Chinese alone, the only
// language the code and the tables write Chinese for. Every font also holds the other languages'
// characters, the CJK ones on pages after its own.
// The second form gathers the non-ASCII characters of source files into one text file, rewritten
// only when they change, so fonts are rebuilt only when the code draws a new character.
// A character in neither face fails the build: the game would skip it when drawing.
// Manifest lines: <name.fnt> size=<points> [outline=<pixels>] [bearing=<pixels>]
// (bearing: at least that much clear space left and right of every letter's picture)
// Latin, Greek and Cyrillic come from the first face, everything it lacks from the second.
#include "Canvas.h"
#include "Manifest.h"
#include "TextTable.h"
#include "TextRenderer.h"
#include "ToolFiles.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace tools;
namespace fs = std::filesystem;

namespace {

constexpr int kPageSide = 1024;
constexpr int kPadding = 2;
// The first code point of the CJK blocks: the glyphs before it (ASCII, Latin, Greek, Cyrillic,
// punctuation and symbols) get a page of their own, so text without CJK reads one small page.
constexpr uint32_t kFirstCjkCodePoint = 0x2e80;
// CJK glyphs go on pages this high, the most used first, so a screen loads the few pages its
// characters are on rather than a whole side of every font.
constexpr int kCjkPageHeight = 256;

struct Glyph {
  uint32_t codePoint = 0;
  Canvas picture;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
  int page = 0;
  int x = 0;
  int y = 0;
  // A CJK glyph none of the font's language's texts use (names made in another language).
  bool foreign = false;
};

// The drawable non-ASCII characters of a text.
void addCodePoints(const std::string& text, std::set<uint32_t>& codePoints)
{
  for (uint32_t c : decodeUtf8(text)) {
    if (c >= 0xa0 && !(c >= 0xd800 && c < 0xe000) && c != 0xfeff) {
      codePoints.insert(c);
    }
  }
}

std::set<uint32_t> collectCodePoints(int count, char** files)
{
  std::set<uint32_t> codePoints;
  for (int i = 0; i < count; ++i) {
    std::string text;
    if (readTextFile(files[i], text)) {
      addCodePoints(text, codePoints);
    }
  }
  return codePoints;
}

// The characters of each language's font (indexed as kTextLanguages), each with the number of
// texts using it (the shared files count as one).
std::vector<std::map<uint32_t, int>> languageCodePoints(const TextTable& table, const std::set<uint32_t>& shared)
{
  std::vector<std::map<uint32_t, int>> uses(kTextLanguages.size());
  for (size_t l = 0; l < kTextLanguages.size(); ++l) {
    std::map<uint32_t, int>& counts = uses[l];
    for (uint32_t c = 0x20; c < 0x7f; ++c) {
      counts[c] = 0;
    }
    const bool simplifiedChinese = std::string(kTextLanguages[l].column) == "zh";
    for (uint32_t c : shared) {
      if (c < kFirstCjkCodePoint || simplifiedChinese) {
        ++counts[c];
      }
    }
    for (const auto& [id, text] : table.texts(l)) {
      std::set<uint32_t> codePoints;
      addCodePoints(text, codePoints);
      for (uint32_t c : codePoints) {
        ++counts[c];
      }
    }
  }
  return uses;
}

class FontBuilder {
 public:
  FontBuilder(const std::string& latin, const std::string& cjk, int size, int outline, int bearing)
      : _latin(latin, size), _cjk(cjk, size), _outline(outline), _bearing(bearing)
  {
    const int descent = std::max(_latin.lineHeight() - _latin.ascent(), _cjk.lineHeight() - _cjk.ascent());
    _base = std::max(_latin.ascent(), _cjk.ascent()) + outline;
    _lineHeight = _base + descent + outline;
  }

  bool ok() const { return _latin.isOpen() && _cjk.isOpen(); }
  int base() const { return _base; }
  int lineHeight() const { return _lineHeight; }

  // False when neither face has the character.
  bool build(uint32_t codePoint, Glyph& glyph) const
  {
    const TextRenderer* face = _latin.hasGlyph(codePoint) ? &_latin : _cjk.hasGlyph(codePoint) ? &_cjk : nullptr;
    if (!face) {
      return false;
    }
    const Canvas full = face->renderGlyph(codePoint, Colour{255, 255, 255, 255}, _outline);
    int x = 0, y = 0, w = 0, h = 0;
    full.opaqueBounds(x, y, w, h);
    glyph.codePoint = codePoint;
    glyph.picture = w > 0 ? full.crop(x, y, w, h) : Canvas();
    glyph.xOffset = w > 0 ? x - _outline : 0;
    glyph.yOffset = w > 0 ? y + _base - face->ascent() - _outline : 0;
    glyph.xAdvance = face->advance(codePoint) + _outline;
    if (w > 0 && _bearing > 0) {
      // At least the bearing clear on each side of the picture: the letter moves right by what its
      // left side lacks and the advance grows by that and by what its right side lacks.
      const int shift = std::max(0, _bearing - glyph.xOffset);
      glyph.xOffset += shift;
      glyph.xAdvance = std::max(glyph.xAdvance + shift, glyph.xOffset + w + _bearing);
    }
    return true;
  }

 private:
  TextRenderer _latin;
  TextRenderer _cjk;
  int _outline;
  int _bearing;
  int _base = 0;
  int _lineHeight = 0;
};


int pageHeightFor(int usedRows)
{
  int height = 64;
  while (height < usedRows && height < kPageSide) {
    height *= 2;
  }
  return height;
}

// Shelf-packs the glyphs (those before the CJK blocks first, the foreign ones last) onto pages;
// returns each page's height, the rows it uses rounded up to a power of two. The CJK glyphs and
// the foreign ones each start a page.
std::vector<int> packPages(std::vector<Glyph>& glyphs)
{
  std::vector<int> heights;
  int page = 0, x = kPadding, y = kPadding, shelf = 0, bottom = 0;
  bool cjk = false, foreign = false;
  // A page is as high as its lowest glyph and the spacing under it (rounded up).
  const auto nextPage = [&] {
    heights.push_back(pageHeightFor(bottom + kPadding));
    ++page;
    x = y = kPadding;
    shelf = bottom = 0;
  };
  for (Glyph& glyph : glyphs) {
    const int w = glyph.picture.width(), h = glyph.picture.height();
    if (!cjk && glyph.codePoint >= kFirstCjkCodePoint) {
      cjk = true;
      if (x > kPadding || y > kPadding) {
        nextPage();
      }
    }
    if (!foreign && glyph.foreign) {
      foreign = true;
      if (x > kPadding || y > kPadding) {
        nextPage();
      }
    }
    if (x + w + kPadding > kPageSide) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    if (y + h + kPadding > (cjk ? kCjkPageHeight : kPageSide)) {
      nextPage();
    }
    glyph.page = page;
    glyph.x = x;
    glyph.y = y;
    x += w + kPadding;
    shelf = std::max(shelf, h);
    bottom = std::max(bottom, y + h);
  }
  heights.push_back(pageHeightFor(bottom + kPadding));
  return heights;
}

std::string fntText(const std::string& face, int size, const FontBuilder& builder, const std::vector<Glyph>& glyphs,
                    const std::vector<std::string>& pages)
{
  std::ostringstream out;
  out << "info face=\"" << face << "\" size=" << size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kPadding
      << "," << kPadding << "\n";
  out << "common lineHeight=" << builder.lineHeight() << " base=" << builder.base() << " scaleW=" << kPageSide
      << " scaleH=" << kPageSide << " pages=" << pages.size() << " packed=0\n";
  for (size_t i = 0; i < pages.size(); ++i) {
    out << "page id=" << i << " file=\"" << pages[i] << "\"\n";
  }
  out << "chars count=" << glyphs.size() << "\n";
  for (const Glyph& g : glyphs) {
    out << "char id=" << g.codePoint << " x=" << g.x << " y=" << g.y << " width=" << g.picture.width()
        << " height=" << g.picture.height() << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset
        << " xadvance=" << g.xAdvance << " page=" << g.page << " chnl=15\n";
  }
  return out.str();
}

const ManifestLine* findFont(const Manifest& manifest, const std::string& name)
{
  for (const ManifestLine& line : manifest.lines()) {
    if (line.word(0) == name) {
      return &line;
    }
  }
  return nullptr;
}

}  // namespace

int collectCharacters(int argc, char** argv)
{
  std::string text;
  for (uint32_t c : collectCodePoints(argc - 3, argv + 3)) {
    text += encodeUtf8(c);
  }
  text += "\n";
  std::string old;
  // The first build has no old list to compare with.
  if (fs::exists(argv[2]) && readTextFile(argv[2], old) && old == text) {
    return 0;
  }
  return writeTextFile(argv[2], text) ? 0 : 1;
}

// Writes <folder>/<name> and its pages <stem>_<n>.png.
bool writeFont(const fs::path& folder, const std::string& name, int size, const FontBuilder& builder,
               std::vector<Glyph> glyphs)
{
  const std::vector<int> pageHeights = packPages(glyphs);
  const std::string stem = fs::path(name).stem().string();
  std::vector<std::string> pageFiles;
  fs::create_directories(folder);
  for (size_t page = 0; page < pageHeights.size(); ++page) {
    Canvas picture(kPageSide, pageHeights[page]);
    for (const Glyph& glyph : glyphs) {
      if (glyph.page == int(page)) {
        picture.copy(glyph.picture, glyph.x, glyph.y);
      }
    }
    pageFiles.push_back(stem + "_" + std::to_string(page) + ".png");
    if (!picture.savePng((folder / pageFiles.back()).string())) {
      return false;
    }
  }
  return writeTextFile((folder / name).string(), fntText(stem, size, builder, glyphs, pageFiles));
}

int main(int argc, char** argv)
{
  if (argc >= 3 && std::string(argv[1]) == "--collect") {
    return collectCharacters(argc, argv);
  }
  if (argc < 8) {
    std::fprintf(stderr,
                 "usage: fontgen <manifest> <name.fnt> <output folder> <stamp> <latin> <cjk> <strings.tsv> <texts...>\n");
    return 2;
  }
  ToolRuntime runtime;
  Manifest manifest;
  TextTable table;
  if (!runtime.ok() || !manifest.load(argv[1]) || !table.load(argv[7])) {
    return 1;
  }
  const std::string name = argv[2];
  const ManifestLine* line = findFont(manifest, name);
  if (!line) {
    std::fprintf(stderr, "%s: no line for %s\n", argv[1], name.c_str());
    return 1;
  }
  const int size = int(line->numberOption("size", 0));
  const int outline = int(line->numberOption("outline", 0));
  const int bearing = int(line->numberOption("bearing", 0));
  if (size < 6 || size > 128 || outline < 0 || outline > 8 || bearing < 0 || bearing > 8) {
    manifest.fail(*line, "size must be 6..128, outline and bearing 0..8");
    return 1;
  }
  FontBuilder builder(argv[5], argv[6], size, outline, bearing);
  if (!builder.ok()) {
    return 1;
  }
  const std::vector<std::map<uint32_t, int>> uses = languageCodePoints(table, collectCodePoints(argc - 8, argv + 8));
  // Each character is drawn once, for every language whose font holds it.
  std::set<uint32_t> all;
  for (const std::map<uint32_t, int>& counts : uses) {
    for (const auto& [c, count] : counts) {
      all.insert(c);
    }
  }
  std::map<uint32_t, Glyph> drawn;
  std::string missing;
  for (uint32_t c : all) {
    Glyph glyph;
    builder.build(c, glyph) ? void(drawn.emplace(c, std::move(glyph))) : void(missing += encodeUtf8(c));
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "%s: characters in neither face: %s\n", name.c_str(), missing.c_str());
    return 1;
  }
  const fs::path output = argv[3];
  for (size_t l = 0; l < kTextLanguages.size(); ++l) {
    // Every font holds every glyph, so a name made while another language was played still
    // draws; the CJK glyphs the language's texts never use sit on pages of their own after its
    // own, which a screen loads only when it shows such a name.
    const std::map<uint32_t, int>& counts = uses[l];
    std::vector<Glyph> glyphs;
    for (uint32_t c : all) {
      glyphs.push_back(drawn.at(c));
      glyphs.back().foreign = c >= kFirstCjkCodePoint && !counts.count(c);
    }
    // Code point order before the CJK blocks; the language's CJK by the texts using them, then
    // code point; the foreign CJK by code point.
    std::stable_sort(glyphs.begin(), glyphs.end(), [&counts](const Glyph& a, const Glyph& b) {
      const int groupA = a.foreign ? 2 : a.codePoint >= kFirstCjkCodePoint ? 1 : 0;
      const int groupB = b.foreign ? 2 : b.codePoint >= kFirstCjkCodePoint ? 1 : 0;
      if (groupA != groupB) {
        return groupA < groupB;
      }
      return groupA == 1 ? counts.at(a.codePoint) > counts.at(b.codePoint) : a.codePoint < b.codePoint;
    });
    // English is the base folder's font, which every other search path falls back on.
    const bool english = std::string(kTextLanguages[l].column) == "en";
    const fs::path folder = english ? output : output / kTextLanguages[l].folder;
    if (!writeFont(folder, name, size, builder, std::move(glyphs))) {
      return 1;
    }
  }
  return writeTextFile(argv[4], name + "\n") ? 0 : 1;
}

/*
 * Parses libGDX atlas text into an spAtlas that owns its pages and regions, and answers region
 * lookups by name. spAtlas_create forwards to spAtlas_parse, which runs an AtlasReader over the
 * text one line at a time; the reader's current page and current region decide where each key's
 * values go. Texture coordinates are worked out after the last line, once sizes, positions and
 * rotations are known. A failed line stops the read, and the half-built atlas is freed. A
 * successful result belongs to the caller until spAtlas_dispose.
 */
#include "cocos2d/spine/Atlas.h"

#include <charconv>

namespace spine {

namespace {

// Upper bound for page sizes, region positions and region sizes, and in both signs for offsets. It
// keeps sums such as x + packedWidth at 131072 or below, far from int overflow.
constexpr int kMaxPixels = 1 << 16;

std::string_view trim(std::string_view text)
{
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The result has at least one entry, possibly an empty one, which is why the key readers use
// values[0] without a check. "2, 4" gives "2" and "4"; "2," gives "2" and "". The parts are views
// into the atlas text, so nothing is copied here.
std::vector<std::string_view> splitValues(std::string_view value)
{
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = value.find(',', start);
    const size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    parts.push_back(trim(value.substr(start, length)));
    if (comma == std::string_view::npos) {
      return parts;
    }
    start = comma + 1;
  }
}

class AtlasReader {
 public:
  AtlasReader(std::string_view text, std::string* error) : _text(text), _error(error) {}

  bool read(spAtlas* atlas)
  {
    // Starting as true makes the first non-blank line a page name. That also guarantees _page is
    // set before a region or key line is handled.
    bool pageExpected = true;
    std::string_view line;
    while (nextLine(&line)) {
      ++_lineNumber;
      const std::string_view content = trim(line);
      if (content.empty()) {
        pageExpected = true;
        continue;
      }
      const size_t colon = content.find(':');
      bool ok = true;
      if (pageExpected) {
        // This test comes before the search for a colon matters, so a page name that contains ':'
        // is still taken as a name.
        addPage(atlas, content);
        pageExpected = false;
      } else if (colon == std::string_view::npos) {
        addRegion(atlas, content);
      } else {
        const std::string_view key = trim(content.substr(0, colon));
        const std::vector<std::string_view> values = splitValues(content.substr(colon + 1));
        // addPage clears _region, so keys go to the page until the first region name appears, and
        // to the latest region from then on. "size" therefore means the page's size or a region's,
        // depending on its place.
        ok = _region ? readRegionKey(key, values) : readPageKey(key, values);
      }
      if (!ok) {
        return false;
      }
    }
    // A page's size line comes before its regions, so the coordinates can't be computed when that
    // line is read. A page without a size keeps width 0, and its regions keep coordinates of 0.
    for (auto& page : atlas->pages) {
      spAtlasPage_setSize(page.get(), page->width, page->height);
    }
    return true;
  }

 private:
  bool nextLine(std::string_view* line)
  {
    if (_position >= _text.size()) {
      return false;
    }
    const size_t end = _text.find('\n', _position);
    const size_t stop = end == std::string_view::npos ? _text.size() : end;
    *line = _text.substr(_position, stop - _position);
    // Steps over the newline. At the end of the text this can be one past its size, hence the >=
    // test above; a final newline adds no extra blank line.
    _position = stop + 1;
    return true;
  }

  void addPage(spAtlas* atlas, std::string_view name)
  {
    auto page = std::make_unique<spAtlasPage>();
    page->atlas = atlas;
    page->name = std::string(name);
    // The raw pointer stays valid when the vector grows, because moving a unique_ptr doesn't move
    // the page it owns.
    _page = page.get();
    _region = nullptr;
    atlas->pages.push_back(std::move(page));
  }

  void addRegion(spAtlas* atlas, std::string_view name)
  {
    auto region = std::make_unique<spAtlasRegion>();
    region->page = _page;
    region->name = std::string(name);
    _region = region.get();
    _originSet = false;
    atlas->regions.push_back(std::move(region));
  }

  // Keys only the version-4 layout writes: its regions would otherwise read as size 0.
  bool refuseVersion4(std::string_view key)
  {
    return fail("atlas layout of export version 4 ('" + std::string(key) +
                ":') is not supported; export with the version 3 layout");
  }

  bool readPageKey(std::string_view key, const std::vector<std::string_view>& values)
  {
    if (key == "pma" || key == "scale") {
      return refuseVersion4(key);
    }
    if (key == "size") {
      return readInts(values, 0, kMaxPixels, &_page->width, &_page->height);
    }
    if (key == "format") {
      _page->format = std::string(values[0]);
    } else if (key == "filter") {
      _page->minFilter = std::string(values[0]);
      // A single filter name serves for both minification and magnification.
      _page->magFilter = std::string(values.size() > 1 ? values[1] : values[0]);
    } else if (key == "repeat") {
      // The letters are looked for anywhere in the value: "xy" repeats on both axes, "x" on U
      // alone, and "none" on neither.
      const bool x = values[0].find('x') != std::string_view::npos;
      const bool y = values[0].find('y') != std::string_view::npos;
      _page->uWrap = x ? "Repeat" : "ClampToEdge";
      _page->vWrap = y ? "Repeat" : "ClampToEdge";
    }
    return true;
  }

  bool readRegionKey(std::string_view key, const std::vector<std::string_view>& values)
  {
    spAtlasRegion* r = _region;
    if (key == "bounds" || key == "offsets") {
      return refuseVersion4(key);
    }
    if (key == "rotate") {
      // Degrees such as "90" mark the version 4 layout, so they are refused rather than read as
      // false.
      if (values[0] != "true" && values[0] != "false") {
        return refuseVersion4(key);
      }
      r->rotate = values[0] == "true";
      return true;
    }
    if (key == "xy") {
      return readInts(values, 0, kMaxPixels, &r->x, &r->y);
    }
    if (key == "size") {
      const bool ok = readInts(values, 0, kMaxPixels, &r->width, &r->height);
      // An untrimmed region has its packed size as its original size. The flag lets an orig line
      // win whether it comes before or after size.
      if (!_originSet) {
        r->originalWidth = r->width;
        r->originalHeight = r->height;
      }
      return ok;
    }
    if (key == "orig") {
      _originSet = true;
      return readInts(values, 0, kMaxPixels, &r->originalWidth, &r->originalHeight);
    }
    if (key == "offset") {
      return readInts(values, -kMaxPixels, kMaxPixels, &r->offsetX, &r->offsetY);
    }
    if (key == "index") {
      int unused = 0;
      // The one number is passed twice to reuse the pair reader and its range check; the second
      // result is dropped.
      return readInts({values[0], values[0]}, -1, 1 << 30, &r->index, &unused);
    }
    return true;
  }

  bool readInts(const std::vector<std::string_view>& values, int low, int high, int* first, int* second)
  {
    if (values.size() < 2) {
      return fail("two numbers expected");
    }
    return readInt(values[0], low, high, first) && readInt(values[1], low, high, second);
  }

  // The whole text must be a number within low and high: "12px", "+5" and an empty value are
  // refused. The output is written only on success.
  bool readInt(std::string_view text, int low, int high, int* out)
  {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
      return fail("bad number '" + std::string(text) + "'");
    }
    *out = value;
    return true;
  }

  // Returns false so that callers can report and leave in one statement. Line numbers start at 1
  // and count blank lines too.
  bool fail(const std::string& reason)
  {
    if (_error) {
      *_error = "line " + std::to_string(_lineNumber) + ": " + reason;
    }
    return false;
  }

  std::string_view _text;
  std::string* _error;
  size_t _position = 0;
  int _lineNumber = 0;
  spAtlasPage* _page = nullptr;
  spAtlasRegion* _region = nullptr;
  bool _originSet = false;
};

}  // namespace

spAtlas* spAtlas_parse(std::string_view text, const std::string& dir, std::string* error)
{
  auto atlas = std::make_unique<spAtlas>();
  atlas->dir = dir;
  if (!dir.empty() && dir.back() != '/') {
    atlas->dir += '/';
  }
  AtlasReader reader(text, error);
  if (!reader.read(atlas.get())) {
    return nullptr;
  }
  return atlas.release();
}

spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject, std::string* error)
{
  if (!data || length < 0) {
    return nullptr;
  }
  spAtlas* atlas = spAtlas_parse(std::string_view(data, static_cast<size_t>(length)), dir ? dir : "", error);
  if (atlas) {
    atlas->rendererObject = rendererObject;
  }
  return atlas;
}

// The callback has to run before the delete: a page holds its texture as a plain pointer, which
// its destructor doesn't release.
void spAtlas_dispose(spAtlas* atlas)
{
  if (!atlas) {
    return;
  }
  if (atlas->disposePage) {
    for (auto& page : atlas->pages) {
      atlas->disposePage(page.get());
    }
  }
  delete atlas;
}

// A linear search in file order. Names may repeat, as with frames that differ by index, and then
// the first one is returned.
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name)
{
  if (!atlas || !name) {
    return nullptr;
  }
  for (const auto& region : atlas->regions) {
    if (region->name == name) {
      return region.get();
    }
  }
  return nullptr;
}

void spAtlasPage_setSize(spAtlasPage* page, int width, int height)
{
  page->width = width;
  page->height = height;
  // The size is stored, but existing coordinates stay as they are, which avoids dividing by zero.
  if (width <= 0 || height <= 0) {
    return;
  }
  for (auto& region : page->atlas->regions) {
    // Regions of every page share one list, so those of other pages must be skipped.
    if (region->page != page) {
      continue;
    }
    // A rotated region occupies height x width pixels of the page.
    const int packedWidth = region->rotate ? region->height : region->width;
    // For a 64 x 32 region at (2, 4), rotated, on a 256 x 128 page, the packed size is 32 x 64: u
    // = 2/256, u2 = 34/256, v = 4/128, v2 = 68/128.
    const int packedHeight = region->rotate ? region->width : region->height;
    region->u = float(region->x) / float(width);
    region->v = float(region->y) / float(height);
    region->u2 = float(region->x + packedWidth) / float(width);
    region->v2 = float(region->y + packedHeight) / float(height);
  }
}

}  // namespace spine

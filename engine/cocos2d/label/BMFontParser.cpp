// The pure text-format parser of BMFontConfiguration: no files, no singletons.
#include "cocos2d/label/BMFontConfiguration.h"

#include "cocos2d/base/Log.h"

#include <charconv>
#include <optional>
#include <string_view>

// Parses the text form of a .fnt into a BMFontData and holds the lookups on that data.
// FntTextParser::run cuts the text into lines, FntLine splits a line into a tag and key=value
// fields, and the parse method for the tag reads those fields with range checks. The parse methods
// read into locals before they change the shared data, so a rejected line leaves nothing half
// written. The fields are views into the text, which has to stay alive during the run.
NS_CC_BEGIN

namespace {

constexpr long kMaxCodePoint = 0x10FFFF;
constexpr long kMaxCoordinate = 65535;
constexpr long kMaxOffset = 32767;
constexpr long kMaxPages = 256;

// The carriage return counts as a blank, so lines that end in CR LF need no special case although
// run cuts only at the LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Field {
  std::string_view key;
  std::string_view value;
};

// One "tag key=value key="quoted value" ..." line.
class FntLine {
 public:
  // False (with error() set) when the line does not split into key=value fields.
  bool split(std::string_view line);

  std::string_view tag() const { return _tag; }
  const std::string& error() const { return _error; }

  std::optional<std::string_view> find(std::string_view key) const;
  // Reads a required integer in [lo, hi]; false with error() set when missing or out of range.
  bool readInt(std::string_view key, long lo, long hi, int& out);
  // Like readInt, but a missing field keeps out unchanged.
  bool readOptionalInt(std::string_view key, long lo, long hi, int& out);
  // Reads a required, non-empty text field.
  bool readText(std::string_view key, std::string_view& out);

 private:
  bool fail(std::string message);
  bool parseInt(std::string_view key, std::string_view text, long lo, long hi, int& out);

  std::string_view _tag;
  std::vector<Field> _fields;
  std::string _error;
};

// Returns false so that a caller can store the message and leave in one return statement.
bool FntLine::fail(std::string message)
{
  _error = std::move(message);
  return false;
}

// Walks the line once, with pos only moving forward. The line char id=65 letter="A B" gives the
// tag char and the fields id with 65 and letter with A B. A blank line succeeds with an empty tag
// and no fields.
bool FntLine::split(std::string_view line)
{
  // One FntLine serves the whole file, so the fields of the previous line have to go first.
  _fields.clear();
  size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < line.size() && isBlank(line[pos])) {
      ++pos;
    }
  };
  auto readUntil = [&](auto stop) {
    const size_t start = pos;
    while (pos < line.size() && !stop(line[pos])) {
      ++pos;
    }
    return line.substr(start, pos - start);
  };

  skipBlanks();
  _tag = readUntil(isBlank);
  while (true) {
    skipBlanks();
    if (pos >= line.size()) {
      return true;
    }
    const std::string_view key = readUntil([](char c) { return c == '=' || isBlank(c); });
    // Refuses a field without a key, such as =5, and one with a blank or the line's end where the
    // = belongs.
    if (key.empty() || pos >= line.size() || line[pos] != '=') {
      return fail("expected key=value near '" + std::string(key) + "'");
    }
    ++pos;
    std::string_view value;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      // A quote closes the value only before a blank or the line's end: letter=""" is the quote glyph.
      const size_t start = pos;
      // In letter=""" the second quote is followed by another quote and stays in the value; the
      // third stands at the line's end and closes it.
      while (pos < line.size() && !(line[pos] == '"' && (pos + 1 == line.size() || isBlank(line[pos + 1])))) {
        ++pos;
      }
      if (pos >= line.size()) {
        return fail("unterminated quote in " + std::string(key));
      }
      value = line.substr(start, pos - start);
      ++pos;
    } else {
      value = readUntil(isBlank);
    }
    _fields.push_back({key, value});
  }
}

std::optional<std::string_view> FntLine::find(std::string_view key) const
{
  // When a key is repeated, its first field counts.
  for (const Field& field : _fields) {
    if (field.key == key) {
      return field.value;
    }
  }
  return std::nullopt;
}

// The whole text has to be a decimal number within the limits. out is written only on success, so
// callers keep their default after a failure.
bool FntLine::parseInt(std::string_view key, std::string_view text, long lo, long hi, int& out)
{
  // Can be wider than long, so 5000000000 still parses and is refused by the range check, with its
  // value in the message.
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) {
    return fail(std::string(key) + " is out of range: " + std::string(text));
  }
  // from_chars stops at the first character that does not fit, so 12px leaves ptr at the p and is
  // refused.
  if (ec != std::errc() || ptr != end) {
    return fail(std::string(key) + " is not a number: '" + std::string(text) + "'");
  }
  if (value < lo || value > hi) {
    return fail(std::string(key) + "=" + std::to_string(value) + " is out of range [" + std::to_string(lo) +
                ", " + std::to_string(hi) + "]");
  }
  out = static_cast<int>(value);
  return true;
}

bool FntLine::readInt(std::string_view key, long lo, long hi, int& out)
{
  const auto text = find(key);
  if (!text) {
    return fail("missing " + std::string(key));
  }
  return parseInt(key, *text, lo, hi, out);
}

bool FntLine::readOptionalInt(std::string_view key, long lo, long hi, int& out)
{
  const auto text = find(key);
  // A missing field is a success, but one that is present and malformed still fails the line.
  return !text || parseInt(key, *text, lo, hi, out);
}

bool FntLine::readText(std::string_view key, std::string_view& out)
{
  // A missing key and an empty value count as the same failure.
  out = find(key).value_or("");
  return !out.empty() || fail("missing " + std::string(key));
}

class FntTextParser {
 public:
  explicit FntTextParser(const std::string& pathForLog) : _path(pathForLog) {}
  BMFontData run(std::string_view text);

 private:
  void parseLine(std::string_view text, int lineNumber);
  bool parseInfo();
  bool parseCommon();
  bool parsePage();
  bool parseChar();
  bool parseKerning();
  // One past the highest page id allowed. After a common line with pages=2 the ids 0 and 1 pass;
  // before one, ids up to 255 do.
  long pageLimit() const { return _pagesDeclared ? long(_data.pageFiles.size()) : kMaxPages; }

  const std::string& _path;
  BMFontData _data;
  FntLine _line;
  bool _commonSeen = false;
  bool _pagesDeclared = false;
};

BMFontData FntTextParser::run(std::string_view text)
{
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    // On the last line newline is npos, and substr then takes all that is left.
    parseLine(text.substr(0, newline), ++lineNumber);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  }
  if (!_commonSeen) {
    log("BMFont %s: no valid common line", _path.c_str());
  }
  // A member is not moved on return by itself, and without the move both maps would be copied. The
  // parser is good for one run only.
  return std::move(_data);
}

void FntTextParser::parseLine(std::string_view text, int lineNumber)
{
  if (!_line.split(text)) {
    log("BMFont %s:%d: %s", _path.c_str(), lineNumber, _line.error().c_str());
    return;
  }
  const std::string_view tag = _line.tag();
  bool ok = true;
  if (tag == "info") {
    ok = parseInfo();
  } else if (tag == "common") {
    ok = parseCommon();
  } else if (tag == "page") {
    ok = parsePage();
  } else if (tag == "char") {
    ok = parseChar();
  } else if (tag == "kerning") {
    ok = parseKerning();
  }
  // "chars" and "kernings" only carry counts; empty lines and unknown tags are ignored.
  if (!ok) {
    log("BMFont %s:%d: skipped %.*s line: %s", _path.c_str(), lineNumber, int(tag.size()), tag.data(),
        _line.error().c_str());
  }
}

bool FntTextParser::parseInfo()
{
  // Starts from the present value, so an info line without a size keeps it.
  int size = _data.fontSize;
  if (!_line.readOptionalInt("size", -kMaxOffset, kMaxOffset, size)) {
    return false;
  }
  _data.fontSize = size < 0 ? -size : size;
  _data.face = std::string(_line.find("face").value_or(""));
  return true;
}

bool FntTextParser::parseCommon()
{
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0;
  int scaleH = 0;
  int pages = 1;
  if (!_line.readInt("lineHeight", 1, kMaxCoordinate, lineHeight) ||
      !_line.readOptionalInt("base", 0, kMaxCoordinate, base) ||
      !_line.readOptionalInt("scaleW", 0, kMaxCoordinate, scaleW) ||
      !_line.readOptionalInt("scaleH", 0, kMaxCoordinate, scaleH) ||
      !_line.readOptionalInt("pages", 1, kMaxPages, pages)) {
    return false;
  }
  _data.lineHeight = lineHeight;
  // Tests for the field itself, not for 0, because base=0 is a legal value.
  _data.base = _line.find("base") ? base : lineHeight;
  _data.scaleW = scaleW;
  _data.scaleH = scaleH;
  // Names from page lines that came before this one are kept as far as they fit the declared
  // count.
  _data.pageFiles.resize(pages);
  _commonSeen = true;
  _pagesDeclared = true;
  return true;
}

bool FntTextParser::parsePage()
{
  int id = 0;
  std::string_view file;
  if (!_line.readInt("id", 0, pageLimit() - 1, id) || !_line.readText("file", file)) {
    return false;
  }
  // Only happens before a common line, since afterwards the limit is the list's size. An id of 2
  // on an empty list makes three entries, the first two unnamed.
  if (size_t(id) >= _data.pageFiles.size()) {
    _data.pageFiles.resize(id + 1);
  }
  _data.pageFiles[id] = std::string(file);
  return true;
}

bool FntTextParser::parseChar()
{
  BMFontGlyph glyph;
  int id = 0;
  // Reading stops at the first bad field, which is the one the log names. Without a page field the
  // glyph sits on page 0.
  if (!_line.readInt("id", 0, kMaxCodePoint, id) || !_line.readInt("x", 0, kMaxCoordinate, glyph.x) ||
      !_line.readInt("y", 0, kMaxCoordinate, glyph.y) ||
      !_line.readInt("width", 0, kMaxCoordinate, glyph.width) ||
      !_line.readInt("height", 0, kMaxCoordinate, glyph.height) ||
      !_line.readInt("xoffset", -kMaxOffset, kMaxOffset, glyph.xOffset) ||
      !_line.readInt("yoffset", -kMaxOffset, kMaxOffset, glyph.yOffset) ||
      !_line.readInt("xadvance", 0, kMaxOffset, glyph.xAdvance) ||
      !_line.readOptionalInt("page", 0, pageLimit() - 1, glyph.page)) {
    return false;
  }
  glyph.charID = uint32_t(id);
  _data.glyphs[glyph.charID] = glyph;
  return true;
}

bool FntTextParser::parseKerning()
{
  int first = 0;
  int second = 0;
  int amount = 0;
  if (!_line.readInt("first", 0, kMaxCodePoint, first) || !_line.readInt("second", 0, kMaxCodePoint, second) ||
      !_line.readInt("amount", -kMaxOffset, kMaxOffset, amount)) {
    return false;
  }
  // The first code point fills the high half of the key, so A before V and V before A are separate
  // pairs.
  _data.kernings[BMFontData::kerningKey(uint32_t(first), uint32_t(second))] = amount;
  return true;
}

}  // namespace

const BMFontGlyph* BMFontData::findGlyph(uint32_t codePoint) const
{
  const auto it = glyphs.find(codePoint);
  return it == glyphs.end() ? nullptr : &it->second;
}

int BMFontData::kerningAmount(uint32_t first, uint32_t second) const
{
  const auto it = kernings.find(kerningKey(first, second));
  return it == kernings.end() ? 0 : it->second;
}

bool BMFontData::isUsable() const
{
  bool anyPage = false;
  for (const std::string& file : pageFiles) {
    anyPage = anyPage || !file.empty();
  }
  return lineHeight > 0 && anyPage && !glyphs.empty();
}

BMFontData BMFontConfiguration::parse(const std::string& text, const std::string& fntPathForLog)
{
  // compare looks at no more characters than there are, so a text shorter than three simply goes
  // to the text parser.
  if (text.compare(0, 3, "BMF") == 0) {
    return parseBinary(text, fntPathForLog);
  }
  return FntTextParser(fntPathForLog).run(text);
}

NS_CC_END

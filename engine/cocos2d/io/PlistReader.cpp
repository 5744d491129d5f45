/*
 * Turns plist XML held in memory into a ValueMap or ValueVector in one forward pass. readMap and
 * readVector go through readRoot, which makes a Parser for the call; the Parser pulls tags and
 * text from its XmlScanner and builds nested Values by recursion. A syntax error sticks in the
 * scanner, stops the reading and empties the result, while a plist problem below the root
 * container costs at most the entry it concerns. Tag names and plain text are views into the
 * caller's buffer, which must stay unchanged until the call returns.
 */
#include "cocos2d/io/PlistReader.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/ValueArena.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

NS_CC_BEGIN

namespace {

// The four blanks of XML. Unlike std::isspace, this does not depend on the locale and accepts a
// negative char.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Blanks, '/', '>' and '<' end a tag name.
constexpr auto kTagNameEnds = [] {
  // One flag per byte value, filled at compile time, so that readTagAt tests each character of a
  // name with a single lookup.
  std::array<bool, 256> ends{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '/', '>', '<'}) ends[c] = true;
  return ends;
}();

// The cast matters where char is signed: a UTF-8 byte such as 0xE4 would otherwise give a negative
// index.
bool endsTagName(char c) { return kTagNameEnds[static_cast<unsigned char>(c)]; }

// Returns a narrower view of the same characters. Text made of blanks only comes back empty, which
// parseNumber then rejects.
std::string_view trimmed(std::string_view text)
{
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Expects a code point that appendEntity has checked. The lead byte tells the length and each
// following byte carries six bits: 0x4E2D becomes E4 B8 AD.
void appendUtf8(std::string& out, unsigned codePoint)
{
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Appends the character an entity body ("amp", "#x4E2D"...) stands for; false when unknown.
bool appendEntity(std::string& out, std::string_view entity)
{
  // The five names that XML predefines. Names declared in a DOCTYPE are unknown here, since
  // skipDoctype steps over them.
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, character] : kNamed) {
    if (entity == name) {
      out += character;
      return true;
    }
  }
  if (entity.size() < 2 || entity[0] != '#') {
    return false;
  }
  // The digits start at index 2 in "#x41" and at index 1 in "#65"; both give 'A'.
  const bool hex = entity[1] == 'x' || entity[1] == 'X';
  const std::string_view digits = entity.substr(hex ? 2 : 1);
  unsigned codePoint = 0;
  // from_chars stops at the first character that is not a digit, so end has to reach the end of
  // the digits: "#12z" is refused. Zero, surrogates and values above 0x10FFFF are refused as well,
  // so appendUtf8 does not get them.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
  const bool valid = error == std::errc() && end == digits.data() + digits.size() && codePoint > 0 &&
                     codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  if (valid) {
    appendUtf8(out, codePoint);
  }
  return valid;
}

constexpr size_t kLongestEntity = 10;  // "#x0010FFFF"
// A guess on the small side of the text a table row takes.
constexpr size_t kBytesPerRootEntry = 256;
// The dicts' entries and buckets take about twice the bytes of their text.
constexpr size_t kArenaBytesPerFileByte = 2;

// Appends raw text with XML line ends normalised and, outside CDATA, entities decoded.
// An unknown entity is kept as it is.
// Position of the next '\r' (or '&' when decoding entities) from i, npos when none.
size_t findSpecial(std::string_view raw, size_t i, bool decodeEntities)
{
  for (; i < raw.size(); ++i) {
    if (raw[i] == '\r' || (decodeEntities && raw[i] == '&')) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Copies the stretch before each special character in one go, then deals with that character. For
// "a&amp;b" it appends "a", finds the ';' 3 characters into what follows the '&', appends '&' and
// goes on at "b".
void appendText(std::string& out, std::string_view raw, bool decodeEntities)
{
  size_t i = 0;
  while (i < raw.size()) {
    const size_t special = findSpecial(raw, i, decodeEntities);
    out.append(raw.substr(i, special == std::string_view::npos ? std::string_view::npos : special - i));
    if (special == std::string_view::npos) {
      return;
    }
    i = special + 1;
    if (raw[special] == '\r') {
      out += '\n';
      // A "\r\n" pair becomes one '\n', and so does a lone '\r'.
      i += (i < raw.size() && raw[i] == '\n') ? 1 : 0;
      continue;
    }
    // The window holds the longest body plus its ';', so a stray '&' costs a look at 11 characters
    // at most and not a search through the rest of the text.
    const size_t length = raw.substr(i, kLongestEntity + 1).find(';');
    if (length != std::string_view::npos && appendEntity(out, raw.substr(i, length))) {
      i += length + 1;
    } else {
      // Only the '&' is put out here; the next round copies what follows it as ordinary text.
      out += '&';
    }
  }
}

// One start or end tag, without its attributes. name and position point into the input; position
// is the '<' and serves the line numbers in messages. closing and selfClosing are not set
// together.
struct Tag {
  std::string_view name;
  bool closing = false;
  bool selfClosing = false;
  const char* position = nullptr;
};

// Forward-only reader of the XML that plists use: a prolog with declaration,
// comments and DOCTYPE, elements with attributes, text with entities, CDATA
// and comments. Any syntax error stops it for good.
class XmlScanner {
 public:
  XmlScanner(const char* data, size_t size) : _begin(data), _p(data), _end(data + size) {}

  bool failed() const { return _errorAt != nullptr; }
  const std::string& error() const { return _error; }
  int lineOf(const char* position) const
  {
    // Counts the line feeds from the start on each call, which is affordable because Parser asks
    // only for the first problem and for the syntax error.
    return 1 + static_cast<int>(std::count(_begin, std::min(position, _end), '\n'));
  }
  // Call this only after failed() is true; until then _errorAt is null.
  int errorLine() const { return lineOf(_errorAt); }

  bool fail(const char* position, const char* message)
  {
    // The first error is kept and later calls change nothing. position must not be null, as a
    // non-null _errorAt is what marks the failure. The result is false so that callers can return
    // it directly.
    if (!failed()) {
      _errorAt = position;
      _error = message;
    }
    return false;
  }

  // Skips the prolog and reads the root element's start tag.
  bool readRootTag(Tag& tag)
  {
    // A UTF-8 byte order mark may come before the prolog; left in place it would count as text
    // before the root element.
    if (rest().substr(0, 3) == "\xEF\xBB\xBF") {
      _p += 3;
    }
    while (!failed()) {
      while (_p < _end && isBlank(*_p)) ++_p;
      if (_p == _end) return fail(_p, "no root element");
      if (*_p != '<') return fail(_p, "text before the root element");
      if (startsWith("<?")) {
        skipPast(2, "?>", "unterminated processing instruction");
      } else if (startsWith("<!--")) {
        skipPast(4, "-->", "unterminated comment");
      } else if (startsWith("<!DOCTYPE")) {
        skipDoctype();
      } else {
        return readTagAt(tag);
      }
    }
    return false;
  }

  // Skips text, comments and CDATA up to the next tag and reads it.
  bool nextTag(Tag& tag)
  {
    while (!failed()) {
      if (!skipToMarkup()) return false;
      // Most markup is a plain tag, so this test comes first and saves the prefix comparisons
      // below.
      if (_p + 1 < _end && _p[1] != '!' && _p[1] != '?') {
        return readTagAt(tag);
      }
      if (startsWith("<!--")) {
        skipPast(4, "-->", "unterminated comment");
      } else if (startsWith("<![CDATA[")) {
        skipPast(9, "]]>", "unterminated CDATA section");
      } else if (startsWith("<?")) {
        skipPast(2, "?>", "unterminated processing instruction");
      } else if (startsWith("<!")) {
        return fail(_p, "unexpected markup declaration");
      } else {
        // Reached when '<' is the last character of the input; readTagAt then fails with "bad
        // tag".
        return readTagAt(tag);
      }
    }
    return false;
  }

  // Reads character data up to the next tag, which is left unread. The view
  // points into the input when nothing needs decoding, else into scratch.
  bool readText(std::string_view& text, std::string& scratch)
  {
    // Taken before skipToMarkup, which steps over leading blanks: those belong to the text.
    const char* start = _p;
    if (!skipToMarkup()) return false;
    text = std::string_view(start, static_cast<size_t>(_p - start));
    const bool plain = findSpecial(text, 0, true) == std::string_view::npos;
    // A "<!" here starts a comment or a CDATA section within the text, so the pieces around it
    // have to be joined in scratch.
    if (plain && !startsWith("<!")) {
      return true;
    }
    scratch.clear();
    appendText(scratch, text, true);
    while (!failed() && startsWith("<!")) {
      if (!readCommentOrCData(scratch)) return false;
      start = _p;
      if (!skipToMarkup()) return false;
      appendText(scratch, std::string_view(start, static_cast<size_t>(_p - start)), true);
    }
    // This view holds until scratch is written again, so the text must be copied out before
    // another one is read.
    text = scratch;
    return !failed();
  }

  // Reads "</name>" when it comes next, as it does after most text; else reads nothing.
  bool consumeEndTag(std::string_view name)
  {
    // Two characters for "</" and one for '>': "</key>" has length 6. Testing the length first
    // keeps the indexing below within the input. An end tag with blanks before its '>' does not
    // match and is left to nextTag.
    const size_t length = name.size() + 3;
    if (static_cast<size_t>(_end - _p) < length || _p[0] != '<' || _p[1] != '/' || _p[length - 1] != '>' ||
        std::memcmp(_p + 2, name.data(), name.size()) != 0) {
      return false;
    }
    _p += length;
    return true;
  }

  // Skips the content and end tag of an element whose start tag was just read.
  bool skipElement(const Tag& start)
  {
    if (start.selfClosing) return true;
    // The open elements are kept in a vector and not on the call stack, so content skipped for
    // being nested too deep cannot exhaust the stack.
    std::vector<std::string_view> open{start.name};
    Tag tag;
    while (!open.empty() && nextTag(tag)) {
      if (!tag.closing) {
        if (!tag.selfClosing) open.push_back(tag.name);
      } else if (tag.name == open.back()) {
        open.pop_back();
      } else {
        return fail(tag.position, "mismatched end tag");
      }
    }
    return !failed();
  }

 private:
  std::string_view rest() const { return std::string_view(_p, static_cast<size_t>(_end - _p)); }
  bool startsWith(std::string_view prefix) const { return rest().substr(0, prefix.size()) == prefix; }

  bool skipToMarkup()
  {
    // Between tags there are mostly a few blanks: step over them before searching.
    while (_p < _end && isBlank(*_p)) ++_p;
    if (_p < _end && *_p == '<') {
      return true;
    }
    const void* lt = std::memchr(_p, '<', static_cast<size_t>(_end - _p));
    if (!lt) {
      _p = _end;
      // Running out of input is an error, because whoever calls this still expects a tag.
      return fail(_end, "unexpected end of input");
    }
    _p = static_cast<const char*>(lt);
    return true;
  }

  // The search starts behind the opener so that the two cannot share characters: in "<!-->" the
  // "-->" does not count as the end. On failure _p stays at the opener and callers learn of it
  // through failed().
  void skipPast(size_t openerLength, std::string_view terminator, const char* message)
  {
    const size_t found = rest().find(terminator, openerLength);
    if (found == std::string_view::npos) {
      fail(_p, message);
      return;
    }
    _p += found + terminator.size();
  }

  // The declaration ends at the first '>' outside quotes and square brackets, since an internal
  // subset in [...] holds declarations with a '>' of their own. The 9 is the length of
  // "<!DOCTYPE".
  void skipDoctype()
  {
    int brackets = 0;
    char quote = 0;
    for (const char* p = _p + 9; p < _end; ++p) {
      if (quote) {
        quote = *p == quote ? 0 : quote;
      } else if (*p == '"' || *p == '\'') {
        quote = *p;
      } else if (*p == '[' || *p == ']') {
        brackets += *p == '[' ? 1 : -1;
      } else if (*p == '>' && brackets <= 0) {
        _p = p + 1;
        return;
      }
    }
    fail(_p, "unterminated DOCTYPE");
  }

  bool readCommentOrCData(std::string& out)
  {
    if (startsWith("<!--")) {
      skipPast(4, "-->", "unterminated comment");
      return !failed();
    }
    if (!startsWith("<![CDATA[")) {
      return fail(_p, "unexpected markup declaration");
    }
    const size_t end = rest().find("]]>", 9);
    if (end == std::string_view::npos) {
      return fail(_p, "unterminated CDATA section");
    }
    // CDATA is literal: "&amp;" in it stays five characters, and only line ends are normalised.
    appendText(out, rest().substr(9, end - 9), false);
    _p += end + 3;
    return true;
  }

  bool readTagAt(Tag& tag)
  {
    tag = Tag{};
    tag.position = _p++;
    if (_p < _end && *_p == '/') {
      tag.closing = true;
      ++_p;
    }
    const char* nameStart = _p;
    while (_p < _end && !endsTagName(*_p)) ++_p;
    tag.name = std::string_view(nameStart, static_cast<size_t>(_p - nameStart));
    if (tag.name.empty()) {
      return fail(tag.position, "bad tag");
    }
    return skipAttributes(tag);
  }

  bool skipAttributes(Tag& tag)
  {
    while (_p < _end) {
      const char c = *_p++;
      if (c == '>') {
        return true;
      }
      if (c == '/' && _p < _end && *_p == '>' && !tag.closing) {
        tag.selfClosing = true;
        ++_p;
        return true;
      }
      // A quoted attribute value is skipped whole, because a '>' inside it does not end the tag.
      if (c == '"' || c == '\'') {
        const void* close = std::memchr(_p, c, static_cast<size_t>(_end - _p));
        if (!close) break;
        _p = static_cast<const char*>(close) + 1;
      } else if (c == '<' || (tag.closing && !isBlank(c))) {
        return fail(tag.position, "bad tag");
      }
    }
    return fail(tag.position, "unterminated tag");
  }

  const char* _begin;
  const char* _p;
  const char* _end;
  const char* _errorAt = nullptr;
  std::string _error;
};

// Builds Values from the scanner. Plist problems (a key without a value, an
// unknown element...) skip the entry; a syntax error voids the whole result.
// The first problem is logged once, when the parser goes away.
class Parser {
 public:
  // name is kept by reference and must outlive the parser, whose destructor still logs with it.
  // Null data counts as size 0, and openContent then stops before the scanner reads anything.
  Parser(const char* data, size_t size, const std::string& name)
      : _scanner(data, size), _name(name), _size(data ? size : 0), _arena(ValueArena::create(_size * kArenaBytesPerFileByte))
  {
  }
  ~Parser()
  {
    // The maps read keep the arena while they live; what is added to them later goes to the heap.
    _arena->close();
    _arena->release();
    report();
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Reads up to the element inside <plist>, when it is the expected one.
  bool openContent(std::string_view expected, Tag& plist, Tag& content)
  {
    if (_size == 0) {
      return problem(nullptr, "empty input");
    }
    if (!_scanner.readRootTag(plist)) {
      return false;
    }
    if (plist.name != "plist" || plist.closing) {
      return problem(plist.position, "root element is <%.*s>, not <plist>", size(plist.name), plist.name.data());
    }
    if (plist.selfClosing || !_scanner.nextTag(content) || content.closing) {
      return problem(plist.position, "plist holds nothing, expected <%.*s>", size(expected), expected.data());
    }
    if (content.name != expected) {
      return problem(content.position, "plist holds <%.*s>, expected <%.*s>", size(content.name), content.name.data(),
                     size(expected), expected.data());
    }
    return true;
  }

  // Reads what is left of an element: its end tag, skipping (with a problem) any stray child.
  bool finishElement(const Tag& open)
  {
    // The usual case, an end tag right after the text, is settled by one comparison; the loop
    // below handles the rest.
    if (_scanner.consumeEndTag(open.name)) {
      return true;
    }
    Tag tag;
    while (_scanner.nextTag(tag)) {
      if (tag.closing) {
        return tag.name == open.name || _scanner.fail(tag.position, "mismatched end tag");
      }
      problem(tag.position, "unexpected <%.*s> in <%.*s>", size(tag.name), tag.name.data(), size(open.name),
              open.name.data());
      if (!_scanner.skipElement(tag)) {
        return false;
      }
    }
    return false;
  }

  bool failed() const { return _scanner.failed(); }

  // Reads the children as alternating keys and values; keyPosition is non-null while a key waits
  // for its value. A repeated key replaces the earlier value. After a syntax error the map may be
  // half filled, and readRoot discards it.
  ValueMap parseDict(const Tag& dict, int depth)
  {
    ValueMap map{ValueMap::allocator_type(_arena)};
    if (dict.selfClosing) {
      return map;
    }
    // A file of 1 MiB gets room for 4096 rows; nested dicts start without a reservation.
    if (depth == 1) {
      // A table's rows: room for them at once, so that the map does not grow step by step (each
      // step a large allocation that makes malloc sort out every small block freed before it).
      map.reserve(_size / kBytesPerRootEntry);
    }
    std::string key;
    const char* keyPosition = nullptr;
    Tag tag;
    while (_scanner.nextTag(tag) && !tag.closing) {
      if (tag.name == "key") {
        // With two keys in a row the first is dropped, and it has to be reported before key is
        // overwritten.
        if (keyPosition) {
          problem(keyPosition, "key '%s' has no value", key.c_str());
        }
        keyPosition = tag.position;
        std::string_view text;
        if (!elementText(tag, text)) return map;
        key.assign(text);
        continue;
      }
      if (!keyPosition) {
        problem(tag.position, "<%.*s> in a dict without a key", size(tag.name), tag.name.data());
        _scanner.skipElement(tag);
        continue;
      }
      Value value = parseValue(tag, depth);
      // A skipped value takes its key along: keyPosition is cleared either way, so the next child
      // must be a key again.
      if (!value.isNull()) {
        // key is moved from here, which is fine because the next <key> assigns it anew before it
        // is read.
        map.insert_or_assign(std::move(key), std::move(value));
      }
      keyPosition = nullptr;
    }
    closeContainer(tag, dict);
    if (keyPosition) {
      problem(keyPosition, "key '%s' has no value", key.c_str());
    }
    return map;
  }

  ValueVector parseArray(const Tag& array, int depth)
  {
    if (array.selfClosing) {
      return ValueVector();
    }
    // The items gather on a stack shared by the arrays being read, so the array itself is
    // allocated once at its final size.
    const size_t first = _items.size();
    Tag tag;
    while (_scanner.nextTag(tag) && !tag.closing) {
      Value value = parseValue(tag, depth);
      if (!value.isNull()) {
        _items.push_back(std::move(value));
      }
    }
    closeContainer(tag, array);
    // Computed only now, since push_back may have moved the storage while first, an index, stays
    // valid. If an outer array has gathered 2 items, first is 2 for the inner one and the erase
    // leaves exactly those 2.
    const auto begin = _items.begin() + static_cast<std::ptrdiff_t>(first);
    ValueVector vector(std::make_move_iterator(begin), std::make_move_iterator(_items.end()));
    _items.erase(begin, _items.end());
    return vector;
  }

 private:
  // The "%.*s" of printf takes its length as an int, and it needs one because a string_view is not
  // null-terminated.
  static int size(std::string_view text) { return static_cast<int>(text.size()); }

  // Runs after the loop over the children. That loop ends on a syntax error, which is already
  // recorded, or on an end tag, which must then match the start tag.
  void closeContainer(const Tag& tag, const Tag& open)
  {
    if (!_scanner.failed() && tag.name != open.name) {
      _scanner.fail(tag.position, "mismatched end tag");
    }
  }

  // The text of a scalar element; false on a syntax error.
  bool elementText(const Tag& tag, std::string_view& text)
  {
    text = {};
    if (tag.selfClosing) {
      return true;
    }
    // finishElement does not write to _scratch, so text still holds after it.
    return _scanner.readText(text, _scratch) && finishElement(tag);
  }

  // A null Value means "skip this entry".
  Value parseValue(const Tag& tag, int parentDepth)
  {
    const std::string_view name = tag.name;
    if (name == "dict" || name == "array") {
      return parseContainer(tag, parentDepth + 1);
    }
    // The element name alone is the value; text inside the element is ignored.
    if (name == "true" || name == "false") {
      std::string_view ignored;
      return elementText(tag, ignored) ? Value(name == "true") : Value();
    }
    std::string_view text;
    const bool scalar = name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
    if (!scalar) {
      problem(tag.position, "unknown element <%.*s>", size(name), name.data());
      // The whole element is skipped, so reading goes on with its next sibling.
      _scanner.skipElement(tag);
      return Value();
    }
    if (!elementText(tag, text)) {
      return Value();
    }
    if (name == "string") return Value(std::string(text));
    if (name == "integer") return integerValue(tag, trimmed(text));
    if (name == "real") return realValue(tag, trimmed(text));
    if (name == "date") return Value(std::string(trimmed(text)));
    // What is left is <data>: its characters are kept without the blanks and are not decoded.
    return Value(withoutBlanks(text));
  }

  Value parseContainer(const Tag& tag, int depth)
  {
    // The root is depth 1 and each container hands its own depth on, so this check bounds the
    // recursion through parseValue, parseDict and parseArray.
    if (depth > PlistReader::kMaxDepth) {
      problem(tag.position, "nested deeper than %d levels", PlistReader::kMaxDepth);
      _scanner.skipElement(tag);
      return Value();
    }
    return tag.name == "dict" ? Value(parseDict(tag, depth)) : Value(parseArray(tag, depth));
  }

  static std::string withoutBlanks(std::string_view text)
  {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return !isBlank(c); });
    return out;
  }

  template <typename Number>
  static bool parseNumber(std::string_view text, Number& number)
  {
    // from_chars accepts a leading '-' but not a '+'.
    if (!text.empty() && text[0] == '+') {
      text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number has to take up the whole text: "12px" is refused and not read as 12.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
  }

  Value integerValue(const Tag& tag, std::string_view text)
  {
    long long number = 0;
    if (!parseNumber(text, number)) {
      problem(tag.position, "bad integer '%.*s'", size(text), text.data());
      return Value();
    }
    // A number outside the range of int is kept as a double, such as 3000000000. One that does not
    // even fit long long has already been refused as a bad integer.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      return Value(static_cast<double>(number));
    }
    return Value(static_cast<int>(number));
  }

  Value realValue(const Tag& tag, std::string_view text)
  {
    double number = 0;
    if (!parseNumber(text, number)) {
      problem(tag.position, "bad real '%.*s'", size(text), text.data());
      return Value();
    }
    return Value(number);
  }

  // Counts each problem but formats only the first, cut to 255 characters. In the attribute,
  // format is argument 3 because the implicit this is argument 1. The result is false so that
  // openContent can return it directly.
  bool problem(const char* position, const char* format, ...) __attribute__((format(printf, 3, 4)))
  {
    if (_problems++ == 0) {
      char message[256];
      va_list args;
      va_start(args, format);
      vsnprintf(message, sizeof(message), format, args);
      va_end(args);
      _firstProblem = position ? "line " + std::to_string(_scanner.lineOf(position)) + ": " + message : message;
    }
    return false;
  }

  void report() const
  {
    // A syntax error takes the place of the first problem in the log line, as it is what voided
    // the result.
    const std::string first = _scanner.failed()
                                  ? "line " + std::to_string(_scanner.errorLine()) + ": malformed XML: " + _scanner.error()
                                  : _firstProblem;
    // The number of problems the log line does not show: of 3 problems it is 2, or 3 when a syntax
    // error is shown instead. With neither it is -1, but then first is empty and nothing is
    // logged.
    const int others = _problems - (_scanner.failed() ? 0 : 1);
    if (first.empty()) {
      return;
    }
    if (others > 0) {
      log("PlistReader: %s: %s (+%d more problems)", _name.c_str(), first.c_str(), others);
    } else {
      log("PlistReader: %s: %s", _name.c_str(), first.c_str());
    }
  }

  XmlScanner _scanner;
  const std::string& _name;
  // Must stay declared before _arena, whose initialiser reads it: members are initialised in order
  // of declaration.
  size_t _size;
  ValueArena* _arena;
  std::string _scratch;
  std::vector<Value> _items;
  int _problems = 0;
  std::string _firstProblem;
};

// Runs the steps in the order the scanner needs: open <plist>, parse its content, then finish
// <plist>. The parser goes away on return, and that is when the log line is written.
template <typename Container, typename Parse>
Container readRoot(const char* data, size_t size, const std::string& name, std::string_view expected, Parse parse)
{
  Parser parser(data, size, name);
  Tag plist, content;
  if (!parser.openContent(expected, plist, content)) {
    return Container();
  }
  Container result = parse(parser, content);
  if (!parser.failed()) {
    // Another child of <plist> is reported as a problem, but the result stands. What follows
    // </plist> is not read.
    parser.finishElement(plist);
  }
  // Asked again because finishElement may have met a syntax error; a result from malformed XML is
  // not handed out.
  if (parser.failed()) {
    return Container();
  }
  return result;
}

}  // namespace

// The 1 makes the root dict the first level, both for the depth limit and for the reservation in
// parseDict.
ValueMap PlistReader::readMap(const char* data, size_t size, const std::string& nameForLog)
{
  return readRoot<ValueMap>(data, size, nameForLog, "dict",
                            [](Parser& parser, const Tag& dict) { return parser.parseDict(dict, 1); });
}

// An empty vector comes back for an empty array as well as for a failure; only the log tells them
// apart.
ValueVector PlistReader::readVector(const char* data, size_t size, const std::string& nameForLog)
{
  return readRoot<ValueVector>(data, size, nameForLog, "array",
                               [](Parser& parser, const Tag& array) { return parser.parseArray(array, 1); });
}

NS_CC_END

/*
 * Formats printf-style text, converts between UTF-8, UTF-16 and UTF-32, classifies code points and
 * cuts strings up. The conversions meet at the code point: decodeUTF8 reads one, and encodeUTF8 or
 * encodeUTF16 writes one, so validity checks sit in those helpers and in the surrogate pairing of
 * UTF16ToUTF8. Each conversion clears its output, builds a local result and swaps it in only on
 * success, so a caller never sees half-converted text. The functions share no mutable state.
 */
#include "cocos2d/base/StringUtils.h"

#include <cstdarg>
#include <cstdio>

NS_CC_BEGIN

namespace StringUtils {

// Runs vsnprintf twice: once with no buffer to learn the length, then into a string of exactly
// that size. Empty output and a formatting error (negative length) both give an empty string.
std::string vformat(const char* format, va_list args)
{
  va_list measure;
  // The measuring pass consumes the list it is given, so it works on a copy and args stays usable
  // for the second pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length));
    // The extra byte is for the terminator, which lands on the null that std::string already keeps
    // after its last character.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
  }
  return result;
}

std::string format(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  std::string result = vformat(format, args);
  va_end(args);
  return result;
}

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// UTF-16 reserves this range for the halves of pairs, so none of these values is a character in
// its own right.
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one code point at text[i], advancing i; false on a malformed sequence.
bool decodeUTF8(const std::string& text, size_t& i, char32_t& out)
{
  const auto lead = static_cast<unsigned char>(text[i]);
  // extra is the number of continuation bytes that must follow; minimum is the smallest code point
  // that needs a sequence this long.
  int extra = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, minimum = 0x80, out = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, minimum = 0x800, out = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, minimum = 0x10000, out = lead & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) cannot start a sequence, nor can 0xF8 and above.
    return false;
  }
  // The last byte needed is at i + extra, so a sequence cut off by the end of the text fails
  // before any read past it.
  if (i + static_cast<size_t>(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((byte & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    out = (out << 6) | (byte & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. On failure i has not
  // moved, but out may hold a partial value.
  if (out < minimum || out > kMaxCodePoint || isSurrogate(out)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

// Appends one to four bytes to out, or returns false before touching it. U+20AC takes the
// three-byte branch and gives E2 82 AC.
bool encodeUTF8(char32_t c, std::string& out)
{
  if (c > kMaxCodePoint || isSurrogate(c)) return false;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return true;
}

// Expects a code point already checked by decodeUTF8, as it does no validation. Above 0xFFFF it
// writes a pair: U+1F600 less 0x10000 is 0xF600, whose top ten bits give D83D and low ten bits
// DE00.
void encodeUTF16(char32_t c, std::u16string& out)
{
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

bool UTF8ToUTF32(const std::string& inUtf8, std::u32string& outUtf32)
{
  outUtf32.clear();
  std::u32string result;
  // Each code point takes at least one byte, so the byte count is enough room.
  result.reserve(inUtf8.size());
  for (size_t i = 0; i < inUtf8.size();) {
    char32_t c = 0;
    if (!decodeUTF8(inUtf8, i, c)) return false;
    result += c;
  }
  outUtf32.swap(result);
  return true;
}

bool UTF32ToUTF8(const std::u32string& inUtf32, std::string& outUtf8)
{
  outUtf8.clear();
  std::string result;
  result.reserve(inUtf32.size());
  for (char32_t c : inUtf32) {
    if (!encodeUTF8(c, result)) return false;
  }
  outUtf8.swap(result);
  return true;
}

// Goes through UTF-32, so malformed input is rejected in full before any UTF-16 is written.
bool UTF8ToUTF16(const std::string& inUtf8, std::u16string& outUtf16)
{
  outUtf16.clear();
  std::u32string codePoints;
  if (!UTF8ToUTF32(inUtf8, codePoints)) return false;
  std::u16string result;
  result.reserve(codePoints.size());
  for (char32_t c : codePoints) encodeUTF16(c, result);
  outUtf16.swap(result);
  return true;
}

bool UTF16ToUTF8(const std::u16string& inUtf16, std::string& outUtf8)
{
  outUtf8.clear();
  std::string result;
  result.reserve(inUtf16.size());
  for (size_t i = 0; i < inUtf16.size(); ++i) {
    char32_t c = inUtf16[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= inUtf16.size()) return false;
      const char32_t low = inUtf16[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Reverses encodeUTF16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i
      // below skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (isSurrogate(c)) {
      return false;
    }
    // The result can be ignored: lone surrogates were rejected above, and the largest pair gives
    // exactly U+10FFFF.
    encodeUTF8(c, result);
  }
  outUtf8.swap(result);
  return true;
}

long getCharacterCountInUTF8String(const std::string& utf8)
{
  long count = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool isUnicodeSpace(char32_t ch)
{
  // The range from U+2000 stops at U+200A, so the zero-width space U+200B does not count as a
  // space.
  return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
         (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
         ch == 0x3000;
}

bool isCJKUnicode(char32_t ch)
{
  return (ch >= 0x4E00 && ch <= 0x9FBF)     // CJK unified ideographs
         || (ch >= 0x2E80 && ch <= 0x2FDF)  // radicals and Kangxi
         || (ch >= 0x2FF0 && ch <= 0x30FF)  // description, symbols, kana
         || (ch >= 0x3100 && ch <= 0x31BF)  // Bopomofo
         || (ch >= 0xAC00 && ch <= 0xD7AF)  // Hangul syllables
         || (ch >= 0xF900 && ch <= 0xFAFF)  // compatibility ideographs
         || (ch >= 0xFE30 && ch <= 0xFE4F)  // compatibility forms
         || (ch >= 0x31C0 && ch <= 0x4DFF)  // strokes to extension A
         || (ch >= 0x20000 && ch <= 0x2FFFF);  // supplementary ideographs
}

// Works on single UTF-16 units without splitting a pair, because every space it tests for fits in
// one unit and no surrogate is among them.
void trimUTF16Vector(std::vector<char16_t>& str)
{
  while (!str.empty() && isUnicodeSpace(str.back())) str.pop_back();
}

std::vector<char16_t> getChar16VectorFromUTF16String(const std::u16string& utf16)
{
  return std::vector<char16_t>(utf16.begin(), utf16.end());
}

long getIndexOfLastNotChar16(const std::vector<char16_t>& str, char16_t c)
{
  // The index is signed so that the loop can step below 0; an empty vector starts at -1 and
  // returns that.
  for (long i = static_cast<long>(str.size()) - 1; i >= 0; --i) {
    if (str[static_cast<size_t>(i)] != c) return i;
  }
  return -1;
}

std::string trim(const std::string& text)
{
  const char* spaces = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(spaces);
  if (first == std::string::npos) return std::string();
  // A non-space character is known to exist here, so the second search cannot fail. For " ab " the
  // bounds are 1 and 2, giving length 2.
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::vector<std::string> split(const std::string& text, char delimiter, EmptyFields empty)
{
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = text.find(delimiter);; at = text.find(delimiter, start)) {
    const size_t end = at == std::string::npos ? text.size() : at;
    const bool last = at == std::string::npos;
    // DropTrailing removes just the one field after the last delimiter: "a,," still gives "a" and
    // "".
    const bool dropped = end == start && (empty == EmptyFields::Drop || (last && empty == EmptyFields::DropTrailing));
    if (!dropped) {
      fields.push_back(text.substr(start, end - start));
    }
    if (last) {
      return fields;
    }
    // May equal text.size() when the text ends in a delimiter; the next find then fails and the
    // last field is empty.
    start = at + 1;
  }
}

}  // namespace StringUtils

NS_CC_END

/*
 * Converts between UTF-8 bytes and code points and classifies code points as CJK. Decoding takes
 * the sequence length from the lead byte, gathers continuation bytes and validates the result; bad
 * input turns into U+FFFD instead of stopping the conversion. The functions keep no state between
 * calls.
 */
#include "cocos2d/label/UnicodeText.h"

#include <algorithm>

NS_CC_BEGIN

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead)
{
  // 0x80 to 0xC1 and 0xF5 upwards cannot lead: they are continuation bytes, leads of overlong
  // forms, or leads of values above 0x10FFFF.
  if (lead < 0x80) {
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

bool isValidCodePoint(char32_t cp, int length)
{
  // Indexed by sequence length, 1 to 4. A value below the entry is an overlong form: E0 80 80
  // decodes to 0, which is less than 0x800.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= kSmallest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::u32string utf8ToCodePoints(std::string_view utf8)
{
  std::u32string result;
  result.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const int length = sequenceLength(lead);
    // A sequence cut off by the end of the text advances one byte at a time, so each leftover byte
    // gives its own U+FFFD.
    if (length == 0 || pos + length > utf8.size()) {
      result.push_back(kReplacement);
      ++pos;
      continue;
    }
    // The mask keeps the lead's payload bits. E4 BD A0 starts with 4, then becomes 0x13D and
    // finally 0x4F60.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    int consumed = 1;
    // Stops at the first byte that is not a continuation, so that byte is decoded afresh: E4 41 42
    // gives U+FFFD, 'A', 'B'.
    while (consumed < length && (static_cast<unsigned char>(utf8[pos + consumed]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos + consumed]) & 0x3F);
      ++consumed;
    }
    result.push_back(consumed == length && isValidCodePoint(cp, length) ? cp : kReplacement);
    pos += consumed;
  }
  return result;
}

std::string codePointsToUtf8(std::u32string_view codePoints)
{
  std::string result;
  result.reserve(codePoints.size());
  for (char32_t cp : codePoints) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they are written as
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      cp = kReplacement;
    }
    if (cp < 0x80) {
      result.push_back(char(cp));
    } else if (cp < 0x800) {
      result.push_back(char(0xC0 | (cp >> 6)));
      result.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Here 0x4F60 becomes E4 BD A0, the reverse of the decoding above.
      result.push_back(char(0xE0 | (cp >> 12)));
      result.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      result.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      result.push_back(char(0xF0 | (cp >> 18)));
      result.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      result.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      result.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return result;
}

bool isCJKCodePoint(char32_t cp)
{
  return (cp >= 0x1100 && cp <= 0x11FF) ||    // Hangul jamo
         (cp >= 0x2E80 && cp <= 0x9FFF) ||    // radicals, punctuation, kana, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||    // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||    // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||    // compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF) ||    // half- and full-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);    // supplementary ideographs
}

bool containsCJK(std::u32string_view codePoints)
{
  return std::any_of(codePoints.begin(), codePoints.end(), isCJKCodePoint);
}

NS_CC_END

#pragma once

#include "cocos2d/base/Macros.h"

#include <cstdarg>
#include <sstream>
#include <string>
#include <vector>

NS_CC_BEGIN

namespace StringUtils {

// printf-style formatting into a std::string of any length.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, over an argument list the caller has started (and still owns).
std::string vformat(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

template <typename T>
std::string toString(T arg)
{
  std::ostringstream out;
  out << arg;
  return out.str();
}

// Conversions between encodings. Each returns false (and leaves the output empty) on malformed input:
// bad or overlong UTF-8 sequences, encoded surrogates, unpaired UTF-16 surrogates, code points past U+10FFFF.
bool UTF8ToUTF16(const std::string& inUtf8, std::u16string& outUtf16);
bool UTF16ToUTF8(const std::u16string& inUtf16, std::string& outUtf8);
bool UTF8ToUTF32(const std::string& inUtf8, std::u32string& outUtf32);
bool UTF32ToUTF8(const std::u32string& inUtf32, std::string& outUtf8);

// Code points in a UTF-8 string (bytes that are not continuation bytes); no validation.
long getCharacterCountInUTF8String(const std::string& utf8);

bool isUnicodeSpace(char32_t ch);
bool isCJKUnicode(char32_t ch);

// Drops trailing Unicode spaces.
void trimUTF16Vector(std::vector<char16_t>& str);
std::vector<char16_t> getChar16VectorFromUTF16String(const std::u16string& utf16);
// Index of the last element that is not c, or -1.
long getIndexOfLastNotChar16(const std::vector<char16_t>& str, char16_t c);

// Without leading and trailing ASCII whitespace.
std::string trim(const std::string& text);
// What split does with empty fields.
enum class EmptyFields {
  Keep,          // every field: "a,,b," gives "a", "", "b", ""; "" gives ""
  DropTrailing,  // all but an empty last one: "a,,b," gives "a", "", "b"; "" gives nothing
  Drop,          // none: "a,,b," gives "a", "b"
};
// Splits on every occurrence of delimiter.
std::vector<std::string> split(const std::string& text, char delimiter, EmptyFields empty = EmptyFields::Keep);

}  // namespace StringUtils

NS_CC_END

/*
 * Converts bytes to base64 text and back. Encoding indexes kAlphabet with six bits at a time, and
 * decoding uses a reverse table built from that same string at compile time.
 */
#include "cocos2d/io/Base64.h"

#include <array>

NS_CC_BEGIN

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> makeDecodeTable()
{
  std::array<signed char, 256> table{};
  // -1 marks characters outside the alphabet.
  table.fill(-1);
  for (int i = 0; i < 64; ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  }
  return table;
}
constexpr auto kDecodeTable = makeDecodeTable();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}

std::string base64Encode(const unsigned char* bytes, size_t size)
{
  std::string out;
  // Rounds up to whole groups: 4 bytes need 8 characters.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < size; i += 3) {
    const unsigned triple = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += kAlphabet[(triple >> 6) & 63];
    out += kAlphabet[triple & 63];
  }
  // One byte left over gives two characters and "==", two bytes give three and "=".
  if (i < size) {
    const bool two = i + 1 < size;
    const unsigned triple = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += two ? kAlphabet[(triple >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool base64Decode(std::string_view text, std::vector<unsigned char>& out)
{
  out.clear();
  out.reserve(text.size() / 4 * 3);
  unsigned accumulator = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (isSpace(c)) {
      continue;
    }
    if (c == '=') {
      padding = true;
      continue;
    }
    const int sextet = kDecodeTable[static_cast<unsigned char>(c)];
    // Data after padding fails too; bytes decoded so far stay in out.
    if (sextet < 0 || padding) {
      return false;
    }
    accumulator = (accumulator << 6) | static_cast<unsigned>(sextet);
    bits += 6;
    // "TQ==" gives 19 and 16, so 12 bits holding 1232; shifted right by 4 that is byte 77, and the
    // 4 spare bits are dropped.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
    }
  }
  return true;
}

NS_CC_END

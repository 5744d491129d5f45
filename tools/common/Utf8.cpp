/*
 * Converts between UTF-8 text and code points, one step per character and without keeping any
 * state.
 */
#include "Utf8.h"

namespace tools {

std::vector<uint32_t> decodeUtf8(const std::string& text)
{
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes that follow, -1 for a byte that can't
    // start a character.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || text.size() - i <= size_t(extra)) {
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: for C3 A9 that is 3, and (3 << 6) | 0x29 gives 0xE9.
    uint32_t codePoint = extra == 0 ? lead : lead & (0x3f >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xc0) == 0x80;
      codePoint = (codePoint << 6) | (next & 0x3f);
    }
    if (valid) {
      out.push_back(codePoint);
      i += extra + 1;
    } else {
      // Only the lead is skipped, so a valid character starting right after it is still found.
      ++i;
    }
  }
  return out;
}

std::string encodeUtf8(uint32_t codePoint)
{
  std::string out;
  if (codePoint < 0x80) {
    out += char(codePoint);
  } else if (codePoint < 0x800) {
    out += char(0xc0 | (codePoint >> 6));
    out += char(0x80 | (codePoint & 0x3f));
  } else if (codePoint < 0x10000) {
    out += char(0xe0 | (codePoint >> 12));
    out += char(0x80 | ((codePoint >> 6) & 0x3f));
    out += char(0x80 | (codePoint & 0x3f));
  } else {
    out += char(0xf0 | (codePoint >> 18));
    out += char(0x80 | ((codePoint >> 12) & 0x3f));
    out += char(0x80 | ((codePoint >> 6) & 0x3f));
    out += char(0x80 | (codePoint & 0x3f));
  }
  return out;
}

}  // namespace tools

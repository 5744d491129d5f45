/*
 * Reads uncompressed PVR textures of container versions 2 and 3 into 8-bit RGB or premultiplied
 * RGBA rows. decode turns either header into the same few facts: a channel Layout, a size, the
 * offset of the pixels and whether they are already premultiplied. It checks the size and then the
 * byte count before decodePixels runs, which does no bounds checks of its own. readSize looks only
 * at the tag and the two dimensions, so a caller can refuse a picture early.
 */
#include "cocos2d/render/PvrDecoder.h"

#include "cocos2d/render/PictureDecoder.h"

#include <cstdint>
#include <cstring>

NS_CC_BEGIN

namespace {

constexpr size_t kHeaderSize = 52;
constexpr uint32_t kVersion3Tag = 0x03525650;  // "PVR\3" read little-endian
constexpr uint32_t kVersion3PremultipliedFlag = 0x02;

// Built from single bytes, so neither the host's endianness nor the pointer's alignment matters.
uint32_t u32(const unsigned char* p)
{
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Channels in storage order: bytes when every channel has 8 bits, else one little-endian 16-bit
// word with the first channel in its top bits.
struct Layout {
  char names[4] = {};
  int bits[4] = {};
  int count = 0;
  int bitsPerPixel() const
  {
    int total = 0;
    for (int i = 0; i < count; ++i) {
      total += bits[i];
    }
    return total;
  }
};

// Takes one letter of names for each bit count, so names needs at least as many letters as bits,
// and four is the limit.
Layout layout(const char* names, std::initializer_list<int> bits)
{
  Layout result;
  for (int bit : bits) {
    result.names[result.count] = names[result.count];
    result.bits[result.count++] = bit;
  }
  return result;
}

// Pixel type in the low byte of a version 2 header's flags.
bool version2Layout(uint32_t type, Layout& out, std::string& error)
{
  switch (type) {
    case 0x10: out = layout("rgba", {4, 4, 4, 4}); return true;
    case 0x11: out = layout("rgba", {5, 5, 5, 1}); return true;
    case 0x12: out = layout("rgba", {8, 8, 8, 8}); return true;
    case 0x13: out = layout("rgb", {5, 6, 5}); return true;
    case 0x15: out = layout("rgb", {8, 8, 8}); return true;
    case 0x16: out = layout("l", {8}); return true;
    case 0x17: out = layout("la", {8, 8}); return true;
    case 0x1A: out = layout("bgra", {8, 8, 8, 8}); return true;
    case 0x1B: out = layout("a", {8}); return true;
    case 0x18:
    case 0x19: error = "compressed PVRTC pixels are not supported"; return false;
    default: error = "PVR pixel type " + std::to_string(type) + " is not supported"; return false;
  }
}

// A version 3 pixel format: four channel names in the low word, their bit counts in the high one.
bool version3Layout(const unsigned char* format, Layout& out, std::string& error)
{
  // A zero high word means that the low word is a format number and not four channel names.
  if (u32(format + 4) == 0) {
    error = "compressed PVR pixel format " + std::to_string(u32(format)) + " is not supported";
    return false;
  }
  for (int i = 0; i < 4 && format[i] != 0; ++i) {
    // The loop condition has already ruled out a zero name, which strchr would otherwise find as
    // the end of its string. At most 8 bits per channel keeps each value within a byte.
    if (std::strchr("rgbal", format[i]) == nullptr || format[4 + i] == 0 || format[4 + i] > 8) {
      error = "PVR channel layout is not supported";
      return false;
    }
    out.names[out.count] = static_cast<char>(format[i]);
    out.bits[out.count++] = format[4 + i];
  }
  const int bpp = out.bitsPerPixel();
  bool allBytes = true;
  for (int i = 0; i < out.count; ++i) {
    allBytes = allBytes && out.bits[i] == 8;
  }
  // Mixed widths are read as one 16-bit word, so they must add up to 16: 5, 6, 5 passes, while 4,
  // 4, 4 is refused.
  if (out.count == 0 || (!allBytes && bpp != 16)) {
    error = "PVR channel layout is not supported";
    return false;
  }
  return true;
}

// Scales a channel of 1 to 8 bits to 0..255, rounding to nearest. For 5 bits, 16 gives (16 * 255 +
// 15) / 31 = 132, and the largest value, 31, gives 255.
unsigned expand(unsigned value, int bits)
{
  const unsigned max = (1u << bits) - 1;
  return (value * 255 + max / 2) / max;
}

void decodePixels(const unsigned char* in, const Layout& format, int width, int height, bool premultiplied,
                  PvrDecoder::Pixels& out)
{
  bool alpha = false;
  for (int i = 0; i < format.count; ++i) {
    alpha = alpha || format.names[i] == 'a';
  }
  const int components = alpha ? 4 : 3;
  const int bytesPerPixel = format.bitsPerPixel() / 8;
  // Two bytes per pixel can also be two whole 8-bit channels, such as luminance and alpha; those
  // are read byte by byte.
  const bool packed = bytesPerPixel == 2 && !(format.count == 2 && format.bits[0] == 8);
  out.width = width;
  out.height = height;
  out.hasAlpha = alpha;
  out.data.assign(size_t(width) * size_t(height) * size_t(components), 0);
  for (size_t pixel = 0, n = size_t(width) * size_t(height); pixel < n; ++pixel) {
    const unsigned char* p = in + pixel * size_t(bytesPerPixel);
    unsigned rgba[4] = {0, 0, 0, 255};
    // The second byte is read only when the pixel has one, else the last pixel of an 8-bit texture
    // would read past the data.
    const unsigned word = unsigned(p[0]) | (bytesPerPixel > 1 ? unsigned(p[1]) << 8 : 0u);
    int shift = format.bitsPerPixel();
    for (int c = 0; c < format.count; ++c) {
      unsigned value = 0;
      if (packed) {
        // The shift walks down from the top bit. In RGB565 it goes 16, 11, 5, 0, so the word
        // 0xF800 gives red 31 and no green or blue.
        shift -= format.bits[c];
        value = expand((word >> shift) & ((1u << format.bits[c]) - 1), format.bits[c]);
      } else {
        value = p[c];
      }
      switch (format.names[c]) {
        case 'r': rgba[0] = value; break;
        case 'g': rgba[1] = value; break;
        case 'b': rgba[2] = value; break;
        case 'a': rgba[3] = value; break;
        case 'l': rgba[0] = rgba[1] = rgba[2] = value; break;
        default: break;
      }
    }
    unsigned char* o = &out.data[pixel * size_t(components)];
    for (int c = 0; c < 3; ++c) {
      const unsigned straight = rgba[c];
      // Premultiplies with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100. Colours
      // the header marks as premultiplied pass through, since a second multiplication would darken
      // them.
      o[c] = static_cast<unsigned char>(alpha && !premultiplied ? (straight * rgba[3] + 127) / 255 : straight);
    }
    if (alpha) {
      o[3] = static_cast<unsigned char>(rgba[3]);
    }
  }
}

}  // namespace

bool PvrDecoder::readSize(const unsigned char* bytes, ssize_t length, long long& width, long long& height)
{
  if (!bytes || length < ssize_t(kHeaderSize)) {
    return false;
  }
  if (u32(bytes) == kVersion3Tag) {
    // Both versions store the height before the width.
    height = u32(bytes + 24);
    width = u32(bytes + 28);
    return true;
  }
  if (std::memcmp(bytes + 44, "PVR!", 4) == 0) {
    height = u32(bytes + 4);
    width = u32(bytes + 8);
    return true;
  }
  return false;
}

bool PvrDecoder::decode(const unsigned char* bytes, ssize_t length, Pixels& out, std::string& error)
{
  if (!bytes || length < ssize_t(kHeaderSize)) {
    error = "PVR header cut short";
    return false;
  }
  Layout format;
  uint32_t width = 0;
  uint32_t height = 0;
  size_t dataStart = 0;
  bool premultiplied = false;
  if (u32(bytes) == kVersion3Tag) {
    if (!version3Layout(bytes + 8, format, error)) {
      return false;
    }
    premultiplied = (u32(bytes + 4) & kVersion3PremultipliedFlag) != 0;
    height = u32(bytes + 24);
    width = u32(bytes + 28);
    if (u32(bytes + 32) > 1 || u32(bytes + 36) > 1 || u32(bytes + 40) > 1) {
      error = "PVR volume, array or cube textures are not supported";
      return false;
    }
    const uint32_t metadata = u32(bytes + 48);
    // Compared by subtraction, which cannot wrap because length is at least 52 here. It also keeps
    // dataStart within the data.
    if (metadata > uint32_t(length) - kHeaderSize) {
      error = "PVR metadata runs past the end";
      return false;
    }
    dataStart = kHeaderSize + metadata;
  } else if (std::memcmp(bytes + 44, "PVR!", 4) == 0) {
    if (u32(bytes) != kHeaderSize) {
      error = "PVR version 2 header length is not 52";
      return false;
    }
    if (!version2Layout(u32(bytes + 16) & 0xFF, format, error)) {
      return false;
    }
    height = u32(bytes + 4);
    width = u32(bytes + 8);
    dataStart = kHeaderSize;
  } else {
    error = "not a PVR texture";
    return false;
  }
  // Must come before the byte count below, which multiplies the two sides, and before their casts
  // to int.
  if (const std::string why = PictureDecoder::refusal({width, height}); !why.empty()) {
    error = why;
    return false;
  }
  // A 4 by 4 RGB565 texture needs 32 bytes. Smaller mipmap levels may follow, so extra bytes are
  // accepted.
  const size_t needed = size_t(width) * size_t(height) * size_t(format.bitsPerPixel() / 8);
  if (needed > size_t(length) - dataStart) {
    error = "PVR pixels cut short: " + std::to_string(needed) + " bytes needed";
    return false;
  }
  decodePixels(bytes + dataStart, format, int(width), int(height), premultiplied, out);
  return true;
}

NS_CC_END

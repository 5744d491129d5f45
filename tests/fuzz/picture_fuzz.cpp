// Feeds arbitrary bytes to the picture gate: unwrapped when gzip or zlib, then sniffed, sized and
// decoded as whatever format the bytes start as (PNG, JPEG, WebP, BMP, TGA, PVR; GIF and TIFF are
// refused). Whatever passes is whole and within the limits; the run's memory limit catches a
// decoder that claims more.
#include "cocos2d/render/Inflate.h"
#include "cocos2d/render/PictureDecoder.h"
#include "cocos2d/render/PictureGate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace cocos2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  unsigned char* inflated = nullptr;
  size_t length = size;
  if (size >= 2 && ((data[0] == 0x1F && data[1] == 0x8B) || data[0] == 0x78)) {
    inflated = Inflate::inflateCapped(data, size, 256 * 1024, length);
    if (inflated && length > Inflate::kMaxLength) __builtin_trap();
    if (!inflated) return 0;
  }
  const unsigned char* bytes = inflated ? inflated : data;
  PictureGate::Picture picture;
  std::string why;
  if (PictureGate::decode(bytes, ssize_t(length), picture, why)) {
    const size_t channels = picture.hasAlpha ? 4 : 3;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > PictureDecoder::kMaxSide ||
        picture.height > PictureDecoder::kMaxSide ||
        picture.data.size() != size_t(picture.width) * size_t(picture.height) * channels) {
      __builtin_trap();
    }
  } else if (why.empty()) {
    __builtin_trap();
  }
  std::free(inflated);
  return 0;
}

// Feeds arbitrary bytes to the picture path: unwrapped when gzip or zlib, the size read from the
// header and checked, then PNG or JPEG decoded. Whatever passes is whole and within the limits.
#include "cocos2d/render/Inflate.h"
#include "cocos2d/render/PictureDecoder.h"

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
  PictureDecoder::Size picture;
  if (PictureDecoder::readSize(bytes, ssize_t(length), true, picture) && PictureDecoder::refusal(picture).empty()) {
    PictureDecoder::Pixels pixels;
    std::string error;
    const bool png = PictureDecoder::isPng(bytes, ssize_t(length));
    const bool decoded = png ? PictureDecoder::decodePng(bytes, ssize_t(length), pixels, error)
                             : PictureDecoder::isJpeg(bytes, ssize_t(length)) &&
                                   PictureDecoder::decodeJpeg(bytes, ssize_t(length), pixels, error);
    if (decoded) {
      const size_t channels = pixels.hasAlpha ? 4 : 3;
      if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > PictureDecoder::kMaxSide ||
          pixels.height > PictureDecoder::kMaxSide ||
          pixels.data.size() != size_t(pixels.width) * size_t(pixels.height) * channels) {
        __builtin_trap();
      }
    } else if ((png || PictureDecoder::isJpeg(bytes, ssize_t(length))) && error.empty()) {
      __builtin_trap();
    }
  }
  std::free(inflated);
  return 0;
}

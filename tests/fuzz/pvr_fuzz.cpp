// Feeds arbitrary bytes to the PVR decoder; it must refuse them with a reason or give whole rows.
#include "cocos2d/render/PvrDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  cocos2d::PvrDecoder::Pixels pixels;
  std::string error;
  if (!cocos2d::PvrDecoder::decode(data, static_cast<ssize_t>(size), pixels, error)) {
    if (error.empty()) {
      __builtin_trap();
    }
    return 0;
  }
  const size_t components = pixels.hasAlpha ? 4 : 3;
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.data.size() != size_t(pixels.width) * size_t(pixels.height) * components) {
    __builtin_trap();
  }
  return 0;
}

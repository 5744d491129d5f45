#pragma once

#include "cocos2d/base/Macros.h"

#include <string>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

// Uncompressed PVR textures (container version 2, "PVR!" at byte 44, or version 3, "PVR\3"
// first) as RGBA8888 rows (premultiplied) or RGB888 rows when the format has no alpha. Formats
// read: RGBA8888, BGRA8888, RGBA4444, RGBA5551, RGB565, RGB888, A8, L8 and LA88; only the first
// (largest) mipmap level is used. Compressed formats (PVRTC, ETC) are refused.
class PvrDecoder {
 public:
  struct Pixels {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<unsigned char> data;
  };

  // The texture's size from a version 2 or 3 header, before anything else is read.
  [[nodiscard]] static bool readSize(const unsigned char* bytes, ssize_t length, long long& width, long long& height);

  // False with the reason in error; sizes past PictureDecoder's limit are refused.
  [[nodiscard]] static bool decode(const unsigned char* bytes, ssize_t length, Pixels& out, std::string& error);
};

NS_CC_END

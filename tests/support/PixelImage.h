#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/render/Image.h"

#include <functional>
#include <vector>

namespace test_support {

// A new RGBA image, released by the caller, whose pixels come from colorAt(x, y); y = 0 is the top row.
inline cocos2d::Image* newPixelImage(int width, int height, const std::function<cocos2d::Color4B(int, int)>& colorAt)
{
  std::vector<unsigned char> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const cocos2d::Color4B c = colorAt(x, y);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  auto* image = new cocos2d::Image();
  image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8);
  return image;
}

}  // namespace test_support

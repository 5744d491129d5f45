#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/sprite/SpriteFrame.h"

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

// Texels of a frame's rectangle in its sheet that are not fully opaque.
inline int seeThroughTexels(const cocos2d::Image& sheet, const cocos2d::SpriteFrame& frame)
{
  const cocos2d::Rect rect = frame.getRectInPixels();
  const int width = static_cast<int>(frame.isRotated() ? rect.size.height : rect.size.width);
  const int height = static_cast<int>(frame.isRotated() ? rect.size.width : rect.size.height);
  int seeThrough = 0;
  for (int y = static_cast<int>(rect.origin.y); y < rect.origin.y + height; ++y) {
    for (int x = static_cast<int>(rect.origin.x); x < rect.origin.x + width; ++x) {
      seeThrough += sheet.getData()[(static_cast<size_t>(y) * static_cast<size_t>(sheet.getWidth()) + static_cast<size_t>(x)) * 4 + 3] != 255;
    }
  }
  return seeThrough;
}

}  // namespace test_support

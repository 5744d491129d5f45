#pragma once

#include "cocos2d/render/Image.h"

// An image whose loaders accept only the eight picture formats (JPG, PNG, TIFF, WebP, PVR,
// ETC, S3TC, ATITC), plain or wrapped in CCZ or gzip; anything else is a quiet failure. The
// file downloader uses it to reject what is not a readable picture.
class MyImage : public cocos2d::Image {
 public:
  bool initWithImageFile(const std::string& path) override;
  bool initWithImageData(const unsigned char* data, ssize_t dataLen) override;
};

#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/render/Texture2D.h"

#include <string>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

// Decoded pixels: RGBA8888 for images with alpha (premultiplied on load), RGB888 otherwise,
// rows top-down. Decodes PNG, JPEG, WebP, BMP, TGA and uncompressed PVR textures through
// PictureGate (size checked before any pixel), also when wrapped in CCZ or gzip.
class Image : public Ref {
 public:
  enum class Format {
    JPG,
    PNG,
    TIFF,
    WEBP,
    PVR,
    ETC,
    S3TC,
    ATITC,
    TGA,
    RAW_DATA,
    BMP,
    GIF,
    UNKNOWN
  };

  Image() = default;
  ~Image() override = default;

  // false (logged with the path) when the file is missing or cannot be decoded.
  virtual bool initWithImageFile(const std::string& path);
  virtual bool initWithImageData(const unsigned char* data, ssize_t dataLen);
  // Raw RGBA (bitsPerComponent 8, four components) rows, top row first.
  bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                       bool preMulti = false);

  unsigned char* getData() { return _data.data(); }
  const unsigned char* getData() const { return _data.data(); }
  ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
  Format getFileType() const { return _fileType; }
  Texture2D::PixelFormat getRenderFormat() const { return _renderFormat; }
  int getWidth() const { return _width; }
  int getHeight() const { return _height; }
  int getNumberOfMipmaps() const { return 1; }
  bool isCompressed() const { return false; }
  bool hasAlpha() const { return _renderFormat == Texture2D::PixelFormat::RGBA8888; }
  bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
  bool isPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
  int getBitPerPixel() const { return hasAlpha() ? 32 : 24; }
  const std::string& getFilePath() const { return _filePath; }

  // PNG or JPEG by extension (.png, .jpg, .jpeg); isToRGB drops alpha. Premultiplied pixels are
  // written back straight.
  bool saveToFile(const std::string& filename, bool isToRGB = true);

  // The container format of encoded bytes, from their signature.
  static Format detectFormat(const unsigned char* data, ssize_t dataLen);

 protected:
  bool decodeWithSDL(const unsigned char* data, ssize_t dataLen);
  void premultiplyAlpha();

  std::vector<unsigned char> _data;
  int _width = 0;
  int _height = 0;
  Format _fileType = Format::UNKNOWN;
  Texture2D::PixelFormat _renderFormat = Texture2D::PixelFormat::NONE;
  bool _hasPremultipliedAlpha = false;
  std::string _filePath;
};

NS_CC_END

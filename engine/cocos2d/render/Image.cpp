/*
 * Turns encoded or raw pixels into the tightly packed 8-bit rows an Image holds, and writes them
 * back out as PNG or JPEG. A file load reads the bytes and passes them to initWithImageData, which
 * strips one CCZ or gzip wrapper and hands the rest to decodeWithSDL. There PictureGate decodes,
 * and pixels with straight alpha are then premultiplied. The render format and the premultiplied
 * flag describe the bytes in the pixel buffer, so they must change together with it: saving reads
 * its component count and its colour correction from them.
 */
#include "cocos2d/render/Image.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/PictureGate.h"
#include "cocos2d/render/ZipUtils.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

NS_CC_BEGIN

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Inflated buffers come from malloc, so they must go back through free, not delete.
struct MallocDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

// Keeps the dot: "a.b.PNG" gives ".png", and a name without a dot gives an empty string.
std::string lowerExtension(const std::string& path)
{
  const auto dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  // The lambda takes unsigned char because tolower is undefined for negative char values, as in
  // non-ASCII names.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Once per process, also when the first decode runs on a loader's thread.
void ensureImageLibrary()
{
  static const int initialized = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  (void)initialized;
}

}  // namespace

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen)
{
  switch (PictureGate::sniff(data, dataLen)) {
    case PictureGate::Kind::PNG: return Format::PNG;
    case PictureGate::Kind::JPEG: return Format::JPG;
    case PictureGate::Kind::WEBP: return Format::WEBP;
    case PictureGate::Kind::GIF: return Format::GIF;
    case PictureGate::Kind::BMP: return Format::BMP;
    case PictureGate::Kind::TIFF: return Format::TIFF;
    case PictureGate::Kind::PVR: return Format::PVR;
    // TGA has no signature to prove it, so the guess is reported as UNKNOWN here; decodeWithSDL
    // names it TGA once the bytes have decoded.
    case PictureGate::Kind::TGA_GUESS: break;
  }
  return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path)
{
  auto* fileUtils = FileUtils::getInstance();
  // The path is stored before the read, so it changes even when loading then fails.
  _filePath = fileUtils->fullPathForFilename(path);
  Data data = _filePath.empty() ? Data() : fileUtils->getDataFromFile(_filePath);
  if (data.isNull()) {
    log("Image: cannot read '%s'", path.c_str());
    return false;
  }
  // This call is virtual, so a subclass that overrides initWithImageData also handles files.
  if (!initWithImageData(data.getBytes(), data.getSize())) {
    log("Image: cannot decode '%s'", path.c_str());
    return false;
  }
  return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen)
{
  if (!data || dataLen <= 0) {
    return false;
  }
  unsigned char* inflated = nullptr;
  ssize_t inflatedLength = -1;
  if (ZipUtils::isCCZBuffer(data, dataLen)) {
    inflatedLength = ZipUtils::inflateCCZBuffer(data, dataLen, &inflated);
  } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
    inflatedLength = ZipUtils::inflateMemory(const_cast<unsigned char*>(data), dataLen, &inflated);
  } else {
    // Plain bytes are decoded in place. Inflated ones also go straight to decodeWithSDL, so a
    // wrapper inside a wrapper is not opened.
    return decodeWithSDL(data, dataLen);
  }
  // Owns the buffer before the length is looked at, so it is freed on failure as well as after
  // decoding.
  std::unique_ptr<unsigned char, MallocDeleter> owned(inflated);
  return inflatedLength > 0 && decodeWithSDL(inflated, inflatedLength);
}

// Every decode of encoded bytes comes here (MyImage too), through the picture gate.
bool Image::decodeWithSDL(const unsigned char* data, ssize_t dataLen)
{
  // Decoding goes into a local picture, so a refusal leaves the image's earlier pixels and size as
  // they were.
  PictureGate::Picture picture;
  std::string why;
  if (!PictureGate::decode(data, dataLen, picture, why)) {
    log("Image: refused %s", why.c_str());
    return false;
  }
  _fileType = detectFormat(data, dataLen);
  if (_fileType == Format::UNKNOWN) {
    _fileType = Format::TGA;
  }
  _width = picture.width;
  _height = picture.height;
  _data = std::move(picture.data);
  _renderFormat = picture.hasAlpha ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::RGB888;
  _hasPremultipliedAlpha = picture.premultiplied;
  if (picture.hasAlpha && !picture.premultiplied) {
    premultiplyAlpha();
  }
  return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti)
{
  // Four bytes a pixel: 2x2 pixels need 16. Longer input is accepted and the surplus ignored.
  const ssize_t needed = static_cast<ssize_t>(width) * height * 4;
  if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8 || dataLen < needed) {
    log("Image: raw data of %zd bytes does not hold %dx%d RGBA pixels of %d bits", dataLen, width, height,
        bitsPerComponent);
    return false;
  }
  _width = width;
  _height = height;
  _data.assign(data, data + needed);
  _fileType = Format::RAW_DATA;
  _renderFormat = Texture2D::PixelFormat::RGBA8888;
  // Only records what the caller says about the pixels; they are not converted.
  _hasPremultipliedAlpha = preMulti;
  return true;
}

// Needs four-byte pixels, and darkens them again if run twice, hence the checks in decodeWithSDL.
// Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
void Image::premultiplyAlpha()
{
  for (size_t i = 0; i + 3 < _data.size(); i += 4) {
    const unsigned alpha = _data[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      _data[i + c] = static_cast<unsigned char>((_data[i + c] * alpha + 127) / 255);
    }
  }
  _hasPremultipliedAlpha = true;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB)
{
  const std::string ext = lowerExtension(filename);
  const bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (!jpeg && ext != ".png") {
    log("Image: cannot save '%s': only .png and .jpg are written", filename.c_str());
    return false;
  }
  if (_data.empty()) {
    log("Image: cannot save '%s': no pixels", filename.c_str());
    return false;
  }
  // JPEG cannot store alpha, so it is dropped there whatever isToRGB says.
  const bool keepAlpha = hasAlpha() && !isToRGB && !jpeg;
  const int components = keepAlpha ? 4 : 3;
  std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * components);
  const int sourceComponents = hasAlpha() ? 4 : 3;
  for (size_t i = 0, n = static_cast<size_t>(_width) * _height; i < n; ++i) {
    const unsigned char* in = &_data[i * sourceComponents];
    unsigned char* out = &pixels[i * components];
    // Alpha 255 stands in for RGB sources. Dividing by alpha reverses premultiplyAlpha up to
    // rounding: 100 at alpha 128 gives 25564 / 128 = 199. Alpha 0 skips the division, and the cap
    // at 255 catches a colour larger than its alpha.
    const unsigned alpha = sourceComponents == 4 ? in[3] : 255;
    for (int c = 0; c < 3; ++c) {
      // Undo premultiplication so the file holds straight colours.
      const unsigned value = (_hasPremultipliedAlpha && alpha > 0) ? std::min(255u, (in[c] * 255u + alpha / 2) / alpha)
                                                                    : in[c];
      out[c] = static_cast<unsigned char>(value);
    }
    if (keepAlpha) {
      out[3] = static_cast<unsigned char>(alpha);
    }
  }
  // The surface borrows the pixel vector rather than copying it, so the vector must outlive it;
  // being declared first, it is destroyed last.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), _width, _height, components * 8,
                                                        _width * components,
                                                        keepAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
  if (!surface) {
    log("Image: cannot save '%s': %s", filename.c_str(), SDL_GetError());
    return false;
  }
  ensureImageLibrary();
  const int result = jpeg ? IMG_SaveJPG(surface.get(), filename.c_str(), 90) : IMG_SavePNG(surface.get(), filename.c_str());
  if (result != 0) {
    log("Image: cannot save '%s': %s", filename.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

NS_CC_END

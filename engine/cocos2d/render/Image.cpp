#include "cocos2d/render/Image.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/PictureDecoder.h"
#include "cocos2d/render/PvrDecoder.h"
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

struct MallocDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

bool startsWith(const unsigned char* data, ssize_t len, const char* signature, ssize_t offset = 0)
{
  const auto n = static_cast<ssize_t>(std::strlen(signature));
  return len >= offset + n && std::memcmp(data + offset, signature, static_cast<size_t>(n)) == 0;
}

std::string lowerExtension(const std::string& path)
{
  const auto dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Copies surface rows into tightly packed bytes of the surface's format.
std::vector<unsigned char> packRows(SDL_Surface* surface, int bytesPerPixel)
{
  const auto rowBytes = static_cast<size_t>(surface->w * bytesPerPixel);
  std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y,
                rowBytes);
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

bool surfaceHasAlpha(SDL_Surface* surface)
{
  return SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface) ||
         (surface->format->palette != nullptr &&
          std::any_of(surface->format->palette->colors,
                      surface->format->palette->colors + surface->format->palette->ncolors,
                      [](const SDL_Color& c) { return c.a != 255; }));
}

// Once per process, also when the first decode runs on a loader's thread.
void ensureImageLibrary()
{
  static const int initialized = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP | IMG_INIT_TIF);
  (void)initialized;
}

// WebP, BMP, GIF and TGA, converted to tightly packed RGBA or RGB rows.
bool decodeThroughSdl(const unsigned char* data, ssize_t dataLen, bool tga, PictureDecoder::Pixels& out,
                      std::string& error)
{
  ensureImageLibrary();
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(dataLen));
  SurfacePtr decoded(tga ? IMG_LoadTyped_RW(stream, 1, "TGA") : IMG_Load_RW(stream, 1));
  if (!decoded) {
    error = IMG_GetError();
    return false;
  }
  const bool alpha = surfaceHasAlpha(decoded.get());
  SurfacePtr converted(
      SDL_ConvertSurfaceFormat(decoded.get(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
  if (!converted) {
    error = std::string("pixel conversion failed: ") + SDL_GetError();
    return false;
  }
  decoded.reset();
  out.width = converted->w;
  out.height = converted->h;
  out.hasAlpha = alpha;
  out.data = packRows(converted.get(), alpha ? 4 : 3);
  return true;
}

}  // namespace

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen)
{
  static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (dataLen >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
    return Format::PNG;
  }
  if (dataLen >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return Format::JPG;
  }
  if (startsWith(data, dataLen, "RIFF") && startsWith(data, dataLen, "WEBP", 8)) {
    return Format::WEBP;
  }
  if (startsWith(data, dataLen, "GIF8")) {
    return Format::GIF;
  }
  if (startsWith(data, dataLen, "BM")) {
    return Format::BMP;
  }
  if (startsWith(data, dataLen, "II*") || startsWith(data, dataLen, "MM")) {
    return Format::TIFF;
  }
  if (startsWith(data, dataLen, "PVR\x03") || startsWith(data, dataLen, "PVR!", 44)) {
    return Format::PVR;
  }
  // TGA has no signature; SDL_image is asked to try it.
  return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path)
{
  auto* fileUtils = FileUtils::getInstance();
  _filePath = fileUtils->fullPathForFilename(path);
  Data data = _filePath.empty() ? Data() : fileUtils->getDataFromFile(_filePath);
  if (data.isNull()) {
    log("Image: cannot read '%s'", path.c_str());
    return false;
  }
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
    return decodeWithSDL(data, dataLen);
  }
  std::unique_ptr<unsigned char, MallocDeleter> owned(inflated);
  return inflatedLength > 0 && decodeWithSDL(inflated, inflatedLength);
}

// Every decode of encoded bytes comes here (MyImage too): the size check first, PNG and JPEG
// straight into the buffer, the other formats through SDL2_image.
bool Image::decodeWithSDL(const unsigned char* data, ssize_t dataLen)
{
  _fileType = detectFormat(data, dataLen);
  if (_fileType == Format::PVR) {
    return decodePvr(data, dataLen);
  }
  PictureDecoder::Size size;
  if (!PictureDecoder::readSize(data, dataLen, _fileType == Format::UNKNOWN, size)) {
    log("Image: refused a picture whose size its header does not give");
    return false;
  }
  if (const std::string why = PictureDecoder::refusal(size); !why.empty()) {
    log("Image: refused %s", why.c_str());
    return false;
  }
  PictureDecoder::Pixels pixels;
  std::string error;
  bool decoded = false;
  if (_fileType == Format::PNG) {
    decoded = PictureDecoder::decodePng(data, dataLen, pixels, error);
  } else if (_fileType == Format::JPG) {
    decoded = PictureDecoder::decodeJpeg(data, dataLen, pixels, error);
  } else {
    decoded = decodeThroughSdl(data, dataLen, _fileType == Format::UNKNOWN, pixels, error);
    if (decoded && _fileType == Format::UNKNOWN) {
      _fileType = Format::TGA;
    }
  }
  if (!decoded) {
    log("Image: decoding failed: %s", error.c_str());
    return false;
  }
  _width = pixels.width;
  _height = pixels.height;
  _data = std::move(pixels.data);
  _renderFormat = pixels.hasAlpha ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::RGB888;
  _hasPremultipliedAlpha = false;
  if (pixels.hasAlpha) {
    premultiplyAlpha();
  }
  return true;
}

bool Image::decodePvr(const unsigned char* data, ssize_t dataLen)
{
  PvrDecoder::Pixels pixels;
  std::string error;
  if (!PvrDecoder::decode(data, dataLen, pixels, error)) {
    log("Image: %s", error.c_str());
    return false;
  }
  _width = pixels.width;
  _height = pixels.height;
  _data = std::move(pixels.data);
  _renderFormat = pixels.hasAlpha ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::RGB888;
  _hasPremultipliedAlpha = pixels.hasAlpha;
  return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti)
{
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
  _hasPremultipliedAlpha = preMulti;
  return true;
}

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
  const bool keepAlpha = hasAlpha() && !isToRGB && !jpeg;
  const int components = keepAlpha ? 4 : 3;
  std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * components);
  const int sourceComponents = hasAlpha() ? 4 : 3;
  for (size_t i = 0, n = static_cast<size_t>(_width) * _height; i < n; ++i) {
    const unsigned char* in = &_data[i * sourceComponents];
    unsigned char* out = &pixels[i * components];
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

/*
 * Turns pixels into GL textures and can rebuild them after the context is lost. An image passes
 * through format choice and conversion, then the size checks of initWithData, then uploadPixels,
 * which makes the GL name; success enters the texture in a shared set that the memory counters and
 * the reload walk. Filter and wrap settings are remembered in members as well as sent to GL, so
 * that a reload can apply them again. Without a current context the same path runs with name 0,
 * and GL calls are skipped.
 */
#include "cocos2d/render/Texture2D.h"

#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Image.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

NS_CC_BEGIN

namespace {

Texture2D::PixelFormat s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

// Textures that hold pixels, for the memory counters (main thread only, as GL is).
std::unordered_set<const Texture2D*>& liveTextures()
{
  // Holds plain pointers without retaining them; the destructor takes each one out again.
  // Initialising a texture twice still leaves a single entry.
  static std::unordered_set<const Texture2D*> textures;
  return textures;
}

struct GLFormat {
  GLenum internalFormat;
  GLenum format;
  GLenum type;
};

// Maps a format to the arguments of glTexImage2D; internalFormat equals format, as GLES2 demands.
// Formats without an entry, the compressed ones among them, give false and leave out untouched.
bool glFormatFor(Texture2D::PixelFormat pixelFormat, GLFormat* out)
{
  using PF = Texture2D::PixelFormat;
  switch (pixelFormat) {
    case PF::RGBA8888:
    // Shares the RGBA entry because uploadPixels swaps red and blue before the upload.
    case PF::BGRA8888: *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case PF::RGB888: *out = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE}; return true;
    case PF::RGBA4444: *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
    case PF::RGB5A1: *out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
    case PF::RGB565: *out = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case PF::AI88: *out = {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case PF::A8: *out = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE}; return true;
    case PF::I8: *out = {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE}; return true;
    default: return false;
  }
}

bool isPowerOfTwo(int value)
{
  // A power of two has a single bit set, which value - 1 clears: 64 & 63 is 0, but 96 & 95 is 64.
  // The first test rules out 0, which would pass the second.
  return value > 0 && (value & (value - 1)) == 0;
}

// Writes one RGBA pixel in an uncompressed format; returns the bytes written.
size_t writePixel(Texture2D::PixelFormat format, const unsigned char rgba[4], unsigned char* out)
{
  using PF = Texture2D::PixelFormat;
  const unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
  auto write16 = [out](unsigned value) {
    const auto v = static_cast<uint16_t>(value);
    // Copied bytewise since out need not be aligned for 16 bits; GL reads packed pixels in the
    // machine's own byte order.
    std::memcpy(out, &v, 2);
    return size_t{2};
  };
  switch (format) {
    case PF::RGBA8888: out[0] = rgba[0]; out[1] = rgba[1]; out[2] = rgba[2]; out[3] = rgba[3]; return 4;
    case PF::BGRA8888: out[0] = rgba[2]; out[1] = rgba[1]; out[2] = rgba[0]; out[3] = rgba[3]; return 4;
    case PF::RGB888: out[0] = rgba[0]; out[1] = rgba[1]; out[2] = rgba[2]; return 3;
    case PF::RGBA4444: return write16(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
    // One bit of alpha is left: 128 and above become opaque, 127 and below clear.
    case PF::RGB5A1: return write16(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
    // Low bits are dropped, not rounded: (255, 128, 0) gives 31, 32, 0 and so 0xFC00.
    case PF::RGB565: return write16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    // The weights add up to 1000 and 500 rounds to nearest, so a grey keeps its exact value: 77
    // gives 77500 / 1000 = 77.
    case PF::AI88: out[0] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114 + 500) / 1000); out[1] = rgba[3]; return 2;
    case PF::A8: out[0] = rgba[3]; return 1;
    case PF::I8: out[0] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114 + 500) / 1000); return 1;
    default: return 0;
  }
}

// RGBA8888 or RGB888 pixels converted to another uncompressed format.
std::vector<unsigned char> convertPixels(const unsigned char* data, size_t pixelCount, bool sourceHasAlpha,
                                         Texture2D::PixelFormat format)
{
  // The buffer is sized by getBitsPerPixelForFormat but filled by what writePixel returns, so the
  // two must agree for a format or the cursor runs past the end. A format of 0 bits gives an empty
  // vector, which callers take as failure. A compressed one gives zeros, which initWithData then
  // refuses.
  std::vector<unsigned char> out(pixelCount * Texture2D::getBitsPerPixelForFormat(format) / 8);
  unsigned char* cursor = out.data();
  const size_t step = sourceHasAlpha ? 4 : 3;
  for (size_t i = 0; i < pixelCount; ++i) {
    const unsigned char* in = data + i * step;
    const unsigned char rgba[4] = {in[0], in[1], in[2], sourceHasAlpha ? in[3] : static_cast<unsigned char>(255)};
    cursor += writePixel(format, rgba, cursor);
  }
  return out;
}

// Whether every RGBA pixel is a grey (red, green and blue equal).
bool isGrey(const unsigned char* rgba, size_t pixelCount)
{
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    if (rgba[0] != rgba[1] || rgba[1] != rgba[2]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format)
{
  // Read at the time of an initWithImage call that leaves the format open; textures already made
  // keep theirs.
  s_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat()
{
  return s_defaultAlphaPixelFormat;
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format)
{
  switch (format) {
    case PixelFormat::RGBA8888:
    case PixelFormat::BGRA8888: return 32;
    case PixelFormat::RGB888: return 24;
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::RGB565:
    case PixelFormat::AI88: return 16;
    case PixelFormat::A8:
    case PixelFormat::I8: return 8;
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::ETC:
    case PixelFormat::S3TC_DXT1:
    case PixelFormat::ATC_RGB: return 4;
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A: return 2;
    case PixelFormat::S3TC_DXT3:
    case PixelFormat::S3TC_DXT5:
    case PixelFormat::ATC_EXPLICIT_ALPHA:
    case PixelFormat::ATC_INTERPOLATED_ALPHA: return 8;
    // AUTO and NONE have no size of their own.
    default: return 0;
  }
}

size_t Texture2D::getLiveTextureBytes()
{
  size_t bytes = 0;
  for (const Texture2D* texture : liveTextures()) bytes += texture->getByteSize();
  return bytes;
}

size_t Texture2D::getLiveTextureCount()
{
  return liveTextures().size();
}

size_t Texture2D::getBytesOfTextureName(GLuint name)
{
  // Textures without a GL texture all carry name 0, so a search for it would hit an arbitrary one.
  if (name == 0) return 0;
  for (const Texture2D* texture : liveTextures()) {
    if (texture->_name == name) return texture->getByteSize();
  }
  return 0;
}

size_t Texture2D::getByteSize() const
{
  // Widened before multiplying, so large sizes do not overflow int, and divided last, so formats
  // below a byte per pixel count properly: 8 x 8 at 4 bits is 256 / 8 = 32.
  return static_cast<size_t>(_pixelsWide) * static_cast<size_t>(_pixelsHigh) * getBitsPerPixelForFormat(_pixelFormat) / 8;
}

// Clearing the names first matters because uploadPixels deletes the name it finds: an old number
// may already belong to a texture just made in the new context.
size_t Texture2D::reloadAllAfterContextLoss()
{
  // The old names died with their context: forget them before any new one is made.
  for (const Texture2D* texture : liveTextures()) const_cast<Texture2D*>(texture)->_name = 0;
  // The loop runs over a copy because a reloader that makes a texture inserts into the set, which
  // can invalidate its iterators.
  const std::vector<const Texture2D*> textures(liveTextures().begin(), liveTextures().end());
  size_t failed = 0;
  for (const Texture2D* constTexture : textures) {
    auto* texture = const_cast<Texture2D*>(constTexture);
    // The reloader hands over a reference, released here once the pixels are uploaded. A null
    // image must not reach reupload, where null means that the pixels are already in place.
    Image* image = texture->_reloader ? texture->_reloader() : nullptr;
    bool reloaded = image && texture->reupload(image);
    if (image) image->release();
    // Having no reloader is no failure in itself; such a texture goes straight on to the blank
    // pixels.
    if (texture->_reloader && !reloaded) {
      log("Texture2D: a %dx%d texture could not be reloaded", texture->_pixelsWide, texture->_pixelsHigh);
      ++failed;
    }
    if (!reloaded) {
      // Blank pixels of its size keep the texture drawable until its owner fills it again.
      const std::vector<unsigned char> blank(texture->getByteSize(), 0);
      if (!texture->uploadPixels(blank.data(), texture->_pixelFormat, texture->_pixelsWide, texture->_pixelsHigh) ||
          !texture->reupload(nullptr)) {
        ++failed;
      }
    }
  }
  return failed;
}

bool Texture2D::reupload(Image* image)
{
  if (image) {
    // Size, content size and texture coordinates stay as they were, so an image of other
    // dimensions cannot stand in.
    if (image->getWidth() != _pixelsWide || image->getHeight() != _pixelsHigh) {
      log("Texture2D: the reloaded image is %dx%d, not %dx%d", image->getWidth(), image->getHeight(), _pixelsWide,
          _pixelsHigh);
      return false;
    }
    std::vector<unsigned char> converted;
    const void* pixels = image->getData();
    // Usual for a texture that was converted when first made: a grey RGBA8888 image stored as AI88
    // comes back as RGBA8888 and is converted again.
    if (image->getRenderFormat() != _pixelFormat) {
      const auto pixelCount = static_cast<size_t>(_pixelsWide) * _pixelsHigh;
      converted = convertPixels(image->getData(), pixelCount, image->hasAlpha(), _pixelFormat);
      if (converted.empty()) return false;
      pixels = converted.data();
    }
    if (!uploadPixels(pixels, _pixelFormat, _pixelsWide, _pixelsHigh)) return false;
  }
  // uploadPixels also succeeds without a context, but then there is no texture to restore settings
  // on.
  if (!_name) return false;
  // uploadPixels set the filters from _antialiasEnabled; mipmaps and the parameters set last as before.
  if (_hasMipmaps) generateMipmap();
  // Goes through setTexParameters with the values as first asked for, so the power-of-two rule is
  // applied afresh.
  if (_texParamsSet) setTexParameters(_texParams);
  return true;
}

Texture2D::~Texture2D()
{
  liveTextures().erase(this);
  CC_SAFE_RELEASE(_shaderProgram);
  releaseGLTexture();
}

void Texture2D::releaseGLTexture()
{
  // With no context current there is nothing to delete from; the name is just forgotten.
  if (_name && GL::isContextCurrent()) {
    GL::deleteTexture(_name);
  }
  _name = 0;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                             int pixelsHigh, const Size& contentSize)
{
  // Everything is checked before uploadPixels, since that drops the current GL texture first: a
  // refused call leaves the texture as it was.
  GLFormat glFormat{};
  if (!glFormatFor(pixelFormat, &glFormat)) {
    log("Texture2D: pixel format %d is not supported", static_cast<int>(pixelFormat));
    return false;
  }
  // Rows are packed without padding: 3 x 5 pixels of RGB565 need 15 * 16 / 8 = 30 bytes. Longer
  // data is accepted and the rest ignored.
  const ssize_t needed = static_cast<ssize_t>(pixelsWide) * pixelsHigh * getBitsPerPixelForFormat(pixelFormat) / 8;
  if (!data || pixelsWide <= 0 || pixelsHigh <= 0 || dataLen < needed) {
    log("Texture2D: %zd bytes do not hold %dx%d pixels of format %d", dataLen, pixelsWide, pixelsHigh,
        static_cast<int>(pixelFormat));
    return false;
  }
  if (!uploadPixels(data, pixelFormat, pixelsWide, pixelsHigh)) {
    return false;
  }
  _pixelsWide = pixelsWide;
  _pixelsHigh = pixelsHigh;
  _pixelFormat = pixelFormat;
  _contentSize = contentSize;
  // The share of the texture that the content fills: 100 wide in 128 pixels gives 0.78125.
  _maxS = contentSize.width / static_cast<float>(pixelsWide);
  _maxT = contentSize.height / static_cast<float>(pixelsHigh);
  // Raw data does not tell whether it is premultiplied; initWithImage sets the flag after this
  // returns. Mipmaps went with the old GL texture.
  _hasPremultipliedAlpha = false;
  _hasMipmaps = false;
  liveTextures().insert(this);
  return true;
}

bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
  GLFormat glFormat{};
  // BGRA8888 is refused because its texels are stored swapped to RGBA and this path does no
  // swapping.
  if (!data || !glFormatFor(_pixelFormat, &glFormat) || _pixelFormat == PixelFormat::BGRA8888 || offsetX < 0 ||
      offsetY < 0 || width <= 0 || height <= 0 || offsetX + width > _pixelsWide || offsetY + height > _pixelsHigh) {
    return false;
  }
  if (!_name) {
    return true;  // no view: nothing to upload
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GL::bindTexture2D(_name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, glFormat.format, glFormat.type, data);
  return glGetError() == GL_NO_ERROR;
}

bool Texture2D::uploadPixels(const void* data, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh)
{
  // Each upload makes a new name, so one held from getName() before is stale afterwards.
  releaseGLTexture();
  if (!GL::isContextCurrent()) {
    return true;  // logic runs without a view: sizes only
  }
  std::vector<unsigned char> swizzled;
  if (pixelFormat == PixelFormat::BGRA8888) {
    // GLES2 has no BGRA upload without an extension: swap to RGBA.
    const auto* bytes = static_cast<const unsigned char*>(data);
    swizzled.assign(bytes, bytes + static_cast<size_t>(pixelsWide) * pixelsHigh * 4);
    for (size_t i = 0; i < swizzled.size(); i += 4) {
      std::swap(swizzled[i], swizzled[i + 2]);
    }
    data = swizzled.data();
  }
  GLFormat glFormat{};
  // The result needs no check: initWithData has tested the format, and a reload uses the one that
  // passed then.
  glFormatFor(pixelFormat, &glFormat);
  // GL assumes rows padded to 4 bytes by default; an RGB888 row of 3 pixels has 9 bytes and would
  // be read as 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &_name);
  GL::bindTexture2D(_name);
  // A new GL texture starts with a mipmapped min filter and repeat wrapping. With one level, or in
  // GLES2 with sizes that are not powers of two, it would be incomplete and sample black, so both
  // are set here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat.internalFormat), pixelsWide, pixelsHigh, 0,
               glFormat.format, glFormat.type, data);
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    log("Texture2D: glTexImage2D of %dx%d failed with 0x%04X", pixelsWide, pixelsHigh, error);
    releaseGLTexture();
    return false;
  }
  return true;
}

bool Texture2D::initWithImage(Image* image)
{
  return initWithImage(image, PixelFormat::AUTO);
}

bool Texture2D::initWithImage(Image* image, PixelFormat format)
{
  if (!image || image->getDataLen() == 0) {
    log("Texture2D: no image to make a texture of");
    return false;
  }
  const PixelFormat source = image->getRenderFormat();
  PixelFormat target = format;
  if (target == PixelFormat::AUTO || target == PixelFormat::NONE) {
    target = image->hasAlpha() ? s_defaultAlphaPixelFormat : PixelFormat::RGB888;
    // Grey pictures with alpha (glyph pages, rendered text) sample the same from luminance and
    // alpha, at half the bytes.
    const auto pixelCount = static_cast<size_t>(image->getWidth()) * image->getHeight();
    // Only reached when the caller left the format open; an explicit RGBA8888 is kept even for
    // grey pictures.
    if (target == PixelFormat::RGBA8888 && source == PixelFormat::RGBA8888 && isGrey(image->getData(), pixelCount)) {
      target = PixelFormat::AI88;
    }
  }
  const Size size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
  bool ok = false;
  // Matching formats upload the image's own bytes without a copy.
  if (target == source) {
    ok = initWithData(image->getData(), image->getDataLen(), source, image->getWidth(), image->getHeight(), size);
  } else {
    const auto pixelCount = static_cast<size_t>(image->getWidth()) * image->getHeight();
    std::vector<unsigned char> converted = convertPixels(image->getData(), pixelCount, image->hasAlpha(), target);
    ok = !converted.empty() && initWithData(converted.data(), static_cast<ssize_t>(converted.size()), target,
                                            image->getWidth(), image->getHeight(), size);
  }
  // Has to follow initWithData, which clears the flag.
  if (ok) {
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
  }
  return ok;
}

void Texture2D::setTexParameters(const TexParams& texParams)
{
  const bool npot = !isPowerOfTwo(_pixelsWide) || !isPowerOfTwo(_pixelsHigh);
  TexParams params = texParams;
  // Stores the request before the wrap modes are clamped, and before the check for a name, so it
  // survives for a reload even when GL cannot take it now.
  _texParams = texParams;
  _texParamsSet = true;
  // One side is enough: at 100 x 64 both wrap modes are clamped, though 64 is a power of two.
  if (npot && (params.wrapS != GL_CLAMP_TO_EDGE || params.wrapT != GL_CLAMP_TO_EDGE)) {
    log("Texture2D: %dx%d is not a power of two; wrap mode kept at GL_CLAMP_TO_EDGE", _pixelsWide, _pixelsHigh);
    params.wrapS = params.wrapT = GL_CLAMP_TO_EDGE;
  }
  _nearestFiltered = params.minFilter == GL_NEAREST && params.magFilter == GL_NEAREST;
  if (!_name) {
    return;
  }
  GL::bindTexture2D(_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

void Texture2D::applyFilters(GLuint minFilter, GLuint magFilter)
{
  if (!_name) {
    return;
  }
  GL::bindTexture2D(_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
}

void Texture2D::setAliasTexParameters()
{
  // uploadPixels reads this flag for the first filters of any later upload.
  _antialiasEnabled = false;
  // With mipmaps the min filter also has to name how a level is picked. Magnifying uses the top
  // level alone, so magFilter has no such variant.
  _texParams.minFilter = _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  _texParams.magFilter = GL_NEAREST;
  _texParamsSet = true;
  // A smaller mipmap level holds mixed texels, so with mipmaps the promise of isNearestFiltered no
  // longer holds.
  _nearestFiltered = !_hasMipmaps;
  applyFilters(_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST);
}

void Texture2D::setAntiAliasTexParameters()
{
  _antialiasEnabled = true;
  _texParams.minFilter = _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
  _texParams.magFilter = GL_LINEAR;
  _texParamsSet = true;
  _nearestFiltered = false;
  applyFilters(_hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR);
}

// Leaves the filters alone: the smaller levels are sampled only once a mipmapped min filter is
// set, which setAliasTexParameters and setAntiAliasTexParameters choose when called after this.
void Texture2D::generateMipmap()
{
  // GLES2 cannot build mipmaps for other sizes.
  if (!isPowerOfTwo(_pixelsWide) || !isPowerOfTwo(_pixelsHigh)) {
    log("Texture2D: %dx%d is not a power of two; no mipmaps", _pixelsWide, _pixelsHigh);
    return;
  }
  if (!_name) {
    return;
  }
  GL::bindTexture2D(_name);
  glGenerateMipmap(GL_TEXTURE_2D);
  _hasMipmaps = true;
  _nearestFiltered = false;
}

const char* Texture2D::getStringForFormat() const
{
  switch (_pixelFormat) {
    case PixelFormat::RGBA8888: return "RGBA8888";
    case PixelFormat::BGRA8888: return "BGRA8888";
    case PixelFormat::RGB888: return "RGB888";
    case PixelFormat::RGB565: return "RGB565";
    case PixelFormat::RGBA4444: return "RGBA4444";
    case PixelFormat::RGB5A1: return "RGB5A1";
    case PixelFormat::AI88: return "AI88";
    case PixelFormat::A8: return "A8";
    case PixelFormat::I8: return "I8";
    default: return "unknown";
  }
}

unsigned int Texture2D::getBitsPerPixelForFormat() const
{
  return getBitsPerPixelForFormat(_pixelFormat);
}

std::string Texture2D::getDescription() const
{
  char text[128];
  std::snprintf(text, sizeof(text), "<Texture2D | Name = %u | Dimensions = %d x %d | Coordinates = (%.2f, %.2f)>",
                _name, _pixelsWide, _pixelsHigh, _maxS, _maxT);
  return text;
}

void Texture2D::setGLProgram(GLProgram* program)
{
  // Retained before the release: if the same program is set again and this texture holds its last
  // reference, the other order would destroy it. Null just clears the program.
  CC_SAFE_RETAIN(program);
  CC_SAFE_RELEASE(_shaderProgram);
  _shaderProgram = program;
}

NS_CC_END

/*
 * Turns encoded bytes into tightly packed RGB or RGBA rows. decode sniffs the format once, has the
 * header's size read and checked against the limit, then hands the bytes to one decoder:
 * PvrDecoder for PVR, PictureDecoder for PNG and JPEG, SDL_image for WebP, BMP and TGA. GIF and
 * TIFF are recognised but turned away at the size step. The format found is kept in out.kind,
 * which decodeChecked branches on, so it must be set before that runs.
 */
#include "cocos2d/render/PictureGate.h"

#include "cocos2d/render/PictureDecoder.h"
#include "cocos2d/render/PvrDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace cocos2d::PictureGate {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool startsWith(const unsigned char* data, ssize_t length, const char* signature, ssize_t offset = 0)
{
  // The length comes from strlen, so a signature cannot hold a zero byte. The bounds test comes
  // first: "WEBP" at offset 8 needs at least 12 bytes before memcmp looks at them.
  const auto n = static_cast<ssize_t>(std::strlen(signature));
  return length >= offset + n && std::memcmp(data + offset, signature, static_cast<size_t>(n)) == 0;
}

// Once per process, also when the first decode runs on a loader's thread.
void ensureImageLibrary()
{
  static const int initialized = IMG_Init(IMG_INIT_WEBP);
  (void)initialized;
}

std::vector<unsigned char> packRows(SDL_Surface* surface, int bytesPerPixel)
{
  const auto rowBytes = static_cast<size_t>(surface->w * bytesPerPixel);
  std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are copied one by one because SDL may pad them: three RGB24 pixels fill 9 bytes, but
    // the pitch is 12. The result has no padding.
    std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y,
                rowBytes);
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

bool surfaceHasAlpha(SDL_Surface* surface)
{
  // A paletted format carries no alpha of its own, so transparency can also come from a colour key
  // or from a palette entry that is not fully opaque.
  return SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface) ||
         (surface->format->palette != nullptr &&
          std::any_of(surface->format->palette->colors,
                      surface->format->palette->colors + surface->format->palette->ncolors,
                      [](const SDL_Color& c) { return c.a != 255; }));
}

// WebP, BMP and TGA through the one SDL_image loader of that format.
bool decodeThroughSdl(const unsigned char* data, ssize_t length, Kind kind, const PictureDecoder::Size& size,
                      Picture& out, std::string& why)
{
  ensureImageLibrary();
  // The stream reads the caller's bytes in place, so they must outlive the load.
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(length));
  if (!stream) {
    why = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = nullptr;
  switch (kind) {
    case Kind::WEBP: loaded = IMG_LoadWEBP_RW(stream); break;
    case Kind::BMP: loaded = IMG_LoadBMP_RW(stream); break;
    case Kind::TGA_GUESS: loaded = IMG_LoadTGA_RW(stream); break;
    default: break;
  }
  // These loaders leave the stream open, so it is closed here whether or not they returned a
  // surface.
  SDL_RWclose(stream);
  SurfacePtr decoded(loaded);
  if (!decoded) {
    why = IMG_GetError();
    return false;
  }
  // Never more than the size the header gave and the gate checked.
  if (decoded->w > size.width || decoded->h > size.height) {
    why = "decoded past the size its header gave";
    return false;
  }
  const bool alpha = surfaceHasAlpha(decoded.get());
  // RGBA32 and RGB24 name a byte order in memory, the same on any endianness, which lets packRows
  // copy rows as they are.
  SurfacePtr converted(
      SDL_ConvertSurfaceFormat(decoded.get(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
  if (!converted) {
    why = std::string("pixel conversion failed: ") + SDL_GetError();
    return false;
  }
  // Frees the first surface before packRows allocates, so three copies of the pixels never exist
  // at once.
  decoded.reset();
  out.width = converted->w;
  out.height = converted->h;
  out.hasAlpha = alpha;
  out.data = packRows(converted.get(), alpha ? 4 : 3);
  return true;
}

bool readSize(const unsigned char* data, ssize_t length, Kind kind, PictureDecoder::Size& size)
{
  switch (kind) {
    case Kind::PVR: return PvrDecoder::readSize(data, length, size.width, size.height);
    // Not decoded: no reader bounds what their decoders allocate (TIFF's directory, a GIF's later
    // images, which SDL_image may decode instead of the first).
    case Kind::TIFF:
    case Kind::GIF: return false;
    default: return PictureDecoder::readSize(data, length, kind == Kind::TGA_GUESS, size);
  }
}

}  // namespace

Kind sniff(const unsigned char* data, ssize_t length)
{
  if (PictureDecoder::isPng(data, length)) return Kind::PNG;
  if (PictureDecoder::isJpeg(data, length)) return Kind::JPEG;
  // RIFF is a container for other data too, so the form name at byte 8 must match as well.
  if (startsWith(data, length, "RIFF") && startsWith(data, length, "WEBP", 8)) return Kind::WEBP;
  if (startsWith(data, length, "GIF8")) return Kind::GIF;
  if (startsWith(data, length, "BM")) return Kind::BMP;
  if (startsWith(data, length, "II*") || startsWith(data, length, "MM")) return Kind::TIFF;
  // Version 3 has its tag at the front, version 2 at byte 44.
  if (startsWith(data, length, "PVR\x03") || startsWith(data, length, "PVR!", 44)) return Kind::PVR;
  return Kind::TGA_GUESS;
}

namespace {

bool decodeChecked(const unsigned char* data, ssize_t length, const PictureDecoder::Size& size, Picture& out,
                   std::string& why)
{
  if (out.kind == Kind::PVR) {
    PvrDecoder::Pixels pixels;
    if (!PvrDecoder::decode(data, length, pixels, why)) return false;
    out.width = pixels.width;
    out.height = pixels.height;
    out.hasAlpha = pixels.hasAlpha;
    // PvrDecoder multiplies colours by alpha whenever the format has alpha, so the one flag
    // decides the other.
    out.premultiplied = pixels.hasAlpha;
    out.data = std::move(pixels.data);
    return true;
  }
  if (out.kind == Kind::PNG || out.kind == Kind::JPEG) {
    PictureDecoder::Pixels pixels;
    const bool decoded = out.kind == Kind::PNG ? PictureDecoder::decodePng(data, length, pixels, why)
                                               : PictureDecoder::decodeJpeg(data, length, pixels, why);
    if (!decoded) return false;
    out.width = pixels.width;
    out.height = pixels.height;
    out.hasAlpha = pixels.hasAlpha;
    out.data = std::move(pixels.data);
    return true;
  }
  return decodeThroughSdl(data, length, out.kind, size, out, why);
}

}  // namespace

bool decode(const unsigned char* data, ssize_t length, Picture& out, std::string& why)
{
  // Clears what an earlier call left; the branches that never set premultiplied rely on its
  // default of false.
  out = Picture{};
  if (!data || length <= 0) {
    why = "a picture of no bytes";
    return false;
  }
  out.kind = sniff(data, length);
  PictureDecoder::Size size;
  if (!readSize(data, length, out.kind, size)) {
    why = "a picture whose size its header does not give";
    return false;
  }
  if (std::string refused = PictureDecoder::refusal(size); !refused.empty()) {
    why = std::move(refused);
    return false;
  }
  std::string detail;
  if (!decodeChecked(data, length, size, out, detail)) {
    why = "a picture its decoder cannot read: " + detail;
    // Drops whatever a decoder had filled in before it failed.
    out = Picture{};
    return false;
  }
  return true;
}

}  // namespace cocos2d::PictureGate

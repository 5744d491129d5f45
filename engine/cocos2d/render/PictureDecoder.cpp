/*
 * Reads a picture's size from its header without decoding it, and decodes PNG and JPEG bytes to
 * packed 8-bit RGB or RGBA rows. readSize picks a header parser by signature, and refusal turns a
 * size into a reason to reject it, or an empty string. The two decoders own the library state and
 * clear the output on failure, while readPng and readJpeg do the work that can fail. Library
 * errors leave those two by longjmp, with the message already stored in the caller's error string,
 * so the cleanup code after them runs either way.
 */
#include "cocos2d/render/PictureDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace cocos2d::PictureDecoder {

namespace {

// A zTXt or iCCP chunk never asks libpng for more than this.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u * 1024 * 1024;
// A progressive JPEG of more scans is a decoding-time bomb.
constexpr int kMaxJpegScans = 500;

// These readers check no bounds; the caller must have made sure the bytes are there.
unsigned be16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
unsigned le16(const unsigned char* p) { return unsigned(p[1]) << 8 | p[0]; }
unsigned long long be32(const unsigned char* p)
{
  return (unsigned long long)p[0] << 24 | (unsigned long long)p[1] << 16 | (unsigned long long)p[2] << 8 | p[3];
}
// The cast through int32_t brings the sign back: four 0xFF bytes give -1, not 4294967295.
long long le32s(const unsigned char* p)
{
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
unsigned le24(const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16; }

bool pngSize(const unsigned char* d, ssize_t n, Size& s)
{
  // IHDR must be the first chunk, which puts the width at byte 16 and the height at byte 20; 24
  // bytes hold both.
  if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  s = {static_cast<long long>(be32(d + 16)), static_cast<long long>(be32(d + 20))};
  return true;
}

bool jpegSize(const unsigned char* d, ssize_t n, Size& s)
{
  // Starts after the two-byte start marker and hops from segment to segment until a frame header
  // gives the size.
  ssize_t at = 2;
  while (at + 4 <= n) {
    if (d[at] != 0xFF) return false;
    const unsigned char marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so reading one would take the following
    // bytes for a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the image data
    const ssize_t segment = be16(d + at + 2);
    // 0xC4, 0xC8 and 0xCC lie within the frame header range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > n) return false;
      s = {be16(d + at + 7), be16(d + at + 5)};  // height comes first
      return true;
    }
    // The length counts its own two bytes, so less than 2 is malformed. With the marker added, a
    // length of 16 moves on by 18 bytes.
    if (segment < 2) return false;
    at += 2 + segment;
  }
  return false;
}

bool webpSize(const unsigned char* d, ssize_t n, Size& s)
{
  // 30 bytes reach the last size byte of each of the three layouts below.
  if (n < 30) return false;
  if (std::memcmp(d + 12, "VP8 ", 4) == 0) {
    if (d[23] != 0x9D || d[24] != 0x01 || d[25] != 0x2A) return false;
    // The size is in the low 14 bits; the upper two hold a scaling hint and are masked off.
    s = {le16(d + 26) & 0x3FFF, le16(d + 28) & 0x3FFF};
    return true;
  }
  if (std::memcmp(d + 12, "VP8L", 4) == 0) {
    if (d[20] != 0x2F) return false;
    // Both sides are packed as 14-bit values, each one less than the real size, so 0 means 1
    // pixel.
    const uint32_t bits = uint32_t(d[21]) | uint32_t(d[22]) << 8 | uint32_t(d[23]) << 16 | uint32_t(d[24]) << 24;
    s = {static_cast<long long>((bits & 0x3FFF) + 1), static_cast<long long>(((bits >> 14) & 0x3FFF) + 1)};
    return true;
  }
  if (std::memcmp(d + 12, "VP8X", 4) == 0) {
    // Also stored less one, but as 24-bit values.
    s = {static_cast<long long>(le24(d + 24)) + 1, static_cast<long long>(le24(d + 27)) + 1};
    return true;
  }
  return false;
}

bool bmpSize(const unsigned char* d, ssize_t n, Size& s)
{
  if (n < 26) return false;
  // A 12-byte info header is the old kind with 16-bit sides; the others are read as 32-bit signed
  // values.
  if (le32s(d + 14) == 12) {
    s = {le16(d + 18), le16(d + 20)};
  } else {
    s = {le32s(d + 18), le32s(d + 22)};
  }
  // Negating in long long also holds the lowest 32-bit value, which would overflow an int.
  if (s.height < 0) s.height = -s.height;  // rows stored top-down
  return true;
}

// The larger of the logical screen and the first image, which SDL_image decodes.
bool gifSize(const unsigned char* d, ssize_t n, Size& s)
{
  if (n < 13) return false;
  s = {le16(d + 6), le16(d + 8)};
  ssize_t at = 13;
  // Skips the global colour table when the flag says there is one. Low bits of 7 mean 2^8 entries
  // of three bytes, 768 in all.
  if (d[10] & 0x80) at += 3 * (ssize_t(1) << ((d[10] & 7) + 1));
  while (at < n) {
    if (d[at] == 0x2C) {
      if (at + 9 > n) return false;
      s.width = std::max<long long>(s.width, le16(d + at + 5));
      s.height = std::max<long long>(s.height, le16(d + at + 7));
      return true;
    }
    // Before the first image only extension blocks are accepted. Each is skipped by its label and
    // then its length-prefixed sub-blocks, up to the zero length that ends them.
    if (d[at] != 0x21 || at + 2 > n) return false;
    at += 2;
    while (at < n && d[at] != 0) at += 1 + d[at];
    ++at;
  }
  return false;
}

bool tgaSize(const unsigned char* d, ssize_t n, Size& s)
{
  // With no signature to go by, the colour map flag and image type are the only plausibility test,
  // so other data can pass it.
  if (n < 18 || d[1] > 1) return false;
  switch (d[2]) {
    case 1: case 2: case 3: case 9: case 10: case 11: break;
    default: return false;
  }
  s = {le16(d + 12), le16(d + 14)};
  return true;
}

// Read position in the encoded bytes, which are borrowed and must outlive the read.
struct PngSource {
  const unsigned char* data;
  size_t length;
  size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compares with what remains instead of adding to the position, so a huge count cannot wrap
  // around. png_error does not return.
  if (count > source->length - source->at) {
    png_error(png, "picture ends early");
  }
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
}

// libpng requires that an error handler never returns. The jump lands in readPng's setjmp, and the
// message goes to the string given to png_create_read_struct.
void pngFail(png_structp png, png_const_charp message)
{
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message ? message : "unreadable PNG";
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// The manager must stay the first member: the handlers get only a pointer to it and cast that back
// to the whole struct.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string* error;
};

void jpegFail(j_common_ptr info)
{
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  char message[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, message);
  *failure->error = message;
  std::longjmp(failure->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

void jpegProgress(j_common_ptr info)
{
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  // Scans are counted while decoding, so scan 501 ends the work however small the picture is.
  if (decompress->input_scan_number > kMaxJpegScans) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    *failure->error = "JPEG of more than " + std::to_string(kMaxJpegScans) + " scans";
    std::longjmp(failure->jump, 1);
  }
}

// PNG decoding: every libpng state lives in this frame, so a longjmp back skips no destructor.
bool readPng(png_structp png, png_infop info, const unsigned char* data, ssize_t length, Pixels& out)
{
  PngSource source{data, static_cast<size_t>(length), 0};
  // Declared before setjmp, so that a jump back does not skip its construction or destruction.
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_read_fn(png, &source, pngRead);
  // Makes libpng itself raise an error for a wider or taller picture while it reads the header.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_read_info(png, info);
  const png_byte colour = png_get_color_type(png, info);
  // The transformations from here on bring each colour type to 8-bit RGB or RGBA. A palette
  // picture with transparency ends with four channels, a plain grey one with three.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  // Applies the requested transformations to info; the channel count and row size read below would
  // otherwise describe the file's own layout.
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  const auto width = png_get_image_width(png, info);
  const auto height = png_get_image_height(png, info);
  // The rows are packed without padding, so libpng's row size must match exactly or it would write
  // past a row's end.
  if ((channels != 3 && channels != 4) || png_get_rowbytes(png, info) != size_t(width) * size_t(channels)) {
    png_error(png, "unexpected PNG layout");
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.hasAlpha = channels == 4;
  out.data.resize(size_t(width) * size_t(height) * size_t(channels));
  rows.resize(height);
  for (size_t y = 0; y < height; ++y) rows[y] = out.data.data() + y * size_t(width) * size_t(channels);
  // Needs the whole image in memory, because an interlaced picture fills the same rows over
  // several passes.
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool readJpeg(jpeg_decompress_struct& info, JpegFailure& failure, const unsigned char* data, ssize_t length,
              Pixels& out)
{
  // setjmp returns 0 at first; a jump from a handler comes back here with 1.
  if (setjmp(failure.jump)) {
    return false;
  }
  jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
  jpeg_read_header(&info, TRUE);
  // The header has been parsed but no pixel memory taken yet, so an oversized frame costs little.
  if (refusal({info.image_width, info.image_height}).size()) {
    *failure.error = "JPEG frame size past the limit";
    return false;
  }
  // Asks libjpeg to convert, so greyscale pictures also come out with three components.
  info.out_color_space = JCS_RGB;
  // The same choices as the engine's other JPEG reader, so pictures look alike.
  info.dct_method = JDCT_FASTEST;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    *failure.error = "JPEG without three colour components";
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.hasAlpha = false;
  const size_t stride = size_t(out.width) * 3;
  out.data.resize(stride * size_t(out.height));
  // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and picks the
  // next row.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool isPng(const unsigned char* data, ssize_t length)
{
  static const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return length >= 8 && std::memcmp(data, signature, 8) == 0;
}

bool isJpeg(const unsigned char* data, ssize_t length)
{
  return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Signatures are tried first and TGA last, only if the caller allows a guess. Use size only when
// this returns true: a GIF cut off before its first image has already set it.
bool readSize(const unsigned char* data, ssize_t length, bool guessTga, Size& size)
{
  if (!data || length <= 0) return false;
  if (isPng(data, length)) return pngSize(data, length, size);
  if (isJpeg(data, length)) return jpegSize(data, length, size);
  if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
    return webpSize(data, length, size);
  }
  if (length >= 4 && std::memcmp(data, "GIF8", 4) == 0) return gifSize(data, length, size);
  if (length >= 2 && std::memcmp(data, "BM", 2) == 0) return bmpSize(data, length, size);
  return guessTga && tgaSize(data, length, size);
}

std::string refusal(const Size& size)
{
  if (size.width <= 0 || size.height <= 0) {
    return "a picture of no size";
  }
  // The sides are tested first, so the product is only worked out for sides within the limit. It
  // counts four bytes a pixel even for pictures that decode to three.
  if (size.width > kMaxSide || size.height > kMaxSide ||
      static_cast<unsigned long long>(size.width) * static_cast<unsigned long long>(size.height) * 4 >
          kMaxPixelBytes) {
    return "a picture of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
           ", past the limit of " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
  }
  return {};
}

bool decodePng(const unsigned char* data, ssize_t length, Pixels& out, std::string& error)
{
  out = Pixels{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngFail, pngWarn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Reached with either pointer null; libpng accepts a null reader here.
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "cannot start the PNG reader";
    return false;
  }
  const bool ok = readPng(png, info, data, length, out);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    // A failure midway leaves some rows filled, so the partial picture is dropped.
    out = Pixels{};
    if (error.empty()) error = "unreadable PNG";
  }
  return ok;
}

bool decodeJpeg(const unsigned char* data, ssize_t length, Pixels& out, std::string& error)
{
  out = Pixels{};
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  failure.error = &error;
  // The standard handlers go in first, then the two replaced here; the default error_exit would
  // end the process.
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpegFail;
  failure.manager.emit_message = jpegQuiet;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = jpegProgress;
  jpeg_create_decompress(&info);
  // Must follow jpeg_create_decompress, which clears the struct apart from a few fields such as
  // err.
  info.progress = &progress;
  const bool ok = readJpeg(info, failure, data, length, out);
  // Runs after success and failure alike, since readJpeg returns normally even after a jump.
  jpeg_destroy_decompress(&info);
  if (!ok) {
    out = Pixels{};
    if (error.empty()) error = "unreadable JPEG";
  }
  return ok;
}

}  // namespace cocos2d::PictureDecoder

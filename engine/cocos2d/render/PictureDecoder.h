#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace cocos2d {

// Bounds on every encoded picture the engine decodes, read from its header before a pixel is
// decoded, and the PNG and JPEG decoders that write each row once into the final buffer.
namespace PictureDecoder {

constexpr int kMaxSide = 4096;
constexpr size_t kMaxPixelBytes = size_t(kMaxSide) * kMaxSide * 4;

struct Size {
  long long width = 0;
  long long height = 0;
};

// The picture's width and height from its header (PNG, JPEG, WebP, BMP, GIF, TGA), or false when
// the header holds none; guessTga reads bytes without a signature as a TGA header.
bool readSize(const unsigned char* data, ssize_t length, bool guessTga, Size& size);

// Empty when a picture of this size may be decoded, else the reason it is refused.
std::string refusal(const Size& size);

struct Pixels {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // RGBA when true, RGB otherwise; straight alpha
  std::vector<unsigned char> data;
};

bool isPng(const unsigned char* data, ssize_t length);
bool isJpeg(const unsigned char* data, ssize_t length);

// Decode a PNG or a JPEG whose size was checked; false with a reason on any fault of the bytes.
bool decodePng(const unsigned char* data, ssize_t length, Pixels& out, std::string& error);
bool decodeJpeg(const unsigned char* data, ssize_t length, Pixels& out, std::string& error);

}  // namespace PictureDecoder

}  // namespace cocos2d

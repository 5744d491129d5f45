#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace cocos2d::PictureGate {

// Encoded picture formats, told from the bytes alone; TGA has no signature and is tried last.
enum class Kind { PNG, JPEG, WEBP, GIF, BMP, TIFF, PVR, TGA_GUESS };

Kind sniff(const unsigned char* data, ssize_t length);

struct Picture {
  Kind kind = Kind::TGA_GUESS;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;       // RGBA rows when true, RGB otherwise
  bool premultiplied = false;  // only PVR textures come premultiplied
  std::vector<unsigned char> data;
};

// The one way encoded bytes become pixels: the format is sniffed once, its header's size is checked
// against PictureDecoder's limit before a pixel is decoded, and only that format's decoder sees the
// bytes (no loader that guesses the format again). False with the reason in `why`.
[[nodiscard]] bool decode(const unsigned char* data, ssize_t length, Picture& out, std::string& why);

}  // namespace cocos2d::PictureGate

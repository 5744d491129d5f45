#pragma once

#include "cocos2d/render/Image.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The label fixtures: the .fnt files from the test data folder, and their page pictures drawn
// here (white glyph boxes at 0,0 8x16 and 16,0 18x18 on a clear 64x32 page), all in a folder of
// the test's own data directory.
inline std::string labelDataFile(const std::string& name)
{
  namespace fs = std::filesystem;
  static const fs::path folder = [] {
    const fs::path target = fs::path(std::getenv("VORN_DATA_DIR")) / "label-fixtures";
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(fs::path(std::getenv("VORN_TEST_DATA")) / "label")) {
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    const int width = 64;
    const int height = 32;
    std::vector<unsigned char> pixels(width * height * 4, 0);
    auto fill = [&](int x0, int y0, int w, int h) {
      for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
          std::fill_n(&pixels[(y * width + x) * 4], 4, 255);
        }
      }
    };
    fill(0, 0, 8, 16);
    fill(16, 0, 18, 18);
    for (const char* page : {"tiny.png", "tiny_second.png"}) {
      cocos2d::Image image;
      image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8, false);
      image.saveToFile((target / page).string(), false);
    }
    return target;
  }();
  return (folder / name).string();
}

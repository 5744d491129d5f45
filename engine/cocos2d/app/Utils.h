#pragma once

#include "cocos2d/base/Macros.h"

#include <functional>
#include <string>

NS_CC_BEGIN

struct PixelRows;

namespace utils {

// Saves the next rendered frame as a PNG, then calls afterCaptured(succeeded, path) on the
// main thread. A relative filename goes to FileUtils' writable path.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);

// Saves the frame currently in the view's framebuffer (the last rendered one when headless).
bool saveFrameToFile(const std::string& filename);

// Writes RGBA rows as an opaque PNG.
bool savePixelsToPng(const PixelRows& pixels, const std::string& filename);

}  // namespace utils

NS_CC_END

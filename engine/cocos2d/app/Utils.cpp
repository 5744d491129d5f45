/*
 * Turns rendered frames into opaque PNG files. captureScreen leaves a callback with the view that
 * runs with the next frame, while saveFrameToFile reads the framebuffer at once; both end in
 * savePixelsToPng. Without a view, both log the problem and report failure.
 */
#include "cocos2d/app/Utils.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

NS_CC_BEGIN
namespace utils {

namespace {

std::string outputPath(const std::string& filename)
{
  // An absolute path is returned as it is. No separator is added to a relative one, so the
  // writable path has to end in one.
  if (filename.empty() || filename[0] == '/') {
    return filename;
  }
  return FileUtils::getInstance()->getWritablePath() + filename;
}

}  // namespace

bool savePixelsToPng(const PixelRows& pixels, const std::string& filename)
{
  if (pixels.width <= 0 || pixels.height <= 0) {
    log("saving a frame: nothing to save to '%s'", filename.c_str());
    return false;
  }
  // Screenshots are opaque, whatever alpha blending left in the framebuffer.
  std::vector<uint8_t> opaque = pixels.rgba;
  for (size_t alpha = 3; alpha < opaque.size(); alpha += 4) {
    opaque[alpha] = 255;
  }
  // The surface borrows the pixels instead of copying them, so opaque has to outlive it. A row
  // takes width * 4 bytes: 640 pixels give a pitch of 2560.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("saving a frame to %s: %s", filename.c_str(), SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, filename.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) {
    log("saving a frame: cannot write '%s': %s", filename.c_str(), IMG_GetError());
  }
  return saved;
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename)
{
  GLView* view = Director::getInstance()->getOpenGLView();
  const std::string path = outputPath(filename);
  if (!view) {
    log("captureScreen: no view to capture '%s' from", path.c_str());
    if (afterCaptured) {
      afterCaptured(false, path);
    }
    return;
  }
  // Both captures are copies, because the lambda runs after this function has returned.
  view->captureNextFrame([afterCaptured, path](const PixelRows& frame) {
    const bool saved = savePixelsToPng(frame, path);
    if (afterCaptured) {
      afterCaptured(saved, path);
    }
  });
}

bool saveFrameToFile(const std::string& filename)
{
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) {
    log("saveFrameToFile: no view to save '%s' from", filename.c_str());
    return false;
  }
  return savePixelsToPng(view->readPixels(), outputPath(filename));
}

}  // namespace utils
NS_CC_END

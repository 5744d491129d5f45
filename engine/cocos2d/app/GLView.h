#pragma once

#include "cocos2d/app/ResolutionPolicy.h"
#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

NS_CC_BEGIN

class Touch;

struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

// RGBA pixels, rows top-down.
struct PixelRows {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The SDL window with its OpenGL ES 2.0 context, the design resolution and the input it feeds
// to the director. With SDL_VIDEODRIVER=offscreen the window is hidden and drawing is the same.
// All views of a process share one GL context, so programs and textures outlive a view.
class GLView : public Ref {
 public:
  // Custom event carrying SDL_TEXTINPUT and SDL_TEXTEDITING events (the SDL_Event as user data).
  static const char* EVENT_TEXT_INPUT;

  // Default frame 640x1136, scaled down to fit the desktop; headless: 640x1136 or $<prefix>FRAME_SIZE.
  static GLView* create(const std::string& viewName);
  static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
  static GLView* createWithFullScreen(const std::string& viewName);

  static void setGLContextAttrs(GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

  ~GLView() override;

  SDL_Window* getWindow() const { return _window; }
  bool isOpenGLReady() const { return _context != nullptr; }
  bool isHeadless() const { return _headless; }
  void end();
  void swapBuffers();
  // Drops the GL context (everything made in it goes with it) and makes a new one current, as
  // after a lost device; the director's restoreAfterContextLoss makes the game's objects again.
  bool recreateContext();
  // Handles pending window, mouse, touch and key events.
  void pollEvents();
  void handleEvent(const SDL_Event& event);
  bool windowShouldClose() const { return _shouldClose; }
  void setIMEKeyboardState(bool open);

  const Size& getFrameSize() const { return _screenSize; }
  // Resizes the window (and the frame); the design resolution is recomputed.
  void setFrameSize(float width, float height);
  float getFrameZoomFactor() const { return _frameZoomFactor; }
  void setCursorVisible(bool visible);
  float getContentScaleFactor() const { return 1.0f; }
  bool isRetinaDisplay() const { return false; }
  int getRetinaFactor() const { return 1; }

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return _designResolutionSize; }
  ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Rect getVisibleRect() const;
  Rect getSafeAreaRect() const { return getVisibleRect(); }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }
  // The part of the frame the design area covers, in frame pixels (origin bottom left).
  const Rect& getViewPortRect() const { return _viewPortRect; }

  void setViewPortInPoints(float x, float y, float w, float h);
  void setScissorInPoints(float x, float y, float w, float h);
  bool isScissorEnabled() const;
  Rect getScissorRect() const;

  void setViewName(const std::string& name) { _viewName = name; }
  const std::string& getViewName() const { return _viewName; }

  // Frame pixels with a top-left origin; converted to design points and dispatched as EventTouch.
  void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
  void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
  void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
  void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
  std::vector<Touch*> getAllTouches() const;

  // Reads the current framebuffer (offscreen, it keeps the last frame); a rect in design points
  // (at least one pixel), or the whole frame.
  PixelRows readPixels(const Rect& designRect) const;
  PixelRows readPixels() const;
  // Runs once with the frame just rendered, before it is presented.
  void captureNextFrame(std::function<void(const PixelRows&)> callback);

 protected:
  GLView() = default;
  bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);
  bool initWithFullScreen(const std::string& viewName);

 private:
  bool createWindow(int width, int height, bool fullScreen);
  void updateDesignResolutionSize();
  void onFrameResized(int width, int height);
  void handleWindowEvent(const SDL_Event& event);
  void handleMouseEvent(const SDL_Event& event);
  void handleFingerEvent(const SDL_Event& event);
  void handleKeyEvent(const SDL_Event& event);
  // Moves the known touches among ids to the new frame points and returns them.
  std::vector<Touch*> updateTouches(int num, intptr_t ids[], float xs[], float ys[]);
  void finishTouches(bool cancelled, int num, intptr_t ids[], float xs[], float ys[]);
  Vec2 frameToViewPoint(float x, float y) const;
  PixelRows readFramePixels(int x, int y, int width, int height) const;

  static GLContextAttrs s_glContextAttrs;

  std::string _viewName;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _headless = false;
  bool _shouldClose = false;
  bool _mouseDown = false;
  bool _inBackground = false;
  int64_t _activeFinger = -1;
  float _frameZoomFactor = 1.0f;
  Size _screenSize;
  Size _designResolutionSize;
  Size _requestedDesignSize;
  Rect _viewPortRect;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
  std::map<intptr_t, Touch*> _touches;
  std::vector<std::function<void(const PixelRows&)>> _frameCaptures;
};

using GLViewImpl = GLView;

NS_CC_END

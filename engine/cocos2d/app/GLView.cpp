/*
 * Runs an SDL window with an OpenGL ES 2.0 context, fits the game's design area into it, and turns
 * SDL events into engine events. Window pixels divided by the zoom factor give frame units
 * (_screenSize); removing the viewport origin and the scale gives design units. Each size change
 * goes through updateDesignResolutionSize(), whose scale and viewport then serve drawing, touches
 * and pixel reads alike. Input runs from pollEvents() through handleEvent() to the director's
 * dispatcher, with mouse and finger both becoming touch 0. Video must be initialised before the
 * driver can be asked whether the view is headless.
 */
#include "cocos2d/app/GLView.h"

#include "cocos2d/app/AppEvents.h"
#include "cocos2d/app/Application.h"
#include "cocos2d/app/EngineSettings.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/testing/FrameDrawing.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/event/EventTouch.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/render/GL.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

NS_CC_BEGIN

GLContextAttrs GLView::s_glContextAttrs;
const char* GLView::EVENT_TEXT_INPUT = "glview_text_input";

namespace {

// Made with the first window and kept when a view is destroyed; only recreateContext() replaces
// it.
SDL_GLContext s_sharedContext = nullptr;

constexpr float kDefaultFrameWidth = 640.0f;
constexpr float kDefaultFrameHeight = 1136.0f;

bool usingOffscreenDriver()
{
  // SDL names no driver until video is initialised, so calling this before initVideo() gives false
  // even for a headless run.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

bool initVideo()
{
  // Touches and the mouse are told apart by the view itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Application::run() has normally started video already. The hints come before this test so that
  // they are set in that case too.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log("GLView: SDL video init failed: %s", SDL_GetError());
    return false;
  }
  return true;
}

// "WxH" from $<prefix>FRAME_SIZE, else the default frame.
Size headlessFrameSize()
{
  int width = 0;
  int height = 0;
  const std::string value = EngineSettings::environment("FRAME_SIZE");
  // Both numbers must be read and be positive: "800x600" is taken, while "800" fills only width
  // and falls back to the default.
  if (std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    return Size(float(width), float(height));
  }
  if (!value.empty()) {
    log("GLView: ignoring %s='%s' (expected WxH)", EngineSettings::variableName("FRAME_SIZE").c_str(), value.c_str());
  }
  return Size(kDefaultFrameWidth, kDefaultFrameHeight);
}

// The default frame scaled down to about three quarters of the desktop height (450x800 on 1080p).
Size windowedFrameSize()
{
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
    return Size(kDefaultFrameWidth, kDefaultFrameHeight);
  }
  // With 1000 usable pixels this gives 750, which is cut to 700 below, and the width follows as
  // 700 * 640 / 1136, rounded to 394. From about 1515 usable pixels up, the default frame fits
  // whole.
  const float fitHeight = std::min(kDefaultFrameHeight, usable.h * 0.75f);
  if (fitHeight >= kDefaultFrameHeight) {
    return Size(kDefaultFrameWidth, kDefaultFrameHeight);
  }
  // Whole hundreds, but never under 100, so a very low display still gets a window with a real
  // size.
  const float height = std::max(100.0f, std::floor(fitHeight / 100.0f) * 100.0f);
  return Size(std::round(height * kDefaultFrameWidth / kDefaultFrameHeight), height);
}

// Letters, digits and function keys are mapped by their distance from the first of their range, so
// SDLK_c becomes KEY_A + 2. This needs the KeyCode values of each range to be consecutive and in
// the same order as SDL's. Keys found nowhere give KEY_NONE, which handleKeyEvent() drops.
EventKeyboard::KeyCode keyCodeFor(SDL_Keycode key)
{
  using KeyCode = EventKeyboard::KeyCode;
  if (key >= SDLK_a && key <= SDLK_z) {
    return KeyCode(int(KeyCode::KEY_A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return KeyCode(int(KeyCode::KEY_0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return KeyCode(int(KeyCode::KEY_F1) + (key - SDLK_F1));
  }
  static const std::unordered_map<SDL_Keycode, KeyCode> named = {
      {SDLK_ESCAPE, KeyCode::KEY_ESCAPE},
      {SDLK_AC_BACK, KeyCode::KEY_ESCAPE},
      {SDLK_BACKSPACE, KeyCode::KEY_BACKSPACE},
      {SDLK_TAB, KeyCode::KEY_TAB},
      {SDLK_RETURN, KeyCode::KEY_ENTER},
      {SDLK_KP_ENTER, KeyCode::KEY_KP_ENTER},
      {SDLK_SPACE, KeyCode::KEY_SPACE},
      {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},
      {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW},
      {SDLK_UP, KeyCode::KEY_UP_ARROW},
      {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},
      {SDLK_LSHIFT, KeyCode::KEY_LEFT_SHIFT},
      {SDLK_RSHIFT, KeyCode::KEY_RIGHT_SHIFT},
      {SDLK_LCTRL, KeyCode::KEY_LEFT_CTRL},
      {SDLK_RCTRL, KeyCode::KEY_RIGHT_CTRL},
      {SDLK_LALT, KeyCode::KEY_LEFT_ALT},
      {SDLK_RALT, KeyCode::KEY_RIGHT_ALT},
      {SDLK_DELETE, KeyCode::KEY_DELETE},
      {SDLK_INSERT, KeyCode::KEY_INSERT},
      {SDLK_HOME, KeyCode::KEY_HOME},
      {SDLK_END, KeyCode::KEY_END},
      {SDLK_PAGEUP, KeyCode::KEY_PG_UP},
      {SDLK_PAGEDOWN, KeyCode::KEY_PG_DOWN},
      {SDLK_PAUSE, KeyCode::KEY_PAUSE},
      {SDLK_MENU, KeyCode::KEY_MENU},
      {SDLK_MINUS, KeyCode::KEY_MINUS},
      {SDLK_EQUALS, KeyCode::KEY_EQUAL},
      {SDLK_COMMA, KeyCode::KEY_COMMA},
      {SDLK_PERIOD, KeyCode::KEY_PERIOD},
      {SDLK_SLASH, KeyCode::KEY_SLASH},
  };
  auto found = named.find(key);
  return found == named.end() ? KeyCode::KEY_NONE : found->second;
}

void notifyBackground(bool& inBackground, bool enter)
{
  Application* application = Application::getInstance();
  // Several SDL events can report the same change, such as a window that is minimised and then
  // hidden; only the first gets through.
  if (inBackground == enter) {
    return;
  }
  // Set before anything is sent, so a repeated report that arrives during the callbacks is already
  // seen as a duplicate.
  inBackground = enter;
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  if (enter) {
    dispatcher->dispatchCustomEvent(AppEvents::kWillResignActive);
  }
  // Without an Application the custom events are still sent.
  if (application) {
    if (enter) {
      application->applicationDidEnterBackground();
    } else {
      application->applicationWillEnterForeground();
    }
  }
  if (!enter) {
    dispatcher->dispatchCustomEvent(AppEvents::kDidBecomeActive);
  }
}

}  // namespace

void GLView::setGLContextAttrs(GLContextAttrs& attrs)
{
  // Read by createWindow() when it sets up a window, so a change made later does not alter a
  // window or context that exists.
  s_glContextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
  return s_glContextAttrs;
}

GLView* GLView::create(const std::string& viewName)
{
  // Needed here although initWithRect() calls it again: the choice of frame size below depends on
  // the driver in use.
  if (!initVideo()) {
    return nullptr;
  }
  const Size frame = usingOffscreenDriver() ? headlessFrameSize() : windowedFrameSize();
  return createWithRect(viewName, Rect(0, 0, frame.width, frame.height));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GLView(), [&](GLView* object) { return object->initWithRect(viewName, rect, frameZoomFactor); });
}

GLView* GLView::createWithFullScreen(const std::string& viewName)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GLView(), [&](GLView* object) { return object->initWithFullScreen(viewName); });
}

// Only the size of rect counts, since the window is centred whatever the origin. The zoom scales
// the window and not the frame: 640x1136 at zoom 0.5 opens a 320x568 window while _screenSize
// stays 640x1136. A zoom of zero or less becomes 1.
bool GLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor)
{
  _viewName = viewName;
  _frameZoomFactor = frameZoomFactor > 0 ? frameZoomFactor : 1.0f;
  _screenSize = rect.size;
  return initVideo() &&
         createWindow(int(std::lround(rect.size.width * _frameZoomFactor)),
                      int(std::lround(rect.size.height * _frameZoomFactor)), false);
}

bool GLView::initWithFullScreen(const std::string& viewName)
{
  _viewName = viewName;
  SDL_DisplayMode mode;
  if (!initVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    return false;
  }
  _screenSize = Size(float(mode.w), float(mode.h));
  return createWindow(mode.w, mode.h, true);
}

bool GLView::createWindow(int width, int height, bool fullScreen)
{
  _headless = usingOffscreenDriver();
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, s_glContextAttrs.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, s_glContextAttrs.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, s_glContextAttrs.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, s_glContextAttrs.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s_glContextAttrs.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, s_glContextAttrs.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= _headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  _window = SDL_CreateWindow(_viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!_window) {
    log("GLView: cannot create a %dx%d window: %s", width, height, SDL_GetError());
    return false;
  }
  // One context serves every view of the process, so programs and textures outlive a view.
  // The extra library reference keeps SDL from unloading GL (and the context) with the last window.
  if (!s_sharedContext && SDL_GL_LoadLibrary(nullptr) == 0) {
    s_sharedContext = SDL_GL_CreateContext(_window);
  }
  // A later view skips the creation above and only binds the existing context to its own window.
  // On failure the window is destroyed and the pointer cleared, so the destructor does not destroy
  // it again.
  if (!s_sharedContext || SDL_GL_MakeCurrent(_window, s_sharedContext) != 0) {
    log("GLView: cannot use an OpenGL ES 2.0 context: %s", SDL_GetError());
    SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
  }
  _context = s_sharedContext;
  // The interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
  // Headless views do not wait for a display refresh.
  SDL_GL_SetSwapInterval(_headless ? 0 : 1);
  return true;
}

// Replaces the shared context after the device was reset. The new one holds none of the old GL
// objects, so the caller has the director restore them when this returns true. If creation fails,
// both context pointers are left null.
bool GLView::recreateContext()
{
  if (!_window || !_context) {
    return false;
  }
  // The old context is unbound first, so that it is not current when it is deleted.
  SDL_GL_MakeCurrent(_window, nullptr);
  SDL_GL_DeleteContext(_context);
  _context = s_sharedContext = SDL_GL_CreateContext(_window);
  if (!_context || SDL_GL_MakeCurrent(_window, _context) != 0) {
    log("GLView: cannot make a new OpenGL ES 2.0 context: %s", SDL_GetError());
    return false;
  }
  SDL_GL_SetSwapInterval(_headless ? 0 : 1);
  return true;
}

GLView::~GLView()
{
  // Touches still down hold the reference taken in handleTouchesBegin(), and no end event will
  // come to release it.
  for (auto& entry : _touches) {
    entry.second->release();
  }
  if (_window) {
    SDL_DestroyWindow(_window);
  }
}

// Only marks the view as closing and hides it. The window lives until the destructor, so calls
// made during the rest of the frame still find it.
void GLView::end()
{
  _shouldClose = true;
  if (_window) {
    SDL_HideWindow(_window);
  }
}

void GLView::swapBuffers()
{
  if (!_window) {
    return;
  }
  // Captures are read before the swap, because the content of the back buffer is undefined after
  // it.
  if (!_frameCaptures.empty()) {
    // The list is moved out before the callbacks run, so one that calls captureNextFrame() again
    // is queued for the following frame and does not disturb this loop. The clear() is needed
    // because a moved-from vector has no guaranteed content.
    auto captures = std::move(_frameCaptures);
    _frameCaptures.clear();
    const PixelRows frame = readPixels();
    for (auto& capture : captures) {
      capture(frame);
    }
  }
  SDL_GL_SwapWindow(_window);
  if (_headless) {
    // An offscreen swap presents nothing and flushes nothing: finish the frame as a real
    // swap would, so queued frames do not pile up in the driver and the frame is paid for.
    glFinish();
  }
}

// The callback runs once, inside the next swapBuffers() that has a window; until then it stays
// queued. Whatever it captures by reference must live that long.
void GLView::captureNextFrame(std::function<void(const PixelRows&)> callback)
{
  _frameCaptures.push_back(std::move(callback));
  frame_drawing::needFrame();
}

void GLView::setIMEKeyboardState(bool open)
{
  // While text input is on, SDL sends the text events that handleEvent() passes on as
  // EVENT_TEXT_INPUT.
  if (open) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void GLView::setCursorVisible(bool visible)
{
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void GLView::setFrameSize(float width, float height)
{
  if (width <= 0 || height <= 0) {
    return;
  }
  const int windowWidth = int(std::lround(width * _frameZoomFactor));
  const int windowHeight = int(std::lround(height * _frameZoomFactor));
  if (_window && _headless) {
    // Offscreen surfaces keep their size: move the context to a new hidden window.
    SDL_Window* old = _window;
    _window = SDL_CreateWindow(_viewName.c_str(), 0, 0, windowWidth, windowHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    // The old window is kept until the context is bound to the new one. If either step fails, the
    // old window is bound again and the frame size stays as it was.
    if (!_window || SDL_GL_MakeCurrent(_window, _context) != 0) {
      log("GLView: cannot resize the offscreen frame to %dx%d: %s", windowWidth, windowHeight, SDL_GetError());
      if (_window) {
        SDL_DestroyWindow(_window);
      }
      _window = old;
      SDL_GL_MakeCurrent(_window, _context);
      return;
    }
    SDL_DestroyWindow(old);
  } else if (_window) {
    SDL_SetWindowSize(_window, windowWidth, windowHeight);
  }
  // The rounded window size is passed on, not the requested one: a width of 333 at zoom 0.5 makes
  // a window of 167, so _screenSize.width becomes 334. For a visible window SDL also reports the
  // resize, and the same calculation runs again with the size it really got.
  onFrameResized(windowWidth, windowHeight);
}

void GLView::onFrameResized(int windowWidth, int windowHeight)
{
  _screenSize = Size(windowWidth / _frameZoomFactor, windowHeight / _frameZoomFactor);
  updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
  if (width <= 0 || height <= 0 || policy == ResolutionPolicy::UNKNOWN) {
    log("GLView: ignoring design resolution %gx%g", width, height);
    return;
  }
  // The request is kept apart from _designResolutionSize, because the fixed policies change one
  // side of the latter. Each resize starts again from the request, so such changes do not add up.
  _requestedDesignSize = Size(width, height);
  _resolutionPolicy = policy;
  updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize()
{
  // Nothing is calculated until both the frame and the design size are known, which also keeps the
  // divisions below from dividing by zero.
  if (_screenSize.width <= 0 || _screenSize.height <= 0 || _requestedDesignSize.width <= 0 ||
      _requestedDesignSize.height <= 0) {
    return;
  }
  _designResolutionSize = _requestedDesignSize;
  _scaleX = _screenSize.width / _designResolutionSize.width;
  _scaleY = _screenSize.height / _designResolutionSize.height;
  // Example for the cases below: a frame of 800x1000 and a design of 400x400 start with scales of
  // 2 and 2.5.
  switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
      // The larger scale, 2.5, fills the frame. The viewport is 1000x1000 at x -100, so the
      // design's left and right edges are cut off.
      _scaleX = _scaleY = std::max(_scaleX, _scaleY);
      break;
    case ResolutionPolicy::SHOW_ALL:
      // The smaller scale, 2, shows the whole design. The viewport is 800x800 at y 100, which
      // leaves bars of 100 above and below.
      _scaleX = _scaleY = std::min(_scaleX, _scaleY);
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      _scaleX = _scaleY;
      // The height stays 400 at scale 2.5 and the width becomes 800 / 2.5 = 320. Rounding up makes
      // the design cover the frame, at the cost of a viewport that may be slightly wider than it.
      _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
      break;
    case ResolutionPolicy::FIXED_WIDTH:
      _scaleY = _scaleX;
      // The same for the other side: at scale 2 the height becomes 1000 / 2 = 500.
      _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
      break;
    // Any other policy keeps the two separate scales, so the design is stretched to fill the frame
    // exactly.
    default:
      break;
  }
  const float viewPortWidth = _designResolutionSize.width * _scaleX;
  const float viewPortHeight = _designResolutionSize.height * _scaleY;
  _viewPortRect.setRect((_screenSize.width - viewPortWidth) / 2, (_screenSize.height - viewPortHeight) / 2,
                        viewPortWidth, viewPortHeight);
  Director* director = Director::getInstance();
  // The projection is applied again because the sizes it is based on have changed. A view not yet
  // given to the director skips this.
  if (director->getOpenGLView() == this) {
    director->setProjection(director->getProjection());
  }
}

Size GLView::getVisibleSize() const
{
  // Only NO_BORDER hides part of the design. In the example above, 800 / 2.5 by 1000 / 2.5 leaves
  // 320x400 visible.
  if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
    return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
  }
  return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const
{
  if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
    // Half of what is cut off lies on each side: (400 - 320) / 2 puts the visible area's left edge
    // at x 40.
    return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
  }
  return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const
{
  const Vec2 origin = getVisibleOrigin();
  const Size size = getVisibleSize();
  return Rect(origin.x, origin.y, size.width, size.height);
}

// Goes from design units to window pixels: scale, shift by the viewport origin, then zoom. In the
// NO_BORDER example x 40 gives 40 * 2.5 - 100 = 0 and a width of 320 gives 800, or 400 at zoom
// 0.5. Width and height take no shift.
void GLView::setViewPortInPoints(float x, float y, float w, float h)
{
  const float zoom = _frameZoomFactor;
  glViewport(GLint(std::lround((x * _scaleX + _viewPortRect.origin.x) * zoom)),
             GLint(std::lround((y * _scaleY + _viewPortRect.origin.y) * zoom)),
             GLsizei(std::lround(w * _scaleX * zoom)), GLsizei(std::lround(h * _scaleY * zoom)));
}

void GLView::setScissorInPoints(float x, float y, float w, float h)
{
  const float zoom = _frameZoomFactor;
  glScissor(GLint(std::lround((x * _scaleX + _viewPortRect.origin.x) * zoom)),
            GLint(std::lround((y * _scaleY + _viewPortRect.origin.y) * zoom)),
            GLsizei(std::lround(w * _scaleX * zoom)), GLsizei(std::lround(h * _scaleY * zoom)));
}

bool GLView::isScissorEnabled() const
{
  return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Reverses setScissorInPoints() from the box GL holds. That box is in whole pixels, so the result
// can differ by a fraction from the values that were set.
Rect GLView::getScissorRect() const
{
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  const float zoom = _frameZoomFactor;
  const float x = (box[0] / zoom - _viewPortRect.origin.x) / _scaleX;
  const float y = (box[1] / zoom - _viewPortRect.origin.y) / _scaleY;
  return Rect(x, y, box[2] / zoom / _scaleX, box[3] / zoom / _scaleY);
}

void GLView::pollEvents()
{
  SDL_Event event;
  // Empties the queue. Application calls this after the main loop, so input takes effect from the
  // next frame on.
  while (SDL_PollEvent(&event)) {
    handleEvent(event);
  }
}

void GLView::handleEvent(const SDL_Event& event)
{
  switch (event.type) {
    case SDL_QUIT:
      _shouldClose = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      notifyBackground(_inBackground, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      notifyBackground(_inBackground, false);
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event);
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The device and every GL object with it are gone.
      if (recreateContext()) {
        Director::getInstance()->restoreAfterContextLoss();
      }
      break;
    case SDL_AUDIODEVICEREMOVED:
    case SDL_AUDIODEVICEADDED:
      // Output devices only; SDL announces those present at start as added, which ends nothing.
      if (!event.adevice.iscapture) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            event.type == SDL_AUDIODEVICEREMOVED ? AppEvents::kAudioInterruptionBegan : AppEvents::kAudioInterruptionEnded);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      handleMouseEvent(event);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFingerEvent(event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKeyEvent(event);
      break;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      // The listener gets a pointer to the event on pollEvents()'s stack, which the next poll
      // overwrites, so text to be kept must be copied.
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_TEXT_INPUT,
                                                                         const_cast<SDL_Event*>(&event));
      break;
    default:
      break;
  }
}

void GLView::handleWindowEvent(const SDL_Event& event)
{
  // Events still queued for a window that setFrameSize() has replaced, or meant for another
  // window, carry a different ID and are ignored.
  if (!_window || event.window.windowID != SDL_GetWindowID(_window)) {
    return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      _shouldClose = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      onFrameResized(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      notifyBackground(_inBackground, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      notifyBackground(_inBackground, false);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      // The offscreen window is hidden from the start; only real windows go to the background.
      if (!_headless) {
        notifyBackground(_inBackground, true);
      }
      break;
    case SDL_WINDOWEVENT_SHOWN:
      if (!_headless) {
        notifyBackground(_inBackground, false);
      }
      break;
    default:
      break;
  }
}

void GLView::handleMouseEvent(const SDL_Event& event)
{
  // Mouse events that SDL makes from touches are dropped, since the finger events already cover
  // them.
  if ((event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) {
    return;
  }
  intptr_t id = 0;
  if (event.type == SDL_MOUSEMOTION) {
    // Movement counts only while the left button is held, as a touch has no hover.
    if (!_mouseDown) {
      return;
    }
    float x = event.motion.x / _frameZoomFactor;
    float y = event.motion.y / _frameZoomFactor;
    handleTouchesMove(1, &id, &x, &y);
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) {
    return;
  }
  float x = event.button.x / _frameZoomFactor;
  float y = event.button.y / _frameZoomFactor;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // A release without a press, or a second press, changes nothing and is dropped, so begin and end
  // stay paired.
  if (down == _mouseDown) {
    return;
  }
  _mouseDown = down;
  if (down) {
    handleTouchesBegin(1, &id, &x, &y);
  } else {
    handleTouchesEnd(1, &id, &x, &y);
  }
}

void GLView::handleFingerEvent(const SDL_Event& event)
{
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // Fingers report normalized window coordinates; only the first finger down is followed.
  float x = finger.x * _screenSize.width;
  // _screenSize is already free of the zoom, so unlike mouse positions these are not divided by
  // it: 0.5 on a frame 640 wide gives 320.
  float y = finger.y * _screenSize.height;
  intptr_t id = 0;
  if (event.type == SDL_FINGERDOWN) {
    // Finger and mouse share touch id 0, so a finger is refused while the button is down. A
    // negative _activeFinger means that no finger is followed.
    if (_activeFinger >= 0 || _mouseDown) {
      return;
    }
    _activeFinger = finger.fingerId;
    handleTouchesBegin(1, &id, &x, &y);
    return;
  }
  if (finger.fingerId != _activeFinger) {
    return;
  }
  if (event.type == SDL_FINGERMOTION) {
    handleTouchesMove(1, &id, &x, &y);
  } else {
    _activeFinger = -1;
    handleTouchesEnd(1, &id, &x, &y);
  }
}

void GLView::handleKeyEvent(const SDL_Event& event)
{
  // Repeats are dropped, so a held key gives one press and one release.
  if (event.key.repeat) {
    return;
  }
  const EventKeyboard::KeyCode code = keyCodeFor(event.key.keysym.sym);
  if (code == EventKeyboard::KeyCode::KEY_NONE) {
    return;
  }
  EventKeyboard keyEvent(code, event.type == SDL_KEYDOWN);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&keyEvent);
}

namespace {

void dispatchTouchEvent(EventTouch::EventCode code, const std::vector<Touch*>& touches)
{
  // Ids that were all unknown or already down leave nothing to report, and no event is sent.
  if (touches.empty()) {
    return;
  }
  EventTouch event;
  event.setEventCode(code);
  event.setTouches(touches);
  Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace

// Undoes the viewport shift and the scale: with NO_BORDER as above, x 0 gives (0 + 100) / 2.5 =
// 40. y is not flipped, so it still counts downwards as SDL's does.
Vec2 GLView::frameToViewPoint(float x, float y) const
{
  return Vec2((x - _viewPortRect.origin.x) / _scaleX, (y - _viewPortRect.origin.y) / _scaleY);
}

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[])
{
  std::vector<Touch*> began;
  for (int i = 0; i < num; ++i) {
    // An id that is already down keeps its Touch; overwriting the entry would lose the reference
    // it holds.
    if (_touches.count(ids[i])) {
      continue;
    }
    auto* touch = new Touch();
    const Vec2 point = frameToViewPoint(xs[i], ys[i]);
    touch->setTouchInfo(int(ids[i]), point.x, point.y);
    // The map keeps the reference that comes with new, until finishTouches() or the destructor
    // releases it. The vector and the event only borrow the pointer.
    _touches[ids[i]] = touch;
    began.push_back(touch);
  }
  dispatchTouchEvent(EventTouch::EventCode::BEGAN, began);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[])
{
  dispatchTouchEvent(EventTouch::EventCode::MOVED, updateTouches(num, ids, xs, ys));
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[])
{
  finishTouches(false, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[])
{
  finishTouches(true, num, ids, xs, ys);
}

std::vector<Touch*> GLView::updateTouches(int num, intptr_t ids[], float xs[], float ys[])
{
  std::vector<Touch*> touches;
  for (int i = 0; i < num; ++i) {
    auto found = _touches.find(ids[i]);
    // A move or end for an id that never began, or has already ended, is skipped.
    if (found == _touches.end()) {
      continue;
    }
    const Vec2 point = frameToViewPoint(xs[i], ys[i]);
    // The same Touch object is updated throughout, so listeners can recognise a touch by its
    // pointer.
    found->second->setTouchInfo(int(ids[i]), point.x, point.y);
    touches.push_back(found->second);
  }
  return touches;
}

void GLView::finishTouches(bool cancelled, int num, intptr_t ids[], float xs[], float ys[])
{
  const std::vector<Touch*> touches = updateTouches(num, ids, xs, ys);
  // Sent before the release below, because the event holds plain pointers. During the dispatch
  // getAllTouches() still lists the ending touches.
  dispatchTouchEvent(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, touches);
  for (int i = 0; i < num; ++i) {
    // Looked up again, since listeners may have changed the map, and an id given twice is gone the
    // second time.
    auto found = _touches.find(ids[i]);
    if (found != _touches.end()) {
      found->second->release();
      _touches.erase(found);
    }
  }
}

// The pointers are borrowed: a caller that keeps one past the end of its touch must retain it.
std::vector<Touch*> GLView::getAllTouches() const
{
  std::vector<Touch*> touches;
  for (const auto& entry : _touches) {
    touches.push_back(entry.second);
  }
  return touches;
}

PixelRows GLView::readFramePixels(int x, int y, int width, int height) const
{
  // Pending drawing is done first, so that the pixels read belong to the current frame.
  if (Director::getInstance()->getOpenGLView() == this) frame_drawing::drawPendingFrame();
  PixelRows rows;
  int drawableWidth = 0;
  int drawableHeight = 0;
  if (_window) {
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
  }
  // Both edges are clamped, not the width alone: x -10 with width 50 reads from 0 to 40. An area
  // wholly outside, or a view without a window, gives 0x0 and no pixels.
  const int left = std::clamp(x, 0, drawableWidth);
  const int bottom = std::clamp(y, 0, drawableHeight);
  rows.width = std::clamp(x + width, 0, drawableWidth) - left;
  rows.height = std::clamp(y + height, 0, drawableHeight) - bottom;
  if (rows.width <= 0 || rows.height <= 0) {
    rows.width = rows.height = 0;
    return rows;
  }
  const size_t stride = size_t(rows.width) * 4;
  std::vector<uint8_t> bottomUp(stride * rows.height);
  // Rows are packed without padding, as the stride above assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, bottom, rows.width, rows.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rows.rgba.resize(bottomUp.size());
  for (int row = 0; row < rows.height; ++row) {
    // GL returns the bottom row first and the result starts at the top: with 3 rows, row 0 is
    // copied from row 2.
    std::memcpy(&rows.rgba[stride * row], &bottomUp[stride * (rows.height - 1 - row)], stride);
  }
  return rows;
}

PixelRows GLView::readPixels() const
{
  int width = 0;
  int height = 0;
  if (_window) {
    SDL_GL_GetDrawableSize(_window, &width, &height);
  }
  return readFramePixels(0, 0, width, height);
}

PixelRows GLView::readPixels(const Rect& designRect) const
{
  const float zoom = _frameZoomFactor;
  const float left = (designRect.origin.x * _scaleX + _viewPortRect.origin.x) * zoom;
  const float bottom = (designRect.origin.y * _scaleY + _viewPortRect.origin.y) * zoom;
  const float right = left + designRect.size.width * _scaleX * zoom;
  const float top = bottom + designRect.size.height * _scaleY * zoom;
  // Edges are rounded outwards so that partly covered pixels are included: 10.4 to 12.2 reads 3
  // pixels from 10.
  const int x = int(std::floor(left));
  const int y = int(std::floor(bottom));
  // An empty rect still asks for one pixel, which makes it usable for sampling a point;
  // readFramePixels() can still return nothing if that pixel is outside the frame.
  return readFramePixels(x, y, std::max(1, int(std::ceil(right)) - x), std::max(1, int(std::ceil(top)) - y));
}

NS_CC_END

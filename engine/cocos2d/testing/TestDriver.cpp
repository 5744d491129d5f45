/*
 * Drives the engine from test code without a visible window. The constructor captures log output,
 * creates an offscreen view and installs it in the Director; the destructor undoes this. In
 * between, a test runs a scene, injects input and advances time itself through step(), since no
 * frame runs unless asked for. Node look-ups and screen checks work on the Director's running
 * scene. Captured log lines are shared with whichever thread logs, so a mutex guards them.
 */
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d/testing/InputInjection.h"
#include "cocos2d/testing/LogGuard.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/app/Utils.h"
#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/scene/Scene.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

NS_CC_BEGIN
namespace testing {

namespace {

// Pre-order walk: a node is tested before its children, and the first match ends the search. A
// null root gives nullptr, which covers look-ups made while no scene runs.
Node* findDepthFirst(Node* node, const std::function<bool(Node*)>& matches)
{
  if (!node) {
    return nullptr;
  }
  if (matches(node)) {
    return node;
  }
  for (Node* child : node->getChildren()) {
    if (Node* found = findDepthFirst(child, matches)) {
      return found;
    }
  }
  return nullptr;
}

// Set while the screen check runs: its own look-ups (the fallback frame) are no line of the game's.
thread_local bool t_checkingScreen = false;

}  // namespace

TestDriver::TestDriver(const Size& frameSize, const Size& designSize, ResolutionPolicy policy)
{
  // Installed before the view is created, so lines logged during its creation are captured too.
  setLogSink([this](const std::string& line) {
    if (t_checkingScreen) {
      return;
    }
    {
      std::lock_guard<std::mutex> lock(_logMutex);
      _logLines.push_back(line);
    }
    // Called after the lock's scope has closed: the mutex is not recursive, so a line logged from
    // inside the check would otherwise block on re-entering this sink.
    LogGuard::check(line);
  });
  // SDL reads this variable when its video subsystem starts, so it has to be set before the view
  // is created.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  _view = GLView::createWithRect("test", Rect(0, 0, frameSize.width, frameSize.height));
  CCASSERT(_view, "TestDriver needs an offscreen GL context");
  if (!_view) {
    return;
  }
  // Keeps the view alive for the driver's lifetime; the destructor releases it.
  _view->retain();
  _view->setDesignResolutionSize(designSize.width, designSize.height, policy);
  // Textures, frames and fonts loaded before this driver's context existed are of no use in it.
  Director::getInstance()->reset();
  Director::getInstance()->setOpenGLView(_view);
}

TestDriver::~TestDriver()
{
  experimental::AudioEngine::end();
  Director* director = Director::getInstance();
  // The reset comes while the view is still installed and retained; only then is the view detached
  // and released.
  director->reset();
  director->setOpenGLView(nullptr);
  CC_SAFE_RELEASE(_view);
  // The sink captures this, so it must go before the members are destroyed. Clearing it last still
  // records what the teardown logs.
  setLogSink(nullptr);
}

void TestDriver::runWithScene(Scene* scene)
{
  Director* director = Director::getInstance();
  if (director->getRunningScene()) {
    director->replaceScene(scene);
  } else {
    director->runWithScene(scene);
  }
  step(1, 0.0f);
}

void TestDriver::step(int frames, float dt)
{
  for (int frame = 0; frame < frames; ++frame) {
    if (_view) {
      // Events are polled before the main loop, so input already queued is handled ahead of this
      // frame's update.
      _view->pollEvents();
    }
    Director::getInstance()->mainLoop(dt);
  }
}

Vec2 TestDriver::designToFrame(const Vec2& designPoint) const
{
  return testing::designToFrame(*_view, designPoint);
}

void TestDriver::sendTouch(TouchPhase phase, const Vec2& designPoint)
{
  injectTouch(_view, phase, designPoint);
}

void TestDriver::touchDown(const Vec2& designPoint)
{
  sendTouch(TouchPhase::Down, designPoint);
}

void TestDriver::touchMove(const Vec2& designPoint)
{
  sendTouch(TouchPhase::Move, designPoint);
}

void TestDriver::touchUp(const Vec2& designPoint)
{
  sendTouch(TouchPhase::Up, designPoint);
}

void TestDriver::tap(const Vec2& designPoint)
{
  touchDown(designPoint);
  step();
  // No frame follows the release; call step() afterwards to see effects that need an update or a
  // redraw.
  touchUp(designPoint);
}

void TestDriver::pressKey(EventKeyboard::KeyCode code)
{
  injectKey(code);
}

Node* TestDriver::findNode(const std::string& name) const
{
  return findDepthFirst(Director::getInstance()->getRunningScene(),
                        [&](Node* node) { return node->getName() == name; });
}

Node* TestDriver::findNodeWhere(const std::function<bool(Node*)>& matches) const
{
  return findDepthFirst(Director::getInstance()->getRunningScene(), matches);
}

Node* TestDriver::findNode(int tag) const
{
  return findDepthFirst(Director::getInstance()->getRunningScene(),
                        [&](Node* node) { return node->getTag() == tag; });
}

Color4B TestDriver::readPixel(const Vec2& designPoint) const
{
  if (!_view) {
    return Color4B(0, 0, 0, 0);
  }
  const PixelRows pixel = _view->readPixels(Rect(designPoint.x, designPoint.y, 0, 0));
  // Four bytes make one RGBA pixel. A shorter result gives transparent black, the same value as
  // when there is no view.
  if (pixel.rgba.size() < 4) {
    return Color4B(0, 0, 0, 0);
  }
  return Color4B(pixel.rgba[0], pixel.rgba[1], pixel.rgba[2], pixel.rgba[3]);
}

bool TestDriver::saveFrame(const std::string& pngPath) const
{
  Director* director = Director::getInstance();
  if (!director->isDrawingEnabled()) director->redraw();
  // A fresh build has no output folders yet.
  const std::filesystem::path folder = std::filesystem::path(pngPath).parent_path();
  std::error_code ignored;
  // A bare name such as "shot.png" has an empty parent and needs no folder. A creation error is
  // not reported here; the result is that of saveFrameToFile alone.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  return utils::saveFrameToFile(pngPath);
}

std::vector<std::string> TestDriver::checkScreen(const ScreenCheck::Expect& expect) const
{
  const std::vector<std::string> lines = logLines();
  // The flag is per thread, so lines that other threads log during the check are still recorded.
  // The log was copied beforehand, and the check works on that copy.
  t_checkingScreen = true;
  std::vector<std::string> faults = _screenCheck.run(lines, expect);
  t_checkingScreen = false;
  return faults;
}

std::vector<std::string> TestDriver::logLines() const
{
  // Returns a copy made under the lock, so the caller can walk it while logging goes on.
  std::lock_guard<std::mutex> lock(_logMutex);
  return _logLines;
}

void TestDriver::clearLog()
{
  std::lock_guard<std::mutex> lock(_logMutex);
  _logLines.clear();
}

bool TestDriver::logContains(const std::string& text) const
{
  std::lock_guard<std::mutex> lock(_logMutex);
  for (const auto& line : _logLines) {
    // Each line is searched on its own, so text that spans two log lines is not found.
    if (line.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace testing
NS_CC_END

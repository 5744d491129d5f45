/*
 * Runs the game one frame at a time. mainLoop(dt) settles the time step and calls drawScene(),
 * which updates the scheduler, performs a pending scene switch and visits the scene; then the
 * autorelease pool drains and unused textures go. Scene requests change the stack and set
 * _nextScene, while the running scene is exchanged between update and visit. end() likewise raises
 * a flag for the next mainLoop. The frame pacing state is shared by drawScene(), render() and the
 * frame_drawing functions.
 */
#include "cocos2d/base/Director.h"

#include "cocos2d/action/ActionManager.h"
#include "cocos2d/app/Application.h"
#include "cocos2d/app/GLView.h"
#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/testing/FrameDrawing.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/SystemFontRenderer.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

NS_CC_BEGIN

namespace {

// Frames after a release of unused textures until the freed heap is given back again (0: none
// due); the director is the process's one.
constexpr int kHeapSettleFrames = 60;
int s_framesToHeapReturn = 0;

}  // namespace

const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_GL_CONTEXT_RECREATED = "director_gl_context_recreated";

namespace {
Director* s_sharedDirector = nullptr;
}

Director* Director::getInstance()
{
  if (!s_sharedDirector) {
    // The pointer is stored before init() runs, so a getInstance() call made while the managers
    // are built returns this object instead of starting a second one.
    s_sharedDirector = new Director();
    s_sharedDirector->init();
  }
  return s_sharedDirector;
}

void Director::destroyInstance()
{
  Director* director = s_sharedDirector;
  if (!director) {
    return;
  }
  // The reset runs while the director is still the shared instance, so teardown code that calls
  // getInstance() reaches this one and does not create another.
  director->reset();
  s_sharedDirector = nullptr;
  director->release();
}

Director::Director() = default;

bool Director::init()
{
  _scheduler = new Scheduler();
  _actionManager = new ActionManager();
  // Actions get their time from this scheduled update, so whatever clears the scheduler must
  // register the action manager again, as reset() does.
  _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
  _eventDispatcher = new EventDispatcher();
  _eventDispatcher->setEnabled(true);
  _renderer = new Renderer();
  _textureCache = new TextureCache();
  resetMatrixStack();
  _lastUpdate = std::chrono::steady_clock::now();
  return true;
}

Director::~Director()
{
  // Nodes go first, while the managers their destructors may use still exist. The scheduler is
  // emptied before the action manager it updates is released.
  CC_SAFE_RELEASE_NULL(_notificationNode);
  CC_SAFE_RELEASE_NULL(_runningScene);
  _scenesStack.clear();
  CC_SAFE_RELEASE_NULL(_textureCache);
  delete _renderer;
  _renderer = nullptr;
  CC_SAFE_RELEASE_NULL(_openGLView);
  if (_scheduler) {
    _scheduler->unscheduleAll();
  }
  CC_SAFE_RELEASE_NULL(_actionManager);
  CC_SAFE_RELEASE_NULL(_scheduler);
  CC_SAFE_RELEASE_NULL(_eventDispatcher);
}

// Scenes

void Director::runWithScene(Scene* scene)
{
  if (!scene) {
    log("Director::runWithScene: scene is null");
    return;
  }
  if (_runningScene || !_scenesStack.empty()) {
    log("Director::runWithScene: a scene is already present; use replaceScene");
    return;
  }
  pushScene(scene);
  startAnimation();
}

void Director::replaceScene(Scene* scene)
{
  if (!scene) {
    log("Director::replaceScene: scene is null");
    return;
  }
  if (_scenesStack.empty()) {
    runWithScene(scene);
    return;
  }
  // Asking again for the scene already pending must not go on to the cleanup below, which would
  // tear down the scene about to enter.
  if (scene == _nextScene) {
    return;
  }
  // A switch still pending is dropped.
  if (_nextScene) {
    if (_nextScene->isRunning()) {
      _nextScene->onExit();
    }
    _nextScene->cleanup();
    _nextScene = nullptr;
  }
  _sendCleanupToScene = true;
  _scenesStack.replace(_scenesStack.size() - 1, scene);
  _nextScene = scene;
}

void Director::pushScene(Scene* scene)
{
  if (!scene) {
    log("Director::pushScene: scene is null");
    return;
  }
  // The covered scene stays on the stack and may come back, so it exits without cleanup.
  _sendCleanupToScene = false;
  _scenesStack.pushBack(scene);
  _nextScene = scene;
}

void Director::popScene()
{
  if (_scenesStack.empty()) {
    log("Director::popScene: no scene to pop");
    return;
  }
  // If the popped scene is the running one, the reference behind _runningScene keeps it alive
  // until exitRunningScene().
  _scenesStack.popBack();
  if (_scenesStack.empty()) {
    end();
    return;
  }
  _sendCleanupToScene = true;
  _nextScene = _scenesStack.back();
}

void Director::popToRootScene()
{
  popToSceneStackLevel(1);
}

// Level 0 ends the game and a level at or above the stack size does nothing. With A, B, C, D
// stacked, D running and level 2, D is popped but left to exit at the switch, C is cleaned up and
// popped here, and B becomes the next scene.
void Director::popToSceneStackLevel(int level)
{
  ssize_t count = _scenesStack.size();
  if (level == 0) {
    end();
    return;
  }
  if (level >= count) {
    return;
  }
  if (_scenesStack.back() == _runningScene) {
    _scenesStack.popBack();
    --count;
  }
  while (count > level) {
    Scene* current = _scenesStack.back();
    if (current->isRunning()) {
      current->onExit();
    }
    current->cleanup();
    _scenesStack.popBack();
    --count;
  }
  _nextScene = _scenesStack.back();
  _sendCleanupToScene = true;
}

// The old scene has exited completely before the new one enters. The director holds its own
// reference to the running scene, apart from the stack's, so popping or replacing it in mid-frame
// does not delete it.
void Director::setNextScene()
{
  if (_runningScene) {
    exitRunningScene(_sendCleanupToScene);
  }
  _runningScene = _nextScene;
  _runningScene->retain();
  // Cleared before onEnter(), so a scene that asks for another scene while entering leaves a
  // request that the next frame picks up.
  _nextScene = nullptr;
  _runningScene->onEnter();
  _runningScene->onEnterTransitionDidFinish();
}

void Director::exitRunningScene(bool cleanup)
{
  _runningScene->onExitTransitionDidStart();
  _runningScene->onExit();
  if (cleanup) {
    _runningScene->cleanup();
  }
  // The field is emptied before the release, so a destructor that asks for the running scene gets
  // null and not the dying object.
  Scene* scene = _runningScene;
  _runningScene = nullptr;
  // A scene that leaves the stack takes its textures along once the frame is over.
  _releaseUnusedTextures = _releaseUnusedTextures || !_scenesStack.contains(scene);
  scene->release();
}

// The node belongs to no scene, so the director itself sends it the enter, exit and cleanup calls
// a scene would pass on. Null just removes the current node.
void Director::setNotificationNode(Node* node)
{
  if (node == _notificationNode) {
    return;
  }
  if (_notificationNode) {
    _notificationNode->onExitTransitionDidStart();
    _notificationNode->onExit();
    _notificationNode->cleanup();
    _notificationNode->release();
  }
  _notificationNode = node;
  if (node) {
    node->retain();
    node->onEnter();
    node->onEnterTransitionDidFinish();
  }
}

// Frames

void Director::mainLoop()
{
  const auto now = std::chrono::steady_clock::now();
  mainLoop(std::chrono::duration<float>(now - _lastUpdate).count());
}

void Director::mainLoop(float dt)
{
  // Checked before _invalid, so end() also takes effect while the animation is stopped.
  if (_purgeDirectorInNextLoop) {
    _purgeDirectorInNextLoop = false;
    purgeDirector();
    return;
  }
  if (_invalid) {
    return;
  }
  // Taken before the frame's work, so the time this frame costs is part of the next measured step.
  _lastUpdate = std::chrono::steady_clock::now();
  if (_nextDeltaTimeZero) {
    _deltaTime = 0.0f;
    _nextDeltaTimeZero = false;
  } else {
    _deltaTime = std::max(0.0f, dt);
  }
  _secondsPerFrame = _deltaTime;
  // Taken from this one frame, not averaged: a step of 0.02 gives 50, and a zero step gives 0
  // instead of a division by zero.
  _frameRate = _deltaTime > 0.0f ? 1.0f / _deltaTime : 0.0f;
  drawScene();
  // Drained after the visit, so objects autoreleased during the update live through the frame, and
  // before the texture release, so textures held by those objects alone count as unused.
  PoolManager::getInstance()->getCurrentPool()->clear();
  if (_releaseUnusedTextures) {
    _releaseUnusedTextures = false;
    // The frame cache goes first, so that a texture reference it gives up no longer counts when
    // the texture cache looks for unused ones.
    SpriteFrameCache::getInstance()->releaseUnusedTextures();
    _textureCache->removeUnusedTextures();
    returnFreedHeap();
    // What the new scene's loading frees comes after; once it has settled that goes back too.
    s_framesToHeapReturn = kHeapSettleFrames;
  } else if (s_framesToHeapReturn > 0 && --s_framesToHeapReturn == 0) {
    // Reached 60 frames after the last texture release, since the countdown starts in the frame
    // that follows it. Another release in between starts it again from 60.
    returnFreedHeap();
  }
}

namespace {

struct FrameDrawing {
  int every = 1;
  int undrawn = 0;      // frames visited without drawing since the last render()
  bool needed = false;  // the next frame is drawn
  bool pending = false;  // the last frame went undrawn
};
FrameDrawing frames;

// With every = 3 and undrawn = 0, two frames are skipped (1 and 2 are below 3) and the third is
// drawn, after which render() sets undrawn back to 0. A needed frame is drawn whatever the count.
bool drawsThisFrame()
{
  return frames.every <= 1 || frames.needed || frames.undrawn + 1 >= frames.every;
}

}  // namespace

namespace frame_drawing {

void setDrawEvery(int every) { frames.every = every > 1 ? every : 1; }
int drawEvery() { return frames.every; }
void needFrame() { frames.needed = true; }
// Brings the screen up to date when the last frame was skipped. render() clears the pending flag,
// so a second call in a row draws nothing.
void drawPendingFrame()
{
  Director* director = Director::getInstance();
  if (frames.pending && director->getOpenGLView()) director->redraw();
}

}  // namespace frame_drawing

// The scene switch follows the update, so a scene requested by a scheduled callback is shown in
// the same frame, and the old one is not torn down inside its own callback. While paused, the
// switch and the visit still happen.
void Director::drawScene()
{
  dispatchDirectorEvent(EVENT_BEFORE_UPDATE);
  if (!_paused) {
    _scheduler->update(_deltaTime);
    dispatchDirectorEvent(EVENT_AFTER_UPDATE);
  }
  if (_nextScene) {
    setNextScene();
  }
  if (_openGLView) {
    if (_drawingEnabled && drawsThisFrame()) {
      render();
    } else {
      visitWithoutDrawing();
      if (_drawingEnabled) {
        // Frames left undrawn because drawing is disabled are not counted and do not become
        // pending.
        ++frames.undrawn;
        frames.pending = true;
      }
    }
  }
  ++_totalFrames;
}


// Neither the scheduler nor a pending scene switch runs here, and the frame count stays as it is.
void Director::redraw()
{
  if (_openGLView) render();
}

// Goes through the same visit and events as render(), so game code that depends on them behaves
// alike in undrawn frames. clean() stands in place of the renderer's render(), and no buffers are
// swapped.
void Director::visitWithoutDrawing()
{
  updateProjectionIfResized();
  pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _renderer->beginFrameVisit();
  if (_runningScene) {
    _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
    dispatchDirectorEvent(EVENT_AFTER_VISIT);
  }
  if (_notificationNode) {
    _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
  }
  _renderer->clean();
  _renderer->endFrameVisit();
  dispatchDirectorEvent(EVENT_AFTER_DRAW);
  popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// The pacing state is reset here, so a redraw() also restarts the count of skipped frames. The
// projection is refreshed before the modelview push, because setProjection() may overwrite the top
// modelview matrix.
void Director::render()
{
  frames.undrawn = 0;
  frames.needed = false;
  frames.pending = false;
  updateProjectionIfResized();
  _renderer->clear();
  pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _renderer->beginFrameVisit();
  if (_runningScene) {
    _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
    dispatchDirectorEvent(EVENT_AFTER_VISIT);
  }
  if (_notificationNode) {
    _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
  }
  _renderer->render();
  _renderer->endFrameVisit();
  // Sent before the buffers are swapped, so what a listener draws still belongs to this frame.
  dispatchDirectorEvent(EVENT_AFTER_DRAW);
  popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _openGLView->swapBuffers();
}

void Director::dispatchDirectorEvent(const char* name)
{
  _eventDispatcher->dispatchCustomEvent(name, this);
}

// A running animation is restarted to hand the new interval to the application, which also makes
// the next step zero. A stopped one stays stopped and the value waits for startAnimation().
void Director::setAnimationInterval(double interval)
{
  _animationInterval = interval;
  if (!_invalid) {
    stopAnimation();
    startAnimation();
  }
}

void Director::stopAnimation()
{
  _invalid = true;
}

void Director::startAnimation()
{
  _invalid = false;
  _lastUpdate = std::chrono::steady_clock::now();
  if (Application* application = Application::getInstance()) {
    application->setAnimationInterval(static_cast<float>(_animationInterval));
  }
  // The time spent stopped is not a frame.
  setNextDeltaTimeZero(true);
}

void Director::pause()
{
  if (_paused) {
    return;
  }
  // Saved before setAnimationInterval() overwrites it. The early return above protects it: a
  // second pause() would otherwise save the slow 0.25 second interval as the one to restore.
  _oldAnimationInterval = _animationInterval;
  // No updates while paused, so fewer frames will do.
  setAnimationInterval(1.0 / 4.0);
  _paused = true;
}

void Director::resume()
{
  if (!_paused) {
    return;
  }
  setAnimationInterval(_oldAnimationInterval);
  _paused = false;
  _deltaTime = 0.0f;
  // startAnimation() has already done this if the animation is running; the call here covers a
  // resume while it is stopped.
  setNextDeltaTimeZero(true);
}

// Teardown waits for the next mainLoop, because the caller may be a scene or callback that the
// teardown would destroy.
void Director::end()
{
  _purgeDirectorInNextLoop = true;
}

// The view ends last, since reset() still sets GL state through it.
void Director::purgeDirector()
{
  reset();
  if (_openGLView) {
    _openGLView->end();
    CC_SAFE_RELEASE_NULL(_openGLView);
  }
}

// Empties the managers but keeps them, so the same director can run again. Users go before what
// they use: scenes, then schedules and listeners, then caches. The view, the projection mode and
// the drawing switch stay as set.
void Director::reset()
{
  if (_runningScene) {
    exitRunningScene(true);
  }
  // This pointer holds no reference, so it must not outlive the stack entry that keeps its scene
  // alive.
  _nextScene = nullptr;
  _scenesStack.clear();
  setNotificationNode(nullptr);

  _actionManager->removeAllActions();
  _scheduler->unscheduleAll();
  _scheduler->setTimeScale(1.0f);
  // unscheduleAll() removed the action manager's update as well; without this line no action would
  // advance in the next run.
  _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
  // Nodes still waiting in the pool die while their listeners are registered: a destructor that
  // removes a listener it did not retain must not find it freed.
  PoolManager::getInstance()->getCurrentPool()->clear();
  _eventDispatcher->removeAllEventListeners();
  _eventDispatcher->setEnabled(true);

  // A second drain, for objects autoreleased while the listeners were removed, before the caches
  // they may use are emptied.
  PoolManager::getInstance()->getCurrentPool()->clear();
  SpriteFrameCache::destroyInstance();
  BMFontConfiguration::purgeCachedData();
  SystemFontRenderer::closeFonts();
  _textureCache->removeAllTextures();
  resetMatrixStack();
  if (_openGLView) {
    setGLDefaultValues();
  }

  if (_paused) {
    // A reset during a pause would otherwise leave the slow paused interval as the normal one.
    _animationInterval = _oldAnimationInterval;
  }
  _paused = false;
  _invalid = false;
  _purgeDirectorInNextLoop = false;
  frames = FrameDrawing{};
  _nextDeltaTimeZero = false;
  _releaseUnusedTextures = false;
  s_framesToHeapReturn = 0;
  _deltaTime = 0.0f;
  _totalFrames = 0;
  _lastUpdate = std::chrono::steady_clock::now();
}

void Director::purgeCachedData()
{
  BMFontConfiguration::purgeCachedData();
  SystemFontRenderer::closeFonts();
  // Sprite frames go before textures, so a texture kept alive by an unused frame alone can be
  // dropped in the same call.
  SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  SpriteFrameCache::getInstance()->releaseUnusedTextures();
  _textureCache->removeUnusedTextures();
}

// View and geometry

void Director::setOpenGLView(GLView* openGLView)
{
  if (openGLView == _openGLView) {
    return;
  }
  CC_SAFE_RETAIN(openGLView);
  CC_SAFE_RELEASE(_openGLView);
  _openGLView = openGLView;
  if (!_openGLView) {
    return;
  }
  // The renderer sets up its GL side before the defaults are applied through it. With a null view
  // both steps are skipped.
  _renderer->initGLView();
  setGLDefaultValues();
  _eventDispatcher->setEnabled(true);
}

void Director::returnFreedHeap()
{
#ifdef __GLIBC__
  // The renderer keeps freed heap for its frames; what the last scene freed goes back at its end.
  malloc_trim(0);
#endif
}

size_t Director::restoreAfterContextLoss()
{
  // Errors raised since the loss belong to what was lost.
  while (glGetError() != GL_NO_ERROR) {
  }
  _renderer->recreateGLObjects();
  size_t failed = GLProgram::reloadAllAfterContextLoss();
  failed += Texture2D::reloadAllAfterContextLoss();
  // The cache still describes the lost context. Unless it is forgotten, a state call that matches
  // an old value could be skipped and the new context left unset.
  GL::invalidateStateCache();
  if (_openGLView) {
    setGLDefaultValues();
  }
  dispatchDirectorEvent(EVENT_GL_CONTEXT_RECREATED);
  return failed;
}

Size Director::getWinSize() const
{
  return _openGLView ? _openGLView->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const
{
  // A design size of 960 x 640 with a scale factor of 2 gives 1920 x 1280.
  const Size size = getWinSize();
  return Size(size.width * _contentScaleFactor, size.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const
{
  return _openGLView ? _openGLView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
  return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

Rect Director::getSafeAreaRect() const
{
  return _openGLView ? _openGLView->getSafeAreaRect() : Rect::ZERO;
}

// Flips y about the design height: at height 640, y = 100 becomes 540. The flip is its own
// inverse, so convertToUI() uses the same formula.
Vec2 Director::convertToGL(const Vec2& point) const
{
  return Vec2(point.x, getWinSize().height - point.y);
}

Vec2 Director::convertToUI(const Vec2& point) const
{
  return Vec2(point.x, getWinSize().height - point.y);
}

float Director::getZEye() const
{
  return getWinSize().height / 1.1566f;
}

void Director::setContentScaleFactor(float scaleFactor)
{
  if (scaleFactor > 0.0f) {
    _contentScaleFactor = scaleFactor;
  }
}

// For a 960 x 640 design the 2D projection maps x from 0 to 960 and y from 0 to 640, with the
// origin at the bottom left. CUSTOM leaves both matrices alone but still updates the viewport, the
// recorded size and the listeners.
void Director::setProjection(Projection projection)
{
  const Size size = getWinSize();
  setViewport();
  if (projection == Projection::_2D) {
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // An empty size would make the orthographic matrix divide by zero, so the projection stays the
    // identity.
    if (size.width > 0 && size.height > 0) {
      Mat4 ortho;
      Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &ortho);
      multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, ortho);
    }
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  }
  // What the 2D projection shows is culled against; a projection of the game's own culls nothing.
  _renderer->setCullRect(projection == Projection::_2D ? Rect(Vec2::ZERO, size) : Rect::ZERO);
  _projection = projection;
  _projectionSize = size;
  if (_openGLView) {
    GL::setProjectionMatrixDirty();
  }
  dispatchDirectorEvent(EVENT_PROJECTION_CHANGED);
}

// Compares the design size with the one last recorded by setProjection(). In CUSTOM mode a resize
// still sends the event, which lets the game load a matrix to match.
void Director::updateProjectionIfResized()
{
  const Size size = getWinSize();
  if (size.width != _projectionSize.width || size.height != _projectionSize.height) {
    setProjection(_projection);
  }
}

void Director::setViewport()
{
  if (_openGLView) {
    const Size size = getWinSize();
    _openGLView->setViewPortInPoints(0, 0, size.width, size.height);
  }
}

void Director::setGLDefaultValues()
{
  setAlphaBlending(true);
  setDepthTest(false);
  setProjection(_projection);
}

void Director::setAlphaBlending(bool on)
{
  if (!_openGLView) {
    return;
  }
  if (on) {
    // Expects colours already multiplied by alpha: half-opaque white stored as 0.5 over a
    // background of 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    GL::blendFunc(GL_ONE, GL_ZERO);
  }
}

void Director::setDepthTest(bool on)
{
  if (_openGLView) {
    _renderer->setDepthTest(on);
  }
}

void Director::setClearColor(const Color4F& clearColor)
{
  _renderer->setClearColor(clearColor);
}

// Matrix stacks

std::vector<Mat4>& Director::stackFor(MATRIX_STACK_TYPE type)
{
  switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
      return _projectionMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
      return _textureMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
      break;
  }
  return _modelViewMatrixStack;
}

const std::vector<Mat4>& Director::stackFor(MATRIX_STACK_TYPE type) const
{
  return const_cast<Director*>(this)->stackFor(type);
}

// Leaves one identity matrix in each stack. popMatrix() never removes the last entry, so back() is
// valid in the other matrix methods once init() has run.
void Director::resetMatrixStack()
{
  for (std::vector<Mat4>* stack : {&_modelViewMatrixStack, &_projectionMatrixStack, &_textureMatrixStack}) {
    stack->assign(1, Mat4::IDENTITY);
  }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type)
{
  std::vector<Mat4>& stack = stackFor(type);
  stack.push_back(stack.back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type)
{
  std::vector<Mat4>& stack = stackFor(type);
  if (stack.size() <= 1) {
    log("Director::popMatrix: the matrix stack is empty");
    return;
  }
  stack.pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type)
{
  stackFor(type).back() = Mat4::IDENTITY;
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
  stackFor(type).back() = mat;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
  Mat4& top = stackFor(type).back();
  // The new matrix multiplies from the right; swapping the operands would change the result.
  top = top * mat;
}

// The reference points into the stack's storage, and a later pushMatrix() may move that, so copy
// the matrix to keep it across a push.
const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const
{
  return stackFor(type).back();
}

// Managers

void Director::setScheduler(Scheduler* scheduler)
{
  if (scheduler == _scheduler) {
    return;
  }
  CC_SAFE_RETAIN(scheduler);
  CC_SAFE_RELEASE(_scheduler);
  _scheduler = scheduler;
}

void Director::setActionManager(ActionManager* actionManager)
{
  if (actionManager == _actionManager) {
    return;
  }
  CC_SAFE_RETAIN(actionManager);
  CC_SAFE_RELEASE(_actionManager);
  _actionManager = actionManager;
}

void Director::setEventDispatcher(EventDispatcher* dispatcher)
{
  if (dispatcher == _eventDispatcher) {
    return;
  }
  CC_SAFE_RETAIN(dispatcher);
  CC_SAFE_RELEASE(_eventDispatcher);
  _eventDispatcher = dispatcher;
}

NS_CC_END

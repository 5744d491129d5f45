#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Types.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <chrono>
#include <vector>

NS_CC_BEGIN

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE {
  MATRIX_STACK_MODELVIEW,
  MATRIX_STACK_PROJECTION,
  MATRIX_STACK_TEXTURE,
};

// Runs the game: owns the scheduler, action manager, event dispatcher, renderer and texture cache,
// the scene stack and the matrix stacks. A frame (mainLoop): scheduler update, a pending scene
// switch, drawing when a view is set, then the autorelease pool drains. Without a view nothing is
// drawn and the window size is zero.
class Director : public Ref {
 public:
  // Custom events dispatched through the director's event dispatcher.
  static const char* EVENT_PROJECTION_CHANGED;
  static const char* EVENT_BEFORE_UPDATE;
  static const char* EVENT_AFTER_UPDATE;
  static const char* EVENT_AFTER_VISIT;
  static const char* EVENT_AFTER_DRAW;
  // After restoreAfterContextLoss rebuilt the programs and textures.
  static const char* EVENT_GL_CONTEXT_RECREATED;

  enum class Projection {
    _2D,
    CUSTOM,  // the projection matrix is left as the game loads it
    DEFAULT = _2D,
  };

  static Director* getInstance();
  // Resets and deletes the director; the next getInstance() makes a new one.
  static void destroyInstance();

  // Scenes

  Scene* getRunningScene() const { return _runningScene; }
  // Starts the first scene; it enters at the next frame. Only once: logs if a scene is present.
  void runWithScene(Scene* scene);
  // Swaps the running scene at the next frame; the old one exits, cleans up and is released.
  void replaceScene(Scene* scene);
  // Suspends the running scene (exits without cleanup) under a new one.
  void pushScene(Scene* scene);
  // Back to the scene below; ends the director when none is left.
  void popScene();
  void popToRootScene();
  void popToSceneStackLevel(int level);
  bool isSendCleanupToScene() const { return _sendCleanupToScene; }

  // Visited after the running scene, outside of it; retained.
  Node* getNotificationNode() const { return _notificationNode; }
  void setNotificationNode(Node* node);

  // Frames

  // One frame with the time elapsed on the real clock since the previous one.
  void mainLoop();
  // One frame with a fixed dt (tests, headless runs).
  void mainLoop(float dt);
  void drawScene();

  double getAnimationInterval() const { return _animationInterval; }
  void setAnimationInterval(double interval);
  // Stops mainLoop from running frames until startAnimation().
  void stopAnimation();
  void startAnimation();
  bool isAnimationRunning() const { return !_invalid; }

  // Stops scheduler updates (drawing goes on) until resume().
  void pause();
  void resume();
  bool isPaused() const { return _paused; }

  float getDeltaTime() const { return _deltaTime; }
  unsigned int getTotalFrames() const { return _totalFrames; }
  // Headless runs that need no pictures can stop drawing: frames still update and visit the scene,
  // but nothing is sent to the GPU. redraw() draws the current scene once without advancing time.
  void setDrawingEnabled(bool enabled) { _drawingEnabled = enabled; }
  bool isDrawingEnabled() const { return _drawingEnabled; }
  void redraw();
  float getFrameRate() const { return _frameRate; }
  float getSecondsPerFrame() const { return _secondsPerFrame; }
  bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
  void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }

  // The flag only: no statistics overlay is drawn.
  bool isDisplayStats() const { return _displayStats; }
  void setDisplayStats(bool displayStats) { _displayStats = displayStats; }

  // Ends the game at the next mainLoop: everything is reset and the view ends.
  void end();
  // Tears down the scenes, schedules, actions, listeners and caches and drains the autorelease
  // pool, so that a fresh run can follow (the view, if any, stays).
  void reset();
  void purgeCachedData();
  // Drops the cached textures nothing holds once this frame is drawn and its autoreleased nodes are
  // gone (a replaced or popped scene asks for it itself).
  void releaseUnusedTexturesAfterFrame() { _releaseUnusedTextures = true; }
  // The GL context was lost and a new one is current: the renderer's buffers, every program and
  // every live texture are made again in it (textures from their files or texts), the GL state
  // set as at the start, then EVENT_GL_CONTEXT_RECREATED. Returns the programs and textures that
  // failed (logged).
  size_t restoreAfterContextLoss();

  // View and geometry

  GLView* getOpenGLView() const { return _openGLView; }
  // Retains the view, sets the viewport and projection over its design size.
  void setOpenGLView(GLView* openGLView);
  // The design size of the view; zero without a view.
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // The visible rect here; zero without a view.
  Rect getSafeAreaRect() const;
  // Top-left-origin points to the game's bottom-left-origin points and back.
  Vec2 convertToGL(const Vec2& point) const;
  Vec2 convertToUI(const Vec2& point) const;
  float getZEye() const;

  float getContentScaleFactor() const { return _contentScaleFactor; }
  void setContentScaleFactor(float scaleFactor);

  Projection getProjection() const { return _projection; }
  void setProjection(Projection projection);
  void setViewport();
  void setGLDefaultValues();
  void setAlphaBlending(bool on);
  void setDepthTest(bool on);
  void setClearColor(const Color4F& clearColor);

  // Matrix stacks

  void pushMatrix(MATRIX_STACK_TYPE type);
  void popMatrix(MATRIX_STACK_TYPE type);
  void loadIdentityMatrix(MATRIX_STACK_TYPE type);
  void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
  void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
  const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
  void resetMatrixStack();

  // Managers

  Scheduler* getScheduler() const { return _scheduler; }
  void setScheduler(Scheduler* scheduler);
  ActionManager* getActionManager() const { return _actionManager; }
  void setActionManager(ActionManager* actionManager);
  EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
  void setEventDispatcher(EventDispatcher* dispatcher);
  Renderer* getRenderer() const { return _renderer; }
  TextureCache* getTextureCache() const { return _textureCache; }

 protected:
  Director();
  ~Director() override;
  bool init();

 private:
  void setNextScene();
  void exitRunningScene(bool cleanup);
  void render();
  void visitWithoutDrawing();
  void purgeDirector();
  void updateProjectionIfResized();
  void dispatchDirectorEvent(const char* name);
  std::vector<Mat4>& stackFor(MATRIX_STACK_TYPE type);
  const std::vector<Mat4>& stackFor(MATRIX_STACK_TYPE type) const;

  Scheduler* _scheduler = nullptr;
  ActionManager* _actionManager = nullptr;
  EventDispatcher* _eventDispatcher = nullptr;
  Renderer* _renderer = nullptr;
  TextureCache* _textureCache = nullptr;
  GLView* _openGLView = nullptr;

  Scene* _runningScene = nullptr;
  Scene* _nextScene = nullptr;  // not retained; the stack holds it
  Vector<Scene*> _scenesStack;
  bool _sendCleanupToScene = false;
  Node* _notificationNode = nullptr;

  double _animationInterval = 1.0 / 60.0;
  double _oldAnimationInterval = 1.0 / 60.0;
  bool _invalid = false;
  bool _paused = false;
  bool _drawingEnabled = true;
  bool _purgeDirectorInNextLoop = false;
  bool _nextDeltaTimeZero = false;
  bool _releaseUnusedTextures = false;
  // Gives the pages of freed heap chunks back to the system.
  static void returnFreedHeap();
  bool _displayStats = false;
  float _deltaTime = 0.0f;
  float _frameRate = 0.0f;
  float _secondsPerFrame = 0.0f;
  unsigned int _totalFrames = 0;
  std::chrono::steady_clock::time_point _lastUpdate;

  float _contentScaleFactor = 1.0f;
  Projection _projection = Projection::DEFAULT;
  Size _projectionSize;  // the window size the projection was built for

  std::vector<Mat4> _modelViewMatrixStack;
  std::vector<Mat4> _projectionMatrixStack;
  std::vector<Mat4> _textureMatrixStack;
};

NS_CC_END

/*
 * Drives a headless GLView through TestDriver and checks what comes out at the other end: design
 * sizes, touches, keys, lifecycle calls and pixels. Input tests either ask the driver to touch or
 * hand made-up SDL events to the view's handleEvent, then read what a listener on the Director's
 * dispatcher recorded. Drawing tests put up a scene, read the frame back and compare colours at
 * chosen points. The view is reached through the driver and the dispatcher through the Director
 * singleton, so a test sets up its driver and scene before it registers listeners or reads
 * anything.
 */
#include "cocos2d/app/Application.h"
#include "cocos2d/app/GLView.h"
#include "cocos2d/app/Utils.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerKeyboard.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

USING_NS_CC;
using cocos2d::testing::TestDriver;

namespace {

// One row of the policy table: frame, design and policy go in, the other four are expected back.
// Frame and viewport are in frame pixels, the design and visible values in design points. A
// viewport origin below zero means the design area reaches past the frame's edge and is cropped
// there.
struct PolicyCase {
  Size frame;
  Size design;
  ResolutionPolicy policy;
  Size expectedDesign;
  Size expectedVisible;
  Vec2 expectedOrigin;
  Rect expectedViewPort;
};

// The tolerance of 0.01 lets the tables hold rounded figures, such as 1334.77 for 1334.765625.
void expectSize(const Size& actual, const Size& expected, const std::string& what)
{
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST(DesignResolutionTest, PoliciesGiveTheStockSizesAndOrigins)
{
  // FIXED_WIDTH on 750x1334 scales by 750 / 640 = 1.171875; 1334 / 1.171875 = 1138.35 is rounded
  // up to 1139 points, which is 1334.77 pixels, so the viewport starts at (1334 - 1334.77) / 2 =
  // -0.38. NO_BORDER takes the larger scale: for 768x1024 on 640x1136 that is 1136 / 1024 =
  // 1.109375, giving a width of 852 pixels, an origin of (640 - 852) / 2 = -106, and a visible
  // part that starts 106 / 1.109375 = 95.55 points in and is 576.9 wide. SHOW_ALL takes the
  // smaller scale.
  const PolicyCase cases[] = {
      {Size(640, 1136), Size(640, 1136), ResolutionPolicy::EXACT_FIT, Size(640, 1136), Size(640, 1136), Vec2(0, 0),
       Rect(0, 0, 640, 1136)},
      {Size(320, 480), Size(640, 1136), ResolutionPolicy::EXACT_FIT, Size(640, 1136), Size(640, 1136), Vec2(0, 0),
       Rect(0, 0, 320, 480)},
      {Size(750, 1334), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH, Size(640, 1139), Size(640, 1139),
       Vec2(0, 0), Rect(0, -0.38f, 750, 1334.77f)},
      {Size(1125, 2436), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH, Size(640, 1386), Size(640, 1386),
       Vec2(0, 0), Rect(0, -0.16f, 1125, 2436.33f)},
      {Size(1280, 1136), Size(640, 1136), ResolutionPolicy::FIXED_HEIGHT, Size(1280, 1136), Size(1280, 1136),
       Vec2(0, 0), Rect(0, 0, 1280, 1136)},
      {Size(768, 1024), Size(768, 1024), ResolutionPolicy::NO_BORDER, Size(768, 1024), Size(768, 1024), Vec2(0, 0),
       Rect(0, 0, 768, 1024)},
      {Size(1536, 2048), Size(768, 1024), ResolutionPolicy::NO_BORDER, Size(768, 1024), Size(768, 1024),
       Vec2(0, 0), Rect(0, 0, 1536, 2048)},
      // Taller frame: the sides of the design area are cropped.
      {Size(640, 1136), Size(768, 1024), ResolutionPolicy::NO_BORDER, Size(768, 1024), Size(576.9f, 1024),
       Vec2(95.55f, 0), Rect(-106, 0, 852, 1136)},
      // Wider frame: letterboxed left and right.
      {Size(1000, 1136), Size(640, 1136), ResolutionPolicy::SHOW_ALL, Size(640, 1136), Size(640, 1136),
       Vec2(0, 0), Rect(180, 0, 640, 1136)},
  };
  // One view serves all rows, so a row also shows that nothing of the policy and sizes before it
  // lingers.
  TestDriver driver(Size(640, 1136));
  GLView* view = driver.getView();
  for (const auto& c : cases) {
    const std::string what = std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)) +
                             " policy " + std::to_string(int(c.policy));
    // The frame goes first: setting the design size afterwards makes the view work out scale and
    // viewport for this row's frame and policy together.
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    expectSize(view->getFrameSize(), c.frame, what + " frame");
    expectSize(view->getDesignResolutionSize(), c.expectedDesign, what + " design");
    expectSize(view->getVisibleSize(), c.expectedVisible, what + " visible");
    EXPECT_NEAR(view->getVisibleOrigin().x, c.expectedOrigin.x, 0.01f) << what;
    EXPECT_NEAR(view->getVisibleOrigin().y, c.expectedOrigin.y, 0.01f) << what;
    // The viewport's origin may be off by up to half a pixel, but its size has to match as closely
    // as the other sizes.
    const Rect& viewPort = view->getViewPortRect();
    EXPECT_NEAR(viewPort.origin.x, c.expectedViewPort.origin.x, 0.5f) << what;
    EXPECT_NEAR(viewPort.origin.y, c.expectedViewPort.origin.y, 0.5f) << what;
    expectSize(viewPort.size, c.expectedViewPort.size, what + " viewport");
    // The Director has to report the same size and origin as the view, since game code lays itself
    // out by these.
    expectSize(Director::getInstance()->getWinSize(), c.expectedDesign, what + " director");
    EXPECT_NEAR(Director::getInstance()->getVisibleOrigin().x, c.expectedOrigin.x, 0.01f) << what;
    EXPECT_EQ(view->getSafeAreaRect().size.width, view->getVisibleSize().width) << what;
  }
}

TEST(DesignResolutionTest, HeadlessFrameComesFromTheEnvironment)
{
  // The driver has to be chosen before the view is created, because SDL reads this variable when
  // its video part starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // A null value stands for the variable being unset. Text of the wrong form and a side of zero
  // are both refused as a whole: "0x200" gives 640x1136, not a frame 200 high.
  const std::pair<const char*, Size> cases[] = {
      {nullptr, Size(640, 1136)},
      {"300x200", Size(300, 200)},
      {"300by200", Size(640, 1136)},
      {"0x200", Size(640, 1136)},
  };
  for (const auto& [value, expected] : cases) {
    if (value) {
      setenv("VORN_FRAME_SIZE", value, 1);
    } else {
      unsetenv("VORN_FRAME_SIZE");
    }
    GLView* view = GLView::create("env");
    ASSERT_NE(view, nullptr);
    // The null case needs its own label, as a std::string must not be built from a null pointer.
    expectSize(view->getFrameSize(), expected, value ? value : "unset");
    EXPECT_TRUE(view->isHeadless());
  }
}

TEST(DesignResolutionTest, ResizingRecomputesFromTheRequestedDesignSize)
{
  TestDriver driver(Size(1125, 2436), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH);
  GLView* view = driver.getView();
  expectSize(view->getDesignResolutionSize(), Size(640, 1386), "tall");
  // Only the frame changes here; the policy and the requested design size stay from the driver's
  // construction. The width scale is now 640 / 640 = 1, so the height becomes 1136, where a view
  // that kept its first result would still say 1386.
  view->setFrameSize(640, 1136);
  expectSize(view->getDesignResolutionSize(), Size(640, 1136), "back to the design aspect");
  // A frame is drawn at the new size before the read, and the rows read back must have the frame's
  // dimensions.
  driver.step();
  const PixelRows frame = view->readPixels();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 1136);
}

// A node-less listener that records where touches land in design points.
struct TouchRecorder {
  // The callbacks capture this, so a recorder must stay where it was built and outlive the touches
  // sent while it listens. Each callback adds one point and one letter, which keeps points and
  // phases the same length.
  explicit TouchRecorder(EventDispatcher* dispatcher)
  {
    listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
      points.push_back(touch->getLocation());
      phases += 'b';
      // Returning true claims the touch; cocos2d-x sends no moves or end to a listener that
      // declined the beginning.
      return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
      points.push_back(touch->getLocation());
      phases += 'm';
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
      points.push_back(touch->getLocation());
      phases += 'e';
    };
    // A fixed priority needs no node. It must not be zero, which cocos2d-x keeps for listeners
    // tied to the scene graph.
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
  }
  EventListenerTouchOneByOne* listener = nullptr;
  std::vector<Vec2> points;
  std::string phases;
};

TEST(ViewInputTest, TouchesReachDesignPointsThroughTheFramePixelPath)
{
  // Cropped sides and a scale: frame pixels and design points differ in offset and size.
  TestDriver driver(Size(640, 1136), Size(768, 1024), ResolutionPolicy::NO_BORDER);
  driver.runWithScene(Scene::create());
  TouchRecorder recorder(Director::getInstance()->getEventDispatcher());

  driver.touchDown(Vec2(400, 300));
  driver.touchMove(Vec2(420, 310));
  driver.touchUp(Vec2(430, 320));
  // This has to stop the test on a mismatch, because the loop below indexes three recorded points.
  ASSERT_EQ(recorder.phases, "bme");
  const Vec2 expected[] = {Vec2(400, 300), Vec2(420, 310), Vec2(430, 320)};
  for (int i = 0; i < 3; ++i) {
    // A whole point of slack covers rounding to frame pixels: at a scale of 1.109375 one pixel is
    // about 0.9 points.
    EXPECT_NEAR(recorder.points[i].x, expected[i].x, 1.0f) << i;
    EXPECT_NEAR(recorder.points[i].y, expected[i].y, 1.0f) << i;
  }
}

// SDL_Event is a union, and motion and button events keep their coordinates in different members,
// so the type decides which member is filled. Fractions of a pixel are cut off.
SDL_Event mouseEvent(Uint32 type, const Vec2& framePoint, Uint32 windowID)
{
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = windowID;
    event.motion.x = int(framePoint.x);
    event.motion.y = int(framePoint.y);
  } else {
    event.button.windowID = windowID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = int(framePoint.x);
    event.button.y = int(framePoint.y);
  }
  return event;
}

TEST(ViewInputTest, LeftMouseButtonIsTouchZero)
{
  // The frame is half the design size in both directions, so one mouse pixel is two design points.
  TestDriver driver(Size(320, 568), Size(640, 1136), ResolutionPolicy::EXACT_FIT);
  driver.runWithScene(Scene::create());
  TouchRecorder recorder(Director::getInstance()->getEventDispatcher());
  GLView* view = driver.getView();

  // Motion before the button goes down is no touch.
  view->handleEvent(mouseEvent(SDL_MOUSEMOTION, Vec2(10, 10), 0));
  view->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, Vec2(100, 468), 0));
  view->handleEvent(mouseEvent(SDL_MOUSEMOTION, Vec2(110, 468), 0));
  view->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, Vec2(120, 468), 0));
  view->handleEvent(mouseEvent(SDL_MOUSEMOTION, Vec2(130, 468), 0));
  // Five events give three letters: the motions before the press and after the release leave no
  // trace.
  ASSERT_EQ(recorder.phases, "bme");
  // SDL counts y down from the top and design points count up from the bottom. Pixel (100, 468)
  // becomes x = 100 * 2 = 200 and y = (568 - 468) * 2 = 200.
  EXPECT_NEAR(recorder.points[0].x, 200, 0.01f);
  EXPECT_NEAR(recorder.points[0].y, 200, 0.01f);
  EXPECT_NEAR(recorder.points[2].x, 240, 0.01f);
}

// Zeroing the event leaves the repeat field at 0, so a key-down made here counts as a fresh press.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key)
{
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  return event;
}

TEST(ViewInputTest, KeysArriveAsKeyCodesWithBackAsSix)
{
  TestDriver driver;
  driver.runWithScene(Scene::create());
  std::vector<std::pair<int, bool>> received;
  auto* listener = EventListenerKeyboard::create();
  listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { received.push_back({int(code), true}); };
  listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { received.push_back({int(code), false}); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

  const std::pair<SDL_Keycode, EventKeyboard::KeyCode> keys[] = {
      {SDLK_AC_BACK, EventKeyboard::KeyCode::KEY_BACK},     {SDLK_ESCAPE, EventKeyboard::KeyCode::KEY_ESCAPE},
      {SDLK_a, EventKeyboard::KeyCode::KEY_A},              {SDLK_z, EventKeyboard::KeyCode::KEY_Z},
      {SDLK_0, EventKeyboard::KeyCode::KEY_0},              {SDLK_9, EventKeyboard::KeyCode::KEY_9},
      {SDLK_LEFT, EventKeyboard::KeyCode::KEY_LEFT_ARROW},  {SDLK_DOWN, EventKeyboard::KeyCode::KEY_DOWN_ARROW},
      {SDLK_RETURN, EventKeyboard::KeyCode::KEY_ENTER},     {SDLK_SPACE, EventKeyboard::KeyCode::KEY_SPACE},
      {SDLK_BACKSPACE, EventKeyboard::KeyCode::KEY_BACKSPACE}, {SDLK_TAB, EventKeyboard::KeyCode::KEY_TAB},
  };
  for (const auto& [sdlKey, code] : keys) {
    // The list is emptied per key, so the comparison catches an extra or missing event as well as
    // a wrong code.
    received.clear();
    driver.getView()->handleEvent(keyEvent(SDL_KEYDOWN, sdlKey));
    driver.getView()->handleEvent(keyEvent(SDL_KEYUP, sdlKey));
    const std::vector<std::pair<int, bool>> expected = {{int(code), true}, {int(code), false}};
    EXPECT_EQ(received, expected) << SDL_GetKeyName(sdlKey);
  }
  EXPECT_EQ(int(EventKeyboard::KeyCode::KEY_BACK), 6);

  received.clear();
  // The repeated key-down is sent ahead of pressKey, and the list must hold just pressKey's press
  // and release. A repeat that got through would show as a third entry at the front.
  SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
  repeat.key.repeat = 1;
  driver.getView()->handleEvent(repeat);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  const std::vector<std::pair<int, bool>> onlyPressKey = {{6, true}, {6, false}};
  EXPECT_EQ(received, onlyPressKey);
}

// Appends a letter per lifecycle call, so one string comparison checks both how many calls came
// and in which order.
struct LifecycleApp : Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { calls += 'b'; }
  void applicationWillEnterForeground() override { calls += 'f'; }
  std::string calls;
};

SDL_Event windowEvent(Uint8 what, Uint32 windowID)
{
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.windowID = windowID;
  return event;
}

TEST(ViewLifecycleTest, MinimizeAndRestoreReachTheApplication)
{
  // The app is never handed to the view. Constructing it has to be enough for the calls to arrive,
  // as with the cocos2d-x Application singleton, so it must exist before the events are sent.
  LifecycleApp app;
  TestDriver driver;
  GLView* view = driver.getView();
  const Uint32 id = SDL_GetWindowID(view->getWindow());
  view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED, id));
  // A second minimize without a restore between must not call the application again; it would turn
  // the result into "bbfbf".
  view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED, id));
  view->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED, id));
  // The same two calls must also come from SDL's application events, which mobile systems send in
  // place of window events. They supply the second "bf".
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  view->handleEvent(background);
  background.type = SDL_APP_DIDENTERFOREGROUND;
  view->handleEvent(background);
  EXPECT_EQ(app.calls, "bfbf");

  EXPECT_FALSE(view->windowShouldClose());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  view->handleEvent(quit);
  EXPECT_TRUE(view->windowShouldClose());
}

// Allows 2 steps per channel for rounding while drawing. Alpha takes no part in the comparison.
void expectColor(const Color4B& actual, const Color4B& expected, const std::string& where)
{
  EXPECT_NEAR(actual.r, expected.r, 2) << where;
  EXPECT_NEAR(actual.g, expected.g, 2) << where;
  EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

TEST(ViewReadBackTest, LayerAndSpriteAreDrawnWhereExpected)
{
  // Letterboxed: the frame is wider than the design area.
  TestDriver driver(Size(400, 568), Size(320, 568), ResolutionPolicy::SHOW_ALL);
  // The layer fills the design area from its bottom up to y = 284. The sprite is 40 points square
  // around (100, 400), so it spans 80 to 120 across and 380 to 420 up; the probes at (83, 417) and
  // (77, 400) lie three points inside and outside its edges.
  auto* scene = Scene::create();
  auto* layer = LayerColor::create(Color4B(200, 30, 30, 255), 320, 284);
  scene->addChild(layer);
  auto* sprite = Sprite::create();
  sprite->setTextureRect(Rect(0, 0, 40, 40));
  sprite->setColor(Color3B(20, 220, 40));
  sprite->setPosition(Vec2(100, 400));
  scene->addChild(sprite);
  driver.runWithScene(scene);

  expectColor(driver.readPixel(Vec2(10, 10)), Color4B(200, 30, 30, 255), "layer, bottom left");
  expectColor(driver.readPixel(Vec2(310, 270)), Color4B(200, 30, 30, 255), "layer, top right");
  expectColor(driver.readPixel(Vec2(160, 300)), Color4B(0, 0, 0, 255), "above the layer");
  expectColor(driver.readPixel(Vec2(100, 400)), Color4B(20, 220, 40, 255), "sprite centre");
  expectColor(driver.readPixel(Vec2(83, 417)), Color4B(20, 220, 40, 255), "sprite corner");
  expectColor(driver.readPixel(Vec2(77, 400)), Color4B(0, 0, 0, 255), "left of the sprite");
  // The design area starts 40 pixels into the frame; the bar left of it stays clear.
  const PixelRows frame = driver.getView()->readPixels();
  ASSERT_EQ(frame.width, 400);
  // Rows run from the top down with four bytes to a pixel, so this reads the red byte five rows
  // above the bottom, where the layer lies. The scale is 1, which leaves bars of (400 - 320) / 2 =
  // 40 pixels: x = 35 is in the bar and x = 45 is five points into the layer.
  const auto frameRed = [&](int x) { return frame.rgba[(size_t(frame.height - 5) * frame.width + x) * 4]; };
  EXPECT_EQ(frameRed(35), 0);
  EXPECT_NEAR(frameRed(45), 200, 2);

  sprite->setPosition(Vec2(250, 400));
  // The move shows once another frame is drawn. The old place has to be black again, which proves
  // that frames are cleared and not painted over.
  driver.step();
  expectColor(driver.readPixel(Vec2(100, 400)), Color4B(0, 0, 0, 255), "old sprite place");
  expectColor(driver.readPixel(Vec2(250, 400)), Color4B(20, 220, 40, 255), "new sprite place");
}

TEST(ViewReadBackTest, FramesAreSavedAsPng)
{
  TestDriver driver(Size(64, 32), Size(64, 32), ResolutionPolicy::EXACT_FIT);
  auto* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(10, 120, 250, 255), 32, 32));
  driver.runWithScene(scene);
  const std::string dir = std::getenv("VORN_DATA_DIR");

  ASSERT_TRUE(driver.saveFrame(dir + "/frame.png"));
  bool captured = false;
  std::string capturedPath;
  // The capture is put off to the next frame, so the callback must not have run when this call
  // returns. The full path is known only through the callback, hence the step before the loop that
  // loads both files.
  utils::captureScreen([&](bool ok, const std::string& path) {
    captured = ok;
    capturedPath = path;
  }, "captured.png");
  EXPECT_FALSE(captured);
  driver.step();
  EXPECT_TRUE(captured);

  for (const std::string& path : {dir + "/frame.png", capturedPath}) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << path;
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever layout the
    // loader chose. The result is a second surface, so both are freed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 32);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are found through pitch because a surface may pad them. Both samples are in row 16:
    // column 4 lies under the 32-wide layer and column 50 beside it, where the picture must be
    // opaque black.
    const uint8_t* left = pixels + size_t(16) * rgba->pitch + 4 * 4;
    const uint8_t* right = pixels + size_t(16) * rgba->pitch + 50 * 4;
    EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{10, 120, 250, 255})) << path;
    EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{0, 0, 0, 255})) << path;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
  }
  // A folder that does not exist makes the save return false, and the path has to turn up in the
  // log.
  EXPECT_FALSE(utils::saveFrameToFile("/no/such/dir/frame.png"));
  EXPECT_TRUE(driver.logContains("/no/such/dir/frame.png"));
}

}  // namespace

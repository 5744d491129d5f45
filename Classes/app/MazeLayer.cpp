/*
 * Shows a full-screen picture for a fixed time, then hands over to whatever comes next. The
 * constructor loads the sprite sheets, init pauses the music and builds the picture, and a timer
 * on that picture ends in close, which runs the callback and then swaps scenes. The scene factory
 * and the link opener are shared by all instances and set from outside through static setters. A
 * tap goes to the link opener and leaves the timer running.
 */
#include "app/MazeLayer.h"
#include "net/ScreenKind.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/app/Application.h"
#include "cocos2d/base/Director.h"
#include "data/DataController.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "data/GameSettings.h"
#include "ui/SoundController.h"
#include "web/WebSettings.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"maze_img.plist", "maze_img_cn.plist", "maze_img2.plist"};

// Keeping the factory in a function-local static means it is built on first use, so a setter may
// run before any layer exists.
std::function<Scene*()>& nextScene()
{
  static std::function<Scene*()> factory;
  return factory;
}

std::function<bool(const std::string&)>& urlOpener()
{
  static std::function<bool(const std::string&)> opener = [](const std::string& url) {
    Application* application = Application::getInstance();
    return application && application->openURL(url);
  };
  return opener;
}

}  // namespace

void MazeLayer::setNextScene(std::function<Scene*()> factory) { nextScene() = std::move(factory); }
void MazeLayer::setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener() = std::move(opener); }

MazeLayer::MazeLayer()
{
  // The sheets must be in the frame cache before init runs, because showMazeview looks its picture
  // up by frame name.
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

MazeLayer::~MazeLayer()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
}

Scene* MazeLayer::createScene(std::function<void()> callback)
{
  Scene* scene = Scene::create();
  if (MazeLayer* layer = create(std::move(callback))) {
    scene->addChild(layer);
  }
  return scene;
}

MazeLayer* MazeLayer::create(std::function<void()> callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MazeLayer(), [&](MazeLayer* object) {
    // Stored before init, since init passes the callback on to showMazeview.
    object->_callback = std::move(callback);
    return object->init();
  });
}

bool MazeLayer::init()
{
  if (!Node::init()) {
    return false;
  }
  SoundController::PauseBGM();
  showMazeview(_callback);
  return true;
}

void MazeLayer::showMazeview(std::function<void()> callback)
{
  _callback = std::move(callback);
  const Size size = Director::getInstance()->getWinSize();
  const char* frame = GameSettings::language() == 1 ? "maze_img_cn.png" : "maze_img2.png";
  Sprite* picture = Sprite::createWithSpriteFrameName(frame);
  if (!picture) {
    picture = Sprite::create();  // no frame and no fallback art: the timer and taps still work
  }
  picture->setName("maze_picture");
  addChild(picture, 999);
  picture->setScale(0.6f);
  picture->setPosition(Vec2(size.width / 2, size.height / 2));
  if (isIPadScreen()) {
    // Stretches the base scale for the tablet screen: x becomes 0.6 * 1.188 = 0.7128 and y becomes
    // 0.6 * 0.9 = 0.54.
    picture->setScaleX(picture->getScaleX() * 1.188f);
    picture->setScaleY(picture->getScaleY() * 0.9f);
  } else {
    // Only the height follows the window: 1136 keeps y at 0.6, while 1704 gives 1.5 * 0.6 = 0.9.
    // The x scale stays 0.6.
    picture->setScaleY(size.height / 1136.0f * 0.6f);
  }
  picture->runAction(Sequence::create(DelayTime::create(kShowSeconds), CallFunc::create([this] { close(); }), nullptr));

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch; without it onTouchEnded would not be called, and the
  // swallowing would not take effect.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [](Touch*, Event*) {
    const std::string url = DataController::getUrlMaze();
    if (WebSettings::isWebUrl(url)) {
      urlOpener()(url);
    }
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MazeLayer::close()
{
  // The callback runs first, while this layer's scene is still the running one. An unset factory,
  // or one that returns null, leaves that scene in place.
  if (_callback) {
    _callback();
  }
  if (nextScene()) {
    if (Scene* scene = nextScene()()) {
      Director::getInstance()->replaceScene(scene);
    }
  }
}

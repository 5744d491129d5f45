#include "app/AppDelegate.h"

#include "app/DemoScene.h"
#include "cocos2d.h"

USING_NS_CC;

AppDelegate::DesignResolution AppDelegate::designResolutionForFrame(const Size& frame)
{
  const bool tablet = (frame.width == 768 && frame.height == 1024) || (frame.width == 1536 && frame.height == 2048);
  if (tablet) {
    return {Size(768, 1024), ResolutionPolicy::NO_BORDER};
  }
  const Size design(640, 1136);
  const bool narrower = frame.width * design.height < design.width * frame.height;
  return {design, narrower ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::EXACT_FIT};
}

AppDelegate::~AppDelegate()
{
  experimental::AudioEngine::end();
}

void AppDelegate::initGLContextAttrs()
{
  GLContextAttrs attrs;
  GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  if (!view) {
    view = GLViewImpl::create("Vorn");
    if (!view) {
      return false;
    }
    director->setOpenGLView(view);
  }
  const DesignResolution design = designResolutionForFrame(view->getFrameSize());
  view->setDesignResolutionSize(design.size.width, design.size.height, design.policy);

  director->setAnimationInterval(1.0f / 60.0f);
  setAnimationInterval(1.0f / 60.0f);
  FileUtils::getInstance()->setSearchPaths({"", "fonts", "images", "sounds"});

  director->runWithScene(DemoScene::create());
  return true;
}

void AppDelegate::applicationDidEnterBackground()
{
  Director::getInstance()->stopAnimation();
  experimental::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground()
{
  Director::getInstance()->startAnimation();
  experimental::AudioEngine::resumeAll();
}

#include "app/AppDelegate.h"

#include "app/DemoScene.h"
#include "app/DeviceFunctions.h"
#include "app/LogoVideoLayer.h"
#include "app/UpdatePrompt.h"
#include "app/VideoPlayManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "dungeon/GameLogic.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"
#include "web/WebRequestController.h"
#include "ui/SoundController.h"

#include "cocos2d.h"

#include <sys/stat.h>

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

const char* AppDelegate::resourceFolderForLanguage(int language)
{
  switch (language) {
    case 1: return "ResourcesCN";
    case 2: return "ResourcesFT";
    case 5: return "ResourcesDE";
    case 8: return "ResourcesRU";
    case 9: return "ResourcesKR";
    case 10: return "ResourcesJP";
    default: return "ResourcesEN";
  }
}

void AppDelegate::setResourceSearchPaths()
{
  FileUtils* files = FileUtils::getInstance();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.insert(paths.begin(), resourceFolderForLanguage(GameController::getLanguage()));
  files->setSearchPaths(paths);
  const std::string downloads = files->getWritablePath() + "vorn/";
  const mode_t mask = umask(0);
  mkdir(downloads.c_str(), 0777);
  umask(mask);
  paths.insert(paths.begin(), downloads);
  files->setSearchPaths(paths);
}

// Saves of older versions: the analytics caches of versions before 1.2.0 go. Versions are
// compared number by number; the first-purchase flags are settled by the launch loading.
void AppDelegate::migrateOldSave()
{
  const std::string savePath = DataController::getSavePath();
  if (!FileUtils::getInstance()->isFileExist(savePath)) {
    return;
  }
  const std::string stored = GameController::getInstance()->getVersion("VornMaster.db");
  const std::string app = getAppVersion();
  if (MyUtil::checkToUpdataTable(stored, "1.2.0") && !MyUtil::checkToUpdataTable(app, "1.2.0")) {
    FileUtils* files = FileUtils::getInstance();
    for (const char* cache : {"analytics_events.cache", "analytics_envelopes.cache"}) {
      const std::string path = files->getWritablePath() + cache;
      if (files->isFileExist(path)) {
        files->removeFile(path);
      }
    }
  }
}

void AppDelegate::sendStartUpRequests()
{
  WebRequestController* web = WebRequestController::getInstance();
  web->httpRequestMainProfile();
  web->httpRequestMoreGame();
  web->httpRequestTimeServer(nullptr);
  web->httpRequestAnnouncement();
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
  // A desktop window can take any shape: it letterboxes the design rather than stretching it.
  const ResolutionPolicy policy = view->isHeadless() ? design.policy : ResolutionPolicy::SHOW_ALL;
  view->setDesignResolutionSize(design.size.width, design.size.height, policy);
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0f / 60.0f);
  setAnimationInterval(1.0f / 60.0f);

  if (_demo) {
    FileUtils::getInstance()->setSearchPaths({"", "fonts", "images", "sounds"});
    director->runWithScene(DemoScene::create());
    return true;
  }
  migrateOldSave();
  DBUtil::setUpDB(DataController::getSavePath());
  GameController::getInstance()->initRootTable();
  setResourceSearchPaths();
  Scene* logo = LogoVideoLayer::createScene();
  director->runWithScene(logo);
  logo->scheduleOnce([](float) { sendStartUpRequests(); }, 0.025f, "httprequest");
  return true;
}

void AppDelegate::applicationDidEnterBackground()
{
  Director* director = Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(kDidEnterBackground);
  director->stopAnimation();
  SoundController::PauseBGM();
  experimental::AudioEngine::pauseAll();
  if (_demo) {
    return;
  }
  // The run's values are written to its copy as they change; the dungeon rules save the rest.
  if (GameController::getInstance()->getLocation() == 2) {
    (void)GameLogic::getInstance()->reloadAllData(1);
  }
}

void AppDelegate::applicationWillEnterForeground()
{
  log("applicationWillEnterForeground run judgeUpdateVersion");
  Director* director = Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(kDidEnterForeground);
  director->startAnimation();
  experimental::AudioEngine::resumeAll();
  if (VideoPlayManager::getInstance()->isPlaying()) {
    iosResumeVideo();
  }
  if (!_demo) {
    WebRequestController* web = WebRequestController::getInstance();
    web->httpRequestMainProfile();
    web->httpRequestMoreGame();
    web->httpRequestTimeServer(nullptr);
    web->httpRequestActivity(nullptr);
    UpdatePrompt::getInstance()->judgeUpdateVersion(false);
  }
}

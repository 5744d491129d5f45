#include "app/AppDelegate.h"

#include "data/HeaderStringConstants.h"
#include "shop/IapStoreBridge.h"
#include "shop/PayUtil.h"

#include "net/AVCloudManager.h"
#include "net/AVCloudManagerC.h"
#include "net/CloudSettings.h"
#include "net/HttpCloudPackage.h"
#include "net/CloudStorageManager.h"
#include "net/NetworkManager.h"
#include "net/ScreenKind.h"
#include "services/PelmoraADBridge.h"
#include "services/RAVazuDedozav.h"
#include "services/QFADHTTPRequest.h"
#include "app/CloudPlayerFill.h"
#include "app/LeaderboardPlayerFill.h"
#include "app/DemoScene.h"
#include "app/GameWiring.h"
#include "ui/DeviceFunctions.h"
#include "app/LogoVideoLayer.h"
#include "app/PlatformServices.h"
#include "app/SaveUpgrade.h"
#include "app/UpdatePrompt.h"
#include "app/VideoPlayManager.h"
#include "data/DataController.h"
#include "data/DBUtil.h"
#include "data/LaunchLeftovers.h"
#include "data/SaveAtLaunch.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"
#include "ui/FileUtil.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "web/DiscoveryDataManager.h"
#include "web/WebRequestController.h"
#include "ui/SoundController.h"

#include "cocos2d.h"
#include "cocos2d/render/ZipUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

USING_NS_CC;

namespace {
// The sheet holding AppDelegate::kFallbackFrameName.
constexpr const char* kFallbackFrameSheet = "general_ui_symbol.plist";
}  // namespace

AppDelegate::DesignResolution AppDelegate::designResolutionForFrame(const Size& frame)
{
  if (isIPadFrame(frame.width, frame.height)) {
    return {Size(768, 1024), ResolutionPolicy::NO_BORDER};
  }
  const Size design(640, 1136);
  const bool narrower = frame.width * design.height < design.width * frame.height;
  return {design, narrower ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::EXACT_FIT};
}

AppDelegate::AppDelegate()
{
  GameWiring::installBasics();
}

AppDelegate::~AppDelegate()
{
  if (_cloudPackage && AVCloudManager::sharedInstance()->getPackage() == _cloudPackage.get()) {
    AVCloudManager::sharedInstance()->setPackage(nullptr);
  }
  if (DBUtil::writeWatch() == &_saveWriteNotice) {
    DBUtil::setWriteWatch(nullptr);
  }
  experimental::AudioEngine::end();
  // A clean exit closes the save database, the connection kept between operations too.
  DBUtil::closeAll();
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
  const std::string downloads = DiscoveryDataManager::getDownFilePath();
  if (!FileUtil::createDirectory(downloads)) log("download folder '%s' cannot be made", downloads.c_str());
  paths.insert(paths.begin(), downloads);
  files->setSearchPaths(paths);
}

// Saves of older versions: the analytics caches of versions before 1.2.0 go and the first-purchase
// flags of versions before 2.6.3 are settled. Versions are compared number by number.
void AppDelegate::migrateOldSave(const std::string& app)
{
  // A new installation has nothing to migrate, even beside an old save file.
  const std::string savePath = DataController::getSavePath();
  if (DataController::getIsFirstPlayGame() || !FileUtils::getInstance()->isFileExist(savePath)) {
    return;
  }
  const std::string stored = GameController::getInstance()->getVersion(kSaveDatabaseName);
  if (MyUtil::checkToUpdataTable(stored, "1.2.0") && !MyUtil::checkToUpdataTable(app, "1.2.0")) {
    FileUtils* files = FileUtils::getInstance();
    for (const char* cache : {"analytics_events.cache", "analytics_envelopes.cache"}) {
      const std::string path = files->getWritablePath() + cache;
      if (files->isFileExist(path)) {
        files->removeFile(path);
      }
    }
  }
  // The flags live in the root table: a save without one has the new-save values once it is made.
  if (MyUtil::checkToUpdataTable(stored, "2.6.3") && !MyUtil::checkToUpdataTable(app, "2.6.3") &&
      DataController::tableIsExist(GameColumns::TABLE_ROOT)) {
    SaveUpgrade::settleFirstPurchaseGift();
  }
}

bool AppDelegate::applyTextureSheetKey(const char* hex)
{
  if (!hex || !*hex) {
    return false;  // no encrypted sheets then
  }
  unsigned int parts[4] = {};
  for (int i = 0; i < 32; ++i) {
    const char c = hex[i];
    const int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (digit < 0) {
      log("VORN_TEXTURE_KEY needs 32 hexadecimal digits; encrypted sheets stay unreadable");
      return false;
    }
    parts[i / 8] = (parts[i / 8] << 4) | static_cast<unsigned int>(digit);
  }
  if (hex[32] != '\0') {
    log("VORN_TEXTURE_KEY needs 32 hexadecimal digits; encrypted sheets stay unreadable");
    return false;
  }
  ZipUtils::setPvrEncryptionKey(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

std::unique_ptr<CloudPackage> AppDelegate::installCloudBridge(const CloudSettings& settings, AVCloudManager& cloud)
{
  AVCloudManagerC::getInstance()->setPlayerPort(&CloudPlayerFill::shared());
  std::unique_ptr<CloudPackage> package;
  if (settings.hasStore()) {
    package = std::make_unique<HttpCloudPackage>(settings.url);
  }
  cloud.setPackage(package.get());
  return package;
}

void AppDelegate::loadTopPlayerCache()
{
  CloudStorageManager* cloud = CloudStorageManager::getInstance();
  cloud->setCommunityCheck([] { return RAVazuDedozav::getInstance()->isLoggedIn(); });
  cloud->setTopPlayers(cloud->loadTopPlayers());
}

void AppDelegate::startLeaderboardSession()
{
  // Off by default: the online mode stays 0 and nothing connects.
  NetworkManager* session = NetworkManager::getInstance();
  if (!session->getSettings().online) {
    return;
  }
  GameController::getInstance()->setOnlineMode(CloudStorageManager::kLeaderboardMode);
  session->setPlayerPort(&LeaderboardPlayerFill::shared());
}

void AppDelegate::startPartnerModules()
{
  PlatformServices* platform = PlatformServices::getInstance();
  platform->cancelReminders();
  platform->startModule("ad-mediation", "logging on");
  platform->startModule("crash-reporter", "debug off, log level 5");
  if (GameController::getLanguage() == 1) {
    platform->startModule("publisher-ads", "vorn");
    // The ad module runs only against a configured ad server.
    if (!QFADSettings::fromEnvironment().adServer.empty()) PelmoraADBridge::getInstance()->init("vorn");
  }
}

void AppDelegate::installReplyHandlers()
{
  // A version reply that asks for an update shows the prompt at once.
  WebRequestController::getInstance()->setUpdateHandler(
      [](bool forced) { UpdatePrompt::getInstance()->judgeUpdateVersion(forced); });
}

void AppDelegate::sendStartUpRequests()
{
  IapStoreBridge::observeTransactions();
  IapStoreBridge::requestProducts();
  WebRequestController* web = WebRequestController::getInstance();
  web->httpRequestMainProfile();
  web->httpRequestMoreGame();
  web->httpRequestTimeServer(nullptr);
  web->httpRequestAnnouncement();
  PayUtil::getInstance()->notifyPendingReceipts();
}

bool AppDelegate::applicationDidFinishLaunching()
{
  // The key of encrypted texture sheets is a setting, never built in.
  applyTextureSheetKey(std::getenv("VORN_TEXTURE_KEY"));
  // Any frame that cannot be found shows this one (the engine's own until its sheet is loaded).
  SpriteFrameCache::getInstance()->setFallbackFrameName(kFallbackFrameName);
  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  if (!view) {
    view = GLViewImpl::create("My Game");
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
  // The keying step settles what the save file is before anything else reads it; an unreadable
  // save is left untouched for the start screen to ask about.
  DBUtil::setWriteWatch(&_saveWriteNotice);
  LaunchLeftovers::remove(FileUtils::getInstance()->getWritablePath());
  if (SaveAtLaunch::setUp()) {
    migrateOldSave(getAppVersion());
    GameController::getInstance()->initRootTable();
  }
  _cloudPackage = installCloudBridge(CloudSettings::FromEnvironment(), *AVCloudManager::sharedInstance());
  startLeaderboardSession();
  setResourceSearchPaths();
  // The fallback frame's sheet is kept loaded from the start, so a missing frame shows it on the
  // first screens too.
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile(kFallbackFrameSheet);
  if (SpriteFrame* fallback = frames->getSpriteFrameByName(kFallbackFrameName)) fallback->retain();
  // The cached players' pieces are made from the tables the search paths find.
  loadTopPlayerCache();
  installReplyHandlers();
  // A launch starts with no movie playing, whatever an earlier frame left behind.
  VideoPlayManager::getInstance()->forgetForNewLaunch();
  Scene* logo = LogoVideoLayer::createScene();
  director->runWithScene(logo);
  logo->scheduleOnce([](float) { sendStartUpRequests(); }, 0.025f, "httprequest");
  startPartnerModules();
  return true;
}

void AppDelegate::applicationDidEnterBackground()
{
  Director* director = Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(AppDidEnterBackground);
  if (!_demo) {
    PlatformServices::getInstance()->scheduleReminder(DataController::getKTPlayUserNickName() +
                                                      LocalString::getLocalString("700065"));
  }
  director->stopAnimation();
  SoundController::PauseBGM();
  experimental::AudioEngine::pauseAll();
  if (_demo) {
    return;
  }
  GameController* game = GameController::getInstance();
  if (game->getLocation() == 2) {
    // A confirmed exit from the dungeon is under way: its loading screen settles the run.
    if (!game->getSuppressDungeonSave()) {
      GameLogic::getInstance()->commitAllDataToDb(1);
    }
  } else if (game->getLocation() == 1) {
    CloudStorageManager::getInstance()->saveCurrentPlayer(nullptr);
  }
}

void AppDelegate::applicationWillEnterForeground()
{
  log("applicationWillEnterForeground run judgeUpdateVersion");
  Director* director = Director::getInstance();
  director->getEventDispatcher()->dispatchCustomEvent(AppDidEnterForeground);
  if (!_demo) {
    PlatformServices::getInstance()->cancelReminders();
  }
  director->startAnimation();
  experimental::AudioEngine::resumeAll();
  if (!_demo) {
    WebRequestController* web = WebRequestController::getInstance();
    web->httpRequestMainProfile();
    web->httpRequestMoreGame();
    web->httpRequestTimeServer(nullptr);
    web->httpRequestActivity(nullptr);
    PayUtil::getInstance()->notifyPendingReceipts();
  }
  if (VideoPlayManager::getInstance()->isPlaying()) {
    iosResumeVideo();
  }
  if (!_demo) {
    UpdatePrompt::getInstance()->judgeUpdateVersion(false);
    // A connection lost while away is made again (nothing when it is still up or the mode is off).
    if (GameController::getInstance()->getOnlineMode() == CloudStorageManager::kLeaderboardMode) {
      NetworkManager::getInstance()->connectAsync();
    }
  }
}

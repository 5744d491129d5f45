#pragma once

#include "app/SaveWriteNotice.h"
#include "cocos2d/app/Application.h"
#include "cocos2d/app/ResolutionPolicy.h"
#include "cocos2d/math/Size.h"

#include <memory>
#include <string>

class AVCloudManager;
class CloudPackage;
struct CloudSettings;

// The game's application: prepares the view, the save and the search paths, then runs the logo
// screen (or the engine demo scene when asked for).
class AppDelegate : public cocos2d::Application {
 public:
  struct DesignResolution {
    cocos2d::Size size;
    cocos2d::ResolutionPolicy policy;
  };

  // 768x1024 NO_BORDER on 768x1024 and 1536x2048 frames; otherwise 640x1136, FIXED_WIDTH on
  // frames narrower than 640:1136 and EXACT_FIT on the others.
  static DesignResolution designResolutionForFrame(const cocos2d::Size& frame);
  // The frame shown for any frame name that cannot be found (an application setting of the engine).
  static constexpr const char* kFallbackFrameName = "icon_0000_fork.png";

  AppDelegate();
  ~AppDelegate() override;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Runs the engine demo scene in place of the game.
  void setDemoMode(bool demo) { _demo = demo; }
  // The language's resource folder, then the download folder "vorn/" in front of it.
  static void setResourceSearchPaths();
  static const char* resourceFolderForLanguage(int language);
  // Data of older versions the launch migrates for an installation played before (first-play flag
  // clear) with a save file; app is the application's version.
  static void migrateOldSave(const std::string& app);
  // The handlers the launch gives the web requests: the version reply shows the update prompt.
  static void installReplyHandlers();
  // Sets the key of encrypted texture sheets from 32 hexadecimal digits; false (and no key) otherwise.
  static bool applyTextureSheetKey(const char* hex);
  // The cloud bridge's player records, and the package of cloud: one for the cloud store when the
  // settings name it, none otherwise (the default). The caller keeps the package while cloud may use it.
  static std::unique_ptr<CloudPackage> installCloudBridge(const CloudSettings& settings, AVCloudManager& cloud);
  // The cached top players of the data folder's leaderboard cache, held as player records.
  static void loadTopPlayerCache();
  // The session and its tick; in the online setting also online mode 2 and the current player's port.
  static void startLeaderboardSession();

 private:
  // Cancels the reminders and starts the partner modules of the launch.
  static void startPartnerModules();
  // The switch, more-games, time and notice requests, once, just after the logo appears.
  static void sendStartUpRequests();

  bool _demo = false;
  SaveWriteNotice _saveWriteNotice;  // told by the save when a change cannot be written
  std::unique_ptr<CloudPackage> _cloudPackage;
};

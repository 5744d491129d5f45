#pragma once

#include "cocos2d/base/Macros.h"

#include <functional>
#include <string>

NS_CC_BEGIN

enum class LanguageType {
  ENGLISH = 0,
  CHINESE,
  TRADITIONAL_CHINESE,
  FRENCH,
  ITALIAN,
  GERMAN,
  SPANISH,
  DUTCH,
  RUSSIAN,
  KOREAN,
  JAPANESE,
  HUNGARIAN,
  PORTUGUESE,
  ARABIC,
  NORWEGIAN,
  POLISH,
  TURKISH,
  UKRAINIAN,
  ROMANIAN,
  BULGARIAN,
};

// "zh-Hant-TW" -> TRADITIONAL_CHINESE, "pt-BR" -> PORTUGUESE, unknown -> ENGLISH.
LanguageType languageTypeForIdentifier(const std::string& identifier);
// A POSIX locale such as "zh_TW.UTF-8@euro" as a language identifier ("zh-TW").
std::string languageIdentifierFromLocale(const std::string& locale);
// The user's first preferred language: $<prefix>LANGUAGE, $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG,
// then SDL's preferred locales, else "en".
std::string preferredLanguageIdentifier();

// The application frame: owns the main loop; the game subclasses it (AppDelegate).
class Application {
 public:
  enum class Platform {
    OS_WINDOWS,
    OS_LINUX,
    OS_MAC,
    OS_ANDROID,
    OS_IPHONE,
    OS_IPAD,
  };

  Application();
  virtual ~Application();

  // The one live instance, nullptr when none exists.
  static Application* getInstance();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // Called before the view is created; set GLView::setGLContextAttrs here.
  virtual void initGLContextAttrs() {}

  // Starts SDL, launches the game and runs frames until the window closes, Director::end()
  // is called or the frame limit is reached. Returns the process exit code.
  int run();

  virtual void setAnimationInterval(float interval);
  float getAnimationInterval() const { return _animationInterval; }

  // Stops run() after this many frames (0: no limit); onLastFrame runs after the last frame,
  // while the scene and the view are still alive.
  void setFrameLimit(int frames, std::function<void()> onLastFrame = nullptr);

  LanguageType getCurrentLanguage();
  // The language code of the preferred identifier ("zh" for "zh-Hant-TW").
  const char* getCurrentLanguageCode();
  Platform getTargetPlatform() const { return Platform::OS_LINUX; }
  std::string getVersion() const;
  // Opens http and https URLs in the desktop's browser; false for any other scheme.
  bool openURL(const std::string& url);

 private:
  bool runFrames();

  float _animationInterval = 1.0f / 60.0f;
  int _frameLimit = 0;
  std::function<void()> _onLastFrame;
  std::string _languageCode;
};

NS_CC_END

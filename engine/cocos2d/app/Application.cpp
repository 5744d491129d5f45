/*
 * Drives an SDL application from start to exit and works out the user's language. run()
 * initialises SDL, lets the subclass launch, then hands over to runFrames(), which alternates the
 * director's main loop with event polling until the view closes or is replaced, or the frame limit
 * is reached. The language queries read the environment anew on each call and reduce identifiers
 * such as "pt-BR" through shared helper functions.
 */
#include "cocos2d/app/Application.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/app/EngineSettings.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>
#include <unordered_set>

NS_CC_BEGIN

namespace {

Application* s_application = nullptr;

std::string environment(const char* name)
{
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isNeutralLocale(const std::string& locale)
{
  return locale.empty() || locale == "C" || locale == "POSIX";
}

std::string languageCode(const std::string& identifier)
{
  return identifier.substr(0, identifier.find('-'));
}

std::string firstSdlLocale()
{
  // The list ends with an entry whose language is null, so an empty list leaves identifier empty.
  // The strings belong to the block freed below and are copied first.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) {
    return "";
  }
  std::string identifier;
  if (locales[0].language) {
    identifier = locales[0].language;
    if (locales[0].country) {
      identifier += std::string("-") + locales[0].country;
    }
  }
  SDL_free(locales);
  return identifier;
}

}  // namespace

std::string languageIdentifierFromLocale(const std::string& locale)
{
  std::string identifier = locale.substr(0, locale.find_first_of(".@"));
  std::replace(identifier.begin(), identifier.end(), '_', '-');
  return identifier;
}

std::string preferredLanguageIdentifier()
{
  if (std::string own = EngineSettings::environment("LANGUAGE"); !own.empty()) {
    return languageIdentifierFromLocale(own);
  }
  std::string list = environment("LANGUAGE");
  if (std::string first = list.substr(0, list.find(':')); !isNeutralLocale(first)) {
    return languageIdentifierFromLocale(first);
  }
  // The suffix is cut before the test, so "C.UTF-8" counts as neutral and the search goes on to
  // the next variable.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string identifier = languageIdentifierFromLocale(environment(name));
    if (!isNeutralLocale(identifier)) {
      return identifier;
    }
  }
  if (std::string fromSdl = firstSdlLocale(); !fromSdl.empty()) {
    return fromSdl;
  }
  return "en";
}

LanguageType languageTypeForIdentifier(const std::string& identifier)
{
  static const std::unordered_set<std::string> traditional = {
      "zh-Hant-CN", "zh-HK", "zh-TW", "zh-Hant", "zh-Hant-HK", "zh-Hant-TW", "zh-Hant-MO"};
  static const std::unordered_map<std::string, LanguageType> byCode = {
      {"zh", LanguageType::CHINESE},    {"en", LanguageType::ENGLISH},   {"fr", LanguageType::FRENCH},
      {"it", LanguageType::ITALIAN},    {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
      {"nl", LanguageType::DUTCH},      {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
      {"ja", LanguageType::JAPANESE},   {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
      {"ar", LanguageType::ARABIC},     {"nb", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},
      {"tr", LanguageType::TURKISH},    {"uk", LanguageType::UKRAINIAN}, {"ro", LanguageType::ROMANIAN},
      {"bg", LanguageType::BULGARIAN}};
  // The whole identifier is tried before its code, since "zh" alone maps to CHINESE: "zh-TW" stops
  // here, while "zh-CN" falls through to the code.
  if (traditional.count(identifier)) {
    return LanguageType::TRADITIONAL_CHINESE;
  }
  auto found = byCode.find(languageCode(identifier));
  return found == byCode.end() ? LanguageType::ENGLISH : found->second;
}

Application::Application()
{
  CCASSERT(!s_application, "only one Application may exist");
  s_application = this;
}

Application::~Application()
{
  if (s_application == this) {
    s_application = nullptr;
  }
}

Application* Application::getInstance()
{
  return s_application;
}

void Application::setAnimationInterval(float interval)
{
  _animationInterval = interval > 0 ? interval : 1.0f / 60.0f;
}

void Application::setFrameLimit(int frames, std::function<void()> onLastFrame)
{
  // A negative limit becomes 0, which means no limit.
  _frameLimit = std::max(frames, 0);
  _onLastFrame = std::move(onLastFrame);
}

int Application::run()
{
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    log("Application: SDL_Init failed: %s", SDL_GetError());
    return 1;
  }
  initGLContextAttrs();
  if (!applicationDidFinishLaunching()) {
    return 1;
  }
  Director* director = Director::getInstance();
  GLView* glview = director->getOpenGLView();
  if (!glview) {
    log("Application: applicationDidFinishLaunching set no GLView");
    return 1;
  }
  // mainLoop() may make the director drop the view, yet pollEvents() is called on it straight
  // after; this reference keeps it alive until the teardown below is done.
  glview->retain();
  const bool reachedLimit = runFrames();
  // Closing the window before the limit skips the callback.
  if (reachedLimit && _onLastFrame) {
    _onLastFrame();
  }
  director->end();
  director->mainLoop(0);
  glview->release();
  return 0;
}

bool Application::runFrames()
{
  using Clock = std::chrono::steady_clock;
  Director* director = Director::getInstance();
  GLView* glview = director->getOpenGLView();
  // Headless runs step a fixed interval as fast as they can, so their frames are reproducible.
  const bool fixedStep = glview->isHeadless();
  auto lastFrame = Clock::now();
  for (int frame = 0; _frameLimit == 0 || frame < _frameLimit; ++frame) {
    if (director->getOpenGLView() != glview || glview->windowShouldClose()) {
      return false;
    }
    if (fixedStep) {
      director->mainLoop(_animationInterval);
    } else {
      const auto interval = std::chrono::duration<float>(_animationInterval);
      // A frame that overran its interval does not sleep, and lastFrame restarts from the present,
      // so lost time is not made up by a burst of short frames.
      std::this_thread::sleep_until(lastFrame + std::chrono::duration_cast<Clock::duration>(interval));
      lastFrame = Clock::now();
      director->mainLoop();
    }
    glview->pollEvents();
  }
  return true;
}

LanguageType Application::getCurrentLanguage()
{
  return languageTypeForIdentifier(preferredLanguageIdentifier());
}

const char* Application::getCurrentLanguageCode()
{
  // The returned pointer points into _languageCode, so it holds only until the next call or the
  // end of this object.
  _languageCode = languageCode(preferredLanguageIdentifier());
  return _languageCode.c_str();
}

std::string Application::getVersion() const
{
  return "1.0.0";
}

bool Application::openURL(const std::string& url)
{
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  // Without a colon, scheme is the whole string; comparing at its end is still valid and finds no
  // "://", so a plain "http" is refused.
  const bool web = (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
  if (!web) {
    log("Application: refusing to open '%s' (only http and https)", url.c_str());
    return false;
  }
  return SDL_OpenURL(url.c_str()) == 0;
}

NS_CC_END

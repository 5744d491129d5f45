// The language of a case, put back afterwards; the game reads it through the application.
#pragma once

#include "app/AppDelegate.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace purchasetest {

class LanguageSetting {
 public:
  explicit LanguageSetting(const char* code)
  {
    if (!cocos2d::Application::getInstance()) _app = std::make_unique<AppDelegate>();
    if (const char* old = std::getenv("VORN_LANGUAGE")) _old = old;
    setenv("VORN_LANGUAGE", code, 1);
  }
  ~LanguageSetting()
  {
    if (_old.empty()) {
      unsetenv("VORN_LANGUAGE");
    } else {
      setenv("VORN_LANGUAGE", _old.c_str(), 1);
    }
  }
  LanguageSetting(const LanguageSetting&) = delete;
  LanguageSetting& operator=(const LanguageSetting&) = delete;

 private:
  std::unique_ptr<AppDelegate> _app;
  std::string _old;
};

}  // namespace purchasetest

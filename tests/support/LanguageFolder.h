#pragma once

#include "app/AppDelegate.h"
#include "ui/LocalString.h"

#include "cocos2d/io/FileUtils.h"

#include <string>
#include <vector>

namespace test_support {

// The game's step once the language is chosen, for the language now set in the environment: its
// resource folder is searched first and its text table read afresh. The paths searched before
// come back when it ends.
class LanguageFolder {
 public:
  LanguageFolder() : _paths(cocos2d::FileUtils::getInstance()->getSearchPaths())
  {
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
  }
  ~LanguageFolder()
  {
    cocos2d::FileUtils::getInstance()->setSearchPaths(_paths);
    LocalString::reset();
  }
  LanguageFolder(const LanguageFolder&) = delete;
  LanguageFolder& operator=(const LanguageFolder&) = delete;

 private:
  std::vector<std::string> _paths;
};

}  // namespace test_support

#pragma once

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"

#include <functional>
#include <string>

class MoreGameItemData;

// The recommended-games list: the saved "moregame.plist" once all its pictures are downloaded,
// else four built-in entries.
class DiscoveryDataManager {
 public:
  static DiscoveryDataManager* shareDiscoveryDataManager();

  void readMoreGameData();
  // New entries, one per dictionary value that is itself a dictionary.
  static cocos2d::__Array* analysisMoreGameData(cocos2d::__Dictionary* list);
  // Saves the list and downloads the pictures of new or newer entries.
  void refreshMoreGameData(cocos2d::__Dictionary* list);
  // Records the entry's version once its game is installed.
  void updateMoreGameReceiveVersion(MoreGameItemData* item);
  static std::string getDownFilePath();

  cocos2d::__Array* getItems() const { return _items; }
  // Whether a game's application address can be opened here; none can by default.
  void setInstalledCheck(std::function<bool(const std::string&)> check) { _isInstalled = std::move(check); }

 private:
  DiscoveryDataManager();
  void fillBuiltInList();
  MoreGameItemData* findItem(int id) const;

  cocos2d::__Array* _items;
  std::function<bool(const std::string&)> _isInstalled;
};

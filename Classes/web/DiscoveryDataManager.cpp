/*
 * Fills one array of recommended games either from the saved list or from the built-in entries, as
 * the network flag in DataController decides. A refresh saves the new list, picks the entries
 * whose pictures are needed and hands them to HttpDownFile. When that batch is done, the
 * downloader sets the flag and calls back into readMoreGameData, which swaps the entries.
 */
#include "web/DiscoveryDataManager.h"

#include "cocos2d/base/String.h"
#include "data/DataController.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "state/GameController.h"
#include "ui/DeviceFunctions.h"
#include "web/HttpDownFile.h"
#include "web/MoreGameItemData.h"

#include <cstdlib>
#include <string>

USING_NS_CC;

namespace {

// Gives an autoreleased copy, or null when the key is missing or holds something other than a
// string.
__String* textFor(__Dictionary* entry, const char* key)
{
  auto* text = dynamic_cast<__String*>(entry->objectForKey(key));
  return text ? __String::create(text->getCString()) : nullptr;
}

// Numbers are expected as strings too; a missing or differently typed value reads as 0.
int intFor(__Dictionary* entry, const char* key)
{
  auto* text = dynamic_cast<__String*>(entry->objectForKey(key));
  return text ? text->intValue() : 0;
}

// The store page of each of the maker's own games in the built-in list.
constexpr const char* kBuiltInStorePage = "vornstore://games/";

}  // namespace

DiscoveryDataManager* DiscoveryDataManager::shareDiscoveryDataManager()
{
  static DiscoveryDataManager* instance = [] {
    auto* manager = new DiscoveryDataManager();
    manager->readMoreGameData();
    return manager;
  }();
  return instance;
}

// A recommended game counts as installed when the device can open its application URL.
DiscoveryDataManager::DiscoveryDataManager()
    : _items(__Array::create()), _isInstalled([](const std::string& url) { return canOpenURL(url.c_str()); })
{
  // The array is created autoreleased, so without this it would be gone after the current frame.
  _items->retain();
}

std::string DiscoveryDataManager::getDownFilePath() { return FileUtils::getInstance()->getWritablePath() + "vorn/"; }

void DiscoveryDataManager::readMoreGameData()
{
  // The array is emptied in place: a pointer from getItems stays valid, but the entries in it are
  // replaced.
  _items->removeAllObjects();
  if (DataController::getMoreGameInNetwork()) {
    if (__Dictionary* saved = DataController::getMoreGameData()) {
      _items->addObjectsFromArray(analysisMoreGameData(saved));
      return;
    }
    // The flag was set with no list behind it. Clearing it makes the next refresh fetch every
    // picture again.
    DataController::setMoreGameInNetwork(false);
  }
  fillBuiltInList();
}

void DiscoveryDataManager::fillBuiltInList()
{
  // The id also picks the picture and the page: entry 3 gets moregame_builtin_3.png and an address
  // ending in games/3.
  for (int id = 1; id <= 4; ++id) {
    MoreGameItemData* item = MoreGameItemData::create();
    item->id = id;
    item->value = id == 1 ? 50 : 0;
    item->picname = __String::createWithFormat("moregame_builtin_%d.png", id);
    item->downloadURL = __String::create(std::string(kBuiltInStorePage) + std::to_string(id));
    item->identify = __String::create(id == 1 ? "vorngames1://" : "");
    item->retainAllString();
    _items->addObject(item);
  }
}

__Array* DiscoveryDataManager::analysisMoreGameData(__Dictionary* list)
{
  __Array* items = __Array::create();
  if (!list) {
    return items;
  }
  DictElement* element = nullptr;
  CCDICT_FOREACH(list, element)
  {
    auto* entry = dynamic_cast<__Dictionary*>(element->getObject());
    if (!entry) {
      continue;
    }
    MoreGameItemData* item = MoreGameItemData::create();
    // The dictionary key is the entry's id; a key that does not start with a number becomes 0.
    item->id = std::atoi(element->getStrKey());
    item->version = intFor(entry, "version");
    item->value = intFor(entry, "value");
    item->picname = textFor(entry, "picname");
    item->downloadURL = textFor(entry, "downloadURL");
    item->picURL = textFor(entry, "picURL");
    item->identify = textFor(entry, "identify");
    item->retainAllString();
    items->addObject(item);
  }
  return items;
}

MoreGameItemData* DiscoveryDataManager::findItem(int id) const
{
  for (ssize_t i = 0; i < _items->count(); ++i) {
    auto* item = static_cast<MoreGameItemData*>(_items->getObjectAtIndex(i));
    if (item->id == id) return item;
  }
  return nullptr;
}

void DiscoveryDataManager::refreshMoreGameData(__Dictionary* list)
{
  if (!list) {
    return;
  }
  __Array* fresh = analysisMoreGameData(list);
  // Read before the flag changes below. While it is false, the pictures of the present list are
  // not known to be complete, so every entry is picked.
  const bool complete = DataController::getMoreGameInNetwork();
  __Array* picked = __Array::create();
  for (ssize_t i = 0; i < fresh->count(); ++i) {
    auto* item = static_cast<MoreGameItemData*>(fresh->getObjectAtIndex(i));
    MoreGameItemData* current = findItem(item->id);
    // With a complete list, an entry held at version 3 is skipped when it comes again as 3 and
    // picked when it comes as 4; an unknown id is picked too.
    if (!complete || !current || current->version < item->version) {
      picked->addObject(item);
    }
  }
  DataController::saveMoreGameData(list);
  // A list that could not be put in place leaves the one there was.
  __Dictionary* saved = DataController::getMoreGameData();
  if (!saved || saved->count() != list->count()) {
    cocos2d::log("more games: the new list could not be saved");
    return;
  }
  // The downloader returns at once on an empty batch and would never set the flag, so it is set
  // here, before the reread that depends on it.
  if (picked->count() == 0) {
    DataController::setMoreGameInNetwork(true);
    readMoreGameData();
    return;
  }
  // The entries in memory stay as they are during the download; only a reread in this state falls
  // back to the built-in list.
  DataController::setMoreGameInNetwork(false);
  HttpDownFile::getInstance()->doHttpRequest(picked);
}

void DiscoveryDataManager::updateMoreGameReceiveVersion(MoreGameItemData* item)
{
  if (!item || !_isInstalled(MoreGameItemData::textOf(item->identify))) {
    return;
  }
  GameController* state = GameController::getInstance();
  // The stored version only rises: 3 becomes 5 for version 5 and stays 3 for version 2.
  if (state->getMoreGameFlag() < item->version) {
    state->setMoreGameFlag(item->version);
  }
}

/*
 * Loads skeleton data by base name and hands out pointers that the cache keeps owning. get returns
 * a stored entry while stillServed confirms its textures, and otherwise retires it and reads the
 * files again. Both current and retired entries are freed only in the destructor, so the cache
 * must outlive the views drawing from it.
 */
#include "hero/SkeletonDataCache.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonData.h"
#include "cocos2d/spine/SkeletonJson.h"

SkeletonDataCache::~SkeletonDataCache()
{
  for (auto& [name, entry] : _entries) dispose(entry);
  for (Entry& entry : _retired) dispose(entry);
}

bool SkeletonDataCache::stillServed(const Entry& entry)
{
  if (!entry.data || !entry.atlas) return false;
  cocos2d::TextureCache* textures = cocos2d::Director::getInstance()->getTextureCache();
  for (const auto& page : entry.atlas->pages) {
    auto* texture = static_cast<cocos2d::Texture2D*>(page->rendererObject);
    if (!texture) return false;
    // Comparing pointers also catches a page that was loaded again under the same key as a new
    // texture.
    if (textures->getTextureForKey(entry.atlas->dir + page->name) != texture) return false;
  }
  return true;
}

void SkeletonDataCache::dispose(Entry& entry)
{
  // The data goes first because its attachments refer to regions of the atlas.
  if (entry.data) spine::spSkeletonData_dispose(entry.data);
  if (entry.atlas) spine::spAtlas_dispose(entry.atlas);
  entry = Entry{};
}

spine::spSkeletonData* SkeletonDataCache::get(const std::string& name)
{
  auto found = _entries.find(name);
  if (found != _entries.end()) {
    if (stillServed(found->second)) return found->second.data;
    _retired.push_back(found->second);
    _entries.erase(found);
  }
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  const std::string atlasPath = files->fullPathForFilename(name + ".atlas");
  const std::string jsonPath = files->fullPathForFilename(name + ".json");
  if (atlasPath.empty() || jsonPath.empty()) {
    cocos2d::log("SkeletonDataCache: %s missing", name.c_str());
    return nullptr;
  }
  ++_reads;
  Entry entry;
  entry.atlas = spine::spAtlas_createFromFile(atlasPath.c_str(), nullptr);
  if (!entry.atlas) return nullptr;
  spine::spSkeletonJson* json = spine::spSkeletonJson_create(entry.atlas);
  entry.data = spine::spSkeletonJson_readSkeletonDataFile(json, jsonPath.c_str());
  // The reader is needed only while parsing; the data stays tied to the atlas, so both are stored
  // together.
  spine::spSkeletonJson_dispose(json);
  if (!entry.data) {
    dispose(entry);
    return nullptr;
  }
  // Only a complete entry is stored, so a failed load is tried again on the next call.
  _entries[name] = entry;
  return entry.data;
}

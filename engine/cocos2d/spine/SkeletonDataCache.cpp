#include "cocos2d/spine/SkeletonDataCache.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <map>
#include <tuple>
#include <vector>

namespace spine {

namespace {

using Key = std::tuple<std::string, std::string, float>;

// The atlas lives as long as the data whose attachments point into it.
struct Kept {
  spAtlas* atlas = nullptr;
  spSkeletonData* data = nullptr;
  int reads = 0;
};

std::map<Key, Kept>& kept()
{
  static std::map<Key, Kept> entries;
  return entries;
}

// Replaced entries: never disposed, nodes made from them may still hold their data.
std::vector<Kept>& retired()
{
  static std::vector<Kept> entries;
  return entries;
}

void read(Kept& entry, const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  ++entry.reads;
  entry.data = nullptr;
  entry.atlas = spAtlas_createFromFile(atlasFile.c_str(), nullptr);
  if (!entry.atlas) return;
  spSkeletonJson* json = spSkeletonJson_create(entry.atlas);
  json->scale = scale;
  entry.data = spSkeletonJson_readSkeletonDataFile(json, skeletonDataFile.c_str());
  spSkeletonJson_dispose(json);
  if (!entry.data) {
    spAtlas_dispose(entry.atlas);
    entry.atlas = nullptr;
  }
}

// Whether the texture cache still serves every page texture the data draws with. A page whose
// image never loaded has nothing to lose: reading it again would not load it either.
bool stillServed(const Kept& entry)
{
  const cocos2d::TextureCache* textures = cocos2d::Director::getInstance()->getTextureCache();
  for (const auto& page : entry.atlas->pages) {
    const auto* texture = static_cast<cocos2d::Texture2D*>(page->rendererObject);
    if (texture && textures->getTextureForKey(entry.atlas->dir + page->name) != texture) return false;
  }
  return true;
}

}  // namespace

spSkeletonData* SkeletonDataCache::get(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  const Key key{skeletonDataFile, atlasFile, scale};
  auto found = kept().find(key);
  if (found == kept().end()) {
    found = kept().emplace(key, Kept{}).first;
    read(found->second, skeletonDataFile, atlasFile, scale);
  } else if (found->second.data && !stillServed(found->second)) {
    retired().push_back(found->second);
    read(found->second, skeletonDataFile, atlasFile, scale);
  }
  return found->second.data;
}

int SkeletonDataCache::reads(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  const auto found = kept().find(Key{skeletonDataFile, atlasFile, scale});
  return found == kept().end() ? 0 : found->second.reads;
}

}  // namespace spine

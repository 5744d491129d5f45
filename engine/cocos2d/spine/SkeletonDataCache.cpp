#include "cocos2d/spine/SkeletonDataCache.h"

#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <map>
#include <tuple>

namespace spine {

namespace {

using Key = std::tuple<std::string, std::string, float>;

// The atlas lives as long as the data whose attachments point into it: both for the process.
struct Kept {
  spAtlas* atlas = nullptr;
  spSkeletonData* data = nullptr;
};

std::map<Key, Kept>& kept()
{
  static std::map<Key, Kept> entries;
  return entries;
}

Kept read(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  Kept result;
  result.atlas = spAtlas_createFromFile(atlasFile.c_str(), nullptr);
  if (!result.atlas) return result;
  spSkeletonJson* json = spSkeletonJson_create(result.atlas);
  json->scale = scale;
  result.data = spSkeletonJson_readSkeletonDataFile(json, skeletonDataFile.c_str());
  spSkeletonJson_dispose(json);
  if (!result.data) {
    spAtlas_dispose(result.atlas);
    result.atlas = nullptr;
  }
  return result;
}

}  // namespace

spSkeletonData* SkeletonDataCache::get(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  const Key key{skeletonDataFile, atlasFile, scale};
  auto found = kept().find(key);
  if (found == kept().end()) found = kept().emplace(key, read(skeletonDataFile, atlasFile, scale)).first;
  return found->second.data;
}

}  // namespace spine

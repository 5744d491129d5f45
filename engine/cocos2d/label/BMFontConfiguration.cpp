// The cache of parsed .fnt files and their page textures.
#include "cocos2d/label/BMFontConfiguration.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/TextureCache.h"

#include <unordered_map>

// Keeps one BMFontConfiguration for each full .fnt path in a shared map and lends out pointers to
// it. create resolves the path, returns the cached entry or parses the file, and stores only
// usable fonts. The map owns the reference that comes with new; removeFNTCache and purgeCachedData
// give it back, so code that keeps a configuration longer has to retain it.
NS_CC_BEGIN

namespace {

std::unordered_map<std::string, BMFontConfiguration*>& configurations()
{
  // Built on the first call, so it is ready whatever the order of static initialisation.
  static std::unordered_map<std::string, BMFontConfiguration*> cache;
  return cache;
}

}  // namespace

BMFontConfiguration::BMFontConfiguration(BMFontData data, std::string fntFullPath)
    : _data(std::move(data)), _fntFullPath(std::move(fntFullPath))
{
}

BMFontConfiguration::~BMFontConfiguration() = default;

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile)
{
  const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
  if (fullPath.empty()) {
    return nullptr;
  }
  auto& cache = configurations();
  if (const auto it = cache.find(fullPath); it != cache.end()) {
    return it->second;
  }
  BMFontData data = parse(FileUtils::getInstance()->getStringFromFile(fullPath), fullPath);
  // A font that fails here is not cached, so the next create reads and parses the file again.
  if (!data.isUsable()) {
    log("BMFont %s: no line height, page or glyph; the font is not used", fullPath.c_str());
    return nullptr;
  }
  auto* config = new (std::nothrow) BMFontConfiguration(std::move(data), fullPath);
  cache[fullPath] = config;
  return config;
}

void BMFontConfiguration::removeFNTCache(const std::string& fntFile)
{
  auto& cache = configurations();
  // Tries the argument as a full path, the form the keys have, before resolving it as a file name.
  auto it = cache.find(fntFile);
  if (it == cache.end()) {
    it = cache.find(FileUtils::getInstance()->fullPathForFilename(fntFile));
  }
  if (it != cache.end()) {
    it->second->release();
    cache.erase(it);
  }
}

void BMFontConfiguration::purgeCachedData()
{
  for (auto& [path, config] : configurations()) {
    config->release();
  }
  configurations().clear();
}

std::string BMFontConfiguration::getPagePath(int page) const
{
  if (page < 0 || size_t(page) >= _data.pageFiles.size() || _data.pageFiles[page].empty()) {
    return "";
  }
  return FileUtils::getInstance()->fullPathFromRelativeFile(_data.pageFiles[page], _fntFullPath);
}

Texture2D* BMFontConfiguration::getPageTexture(int page) const
{
  const std::string path = getPagePath(page);
  if (path.empty()) {
    return nullptr;
  }
  return Director::getInstance()->getTextureCache()->addImage(path);
}

NS_CC_END

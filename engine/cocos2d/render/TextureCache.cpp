/*
 * Keeps one texture per key, where the key is a file's full path or a name chosen by the caller. A
 * file name passes through resolveTextureFile and the file search, is decoded to an Image, and the
 * keyed addImage turns that into a texture, gives it a reloader and stores it. The map owns one
 * reference per entry, which the remove methods and the destructor give back, so callers receive
 * borrowed pointers and must retain what they want to outlive a removal.
 */
#include "cocos2d/render/TextureCache.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"

#include <algorithm>
#include <cstdio>
#include <vector>

NS_CC_BEGIN

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What gives a cached texture its pixels again after a context loss: its file, or for a picture
// made in memory (no file under its key) a copy of it.
Texture2D::Reloader reloaderFor(Image* image, const std::string& key)
{
  auto* files = FileUtils::getInstance();
  // A key that is an existing absolute path is read again when needed, so no pixels stay in memory
  // for it. The lambda owns its copy of the key and can run long after this call.
  if (files->isAbsolutePath(key) && files->isFileExist(key)) {
    return [key]() -> Image* {
      auto* reloaded = new Image();
      if (!reloaded->initWithImageFile(key)) {
        reloaded->release();
        return nullptr;
      }
      return reloaded;
    };
  }
  // The pixels are copied because the caller may release the image as soon as the texture is made.
  // The copy then lives as long as the reloader does.
  std::vector<unsigned char> pixels(image->getData(), image->getData() + image->getDataLen());
  return [pixels = std::move(pixels), width = image->getWidth(), height = image->getHeight(),
          premultiplied = image->hasPremultipliedAlpha()]() -> Image* {
    auto* copy = new Image();
    if (!copy->initWithRawData(pixels.data(), ssize_t(pixels.size()), width, height, 8, premultiplied)) {
      copy->release();
      return nullptr;
    }
    return copy;
  };
}

}  // namespace

std::string TextureCache::resolveTextureFile(const std::string& filename)
{
  for (const char* pvrSuffix : {".pvr.ccz", ".pvr.gz", ".pvr"}) {
    if (endsWith(filename, pvrSuffix)) {
      // With "ui/a.pvr.ccz", 12 characters less the suffix's 8 leaves "ui/a", so the file looked
      // for is "ui/a.png". The original name comes back when that file does not exist.
      const std::string png = filename.substr(0, filename.size() - std::char_traits<char>::length(pvrSuffix)) + ".png";
      return FileUtils::getInstance()->isFileExist(png) ? png : filename;
    }
  }
  return filename;
}

TextureCache::~TextureCache()
{
  removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& filename) const
{
  return FileUtils::getInstance()->fullPathForFilename(resolveTextureFile(filename));
}

// Each copy of the image in search order until one decodes: a damaged download gives way.
Texture2D* TextureCache::addImage(const std::string& filepath)
{
  const std::string file = resolveTextureFile(filepath);
  auto* files = FileUtils::getInstance();
  // An absolute path is its own single candidate, so a missing file shows up as a failed decode
  // below and not as an empty list.
  const std::vector<std::string> copies = files->isAbsolutePath(file) ? std::vector<std::string>{file}
                                                                      : files->fullPathsForFilename(file);
  if (copies.empty()) {
    log("TextureCache: image '%s' not found", filepath.c_str());
    return nullptr;
  }
  for (const std::string& fullPath : copies) {
    // The lookup is made per copy and not once up front: a texture cached from a later copy is
    // returned only after the earlier ones have failed to decode again.
    auto found = _textures.find(fullPath);
    if (found != _textures.end()) {
      return found->second;
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath)) {
      texture = addImage(image, fullPath);
    } else {
      log("TextureCache: cannot load image '%s'", fullPath.c_str());
    }
    // Drops the reference from new on success and failure alike; the reloader holds a path or its
    // own pixels, not this image.
    image->release();
    if (texture) {
      return texture;
    }
  }
  return nullptr;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
  if (!image || key.empty()) {
    log("TextureCache: addImage needs an image and a key");
    return nullptr;
  }
  // For a known key the given image is ignored and the cached pixels stay as they are. Replacing
  // them is the job of reloadTexture.
  auto found = _textures.find(key);
  if (found != _textures.end()) {
    return found->second;
  }
  auto* texture = new Texture2D();
  if (!texture->initWithImage(image)) {
    log("TextureCache: cannot make a texture of '%s'", key.c_str());
    texture->release();
    return nullptr;
  }
  texture->setReloader(reloaderFor(image, key));
  // The cache holds the texture's first reference.
  _textures[key] = texture;
  return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
  auto found = _textures.find(key);
  // The key as given is tried first, which finds pictures stored under made-up names. Only a miss
  // that names an existing file is resolved to its full path and looked up again; nothing is
  // loaded here.
  if (found == _textures.end() && !key.empty() && FileUtils::getInstance()->isFileExist(resolveTextureFile(key))) {
    found = _textures.find(keyFor(key));
  }
  return found == _textures.end() ? nullptr : found->second;
}

bool TextureCache::reloadTexture(const std::string& fileName)
{
  const std::string fullPath = keyFor(fileName);
  auto found = _textures.find(fullPath);
  if (found == _textures.end()) {
    return addImage(fileName) != nullptr;
  }
  auto* image = new Image();
  // The same Texture2D is filled again, so pointers held elsewhere show the new picture. If the
  // decode fails, && stops before the texture is touched and it keeps its old pixels.
  const bool ok = image->initWithImageFile(fullPath) && found->second->initWithImage(image);
  image->release();
  return ok;
}

void TextureCache::removeAllTextures()
{
  for (auto& slot : _textures) {
    slot.second->release();
  }
  _textures.clear();
}

void TextureCache::removeUnusedTextures()
{
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A count of 1 is the cache's own reference. A texture TextureLoader holds for a prefetch
    // counts at least 2 and stays.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTexture(Texture2D* texture)
{
  // Entries are compared by pointer, so a null or uncached texture changes nothing. The argument
  // may be destroyed by the release and must not be used afterwards unless the caller holds a
  // reference.
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second == texture) {
      it->second->release();
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
  // Tries the exact key before treating it as a file name, as getTextureForKey does; an unknown
  // key is ignored.
  auto found = _textures.find(key);
  if (found == _textures.end()) {
    found = _textures.find(keyFor(key));
  }
  if (found != _textures.end()) {
    found->second->release();
    _textures.erase(found);
  }
}

std::string TextureCache::getCachedTextureInfo() const
{
  std::vector<std::string> keys;
  for (const auto& slot : _textures) {
    keys.push_back(slot.first);
  }
  // The map has no fixed order; sorting makes two dumps comparable.
  std::sort(keys.begin(), keys.end());
  std::string info;
  size_t totalBytes = 0;
  char line[512];
  for (const auto& key : keys) {
    const Texture2D* texture = _textures.at(key);
    // The cast comes first so that the product is worked out in size_t. A 256 x 256 texture at 32
    // bits gives 2097152 bits, 262144 bytes, printed as 256 KB. Each line rounds down, so the
    // total can exceed the sum of the lines.
    const size_t bytes =
        static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * texture->getBitsPerPixelForFormat() / 8;
    totalBytes += bytes;
    std::snprintf(line, sizeof(line), "\"%s\" rc=%u id=%u %d x %d @ %u bpp => %zu KB\n", key.c_str(),
                  texture->getReferenceCount(), texture->getName(), texture->getPixelsWide(),
                  texture->getPixelsHigh(), texture->getBitsPerPixelForFormat(), bytes / 1024);
    info += line;
  }
  std::snprintf(line, sizeof(line), "TextureCache dumpDebugInfo: %zu textures, for %zu KB (%.2f MB)\n", keys.size(),
                totalBytes / 1024, static_cast<double>(totalBytes) / (1024.0 * 1024.0));
  info += line;
  return info;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const
{
  for (const auto& slot : _textures) {
    if (slot.second == texture) {
      return slot.first;
    }
  }
  return "";
}

NS_CC_END

#pragma once

#include "cocos2d/base/Ref.h"

#include <string>
#include <unordered_map>

NS_CC_BEGIN

class Image;
class Texture2D;

// Textures by full path (the director owns one). A name ending in ".pvr.ccz" (or ".pvr",
// ".pvr.gz") loads the ".png" beside it when that file exists, else the PVR file itself.
class TextureCache : public Ref {
 public:
  // The file a texture name resolves to: its ".png" twin for PVR names that have one.
  static std::string resolveTextureFile(const std::string& filename);

  TextureCache() = default;
  ~TextureCache() override;

  // The cached texture of the file, else loads it; nullptr (logged) when it cannot be loaded.
  Texture2D* addImage(const std::string& filepath);
  // A texture for an image under a key (the cached one when the key is known).
  Texture2D* addImage(Image* image, const std::string& key);
  // By key or by the full path of a file name; nullptr when absent.
  Texture2D* getTextureForKey(const std::string& key) const;
  bool reloadTexture(const std::string& fileName);
  void removeAllTextures();
  // Drops the textures nothing else holds (reference count 1).
  void removeUnusedTextures();
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& key);
  // One line per texture with its key, reference count, size and memory, then the totals.
  std::string getCachedTextureInfo() const;
  // The key a texture is cached under, "" when not cached.
  std::string getTextureFilePath(Texture2D* texture) const;

 private:
  std::string keyFor(const std::string& filename) const;

  std::unordered_map<std::string, Texture2D*> _textures;
};

NS_CC_END

#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Value.h"

#include <set>
#include <string>
#include <unordered_map>

NS_CC_BEGIN

class SpriteFrame;
class Texture2D;

// Sprite frames by name, read from sprite sheet plists (formats 0 to 3). A plist already loaded
// is skipped; a frame name already known keeps its first frame.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  static void destroyInstance();

  // The texture is metadata.textureFileName (or realTextureFileName) beside the plist, else
  // the plist's name with ".png".
  void addSpriteFramesWithFile(const std::string& plist);
  void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
  void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
  void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  void removeSpriteFrames();
  // Frames no sprite or other holder keeps (reference count 1).
  void removeUnusedSpriteFrames();
  void removeSpriteFrameByName(const std::string& name);
  // Frames nothing else holds let go of their texture when they can load it again from its file
  // (on their next getTexture()); the texture cache can then drop the pictures nothing draws.
  void releaseUnusedTextures();
  // The frames the plist names; sprites already showing them keep drawing.
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFramesFromFileContent(const std::string& plistContent);
  void removeSpriteFramesFromTexture(Texture2D* texture);

  // By name or alias; nullptr and a log line when missing.
  SpriteFrame* getSpriteFrameByName(const std::string& name);
  // The application's fallback frame, shown for any frame that cannot be found.
  void setFallbackFrameName(const std::string& name) { _fallbackFrameName = name; }
  const std::string& getFallbackFrameName() const { return _fallbackFrameName; }
  // The frame, else the application's fallback frame, else the engine's own fallback (a small
  // checker pattern that needs no sheet): never nullptr while a texture can be made.
  SpriteFrame* getSpriteFrameOrFallback(const std::string& name);

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();

  // Reads one copy of a plist as a dictionary; empty (logged) when it is no sheet.
  static ValueMap loadSheet(const std::string& fullPath);
  // Whether every frame of a sheet reads.
  static bool isWholeSheet(ValueMap& sheet);
  SpriteFrame* builtInFallback();
  static std::string textureFileForSheet(const ValueMap& sheet, const std::string& plistFullPath);
  // false (logged) for an unsupported format.
  bool addSpriteFramesWithDictionary(ValueMap& sheet, Texture2D* texture, const std::string& source);
  void addFramesFromSheet(const std::string& plist, Texture2D* texture, const std::string& textureFile);
  void removeSpriteFramesFromDictionary(ValueMap& sheet);
  void removeFrame(const std::string& name);

  std::unordered_map<std::string, SpriteFrame*> _spriteFrames;
  std::unordered_map<std::string, std::string> _aliases;
  std::set<std::string> _loadedFileNames;
  std::string _fallbackFrameName;
  SpriteFrame* _builtInFallback = nullptr;
};

NS_CC_END

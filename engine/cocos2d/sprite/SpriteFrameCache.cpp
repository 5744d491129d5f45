/*
 * Turns sprite sheets, dictionaries of named rectangles, into SpriteFrame objects and hands them
 * out by name or alias. Files go through addFramesFromSheet, which picks a readable copy and its
 * texture; addSpriteFramesWithDictionary then parses the frames by the sheet's format number. Four
 * records work together: the frames, the aliases, the sheet that supplied each name and the plists
 * counted as loaded. removeFrame clears a name from the first three and leaves the loaded plists
 * alone.
 */
#include "cocos2d/sprite/SpriteFrameCache.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrame.h"

#include <cmath>
#include <cstdlib>
#include <vector>

NS_CC_BEGIN

namespace {

SpriteFrameCache* s_sharedCache = nullptr;

const Value& entry(const ValueMap& map, const std::string& key)
{
  // A missing key yields this shared empty Value, so callers can chain a conversion without a
  // check.
  static const Value null;
  auto found = map.find(key);
  return found == map.end() ? null : found->second;
}

const ValueMap* mapEntry(const ValueMap& map, const std::string& key)
{
  const Value& value = entry(map, key);
  // Null for a missing key and for a value of another type alike; code that dereferences the
  // result must know that the map is there.
  return value.getType() == Value::Type::MAP ? &value.asValueMap() : nullptr;
}

// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text; false when there are not exactly count.
bool parseNumbers(const std::string& text, float* out, int count)
{
  // Braces, commas and spaces are all plain separators, and nesting is not checked:
  // "{{2,4},{30,40}}" gives 2, 4, 30, 40. Empty text fails for any count above 0.
  int found = 0;
  const char* cursor = text.c_str();
  while (*cursor) {
    if (*cursor == '{' || *cursor == '}' || *cursor == ',' || *cursor == ' ') {
      ++cursor;
      continue;
    }
    char* end = nullptr;
    const float value = std::strtof(cursor, &end);
    // Either no number starts here, or there is one too many; the second test also keeps the write
    // below inside out.
    if (end == cursor || found == count) {
      return false;
    }
    out[found++] = value;
    cursor = end;
  }
  return found == count;
}

// Reads one frame's fields by key. It holds references, so it must not outlive the dictionary and
// the strings it was made from. The readers are const and report bad text only through malformed,
// which the caller checks once the whole frame is parsed.
struct SheetReader {
  const ValueMap& frame;
  const std::string& frameName;
  const std::string& source;
  mutable bool malformed = false;

  float number(const std::string& key) const { return entry(frame, key).asFloat(); }
  bool flag(const std::string& key) const { return entry(frame, key).asBool(); }

  void numbers(const std::string& key, float* out, int count) const
  {
    const std::string text = entry(frame, key).asString();
    if (!parseNumbers(text, out, count)) {
      log("SpriteFrameCache: frame '%s' in '%s' has a malformed %s '%s'; skipped", frameName.c_str(),
          source.c_str(), key.c_str(), text.c_str());
      malformed = true;
      // parseNumbers may have filled only part of out; the zeros give rect(), point() and size()
      // defined values to build from.
      for (int i = 0; i < count; ++i) {
        out[i] = 0.0f;
      }
    }
  }
  Rect rect(const std::string& key) const
  {
    float v[4];
    numbers(key, v, 4);
    return Rect(v[0], v[1], v[2], v[3]);
  }
  Vec2 point(const std::string& key) const
  {
    float v[2];
    numbers(key, v, 2);
    return Vec2(v[0], v[1]);
  }
  Size size(const std::string& key) const
  {
    float v[2];
    numbers(key, v, 2);
    return Size(v[0], v[1]);
  }
};

SpriteFrame* parseFrame(int format, const SheetReader& reader, Texture2D* texture)
{
  switch (format) {
    // Format 0 keeps each number under its own key and reads no rotation; a negative original size
    // counts by its magnitude.
    case 0: {
      const Rect rect(reader.number("x"), reader.number("y"), reader.number("width"), reader.number("height"));
      const Vec2 offset(reader.number("offsetX"), reader.number("offsetY"));
      const Size original(std::fabs(reader.number("originalWidth")), std::fabs(reader.number("originalHeight")));
      return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
    }
    case 1:
    case 2:
      return SpriteFrame::createWithTexture(texture, reader.rect("frame"), format == 2 && reader.flag("rotated"),
                                            reader.point("offset"), reader.size("sourceSize"));
    default: {
      const Rect textureRect = reader.rect("textureRect");
      const Size spriteSize = reader.size("spriteSize");
      // Only the origin of textureRect is used: {{10,20},{30,40}} with a spriteSize of {50,60}
      // gives the rectangle 10, 20, 50, 60.
      return SpriteFrame::createWithTexture(texture, Rect(textureRect.origin, spriteSize), reader.flag("textureRotated"),
                                            reader.point("spriteOffset"), reader.size("spriteSourceSize"));
    }
  }
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
  if (!s_sharedCache) {
    s_sharedCache = new SpriteFrameCache();
  }
  return s_sharedCache;
}

void SpriteFrameCache::destroyInstance()
{
  delete s_sharedCache;
  s_sharedCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
  removeSpriteFrames();
  CC_SAFE_RELEASE(_builtInFallback);
}

SpriteFrame* SpriteFrameCache::builtInFallback()
{
  if (_builtInFallback) {
    return _builtInFallback;
  }
  constexpr int kSide = 8;
  static const char* const kTextureKey = "/cc_fallback_frame";
  TextureCache* textures = Director::getInstance()->getTextureCache();
  // A texture left under this key by an earlier sprite frame cache is used again instead of being
  // painted anew.
  Texture2D* texture = textures->getTextureForKey(kTextureKey);
  if (!texture) {
    unsigned char pixels[kSide * kSide * 4];
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool light = ((x / 2) + (y / 2)) % 2 == 0;
        unsigned char* pixel = pixels + (y * kSide + x) * 4;
        pixel[0] = light ? 255 : 40;
        pixel[1] = light ? 0 : 40;
        pixel[2] = light ? 255 : 40;
        pixel[3] = 255;
      }
    }
    auto* image = new Image();
    image->initWithRawData(pixels, sizeof(pixels), kSide, kSide, 8);
    texture = textures->addImage(image, kTextureKey);
    image->release();
  }
  if (texture) {
    _builtInFallback = SpriteFrame::createWithTexture(texture, Rect(0, 0, kSide, kSide));
    CC_SAFE_RETAIN(_builtInFallback);
  }
  return _builtInFallback;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameOrFallback(const std::string& name)
{
  if (SpriteFrame* frame = getSpriteFrameByName(name)) {
    return frame;
  }
  // The test spares a second search for the name that just failed. The fallback is looked up
  // directly, so a missing one is not logged and an alias is not followed.
  if (!_fallbackFrameName.empty() && name != _fallbackFrameName) {
    const auto found = _spriteFrames.find(_fallbackFrameName);
    if (found != _spriteFrames.end()) {
      return found->second;
    }
  }
  return builtInFallback();
}

ValueMap SpriteFrameCache::loadSheet(const std::string& fullPath)
{
  ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(fullPath);
  // An empty map is the sign of failure. A sheet that is not empty has a frames dictionary, which
  // lets callers dereference mapEntry without a check.
  if (!mapEntry(sheet, "frames")) {
    log("SpriteFrameCache: '%s' is no sprite sheet (no frames dictionary)", fullPath.c_str());
    return {};
  }
  return sheet;
}

bool SpriteFrameCache::isWholeSheet(ValueMap& sheet)
{
  const ValueMap* metadata = mapEntry(sheet, "metadata");
  const int format = metadata ? entry(*metadata, "format").asInt() : 0;
  if (format < 0 || format > 3) {
    return false;
  }
  const char* rectKey = format == 3 ? "textureRect" : (format == 0 ? nullptr : "frame");
  for (const auto& slot : *mapEntry(sheet, "frames")) {
    if (slot.second.getType() != Value::Type::MAP) {
      return false;
    }
    float numbers[4];
    if (rectKey && !parseNumbers(entry(slot.second.asValueMap(), rectKey).asString(), numbers, 4)) {
      return false;
    }
  }
  return true;
}

std::string SpriteFrameCache::textureFileForSheet(const ValueMap& sheet, const std::string& plistFullPath)
{
  if (const ValueMap* metadata = mapEntry(sheet, "metadata")) {
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
      const std::string name = entry(*metadata, key).asString();
      if (!name.empty()) {
        return FileUtils::getInstance()->fullPathFromRelativeFile(name, plistFullPath);
      }
    }
  }
  const auto dot = plistFullPath.find_last_of('.');
  const auto slash = plistFullPath.find_last_of('/');
  // A dot before the last slash belongs to a folder: ui.v2/sheet becomes ui.v2/sheet.png, while
  // ui/sheet.plist becomes ui/sheet.png.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plistFullPath.substr(0, dot) : plistFullPath) + ".png";
}

// Each copy of the plist in search order until one loads with its texture; before the last copy a
// sheet with any unreadable frame gives way too (a damaged download never hides the game's own).
void SpriteFrameCache::addFramesFromSheet(const std::string& plist, Texture2D* texture,
                                          const std::string& textureFile)
{
  if (isSpriteFramesWithFileLoaded(plist)) {
    return;
  }
  const std::vector<std::string> copies = FileUtils::getInstance()->fullPathsForFilename(plist);
  if (copies.empty()) {
    log("SpriteFrameCache: sprite sheet '%s' not found", plist.c_str());
    return;
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    const bool last = i + 1 == copies.size();
    ValueMap sheet = loadSheet(copies[i]);
    // The last copy is taken even if not whole; addSpriteFramesWithDictionary then skips its bad
    // frames one by one.
    if (sheet.empty() || (!last && !isWholeSheet(sheet))) {
      continue;
    }
    Texture2D* sheetTexture = texture;
    if (!sheetTexture) {
      const std::string file = textureFile.empty() ? textureFileForSheet(sheet, copies[i]) : textureFile;
      sheetTexture = Director::getInstance()->getTextureCache()->addImage(file);
      if (!sheetTexture) {
        log("SpriteFrameCache: cannot load texture '%s' of '%s'", file.c_str(), copies[i].c_str());
        continue;
      }
    }
    if (addSpriteFramesWithDictionary(sheet, sheetTexture, plist)) {
      // Recorded only on success, so a load that failed can be tried again.
      _loadedFileNames.insert(plist);
      return;
    }
  }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
  addFramesFromSheet(plist, nullptr, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName)
{
  // An empty name would read as "take it from the sheet" in addFramesFromSheet.
  if (textureFileName.empty()) {
    log("SpriteFrameCache: empty texture file name for '%s'", plist.c_str());
    return;
  }
  addFramesFromSheet(plist, nullptr, textureFileName);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
  if (!texture) {
    log("SpriteFrameCache: no texture for '%s'", plist.c_str());
    return;
  }
  addFramesFromSheet(plist, texture, "");
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture)
{
  ValueMap sheet =
      FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
  if (!texture || !mapEntry(sheet, "frames")) {
    log("SpriteFrameCache: sprite sheet content is no sheet or has no texture");
    return;
  }
  // Content is not entered in _loadedFileNames: adding it again parses it again, and names already
  // held are skipped.
  addSpriteFramesWithDictionary(sheet, texture, "<content>");
}

namespace {

// Which sheet supplied each frame name of a cache: a name two sheets share belongs to the first
// one loaded, and the other's removal leaves it.
std::unordered_map<std::string, std::string>& frameSheets(const SpriteFrameCache* cache)
{
  static std::unordered_map<const SpriteFrameCache*, std::unordered_map<std::string, std::string>> byCache;
  return byCache[cache];
}

}  // namespace

// Needs a sheet with a frames dictionary. Returns false only for an unsupported format; skipped
// frames still give true, even if none is left.
bool SpriteFrameCache::addSpriteFramesWithDictionary(ValueMap& sheet, Texture2D* texture, const std::string& source)
{
  const ValueMap* metadata = mapEntry(sheet, "metadata");
  const int format = metadata ? entry(*metadata, "format").asInt() : 0;
  if (format < 0 || format > 3) {
    log("SpriteFrameCache: '%s' has unsupported format %d", source.c_str(), format);
    return false;
  }
  // A picture of the texture cache can be let go and loaded again by its frames.
  const std::string textureKey = Director::getInstance()->getTextureCache()->getTextureFilePath(texture);
  for (const auto& [name, value] : *mapEntry(sheet, "frames")) {
    if (value.getType() != Value::Type::MAP) {
      log("SpriteFrameCache: frame '%s' in '%s' is no dictionary; skipped", name.c_str(), source.c_str());
      continue;
    }
    // The first sheet keeps the name, and this sheet's aliases for that entry are passed over with
    // it.
    if (_spriteFrames.count(name)) {
      continue;
    }
    const ValueMap& frameDict = value.asValueMap();
    const SheetReader reader{frameDict, name, source};
    SpriteFrame* frame = parseFrame(format, reader, texture);
    if (reader.malformed) {
      continue;
    }
    // With this name the frame can drop its texture in releaseUnusedTextures and load it again.
    // Where the key is empty, the frame holds on to its texture.
    if (frame && !textureKey.empty()) frame->setTextureFilename(textureKey);
    addSpriteFrame(frame, name);
    if (frame) frameSheets(this)[name] = source;
    if (format == 3) {
      const Value& aliases = entry(frameDict, "aliases");
      if (aliases.getType() == Value::Type::VECTOR) {
        for (const Value& alias : aliases.asValueVector()) {
          if (_aliases.count(alias.asString())) {
            log("SpriteFrameCache: alias '%s' already exists", alias.asString().c_str());
          }
          // For aliases the last one wins, unlike frame names.
          _aliases[alias.asString()] = name;
        }
      }
    }
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName)
{
  if (!frame) {
    return;
  }
  // Retained before the old frame is released: adding the same frame under its own name again must
  // not drop its count to zero.
  frame->retain();
  auto [slot, inserted] = _spriteFrames.emplace(frameName, frame);
  if (!inserted) {
    slot->second->release();
    slot->second = frame;
  }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
  return _loadedFileNames.count(plist) > 0;
}

// name is still read after the erasures, so it must not refer to a key of _spriteFrames or a value
// in _aliases; callers pass copies or keys of a sheet.
void SpriteFrameCache::removeFrame(const std::string& name)
{
  auto found = _spriteFrames.find(name);
  if (found != _spriteFrames.end()) {
    found->second->release();
    _spriteFrames.erase(found);
  }
  frameSheets(this).erase(name);
  for (auto it = _aliases.begin(); it != _aliases.end();) {
    it = it->second == name ? _aliases.erase(it) : std::next(it);
  }
}

void SpriteFrameCache::removeSpriteFrames()
{
  for (auto& slot : _spriteFrames) {
    slot.second->release();
  }
  _spriteFrames.clear();
  // Emptied for the next cache too, which could be created at the same address.
  frameSheets(this).clear();
  _aliases.clear();
  _loadedFileNames.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
  std::vector<std::string> unused;
  for (const auto& slot : _spriteFrames) {
    // A count of 1 is the cache's own reference. Names are collected first because removeFrame
    // erases from the map being walked.
    if (slot.second->getReferenceCount() == 1) {
      unused.push_back(slot.first);
    }
  }
  for (const auto& name : unused) {
    removeFrame(name);
  }
  // The sheets those frames came from are no longer whole.
  if (!unused.empty()) {
    _loadedFileNames.clear();
  }
}

void SpriteFrameCache::releaseUnusedTextures()
{
  for (auto& slot : _spriteFrames) {
    SpriteFrame* frame = slot.second;
    // The frame itself stays, and getTexture loads the file when it is next used. A frame without
    // a file name keeps its texture, having no way to get it back.
    if (frame->getReferenceCount() == 1 && !frame->getTextureFilename().empty()) frame->setTexture(nullptr);
  }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
  auto alias = _aliases.find(name);
  // The alias's target is copied because removeFrame erases the alias that holds it.
  removeFrame(alias != _aliases.end() ? std::string(alias->second) : name);
  _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(ValueMap& sheet)
{
  // Goes by name alone and does not ask which sheet supplied it, unlike
  // removeSpriteFramesFromFile. The sheet must have a frames dictionary.
  for (const auto& slot : *mapEntry(sheet, "frames")) {
    removeFrame(slot.first);
  }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
  // Whichever copy was loaded: the names of every readable copy go.
  for (const std::string& copy : FileUtils::getInstance()->fullPathsForFilename(plist)) {
    ValueMap sheet = loadSheet(copy);
    if (sheet.empty()) continue;
    // The names another sheet supplied stay with it.
    const auto& owners = frameSheets(this);
    for (const auto& slot : *mapEntry(sheet, "frames")) {
      const auto owner = owners.find(slot.first);
      // If a.plist and b.plist both name hero and a.plist came first, removing b.plist leaves
      // hero. A name with no recorded sheet, as after a direct addSpriteFrame, goes.
      if (owner == owners.end() || owner->second == plist) removeFrame(slot.first);
    }
  }
  _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent)
{
  ValueMap sheet =
      FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
  if (!mapEntry(sheet, "frames")) {
    log("SpriteFrameCache: sprite sheet content is no sheet");
    return;
  }
  removeSpriteFramesFromDictionary(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
  std::vector<std::string> matching;
  for (const auto& slot : _spriteFrames) {
    // getTexture loads the file of a frame that has let its texture go, so such a frame can match
    // too.
    if (slot.second->getTexture() == texture) {
      matching.push_back(slot.first);
    }
  }
  for (const auto& name : matching) {
    removeFrame(name);
  }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name)
{
  auto found = _spriteFrames.find(name);
  // Real frames come before aliases, and an alias is followed one step. An alias whose frame is
  // gone ends in the same log and null.
  if (found == _spriteFrames.end()) {
    auto alias = _aliases.find(name);
    if (alias != _aliases.end()) {
      found = _spriteFrames.find(alias->second);
    }
  }
  if (found == _spriteFrames.end()) {
    log("SpriteFrameCache: frame '%s' not found", name.c_str());
    return nullptr;
  }
  return found->second;
}

NS_CC_END

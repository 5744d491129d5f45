// The file-reading side of the atlas and skeleton loaders: text through FileUtils, page textures
// through the director's TextureCache.
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonJson.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"

namespace spine {

namespace {

// Every name but "Nearest" gives GL_LINEAR, an empty one included, so the page never gets a filter
// that needs mipmaps.
GLuint glFilter(const std::string& name)
{
  return name == "Nearest" ? GL_NEAREST : GL_LINEAR;
}

GLuint glWrap(const std::string& name)
{
  return name == "Repeat" ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// Gives back the reference loadPageTexture() took. The pointer is cleared afterwards, so a second
// call on the same page releases nothing.
void releasePageTexture(spAtlasPage* page)
{
  if (page->rendererObject) {
    static_cast<cocos2d::Texture2D*>(page->rendererObject)->release();
    page->rendererObject = nullptr;
  }
}

void loadPageTexture(spAtlasPage* page)
{
  // The names are simply joined because folderOf() leaves the slash on the folder: "ui/hero.atlas"
  // gives "ui/", and a page "hero.png" becomes "ui/hero.png".
  const std::string path = page->atlas->dir + page->name;
  cocos2d::Texture2D* texture = cocos2d::Director::getInstance()->getTextureCache()->addImage(path);
  if (!texture) {
    cocos2d::log("Spine: atlas page not loaded: %s", path.c_str());
    return;
  }
  // The page holds its own reference, so the texture stays alive even when the cache lets go of
  // it.
  texture->retain();
  page->rendererObject = texture;
  if (texture->getName() != 0) {
    texture->setTexParameters(
        {glFilter(page->minFilter), glFilter(page->magFilter), glWrap(page->uWrap), glWrap(page->vWrap)});
  }
  // A size read from the atlas text wins. If either side is missing, both are taken from the
  // texture's pixels.
  if (page->width <= 0 || page->height <= 0) {
    spAtlasPage_setSize(page, texture->getPixelsWide(), texture->getPixelsHigh());
  }
}

std::string folderOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject)
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(path ? path : "");
  if (fullPath.empty() || !files->isFileExist(fullPath)) {
    cocos2d::log("Spine: atlas file not found: %s", path ? path : "");
    return nullptr;
  }
  const std::string text = files->getStringFromFile(fullPath);
  std::string error;
  spAtlas* atlas = spAtlas_parse(text, folderOf(fullPath), &error);
  if (!atlas) {
    cocos2d::log("Spine: cannot read atlas %s: %s", path, error.c_str());
    return nullptr;
  }
  // The caller's pointer is stored as it came; it is separate from the rendererObject of each
  // page, which holds a texture.
  atlas->rendererObject = rendererObject;
  atlas->disposePage = releasePageTexture;
  // A page whose image fails to load is only logged, so the atlas is still returned with that page
  // in its place.
  for (auto& page : atlas->pages) {
    loadPageTexture(page.get());
  }
  return atlas;
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path)
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(path ? path : "");
  if (fullPath.empty() || !files->isFileExist(fullPath)) {
    // The reason is left in json->error as well as in the log, so the caller can read it after
    // getting nullptr.
    json->error = std::string("file not found: ") + (path ? path : "");
    cocos2d::log("Spine: skeleton file not found: %s", path ? path : "");
    return nullptr;
  }
  spSkeletonData* data = spSkeletonJson_readSkeletonData(json, files->getStringFromFile(fullPath));
  if (!data) {
    cocos2d::log("Spine: cannot read skeleton %s: %s", path, json->error.c_str());
  }
  // Warnings are logged whether or not the data could be read.
  for (const std::string& warning : json->warnings) {
    cocos2d::log("Spine: %s: %s", path, warning.c_str());
  }
  return data;
}

}  // namespace spine

#pragma once

// Texture atlases in the libGDX text layout. A page starts after a blank line (or at the top) with
// its image file name, then "key: value" lines (size, format, filter, repeat). Each region follows
// as its name on a line of its own, then indented "key: value" lines: rotate (true: stored turned
// 90 degrees clockwise), xy, size, orig (untrimmed size), offset (of the trimmed image inside the
// untrimmed one, from the bottom left) and index (frame number, -1 for none). Unknown keys are
// ignored. The version-4 layout (bounds, offsets, pma, scale, rotate in degrees) is refused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spine {

struct spAtlas;

struct spAtlasPage {
  spAtlas* atlas = nullptr;
  std::string name;
  std::string format = "RGBA8888";
  std::string minFilter = "Linear";
  std::string magFilter = "Linear";
  std::string uWrap = "ClampToEdge";
  std::string vWrap = "ClampToEdge";
  int width = 0;
  int height = 0;
  // The page's texture once loaded (a retained cocos2d::Texture2D).
  void* rendererObject = nullptr;
};

struct spAtlasRegion {
  spAtlasPage* page = nullptr;
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float u = 0;
  float v = 0;
  float u2 = 0;
  float v2 = 0;
  int offsetX = 0;
  int offsetY = 0;
  int originalWidth = 0;
  int originalHeight = 0;
  int index = -1;
  bool rotate = false;
};

struct spAtlas {
  std::vector<std::unique_ptr<spAtlasPage>> pages;
  std::vector<std::unique_ptr<spAtlasRegion>> regions;
  // Folder of the atlas file, with a trailing slash when not empty; page files are relative to it.
  std::string dir;
  void* rendererObject = nullptr;
  // Releases a page's rendererObject; set by whoever loaded the textures.
  void (*disposePage)(spAtlasPage* page) = nullptr;
};

// Parses atlas text; nullptr (and the reason in error, when given) on malformed input.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject,
                        std::string* error = nullptr);
spAtlas* spAtlas_parse(std::string_view text, const std::string& dir, std::string* error = nullptr);
// Reads the file through FileUtils and loads each page's texture through the TextureCache.
spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject);
void spAtlas_dispose(spAtlas* atlas);
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);
// Sets the page size in pixels and recomputes the texture coordinates of its regions.
void spAtlasPage_setSize(spAtlasPage* page, int width, int height);

}  // namespace spine

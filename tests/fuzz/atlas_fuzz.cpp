// Feeds arbitrary bytes to the skeleton atlas parser; it must reject or read them, never crash.
#include "cocos2d/spine/Atlas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  spine::spAtlas* atlas = spine::spAtlas_parse(text, "fuzz");
  if (!atlas) {
    return 0;
  }
  for (const auto& region : atlas->regions) {
    const bool findable = region->name.find('\0') != std::string::npos ||
                          spine::spAtlas_findRegion(atlas, region->name.c_str()) != nullptr;
    if (!region->page || region->page->atlas != atlas || region->width < 0 || region->height < 0 || !findable) {
      __builtin_trap();
    }
  }
  spine::spAtlas_dispose(atlas);
  return 0;
}

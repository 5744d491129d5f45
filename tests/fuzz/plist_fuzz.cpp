// Feeds arbitrary bytes to the plist reader: it must never crash, hang or leak.
#include "cocos2d/io/PlistReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* text = reinterpret_cast<const char*>(data);
  cocos2d::PlistReader::readMap(text, size, "fuzz");
  cocos2d::PlistReader::readVector(text, size, "fuzz");
  return 0;
}

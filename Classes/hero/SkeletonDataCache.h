#pragma once

#include <map>
#include <string>
#include <vector>

namespace spine {
struct spAtlas;
struct spSkeletonData;
}  // namespace spine

// Skeleton data read once per base name ("<name>.atlas" + "<name>.json", scale 1) and kept for
// views made with createWithData. An entry is read again when the texture cache no longer serves
// its page texture (a director reset for a new GL context drops them all); the entries it
// replaces stay alive, as views made from them may still draw.
class SkeletonDataCache {
 public:
  SkeletonDataCache() = default;
  SkeletonDataCache(const SkeletonDataCache&) = delete;
  SkeletonDataCache& operator=(const SkeletonDataCache&) = delete;
  ~SkeletonDataCache();

  // Null when a file is missing or unreadable.
  spine::spSkeletonData* get(const std::string& name);
  // How many times the files were read (for the checks of the cache).
  int reads() const { return _reads; }

 private:
  struct Entry {
    spine::spAtlas* atlas = nullptr;
    spine::spSkeletonData* data = nullptr;
  };
  static bool stillServed(const Entry& entry);
  static void dispose(Entry& entry);

  std::map<std::string, Entry> _entries;
  std::vector<Entry> _retired;
  int _reads = 0;
};

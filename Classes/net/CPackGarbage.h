#pragma once

#include "net/CPack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zembra::NetEngine {

// Free pack blocks sorted into 16-byte size classes (bucket = block length / 16), at most 1024 a
// bucket, reused last in first out. Used by one thread only.
class CPackGarbage {
 public:
  static constexpr int kBuckets = 128;
  static constexpr std::size_t kPerBucket = 1024;

  CPackGarbage();

  // Takes the pack's block (the pack becomes invalid); a full bucket or a large block frees it.
  void Push(CPack& pack);
  // A block with at least len data bytes; len 0 or above 8192 gives none.
  CMemory PullMemory(std::uint32_t len);
  // A pack with room for capacity payload bytes (up to 8172), header zeroed.
  CPack Pull(std::uint32_t capacity);
  std::size_t BucketSize(int bucket) const { return _buckets[static_cast<std::size_t>(bucket)].size(); }

 private:
  std::array<std::vector<CMemory>, kBuckets> _buckets;
};

using PackRecycler = std::unique_ptr<CPackGarbage>;

// Made without throwing; may be empty.
PackRecycler MakeRecycler();
// From the recycler when there is one, else a new pack.
CPack PullPack(const PackRecycler& recycler, std::uint32_t capacity);
// Into the recycler when there is one, else the pack is simply dropped.
void RecyclePack(const PackRecycler& recycler, CPack& pack);

}  // namespace Zembra::NetEngine

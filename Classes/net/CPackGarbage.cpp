/*
 * Keeps used pack blocks by size so that later packs can take them over without a new allocation.
 * Push files a block under its length divided by 16, rounded down, while PullMemory looks under
 * the wanted size divided by 16, rounded up, so a block found there is large enough.
 */
#include "net/CPackGarbage.h"

#include <algorithm>
#include <new>

namespace Zembra::NetEngine {

CPackGarbage::CPackGarbage()
{
  for (int k = 4; k < kBuckets; ++k) _buckets[static_cast<std::size_t>(k)].reserve(kPerBucket);
}

void CPackGarbage::Push(CPack& pack)
{
  CMemory memory = pack.TakeMemory();
  if (!memory.IsValid()) return;
  const std::size_t bucket = memory.MemoryLen() / 16;
  if (bucket < kBuckets && _buckets[bucket].size() < kPerBucket) _buckets[bucket].push_back(std::move(memory));
}

CMemory CPackGarbage::PullMemory(std::uint32_t len)
{
  if (len == 0 || len > 8192) return {};
  // For 100 payload bytes Pull asks for 118, c becomes 120 and bucket 8 is searched, where blocks
  // have 128 bytes or more.
  const std::uint32_t c = std::max<std::uint32_t>(len + 2, 64);
  const std::size_t bucket = (c + 15) / 16;
  if (bucket < kBuckets && !_buckets[bucket].empty()) {
    CMemory memory = std::move(_buckets[bucket].back());
    _buckets[bucket].pop_back();
    return memory;
  }
  return CMemory(static_cast<std::uint16_t>(c - 2));
}

CPack CPackGarbage::Pull(std::uint32_t capacity)
{
  if (capacity > 8172) return {};
  std::uint32_t size = (capacity + CPack::kHeadSize + 3) & ~3u;
  size = std::max<std::uint32_t>(size, 64);
  CMemory memory = PullMemory(size - 2);
  // Adopting the block zeroes its header, so old read and write positions do not carry over.
  return memory.IsValid() ? CPack(std::move(memory)) : CPack();
}

PackRecycler MakeRecycler() { return PackRecycler(new (std::nothrow) CPackGarbage()); }

CPack PullPack(const PackRecycler& recycler, std::uint32_t capacity)
{
  return recycler ? recycler->Pull(capacity) : CPack(capacity);
}

void RecyclePack(const PackRecycler& recycler, CPack& pack)
{
  if (recycler && pack.IsValid()) {
    recycler->Push(pack);
  } else {
    pack = CPack();
  }
}

}  // namespace Zembra::NetEngine

/*
 * Carves aligned blocks off the newest chunk and appends another when that one is full. _used
 * counts bytes in _chunks.back() only, so space left in earlier chunks is not reused. The
 * reference count is atomic, but allocation takes no lock.
 */
#include "cocos2d/base/ValueArena.h"

#include <algorithm>
#include <cstdint>

NS_CC_BEGIN

namespace {
constexpr size_t kSmallestChunk = 1024;
constexpr size_t kLargestChunk = size_t{16} << 20;
}  // namespace

ValueArena* ValueArena::create(size_t expectedBytes)
{
  return new ValueArena(std::clamp(expectedBytes, kSmallestChunk, kLargestChunk));
}

void ValueArena::release() noexcept
{
  if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
}

void* ValueArena::allocate(size_t bytes, size_t alignment)
{
  if (!_open) {
    return nullptr;
  }
  if (!_chunks.empty()) {
    if (void* block = take(_chunks.back(), bytes, alignment)) return block;
  }
  // A block larger than the next chunk gets a chunk of its own size.
  const size_t size = std::max(bytes + alignment, _nextChunk);
  _chunks.push_back(Chunk{std::unique_ptr<unsigned char[]>(new unsigned char[size]), size});
  _used = 0;
  // Chunks shrink by half down to 1024 bytes: 8192 is followed by 4096, 2048, 1024.
  _nextChunk = std::max(kSmallestChunk, _nextChunk / 2);
  return take(_chunks.back(), bytes, alignment);
}

void* ValueArena::take(const Chunk& chunk, size_t bytes, size_t alignment) noexcept
{
  const auto base = reinterpret_cast<uintptr_t>(chunk.bytes.get());
  // Rounds up to a power-of-two alignment: with base 0x1000, 5 bytes used and alignment 8, start
  // is 0x1008, and a 16-byte block then makes _used 24.
  const uintptr_t start = (base + _used + alignment - 1) & ~(uintptr_t{alignment} - 1);
  if (start + bytes > base + chunk.size) {
    return nullptr;
  }
  _used = start + bytes - base;
  return reinterpret_cast<void*>(start);
}

bool ValueArena::owns(const void* block) const noexcept
{
  const auto* byte = static_cast<const unsigned char*>(block);
  for (const Chunk& chunk : _chunks) {
    if (byte >= chunk.bytes.get() && byte < chunk.bytes.get() + chunk.size) return true;
  }
  return false;
}

NS_CC_END

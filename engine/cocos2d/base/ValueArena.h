#pragma once

#include "cocos2d/base/Macros.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

NS_CC_BEGIN

// Memory for the maps one loaded file builds. While open it hands out blocks in order from a few
// large chunks; freeing such a block does nothing, the chunks go together when the last user
// releases the arena. Once closed, blocks come from the heap again, so a loaded table changed
// later does not grow its arena.
class ValueArena {
 public:
  // Open, held once by the caller; `expectedBytes` sizes the first chunk.
  static ValueArena* create(size_t expectedBytes);

  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;

  void retain() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void release() noexcept;

  // Null once closed: the caller takes the block from the heap.
  void* allocate(size_t bytes, size_t alignment);
  bool owns(const void* block) const noexcept;
  void close() noexcept { _open = false; }
  bool isOpen() const noexcept { return _open; }
  // Containers and callers holding the arena.
  int holders() const noexcept { return _refs.load(std::memory_order_relaxed); }

 private:
  struct Chunk {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
  };

  // The next block of `bytes` in `chunk`, or null when it has no room left.
  void* take(const Chunk& chunk, size_t bytes, size_t alignment) noexcept;

  explicit ValueArena(size_t firstChunk) : _nextChunk(firstChunk) {}
  ~ValueArena() = default;

  std::atomic<int> _refs{1};
  bool _open = true;
  size_t _nextChunk;
  size_t _used = 0;
  std::vector<Chunk> _chunks;
};

// A standard allocator on a ValueArena, or on the heap when it has none (the default). Copies of
// a container take the heap; moves and swaps carry the arena along.
template <typename T>
class ValueArenaAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  ValueArenaAllocator() noexcept = default;
  explicit ValueArenaAllocator(ValueArena* arena) noexcept : _arena(arena) { hold(); }
  ValueArenaAllocator(const ValueArenaAllocator& other) noexcept : _arena(other._arena) { hold(); }
  template <typename U>
  ValueArenaAllocator(const ValueArenaAllocator<U>& other) noexcept : _arena(other.arena())
  {
    hold();
  }
  ValueArenaAllocator(ValueArenaAllocator&& other) noexcept : _arena(other._arena) { other._arena = nullptr; }
  ValueArenaAllocator& operator=(ValueArenaAllocator other) noexcept
  {
    std::swap(_arena, other._arena);
    return *this;
  }
  ~ValueArenaAllocator()
  {
    if (_arena) _arena->release();
  }

  T* allocate(size_t count)
  {
    if (_arena) {
      if (void* block = _arena->allocate(count * sizeof(T), alignof(T))) return static_cast<T*>(block);
    }
    return std::allocator<T>().allocate(count);
  }

  void deallocate(T* block, size_t count) noexcept
  {
    if (_arena && _arena->owns(block)) return;
    std::allocator<T>().deallocate(block, count);
  }

  ValueArenaAllocator select_on_container_copy_construction() const noexcept { return ValueArenaAllocator(); }

  ValueArena* arena() const noexcept { return _arena; }

  template <typename U>
  bool operator==(const ValueArenaAllocator<U>& other) const noexcept
  {
    return _arena == other.arena();
  }

 private:
  void hold() noexcept
  {
    if (_arena) _arena->retain();
  }

  ValueArena* _arena = nullptr;
};

NS_CC_END

/*
 * Global new and delete run on malloc and free; new raises a shared total that freeing never
 * lowers.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> blocks{0};

}  // namespace

void* operator new(std::size_t size)
{
  blocks.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, so size 0 asks for 1 byte instead of throwing.
  if (void* block = std::malloc(size ? size : 1)) {
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace test_support {

long heapBlocksTaken()
{
  return blocks.load(std::memory_order_relaxed);
}

}  // namespace test_support

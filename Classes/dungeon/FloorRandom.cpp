/*
 * Every draw advances one 64-bit state, so the same seed followed by the same order of calls
 * repeats the same results. Ranges and list picks all rest on next().
 */
#include "dungeon/FloorRandom.h"

#include <limits>

FloorRandom* FloorRandom::getInstance()
{
  static FloorRandom instance;
  return &instance;
}

FloorRandom::FloorRandom(uint64_t seed) { this->seed(seed); }

void FloorRandom::seed(uint64_t seed) { _state = seed; }

// splitmix64: small, fast and the same on every platform.
uint64_t FloorRandom::next()
{
  uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int FloorRandom::getRandomNum(int from, int to)
{
  if (from >= to) {
    return from;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(to) - from) + 1;
  // limit is a multiple of span and higher values are drawn again, which keeps the modulo even.
  // For 3 to 7 the span is 5, and a value of 12 gives 3 + 2 = 5.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t value = next();
  while (value >= limit) {
    value = next();
  }
  return static_cast<int>(from + static_cast<int64_t>(value % span));
}

std::vector<int> FloorRandom::getRandomNums(int from, int to, int count)
{
  std::vector<int> pool;
  for (int value = from; value < to; ++value) {
    pool.push_back(value);
  }
  return pickRandom(std::move(pool), count);
}

#include "data/RandomSource.h"

#include <limits>

RandomSource* RandomSource::getInstance()
{
  static RandomSource instance;
  return &instance;
}

RandomSource::RandomSource() : _engine(std::random_device{}()) {}

RandomSource::RandomSource(uint64_t seed) { this->seed(seed); }

void RandomSource::seed(uint64_t value)
{
  if (value <= std::numeric_limits<uint32_t>::max()) {
    _engine.seed(static_cast<uint32_t>(value));
    return;
  }
  // Wider seeds keep their high half instead of folding onto a 32-bit one.
  std::seed_seq sequence{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
  _engine.seed(sequence);
}

uint32_t RandomSource::nextUInt32()
{
  return static_cast<uint32_t>(_engine());
}

uint64_t RandomSource::nextUInt64()
{
  const uint64_t high = nextUInt32();
  return high << 32 | nextUInt32();
}

// Rejection sampling rather than std::uniform_int_distribution, whose draws differ between libraries.
int RandomSource::getRandomNum(int from, int to)
{
  if (to <= from) {
    return from;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(to) - from) + 1;
  const uint64_t range = uint64_t{1} << 32;
  const uint64_t limit = range - range % span;
  uint64_t value = nextUInt32();
  while (value >= limit) {
    value = nextUInt32();
  }
  return static_cast<int>(from + static_cast<int64_t>(value % span));
}

long long RandomSource::getRandomLong(long long from, long long to)
{
  if (to <= from) {
    return from;
  }
  const uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from) + 1;
  if (span == 0) {  // the whole 64-bit range
    return static_cast<long long>(nextUInt64());
  }
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  const uint64_t limit = max - (max % span + 1) % span;  // accept [0, limit]
  uint64_t value = nextUInt64();
  while (value > limit) {
    value = nextUInt64();
  }
  return static_cast<long long>(static_cast<uint64_t>(from) + value % span);
}

std::vector<int> RandomSource::getRandomNums(int from, int to, int count)
{
  std::vector<int> pool;
  for (int value = from; value < to; ++value) {
    pool.push_back(value);
  }
  return pickRandom(std::move(pool), count);
}

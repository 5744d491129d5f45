/*
 * Generates a reproducible stream from one 64-bit state and reduces its raw values to ranges
 * without favouring any result. A range draw may use up several raw values or none, so the order
 * and the arguments of the calls decide what every later draw gives.
 */
#include "data/RandomSource.h"

#include <limits>
#include <random>

RandomSource* RandomSource::getInstance()
{
  static RandomSource instance;
  return &instance;
}

RandomSource::RandomSource()
{
  std::random_device device;
  seed(static_cast<uint64_t>(device()) << 32 | device());
}

RandomSource::RandomSource(uint64_t seed) { this->seed(seed); }

void RandomSource::seed(uint64_t value) { _state = value; }

uint64_t RandomSource::derivedSeed(uint64_t salt) const
{
  // Multiplying by an odd constant and the mixing steps below are all reversible, so for one state
  // two different salts never give the same seed.
  uint64_t z = _state ^ (salt * 0xD1B54A32D192ED03ULL);
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDULL;
  z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  return z ^ (z >> 33);
}

// splitmix64: small, fast and the same on every platform.
uint64_t RandomSource::next()
{
  uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint32_t RandomSource::nextUInt32() { return static_cast<uint32_t>(next() >> 32); }

// Rejection sampling rather than std::uniform_int_distribution, whose draws differ between libraries.
int RandomSource::getRandomNum(int from, int to)
{
  if (from >= to) {
    return from;
  }
  // Widened to 64 bits first: INT_MIN to INT_MAX spans 2^32 values, more than an int holds.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(to) - from) + 1;
  // Raw values from the limit up are redrawn, as they would favour the low remainders. For 1 to 6
  // the span is 6 and the maximum leaves remainder 3, so the top four values are redrawn.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t value = next();
  while (value >= limit) {
    value = next();
  }
  return static_cast<int>(from + static_cast<int64_t>(value % span));
}

long long RandomSource::getRandomLong(long long from, long long to)
{
  if (from >= to) {
    return from;
  }
  // Unsigned subtraction stays defined where the signed difference would overflow. The full range
  // wraps to 0, which has to be caught before it is used as a divisor.
  const uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from) + 1;
  if (span == 0) {  // the whole 64-bit range
    return static_cast<long long>(next());
  }
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t value = next();
  while (value >= limit) {
    value = next();
  }
  return static_cast<long long>(static_cast<uint64_t>(from) + value % span);
}

std::vector<int> RandomSource::getRandomNums(int from, int to, int count)
{
  std::vector<int> pool;
  for (int value = from; value < to; ++value) {
    pool.push_back(value);
  }
  // For 3 and 6 the pool is 3, 4, 5. Taking the last entry left uses no raw value, because
  // getRandomNum(0, 0) returns early.
  return pickRandom(std::move(pool), count);
}

#pragma once

#include "data/RandomSource.h"

#include <algorithm>
#include <cstdint>

// Every roll of a fight draws from the game's one seeded source, so a seeded fight replays.
namespace fightrandom {

inline uint32_t raw() { return RandomSource::getInstance()->nextUInt32(); }
// 1 .. 100 from one raw draw.
inline int roll100() { return static_cast<int>(raw() % 100) + 1; }
// A "random percent": uniform 1 .. 100.
inline int percent() { return RandomSource::getInstance()->getRandomNum(1, 100); }
// lo + raw % (span) where a reversed range reads as lo; always one draw so the order holds.
inline int range(int lo, int hi)
{
  const uint32_t draw = raw();
  if (hi <= lo) return lo;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
  return static_cast<int>(static_cast<int64_t>(lo) + draw % span);
}
// A uniform float in [0, 1).
inline float unit() { return static_cast<float>(raw() / 4294967296.0); }

}  // namespace fightrandom

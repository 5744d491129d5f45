#pragma once

#include "cocos2d/base/Macros.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <random>
#include <type_traits>

NS_CC_BEGIN

// Process-wide generator, seeded once from std::random_device and shared under a lock.
class RandomHelper {
 public:
  // Integers: uniform over [min, max]; floating point: uniform over [min, max).
  template <typename T>
  static T random(T min, T max)
  {
    std::lock_guard<std::mutex> lock(mutex());
    if constexpr (std::is_integral_v<T>) {
      return std::uniform_int_distribution<T>(min, max)(engine());
    } else {
      return std::uniform_real_distribution<T>(min, max)(engine());
    }
  }
 private:
  static std::mutex& mutex();
  static std::mt19937& engine();
};

template <typename T>
inline T random(T min, T max)
{
  return RandomHelper::random<T>(min, max);
}

// Uniform 32-bit value. The C library (glibc 2.36+) already declares arc4random; sharing its
// declaration keeps unqualified calls unambiguous under USING_NS_CC.
using ::arc4random;
// In [0, 1).
float rand_0_1();
// In [-1, 1).
float rand_minus1_1();

NS_CC_END

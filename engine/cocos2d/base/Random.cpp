/*
 * Holds the lock and the generator behind RandomHelper, both built on first use, plus two float
 * shorthands.
 */
#include "cocos2d/base/Random.h"

NS_CC_BEGIN

std::mutex& RandomHelper::mutex()
{
  static std::mutex m;
  return m;
}

std::mt19937& RandomHelper::engine()
{
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

float rand_0_1() { return random(0.0f, 1.0f); }

float rand_minus1_1() { return random(-1.0f, 1.0f); }

NS_CC_END

/*
 * Supplies easing curves that map a progress value, normally 0 to 1, to an eased one. The
 * functions hold no state, so the result depends on the arguments alone. In forms shape the start,
 * Out forms the end and InOut forms both; the back and elastic curves leave the 0 to 1 range on
 * the way.
 */
#include "cocos2d/action/TweenFunction.h"

#include <cmath>
#include <numbers>

NS_CC_BEGIN

namespace tweenfunc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

bool isEndPoint(float time)
{
  return time == 0.0f || time == 1.0f;
}

// Four parabolas of equal curvature that meet at 1. The first gets there at 1 / 2.75, as 7.5625 is
// 2.75 squared; the others dip to 0.75, 0.9375 and 0.984375 between contacts.
float bounceTime(float time)
{
  if (time < 1.0f / 2.75f) {
    return 7.5625f * time * time;
  }
  if (time < 2.0f / 2.75f) {
    time -= 1.5f / 2.75f;
    return 7.5625f * time * time + 0.75f;
  }
  if (time < 2.5f / 2.75f) {
    time -= 2.25f / 2.75f;
    return 7.5625f * time * time + 0.9375f;
  }
  time -= 2.625f / 2.75f;
  return 7.5625f * time * time + 0.984375f;
}

}  // namespace

float easeIn(float time, float rate)
{
  return powf(time, rate);
}

float easeOut(float time, float rate)
{
  // The inverse power undoes easeIn() at the same rate: with rate 2, 0.5 eases in to 0.25, and
  // 0.25 eases out to 0.5.
  return powf(time, 1.0f / rate);
}

float easeInOut(float time, float rate)
{
  time *= 2.0f;
  if (time < 1.0f) {
    return 0.5f * powf(time, rate);
  }
  // Mirrors the first half: with rate 2, time 0.75 doubles to 1.5 and gives 1 - 0.5 * 0.25 =
  // 0.875.
  return 1.0f - 0.5f * powf(2.0f - time, rate);
}

float sineEaseIn(float time)
{
  return 1.0f - cosf(time * kPi / 2.0f);
}

float sineEaseOut(float time)
{
  return sinf(time * kPi / 2.0f);
}

float sineEaseInOut(float time)
{
  return -0.5f * (cosf(kPi * time) - 1.0f);
}

float expoEaseIn(float time)
{
  return time == 0.0f ? 0.0f : powf(2.0f, 10.0f * (time - 1.0f)) - 0.001f;
}

float expoEaseOut(float time)
{
  // At 1 the formula alone would stop at about 0.999.
  return time == 1.0f ? 1.0f : 1.0f - powf(2.0f, -10.0f * time);
}

float expoEaseInOut(float time)
{
  // The exponentials come near 0 and 1 without reaching them, so both ends are returned exactly.
  if (isEndPoint(time)) {
    return time;
  }
  if (time < 0.5f) {
    return 0.5f * powf(2.0f, 10.0f * (time * 2.0f - 1.0f));
  }
  return 0.5f * (2.0f - powf(2.0f, -10.0f * (time * 2.0f - 1.0f)));
}

float backEaseIn(float time)
{
  // Dips below 0 before rising: time 0.5 gives about -0.088.
  return time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot);
}

float backEaseOut(float time)
{
  time -= 1.0f;
  return time * time * ((kBackOvershoot + 1.0f) * time + kBackOvershoot) + 1.0f;
}

float backEaseInOut(float time)
{
  const float overshoot = kBackOvershoot * 1.525f;
  time *= 2.0f;
  if (time < 1.0f) {
    return time * time * ((overshoot + 1.0f) * time - overshoot) / 2.0f;
  }
  time -= 2.0f;
  return time * time * ((overshoot + 1.0f) * time + overshoot) / 2.0f + 1.0f;
}

float elasticEaseIn(float time, float period)
{
  if (isEndPoint(time)) {
    return time;
  }
  // A quarter-period shift makes the sine -1 once the shifted time reaches 0, so the curve closes
  // on 1. The period is a divisor and must not be 0.
  const float s = period / 4.0f;
  time -= 1.0f;
  return -powf(2.0f, 10.0f * time) * sinf((time - s) * kPi * 2.0f / period);
}

float elasticEaseOut(float time, float period)
{
  if (isEndPoint(time)) {
    return time;
  }
  const float s = period / 4.0f;
  return powf(2.0f, -10.0f * time) * sinf((time - s) * kPi * 2.0f / period) + 1.0f;
}

float elasticEaseInOut(float time, float period)
{
  if (isEndPoint(time)) {
    return time;
  }
  const float s = period / 4.0f;
  time = time * 2.0f - 1.0f;
  if (time < 0.0f) {
    return -0.5f * powf(2.0f, 10.0f * time) * sinf((time - s) * kPi * 2.0f / period);
  }
  return powf(2.0f, -10.0f * time) * sinf((time - s) * kPi * 2.0f / period) * 0.5f + 1.0f;
}

float bounceEaseIn(float time)
{
  // Plays the bounce backwards and upside down, so the smallest hops come first.
  return 1.0f - bounceTime(1.0f - time);
}

float bounceEaseOut(float time)
{
  return bounceTime(time);
}

float bounceEaseInOut(float time)
{
  if (time < 0.5f) {
    return (1.0f - bounceTime(1.0f - time * 2.0f)) * 0.5f;
  }
  // Both halves give 0.5 at time 0.5, so they join without a jump.
  return bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f;
}

}  // namespace tweenfunc

NS_CC_END

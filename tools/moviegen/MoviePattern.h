#pragma once

// The pictures and sound of the generated movies, shared by the tool that encodes them and the
// tests that decode them again.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace moviegen {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

enum class Pattern { Logo, Ad };

struct MovieSpec {
  std::string fileName;
  Pattern pattern;
  int width;
  int height;
  int fps;
  int frames;
  double toneHz;
};

// The logo movie lasts as long as the logo screen (2 s); the ad stands in for a downloaded one.
inline const MovieSpec kLogoMovie{"logo.mp4", Pattern::Logo, 360, 640, 30, 60, 440.0};
inline const MovieSpec kAdMovie{"sandbox_ad.mp4", Pattern::Ad, 360, 640, 30, 90, 660.0};

constexpr Rgb kWhite{255, 255, 255};
// The emblem's colour moves from the first to the second over the movie; both are dark.
constexpr Rgb kEmblemFrom{20, 30, 110};
constexpr Rgb kEmblemTo{110, 30, 20};
constexpr int kEmblemSide = 200;
// The ad's background changes colour every second.
constexpr Rgb kAdColours[3] = {{40, 80, 200}, {40, 170, 70}, {210, 170, 40}};

inline uint8_t mix(uint8_t from, uint8_t to, double amount)
{
  return static_cast<uint8_t>(std::lround(from + (to - from) * std::clamp(amount, 0.0, 1.0)));
}

// Logo: a square emblem on white, changing colour frame by frame. Ad: a full-screen colour per
// second with a white bar that grows across the bottom as the ad plays.
inline Rgb pixelAt(const MovieSpec& spec, int frame, int x, int y)
{
  if (spec.pattern == Pattern::Logo) {
    const int left = (spec.width - kEmblemSide) / 2;
    const int top = (spec.height - kEmblemSide) / 2;
    if (x < left || x >= left + kEmblemSide || y < top || y >= top + kEmblemSide) {
      return kWhite;
    }
    const double amount = spec.frames > 1 ? double(frame) / (spec.frames - 1) : 0.0;
    return {mix(kEmblemFrom.r, kEmblemTo.r, amount), mix(kEmblemFrom.g, kEmblemTo.g, amount),
            mix(kEmblemFrom.b, kEmblemTo.b, amount)};
  }
  const int barHeight = spec.height / 10;
  if (y >= spec.height - barHeight && x < spec.width * (frame + 1) / spec.frames) {
    return kWhite;
  }
  return kAdColours[(frame / spec.fps) % 3];
}

// A tone that fades out over the movie, for both channels.
inline double sampleAt(const MovieSpec& spec, double seconds)
{
  const double length = double(spec.frames) / spec.fps;
  const double level = 0.3 * std::clamp(1.0 - seconds / length, 0.0, 1.0);
  return level * std::sin(2.0 * M_PI * spec.toneHz * seconds);
}

}  // namespace moviegen

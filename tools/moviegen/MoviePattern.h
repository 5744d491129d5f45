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
// The ad's background changes colour every second.
constexpr Rgb kAdColours[3] = {{40, 80, 200}, {40, 170, 70}, {210, 170, 40}};

// The logo: a dusk sky over two mountain ranges with a lit tower, the moon and stars, and the
// game's name in gold. The picture brightens over the first half second and the name fades in.
constexpr Rgb kSkyTop{16, 18, 52};
constexpr Rgb kSkyHorizon{214, 120, 78};
constexpr Rgb kFarRange{86, 52, 92};
constexpr Rgb kNearRange{34, 24, 48};
constexpr Rgb kGround{18, 14, 26};
constexpr Rgb kMoon{250, 236, 196};
constexpr Rgb kLitWindow{255, 206, 110};
constexpr Rgb kTitleGold{246, 196, 84};
constexpr Rgb kTitleEdge{44, 22, 12};
constexpr int kHorizon = 470;
constexpr int kFadeInFrames = 15;
constexpr int kTitleFrom = 8;
constexpr int kTitleFrames = 20;
// Where the name's letters stand: four 60x80 boxes, 12 apart, centred above the middle.
constexpr int kTitleTop = 170;
constexpr int kLetterWidth = 60;
constexpr int kLetterHeight = 80;
constexpr int kLetterGap = 12;

inline uint8_t mix(uint8_t from, uint8_t to, double amount)
{
  return static_cast<uint8_t>(std::lround(from + (to - from) * std::clamp(amount, 0.0, 1.0)));
}

inline Rgb mix(const Rgb& from, const Rgb& to, double amount)
{
  return {mix(from.r, to.r, amount), mix(from.g, to.g, amount), mix(from.b, to.b, amount)};
}

namespace logo {

// Distance from p to the segment a-b.
inline double segment(double px, double py, double ax, double ay, double bx, double by)
{
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Distance from a point of a letter box (x right, y down) to the letter's centre line.
inline double letter(int index, double x, double y)
{
  constexpr double w = kLetterWidth, h = kLetterHeight;
  switch (index) {
    case 0:  // V
      return std::min(segment(x, y, 4, 4, w / 2, h - 4), segment(x, y, w / 2, h - 4, w - 4, 4));
    case 1: {  // O: an ellipse
      const double rx = w / 2 - 7, ry = h / 2 - 7, dx = (x - w / 2) / rx, dy = (y - h / 2) / ry;
      return std::fabs(std::hypot(dx, dy) - 1.0) * std::min(rx, ry);
    }
    case 2: {  // R: stem, bowl and leg
      double d = std::min(segment(x, y, 8, 4, 8, h - 4), segment(x, y, w / 2 + 20, h / 2 + 2, w - 6, h - 4));
      d = std::min(d, std::min(segment(x, y, 8, 6, 34, 6), segment(x, y, 8, h / 2 + 2, 34, h / 2 + 2)));
      if (x >= 34) {
        d = std::min(d, std::fabs(std::hypot(x - 34, y - (h / 4 + 4)) - (h / 4 - 2)));
      }
      return d;
    }
    default:  // N
      return std::min(std::min(segment(x, y, 8, 4, 8, h - 4), segment(x, y, w - 8, 4, w - 8, h - 4)),
                      segment(x, y, 8, 4, w - 8, h - 4));
  }
}

// How far the name covers a pixel: 1 inside a stroke, edge for its dark rim, 0 outside.
inline void titleCover(const MovieSpec& spec, int x, int y, double& fill, double& edge)
{
  fill = edge = 0.0;
  const int width = 4 * kLetterWidth + 3 * kLetterGap;
  const int left = (spec.width - width) / 2;
  if (y < kTitleTop - 8 || y >= kTitleTop + kLetterHeight + 8 || x < left - 8 || x >= left + width + 8) {
    return;
  }
  double d = 1e9;
  for (int i = 0; i < 4; ++i) {
    d = std::min(d, letter(i, x + 0.5 - (left + i * (kLetterWidth + kLetterGap)), y + 0.5 - kTitleTop));
  }
  fill = std::clamp(6.5 - d, 0.0, 1.0);
  edge = std::clamp(10.0 - d, 0.0, 1.0);
}

inline double farRange(int x) { return kHorizon - 60 + 26 * std::sin(x * 0.031 + 2.0) + 12 * std::sin(x * 0.093); }
inline double nearRange(int x) { return kHorizon + 20 + 34 * std::sin(x * 0.019 + 0.6) + 14 * std::sin(x * 0.071 + 1.1); }

inline Rgb scene(const MovieSpec& spec, int frame, int x, int y)
{
  const double nearTop = nearRange(x);
  if (y >= nearTop + 90) {
    return kGround;
  }
  if (y >= nearTop) {
    return mix(kNearRange, kGround, (y - nearTop) / 90.0);
  }
  // A tower on the far range, with two lit windows.
  const int towerLeft = 250, towerRight = 272, towerTop = 372;
  if (x >= towerLeft && x < towerRight && y >= towerTop && y < farRange(261) + 8) {
    const bool window = (x >= 258 && x < 263) && ((y >= 384 && y < 392) || (y >= 402 && y < 410));
    return window ? kLitWindow : kNearRange;
  }
  if (x >= towerLeft - 3 && x < towerRight + 3 && y >= towerTop - 10 && y < towerTop && ((x - towerLeft + 3) / 5) % 2 == 0) {
    return kNearRange;
  }
  if (y >= farRange(x)) {
    return kFarRange;
  }
  Rgb sky = mix(kSkyTop, kSkyHorizon, std::pow(std::clamp(double(y) / kHorizon, 0.0, 1.0), 1.8));
  // The moon, with a soft glow around it.
  const double moon = std::hypot(x - 86.0, y - 96.0);
  if (moon < 26) {
    return kMoon;
  }
  sky = mix(sky, kMoon, 0.35 * std::clamp(1.0 - (moon - 26) / 40, 0.0, 1.0));
  // Stars high in the sky, clear of the picture's edges; each twinkles at its own pace.
  if (y >= 20 && y < 150 && x >= 36 && x < spec.width - 20) {
    const unsigned cell = unsigned(x / 18) * 7919u + unsigned(y / 18) * 104729u;
    const unsigned hash = (cell ^ (cell >> 7)) * 2654435761u;
    if (hash % 5 == 0 && x % 18 == int(hash >> 8) % 12 + 3 && y % 18 == int(hash >> 16) % 12 + 3) {
      const double twinkle = 0.6 + 0.4 * std::sin(frame * 0.35 + (hash % 17));
      return mix(sky, kWhite, twinkle);
    }
  }
  return sky;
}

}  // namespace logo

// Logo: the scene above with the name over it. Ad: a full-screen colour per second with a white bar
// that grows across the bottom as the ad plays.
inline Rgb pixelAt(const MovieSpec& spec, int frame, int x, int y)
{
  if (spec.pattern == Pattern::Logo) {
    Rgb c = logo::scene(spec, frame, x, y);
    double fill = 0.0, edge = 0.0;
    logo::titleCover(spec, x, y, fill, edge);
    if (edge > 0.0) {
      const double shown = std::clamp(double(frame - kTitleFrom) / kTitleFrames, 0.0, 1.0);
      // The gold pales towards its top, as lit from above.
      const Rgb gold = mix(mix(kWhite, kTitleGold, 0.55), kTitleGold, double(y - kTitleTop) / (kLetterHeight / 2));
      c = mix(c, mix(kTitleEdge, gold, fill), edge * shown);
    }
    const double light = 0.35 + 0.65 * std::clamp(double(frame) / kFadeInFrames, 0.0, 1.0);
    return {uint8_t(std::lround(c.r * light)), uint8_t(std::lround(c.g * light)), uint8_t(std::lround(c.b * light))};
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

/*
 * Maps a day phase to its animation names and building, and turns the ring's angle into opacities
 * for the skies.
 */
#include "town/TownSky.h"

#include "town/TownRing.h"

#include <algorithm>

namespace TownSky {

Look lookOf(int phase)
{
  static const Look kLooks[] = {
      {"idle1", "transform6", "sun", 0},  {"idle2", "transform1", "sun", 5},  {"idle3", "transform2", "sun", 4},
      {"idle4", "transform3", "sun", 3},  {"idle5", "transform4", "moon", 2}, {"idle6", "transform5", "moon", 1},
  };
  if (phase < 1 || phase > 6) return {"idle1", "transform6", "moon", -1};
  return kLooks[phase - 1];
}

Opacity opacityAt(float rotation, int building)
{
  const float d = TownRing::buildingAngle(building, rotation);
  const float diff = TownRing::angleDistance(d, rotation);
  // Fades linearly over 60 degrees: a distance of 0 gives 255, 30 gives 127 (127.5 cut) and 60 or
  // more gives 0.
  const int fade = static_cast<int>(std::clamp(255 - diff * 255 / 60, 0.0f, 255.0f));
  if (rotation < d) return {fade, 0, 255};
  return {fade, 255, 0};
}

std::string endAnimation(int newPhase)
{
  // The body changes at phases 1 and 5, so there the leaving body differs from the new phase's:
  // entering 5 shows the moon but ends the sun.
  if (newPhase == 1) return "moon_end";
  if (newPhase == 5) return "sun_end";
  return std::string(lookOf(newPhase).body) + "_end";
}

}  // namespace TownSky

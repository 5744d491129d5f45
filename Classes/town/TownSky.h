#pragma once

#include <string>

// The town sky's look for a phase of the day cycle, and how it fades while the ring turns.
namespace TownSky {

struct Look {
  const char* idle;       // the sky's looping animation
  const char* transform;  // the sky's animation into this phase
  const char* body;       // "sun" or "moon"
  int building;           // the building under the body, -1 for none
};

struct Opacity {
  int first;
  int second;
  int third;
};

Look lookOf(int phase);
// The three skies' opacities with the ring at rotation r and building n current.
Opacity opacityAt(float rotation, int building);
// What a shown body plays when the phase changes away from it.
std::string endAnimation(int newPhase);

}  // namespace TownSky

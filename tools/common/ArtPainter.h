#pragma once

#include "Canvas.h"

#include <string>

namespace tools {

// How a drawn picture is painted: the kind, its colour and the few settings a kind reads.
struct ArtLook {
  int width = 0;
  int height = 0;
  Colour colour;
  // glow, halo, rays, glint, ring, frame, bar, line, dot, fog, shade, mask, splat, corners, trail, sky, clear,
  // wedge (a wheel's sector), chest (an opened box), mimic (one with fangs and eyes), fish (facing right),
  // lens (a magnifying glass),
  // cabinet and globe (a capsule machine's body and its glass globe of capsules), stage (a stage with curtains)
  // furniture (a piece of the home's furniture), boat (a moored sailing boat), book (an open book),
  // ornament (a gold flourish), bell (a hanging bell), hall (a hall's stone front), dialog (a dialog's
  // planked back), button (a raised bar), scroll (a paper scroll with rolled ends),
  // cardback (a playing card's back), house (a house with a gable roof),
  // capsule (a two-halved capsule, side=open lifted apart), coinplate (a header board with a coin at its left),
  // thorns (a bramble hedge, or a bush when not long), prize (a prize wheel of coloured segments on its stand)
  std::string kind;
  // shade: the side the shadow falls from (top, bottom, left, right, edges); arrow: the side it
  // points to (edges: right); lens: the sign across the glass (minus, plus); furniture: the piece
  // (table, bed, sofa, door, rack, stand, gramophone); capsule: edges (closed) or open.
  std::string side = "edges";
  // corners: which quarters are dark, four 0/1 characters in the order top-left, top-right,
  // bottom-left, bottom-right.
  std::string corners = "1111";
  // panel: a clear window this far in from the left, top, right and bottom sides, edged by a dark
  // rim, for a frame laid over what shows through it; no window while all four are 0.
  int window[4] = {0, 0, 0, 0};
};

// Paints lights, frames, bars, fog and shadows from one colour: shaded towards light and dark
// from it, with soft edges and falloff. The same look gives the same pixels on every run.
class ArtPainter {
 public:
  static bool isKnownKind(const std::string& kind);
  // False when the kind's setting is malformed (a shade's side, the corners' pattern).
  static bool validSettings(const ArtLook& look);
  static Canvas paint(const ArtLook& look);
};

}  // namespace tools

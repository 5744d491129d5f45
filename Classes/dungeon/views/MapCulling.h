#pragma once

// The map's tile batches (terrain, fog, minimaps) file their tiles in squares of this many cells,
// so a frame looks only at the tiles near the screen, however large the floor.
namespace MapCulling {
constexpr float kCellsPerSquare = 4;
}  // namespace MapCulling

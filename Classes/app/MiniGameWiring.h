#pragma once

// The games of chance: the dungeon events' mini-games, the golden touch of its NPCs, the camp
// spinner of the mission board, and what they count for in the side features.
namespace MiniGameWiring {
void install();
// At every launch: the spinner's table of a save made before the wheel existed.
void setUpTables();
}  // namespace MiniGameWiring

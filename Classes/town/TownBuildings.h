#pragma once

// Puts the town buildings that have classes of their own on the ring in place of their
// table-made stand-ins, and installs the screens they open.
namespace TownBuildings {

void install();

}  // namespace TownBuildings

#pragma once

// The smithy's screens on the town ring and behind the dungeon smith, the warehouse panel, and
// what a strengthen counts for the tasks and the achievements.
namespace SmithyWiring {

void install();

}  // namespace SmithyWiring

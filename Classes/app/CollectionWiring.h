#pragma once

// The costume screen of the warehouse, the album's view of the pets, and the costume and album
// tables in the new game's steps and the reset's drops.
namespace CollectionWiring {

void install();

}  // namespace CollectionWiring

#pragma once

// Told once, when the player closes the pet screen, just before it removes itself.
class PetRootLayerListener {
 public:
  virtual ~PetRootLayerListener() = default;
  virtual void petRootLayerDidClose() = 0;
};

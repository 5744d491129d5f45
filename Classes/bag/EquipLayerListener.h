#pragma once

// Told after the player switched the current worn-equipment set on the hero panel.
class EquipLayerListener {
 public:
  virtual ~EquipLayerListener() = default;
  virtual void onFaceliftChanged() = 0;
};

#pragma once

// Told after the player switched the bag grid's page and its goods views were rebuilt.
class BagBoxListener {
 public:
  virtual ~BagBoxListener() = default;
  virtual void onBagBoxPageChanged() = 0;
};

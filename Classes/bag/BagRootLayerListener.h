#pragma once

// Told once, when the player closes the bag, just before the bag removes itself.
class BagRootLayerListener {
 public:
  virtual ~BagRootLayerListener() = default;
  virtual void onBagRootLayerClosed() = 0;
};

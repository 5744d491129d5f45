#pragma once

// The shopkeepers' stock on the floors (the shops install it at start). Until then a floor left
// by its exit has no stock to discard.
class FloorShop {
 public:
  virtual ~FloorShop() = default;
  // The hero left the floor by its exit: its stock goes, so the next keeper draws anew.
  virtual void discardFloorStock();
  // Writes the floor's stock back with the other managers' data; false when it was not saved.
  virtual bool saveFloorStock();

  static FloorShop& get();
  // Not owned; null puts back the default, which opens nothing and logs it.
  static void install(FloorShop* shop);
};

#pragma once

#include <functional>

// The shopkeepers' shop on the floors (the shops install it at start). Until then no shop opens
// and a floor left by its exit has no stock to discard.
class FloorShop {
 public:
  virtual ~FloorShop() = default;
  // The shop of the shopkeeper npcId over the dungeon screen; onClosed runs when it closes.
  // False when no shop could be opened.
  virtual bool open(int npcId, std::function<void()> onClosed);
  // The hero left the floor by its exit: its stock goes, so the next keeper draws anew.
  virtual void discardFloorStock();

  static FloorShop& get();
  // Not owned; null puts back the default, which opens nothing and logs it.
  static void install(FloorShop* shop);
};

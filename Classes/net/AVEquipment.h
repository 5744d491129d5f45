#pragma once

#include "net/CloudPackage.h"

// A cloud equipment object (store class "Equipment").
class AVEquipment : public CloudObject {
 public:
  AVEquipment() : CloudObject(parseClassName()) {}
  static const char* parseClassName() { return "Equipment"; }
  // The keys it stores, in order.
  static const std::vector<std::string>& storedKeys();

  // Sets every stored key to nothing.
  void reset();

  // Kept in the object only, never stored.
  bool shouldUpdate = true;
  std::string name;
};

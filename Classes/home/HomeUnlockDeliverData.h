#pragma once

#include <string>

// One delivery towards an unlock, or one daily build task.
struct HomeUnlockDeliverData {
  int itemID = 0;
  int progress = 0;  // deliveries only
  int value = 0;
  std::string describe;
  int type = 1;
  bool isComplete = false;  // build tasks only
  int completion = 0;       // build tasks only
  std::string donateId;     // build tasks only

  bool operator==(const HomeUnlockDeliverData&) const = default;
};

#pragma once

#include <functional>

// The bag screen opened from the dungeon so that room can be made (the bag area installs it).
// Until then openBag logs "not available yet" and answers false: the caller's goods wait.
class FloorBag {
 public:
  virtual ~FloorBag() = default;
  // Opens the bag; onClose runs when it closes. False when no bag screen could be opened.
  virtual bool openBag(std::function<void()> onClose);

  static FloorBag& get();
  // Not owned; null puts the "not available yet" one back.
  static void install(FloorBag* bag);
};

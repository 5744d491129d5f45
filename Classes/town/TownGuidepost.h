#pragma once

#include <functional>
#include <string>
#include <vector>

// The task arrow at the screen's edge: which building with a task is nearest and which way it lies.
// Entries are "<building>|<state>"; the town NPC manager installs the source of the list.
class TownGuidepost {
 public:
  using Source = std::function<std::vector<std::string>()>;

  struct Pick {
    bool shown = false;
    bool right = false;
    int building = -1;
    std::string state;
    std::string icon;  // empty when the state is empty
  };

  static void setSource(Source source);
  static std::vector<std::string> entries();
  static Pick pick(const std::vector<std::string>& entries, int current, int mode);
};

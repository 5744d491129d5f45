#pragma once

#include <functional>
#include <string>

// What the buildings' task marks read of the NPC tasks: an NPC's current task, the mark picture
// of a task, and the hub's guidepost entries. The NPC task owner installs it; until then no NPC
// has a task and the guidepost is left alone.
class TownTaskMarks {
 public:
  struct Source {
    std::function<int(int npc)> taskId;
    std::function<std::string(const std::string& taskId)> taskIcon;
    std::function<void(const std::string& entry)> setGuidepost;
    std::function<void(const std::string& key)> removeGuidepost;
  };
  static void install(Source source);

  static int taskId(int npc);
  static std::string taskIcon(int taskId);
  static void setGuidepost(const std::string& key, const std::string& state);
  static void removeGuidepost(const std::string& key);
  // The guidepost state of a mark picture.
  static std::string stateOf(const std::string& icon);
};

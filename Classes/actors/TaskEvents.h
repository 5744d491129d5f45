#pragma once

#include "actors/InstalledPort.h"

class MonsterBase;
class TreasureItem;

// What the player did, for the tasks: a monster died (kind 0), a floor was reached (2), the hero's
// level changed (7), a treasure box was opened (8), a fish was caught (9), and the other kinds of the task events. The
// tasks' owner installs it at start; until then nothing is counted.
class TaskEvents : public InstalledPort<TaskEvents> {
 public:
  enum Kind { kMonsterKilled = 0, kFloorReached = 2, kHeroLevel = 7, kTreasureOpened = 8, kFishCaught = 9 };
  static constexpr int kFirstBox = 2001;
  static constexpr int kLastBox = 2007;

  virtual ~TaskEvents() = default;
  virtual void taskEvent(int /*kind*/, MonsterBase* /*monster*/, TreasureItem* /*treasure*/) {}
  // Saves what the events of a dungeon run changed; true when saved (or nothing to save).
  [[nodiscard]] virtual bool saveTasks() { return true; }
};

/*
 * Holds one process-wide maker and builds panels through it, giving null while none is installed.
 */
#include "dungeon/views/DungeonNotesPanel.h"

namespace {

DungeonNotesPanel::Maker& maker()
{
  static DungeonNotesPanel::Maker installed;
  return installed;
}

}  // namespace

void DungeonNotesPanel::setMaker(Maker installed) { maker() = std::move(installed); }

DungeonNotesPanel* DungeonNotesPanel::make() { return maker() ? maker()() : nullptr; }

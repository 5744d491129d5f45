/*
 * Holds one maker pointer for the whole program, null until install sets it.
 */
#include "monsters/MonsterMaker.h"

namespace {
MonsterMaker*& slot()
{
  static MonsterMaker* maker = nullptr;
  return maker;
}
}  // namespace

void MonsterMaker::install(MonsterMaker* maker) { slot() = maker; }

MonsterMaker* MonsterMaker::installed() { return slot(); }

/*
 * Builds monster actors from table records and gives access to their record and node sides.
 */
#include "actors/MonsterActorMaker.h"

#include "actors/MonsterBase.h"
#include "monsters/MonsterAIData.h"

MonsterBase* MonsterActorMaker::make(const MonsterRecord& record, std::unique_ptr<MonsterAIData> ai)
{
  MonsterBase* monster = MonsterBase::create();
  if (!monster) {
    return nullptr;
  }
  // The cast limits the assignment to the record's fields; the actor's node and fight state stay
  // untouched.
  static_cast<MonsterRecord&>(*monster) = record;
  if (ai) {
    monster->setMonsterData(std::move(ai));
  }
  return monster;
}

MonsterRecord& MonsterActorMaker::recordOf(MonsterBase& monster) { return monster; }

cocos2d::Node& MonsterActorMaker::nodeOf(MonsterBase& monster) { return monster; }

bool MonsterActorMaker::showSkeleton(MonsterBase& monster)
{
  // Shown outside the dungeon: no room effects, facing right.
  if (!monster.getSkeleton() && !monster.initView(true)) return false;
  // Must follow initView(), which turns monsters other than bosses to a random side.
  monster.setFlip(true);
  return true;
}

void MonsterActorMaker::install()
{
  static MonsterActorMaker maker;
  MonsterMaker::install(&maker);
}

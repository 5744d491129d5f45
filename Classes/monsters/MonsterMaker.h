#pragma once

#include <memory>

namespace cocos2d {
class Node;
}
class MonsterAIData;
class MonsterBase;
class MonsterRecord;

// How the monster tables reach the monster actor above them: the actors area installs its maker
// at start. Without one no monster is made (logged).
class MonsterMaker {
 public:
  virtual ~MonsterMaker() = default;
  // A new autoreleased actor holding a copy of the record and, when given, its AI sheet; null
  // when it cannot be made.
  virtual MonsterBase* make(const MonsterRecord& record, std::unique_ptr<MonsterAIData> ai) = 0;
  // The record an actor holds, and the node it is drawn as.
  virtual MonsterRecord& recordOf(MonsterBase& monster) = 0;
  virtual cocos2d::Node& nodeOf(MonsterBase& monster) = 0;
  // Builds the actor's skeleton once for a display outside the dungeon, facing right; false when
  // its files are missing.
  virtual bool showSkeleton(MonsterBase& monster) = 0;

  // Not owned; null removes it.
  static void install(MonsterMaker* maker);
  static MonsterMaker* installed();
};

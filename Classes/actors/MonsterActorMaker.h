#pragma once

#include "monsters/MonsterMaker.h"

// Makes the monster actors the monster tables describe.
class MonsterActorMaker : public MonsterMaker {
 public:
  MonsterBase* make(const MonsterRecord& record, std::unique_ptr<MonsterAIData> ai) override;
  MonsterRecord& recordOf(MonsterBase& monster) override;
  cocos2d::Node& nodeOf(MonsterBase& monster) override;
  bool showSkeleton(MonsterBase& monster) override;

  // Installs the one maker; repeatable.
  static void install();
};

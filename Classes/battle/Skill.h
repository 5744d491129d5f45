#pragma once

#include "battle/SkillEffect.h"

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Vector.h"
#include "data/DBUtil.h"
#include "cocos2d/math/Vec2.h"

#include <functional>
#include <vector>

// One running skill on an actor, from a hero skill (1), a floor trigger object (2), an
// equipment suit effect (3) or a worn goods item (4); its effects show it on the actor.
class Skill : public cocos2d::Ref {
 public:
  // The id a source record is saved under (skill id, trigger object id, suit id); 0 for none.
  static int sourceIdOf(int sourceType, cocos2d::Ref* source);
  static constexpr int kSkillSource = 1;
  static constexpr int kTriggerObjectSource = 2;
  static constexpr int kSuitSource = 3;
  // How the records of a source type owned elsewhere (trigger objects, suits) are found by id and
  // read back; their owners install it. Without one, rows of that type are skipped.
  struct SourceKind {
    std::function<cocos2d::Ref*(int id)> find;
    std::function<int(cocos2d::Ref* record)> idOf;
  };
  static void setSourceKind(int sourceType, SourceKind kind);

  static Skill* create(int sourceType, cocos2d::Ref* source);
  static Skill* createFromRow(const SqlRow& row);
  static cocos2d::Vector<Skill*> loadFromTable(int mode);
  ~Skill() override;

  bool isOver() const { return remove || prepareRemove || !running; }
  void update(float seconds);
  void increaseCount() { triggerNum += 1; }
  void setValue(int value);

  static SqlBatch getCreateTableSql();
  static SqlBatch getDropTableSql(int mode);
  static SqlBatch getDeleteAllSql(int mode);
  [[nodiscard]] static bool deleteAllRows(int mode);
  SqlBatch getInsertSql(int mode) const;

  int getSkillType() const { return _skillType; }
  cocos2d::Ref* getSource() const { return _source; }
  cocos2d::Vector<SkillEffect*>& getEffects() { return _effects; }

  // Fields the actors drive (see the running-skill rules of the actors).
  bool isOwn = true;
  float duration = 0.0f;
  float triggerInterval = 0.0f;
  int atkNum = 0;
  std::vector<cocos2d::Vec2> visitedCells;
  int triggerNum = 0;
  int positionNum = 0;
  float waitingTime = 0.0f;
  bool remove = false;
  bool prepareRemove = false;
  bool running = true;

 private:
  Skill(int sourceType, cocos2d::Ref* source);

  int _skillType = 0;
  cocos2d::Ref* _source = nullptr;
  cocos2d::Vector<SkillEffect*> _effects;
};

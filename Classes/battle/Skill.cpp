/*
 * Ticks the running skills of an actor and turns them into database rows and back. getInsertSql
 * stores the source's type and id instead of the source itself, and createFromRow uses the two to
 * find the source again before it copies the counters. For trigger objects and suits both
 * directions go through the functions registered with setSourceKind, so these have to be installed
 * before rows are loaded or saved.
 */
#include "battle/Skill.h"

#include "battle/SkillData.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"

#include <map>

namespace {

// The map is built on first use, so an owner in another source file can register its kind even
// during static initialisation.
std::map<int, Skill::SourceKind>& sourceKinds()
{
  static std::map<int, Skill::SourceKind> kinds;
  return kinds;
}

const Skill::SourceKind* sourceKind(int sourceType)
{
  const auto found = sourceKinds().find(sourceType);
  return found == sourceKinds().end() ? nullptr : &found->second;
}

// Modes 1, 3, 4 and 5 share one table. An unknown mode gives an empty name, which the callers take
// as nothing to do.
std::string tableFor(int mode)
{
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) return "hero_skill";
  if (mode == 2) return "hero_skill_dl";
  return {};
}

// A column that is absent or holds no number reads as 0.
int intColumn(const SqlRow& row, const char* name)
{
  const auto found = row.find(name);
  return found == row.end() ? 0 : std::atoi(found->second.c_str());
}

}  // namespace

void Skill::setSourceKind(int sourceType, SourceKind kind) { sourceKinds()[sourceType] = std::move(kind); }

int Skill::sourceIdOf(int sourceType, cocos2d::Ref* source)
{
  if (source == nullptr) return 0;
  // The cast is unchecked: sourceType 1 must come with a SkillData.
  if (sourceType == kSkillSource) return static_cast<SkillData*>(source)->getSkillId();
  if (sourceType != kTriggerObjectSource && sourceType != kSuitSource) return 0;
  const SourceKind* kind = sourceKind(sourceType);
  return kind && kind->idOf ? kind->idOf(source) : 0;
}

Skill::Skill(int sourceType, cocos2d::Ref* source) : _skillType(sourceType)
{
  // Types outside 1 to 4 leave _source null. The retain here is paired with the release in the
  // destructor, which tests the same pointer.
  if (sourceType >= 1 && sourceType <= 4 && source != nullptr) {
    _source = source;
    _source->retain();
  }
}

Skill::~Skill()
{
  if (_source != nullptr) _source->release();
}

Skill* Skill::create(int sourceType, cocos2d::Ref* source)
{
  auto* skill = new Skill(sourceType, source);
  // The caller gets an autoreleased object and has to retain it, or put it in a cocos2d::Vector,
  // to keep it.
  skill->autorelease();
  return skill;
}

Skill* Skill::createFromRow(const SqlRow& row)
{
  const int type = intColumn(row, "skill_type");
  const int dataId = intColumn(row, "data_id");
  cocos2d::Ref* source = nullptr;
  if (type == kSkillSource) {
    source = SkillData::create(dataId);
  } else if (type == kTriggerObjectSource || type == kSuitSource) {
    const SourceKind* kind = sourceKind(type);
    if (kind && kind->find) source = kind->find(dataId);
  }
  // A row whose record no longer exists, or whose type has no lookup here (such as 4), yields no
  // skill, and loadFromTable leaves it out.
  if (source == nullptr) return nullptr;
  Skill* skill = create(type, source);
  const auto real = [&](const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? 0.0f : static_cast<float>(std::atof(found->second.c_str()));
  };
  skill->duration = real("duration");
  skill->triggerInterval = real("trigger_interval");
  skill->waitingTime = real("waiting_time");
  skill->atkNum = intColumn(row, "atk_num");
  skill->triggerNum = intColumn(row, "trigger_num");
  // The key has to match the column's spelling in getCreateTableSql and getInsertSql; any other
  // spelling would read as 0.
  skill->positionNum = intColumn(row, "psition_num");
  skill->remove = intColumn(row, "remove") != 0;
  skill->prepareRemove = intColumn(row, "prepare_remove") != 0;
  return skill;
}

cocos2d::Vector<Skill*> Skill::loadFromTable(int mode)
{
  cocos2d::Vector<Skill*> skills;
  const std::string table = tableFor(mode);
  if (table.empty()) return skills;
  for (const SqlRow& row : DataController::selectExc({"select * from " + table + " ;", {}}, kSaveDatabaseName)) {
    if (Skill* skill = createFromRow(row)) skills.pushBack(skill);
  }
  return skills;
}

void Skill::update(float seconds)
{
  waitingTime += seconds;
  // Without this return an empty list would count as all finished, and a skill without effects
  // would be removed on its first update.
  if (_effects.empty()) return;
  bool allFinished = true;
  for (SkillEffect* effect : _effects) allFinished = allFinished && effect->isFinished();
  // An end once reached stays: an actor that set remove is not overruled by a playing effect.
  remove = remove || allFinished;
}

void Skill::setValue(int value)
{
  positionNum = value;
  for (SkillEffect* effect : _effects) {
    // Kind 4 is the icon with a counter; the skeleton kinds have no number to show.
    if (effect->getEffectKind() == 4) effect->setCount(value);
  }
}

SqlBatch Skill::getCreateTableSql()
{
  SqlBatch batch;
  for (const char* table : {"hero_skill", "hero_skill_dl", "hero_skill_el"}) {
    batch.push_back({std::string("create table if not exists ") + table +
                         " ( id integer primary key autoincrement,skill_type integer,data_id integer,duration integer,"
                         "trigger_interval integer,atk_num integer,trigger_num integer,psition_num integer,"
                         "waiting_time integer,remove integer,prepare_remove integer ) ;",
                     {}});
  }
  return batch;
}

SqlBatch Skill::getDropTableSql(int mode)
{
  const std::string table = tableFor(mode);
  if (table.empty()) return {};
  return {{"drop table  if exists " + table + " ;", {}}};
}

// The mode is ignored: the rows of all three tables go, whichever mode is passed.
SqlBatch Skill::getDeleteAllSql(int)
{
  SqlBatch batch;
  for (const char* table : {"hero_skill", "hero_skill_dl", "hero_skill_el"}) {
    batch.push_back({std::string("delete from ") + table + " ;", {}});
  }
  return batch;
}

bool Skill::deleteAllRows(int mode) { return DataController::excSqlVec(getDeleteAllSql(mode)); }

SqlBatch Skill::getInsertSql(int mode) const
{
  const std::string table = tableFor(mode);
  const int sourceId = sourceIdOf(_skillType, _source);
  // Worn goods (type 4) and sources without a positive id are not saved. The empty batch lets
  // callers append the result without a test.
  if (table.empty() || _skillType < 1 || _skillType > 3 || sourceId <= 0) return {};
  // The values follow the column list by position, so both must change together. The casts drop
  // fractions: a waitingTime of 2.7 is stored as 2.
  return {{"insert into " + table +
               "  (skill_type,data_id,duration,trigger_interval,atk_num,trigger_num,psition_num,waiting_time,remove,"
               "prepare_remove) values (?,?,?,?,?,?,?,?,?,?) ;",
           {static_cast<long long>(_skillType), static_cast<long long>(sourceId), static_cast<long long>(duration),
            static_cast<long long>(triggerInterval), static_cast<long long>(atkNum), static_cast<long long>(triggerNum),
            static_cast<long long>(positionNum), static_cast<long long>(waitingTime),
            static_cast<long long>(remove ? 1 : 0), static_cast<long long>(prepareRemove ? 1 : 0)}}};
}

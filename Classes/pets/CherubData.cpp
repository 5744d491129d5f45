/*
 * Fills a cherub record in two steps and builds the SQL that stores it. initData has to run first,
 * because initWithTemplate does nothing while the id is 0. The fields copied from the template are
 * not among the saved columns, so they are filled again after a load.
 */
#include "pets/CherubData.h"

#include "data/DataController.h"
#include "ui/LocalString.h"

namespace {

std::string textOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

int intOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

}  // namespace

void CherubData::initData(int cherubId, int instanceId, int slot, int newLevel, int newExp, int newStar)
{
  id = cherubId;
  haveId = instanceId;
  gotoWar = slot;
  level = newLevel;
  exp = newExp;
  star = newStar;
}

void CherubData::initWithTemplate(const cocos2d::ValueMap& row)
{
  if (id == 0 || row.empty()) return;
  // In a row that is not empty, a missing key overwrites its field with an empty text or 0. A
  // missing levelLimit thus makes isFullyLevelled true from level 0 on.
  const std::string nameId = textOf(row, "name");
  name = nameId.empty() ? std::string() : LocalString::getLocalString(nameId);
  recourse = textOf(row, "recourse");
  quality = intOf(row, "quality");
  icon = textOf(row, "icon");
  attributeBuffTemplate = textOf(row, "attributeBuffTemplate");
  levelLimit = intOf(row, "levelLimit");
  type = intOf(row, "type");
}

std::string CherubData::tableName() { return DataController::makeTableName(kTable, false); }

SqlStatement CherubData::getCreateTableSql()
{
  return {"create table if not exists " + tableName() +
              " (cherub_id integer, cherub_level integer, cherub_exp integer, cherub_star integer,"
              " cherub_goto_war integer, cherub_hava_id integer)",
          {}};
}

SqlStatement CherubData::getDropTableSql() { return {"drop table if exists " + tableName(), {}}; }

// The values are bound in the order of the column list, so both change together, along with the
// create statement and the names loadFromDb looks up.
SqlStatement CherubData::getInsertSql(const CherubData& record)
{
  return {"insert into " + tableName() +
              " (cherub_id, cherub_level, cherub_exp, cherub_star, cherub_goto_war, cherub_hava_id)"
              " values (?, ?, ?, ?, ?, ?)",
          {static_cast<long long>(record.id), static_cast<long long>(record.level),
           static_cast<long long>(record.exp), static_cast<long long>(record.star),
           static_cast<long long>(record.gotoWar), static_cast<long long>(record.haveId)}};
}

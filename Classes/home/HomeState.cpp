/*
 * Maps the home's saved row to its database table and back, driven by one list of columns.
 * createSql, saveSql and setValueByColumn all walk that list, so an entry there reaches the
 * schema, the writing and the reading together. The id is not in the list and is handled
 * separately in each of them. The decoration methods change the levels in memory only; the caller
 * has to save afterwards.
 */
#include "home/HomeState.h"

#include "home/HomeTables.h"

#include <algorithm>
#include <variant>

namespace {

// One column: its name, SQL type and default, and the member it is read into.
struct Column {
  const char* name;
  const char* type;
  // Pasted into the SQL as it stands, so a text default brings its own single quotes.
  const char* defaultValue;
  // Exactly one of the two member pointers is set. The users test integer first and otherwise
  // follow text without a check, so an entry with both null would break them.
  int HomeState::* integer;
  std::string HomeState::* text;
};

const std::vector<Column>& columns()
{
  static const std::vector<Column> list = {
      {"unlockProgress", "text", "''", nullptr, &HomeState::unlockProgress},
      {"isUnlock", "integer", "0", &HomeState::isUnlock, nullptr},
      {"exp", "integer", "0", &HomeState::exp, nullptr},
      {"task", "text", "''", nullptr, &HomeState::task},
      {"level", "integer", "1", &HomeState::level, nullptr},
      {"suitShowView", "text", "''", nullptr, &HomeState::suitShowView},
      {"weaponShowView", "text", "''", nullptr, &HomeState::weaponShowView},
      {"furnitureShowView", "text", "'1,1,1;2,1,1;3,1,1;11,1,1;12,1,1;13,1,1'", nullptr, &HomeState::furnitureShowView},
      {"unlockRate", "text", "''", nullptr, &HomeState::unlockRate},
      {"buildTask", "text", "''", nullptr, &HomeState::buildTask},
      {"buildTime", "text", "''", nullptr, &HomeState::buildTime},
      {"houseNumberLevel", "integer", "1", &HomeState::houseNumberLevel, nullptr},
      {"streetLampLevel", "integer", "1", &HomeState::streetLampLevel, nullptr},
      {"fenceLevel", "integer", "1", &HomeState::fenceLevel, nullptr},
      {"sofaLevel", "integer", "1", &HomeState::sofaLevel, nullptr},
      {"tableLevel", "integer", "1", &HomeState::tableLevel, nullptr},
      {"bedLevel", "integer", "1", &HomeState::bedLevel, nullptr},
      {"dockIsUnlock", "integer", "0", &HomeState::dockIsUnlock, nullptr},
      {"dockUnlockRate", "text", "''", nullptr, &HomeState::dockUnlockRate},
      {"stageLevel", "integer", "1", &HomeState::stageLevel, nullptr},
      {"stageExp", "integer", "1", &HomeState::stageExp, nullptr},
      {"stageBuildTask", "text", "''", nullptr, &HomeState::stageBuildTask},
      {"stageBuildTime", "text", "''", nullptr, &HomeState::stageBuildTime},
  };
  return list;
}

}  // namespace

SqlStatement HomeState::createSql()
{
  // An existing table is left untouched by this statement, so a column that must also reach older
  // saves needs an entry in addedColumns as well as in columns().
  std::string sql = std::string("create table if not exists ") + kTable + " (id integer primary key default 1";
  for (const Column& column : columns()) {
    sql += std::string(", ") + column.name + " " + column.type + " default " + column.defaultValue;
  }
  return {sql + ")", {}};
}

std::vector<AlterData> HomeState::addedColumns()
{
  return {{"dockIsUnlock", "integer", "0"},   {"dockUnlockRate", "text", "''"}, {"stageLevel", "integer", "1"},
          {"stageExp", "integer", "0"},       {"stageBuildTask", "text", "''"}, {"stageBuildTime", "text", "''"}};
}

SqlBatch HomeState::saveSql() const
{
  std::string names = "id";
  std::string marks = "?";
  std::vector<SqlValue> values{static_cast<long long>(id)};
  // Names, marks and values grow in the same pass, which keeps the nth mark matched to the nth
  // value. Values are bound instead of written into the SQL, so quotes in a text need no escaping.
  for (const Column& column : columns()) {
    names += std::string(", ") + column.name;
    marks += ", ?";
    if (column.integer) {
      values.emplace_back(static_cast<long long>(this->*column.integer));
    } else {
      values.emplace_back(this->*column.text);
    }
  }
  // The delete has to come first: id is the primary key, and the insert would clash with the row
  // already saved.
  return {{std::string("delete from ") + kTable + " where id = 1", {}},
          {std::string("insert into ") + kTable + " (" + names + ") values (" + marks + ")", std::move(values)}};
}

void HomeState::setValueByColumn(const std::string& column, const std::string& text)
{
  // Matched by hand because columns() has no entry for id.
  if (column == "id") {
    id = HomeRow::leadingInt(text);
    return;
  }
  for (const Column& known : columns()) {
    if (column != known.name) continue;
    if (known.integer) {
      // Text without a leading number stores 0, replacing the member's default, and "12abc" stores
      // 12.
      this->*known.integer = HomeRow::leadingInt(text);
    } else {
      this->*known.text = text;
    }
    return;
  }
}

// The pointer leads into this object, so writing through it changes the state, and it must not be
// kept longer than the object.
int* HomeState::decorationLevel(int type)
{
  switch (type) {
    case HomeIds::kHouseNumber: return &houseNumberLevel;
    case HomeIds::kStreetLamp: return &streetLampLevel;
    case HomeIds::kFence: return &fenceLevel;
    case HomeIds::kSofa: return &sofaLevel;
    case HomeIds::kTable: return &tableLevel;
    case HomeIds::kBed: return &bedLevel;
    default: return nullptr;
  }
}

void HomeState::raiseDecoration(int type)
{
  // The minimum also pulls a level loaded from above the top back down to kMaxLevel.
  if (int* level = decorationLevel(type)) *level = std::min(*level + 1, HomeIds::kMaxLevel);
}

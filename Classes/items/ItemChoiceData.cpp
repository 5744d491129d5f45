/*
 * Keeps the item-choice slots in SQLite tables and turns stored rows back into records. The SQL
 * builders only return statements for the caller to run, while loadAll queries the store itself.
 * Each of them gets its table from tableName, so mode and temp must match between writing and
 * reading.
 */
#include "items/ItemChoiceData.h"

#include "data/DataController.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"

ItemChoiceData* ItemChoiceData::create(int choice)
{
  auto* record = new (std::nothrow) ItemChoiceData();
  if (!record) return nullptr;
  record->autorelease();
  record->choice = choice;
  return record;
}

std::string ItemChoiceData::tableName(int mode, bool temp)
{
  // Modes 1, 3, 4 and 5 share one table and mode 2 has its own: mode 3 with temp gives
  // "item_choice_temp", mode 2 without it "item_choice_dl".
  const std::string base = mode == 2 ? "item_choice_dl" : (mode >= 1 && mode <= 5 ? "item_choice" : "");
  return base + (temp ? "_temp" : "");
}

std::string ItemChoiceData::getCreateTableSql(int mode, bool temp)
{
  return "create table if not exists " + tableName(mode, temp) +
         " ( choice integer primary key ,goods_id integer ,type integer) ;";
}

SqlBatch ItemChoiceData::getDropTableSql(bool temp)
{
  // Modes 1 and 2 are enough here, because 3 to 5 use the table of mode 1.
  return {{"drop table if exists " + tableName(1, temp) + " ;", {}},
          {"drop table if exists " + tableName(2, temp) + " ;", {}}};
}

SqlBatch ItemChoiceData::getDeleteAllSql(int mode, bool temp)
{
  return {{"delete from " + tableName(mode, temp) + " ;", {}}};
}

SqlStatement ItemChoiceData::getUpdateSql(const ItemChoiceData* record, int mode, bool temp)
{
  return {"update " + tableName(mode, temp) + " set goods_id = ? ,type = ? where choice = ? ;",
          {static_cast<long long>(record->goodsId), static_cast<long long>(record->type),
           static_cast<long long>(record->choice)}};
}

SqlStatement ItemChoiceData::getInsertSql(const ItemChoiceData* record, int mode, bool temp)
{
  return {"insert or replace into " + tableName(mode, temp) + " (choice,goods_id,type) values (?,?,?) ;",
          {static_cast<long long>(record->choice), static_cast<long long>(record->goodsId),
           static_cast<long long>(record->type)}};
}

SqlBatch ItemChoiceData::getCopyTablesSql(int mode, bool fromTemp, bool toTemp)
{
  if (fromTemp == toTemp) return {};
  std::string base;
  if (mode == 1 || (mode >= 3 && mode <= 5)) {
    base = "item_choice";
  } else if (mode == 2 && !fromTemp && toTemp) {
    // Mode 2 is copied only from the lasting table to the temp one; the other direction yields an
    // empty batch.
    base = "item_choice_dl";
  } else {
    return {};
  }
  // The target table has to exist before the transfer statements that follow it run.
  SqlBatch batch{{getCreateTableSql(mode, toTemp), {}}};
  for (auto& statement : DataController::makeTransferSql(base, fromTemp, toTemp)) batch.push_back(statement);
  return batch;
}

cocos2d::Vector<ItemChoiceData*> ItemChoiceData::loadAll(int mode, bool temp)
{
  cocos2d::Vector<ItemChoiceData*> out;
  for (const SqlRow& row : goodsstore::query({"select * from " + tableName(mode, temp) + " ;", {}})) {
    const auto at = [&](const char* column) {
      const auto found = row.find(column);
      // A column missing from the row reads as 0.
      return found == row.end() ? 0 : goodstables::toInt(found->second);
    };
    auto* record = create(at("choice"));
    record->goodsId = at("goods_id");
    record->type = at("type");
    out.pushBack(record);
  }
  return out;
}

/*
 * Creates item records from the attribute tables or from stored rows, and builds the SQL that
 * saves them. Both paths run loadAttributes for texts and numbers; a stored row then adds the
 * item's own state, such as count, marks, location and drawn codex id. That codex id links
 * rollCodexEntry, which draws it, to loadCodexSuit, which reads the suit behind it for
 * getSuitLines. The SQL builders return batches without running them, and the table they write to
 * follows the item's location.
 */
#include "items/ItemData.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"
#include "items/Retained.h"
#include "items/SuitRules.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Log.h"

#include <set>

namespace {

// Fills the "%d" placeholders of a table text in order; no other directive is interpreted, so a
// text from the data tables can never read arguments that are not there.
std::string fillNumbers(const std::string& format, std::initializer_list<int> numbers)
{
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // Once the numbers run out, a further "%d" is copied as it stands: "+%d, +%d" with only 5
    // becomes "+5, +%d". Surplus numbers are ignored.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && next != numbers.end()) {
      out += std::to_string(*next++);
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

int column(const SqlRow& row, const char* name)
{
  const auto found = row.find(name);
  return found == row.end() ? 0 : goodstables::toInt(found->second);
}

}  // namespace

// A new item counts as one piece until a stored row sets another count.
ItemData::ItemData() { setHaveNumRaw(1); }

ItemData::~ItemData()
{
  // The item holds its own reference to these three objects; setting each to null gives that
  // reference up.
  setRetained(_imbue1, static_cast<Imbue*>(nullptr));
  setRetained(_imbue2, static_cast<Imbue*>(nullptr));
  setRetained(_specialSkill, static_cast<EquipmentSuitData*>(nullptr));
}

ItemData* ItemData::create(int mode, int goodsId)
{
  if (goodsId == 0) {
    return nullptr;
  }
  const int haveId = EquipmentManager::getInstance()->nextHaveId();
  ItemData* item = createPreview(mode, goodsId);
  if (item) item->setHaveId(haveId);
  return item;
}

ItemData* ItemData::createPreview(int mode, int goodsId)
{
  if (goodsId == 0) {
    return nullptr;
  }
  auto* item = new (std::nothrow) ItemData();
  if (!item) return nullptr;
  item->autorelease();
  item->BaseData::init();
  item->setGoodsId(goodsId);
  // On failure the item is already autoreleased, so returning null leaks nothing.
  if (!item->loadAttributes(mode, goodsId)) {
    cocos2d::log("没有道具ID=%d 配置文件", goodsId);
    return nullptr;
  }
  item->updateGoodsType();
  if (mode == goods::kDreamMode) {
    item->setLocation(goods::kDreamBag);
  }
  return item;
}

bool ItemData::loadAttributes(int mode, int goodsId)
{
  const cocos2d::ValueMap* entry =
      goodstables::entry(EquipmentManager::getInstance()->getItemsAttributeDict(mode), goodsId);
  if (!entry) {
    return false;
  }
  if (auto t = goodstables::text(*entry, "name")) setName(LocalString::getLocalString(*t));
  if (auto t = goodstables::text(*entry, "icon")) setIcon(*t);
  if (auto t = goodstables::text(*entry, "des1")) setDes1(LocalString::getLocalString(*t));
  if (auto t = goodstables::text(*entry, "des2")) _des2 = LocalString::getLocalString(*t);
  goodstables::readInt(*entry, "level", level);
  int itemType = getItemType();
  goodstables::readInt(*entry, "type", itemType);
  // Only these two types take their rarity from the table; the others keep the value they have.
  if (itemType == goods::kItemTypeCodex || itemType == 800) {
    int rare = getRare();
    goodstables::readInt(*entry, "rare", rare);
    setRare(rare);
  }
  int value = getItemValue();
  goodstables::readInt(*entry, "value", value);
  goodstables::readInt(*entry, "price", price);
  goodstables::readInt(*entry, "sellprice", sell_price);
  goodstables::readInt(*entry, "mpcost", _mpCost);
  std::string reward = getRewardValue();
  if (auto t = goodstables::text(*entry, "rewardvalue")) reward = *t;
  setItemFields(itemType, value, reward);
  if (const auto* imbues = goodstables::child(*entry, "imbue")) {
    // Imbue::create returns an autoreleased object, so the field must retain it to outlive the
    // current frame. It may also return null, which leaves the slot empty.
    if (const auto* one = goodstables::child(*imbues, "imbue1")) setRetained(_imbue1, Imbue::create(*one));
    if (const auto* two = goodstables::child(*imbues, "imbue2")) setRetained(_imbue2, Imbue::create(*two));
  }
  if (itemType == 4) {
    auto restored = [](Imbue* imbue) {
      // -1 marks an imbue that is absent or restores neither hit points nor mana.
      return imbue && (imbue->getIm() == "hp" || imbue->getIm() == "mp") ? imbue->level : -1;
    };
    const int a = restored(_imbue1);
    const int b = restored(_imbue2);
    if (a != -1 && b != -1) {
      // The numbers go in imbue order, not by attribute. With levels 50 and 30, "Restores %d and
      // %d" becomes "Restores 50 and 30"; if only one imbue restores, its level fills the first
      // placeholder.
      _des2 = fillNumbers(_des2, {a, b});
    } else if (a != -1) {
      _des2 = fillNumbers(_des2, {a});
    } else if (b != -1) {
      _des2 = fillNumbers(_des2, {b});
    }
  }
  return true;
}

// The new item is returned without autorelease, so the caller owns its reference; loadAll and
// loadByGoodsId hand it to the pool at once. The result of loadAttributes is ignored on purpose of
// loading rows whose goods id has no entry, and the goods id is set here in either case.
ItemData* ItemData::createFromRow(int mode, const SqlRow& row)
{
  auto* item = new (std::nothrow) ItemData();
  item->BaseData::init();
  const int goodsId = column(row, "goods_id");
  item->loadAttributes(mode, goodsId);
  item->setGoodsId(goodsId);
  item->setHaveId(column(row, "have_id"));
  item->setHaveNumRaw(column(row, "have_num"));
  item->setStoredMarks(column(row, "gold_point") != 0, false, column(row, "lock") != 0, column(row, "new_goods") != 0);
  item->setLocation(column(row, "in_ware_house"));
  item->_newSuitId = column(row, "new_suit_id");
  if (item->wasGoldPoint()) {
    item->setGoldPoint(true);
  }
  item->updateGoodsType();
  return item;
}

// Rows with a count below 1 are left out of the result and deleted from the database in one batch.
// If that batch fails, the rows stay stored but the returned items are the same.
cocos2d::Vector<ItemData*> ItemData::loadAll(int mode, bool temp, int table)
{
  cocos2d::Vector<ItemData*> result;
  cocos2d::Vector<ItemData*> discarded;
  const auto rows = goodsstore::query({"select * from " + tableName(temp, table) + " ;", {}});
  cocos2d::log("selectAllEquip num =%lu", static_cast<unsigned long>(rows.size()));
  for (const SqlRow& row : rows) {
    ItemData* item = createFromRow(mode, row);
    item->autorelease();
    (item->getHaveNum() < 1 ? discarded : result).pushBack(item);
  }
  if (!discarded.empty()) {
    SqlBatch batch;
    for (ItemData* item : discarded) {
      for (auto& statement : item->getDeleteSql(temp)) batch.push_back(statement);
    }
    if (!goodsstore::runBatch(batch)) {
      cocos2d::log("items of count 0 stay in %s", tableName(temp, table).c_str());
    }
  }
  return result;
}

ItemData* ItemData::loadByGoodsId(int mode, int table, int goodsId, bool temp)
{
  const auto rows =
      goodsstore::query({"select * from " + tableName(temp, table) + " where goods_id = ? ;", {static_cast<long long>(goodsId)}});
  if (rows.empty()) {
    return nullptr;
  }
  // Only the first matching row is used, even when several stacks share the goods id.
  ItemData* item = createFromRow(mode, rows.front());
  item->autorelease();
  // A used-up stack gives null here, but unlike in loadAll its row is not deleted.
  return item->getHaveNum() > 0 ? item : nullptr;
}

// Makes a weighted draw from two ";" lists in the drop table, pairing ids and weights by position.
// With ids 7;8;9 and weights 10;30;60 the sum is 100; a draw of 35 passes the running total 10 and
// stops at 40, so id 8 is taken. Without a reward or drop entry the former id is kept.
void ItemData::rollCodexEntry(int mode)
{
  if (getItemType() != goods::kItemTypeCodex) return;
  auto* manager = EquipmentManager::getInstance();
  const cocos2d::ValueMap* entry = goodstables::entry(manager->getItemsAttributeDict(mode), getGoodsId());
  const auto reward = entry ? goodstables::text(*entry, "rewardvalue") : std::nullopt;
  if (!reward) return;
  const cocos2d::ValueMap* drop = goodstables::entry(manager->getBaoDianDropListMap(), *reward);
  if (!drop) return;
  const auto idText = goodstables::text(*drop, "baoDianID");
  const auto weightText = goodstables::text(*drop, "dropWeight");
  auto pieces = [](const std::optional<std::string>& text) {
    std::vector<int> out;
    if (!text) return out;
    for (const std::string& piece : ValueLookup::fields(*text, ';')) {
      // Empty pieces are skipped, so a trailing ";" does not add an id or weight of 0.
      if (!piece.empty()) out.push_back(goodstables::toInt(piece));
    }
    return out;
  };
  const std::vector<int> ids = pieces(idText);
  const std::vector<int> weights = pieces(weightText);
  int sum = 0;
  for (int w : weights) sum += w;
  // With a sum of 1 or less no random number is used up.
  const int r = sum <= 1 ? 1 : RandomSource::getInstance()->getRandomNum(1, sum);
  int total = 0;
  // The id stays 0 when no running total reaches the draw, for example when there are no weights.
  _newSuitId = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    total += weights[i];
    if (total >= r) {
      // A weight without a matching id also gives 0.
      _newSuitId = i < ids.size() ? ids[i] : 0;
      break;
    }
  }
}

// Works from the drawn codex id, so it has to run after rollCodexEntry or after the row is loaded.
// An id without a codex entry leaves the suit fields as they were.
void ItemData::loadCodexSuit()
{
  auto* manager = EquipmentManager::getInstance();
  const cocos2d::ValueMap* codex = goodstables::entry(manager->getBaodianDict(), _newSuitId);
  if (!codex) return;
  if (auto t = goodstables::text(*codex, "sp_skill"); t && *t != "0") {
    setRetained(_specialSkill, manager->getEquipmentSuitData(goodstables::toInt(*t)));
  }
  goodstables::readInt(*codex, "suit", _suitId);
  goodstables::readInt(*codex, "suit_num", _suitNum);
  _suitNum = std::min(_suitNum, goods::kMaxSuitPieces);
  if (auto t = goodstables::text(*codex, "suit_des"); t && *t != "0") _suitDes = LocalString::getLocalString(*t);
  // Clearing first keeps a second call from listing the same effects twice.
  _suits.clear();
  suitrules::appendSuitEffects(*codex, *manager, _suits);
}

cocos2d::Vector<EquipmentSuitData*> ItemData::getSuitEffectsForCount(int which, int count) const
{
  // Only groups 0 and 1 exist; getSuitLines asks for both, and another number gives an empty list.
  if (which != 0 && which != 1) return {};
  return suitrules::effectsForCount(_suits, _suitNum, which == 0, count, getHaveId());
}

std::string ItemData::tableName(bool temp, int table)
{
  return "item_base" + std::to_string(table) + (temp ? "_temp" : "");
}

SqlBatch ItemData::getCreateTableSql(bool temp, int table)
{
  return {{"create table if not exists " + tableName(temp, table) +
               " ( have_id integer primary key ,goods_id integer,gold_point integer,lock integer,have_num integer,"
               "in_ware_house integer,new_goods integer,new_suit_id integer) ;",
           {}}};
}

SqlBatch ItemData::getDropTableSql(bool temp, int table)
{
  return {{"drop table if exists " + tableName(temp, table) + " ;", {}}};
}

SqlBatch ItemData::getDeleteAllSql(bool temp, int table)
{
  // Some locations have no lasting table, so for them there is nothing to delete outside temp.
  if (goods::livesOnlyInTemp(table) && !temp) return {};
  return {{"delete from " + tableName(temp, table) + " ;", {}}};
}

SqlBatch ItemData::getCleanSql(bool temp, int table)
{
  // Rows with a gold point survive, as do rows whose stored location differs from the table's
  // number.
  return {{"delete from " + tableName(temp, table) + " where gold_point = 0 and in_ware_house = ? ;",
           {static_cast<long long>(table)}}};
}

SqlBatch ItemData::getCopyTablesSql(int mode, bool fromTemp, bool toTemp)
{
  if (fromTemp == toTemp) return {};
  int table = 0;
  if (mode == 1 || (mode >= 3 && mode <= 5)) {
    table = goods::kBag;
  } else if (mode == goods::kDreamMode && !fromTemp && toTemp) {
    // The dream bag is copied only from the lasting table into temp; the reverse falls through to
    // the empty batch.
    table = goods::kDreamBag;
  } else {
    return {};
  }
  // Creation comes first so that the transfer has a table to write into.
  SqlBatch batch = getCreateTableSql(toTemp, table);
  for (auto& statement : DataController::makeTransferSql("item_base" + std::to_string(table), fromTemp, toTemp)) {
    batch.push_back(statement);
  }
  return batch;
}

SqlBatch ItemData::getInsertSql(bool temp) const
{
  if (goods::livesOnlyInTemp(getLocation()) && !temp) return {};
  auto v = [](int value) { return SqlValue(static_cast<long long>(value)); };
  // The values are bound by position with no column names, so their order must match the columns
  // in getCreateTableSql. A row with the same have id is replaced.
  return {{"insert or replace into " + tableName(temp, getLocation()) + " values (?,?,?,?,?,?,?,?) ;",
           {v(getHaveId()), v(getGoodsId()), v(wasGoldPoint()), v(getLock()), v(getHaveNum()), v(getLocation()),
            v(getWasNew()), v(_newSuitId)}}};
}

SqlBatch ItemData::getDeleteSql(bool temp) const
{
  // The table comes from the present location, so build this before moving the item elsewhere, or
  // it will look in the new location's table.
  return {{"delete from " + tableName(temp, getLocation()) + " where have_id = ? ;",
           {static_cast<long long>(getHaveId())}}};
}

SqlBatch ItemData::getUpdateSql(bool temp) const
{
  auto v = [](int value) { return SqlValue(static_cast<long long>(value)); };
  // The goods id is not updated, and an item without a stored row stays unsaved, since an update
  // adds none.
  return {{"update " + tableName(temp, getLocation()) +
               " set gold_point = ? ,lock = ? ,have_num = ? ,in_ware_house = ? ,new_goods = ? ,new_suit_id = ? "
               "where have_id = ? ;",
           {v(wasGoldPoint()), v(getLock()), v(getHaveNum()), v(getLocation()), v(getWasNew()), v(_newSuitId),
            v(getHaveId())}}};
}

void ItemData::report(const UseCallback& callback, bool value) const
{
  if (callback) callback(value);
}

std::optional<GoodsLines> ItemData::getExtraAttributeLines() const
{
  GoodsLines out;
  for (Imbue* imbue : {_imbue1, _imbue2}) {
    if (!imbue) continue;
    // Each line gets one marker, which keeps both lists the same length.
    out.markers.push_back("0");
    if (getItemType() == 4) {
      out.lines.push_back(fillNumbers(imbue->getDes(), {imbue->level}));
    } else if (getItemType() == 1) {
      // A description "Fire" with level 3 and rate 20 reads "Fire  Lv3  20%".
      out.lines.push_back(imbue->getDes() + "  Lv" + std::to_string(imbue->level) + "  " + std::to_string(imbue->rate) + "%");
    } else {
      out.lines.push_back(imbue->getDes());
    }
  }
  return out;
}

std::string ItemData::getSpecialSkillDes() const { return _specialSkill ? _specialSkill->getDes() : std::string(); }

std::optional<SuitLines> ItemData::getSuitLines(const cocos2d::Vector<GoodsData*>& worn) const
{
  // The suit id starts at -1, so there are no suit lines until loadCodexSuit has found a suit.
  if (_suitId <= 0) return std::nullopt;
  cocos2d::Vector<EquipmentData*> pieces;
  for (GoodsData* goods : worn) {
    // Worn goods that are not equipment do not count towards the suit.
    if (auto* piece = dynamic_cast<EquipmentData*>(goods)) pieces.pushBack(piece);
  }
  // The cap matches the one put on _suitNum, so the count cannot exceed the largest suit size.
  const int count = std::min(suitrules::distinctPieces(_suitId, pieces), goods::kMaxSuitPieces);
  return buildSuitLines(_suitDes, count, _suitNum, getSuitEffectsForCount(0, count), getSuitEffectsForCount(1, count));
}

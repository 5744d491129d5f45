/*
 * Turns a drawing's saved state and its config entry into the buffs it grants. setData or the
 * manager fills the saved fields, initConfig copies the config, and refreshBoard then parses the
 * board text into the cell map, the colour buffs and the talent level. These results are derived:
 * after a change to assembleData they are stale until refreshBoard runs again. The SQL builders at
 * the end only compose statements and leave running them to the caller.
 */
#include "runeblocks/DrawingData.h"

#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneText.h"
#include "ui/LocalString.h"

#include <cstdlib>
#include <set>

namespace {

constexpr const char* kTable = "drawing_tetris_table";

std::string textOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? std::string() : found->second.asString();
}

int intOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

// Makes a new record per call, so raising the stack of one drawing's buff leaves other drawings
// alone.
BuffPtr buffOf(int id)
{
  auto record = std::make_shared<BuffData>();
  record->setBuffData(id, false);
  record->stackCount = 1;
  return record;
}

}  // namespace

void DrawingData::setData(int id, int equip, int activation, const std::string& board)
{
  drawingId = id;
  isEquip = equip;
  isActivation = activation;
  assembleData = board;
  // Comes last, because it looks up the config by drawingId and parses assembleData.
  initConfig();
}

void DrawingData::initConfig()
{
  if (drawingId == 0) return;
  initConfig(DrawingManager::getInstance()->getDrawingConfig(drawingId));
}

void DrawingData::initConfig(const cocos2d::ValueMap& entry)
{
  if (!entry.empty()) {
    name = LocalString::getLocalString(textOf(entry, "name"));
    icon = textOf(entry, "icon");
    blockBuffId = textOf(entry, "blockBuffId");
    talentActivationCondition = textOf(entry, "talentActivationCondition");
    talentBuffId = textOf(entry, "talentBuffId");
    talentDescription = textOf(entry, "talentDescription");
    rare = intOf(entry, "rare");
    unlockType = intOf(entry, "unlockType");
    unlockValue = intOf(entry, "unlockValue");
    // Has to be filled before refreshBoard, which looks up the colour buffs in this list.
    blockBuffIds = runetext::split(blockBuffId, ';');
    nameColor = colourOfRarity(rare);
    if (assembleData.empty()) assembleData = emptyBoardText();
  }
  // Runs even for an empty entry, so the board is parsed with whatever config fields the record
  // already had.
  refreshBoard();
}

void DrawingData::refreshBoard()
{
  // Cleared first, as addBlockBuff adds to existing stacks and a second refresh would count the
  // cells twice.
  blockBuffMap.clear();
  talentBuffMap.clear();
  boardMap.clear();
  blockCount = 0;
  talentLevel = 0;
  for (int x = 1; x <= kBoardSide; ++x) {
    for (int y = 1; y <= kBoardSide; ++y) boardMap[{x, y}] = {0, 0};
  }
  if (assembleData.empty()) return;
  const auto cells = runetext::split(assembleData, ';');
  std::set<int> seen;
  int filled = 0;
  for (const std::string& cell : cells) {
    const std::vector<int> n = runetext::splitInts(cell, ',');
    // A cell skipped here still counts in cells.size(), so it keeps the talent from activating.
    if (n.size() != 4) continue;
    const auto found = boardMap.find({n[0], n[1]});
    if (found != boardMap.end()) found->second = {n[2], n[3]};
    // The cells of one block share its have id, so the set counts a block once however many cells
    // it covers.
    if (n[2] != 0 && seen.insert(n[2]).second) ++blockCount;
    if (n[3] > 0) {
      addBlockBuff(n[3]);
      ++filled;
    }
  }
  // The talent needs a colour in all the listed cells: with 24 of 25 coloured the level stays 0
  // and talentBuffMap stays empty.
  if (blockCount <= 0 || filled != static_cast<int>(cells.size())) return;
  const std::vector<int> conditions = runetext::splitInts(talentActivationCondition, ';');
  const std::vector<int> buffIds = runetext::splitInts(talentBuffId, ';');
  // Later conditions overwrite earlier ones, so the last one met sets the level: with conditions
  // "4;6;8" and 6 blocks, levels 1 and 2 are met and talentLevel is 2. The map receives the buffs
  // of levels not reached as well.
  for (size_t i = 0; i < conditions.size(); ++i) {
    const int level = static_cast<int>(i) + 1;
    if (!talentBuffMap.count(level)) talentBuffMap[level] = buffOf(i < buffIds.size() ? buffIds[i] : 0);
    if (blockCount >= conditions[i]) talentLevel = level;
  }
}

// Colours count from 1, while the id list counts from 0. With ids "11;12", three cells of colour 2
// give buff 12 a stack of 3. Two colours naming the same id share one stack, and an id below 1
// grants nothing.
void DrawingData::addBlockBuff(int colour)
{
  if (colour < 1 || static_cast<int>(blockBuffIds.size()) < colour) return;
  const int id = std::atoi(blockBuffIds[colour - 1].c_str());
  if (id < 1) return;
  const auto found = blockBuffMap.find(id);
  if (found == blockBuffMap.end()) {
    blockBuffMap[id] = buffOf(id);
  } else {
    found->second->stackCount += 1;
  }
}

DrawingData::Content DrawingData::contentAt(int x, int y) const
{
  const auto found = boardMap.find({x, y});
  return found == boardMap.end() ? Content{0, 0} : found->second;
}

// Starts "1,1,0,0;1,2,0,0" and lists 25 cells, the number DrawingManager's board check asks for.
std::string DrawingData::emptyBoardText()
{
  std::string text;
  for (int x = 1; x <= kBoardSide; ++x) {
    for (int y = 1; y <= kBoardSide; ++y) {
      if (!text.empty()) text += ";";
      text += std::to_string(x) + "," + std::to_string(y) + ",0,0";
    }
  }
  return text;
}

cocos2d::Color3B DrawingData::colourOfRarity(int rare)
{
  switch (rare) {
    case 1: return {255, 251, 216};
    case 2: return {102, 152, 177};
    case 3: return {254, 194, 72};
    case 4:
    case 5: return {236, 127, 63};
    case 6: return {168, 112, 187};
    case 7: return {184, 61, 37};
    default: return {255, 251, 212};
  }
}

SqlBatch DrawingData::getCreateTableSql()
{
  return {{std::string("create table if not exists ") + kTable +
               " (drawing_id integer, drawing_assemble_data text default '', drawing_is_activation integer,"
               " drawing_is_equip integer)",
           {}}};
}

// The values are bound by position, so they must follow the column order: activation before equip,
// the reverse of setData's parameters.
SqlBatch DrawingData::getInsertSql(const DrawingData& record)
{
  return {{std::string("insert into ") + kTable +
               " (drawing_id, drawing_assemble_data, drawing_is_activation, drawing_is_equip) values (?, ?, ?, ?)",
           {static_cast<long long>(record.drawingId), record.assembleData, static_cast<long long>(record.isActivation),
            static_cast<long long>(record.isEquip)}}};
}

// The id is bound twice, once to be set and once to find the row; without a row of that id the
// statement changes nothing.
SqlBatch DrawingData::getUpdateSql(const DrawingData& record)
{
  return {{std::string("update ") + kTable +
               " set drawing_id = ?, drawing_assemble_data = ?, drawing_is_activation = ?, drawing_is_equip = ?"
               " where drawing_id = ?",
           {static_cast<long long>(record.drawingId), record.assembleData, static_cast<long long>(record.isActivation),
            static_cast<long long>(record.isEquip), static_cast<long long>(record.drawingId)}}};
}

SqlBatch DrawingData::getDropTableSql() { return {{std::string("drop table if exists ") + kTable, {}}}; }

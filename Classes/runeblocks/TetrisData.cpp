/*
 * Turns a block type and an optional attribute text into a map of coloured cells, and builds the
 * SQL for keeping such records. setData leads through initConfig to initShape, which either draws
 * the colours and writes them into attributeStr, or reads them back from it. Because the insert
 * and update statements carry that text, a stored block gets the same colours when it is loaded
 * again. The SQL functions only return statements with their bound values; running them is left to
 * the caller.
 */
#include "runeblocks/TetrisData.h"

#include "data/RandomSource.h"
#include "runeblocks/RuneText.h"
#include "runeblocks/TetrisManager.h"

namespace {

constexpr const char* kTable = "tetris_table";
constexpr int kColours = 4;

int intOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

}  // namespace

void TetrisData::setData(int typeId, int newHaveId, int drawingId, const std::string& attributes)
{
  tetrisId = typeId;
  haveId = newHaveId;
  equipDrawingId = drawingId;
  attributeStr = attributes;
  initConfig();
}

void TetrisData::initConfig()
{
  if (tetrisId == 0) return;
  initConfig(TetrisManager::getInstance()->getTetrisConfig(tetrisId));
}

void TetrisData::initConfig(const cocos2d::ValueMap& type)
{
  if (type.empty()) return;
  rare = intOf(type, "rare");
  const auto pattern = type.find("blockPosition");
  blockPosition = pattern == type.end() ? std::string() : pattern->second.asString();
  successRate = intOf(type, "successRate");
  consumptionQuantity = intOf(type, "consumptionQuantity");
  initShape();
}

// A type pattern "1,0|1,1" may be drawn as "1;3,0|1;2,1;4". Either text gives rowNum 2 and colNum
// 2, with cell (1,1) coloured 3 and the gap (1,2) stored as 0.
void TetrisData::initShape()
{
  if (blockPosition.empty()) return;
  blockMap.clear();
  // Once colours are drawn, attributeStr is filled, so a later call takes the reading branch and
  // does not draw again.
  const bool fresh = attributeStr.empty();
  const auto rows = runetext::split(fresh ? blockPosition : attributeStr, '|');
  std::string written;
  int row = 0;
  int cellsOfLastRow = 0;
  for (const std::string& rowText : rows) {
    ++row;
    const auto cells = runetext::split(rowText, ',');
    int cell = 0;
    for (const std::string& cellText : cells) {
      ++cell;
      int colour = 0;
      std::string text = cellText;
      if (fresh) {
        if (cellText == "1") {
          colour = RandomSource::getInstance()->getRandomNum(1, kColours);
          text = "1;" + std::to_string(colour);
        }
        // Only the very first cell has no separator before it; after that, cell 1 opens a new row
        // and other cells continue the current one.
        if (!written.empty()) written += cell == 1 ? "|" : ",";
        written += text;
      } else {
        // "1;3" splits into two pieces and yields 3, while a gap such as "0" has one piece and
        // yields 0.
        const auto pieces = runetext::split(cellText, ';');
        colour = pieces.size() == 2 ? std::atoi(pieces[1].c_str()) : 0;
      }
      blockMap[{row, cell}] = colour;
    }
    cellsOfLastRow = cell;
  }
  if (fresh) attributeStr = written;
  // The width is taken from the last row, so rows are expected to be equally long.
  rowNum = row;
  colNum = cellsOfLastRow;
}

int TetrisData::colourAt(int row, int cell) const
{
  const auto found = blockMap.find({row, cell});
  return found == blockMap.end() ? 0 : found->second;
}

// Gaps are stored as 0, so asking for colour 0 finds any gap inside the shape.
bool TetrisData::hasColour(int colour) const
{
  for (int r = 1; r <= rowNum; ++r) {
    for (int c = 1; c <= colNum; ++c) {
      const auto found = blockMap.find({r, c});
      if (found != blockMap.end() && found->second == colour) return true;
    }
  }
  return false;
}

SqlBatch TetrisData::getCreateTableSql()
{
  return {{std::string("create table if not exists ") + kTable +
               " (tetris_id integer, tetris_attribute_str text default '', tetris_equip_drawing_id integer,"
               " tetris_hava_id integer)",
           {}}};
}

SqlBatch TetrisData::getInsertSql(const TetrisData& record)
{
  return {{std::string("insert into ") + kTable +
               " (tetris_id, tetris_attribute_str, tetris_equip_drawing_id, tetris_hava_id) values (?, ?, ?, ?)",
           {static_cast<long long>(record.tetrisId), record.attributeStr, static_cast<long long>(record.equipDrawingId),
            static_cast<long long>(record.haveId)}}};
}

// haveId is bound twice, the second time for the where clause; the values must stay in the order
// of the question marks.
SqlBatch TetrisData::getUpdateSql(const TetrisData& record)
{
  return {{std::string("update ") + kTable +
               " set tetris_id = ?, tetris_attribute_str = ?, tetris_equip_drawing_id = ?, tetris_hava_id = ?"
               " where tetris_hava_id = ?",
           {static_cast<long long>(record.tetrisId), record.attributeStr, static_cast<long long>(record.equipDrawingId),
            static_cast<long long>(record.haveId), static_cast<long long>(record.haveId)}}};
}

SqlBatch TetrisData::getDeleteSql(const TetrisData& record)
{
  return {{std::string("delete from ") + kTable + " where tetris_hava_id = ?", {static_cast<long long>(record.haveId)}}};
}

SqlBatch TetrisData::getDropTableSql() { return {{std::string("drop table if exists ") + kTable, {}}}; }

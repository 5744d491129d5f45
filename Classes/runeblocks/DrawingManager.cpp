/*
 * Keeps the drawings in memory in step with their save table and lays blocks on their boards.
 * loadData merges the config table with the saved rows into _list, and activating, buying or
 * equipping writes changed copies to the database and then loads again. Board edits take a shorter
 * path: writeBoard saves the drawing and the block together and then updates both live objects.
 * Buffs follow through refreshBuffs, which loadData runs itself and board edits call after a
 * successful save. loadData has to run before the getters return anything.
 */
#include "runeblocks/DrawingManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "hero/ZevuziDodOrazeru.h"
#include "runeblocks/DrawingBuffSource.h"
#include "runeblocks/RuneText.h"
#include "runeblocks/TetrisData.h"
#include "runeblocks/TetrisManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Must stay equal to the table name in DrawingData.cpp, whose statements write what loadData reads
// here.
constexpr const char* kTable = "drawing_tetris_table";

// Returns the pointer by reference, so that getInstance and resetInstance change the same one.
DrawingManager*& instance()
{
  static DrawingManager* single = nullptr;
  return single;
}

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

int column(const SqlRow& row, const char* name)
{
  const auto found = row.find(name);
  return found == row.end() ? 0 : std::atoi(found->second.c_str());
}

void floatTip(const std::string& text) { TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text); }

// Activated drawings come first, then higher rare values, then lower ids: an activated drawing of
// rare 1 stands before a locked one of rare 7.
bool before(const std::shared_ptr<DrawingData>& a, const std::shared_ptr<DrawingData>& b)
{
  if ((a->isActivation != 0) != (b->isActivation != 0)) return a->isActivation != 0;
  if (a->rare != b->rare) return a->rare > b->rare;
  return a->drawingId < b->drawingId;
}

// The board text with each cell replaced by what change gives it; cells without four numbers are left out.
template <typename Change>
std::string rewriteBoard(const std::string& board, Change change)
{
  std::string text;
  for (const std::string& cell : runetext::split(board, ';')) {
    std::vector<int> n = runetext::splitInts(cell, ',');
    if (n.size() != 4) continue;
    change(n);
    if (!text.empty()) text += ";";
    text += std::to_string(n[0]) + "," + std::to_string(n[1]) + "," + std::to_string(n[2]) + "," + std::to_string(n[3]);
  }
  return text;
}

}  // namespace

DrawingManager* DrawingManager::getInstance()
{
  if (!instance()) instance() = new DrawingManager();
  return instance();
}

// Pointers handed out by the getters must not be used after this. The next getInstance makes a
// manager whose list is empty until loadData runs.
void DrawingManager::resetInstance()
{
  delete instance();
  instance() = nullptr;
}

DrawingManager::DrawingManager()
    : _drawings(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kTableFile)),
      _icons(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kIconTableFile))
{
}

// Gives back a copy of the entry, or an empty map for id 0, an unknown id or an entry that is not
// a map.
cocos2d::ValueMap DrawingManager::getDrawingConfig(int drawingId) const
{
  if (drawingId == 0) return {};
  const auto found = _drawings.find(std::to_string(drawingId));
  if (found == _drawings.end() || found->second.getType() != cocos2d::Value::Type::MAP) return {};
  return found->second.asValueMap();
}

std::shared_ptr<DrawingData> DrawingManager::recordFor(int drawingId, int equip, int activation, const std::string& board)
{
  // The record of an id is reused and overwritten, so pointers from getDrawing stay valid across
  // loadData and show the new values.
  std::shared_ptr<DrawingData>& record = _records[drawingId];
  if (!record) record = std::make_shared<DrawingData>();
  record->drawingId = drawingId;
  record->isEquip = equip;
  record->isActivation = activation;
  record->assembleData = board;
  record->initConfig(getDrawingConfig(drawingId));
  return record;
}

// The config table decides which drawings exist: a saved row whose id it lacks does not enter
// _list and disappears from the table at the next saveAll. A drawing without a row gets defaults,
// and one such case is enough to rewrite the whole table.
void DrawingManager::loadData()
{
  _list.clear();
  const auto rows = DataController::tableIsExist(kTable)
                        ? DataController::selectExc({std::string("select * from ") + kTable, {}}, kSaveDatabaseName)
                        : std::vector<SqlRow>();
  const auto addDefault = [this](int id) {
    // These two drawings start out both activated and equipped, the others neither. The empty
    // board text is replaced by an empty board in initConfig.
    const int on = id == DrawingData::kFirstDrawingId || id == DrawingData::kRaceDrawingId ? 1 : 0;
    _list.push_back(recordFor(id, on, on, ""));
  };
  bool rewrite = rows.empty();
  for (const auto& [key, entry] : _drawings) {
    (void)entry;
    const int id = std::atoi(key.c_str());
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const SqlRow& r) { return column(r, "drawing_id") == id; });
    if (row == rows.end()) {
      addDefault(id);
      rewrite = true;
      continue;
    }
    // Two config keys that read as the same number must not list a saved drawing twice.
    if (std::any_of(_list.begin(), _list.end(), [id](const auto& d) { return d->drawingId == id; })) continue;
    const auto board = row->find("drawing_assemble_data");
    _list.push_back(recordFor(id, column(*row, "drawing_is_equip"), column(*row, "drawing_is_activation"),
                              board == row->end() ? std::string() : board->second));
  }
  // A failed save is only logged; the list in memory is still used.
  if (rewrite && !saveAll()) cocos2d::log("drawings: the default drawings were not saved");
  // The config map has no order of its own, so the list gets its order here.
  if (_list.size() > 1) std::stable_sort(_list.begin(), _list.end(), before);
  refreshBuffs();
}

bool DrawingManager::saveAll()
{
  // Dropping the table first clears out rows that are no longer in _list.
  SqlBatch batch = DrawingData::getDropTableSql();
  append(batch, DrawingData::getCreateTableSql());
  for (const auto& drawing : _list) append(batch, DrawingData::getInsertSql(*drawing));
  return DataController::excSqlVec(batch);
}

void DrawingManager::dropTables() { (void)DataController::excSqlVecNoUseTransaction(DrawingData::getDropTableSql()); }

// The change is made on a copy, and the live record takes it over only when loadData reads it
// back, so a failed write leaves memory as it was.
void DrawingManager::activateDrawing(const DrawingData* drawing)
{
  if (!drawing) return;
  const DrawingData* stored = getDrawing(drawing->drawingId);
  if (stored && stored->isActivation != 0) return;
  DrawingData activated = *drawing;
  activated.isActivation = 1;
  if (!DataController::excSqlVec(DrawingData::getUpdateSql(activated))) {
    cocos2d::log("drawings: drawing %d was not activated", drawing->drawingId);
    return;
  }
  loadData();
}

// The payment and the activation go out in one batch, and the spending is noted only after it
// succeeded. The sign of the price does not matter: 50 and -50 both cost 50, and 0 adds no
// payment.
bool DrawingManager::buyDrawing(const DrawingData* drawing, int price)
{
  if (!drawing) return false;
  const DrawingData* stored = getDrawing(drawing->drawingId);
  if (stored && stored->isActivation != 0) return false;
  GameController* game = GameController::getInstance();
  const int cost = std::abs(price);
  SqlBatch batch;
  if (cost > 0) {
    const auto spend = game->grantSql(GameController::GrantKind::Diamond, -cost);
    if (!spend) return false;
    batch.push_back(*spend);
  }
  DrawingData activated = *drawing;
  activated.isActivation = 1;
  append(batch, DrawingData::getUpdateSql(activated));
  if (!DataController::excSqlVec(batch)) {
    cocos2d::log("drawings: drawing %d was not bought; nothing was spent", drawing->drawingId);
    return false;
  }
  if (cost > 0) TetrisManager::noteDiamondsSpent(cost);
  loadData();
  return true;
}

// Goes through the activated drawings only. With A equipped, asking for B writes A as 0 and B as
// 1; asking for A itself takes A off. The race drawing is never taken off here, and if it is
// activated but not equipped, any call equips it.
void DrawingManager::equipDrawing(int drawingId)
{
  SqlBatch batch;
  for (const auto& record : _list) {
    if (record->isActivation == 0) continue;
    DrawingData changed = *record;
    const bool race = record->drawingId == DrawingData::kRaceDrawingId;
    if (record->isEquip != 0 && !race) {
      changed.isEquip = 0;
    } else if (record->drawingId == drawingId || (record->isEquip == 0 && race)) {
      changed.isEquip = 1;
    } else {
      continue;
    }
    append(batch, DrawingData::getUpdateSql(changed));
  }
  if (batch.empty()) return;
  if (!DataController::excSqlVec(batch)) cocos2d::log("drawings: the equipped drawing was not changed");
  // Loads even after a failed write, so memory shows what the table holds.
  loadData();
}

DrawingData* DrawingManager::getDrawing(int drawingId) const
{
  for (const auto& record : _list) {
    if (record->drawingId == drawingId) return record.get();
  }
  return nullptr;
}

// Which drawing counts depends on _drawingType: on the ordinary page it is the first equipped one
// other than the race drawing, on another page the race drawing itself. Placing, removing and
// counting colours all work on this result, so they act on the page that is set.
DrawingData* DrawingManager::getEquipDrawing() const
{
  for (const auto& record : _list) {
    if (record->isActivation == 0 || record->isEquip == 0) continue;
    const bool race = record->drawingId == DrawingData::kRaceDrawingId;
    if (_drawingType == kOrdinaryPage ? !race : race) return record.get();
  }
  return nullptr;
}

int DrawingManager::raceInUse()
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  // Without a set-off race, 1 is taken.
  return race ? race->id : 1;
}

// DrawingBuffSource reads its grants from here. An equipped race drawing counts only while its
// race is in use, a condition getEquipDrawing does not check.
std::vector<DrawingData*> DrawingManager::getActiveDrawings() const
{
  const bool raceDrawing = raceInUse() == kRaceOfRaceDrawing;
  std::vector<DrawingData*> active;
  for (const auto& record : _list) {
    if (record->isActivation == 0 || record->isEquip == 0) continue;
    if (record->drawingId == DrawingData::kRaceDrawingId && !raceDrawing) continue;
    active.push_back(record.get());
  }
  return active;
}

// Locked drawings are included; only the race drawing is held back while another race is in use.
std::vector<DrawingData*> DrawingManager::getShownDrawings() const
{
  const bool raceDrawing = raceInUse() == kRaceOfRaceDrawing;
  std::vector<DrawingData*> shown;
  for (const auto& record : _list) {
    if (record->drawingId == DrawingData::kRaceDrawingId && !raceDrawing) continue;
    shown.push_back(record.get());
  }
  return shown;
}

std::vector<DrawingData*> DrawingManager::getUnequippedDrawings() const
{
  std::vector<DrawingData*> unequipped;
  for (const auto& record : _list) {
    if (record->isActivation != 0 && record->isEquip == 0) unequipped.push_back(record.get());
  }
  return unequipped;
}

std::vector<DrawingData*> DrawingManager::getDrawings() const
{
  std::vector<DrawingData*> all;
  for (const auto& record : _list) all.push_back(record.get());
  return all;
}

void DrawingManager::refreshBuffs()
{
  // The source has to be in place before the refresh, or the buff manager would not read the
  // drawings through it.
  DrawingBuffSource::install();
  VornBuffManager::getInstance()->refreshDrawingBuffs();
}

// Saves copies first and touches the live drawing and block only after success, so a failure
// leaves both as they were. A drawingOfBlock of 0 marks the block as not laid. The drawing's own
// buff maps are renewed here, but telling the buff manager is left to the caller.
bool DrawingManager::writeBoard(DrawingData& drawing, TetrisData& block, const std::string& board, int drawingOfBlock)
{
  DrawingData changedDrawing = drawing;
  changedDrawing.assembleData = board;
  TetrisData changedBlock = block;
  changedBlock.equipDrawingId = drawingOfBlock;
  SqlBatch batch = DrawingData::getUpdateSql(changedDrawing);
  append(batch, TetrisData::getUpdateSql(changedBlock));
  if (!DataController::excSqlVec(batch)) {
    cocos2d::log("drawings: the board of drawing %d was not saved", drawing.drawingId);
    return false;
  }
  drawing.assembleData = board;
  block.equipDrawingId = drawingOfBlock;
  drawing.refreshBoard();
  return true;
}

// Lays a block on the equipped drawing, either exactly at the anchor or, unless both anchor
// numbers are above 0, at the first place that fits, trying (1, 1), (1, 2) and so on. The result
// tells whether a place was found, not whether the board was saved.
bool DrawingManager::placeTetris(TetrisData* block, int anchorX, int anchorY)
{
  if (!block) return false;
  const bool wasLaid = block->equipDrawingId != 0;
  // The block is lifted first, so that its own old cells do not count as occupied. The refresh is
  // put off to avoid doing it twice, and lifted remembers that one is due.
  removeTetrisFromDrawing(block, false);
  const bool lifted = wasLaid && block->equipDrawingId == 0;
  DrawingData* drawing = getEquipDrawing();
  if (!drawing) {
    if (lifted) refreshBuffs();
    return false;
  }
  const bool onlyAnchor = anchorX > 0 && anchorY > 0;
  std::map<DrawingData::Cell, int> newCells;
  bool fits = false;
  for (int x0 = 1; x0 <= DrawingData::kBoardSide && !fits; ++x0) {
    for (int y0 = 1; y0 <= DrawingData::kBoardSide && !fits; ++y0) {
      if (onlyAnchor && (x0 != anchorX || y0 != anchorY)) continue;
      // An anchor that failed may have left some cells behind, which must not mix with those of
      // the next one.
      newCells.clear();
      fits = true;
      for (int r = 1; r <= block->rowNum && fits; ++r) {
        for (int c = 1; c <= block->colNum && fits; ++c) {
          const auto shape = block->blockMap.find({r, c});
          const auto cell = drawing->boardMap.find({x0 + r - 1, y0 + c - 1});
          // The block's whole rectangle has to lie on the board, even where its shape is empty:
          // with 2 rows and 3 columns, anchor (4, 3) ends at (5, 5) and can fit, while (5, 3)
          // would need x = 6 and fails. An occupied cell is no obstacle where the shape has 0.
          if (shape == block->blockMap.end() || cell == drawing->boardMap.end() ||
              (cell->second.first != 0 && shape->second != 0)) {
            fits = false;
          } else if (shape->second > 0) {
            newCells[cell->first] = shape->second;
          }
        }
      }
    }
  }
  bool laid = false;
  if (fits) {
    const int haveId = block->haveId;
    // Only the cells found for the block change; the others keep their have id and colour.
    const std::string board = rewriteBoard(drawing->assembleData, [&newCells, haveId](std::vector<int>& n) {
      const auto found = newCells.find({n[0], n[1]});
      if (found == newCells.end()) return;
      n[2] = haveId;
      n[3] = found->second;
    });
    if (checkDrawingStr(board) && writeBoard(*drawing, *block, board, drawing->drawingId)) {
      laid = true;
      refreshBuffs();
    }
  } else {
    floatTip(LocalString::getLocalString(std::to_string(kNoFitText)));
  }
  // The lifted board is already saved, so if the block was not laid again the buffs have to lose
  // it now.
  if (lifted && !laid) refreshBuffs();
  return fits;
}

// Clears the have id and colour of the block's cells on the equipped drawing. A block that is not
// on that board is left alone, including its equipDrawingId. Callers passing false for refresh
// have to run refreshBuffs themselves.
void DrawingManager::removeTetrisFromDrawing(TetrisData* block, bool refresh)
{
  DrawingData* drawing = getEquipDrawing();
  if (!block || !drawing) return;
  const int haveId = block->haveId;
  const bool onBoard = std::any_of(drawing->boardMap.begin(), drawing->boardMap.end(),
                                   [haveId](const auto& cell) { return cell.second.first == haveId; });
  if (!onBoard) return;
  const std::string board = rewriteBoard(drawing->assembleData, [haveId](std::vector<int>& n) {
    if (n[2] != haveId) return;
    n[2] = 0;
    n[3] = 0;
  });
  if (!writeBoard(*drawing, *block, board, 0)) return;
  if (refresh) refreshBuffs();
}

std::map<int, int> DrawingManager::getColorCounts() const
{
  // Colours 1 to 4 are present from the start, so callers find a 0 for an unused colour, even
  // without an equipped drawing.
  std::map<int, int> counts = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  const DrawingData* drawing = getEquipDrawing();
  if (!drawing) return counts;
  for (const auto& [cell, content] : drawing->boardMap) {
    (void)cell;
    if (content.first != 0 && content.second != 0) counts[content.second] += 1;
  }
  return counts;
}

// An empty result means the text passed. It has to hold 25 cells of four numbers each, with x and
// y at most 5 and colour at most 4; the first cell that breaks this decides the message.
std::string DrawingManager::boardTextError(const std::string& board)
{
  const auto cells = runetext::split(board, ';');
  if (cells.size() != 25) return "error drawingStr.size is not 25!!" + std::to_string(cells.size()) + "!!";
  for (const std::string& cell : cells) {
    const std::vector<int> n = runetext::splitInts(cell, ',');
    if (n.size() != 4) return "box content size not 4!";
    if (n[0] > DrawingData::kBoardSide || n[1] > DrawingData::kBoardSide || n[3] > 4) {
      return "x,y,color  error! x=" + std::to_string(n[0]) + "y=" + std::to_string(n[1]) + "color=" + std::to_string(n[3]);
    }
  }
  return {};
}

// Shows the error as a floating tip, so a failed check is visible to the player as well as to the
// caller.
bool DrawingManager::checkDrawingStr(const std::string& board) const
{
  const std::string error = boardTextError(board);
  if (error.empty()) return true;
  floatTip(error);
  return false;
}

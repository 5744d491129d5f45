/*
 * Keeps the block list in memory in step with its database table, and turns blocks into other
 * blocks. Each gain, synthesis and transfer first collects its SQL in one batch, and the list
 * changes only after that batch was written, in replaceBlocks. Records are owned by _blocks, while
 * callers get raw pointers that end when a block is forgotten or loadData runs again. The
 * constructor reads only the type table; the blocks come with loadData.
 */
#include "runeblocks/TetrisManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "runeblocks/TetrisAwardTipsLayer.h"
#include "state/GameController.h"
#include "state/GameStateLinks.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kTable = "tetris_table";
constexpr int kSpendReportKind = 2;
constexpr int kDiamondCurrencyId = 93002;

// Returns a reference to the pointer, so that getInstance and resetInstance can both assign it.
TetrisManager*& instance()
{
  static TetrisManager* single = nullptr;
  return single;
}

// A missing column reads as 0, and so does text that is not a number.
int column(const SqlRow& row, const char* name)
{
  const auto found = row.find(name);
  return found == row.end() ? 0 : std::atoi(found->second.c_str());
}

void append(SqlBatch& batch, const SqlBatch& more) { batch.insert(batch.end(), more.begin(), more.end()); }

}  // namespace

TetrisManager* TetrisManager::getInstance()
{
  if (!instance()) instance() = new TetrisManager();
  return instance();
}

// Destroys the block list too; the next getInstance starts with no blocks until loadData is
// called.
void TetrisManager::resetInstance()
{
  delete instance();
  instance() = nullptr;
}

TetrisManager::TetrisManager() : _types(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kTableFile)) {}

// The balance gets the amount as a loss and the activities get it as a positive count: 200 spent
// gives -200 and 200. The reports link may be null, and then only the balance is told.
void TetrisManager::noteDiamondsSpent(int diamonds)
{
  GameController::getInstance()->noteGranted(GameController::GrantKind::Diamond, -diamonds);
  if (GameStateLinks::ProgressReports* reports = GameStateLinks::reports()) {
    reports->addActivityProgress(kSpendReportKind, kDiamondCurrencyId, diamonds);
  }
}

// Returns a copy, empty for type 0, for an unknown type and for an entry that is not a map.
cocos2d::ValueMap TetrisManager::getTetrisConfig(int typeId) const
{
  if (typeId == 0) return {};
  const auto found = _types.find(std::to_string(typeId));
  if (found == _types.end() || found->second.getType() != cocos2d::Value::Type::MAP) return {};
  return found->second.asValueMap();
}

void TetrisManager::loadData()
{
  // Cleared before the table check, so a save without the table ends with no blocks and not with
  // the previous ones.
  _blocks.clear();
  if (!DataController::tableIsExist(kTable)) return;
  for (const SqlRow& row : DataController::selectExc({std::string("select * from ") + kTable, {}}, kSaveDatabaseName)) {
    auto block = std::make_shared<TetrisData>();
    const auto text = row.find("tetris_attribute_str");
    block->tetrisId = column(row, "tetris_id");
    block->haveId = column(row, "tetris_hava_id");
    block->equipDrawingId = column(row, "tetris_equip_drawing_id");
    block->attributeStr = text == row.end() ? std::string() : text->second;
    // Needs tetrisId, which picks the configuration row, so it follows the column reads.
    block->initConfig(getTetrisConfig(block->tetrisId));
    _blocks.push_back(std::move(block));
  }
}

// Rewrites the whole table from memory: drop, create, then one insert per block, all in one batch.
// Rows that are not in _blocks are gone afterwards.
bool TetrisManager::saveAll()
{
  SqlBatch batch = TetrisData::getDropTableSql();
  append(batch, TetrisData::getCreateTableSql());
  for (const auto& block : _blocks) append(batch, TetrisData::getInsertSql(*block));
  return DataController::excSqlVec(batch);
}

// Touches the database only; the blocks in memory stay.
void TetrisManager::dropTables() { (void)DataController::excSqlVecNoUseTransaction(TetrisData::getDropTableSql()); }

TetrisData* TetrisManager::getTetrisByHaveId(int haveId) const
{
  for (const auto& block : _blocks) {
    if (block->haveId == haveId) return block.get();
  }
  return nullptr;
}

// Ids continue from the highest one given out: with 41 stored, two types get 42 and 43 and the
// counter is written as 43. A type listed twice gives two blocks. Nothing enters _blocks here;
// that is left to replaceBlocks once the batch is written.
std::vector<std::shared_ptr<TetrisData>> TetrisManager::makeBlocks(const std::vector<int>& typeIds, SqlBatch& batch)
{
  GameController* game = GameController::getInstance();
  std::vector<std::shared_ptr<TetrisData>> made;
  int haveId = game->getMaxHaveId();
  for (int typeId : typeIds) {
    auto block = std::make_shared<TetrisData>();
    block->tetrisId = typeId;
    block->haveId = ++haveId;
    block->initConfig(getTetrisConfig(typeId));
    append(batch, TetrisData::getInsertSql(*block));
    made.push_back(std::move(block));
  }
  if (!made.empty()) {
    if (const auto counter = game->takeMaxHaveIdWrite(haveId)) batch.push_back(*counter);
  }
  return made;
}

std::vector<TetrisData*> TetrisManager::addTetris(const std::vector<int>& typeIds)
{
  std::vector<TetrisData*> gained;
  if (typeIds.empty()) return gained;
  // New blocks are appended at the end and nothing is removed in this call, so those from this
  // index on are the gained ones.
  const size_t before = _blocks.size();
  if (!addTetrisWith(typeIds, {})) return gained;
  for (size_t i = before; i < _blocks.size(); ++i) gained.push_back(_blocks[i].get());
  return gained;
}

bool TetrisManager::addTetrisWith(const std::vector<int>& typeIds, SqlBatch alsoWrite)
{
  SqlBatch batch = std::move(alsoWrite);
  // The create statement precedes the inserts because a save may not have the table yet, a case
  // loadData also allows for.
  append(batch, TetrisData::getCreateTableSql());
  const auto made = makeBlocks(typeIds, batch);
  return replaceBlocks({}, made, std::move(batch), 0);
}

// Shared last step of gaining, synthesis and transfer. The write comes first, so a failure leaves
// the list, the balance notice and the tips untouched. After success the pointers in removed must
// not be used any more, since forget drops their records.
bool TetrisManager::replaceBlocks(const std::vector<TetrisData*>& removed,
                                  const std::vector<std::shared_ptr<TetrisData>>& made, SqlBatch batch, int diamondsSpent)
{
  GameController* game = GameController::getInstance();
  if (!DataController::excSqlVec(batch)) {
    cocos2d::log("rune blocks: the change was not saved; nothing changed");
    // The counter's cache goes back to what is stored.
    if (!made.empty()) game->setMaxHaveId(game->getMaxHaveIdFromDb());
    return false;
  }
  if (diamondsSpent > 0) noteDiamondsSpent(diamondsSpent);
  forget(removed);
  std::vector<TetrisData*> shown;
  for (const auto& block : made) {
    _blocks.push_back(block);
    shown.push_back(block.get());
  }
  if (!shown.empty()) {
    SoundController::PlaySoundWithType(kGainSound);
    showGained(shown, "");
  }
  return true;
}

// Null entries are skipped, and a list with nothing to delete counts as success without a write.
// No refresh event is sent from here.
bool TetrisManager::removeTetris(const std::vector<TetrisData*>& blocks)
{
  SqlBatch batch;
  for (const TetrisData* block : blocks) {
    if (block) append(batch, TetrisData::getDeleteSql(*block));
  }
  if (batch.empty()) return true;
  if (!DataController::excSqlVec(batch)) return false;
  forget(blocks);
  return true;
}

// Compares addresses, so null entries and pointers that are not in the list match nothing.
void TetrisManager::forget(const std::vector<TetrisData*>& blocks)
{
  _blocks.erase(std::remove_if(_blocks.begin(), _blocks.end(),
                               [&blocks](const std::shared_ptr<TetrisData>& block) {
                                 return std::find(blocks.begin(), blocks.end(), block.get()) != blocks.end();
                               }),
                _blocks.end());
}

// Entries without a "rare" value are left out. An empty result means the rarity has no types,
// which callers must test before drawing a random one.
std::vector<int> TetrisManager::typesOfRarity(int rarity) const
{
  std::vector<int> types;
  for (const auto& [key, type] : _types) {
    if (type.getType() != cocos2d::Value::Type::MAP) continue;
    const auto& row = type.asValueMap();
    const auto found = row.find("rare");
    if (found != row.end() && found->second.asInt() == rarity) types.push_back(std::atoi(key.c_str()));
  }
  return types;
}

// Three blocks become one of the next rarity, or on a failed draw two of them are lost. Price,
// success rate and rarity all come from the first block, so the order of the list matters.
TetrisManager::Outcome TetrisManager::compoundTetris(const std::vector<TetrisData*>& blocks)
{
  if (blocks.size() != 3 || !blocks[0] || !blocks[1] || !blocks[2]) return Outcome::NotActed;
  const TetrisData first = *blocks[0];
  // The sign in the configuration does not matter: -50 and 50 both cost 50.
  const int cost = std::abs(first.consumptionQuantity);
  GameController* game = GameController::getInstance();
  // Checked before the draw, so a player who cannot pay loses nothing and gets a dialog that leads
  // to the shop.
  if (game->getDiamond(kSaveDatabaseName) < cost) {
    TipsLayer* dialog = TipsLayer::createNormal(
        LocalString::getLocalString(std::to_string(kNoDiamondsText)), "",
        [] { IapShopPresenter::open(nullptr); }, nullptr, "CENTER");
    if (dialog) dialog->show();
    return Outcome::CannotPay;
  }
  SqlBatch batch;
  if (cost > 0) {
    const auto spend = game->grantSql(GameController::GrantKind::Diamond, -cost);
    if (!spend) {
      cocos2d::log("rune blocks: the diamonds cannot be taken now; the synthesis is not made");
      return Outcome::NotSaved;
    }
    batch.push_back(*spend);
  }
  const int draw = RandomSource::getInstance()->getRandomNum(1, kSuccessScale);
  // A rate of 3000 succeeds on draws 1 to 3000 and fails from 3001 to 10000; 0 always fails and
  // 10000 always succeeds.
  if (first.successRate < draw) {
    const std::vector<TetrisData*> lost = {blocks[1], blocks[2]};
    for (const TetrisData* block : lost) append(batch, TetrisData::getDeleteSql(*block));
    if (!replaceBlocks(lost, {}, std::move(batch), cost)) return Outcome::NotSaved;
    // The first block survives a failure, so its pointer is still good here. replaceBlocks shows
    // tips only for made blocks, hence the separate call with the failure title.
    showGained({blocks[0]}, LocalString::getLocalString(std::to_string(kFailedTitleText)));
    sendRefresh();
    return Outcome::Failed;
  }
  const std::vector<int> next = typesOfRarity(first.rare + 1);
  if (next.empty()) {
    // No block of the next rarity: the price is not taken and the blocks stay.
    cocos2d::log("rune blocks: no block type of rarity %d; the synthesis is not made", first.rare + 1);
    return Outcome::NotActed;
  }
  // The pick counts from 1 and the vector from 0: with three types, picks 1 to 3 read entries 0 to
  // 2.
  const int pick = RandomSource::getInstance()->getRandomNum(1, static_cast<int>(next.size()));
  for (const TetrisData* block : blocks) append(batch, TetrisData::getDeleteSql(*block));
  append(batch, TetrisData::getCreateTableSql());
  const auto made = makeBlocks({next[pick - 1]}, batch);
  if (!replaceBlocks(blocks, made, std::move(batch), cost)) return Outcome::NotSaved;
  sendRefresh();
  return Outcome::Succeeded;
}

// Two blocks become one random block of the first one's rarity, free of charge; the result may be
// of the same type as an input. With valid input the refresh goes out even when nothing was saved,
// so false does not mean that the views were left alone.
bool TetrisManager::transTetris(const std::vector<TetrisData*>& blocks)
{
  if (blocks.size() != 2 || !blocks[0] || !blocks[1]) return false;
  const std::vector<int> types = typesOfRarity(blocks[0]->rare);
  bool saved = false;
  if (!types.empty()) {
    const int pick = RandomSource::getInstance()->getRandomNum(1, static_cast<int>(types.size()));
    SqlBatch batch;
    for (const TetrisData* block : blocks) append(batch, TetrisData::getDeleteSql(*block));
    append(batch, TetrisData::getCreateTableSql());
    const auto made = makeBlocks({types[pick - 1]}, batch);
    saved = replaceBlocks(blocks, made, std::move(batch), 0);
  }
  sendRefresh();
  return saved;
}

void TetrisManager::addRandomTetrisByRare(int rarity)
{
  const std::vector<int> types = typesOfRarity(rarity);
  if (types.empty()) return;
  const int pick = RandomSource::getInstance()->getRandomNum(1, static_cast<int>(types.size()));
  (void)addTetris({types[pick - 1]});
}

// A block is in the bag while its equipDrawingId is 0, so blocks placed on a drawing take no bag
// space.
int TetrisManager::getBagTetrisCount() const
{
  return static_cast<int>(std::count_if(_blocks.begin(), _blocks.end(),
                                        [](const std::shared_ptr<TetrisData>& block) { return block->equipDrawingId == 0; }));
}

// The two filters combine, and kAllRarities and kAllColours each switch one off. Rarity 3 with
// kAllColours gives the bag blocks of rarity 3 in any colour.
std::vector<TetrisData*> TetrisManager::getBagTetris(int rarityFilter, int colourFilter) const
{
  std::vector<TetrisData*> bag;
  for (const auto& block : _blocks) {
    if (block->equipDrawingId != 0) continue;
    if (rarityFilter != kAllRarities && block->rare != rarityFilter) continue;
    if (colourFilter != kAllColours && !block->hasColour(colourFilter)) continue;
    bag.push_back(block.get());
  }
  return bag;
}

std::vector<TetrisData*> TetrisManager::getAllTetris() const
{
  std::vector<TetrisData*> all;
  for (const auto& block : _blocks) all.push_back(block.get());
  return all;
}

void TetrisManager::showGained(const std::vector<TetrisData*>& blocks, const std::string& title) const
{
  cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
  // Without a running scene the tips are skipped; the gain itself is already saved.
  if (!running) return;
  if (auto* tips = TetrisAwardTipsLayer::create(blocks, title)) running->addChild(tips, kTipsZOrder);
}

// Listeners run inside this call, so it must come after the list has reached its new state.
void TetrisManager::sendRefresh() { cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent); }

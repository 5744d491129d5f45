/*
 * Joins changes to the bag with a shop's own SQL so that both reach the save in one batch. A trade
 * checks its input, changes the bag in memory with the manager's own writes switched off, collects
 * SQL for what changed, appends the caller's statements and runs the lot through commit. If the
 * manager was not writing to the save beforehand, the goods' SQL is left out and the batch holds
 * just the caller's statements.
 */
#include "shop/ShopBag.h"

#include "data/DataController.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <map>

namespace {

constexpr int kBagList = 1000;

// Runs the batch; a failure puts the bag back to what the save holds.
bool commit(const SqlBatch& batch, bool writeThrough)
{
  if (batch.empty() || DataController::excSqlVec(batch)) return true;
  cocos2d::log("shop: the trade was rolled back");
  if (writeThrough) ShopBag::reloadFromSave();
  return false;
}

// Turns the goods manager's own writes off for one change; the caller writes instead.
class QuietWrites {
 public:
  QuietWrites() : _bag(EquipmentManager::getInstance()), _on(_bag->getWhriteToDb()) { _bag->setWhriteToDb(false); }
  ~QuietWrites() { _bag->setWhriteToDb(_on); }
  QuietWrites(const QuietWrites&) = delete;
  QuietWrites& operator=(const QuietWrites&) = delete;
  bool wasOn() const { return _on; }

 private:
  // Must stay declared before _on, whose initializer reads the old flag through this pointer.
  EquipmentManager* _bag;
  bool _on;
};

}  // namespace

void ShopBag::reloadFromSave()
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  bag->updateData(bag->getCurrentMode(), bag->getUseTempTable());
}

bool ShopBag::addWith(int mode, const cocos2d::Vector<GoodsData*>& templates, const SqlBatch& extra)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  if (!bag->hasBagSpaceFor(templates)) return false;
  std::map<GoodsData*, int> before;
  // Counts are remembered per object to find the changes afterwards: a stack going from 3 to 5
  // yields an update, an object missing here yields an insert, an unchanged one yields nothing.
  for (GoodsData* goods : bag->getGoodsVec(kBagList)) before[goods] = goods->getHaveNum();
  bool writeThrough = false;
  {
    // The scope restores the write flag before the batch runs, and on the early return too.
    QuietWrites quiet;
    writeThrough = quiet.wasOn();
    if (!bag->addGoodsList(mode, templates, true)) return false;
  }
  SqlBatch batch;
  const bool temp = bag->getUseTempTable();
  if (writeThrough) {
    for (GoodsData* goods : bag->getGoodsVec(kBagList)) {
      const auto found = before.find(goods);
      if (found == before.end()) {
        const SqlBatch insert = goods->getInsertSql(temp);
        batch.insert(batch.end(), insert.begin(), insert.end());
      } else if (found->second != goods->getHaveNum()) {
        const SqlBatch update = goods->getUpdateSql(temp);
        batch.insert(batch.end(), update.begin(), update.end());
      }
    }
    GameController* game = GameController::getInstance();
    if (auto maxId = game->takeMaxHaveIdWrite(game->getMaxHaveId())) batch.push_back(std::move(*maxId));
  }
  batch.insert(batch.end(), extra.begin(), extra.end());
  return commit(batch, writeThrough);
}

bool ShopBag::removeWith(const std::vector<Removal>& removals, const SqlBatch& extra)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  // Counts are checked for the whole list before the first removal, so a bad last entry stops the
  // trade while the bag is untouched. With 5 owned, 0 means 5 and 6 is refused.
  for (const Removal& removal : removals) {
    if (!removal.goods) return false;
    const int count = removal.count > 0 ? removal.count : removal.goods->getHaveNum();
    if (count < 1 || count > removal.goods->getHaveNum()) return false;
  }
  const bool temp = bag->getUseTempTable();
  SqlBatch batch;
  bool writeThrough = false;
  // Keeps the goods alive after deleteGoods, because their SQL and have id are still read from
  // them.
  cocos2d::Vector<GoodsData*> keep;
  {
    QuietWrites quiet;
    writeThrough = quiet.wasOn();
    for (const Removal& removal : removals) {
      GoodsData* goods = removal.goods;
      keep.pushBack(goods);
      const int count = removal.count > 0 ? removal.count : goods->getHaveNum();
      // Must be read before deleteGoods lowers the count: giving up 3 of 5 leaves 2, and comparing
      // 3 with 2 would turn the update into a delete.
      const bool whole = count >= goods->getHaveNum();
      const bool worn = goods->isWorn();
      if (!bag->deleteGoods(goods, count)) return false;
      if (!writeThrough) continue;
      const SqlBatch write = whole ? goods->getDeleteSql(temp) : goods->getUpdateSql(temp);
      batch.insert(batch.end(), write.begin(), write.end());
      // A worn piece given up leaves the wearer's list in the same commit.
      const std::string wear = EquipmentManager::wearTableName(bag->getCurrentMode());
      if (worn && !wear.empty()) {
        batch.push_back({"delete from " + wear + (temp ? "_temp" : "") + " where have_id = ? ;",
                         {static_cast<long long>(goods->getHaveId())}});
      }
    }
  }
  batch.insert(batch.end(), extra.begin(), extra.end());
  return commit(batch, writeThrough);
}

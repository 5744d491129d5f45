/*
 * Keeps four shop stocks: dungeon, camp, point and ghost. The first three follow one pattern: if
 * the stock's table exists it is read back, otherwise the stock is drawn from a plist, saved and
 * sorted. An existing table therefore decides, and a new stock needs the old table dropped first.
 * Goods objects are also kept by EquipmentManager under a location number, and rows find them
 * again by have id, which keys the prices as well. The ghost stock has no table and is built from
 * its plist at each load.
 */
#include "shop/VornShopManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/TableRange.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "shop/ShopIds.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kDungeonTable = "vorn_shop";
constexpr const char* kCampTable = "camp_shop";
constexpr const char* kPointTable = "dl_shop";
// No stock is read from or written to this table here; it appears only in the list that
// dropAllShopTables drops.
constexpr const char* kOldTable = "el_shop";

// A missing key reads as 0, so an entry without a price gets the price 0.
int intOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

// The fallback stands for a missing column and for an empty one. A text that isn't a number still
// gives 0 through atoi, not the fallback.
int columnInt(const SqlRow& row, const char* column, int fallback = 0)
{
  const auto found = row.find(column);
  return found == row.end() || found->second.empty() ? fallback : std::atoi(found->second.c_str());
}

bool hasColumn(const SqlRow& row, const char* column) { return row.count(column) != 0; }

// Keys of a plist dictionary in the numeric order of their text.
std::vector<std::string> numericKeys(const cocos2d::ValueMap& map)
{
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  // The map has no useful order of its own, and sorting as text would put "10" before "2".
  // Comparing the numbers makes the goods come up in the same order at each run.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return std::atoll(a.c_str()) < std::atoll(b.c_str());
  });
  return keys;
}

// Returns a copy, and an empty map for a missing key or a value that is no dictionary, so callers
// can loop over the result without checks.
cocos2d::ValueMap dictOf(const cocos2d::ValueMap& map, const std::string& key)
{
  const auto found = map.find(key);
  return found != map.end() && found->second.getType() == cocos2d::Value::Type::MAP ? found->second.asValueMap()
                                                                                     : cocos2d::ValueMap();
}

cocos2d::ValueMap readPlist(const std::string& file)
{
  // The existence check turns a missing file into an empty configuration, which the callers treat
  // as a stock without goods.
  auto* files = cocos2d::FileUtils::getInstance();
  return files->isFileExist(file) ? files->getValueMapFromFile(file) : cocos2d::ValueMap();
}

// Stated bounds of the shop tables, well above the game's own rows; a row outside is left out.
constexpr TableRange kStockRange{1, 999, 1};
constexpr TableRange kGemsRange{0, 100000, 0};
constexpr TableRange kCoinsRange{0, 10000000, 0};

// The numbers of a shop row, checked in one place: true when every one is in its range.
bool inRange(const cocos2d::ValueMap& entry, const std::string& table, const std::string& row,
             std::initializer_list<std::pair<const char*, TableRange>> keys)
{
  for (const auto& [key, range] : keys) {
    // A key that the entry lacks passes the check and later reads as 0 through intOf; only numbers
    // that are present are tested. The first one out of range rejects the whole row.
    if (entry.count(key) && !range.admits(intOf(entry, key), table, row, key)) return false;
  }
  return true;
}

GoodsData* makeGoods(int mode, int goodsId)
{
  return EquipmentManager::getInstance()->createGoodsData(mode, goodsId, true, false);
}

// Takes the goods and its price out together, since the two lists must match. The id comes by
// value because the erase may free the goods it was read from, and the loop ends there because the
// iterator is no longer valid.
void eraseByHaveId(ShopStock& stock, int haveId)
{
  for (auto it = stock.goods.begin(); it != stock.goods.end(); ++it) {
    if ((*it)->getHaveId() == haveId) {
      stock.goods.erase(it);
      stock.prices.erase(haveId);
      return;
    }
  }
}

GoodsData* findKept(const cocos2d::Vector<GoodsData*>& kept, int haveId)
{
  for (GoodsData* goods : kept) {
    if (goods->getHaveId() == haveId) return goods;
  }
  return nullptr;
}

}  // namespace

// Creates a blank price when the goods has none, so it is meant for filling a stock. Null goods
// share the entry under 0. Use findPrice to ask without adding.
ShopPrice& ShopStock::priceOf(const GoodsData* item) { return prices[item ? item->getHaveId() : 0]; }

const ShopPrice* ShopStock::findPrice(const GoodsData* item) const
{
  if (!item) return nullptr;
  const auto found = prices.find(item->getHaveId());
  return found == prices.end() ? nullptr : &found->second;
}

void ShopStock::clear()
{
  goods.clear();
  prices.clear();
}

VornShopManager* VornShopManager::getInstance()
{
  // The static is set up by a lambda so that init runs once, before the first caller gets the
  // pointer. The manager is not deleted afterwards.
  static VornShopManager* instance = [] {
    auto* manager = new VornShopManager();
    manager->init();
    return manager;
  }();
  return instance;
}

std::string VornShopManager::getShopTableName(const std::string& base, int mode)
{
  // Mode 2 has a stock of its own beside the others: "vorn_shop" becomes "vorn_shop_dl", while
  // other modes use the plain name.
  return mode == 2 ? base + "_dl" : base;
}

int VornShopManager::dungeonLocation(int mode)
{
  if (mode == 1 || mode == 3) return shop::kDungeonLocation;
  if (mode == 2) return shop::kDungeonDreamLocation;
  // 0 means that the mode has no place for kept goods; callers test for it and leave out the steps
  // with EquipmentManager.
  return 0;
}

// Ten floors share a bucket: floors 1 to 10 give 0, 11 to 20 give 1. Floor 0 gives 0 too, because
// -1 / 10 is cut toward zero.
int VornShopManager::campBucket(int maxFloor) { return (maxFloor - 1) / 10; }

int VornShopManager::pointStages(int difficulty, int maxFloor)
{
  // Each difficulty starts from its own base, 1 where no case below applies, and each full 20
  // floors add a stage. Difficulty 3 at floor 45 gives 6 + 2 = 8; difficulty 1 at floor 19 gives
  // 0, so nothing is open yet.
  int stages = 1;
  if (difficulty == 0 || difficulty == 1) stages = 0;
  if (difficulty == 3) stages = 6;
  if (difficulty == 4) stages = 11;
  return stages + maxFloor / 20;
}

// --- Dungeon stock ---

std::string VornShopManager::shopConfigName(int mode) { return mode == 2 ? "shopinvorn_dl.plist" : "shopinvorn.plist"; }

std::string VornShopManager::campShopConfigName(int difficulty) { return "secretshop_" + std::to_string(difficulty) + ".plist"; }

cocos2d::ValueMap VornShopManager::getShopConfig(int mode) const { return readPlist(shopConfigName(mode)); }

std::string VornShopManager::createShopTableSql(int mode)
{
  // The id is the goods' have id, not its goods id; loadShopFromTable uses it to find the kept
  // object again.
  return "create table if not exists " + getShopTableName(kDungeonTable, mode) +
         " (id integer primary key, goods_id integer, have_num integer, diamond integer default 0)";
}

void VornShopManager::loadShop(int npcId)
{
  _dungeon.clear();
  const int mode = GameController::getInstance()->getChooseVornMode();
  // An id of -1 stands for no shopkeeper: the stock's table and kept goods go, and nothing is
  // loaded.
  if (npcId == -1) {
    dropShopTables();
    return;
  }
  _dungeonLoaded = true;
  // While the table exists it wins over the configuration, whatever npcId says. This keeps sold
  // goods sold when the floor is loaded again, and it means that the old stock must be discarded
  // before another shopkeeper's can be drawn.
  if (DataController::tableIsExist(getShopTableName(kDungeonTable, mode))) {
    loadShopFromTable();
    return;
  }
  const cocos2d::ValueMap entries = dictOf(getShopConfig(mode), std::to_string(npcId));
  for (const std::string& key : numericKeys(entries)) {
    const cocos2d::ValueMap entry = dictOf(entries, key);
    const int goodsId = intOf(entry, "itemId");
    if (goodsId == shop::kSkippedDungeonGoods) continue;
    // The row's path, such as "3/12" for keeper 3 and entry 12, is passed along so that a rejected
    // number can be traced to its place in the plist.
    if (!inRange(entry, shopConfigName(mode), std::to_string(npcId) + "/" + key, {{"num", kStockRange}, {"gems", kGemsRange}})) {
      continue;
    }
    GoodsData* goods = makeGoods(mode, goodsId);
    if (!goods) continue;
    goods->changeHaveNum(intOf(entry, "num"));
    // The list holds the goods, while the price lies in a map under the have id. The goods gets a
    // copy of the diamond price as well, so both have to be set together.
    _dungeon.goods.pushBack(goods);
    _dungeon.priceOf(goods).diamond = intOf(entry, "gems");
    goods->setDiamondPrice(_dungeon.priceOf(goods).diamond);
  }
  // Saved before sorting: the order of the rows doesn't matter, because reading the table back
  // sorts again.
  saveShop();
  sortShop();
}

void VornShopManager::dropShopTables()
{
  // Cleared so that a later saveData doesn't create the table again from a stock that has been
  // dropped.
  _dungeonLoaded = false;
  const int mode = GameController::getInstance()->getChooseVornMode();
  if (!DataController::excSqlVecNoUseTransaction({{"drop table if exists " + getShopTableName(kDungeonTable, mode), {}}})) {
    cocos2d::log("shop: the dungeon stock could not be dropped");
  }
  // The kept goods belong to the dropped rows and go with them. A failure in either step is logged
  // and doesn't stop the other.
  if (const int location = dungeonLocation(mode)) {
    if (!EquipmentManager::getInstance()->clearShopGoods(location)) cocos2d::log("shop: kept goods not cleared");
  }
}

void VornShopManager::discardFloorStock()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  _dungeon.clear();
  // The memory is reset even when there is no table, so the previous floor's goods can't be
  // written by a later save.
  _dungeonLoaded = false;
  // A floor without a shopkeeper has nothing to discard.
  if (DataController::tableIsExist(getShopTableName(kDungeonTable, mode))) dropShopTables();
}

void VornShopManager::saveShop()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  const std::string table = getShopTableName(kDungeonTable, mode);
  // The old rows and the new ones change places in one transaction: a kill keeps one of them.
  SqlBatch batch{{"drop table if exists " + table, {}}, {createShopTableSql(mode), {}}};
  for (GoodsData* goods : _dungeon.goods) {
    batch.push_back({"insert into " + table + " (id, goods_id, have_num, diamond) values (?, ?, ?, ?)",
                     {static_cast<long long>(goods->getHaveId()), static_cast<long long>(goods->getGoodsId()),
                      static_cast<long long>(goods->getHaveNum()),
                      static_cast<long long>(_dungeon.priceOf(goods).diamond)}});
  }
  if (!DataController::excSqlVec(batch)) cocos2d::log("shop: the dungeon stock was not saved");
  // After the rows come the goods objects: the location is emptied and filled again from the
  // stock. If the emptying fails nothing is added, which avoids keeping goods twice.
  if (const int location = dungeonLocation(mode)) {
    EquipmentManager* bag = EquipmentManager::getInstance();
    if (!bag->clearShopGoods(location) || !bag->addShopGoods(location, _dungeon.goods)) {
      cocos2d::log("shop: the dungeon stock's goods were not kept");
    }
  }
}

bool VornShopManager::saveData()
{
  // Only a stock this floor has shown is written: an unread one would replace its rows with none.
  if (_dungeonLoaded) saveShop();
  // A failed write is only logged in saveShop, so true here says that the step was carried out,
  // not that the rows are on disk.
  return true;
}

void VornShopManager::loadShopFromTable()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  const int location = dungeonLocation(mode);
  // With location 0 the list is empty and each goods is made anew from its row.
  const cocos2d::Vector<GoodsData*> kept =
      location ? EquipmentManager::getInstance()->getShopGoodsList(location) : cocos2d::Vector<GoodsData*>();
  _dungeon.clear();
  const auto rows = DataController::selectExc({"select * from " + getShopTableName(kDungeonTable, mode), {}},
                                              kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    const int haveId = columnInt(row, "id");
    // The kept object comes first because it carries the goods' own state; one made anew from
    // goods_id is the substitute when it is missing.
    GoodsData* goods = findKept(kept, haveId);
    if (!goods) goods = makeGoods(mode, columnInt(row, "goods_id"));
    if (!goods) continue;
    goods->changeHaveNum(columnInt(row, "have_num"));
    // The row's id must be set before priceOf is called below, since a newly made goods has
    // another have id and its price would land under the wrong key.
    goods->setHaveId(haveId);
    _dungeon.goods.pushBack(goods);
    _dungeon.priceOf(goods).diamond = columnInt(row, "diamond");
    goods->setDiamondPrice(_dungeon.priceOf(goods).diamond);
  }
  sortShop();
}

SqlBatch VornShopManager::updateGoodsSql(GoodsData* goods) const
{
  // Goods that are null or sold out give an empty batch; removing a sold-out row is left to the
  // caller.
  if (!goods || goods->getHaveNum() <= 0) return {};
  const int mode = GameController::getInstance()->getChooseVornMode();
  return {{"update " + getShopTableName(kDungeonTable, mode) + " set have_num = ? where goods_id = ?",
           {static_cast<long long>(goods->getHaveNum()), static_cast<long long>(goods->getGoodsId())}}};
}

bool VornShopManager::removeGoods(GoodsData* goods)
{
  // Touches only the stock in memory, not the table. Goods that aren't in the stock change
  // nothing, and the result is true all the same.
  if (goods) eraseByHaveId(_dungeon, goods->getHaveId());
  return true;
}

void VornShopManager::sortShop()
{
  std::sort(_dungeon.goods.begin(), _dungeon.goods.end(), [this](GoodsData* a, GoodsData* b) {
    const int da = _dungeon.priceOf(a).diamond;
    const int db = _dungeon.priceOf(b).diamond;
    // Compares field by field: kind, then goods id, then diamond price, then gold price. A later
    // field counts only when the earlier ones are equal.
    return std::make_tuple(a->getGoodsKind(), a->getGoodsId(), da, a->price) <
           std::make_tuple(b->getGoodsKind(), b->getGoodsId(), db, b->price);
  });
}

// --- Camp stock ---

cocos2d::ValueMap VornShopManager::getCampShopConfig(int difficulty) const
{
  // Other difficulties have no file to look for; the empty result makes createCampShop store an
  // empty stock.
  if (difficulty < 1 || difficulty > 4) return {};
  return readPlist(campShopConfigName(difficulty));
}

void VornShopManager::createCampShopTable()
{
  if (!DataController::excSqlVec({{"create table if not exists camp_shop (id integer primary key, goods_id integer, "
                                   "have_num integer, diamond integer, coin integer, discount integer, perDPrice "
                                   "integer, perDShopGems integer)",
                                   {}}})) {
    cocos2d::log("shop: camp_shop could not be created");
  }
}

void VornShopManager::dropCampShopTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kCampTable, {}}})) {
    cocos2d::log("shop: camp_shop could not be dropped");
  }
  // The goods kept for the camp are cleared even if the drop failed. A caller that still needs
  // them must hold its own list, as saveCampShop does.
  if (!EquipmentManager::getInstance()->clearShopGoods(shop::kCampLocation)) cocos2d::log("shop: camp goods not cleared");
}

void VornShopManager::loadCampShop()
{
  // The table's existence decides, not its content: a camp stock that was saved empty is read back
  // empty and not drawn again until the table is dropped.
  if (DataController::tableIsExist(kCampTable)) {
    loadCampShopFromTable();
  } else {
    createCampShop();
  }
}

void VornShopManager::createCampShop()
{
  _camp.clear();
  dropCampShopTable();
  GameController* game = GameController::getInstance();
  const int difficulty = game->getUnlockDifficulty(1);
  const cocos2d::ValueMap config = getCampShopConfig(difficulty);
  // A best floor of 25 gives bucket "2", the key under which the configuration lists that range.
  const std::string bucketKey = std::to_string(campBucket(game->getMaxFloor(1, difficulty)));
  // Without a configuration or the floor's bucket the stock is saved empty, and nothing is said.
  const auto found = config.find(bucketKey);
  if (found == config.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    // Saving the empty stock still creates the table, so later loads take the short way through
    // loadCampShop.
    saveCampShop();
    sortCampShop();
    return;
  }
  const cocos2d::ValueMap& bucket = found->second.asValueMap();
  cocos2d::Vector<GoodsData*> zones[3];
  // Prices of all candidates wait here under their have ids; only those of the goods drawn are
  // copied to the stock, which then holds no price without goods.
  std::map<int, ShopPrice> drawn;
  for (const std::string& key : numericKeys(bucket)) {
    const cocos2d::ValueMap entry = dictOf(bucket, key);
    if (!inRange(entry, campShopConfigName(difficulty), bucketKey + "/" + key, {{"coins", kCoinsRange}, {"gems", kGemsRange}})) {
      continue;
    }
    // The plist key is itself the goods id, so a key that is no number asks for goods 0.
    GoodsData* goods = makeGoods(1, std::atoi(key.c_str()));
    if (!goods) continue;
    goods->changeHaveNum(1);
    // The coin price is held by the goods and the diamond price by the ShopPrice; saving takes
    // each from its own place.
    goods->price = intOf(entry, "coins");
    drawn[goods->getHaveId()].diamond = intOf(entry, "gems");
    goods->setDiamondPrice(drawn[goods->getHaveId()].diamond);
    const int zone = intOf(entry, "zone");
    // Zones run from 1 to 3 and the pools from 0 to 2. An entry without a zone reads as 0 and
    // joins no pool.
    if (zone >= 1 && zone <= 3) zones[zone - 1].pushBack(goods);
  }
  static const char* const kZoneErrors[3] = {"-----   camp shop config is err  for one",
                                             "-----   camp shop config is err  for two",
                                             "-----   camp shop config is err  for three"};
  for (int zone = 0; zone < 3; ++zone) {
    cocos2d::Vector<GoodsData*>& pool = zones[zone];
    // A pool smaller than its draw count gives nothing at all, not a part; the other zones are
    // still drawn. The test also keeps the pool from running empty in the loop below, where its
    // size is a divisor.
    if (static_cast<int>(pool.size()) < shop::kCampZoneCounts[zone]) {
      cocos2d::log("%s", kZoneErrors[zone]);
      continue;
    }
    for (int n = 0; n < shop::kCampZoneCounts[zone]; ++n) {
      // Draws without putting back: a random 17 over a pool of 5 picks index 2, and the next draw
      // runs over the remaining 4. No candidate can be drawn twice.
      const size_t index = RandomSource::getInstance()->nextUInt32() % pool.size();
      GoodsData* goods = pool.at(index);
      // The goods enters the stock before it leaves the pool, because the pool's erase releases
      // its reference.
      _camp.goods.pushBack(goods);
      _camp.prices[goods->getHaveId()] = drawn[goods->getHaveId()];
      pool.erase(index);
    }
  }
  saveCampShop();
  sortCampShop();
}

// Reads the camp or the point stock back; the flag camp selects the set of price columns. Sorting
// is left to the caller, as each stock has its own order.
void VornShopManager::loadStoredStock(ShopStock& stock, const std::string& table, int location, bool camp)
{
  const cocos2d::Vector<GoodsData*> kept = EquipmentManager::getInstance()->getShopGoodsList(location);
  stock.clear();
  const auto rows = DataController::selectExc({"select * from " + table, {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    GoodsData* goods = findKept(kept, columnInt(row, "id"));
    // Unlike the dungeon stock, a row whose goods is no longer kept is passed over and not made
    // anew from goods_id.
    if (!goods) continue;
    goods->changeHaveNum(columnInt(row, "have_num"));
    stock.goods.pushBack(goods);
    ShopPrice& price = stock.priceOf(goods);
    if (camp) {
      price.diamond = columnInt(row, "diamond");
      goods->setDiamondPrice(price.diamond);
      goods->price = columnInt(row, "coin");
      // A table without these columns leaves the defaults of ShopPrice in place, which is why the
      // column is looked for first.
      if (hasColumn(row, "discount")) price.discount = columnInt(row, "discount", shop::kFullPrice);
      if (hasColumn(row, "perDPrice")) price.perDPrice = columnInt(row, "perDPrice");
      if (hasColumn(row, "perDShopGems")) price.perDShopGems = columnInt(row, "perDShopGems");
    } else {
      price.point = columnInt(row, "point");
      price.stage = columnInt(row, "stage");
    }
  }
}

void VornShopManager::loadCampShopFromTable()
{
  loadStoredStock(_camp, kCampTable, shop::kCampLocation, true);
  sortCampShop();
}

void VornShopManager::applyCampDiscount(int discount)
{
  // With no stored stock there is nothing to mark down, and a stock drawn later starts from the
  // configuration's prices.
  if (!DataController::tableIsExist(kCampTable)) return;
  const cocos2d::Vector<GoodsData*> kept = EquipmentManager::getInstance()->getShopGoodsList(shop::kCampLocation);
  std::map<int, ShopPrice> old = _camp.prices;
  _camp.clear();
  const auto rows = DataController::selectExc({"select * from camp_shop", {}}, kSaveDatabaseName);
  // The discount counts in tenths, so 8 makes a factor of 0.8.
  const float factor = static_cast<float>(discount) / 10.0f;
  for (const SqlRow& row : rows) {
    GoodsData* goods = findKept(kept, columnInt(row, "id"));
    if (!goods) continue;
    goods->changeHaveNum(columnInt(row, "have_num"));
    ShopPrice price;
    price.discount = hasColumn(row, "discount") ? columnInt(row, "discount", shop::kFullPrice) : shop::kFullPrice;
    if (hasColumn(row, "perDPrice")) price.perDPrice = columnInt(row, "perDPrice");
    if (hasColumn(row, "perDShopGems")) price.perDShopGems = columnInt(row, "perDShopGems");
    const int rowDiamond = columnInt(row, "diamond");
    const int rowCoin = columnInt(row, "coin");
    // A row still at full price is the moment to note its prices as the base. Later discounts
    // start from that base and don't build on each other: 100 diamonds at 8 become 80, and a
    // following 5 gives 50, not 40.
    if (price.discount == shop::kFullPrice) {
      price.perDShopGems = rowDiamond;
      price.perDPrice = rowCoin;
    }
    // A base of 0 means that none was noted, and the row's current price is used in its place. The
    // cast cuts the fraction: 95 at a factor of 0.5 gives 47.
    price.diamond = static_cast<int>(static_cast<float>(price.perDShopGems != 0 ? price.perDShopGems : rowDiamond) * factor);
    goods->setDiamondPrice(price.diamond);
    goods->price = static_cast<int>(static_cast<float>(price.perDPrice != 0 ? price.perDPrice : rowCoin) * factor);
    price.discount = discount;
    _camp.goods.pushBack(goods);
    _camp.prices[goods->getHaveId()] = price;
  }
  // The rows are written again as a whole, with the base prices beside the reduced ones, so the
  // next discount can find them.
  saveCampShop();
  sortCampShop();
}

void VornShopManager::saveCampShop()
{
  // The goods are kept alive across the drop of their records.
  const cocos2d::Vector<GoodsData*> goodsList = _camp.goods;
  // The drop empties the camp location as well, so the goods are put back there at the end from
  // the copied list.
  dropCampShopTable();
  createCampShopTable();
  SqlBatch batch;
  for (GoodsData* goods : goodsList) {
    const ShopPrice& price = _camp.priceOf(goods);
    batch.push_back({"insert into camp_shop (id, goods_id, have_num, diamond, coin, discount, perDPrice, perDShopGems) "
                     "values (?, ?, ?, ?, ?, ?, ?, ?)",
                     {static_cast<long long>(goods->getHaveId()), static_cast<long long>(goods->getGoodsId()),
                      static_cast<long long>(goods->getHaveNum()), static_cast<long long>(price.diamond),
                      static_cast<long long>(goods->price), static_cast<long long>(price.discount),
                      static_cast<long long>(price.perDPrice), static_cast<long long>(price.perDShopGems)}});
  }
  // An empty stock has no rows to insert, but its table has been created above and marks the stock
  // as drawn.
  if (!batch.empty() && !DataController::excSqlVec(batch)) cocos2d::log("shop: the camp stock was not saved");
  if (!EquipmentManager::getInstance()->addShopGoods(shop::kCampLocation, goodsList)) {
    cocos2d::log("shop: the camp stock's goods were not kept");
  }
}

// Builds the SQL for the goods' present count and runs nothing itself, so the count must be
// changed before the call. Sold-out goods lose their shop row together with their own record, in
// one batch.
SqlBatch VornShopManager::campRowSql(GoodsData* goods) const
{
  if (!goods) return {};
  if (goods->getHaveNum() > 0) {
    return {{"update camp_shop set have_num = ? where id = ?",
             {static_cast<long long>(goods->getHaveNum()), static_cast<long long>(goods->getHaveId())}}};
  }
  SqlBatch batch{{"delete from camp_shop where id = ?", {static_cast<long long>(goods->getHaveId())}}};
  const SqlBatch record = goods->getDeleteSql(false);
  batch.insert(batch.end(), record.begin(), record.end());
  return batch;
}

// The same rule as for the camp, on dl_shop: some left means an update, none left means that the
// row and the goods' record go.
SqlBatch VornShopManager::pointRowSql(GoodsData* goods) const
{
  if (!goods) return {};
  if (goods->getHaveNum() > 0) {
    return {{"update dl_shop set have_num = ? where id = ?",
             {static_cast<long long>(goods->getHaveNum()), static_cast<long long>(goods->getHaveId())}}};
  }
  SqlBatch batch{{"delete from dl_shop where id = ?", {static_cast<long long>(goods->getHaveId())}}};
  const SqlBatch record = goods->getDeleteSql(false);
  batch.insert(batch.end(), record.begin(), record.end());
  return batch;
}

void VornShopManager::campGoodsSold(GoodsData* goods)
{
  // Goods with pieces left stay in the stock, so this may be called after each sale.
  if (!goods || goods->getHaveNum() > 0) return;
  // The stock may hold the last reference. The retain keeps the goods alive past the erase, until
  // it has left the location list too.
  goods->retain();
  eraseByHaveId(_camp, goods->getHaveId());
  EquipmentManager::getInstance()->removeFromLocationList(goods);
  goods->release();
}

void VornShopManager::pointGoodsSold(GoodsData* goods)
{
  if (!goods || goods->getHaveNum() > 0) return;
  // Held for the same reason as in campGoodsSold: the location list still needs the goods after
  // the stock has let go of it.
  goods->retain();
  eraseByHaveId(_point, goods->getHaveId());
  EquipmentManager::getInstance()->removeFromLocationList(goods);
  goods->release();
}

void VornShopManager::sortCampShop()
{
  std::sort(_camp.goods.begin(), _camp.goods.end(), [](GoodsData* a, GoodsData* b) {
    // False sorts before true, so goods without a coin price come first and each group runs by
    // goods id: goods 500 at 0 coins stands before goods 20 at 100 coins.
    return std::make_tuple(a->price > 0, a->getGoodsId()) < std::make_tuple(b->price > 0, b->getGoodsId());
  });
}

// --- Point stock ---

cocos2d::ValueMap VornShopManager::getPointShopConfig() const { return readPlist("pointShop_dl.plist"); }

void VornShopManager::createPointShopTable()
{
  if (!DataController::excSqlVec({{"create table if not exists dl_shop (id integer primary key, goods_id integer, "
                                   "have_num integer, point integer, stage integer)",
                                   {}}})) {
    cocos2d::log("shop: dl_shop could not be created");
  }
}

void VornShopManager::dropPointShopTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kPointTable, {}}})) {
    cocos2d::log("shop: dl_shop could not be dropped");
  }
  if (!EquipmentManager::getInstance()->clearShopGoods(shop::kPointLocation)) cocos2d::log("shop: point goods not cleared");
}

void VornShopManager::loadPointShop()
{
  // As with the camp, a table that exists is read even when it has no rows.
  if (DataController::tableIsExist(kPointTable)) {
    loadPointShopFromTable();
  } else {
    createPointShop();
  }
}

void VornShopManager::createPointShop()
{
  _point.clear();
  dropPointShopTable();
  const cocos2d::ValueMap config = getPointShopConfig();
  GameController* game = GameController::getInstance();
  const int difficulty = game->getUnlockDifficulty(1);
  const int stages = pointStages(difficulty, game->getMaxFloor(1, difficulty));
  // The stock holds the goods of all stages up to the one reached, not just the newest: with 8
  // stages open, 1 to 8 are gone through. A missing configuration ends the loop at once.
  for (int stage = 1; stage <= stages && !config.empty(); ++stage) {
    const cocos2d::ValueMap goodsOfStage = dictOf(config, std::to_string(stage));
    for (const std::string& key : numericKeys(goodsOfStage)) {
      GoodsData* goods = makeGoods(1, std::atoi(key.c_str()));
      if (!goods) continue;
      goods->changeHaveNum(1);
      const cocos2d::ValueMap entry = dictOf(goodsOfStage, key);
      // A goods whose entry is no dictionary, or an empty one, has neither price nor stage data
      // and stays out of the stock.
      if (entry.empty()) continue;
      _point.goods.pushBack(goods);
      ShopPrice& price = _point.priceOf(goods);
      price.stage = stage;
      price.point = intOf(entry, "point");
    }
  }
  savePointShop();
  sortPointShop();
}

void VornShopManager::loadPointShopFromTable()
{
  // The false selects the point and stage columns; the coin and diamond prices are not read for
  // this stock.
  loadStoredStock(_point, kPointTable, shop::kPointLocation, false);
  sortPointShop();
}

void VornShopManager::savePointShop()
{
  // The copy holds a reference to each goods while the drop below clears the point location.
  const cocos2d::Vector<GoodsData*> goodsList = _point.goods;
  dropPointShopTable();
  createPointShopTable();
  SqlBatch batch;
  for (GoodsData* goods : goodsList) {
    const ShopPrice& price = _point.priceOf(goods);
    batch.push_back({"insert into dl_shop (id, goods_id, have_num, point, stage) values (?, ?, ?, ?, ?)",
                     {static_cast<long long>(goods->getHaveId()), static_cast<long long>(goods->getGoodsId()),
                      static_cast<long long>(goods->getHaveNum()), static_cast<long long>(price.point),
                      static_cast<long long>(price.stage)}});
  }
  if (!batch.empty() && !DataController::excSqlVec(batch)) cocos2d::log("shop: the point stock was not saved");
  if (!EquipmentManager::getInstance()->addShopGoods(shop::kPointLocation, goodsList)) {
    cocos2d::log("shop: the point stock's goods were not kept");
  }
}

void VornShopManager::sortPointShop()
{
  std::sort(_point.goods.begin(), _point.goods.end(), [this](GoodsData* a, GoodsData* b) {
    // The stage comes first so that the goods of a stage stand together; within it, goods without
    // a coin price lead and the goods id decides the rest.
    return std::make_tuple(_point.priceOf(a).stage, a->price > 0, a->getGoodsId()) <
           std::make_tuple(_point.priceOf(b).stage, b->price > 0, b->getGoodsId());
  });
}

// --- Ghost stock ---

void VornShopManager::loadGhostShop()
{
  const cocos2d::ValueMap config = readPlist("ghostShop.plist");
  // Each load starts over from the plist with the full count, since what was bought here before is
  // not stored by this class.
  _ghost.clear();
  for (const std::string& key : numericKeys(config)) {
    GoodsData* goods = makeGoods(1, std::atoi(key.c_str()));
    if (!goods) continue;
    goods->setGoldPoint(true);
    goods->changeHaveNum(shop::kGhostStock);
    goods->price = intOf(dictOf(config, key), "cost");
    _ghost.goods.pushBack(goods);
    // Called for its side effect: it adds a blank price, so findPrice returns an entry for these
    // goods and not null. Their cost is held by the goods' own price.
    _ghost.priceOf(goods);
  }
}

void VornShopManager::dropAllShopTables()
{
  SqlBatch batch;
  // Both dungeon tables are named, so the result doesn't depend on the current mode. Only tables
  // are dropped: the stocks in memory and the goods kept by EquipmentManager are left as they are.
  for (const std::string& table : {getShopTableName(kDungeonTable, 2), std::string(kDungeonTable), std::string(kCampTable),
                                   std::string(kPointTable), std::string(kOldTable)}) {
    batch.push_back({"drop table if exists " + table, {}});
  }
  if (!DataController::excSqlVecNoUseTransaction(batch)) cocos2d::log("shop: the shop tables were not all dropped");
}

// A save whose camp stock was never written has nothing to extend yet.
bool VornShopManager::upgradeTables()
{
  return !DataController::tableIsExist(kCampTable) || DataController::alterColumnVec({}, kCampTable);
}

#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <map>
#include <string>

class GoodsData;

// What a stocked goods costs besides its own gold price (GoodsData::price, which also carries the
// camp's coin price and the ghost shop's soul-fire price).
struct ShopPrice {
  int diamond = 0;
  int point = 0;
  int stage = 0;
  int discount = 10;  // tenths of the price
  int perDPrice = 0;  // camp prices before a sale; 0 = not recorded
  int perDShopGems = 0;
};

// One stock: its goods (retained) and their shop prices by have id.
struct ShopStock {
  cocos2d::Vector<GoodsData*> goods;
  std::map<int, ShopPrice> prices;

  ShopPrice& priceOf(const GoodsData* item);
  const ShopPrice* findPrice(const GoodsData* item) const;
  void clear();
};

// The stocks of the shops paid in in-game currencies: the dungeon shopkeepers' stock (one per
// floor), the camp stock in town, the dream mode's point stock and the ghost-island merchant's.
// Every stock but the ghost one is kept in its own save table, and its goods' records under the
// shop's location of the equipment manager.
class VornShopManager : public cocos2d::Node {
 public:
  static VornShopManager* getInstance();

  ShopStock& getGoodsList() { return _dungeon; }
  ShopStock& getCampGoodsList() { return _camp; }
  ShopStock& getPointGoodsList() { return _point; }
  ShopStock& getGhostGoodsList() { return _ghost; }

  // --- Dungeon stock ---
  // npcId -1 discards the floor's stock.
  void loadShop(int npcId);
  void dropShopTables();
  // The hero left the floor by its exit: its stock goes, so the next keeper draws anew.
  void discardFloorStock();
  void saveShop();
  // Writes the floor's stock back when it was drawn or read on this floor; true.
  bool saveData();
  void loadShopFromTable();
  // The stock row's count after a sale, for the caller's transaction; a goods sold out leaves the
  // list when the caller commits (removeGoods).
  SqlBatch updateGoodsSql(GoodsData* goods) const;
  bool removeGoods(GoodsData* goods);
  void sortShop();

  // --- Camp stock ---
  void loadCampShop();
  void createCampShop();
  void loadCampShopFromTable();
  void applyCampDiscount(int discount);
  void saveCampShop();
  // The row and the stored record of a goods leaving the camp (or point) stock, or its new count.
  SqlBatch campRowSql(GoodsData* goods) const;
  SqlBatch pointRowSql(GoodsData* goods) const;
  // After the caller committed: a goods with no count left leaves the list.
  void campGoodsSold(GoodsData* goods);
  void pointGoodsSold(GoodsData* goods);
  void sortCampShop();

  // --- Point stock ---
  void loadPointShop();
  void createPointShop();
  void loadPointShopFromTable();
  void savePointShop();
  void sortPointShop();

  // --- Ghost stock (never stored) ---
  void loadGhostShop();

  void dropAllShopTables();
  bool upgradeTables();

  static std::string getShopTableName(const std::string& base, int mode);
  // Location of the dungeon stock in a mode; 0 where it registers nothing.
  static int dungeonLocation(int mode);
  // The camp bucket of a deepest floor: 0 for floors up to 10, then one per ten floors.
  static int campBucket(int maxFloor);
  // The number of point-shop stages a difficulty and deepest floor open.
  static int pointStages(int difficulty, int maxFloor);

 private:
  VornShopManager() = default;

  // The dungeon shop's table of a mode and the camp shop's of a difficulty.
  static std::string shopConfigName(int mode);
  static std::string campShopConfigName(int difficulty);
  cocos2d::ValueMap getShopConfig(int mode) const;
  cocos2d::ValueMap getCampShopConfig(int difficulty) const;
  cocos2d::ValueMap getPointShopConfig() const;
  static std::string createShopTableSql(int mode);
  void createCampShopTable();
  void createPointShopTable();
  void dropCampShopTable();
  void dropPointShopTable();
  // Rows of a stock table matched to the goods kept at a location (rows without one are skipped).
  void loadStoredStock(ShopStock& stock, const std::string& table, int location, bool camp);

  ShopStock _dungeon;
  // The floor's stock was drawn or read since it was last dropped.
  bool _dungeonLoaded = false;
  ShopStock _camp;
  ShopStock _point;
  ShopStock _ghost;
};

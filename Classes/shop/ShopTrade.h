#pragma once

#include "data/DBUtil.h"
#include "shop/ShopWallet.h"

#include "cocos2d/base/Vector.h"

#include <functional>
#include <set>
#include <vector>

class GoodsData;
struct ShopPrice;

// How a stocked goods is paid: which balance and how much a unit costs.
struct ShopOffer {
  ShopWallet::Kind wallet = ShopWallet::Kind::Gold;
  int mode = 1;  // the game mode whose balance is used
  int unitPrice = 0;
};

enum class TradeResult { Done, NoGoods, Locked, SoldOut, BadAmount, BagFull, NotEnough, SaveFailed };

// The stock side of a purchase: the stock's rows after the sale (run in the purchase's transaction)
// and what the stock does once it committed.
struct StockSide {
  std::function<SqlBatch(GoodsData* goods)> rowsAfterSale;
  std::function<void(GoodsData* goods)> sold;
};

// Buying and selling for the shops: every purchase pays, grants and moves the stock row in one
// transaction, so a kill or a failing write never leaves the price paid without the goods or the
// goods given without the price.
class ShopTrade {
 public:
  // Item types that the shops trade for soul fire ("gostShopCoinBecome" of the general configuration).
  static std::set<int> soulFireTypes();
  static bool isSoulFireGoods(const GoodsData* goods);

  // Dungeon stock: diamonds where a diamond price is set, else the goods' gold in the given mode.
  static ShopOffer dungeonOffer(const GoodsData* goods, const ShopPrice& price, int mode);
  // Camp stock: diamonds for goods without a gold price, gold otherwise, soul fire for soul-fire goods.
  static ShopOffer campOffer(const GoodsData* goods, const ShopPrice& price);
  static ShopOffer pointOffer(const ShopPrice& price);
  static ShopOffer ghostOffer(const GoodsData* goods);

  // Buys count units of a stocked goods into the bag of grantMode. On Done the stock goods' count
  // is lowered by count and the stock told through its side.
  [[nodiscard]] static TradeResult buy(GoodsData* stockGoods, int count, const ShopOffer& offer, int grantMode,
                                       const StockSide& stock);

  struct Sale {
    GoodsData* goods;
    int count;  // 0: the whole count
  };
  struct Proceeds {
    int gold = 0;
    int soulFire = 0;
  };
  // What a list of bag goods brings; soul-fire goods pay soul fire when soulFireTrade is set.
  static Proceeds proceedsOf(const std::vector<Sale>& sales, bool soulFireTrade);
  // Sells the list in one transaction, crediting gold (and soul fire) to goldMode's balance.
  [[nodiscard]] static TradeResult sell(const std::vector<Sale>& sales, int goldMode, bool soulFireTrade);
  // Every unworn, unlocked equipment of quality below 3.
  static std::vector<Sale> rubbish();
};

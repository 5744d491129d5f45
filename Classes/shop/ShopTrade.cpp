/*
 * Chooses how a goods is paid and carries out purchases and sales. Both directions check
 * everything first, then gather the wallet's statements into one batch, hand it to ShopBag
 * together with the goods, and commit the surrounding SaveAction. ShopWallet::changed runs only
 * after a successful commit, so the game state does not announce money that was not saved. The
 * stock goods doubles as the template for the bag's goods, so its count changes several times
 * during a purchase.
 */
#include "shop/ShopTrade.h"

#include "data/SaveAction.h"
#include "items/EquipmentManager.h"
#include "shop/ShopBag.h"
#include "items/GoodsData.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <climits>
#include <cstdlib>

std::set<int> ShopTrade::soulFireTypes()
{
  std::set<int> types;
  const auto& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto found = config.find("gostShopCoinBecome");
  if (found == config.end()) return types;
  // Empty pieces are skipped because atoi would turn them into type 0: "3;;7" gives 3 and 7.
  // Without the key the set is empty and no goods trades for soul fire.
  for (const std::string& piece : GameController::split(found->second.asString(), ";")) {
    if (!piece.empty()) types.insert(std::atoi(piece.c_str()));
  }
  return types;
}

bool ShopTrade::isSoulFireGoods(const GoodsData* goods)
{
  return goods && soulFireTypes().count(goods->getItemType()) != 0;
}

ShopOffer ShopTrade::dungeonOffer(const GoodsData* goods, const ShopPrice& price, int mode)
{
  if (price.diamond != 0) return {ShopWallet::Kind::Diamond, mode, price.diamond};
  return {ShopWallet::Kind::Gold, mode, goods ? goods->price : 0};
}

ShopOffer ShopTrade::campOffer(const GoodsData* goods, const ShopPrice& price)
{
  // isSoulFireGoods is false for null, so this line may read the price, and a null goods falls
  // through to the diamond offer. A goods with price 0 costs price.diamond; one with price 200
  // costs 200 gold.
  if (isSoulFireGoods(goods)) return {ShopWallet::Kind::SoulFire, 1, goods->price};
  if (!goods || goods->price < 1) return {ShopWallet::Kind::Diamond, 1, price.diamond};
  return {ShopWallet::Kind::Gold, 1, goods->price};
}

ShopOffer ShopTrade::pointOffer(const ShopPrice& price) { return {ShopWallet::Kind::DreamScore, 1, price.point}; }

ShopOffer ShopTrade::ghostOffer(const GoodsData* goods)
{
  return {ShopWallet::Kind::SoulFire, 1, goods ? goods->price : 0};
}

TradeResult ShopTrade::buy(GoodsData* stockGoods, int count, const ShopOffer& offer, int grantMode, const StockSide& stock)
{
  if (!stockGoods) return TradeResult::NoGoods;
  if (stockGoods->getLock()) return TradeResult::Locked;
  const int inStock = stockGoods->getHaveNum();
  if (inStock <= 0) return TradeResult::SoldOut;
  if (count < 1 || count > inStock || offer.unitPrice < 0) return TradeResult::BadAmount;
  // The product is taken in 64 bits: 50000 units at 50000 make 2500000000, which is above INT_MAX
  // and is refused. The casts of total to int further down rely on this check.
  const long long total = static_cast<long long>(offer.unitPrice) * count;
  if (total > INT_MAX) return TradeResult::BadAmount;

  EquipmentManager* equipment = EquipmentManager::getInstance();
  // The stock goods is the template of the bag's new goods: it carries the amount bought.
  stockGoods->setHaveNumRaw(count);
  cocos2d::Vector<GoodsData*> one;
  one.pushBack(stockGoods);
  const bool room = equipment->hasBagSpaceFor(one);
  // The full count is put back before the next checks, so that a refusal leaves the stock as it
  // was.
  stockGoods->setHaveNumRaw(inStock);
  if (!room) return TradeResult::BagFull;
  if (ShopWallet::balance(offer.wallet, offer.mode) < total) return TradeResult::NotEnough;

  // The price, the goods and the stock row are one commit, made before the purchase is reported.
  SaveAction purchase;
  const auto payment = ShopWallet::changeSql(offer.wallet, offer.mode, -static_cast<int>(total));
  if (!payment) return TradeResult::SaveFailed;
  SqlBatch extra = *payment;
  // rowsAfterSale has to see what remains, while addWith has to see what was bought. With 5 in
  // stock and 2 bought the count is 3 here, 2 for the bag, and at the end 3 on success or 5 on
  // failure.
  stockGoods->setHaveNumRaw(inStock - count);
  if (stock.rowsAfterSale) {
    const SqlBatch rows = stock.rowsAfterSale(stockGoods);
    extra.insert(extra.end(), rows.begin(), rows.end());
  }
  stockGoods->setHaveNumRaw(count);
  const bool added = ShopBag::addWith(grantMode, one, extra);
  const bool done = added && purchase.commit();
  // Here the bag has accepted the goods but the commit failed, so it is read again from the save.
  if (added && !done && EquipmentManager::getInstance()->getWhriteToDb()) ShopBag::reloadFromSave();
  stockGoods->setHaveNumRaw(done ? inStock - count : inStock);
  if (!done) {
    cocos2d::log("shop: the purchase of %d x %d was not saved; nothing was paid", count, stockGoods->getGoodsId());
    return TradeResult::SaveFailed;
  }
  ShopWallet::changed(offer.wallet, offer.mode, -static_cast<int>(total));
  // The callback sees the count that remains, and the wallet has already been updated.
  if (stock.sold) stock.sold(stockGoods);
  return TradeResult::Done;
}

ShopTrade::Proceeds ShopTrade::proceedsOf(const std::vector<Sale>& sales, bool soulFireTrade)
{
  Proceeds proceeds;
  const std::set<int> soulTypes = soulFireTypes();
  for (const Sale& sale : sales) {
    if (!sale.goods) continue;
    // A count of 0 means the whole stack: 3 units at a sell_price of 12 bring 36. As this reads
    // the current count, sell has to work out the proceeds before it removes the goods.
    const int count = sale.count > 0 ? sale.count : sale.goods->getHaveNum();
    const int value = sale.goods->sell_price * count;
    if (soulFireTrade && soulTypes.count(sale.goods->getItemType())) {
      proceeds.soulFire += value;
    } else {
      proceeds.gold += value;
    }
  }
  return proceeds;
}

TradeResult ShopTrade::sell(const std::vector<Sale>& sales, int goldMode, bool soulFireTrade)
{
  if (sales.empty()) return TradeResult::NoGoods;
  std::vector<ShopBag::Removal> removals;
  // The whole list is checked before any write, so a single locked goods refuses the entire sale.
  for (const Sale& sale : sales) {
    if (!sale.goods) return TradeResult::NoGoods;
    if (sale.goods->getLock()) return TradeResult::Locked;
    removals.push_back({sale.goods, sale.count});
  }
  const Proceeds proceeds = proceedsOf(sales, soulFireTrade);
  SaveAction sale;
  SqlBatch extra;
  for (const auto& [wallet, amount] : {std::pair{ShopWallet::Kind::Gold, proceeds.gold},
                                       std::pair{ShopWallet::Kind::SoulFire, proceeds.soulFire}}) {
    // A currency that earned nothing gets no statement, so its balance is not even read.
    if (amount <= 0) continue;
    const auto credit = ShopWallet::changeSql(wallet, wallet == ShopWallet::Kind::Gold ? goldMode : 1, amount);
    if (!credit) return TradeResult::SaveFailed;
    extra.insert(extra.end(), credit->begin(), credit->end());
  }
  if (!ShopBag::removeWith(removals, extra)) return TradeResult::SaveFailed;
  if (!sale.commit()) {
    if (EquipmentManager::getInstance()->getWhriteToDb()) ShopBag::reloadFromSave();
    return TradeResult::SaveFailed;
  }
  if (proceeds.gold > 0) ShopWallet::changed(ShopWallet::Kind::Gold, goldMode, proceeds.gold);
  if (proceeds.soulFire > 0) ShopWallet::changed(ShopWallet::Kind::SoulFire, 1, proceeds.soulFire);
  return TradeResult::Done;
}

std::vector<ShopTrade::Sale> ShopTrade::rubbish()
{
  std::vector<Sale> sales;
  // The count of 0 in each entry sells the whole stack.
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(0)) {
    if (!goods->isWorn() && !goods->getLock() && goods->getRare() < 3) sales.push_back({goods, 0});
  }
  return sales;
}

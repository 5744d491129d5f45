/*
 * Connects the town and the dungeon to the shops. Opening the fund or asking whether it is offered
 * loads the supply row first, which also starts the offer's clock when needed.
 */
#include "shop/ShopWiring.h"

#include "data/DataController.h"
#include "dungeon/runtime/FloorShop.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ExplorerSupplyLayer.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

namespace ShopWiring {

namespace {

constexpr long long kNetworkTimeKnown = 1400000000;

class KeeperShop : public FloorShop {
 public:
  void discardFloorStock() override { VornShopManager::getInstance()->discardFloorStock(); }
  bool saveFloorStock() override { return VornShopManager::getInstance()->saveData(); }
};

}  // namespace

void loadSupply()
{
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  // A manager forgotten with the others reads its row again.
  supply->loadRowOnce();
  const long long now = DataController::getNetworkTime();
  // A time at or below kNetworkTimeKnown starts no clock, so a later call can still do it. With 30
  // configured minutes and a time of 1500000000, 1500001800 is stored; without the setting the
  // window is 0.
  if (supply->getSupplyString().empty() && now > kNetworkTimeKnown) {
    const auto& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
    const auto minutes = config.find("explorerSupply");
    const long long window = minutes == config.end() ? 0 : minutes->second.asInt();
    (void)supply->setSupplyString(std::to_string(now + 60 * window));
  }
}

bool supplyOffered()
{
  loadSupply();
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  // A nonzero unlock value keeps the offer open past its deadline.
  const bool open = supply->getUnlockValue() != 0 || DataController::getNetworkTime() < supply->getDeadline();
  return open && !supply->isAllClaimed();
}

bool supplyHasClaimable() { return ExploreSupplyManager::getInstance()->hasClaimableSupply(); }

void openExplorerFund(std::function<void()> onClosed)
{
  loadSupply();
  (void)ExplorerSupplyLayer::open(std::move(onClosed));
}

void install()
{
  // Static, because FloorShop is given its address and the object has to outlive this call.
  static KeeperShop keeper;
  FloorShop::install(&keeper);
}

}  // namespace ShopWiring

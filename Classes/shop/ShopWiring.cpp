#include "shop/ShopWiring.h"

#include "data/DataController.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ExplorerSupplyLayer.h"
#include "state/GameController.h"
#include "town/TownScreens.h"
#include "ui/SoundController.h"

namespace ShopWiring {

namespace {

constexpr long long kNetworkTimeKnown = 1400000000;
bool supplyLoaded = false;

}  // namespace

void loadSupply()
{
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  if (!supplyLoaded) {
    supplyLoaded = true;
    (void)supply->createTables();
    (void)supply->loadSavedRow(1);
  }
  const long long now = DataController::getNetworkTime();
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
  const bool open = supply->getUnlockValue() != 0 || DataController::getNetworkTime() < supply->getDeadline();
  return open && !supply->isAllClaimed();
}

bool supplyHasClaimable() { return ExploreSupplyManager::getInstance()->hasClaimableSupply(); }

void install()
{
  TownScreens::setOpener(TownScreen::ExplorerFund, [] {
    SoundController::PlaySoundWithType(140);
    loadSupply();
    (void)ExplorerSupplyLayer::open(nullptr);
  });
}

}  // namespace ShopWiring

#include "app/SaveUpgrade.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "data/SignDataManage.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/PayUtil.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"
#include "ui/MyUtil.h"

#include "cocos2d.h"

namespace {
// Network times at or below this were never received from the time server.
constexpr long long kNetworkTimeKnown = 1400000000;

// Saves before 2.6.11 kept no supply deadline: the offer runs its window from the last known
// network time; without one the deadline is left for the first time reply.
void startSupplyWindow()
{
  long long now = DataController::getNetworkTime();
  if (now <= kNetworkTimeKnown) return;
  const auto& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto minutes = config.find("explorerSupply");
  now += (minutes == config.end() ? 0LL : minutes->second.asInt()) * 60LL;
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  supply->createTable();
  (void)supply->loadSavedRow(1);
  if (!supply->setSupplyString(std::to_string(now))) cocos2d::log("upgrade 2.6.11: the supply time was not saved");
}
}  // namespace

bool SaveUpgrade::isFirstGame()
{
  return GameController::getInstance()->getSaveState() == GameController::SaveState::NoSave &&
         !DataController::tableIsExist(GameColumns::TABLE_GAME_CONTROLLER);
}

void SaveUpgrade::createFirstGameTables(int step)
{
  GameController* game = GameController::getInstance();
  switch (step) {
    case 1: {
      // Before the game-state tables, whose presence ends the first game: a kill in between
      // leaves a first game, which makes it again.
      SignDataManage::getInstance()->initTable();
      // Nothing of an earlier save's goods and buffs joins the new game.
      if (!EquipmentManager::getInstance()->dropTables()) cocos2d::log("first game: the goods tables were not dropped");
      if (!VornBuffManager::getInstance()->dropTables()) cocos2d::log("first game: the buff table was not dropped");
      // Both game-state tables, at their current layout, in one transaction.
      SaveAction tables;
      game->dropGameControllerTable();
      game->createDefaultTable();
      if (!tables.commit()) cocos2d::log("first game: the game-state tables were not saved");
      break;
    }
    case 2:
      cocos2d::log("Init DB tables");
      HeroRecords::createTables();
      break;
    default:
      break;
  }
}

void SaveUpgrade::upgradeFloorTilesBeforeReset(const std::string& appVersion)
{
  const std::string stored = GameController::getInstance()->getVersion(kSaveDatabaseName);
  if (MyUtil::checkToUpdataTable(stored, appVersion)) {
    MapManager::updateTileDataForVersion188(stored, appVersion);
  }
}

void SaveUpgrade::upgradeSave(const std::string& appVersion)
{
  GameController* game = GameController::getInstance();
  const std::string stored = game->getVersion(kSaveDatabaseName);
  const bool updated = MyUtil::checkToUpdataTable(stored, appVersion);
  if (updated) {
    if (checkToVersionUpgrade(stored, "2.6.3")) settleFirstPurchaseGift();
    if (checkToVersionUpgrade(stored, "2.6.11")) {
      startSupplyWindow();
    }
    if (checkToVersionUpgrade(stored, "4.0.10")) {
      DataController::setOnlineAnnouncement(false);
    }
  }
  game->loadAndUpgradeTables();
  MapManager::alterTables();
  HeroRecords::upgradeTables();
  PayUtil::getInstance()->upgradePayTable();
  if (!VornShopManager::getInstance()->upgradeTables()) cocos2d::log("upgrade: the camp shop table stays as it was");
  // The floor's occupy types are renumbered once its tables have their later columns.
  if (updated) MapManager::updateTileDataForVersion102(stored, appVersion);
  game->setVersion(appVersion);
}

void SaveUpgrade::settleFirstPurchaseGift()
{
  GameController* game = GameController::getInstance();
  if (!game->getIsGivenIsFirstPayGift()) return;
  game->setIsGivenIsFirstPayGift(false);
  game->setIsFirstPay(true);
}

bool SaveUpgrade::checkToVersionUpgrade(const std::string& stored, const std::string& target)
{
  return MyUtil::checkToUpdataTable(stored, target);
}

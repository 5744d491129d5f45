/*
 * Brings the save database to what the running app expects, either by making a first game's tables
 * in three groups or by upgrading a saved game from its stored version. A marker table stands from
 * the start of group 1 to the end of group 3, and isFirstGame() reads it, so an interrupted set-up
 * is taken up again as a first game. The upgrade steps compare the stored version with a target,
 * and upgradeSave() writes the new version last; upgradeFloorTilesBeforeReset() therefore has to
 * run before it.
 */
#include "app/SaveUpgrade.h"

#include "app/StoryWiring.h"
#include "app/TaskWiring.h"
#include "battle/BattleRules.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "data/SignDataManage.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "hero/FashionManager.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/PicturealbumManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "modes/AdventureLicenseManager.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/MonsterCardManager.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "quests/NewTaskManager.h"
#include "shop/ExploreSupplyManager.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"
#include "ui/MyUtil.h"

#include "cocos2d.h"

namespace {
// Present from the start of a first game's tables to the end of their third group.
constexpr char kFirstGameUnfinished[] = "first_game_unfinished";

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
  // The deadline is in seconds and the config value in minutes: with a network time of 1500000000
  // and 30 configured minutes it becomes 1500001800. A missing entry adds 0, so the window ends at
  // once.
  now += (minutes == config.end() ? 0LL : minutes->second.asInt()) * 60LL;
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  // The table has to exist before its row can be read. The result of the read is ignored, so a
  // save without a row still gets its deadline.
  supply->createTable();
  (void)supply->loadSavedRow(1);
  if (!supply->setSupplyString(std::to_string(now))) cocos2d::log("upgrade 2.6.11: the supply time was not saved");
}
}  // namespace

bool SaveUpgrade::isFirstGame()
{
  // The marker is tested first because half-made tables could otherwise pass for a saved game.
  if (DataController::tableIsExist(kFirstGameUnfinished)) return true;
  // Without the marker both signs must agree: no save state and no game-state table. A table that
  // exists keeps the save from being taken for a first game and having its tables dropped.
  return GameController::getInstance()->getSaveState() == GameController::SaveState::NoSave &&
         !DataController::tableIsExist(GameColumns::TABLE_GAME_CONTROLLER);
}

void SaveUpgrade::createFirstGameTables(int step)
{
  GameController* game = GameController::getInstance();
  // The groups belong in the order 1, 2, 3: the first sets the marker and drops old tables, the
  // last removes the marker. Another number does nothing. A failed table is logged and the rest of
  // its group still runs.
  switch (step) {
    case 1: {
      // Until the third group is made the save stays a first game: a kill in between makes
      // every group again on the next launch.
      if (!DataController::excSqlVec({{std::string("create table if not exists ") + kFirstGameUnfinished + " (id integer)", {}}})) {
        cocos2d::log("first game: the unfinished mark was not saved");
      }
      // Nothing of an earlier save joins the new game.
      game->dropGameControllerTable();
      MonsterManager::getInstance()->dropMonsterTable();
      AchievementManager::getInstance()->dropTables();
      if (!EquipmentManager::getInstance()->dropTables()) cocos2d::log("first game: the goods tables were not dropped");
      TaskWiring::dropFirstGameTables();
      if (!VornEventManager::getInstance()->dropTables()) cocos2d::log("first game: the event tables were not dropped");
      if (!VornBuffManager::getInstance()->dropTables()) cocos2d::log("first game: the buff table was not dropped");
      {
        // Both game-state tables, at their current layout, in one transaction.
        SaveAction tables;
        // The inner block ends the SaveAction here, so the monster, achievement and goods tables
        // made below are not part of this transaction.
        game->createDefaultTable();
        if (!tables.commit()) cocos2d::log("first game: the game-state tables were not saved");
      }
      MonsterManager::getInstance()->recreateMonsterTable();
      if (!AchievementManager::getInstance()->initDatabase()) cocos2d::log("first game: the achievement table was not made");
      if (!EquipmentManager::getInstance()->createTables()) cocos2d::log("first game: the goods tables were not made");
      break;
    }
    case 2:
      // After an interrupted set-up this group can meet tables it made before, and group 1 does
      // not drop all of them, so the create calls have to accept tables that exist.
      cocos2d::log("Init DB tables");
      if (!HeroManager::getInstance()->createTables()) cocos2d::log("first game: the hero tables were not made");
      BattleRules::createTables();
      if (!NagaSkillManager::getInstance()->createTables()) cocos2d::log("first game: the naga skill table was not made");
      if (!PetManager::getInstance()->createTables()) cocos2d::log("first game: the pet tables were not made");
      if (!PetExploreManager::getInstance()->createTables()) cocos2d::log("first game: the expedition table was not made");
      ZevuziDodOrazeru::getInstance()->createRaceTable();
      ExploreSupplyManager::getInstance()->createTable();
      FashionManager::createTable();
      AdventureLicenseManager::getInstance()->createTable();
      if (!NewTaskManager::getInstance()->createTable()) cocos2d::log("first game: the task table was not made");
      MonsterCardManager::getInstance()->createCardTable();
      if (!PicturealbumManager::createTable()) cocos2d::log("first game: the album table was not made");
      break;
    case 3:
      // Dropping comes before the set-up, or story rows of an earlier game would be carried into
      // the new one.
      StoryWiring::dropFirstGameTables();
      StoryWiring::setUpTables();
      LevelRewardManager::getInstance()->loadRewardData();
      // The task and event tables dropped in group 1 are made again in this group, so nothing
      // between the two may count on them.
      TaskWiring::makeFirstGameTables();
      SignDataManage::getInstance()->initTable();
      TreasureItemManager::getInstance()->initTreasureWingsTable();
      if (!VornEventManager::getInstance()->createTables()) cocos2d::log("first game: the event tables were not made");
      // The marker goes last, when all three groups have run. If this drop fails, isFirstGame()
      // stays true and the next launch makes the groups again.
      if (!DataController::excSqlVec({{std::string("drop table if exists ") + kFirstGameUnfinished, {}}})) {
        cocos2d::log("first game: the unfinished mark stays");
      }
      break;
    default:
      break;
  }
}

void SaveUpgrade::upgradeFloorTilesBeforeReset(const std::string& appVersion)
{
  const std::string stored = GameController::getInstance()->getVersion(kSaveDatabaseName);
  // The tiles are changed before the managers are reset below, and the reset runs whether or not
  // an upgrade was due. The stored version stays untouched, so upgradeVersions() still sees the
  // old one afterwards.
  if (MyUtil::checkToUpdataTable(stored, appVersion)) {
    GameLogic::noteStartUp("upgrade 1.8.8");
    MapManager::updateTileDataForVersion188(stored, appVersion);
  }
  (void)GameLogic::resetAllManagers();
}

void SaveUpgrade::upgradeVersions(const std::string& appVersion)
{
  const std::string stored = GameController::getInstance()->getVersion(kSaveDatabaseName);
  if (!MyUtil::checkToUpdataTable(stored, appVersion)) return;
  GameLogic::noteStartUp("upgrade 1.0.2");
  // This runs on any upgrade, without a target check of its own here; it receives both versions.
  MapManager::updateTileDataForVersion102(stored, appVersion);
  // From here each step has its own target, oldest first. A save stored as 2.7.0 skips the 2.6.3
  // and 2.6.11 steps and takes the 4.0.10 one, while a save from 2.0.0 takes all three in turn.
  if (checkToVersionUpgrade(stored, "2.6.3")) {
    GameLogic::noteStartUp("upgrade 2.6.3");
    settleFirstPurchaseGift();
  }
  if (checkToVersionUpgrade(stored, "2.6.11")) {
    GameLogic::noteStartUp("upgrade 2.6.11");
    startSupplyWindow();
  }
  if (checkToVersionUpgrade(stored, "4.0.10")) {
    GameLogic::noteStartUp("upgrade 4.0.10");
    DataController::setOnlineAnnouncement(false);
  }
}

void SaveUpgrade::upgradeSave(const std::string& appVersion)
{
  // The steps read the stored version, so they must come before setVersion below; after it they
  // would find nothing to do. If the app stops in between, the old version is still stored and the
  // steps run again on the next launch, so they have to bear being repeated.
  upgradeVersions(appVersion);
  // A saved game whose achievement table went missing gets it back.
  if (!AchievementManager::getInstance()->initDatabase()) cocos2d::log("upgrade: the achievement table was not made");
  (void)GameLogic::ensureManagerTables();
  GameLogic::noteStartUp("setVersion");
  GameController::getInstance()->setVersion(appVersion);
}

void SaveUpgrade::settleFirstPurchaseGift()
{
  GameController* game = GameController::getInstance();
  // A save with the gift flag set trades it for the first-pay flag. Clearing the gift flag makes a
  // repeated upgrade return here without touching the first-pay flag again.
  if (!game->getIsGivenIsFirstPayGift()) return;
  game->setIsGivenIsFirstPayGift(false);
  game->setIsFirstPay(true);
}

bool SaveUpgrade::checkToVersionUpgrade(const std::string& stored, const std::string& target)
{
  // The same comparison as the check against the app version, with the version of a single step as
  // the target.
  return MyUtil::checkToUpdataTable(stored, target);
}

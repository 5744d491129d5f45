/*
 * Gives the game state, the equipment model and several screens their way to managers they do not
 * call directly. installBasics() hands out two adapter objects and a set of callbacks, and later
 * calls from those areas travel through them. The adapters hold no state: a call is passed on with
 * its arguments to the target class. Callbacks that need a manager fetch it when they run, while
 * the goods source, the equipment manager and the cloud storage manager are fetched during
 * installation itself.
 */
#include "app/GameWiring.h"

#include "app/CloudPlayerFill.h"
#include "app/HealthNotices.h"

#include "actors/MonsterActorMaker.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "items/EquipmentManager.h"
#include "items/ItemsGoodsSource.h"
#include "modes/AdventureLicenseManager.h"
#include "quests/AchievementManager.h"
#include "quests/ActivityManager.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PayUtil.h"
#include "ui/BillhintLayer.h"
#include "ui/HelperLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameStateLinks.h"
#include "state/GameStatePorts.h"
#include "state/DropListManager.h"
#include "ui/GoodsInfoSource.h"
#include "ui/TipsFlutterManager.h"
#include "services/QFADHTTPRequest.h"
#include "web/MD5.h"

namespace {

// Game state -> activities, achievements and the adventure licence.
class ManagerProgressReports : public GameStateLinks::ProgressReports {
 public:
  void addActivityProgress(int kind, int activityId, int amount) override
  {
    ActivityManager::getInstance()->addActivityProgress(kind, activityId, amount);
  }
  void runTaskAction(int kind, int activityId, int amount) override
  {
    ActivityManager::getInstance()->runTaskAction(kind, activityId, amount);
  }
  void addGoldProgress(int amount) override { AchievementManager::getInstance()->addGoldProgress(amount); }
  void addLicenceTaskProgress(int kind, int amount) override
  {
    AdventureLicenseManager::getInstance()->addTaskProgress(kind, amount, {});
  }
};

// Game state -> the dungeon, the shop and the web.
class FeatureServices : public GameStateLinks::Services {
 public:
  int floorGameMode() override { return MapManager::getInstance()->getGameMode(); }
  bool saveRunData(int mode) override { return GameLogic::getInstance()->reloadAllData(mode); }
  bool isFreePacks() override { return IapShopDataManage::getInstance()->isFreePacks(); }
  // Must stay the same digest as the one given to installQFADDigest() below if both sides are to
  // get equal strings for equal text.
  std::string digestOf(const std::string& text) override { return MD5(text).toString(); }
  void showViolationTips() override { HealthNotices::getInstance()->showViolationTips(); }
  bool carryDeviceValues(const std::string& path) override { return MonthlyRecharge::carryInto(path); }
};

// The floating tip's buff rows are the game state's.
const cocos2d::ValueMap& buffTableOf(int buffId) { return DropListManager::getInstance()->getVornEventBuffConf(buffId); }

}  // namespace

void GameWiring::installBasics()
{
  // Function-local statics are built on the first call and live until the program ends, so the
  // pointers passed to GameStateLinks stay valid after this function returns. A repeated call
  // hands over the same two objects.
  static ManagerProgressReports reports;
  static FeatureServices services;
  GameStatePorts::install();
  GameStateLinks::install(&reports, &services);
  installQFADDigest([](const std::string& text) { return MD5(text).toString(); });
  GoodsInfoSource::setDefault(ItemsGoodsSource::getInstance());
  TipsFlutterManager::setBuffTableSource(buffTableOf);
  MonsterActorMaker::install();
  // Set before the launch makes the cached players' pieces, whose prize helms draw their pool.
  EquipmentManager::getInstance()->setPoolRoller(
      [](const std::string& list) { return TreasureItemManager::getInstance()->createUnidentifiedEquipPoolID(1, list); });
  CloudStorageManager::getInstance()->setTopPlayersPort(&CloudPlayerFill::shared());
  BillhintLayer::setRestoreCounter([] { return PayUtil::getInstance()->getRestoreCount(); });
  // The recruit screen's story help: the race's display name over its story text.
  HelperLayer::setRaceTexts([](int raceId) {
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    // The record has to be filled before the name is asked for, since getRaceShowName() works from
    // it. make_pair stores both results by value, so the returned pair does not refer to this
    // local record.
    RaceData record;
    races->initRaceData(raceId, &record);
    return std::make_pair(races->getRaceShowName(&record), record.story);
  });
}

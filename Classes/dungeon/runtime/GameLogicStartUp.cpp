// The launch's table calls: the managers brought up to date, then every feature's tables ensured.
#include "dungeon/runtime/GameLogic.h"

#include "battle/SkillManager.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RunSteps.h"
#include "hero/CompetenceManager.h"
#include "hero/FashionManager.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/PicturealbumManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/MonsterCardManager.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/DeviceFunctions.h"
#include "ui/RecordManager.h"

#include "cocos2d/base/Log.h"

#include <string>
#include <vector>

namespace {

// Holds the one trace callback shared by setStartUpTrace and noteStartUp. As a function-local
// static it is built on first use, so it is ready however early the first note comes. It stays
// empty until a callback is set.
std::function<void(const std::string&)>& startUpTrace()
{
  static std::function<void(const std::string&)> trace;
  return trace;
}

// One entry of a launch list. The name is only a label for the trace and the log and need not
// match the function called: the entry labelled NagaSkillManager::upgradeTables runs createTables.
struct StartUpCall {
  const char* name;
  std::function<bool()> run;
};

// Lets a single run step stand in a call list beside the managers' own methods. No particular mode
// is meant at launch, so 0 is passed.
bool runStep(RunSteps::Id id) { return RunSteps::run({id}, 0); }

// Each call in turn, whatever the one before gave; false when any failed (each is logged).
bool runCalls(const char* step, const std::vector<StartUpCall>& calls)
{
  bool ok = true;
  for (const StartUpCall& call : calls) {
    // Noted before the call runs, so if the launch stops inside a call, the last name traced is
    // the one that was under way.
    GameLogic::noteStartUp(call.name);
    if (!call.run()) {
      cocos2d::log("%s: error in %s", step, call.name);
      // The loop goes on after a failure, and ok is never set back to true. If the second of eight
      // calls fails, the other six still run and the result is false.
      ok = false;
    }
  }
  return ok;
}

}  // namespace

// Replaces the earlier callback; passing an empty function turns tracing off.
void GameLogic::setStartUpTrace(std::function<void(const std::string& call)> trace) { startUpTrace() = std::move(trace); }

void GameLogic::noteStartUp(const std::string& call)
{
  // Calling an empty std::function is an error, so without a callback the note is simply dropped.
  if (startUpTrace()) startUpTrace()(call);
}

// Runs its entries in the order written, so a new entry's place in the list matters. With a trace
// set, a full pass reports nine names: this method's own, then the eight entries.
bool GameLogic::resetAllManagers()
{
  noteStartUp("resetAllManagers");
  // The story's and comics' catalogues are built with each load of their rows.
  return runCalls("managers reset",
                  {{"VornShopManager::upgradeTables", [] { return runStep(RunSteps::Id::ShopUpgradeTables); }},
                   {"HeroManager::upgradeTables", [] { return HeroManager::getInstance()->upgradeTables(); }},
                   {"EquipmentManager::upgradeTables", [] { return EquipmentManager::getInstance()->upgradeTables(); }},
                   {"SkillManager::resetData", [] { return SkillManager::getInstance()->resetData(); }},
                   {"NagaSkillManager::upgradeTables", [] { return NagaSkillManager::getInstance()->createTables(); }},
                   {"LevelRewardManager::loadConfigFromDatabase",
                    [] { return runStep(RunSteps::Id::LevelRewardLoadConfig); }},
                   {"MapManager::upgradeTables",
                    [] {
                      MapManager::alterTables();
                      // The wrapped call's outcome is not passed on, so this entry always counts
                      // as a success and cannot turn the result false.
                      return true;
                    }},
                   {"MonsterManager::upgradeTables", [] {
                      MonsterManager* monsters = MonsterManager::getInstance();
                      // The table has to exist before columns can be added to it, so these two
                      // calls share one entry and keep this order.
                      monsters->createMonsterTable();
                      monsters->addMissingMonsterColumns();
                      return true;
                    }}});
}

// Works like resetAllManagers on a longer list. A false result says only that at least one entry
// failed; the log tells which, and the entries after it have still been run.
bool GameLogic::ensureManagerTables()
{
  noteStartUp("ensureManagerTables");
  return runCalls(
      "manager tables",
      {{"GameController::loadAndUpgradeTables", [] { return GameController::getInstance()->loadAndUpgradeTables(); }},
       {"AchievementManager::insertMissingRows", [] { return runStep(RunSteps::Id::AchievementInsertRows); }},
       {"PayUtil::upgradeTables", [] { return runStep(RunSteps::Id::PayUpgradeTables); }},
       {"VornEventManager::ensureTables", [] { return VornEventManager::getInstance()->ensureTables(); }},
       {"PetManager::upgradeTables", [] { return PetManager::getInstance()->createAndUpgradeTables(); }},
       {"PetExploreManager::createTables", [] { return PetExploreManager::getInstance()->createTables(); }},
       {"ZevuziDodOrazeru::ensureTables", [] { return ZevuziDodOrazeru::getInstance()->createTables(); }},
       {"ExploreSupplyManager::createTables", [] { return runStep(RunSteps::Id::ExploreSupplyCreateTables); }},
       {"FashionManager::loadFashionData", [] { return FashionManager::getInstance()->loadFashionData(); }},
       {"AdventureLicenseManager::initData", [] { return runStep(RunSteps::Id::LicenceInitData); }},
       {"NewTaskManager::ensureTempTable", [] { return runStep(RunSteps::Id::NewTaskEnsureTable); }},
       {"OneArmBanditManager::createTables", [] { return runStep(RunSteps::Id::BanditCreateTables); }},
       {"HomeManager::upgradeTables", [] { return runStep(RunSteps::Id::HomeUpgradeTables); }},
       {"RecordManager::createTables", [] { return RecordManager::initTable(); }},
       {"MonsterCardManager::createTables",
        [] {
          // Reports success whatever happens inside, so trouble with the card table does not show
          // in the result.
          MonsterCardManager::getInstance()->createCardTable();
          return true;
        }},
       {"GameController::setVersion",
        [] {
          // Placed after loadAndUpgradeTables, the first entry, so the game state's tables are
          // handled before the running version is set on the same manager.
          GameController::getInstance()->setVersion(getAppVersion());
          return true;
        }},
       {"PicturealbumManager::ensureTempTable", [] { return PicturealbumManager::createTable(); }},
       {"AdventureLicenseExtraRewardManager::upgradeTable", [] { return runStep(RunSteps::Id::LicenceExtraUpgradeTable); }},
       {"GhostVornManager::createTables", [] { return runStep(RunSteps::Id::GhostCreateTables); }},
       {"CompetenceManager::refreshPrivileges",
        [] {
          // A refresh rather than a table call; it gives the list no outcome to check, hence the
          // fixed true.
          CompetenceManager::getInstance()->refreshPrivileges();
          return true;
        }},
       {"SongVenueManager::ensureTempTable", [] { return runStep(RunSteps::Id::SongVenueEnsureTable); }}});
}

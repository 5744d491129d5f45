/*
 * Binds named run steps to the managers of the side features: achievements, tasks, story, comics,
 * town features and start-up tables. Each step is a lambda that ignores its int argument and
 * returns whether it succeeded; where the manager call reports nothing, the step returns true.
 * Managers are fetched when a step runs, not when install() registers it, so registering does no
 * database work of its own.
 */
#include "app/RunStepsWiring.h"

#include "app/LicenceWiring.h"
#include "app/StoryWiring.h"
#include "chance/OneArmBanditManager.h"
#include "data/DataController.h"
#include "dungeon/runtime/RunSteps.h"
#include "ghost/GhostRelicManager.h"
#include "ghost/GhostVornManager.h"
#include "home/HomeManager.h"
#include "modes/AdventureLicenseExtraRewardManager.h"
#include "modes/AdventureLicenseManager.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "quests/NewTaskManager.h"
#include "quests/NotesTaskManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/PayUtil.h"
#include "shop/VornShopManager.h"
#include "songvenue/SongVenueManager.h"
#include "story/CartoonManager.h"
#include "story/DramaManager.h"

#include "cocos2d/base/Log.h"

namespace {

AchievementManager* achievements() { return AchievementManager::getInstance(); }
DramaManager* story() { return DramaManager::getInstance(); }
CartoonManager* comics() { return CartoonManager::getInstance(); }

using RunSteps::add;
using RunSteps::Id;

// A table's run copy taken afresh from its main table.
bool copyToTemp(const std::string& table)
{
  // An empty batch counts as a failure and is not sent to the database, so a table for which no
  // copy statements were built is not reported as copied.
  const SqlBatch copy = DataController::makeTransferSql(table, false, true);
  return !copy.empty() && DataController::excSqlVec(copy);
}

void addAchievementSteps()
{
  // The flag picks the source: true reads the run's copy, false the main table.
  add(Id::AchievementReloadCopy, [](int) {
    achievements()->reloadData(true);
    return true;
  });
  add(Id::AchievementReloadMain, [](int) {
    achievements()->reloadData(false);
    return true;
  });
  // Two passes register four steps: on = true adds AchievementTempOn and AchievementReadOn, on =
  // false adds the two Off steps. The lambdas capture the flag by value because the loop variable
  // is gone when they run.
  for (const bool on : {true, false}) {
    add(on ? Id::AchievementTempOn : Id::AchievementTempOff, [on](int) {
      achievements()->setUseTempTable(on);
      return true;
    });
    add(on ? Id::AchievementReadOn : Id::AchievementReadOff, [on](int) {
      achievements()->setReadFromDatabase(on);
      return true;
    });
  }
  // A new run takes its copy; its descent is counted once its dungeon screen has come up.
  add(Id::AchievementCopyToTemp, [](int) {
    // The failure is logged and also returned, so it leaves a trace even if the caller ignores the
    // result.
    const bool copied = achievements()->copyMainToTempTable();
    if (!copied) cocos2d::log("achievements: the run's copy was not taken");
    return copied;
  });
  add(Id::AchievementSave, [](int) { return achievements()->saveChangedRows(); });
}

void addTaskSteps()
{
  // The notes tasks get one direction of each switch: on for the run copy, off for reading from
  // the database. The achievements above have both directions.
  add(Id::NotesTaskTempOn, [](int) {
    NotesTaskManager::getInstance()->setUseTempTable(true);
    return true;
  });
  add(Id::NotesTaskReadOff, [](int) {
    NotesTaskManager::getInstance()->setReadFromDatabase(false);
    return true;
  });
  add(Id::NotesTaskCopyToTemp, [](int) {
    const bool copied = NotesTaskManager::getInstance()->copyTableToTemp();
    if (!copied) cocos2d::log("tasks: the notes tasks' run copy was not taken");
    return copied;
  });
  add(Id::NewTaskLoad, [](int) { return NewTaskManager::getInstance()->load(); });
}

void addStorySteps()
{
  add(Id::DramaLoadCopy, [](int) {
    // The story is told to use the run copy before it loads from it, so later story calls work on
    // the same table the load read.
    story()->setUseTemp(true);
    story()->loadFromDatabase(true);
    return true;
  });
  add(Id::DramaLoadMain, [](int) {
    story()->loadFromDatabase(false);
    return true;
  });
  add(Id::DramaCopyToTemp, [](int) {
    const bool copied = copyToTemp(DramaManager::tableName());
    if (!copied) cocos2d::log("story: the run's copy was not taken");
    // The switch to the run copy happens even when the copy failed; the false result is the
    // caller's sign that the copy may not hold this run's rows.
    story()->setUseTemp(true);
    return copied;
  });
  // The manager's own result is passed on, so a failed story save shows up as a failed step.
  add(Id::DramaSave, [](int) { return story()->saveAll(); });
  add(Id::DramaLeaveRun, [](int) {
    StoryWiring::leaveRun(false);
    return true;
  });
  add(Id::CartoonLoadCopy, [](int) {
    comics()->loadFromDatabase(true);
    return true;
  });
  add(Id::CartoonLoadMain, [](int) {
    comics()->loadFromDatabase(false);
    return true;
  });
  // The comics are saved to their main table; the copy a resumed run reads is the one its start took.
  add(Id::CartoonCopyToTemp, [](int) {
    const bool copied = copyToTemp(CartoonManager::tableName());
    if (!copied) cocos2d::log("comics: the run's copy was not taken");
    return copied;
  });
  add(Id::CartoonSave, [](int) { return comics()->saveAll(); });
}

void addTownSteps()
{
  // Same pairing as for the achievements: the first pass adds ExploreSupplyReadOn, the second
  // ExploreSupplyReadOff.
  for (const bool on : {true, false}) {
    add(on ? Id::ExploreSupplyReadOn : Id::ExploreSupplyReadOff, [on](int) {
      ExploreSupplyManager::getInstance()->setReadFromDatabase(on);
      return true;
    });
  }
  // Its stored row, read at every arrival in the town: every change of it is written at once.
  add(Id::ExploreSupplyLoadRow, [](int) {
    ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
    // The row is read once the tables are known to exist; if making them fails, the read is
    // skipped and the step fails.
    return supply->createTables() && supply->loadSavedRow(1);
  });
  add(Id::LicenceLoad, [](int) {
    AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
    // initData comes before the saved row is read; the other way round it could overwrite what was
    // just loaded.
    licence->initData();
    return licence->loadSavedRow(1);
  });
  // A licence never read holds defaults, which must not overwrite the saved row.
  add(Id::LicenceSave, [](int) { return !LicenceWiring::isLoaded() || AdventureLicenseManager::getInstance()->save(); });
  add(Id::LicenceExtraLoad,
      [](int) { return AdventureLicenseExtraRewardManager::getInstance()->loadSavedRow(1); });
  add(Id::BanditLoad, [](int) { return OneArmBanditManager::getInstance()->loadFromTable(1); });
  add(Id::HomeLoad, [](int) {
    HomeManager::getInstance()->loadFromDatabase();
    return true;
  });
  add(Id::GhostLoad, [](int) {
    GhostVornManager* ghosts = GhostVornManager::getInstance();
    // Both loads run whatever the first one returns, but the step reports the result of loadState
    // alone.
    const bool loaded = ghosts->loadState(1);
    ghosts->loadFromDatabase();
    return loaded;
  });
  add(Id::RelicGameOverOff, [](int) {
    GhostRelicManager::getInstance()->setGameOverFlag(0);
    return true;
  });
}

void addStartUpSteps()
{
  add(Id::ShopUpgradeTables, [](int) { return VornShopManager::getInstance()->upgradeTables(); });
  add(Id::LevelRewardLoadConfig, [](int) {
    LevelRewardManager::getInstance()->loadConfigFromDatabase();
    return true;
  });
  // Success here is a result of 0; any other number makes the step report false, unlike the
  // neighbouring calls whose bool is passed straight on.
  add(Id::AchievementInsertRows, [](int) { return achievements()->insertMissingRows() == 0; });
  add(Id::PayUpgradeTables, [](int) {
    PayUtil::getInstance()->upgradePayTable();
    return true;
  });
  // ExploreSupplyLoadRow calls createTables again at each arrival in the town, so it has to accept
  // tables that exist already.
  add(Id::ExploreSupplyCreateTables, [](int) { return ExploreSupplyManager::getInstance()->createTables(); });
  // This step leaves the saved row unread; LicenceLoad reads it, after calling initData once more.
  add(Id::LicenceInitData, [](int) {
    AdventureLicenseManager::getInstance()->initData();
    return true;
  });
  add(Id::NewTaskEnsureTable, [](int) { return NewTaskManager::getInstance()->ensureTable(); });
  add(Id::BanditCreateTables, [](int) { return OneArmBanditManager::getInstance()->createTable(); });
  add(Id::HomeUpgradeTables, [](int) { return HomeManager::getInstance()->createAndUpgradeTable(); });
  add(Id::LicenceExtraUpgradeTable, [](int) { return AdventureLicenseExtraRewardManager::getInstance()->upgradeTable(); });
  add(Id::GhostCreateTables, [](int) { return GhostVornManager::getInstance()->createTable(); });
  add(Id::SongVenueEnsureTable, [](int) { return SongVenueManager::getInstance()->createTable(); });
}

}  // namespace

namespace RunStepsWiring {

void install()
{
  // No id is registered by two groups, so the order of these five calls does not matter.
  addAchievementSteps();
  addTaskSteps();
  addStorySteps();
  addTownSteps();
  addStartUpSteps();
}

}  // namespace RunStepsWiring

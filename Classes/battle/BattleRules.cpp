/*
 * Prepares the battle's save tables and moves skills between the working copies and the main
 * tables; each load follows the steps it depends on, and database failures are logged without
 * stopping the caller.
 */
#include "battle/BattleRules.h"

#include "battle/Skill.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"

#include "cocos2d/base/Log.h"
#include "data/DataController.h"
#include "state/GameController.h"

namespace BattleRules {

void createTables()
{
  // The first failing step skips the ones after it.
  const bool created = SkillManager::getInstance()->createTables() && DataController::excSqlVec(BuffData::getCreateTableSql()) &&
                       DataController::excSqlVec(Skill::getCreateTableSql());
  if (!created) {
    cocos2d::log("BattleRules: the battle tables could not be created");
  }
}

void setUpSaveData()
{
  SkillManager* skills = SkillManager::getInstance();
  createTables();
  VornBuffManager::getInstance()->loadFromTable();
  // The stored list may predate the suits worn now.
  VornBuffManager::getInstance()->refreshSuitBuffs();
  skills->setUseTempTable(false);
  skills->reloadForMode(GameController::getInstance()->getChooseVornMode(), false);
}


void leaveRun(int mode, bool finished)
{
  SkillManager* skills = SkillManager::getInstance();
  // The copy has to precede the reload below, which would otherwise read main tables that lack the
  // run's changes.
  if (finished && mode != 2 && !skills->copySkillTables(mode, true, false)) {
    cocos2d::log("BattleRules: the run's skills could not be kept");
  }
  skills->setUseTempTable(false);
  skills->reloadForMode(mode, false);
}

}  // namespace BattleRules

#pragma once

#include "GuideSteps.h"
#include "app/AppDelegate.h"
#include "battle/BattleRules.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

// The game's resource paths, its save database, its root and default tables and the battle tables
// every launch makes, as a screen test needs them before it opens the screen.
inline void openFreshGameTables()
{
  AppDelegate::setResourceSearchPaths();
  EXPECT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
  GameController::getInstance()->initRootTable();
  GameController::getInstance()->createDefaultTable();
  GameController::getInstance()->updateTable();
  // Loading the hero saves its skills and runes there.
  BattleRules::setUpSaveData();
  // The screens under test open no novice guide over themselves; the guide's own tests open it.
  test_support::markGuideStepsShown();
}

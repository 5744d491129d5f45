#pragma once

#include "GuideSteps.h"
#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

// The game's resource paths, its save database and its root and default tables, as a screen
// test needs them before it opens the screen.
inline void openFreshGameTables()
{
  AppDelegate::setResourceSearchPaths();
  EXPECT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
  GameController::getInstance()->initRootTable();
  GameController::getInstance()->createDefaultTable();
  GameController::getInstance()->updateTable();
  // The screens under test open no novice guide over themselves; the guide's own tests open it.
  test_support::markGuideStepsShown();
}

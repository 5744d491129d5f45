#pragma once

#include "data/DataController.h"

namespace test_support {

// Every novice guide step marked as already shown, as for a player past them: screens under test
// then open no guide over themselves.
inline void markGuideStepsShown(bool shown = true)
{
  for (int id = 1000001; id <= 1000085; ++id) DataController::setIsFinishGuide(id, shown);
}

}  // namespace test_support

#pragma once
// Fixture: one include the game shadows, one the engine does not have at all.
#include "area/Shared.h"
#include "rules/Rules.h"
#include "Local.h"

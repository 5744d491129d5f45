/*
 * Forwards DataController's shortcut accessors to the GameController singleton and stores nothing
 * itself. Each SHORTCUT row expands to one setter and one getter, built from the public name, the
 * setter's parameter type and the accessor name on the game state. The getter takes its return
 * type from the forwarded call through decltype, so a reference passes through as a reference,
 * without a copy.
 */
#include "data/DataController.h"

#include "state/GameController.h"

namespace {

// Looked up on each call rather than cached, so no forward depends on a pointer kept from earlier.
GameController* game()
{
  return GameController::getInstance();
}

} // namespace

// Shortcuts that forward to the game-state accessor of the column.
#define SHORTCUT(Name, Type, Accessor)                                          \
  void DataController::set##Name(Type value) { game()->set##Accessor(value); } \
  auto DataController::get##Name() -> decltype(game()->get##Accessor()) { return game()->get##Accessor(); }

// The first and third columns may differ: OneTimeGiftBagId is stored as OneTimePackagesId, and
// DailyDuplicateSwitch as UnlockDailyDuplicate. A wrong third column of the same type still
// compiles and reads another value.
SHORTCUT(AllPackagesId, const std::string&, AllPackagesId)
SHORTCUT(LifelongLimitedPackagesId, const std::string&, LifelongLimitedPackagesId)
SHORTCUT(OneTimeGiftBagId, const std::string&, OneTimePackagesId)
SHORTCUT(PurchasedNumber, const std::string&, PurchasedNumber)
SHORTCUT(SartosTaskID, const std::string&, SartosTaskId)
SHORTCUT(AmandaTaskID, const std::string&, AmandaTaskId)
SHORTCUT(LaotaipoTaskID, const std::string&, LaotaipoTaskId)
SHORTCUT(MerlinTaskID, const std::string&, MerlinTaskId)
SHORTCUT(CrackEventID, const std::string&, CrackEventId)
SHORTCUT(NewTaskString, const std::string&, NewTaskString)
SHORTCUT(IsKillBossIds, const std::string&, IsKillBossIds)
SHORTCUT(DailyDuplicateSwitch, bool, UnlockDailyDuplicate)
SHORTCUT(RefreshCrossDaysTime, long long, RefreshCrossDaysTime)
SHORTCUT(RefreshEveryWeekTime, long long, RefreshEveryWeekTime)
SHORTCUT(LimitedTime, long long, LimitedTime)
SHORTCUT(LifelongLimitedTime, long long, LifelongLimitedTime)
SHORTCUT(DailyDuplicateTime, long long, DailyDuplicateTime)
SHORTCUT(IsKillBoss, bool, IsKillBoss)
SHORTCUT(RunesSwitch, bool, UnlockRunes)
SHORTCUT(PetSwitch, bool, UnlockPet)
SHORTCUT(PetExploreSwitch, bool, UnlockPetExplore)
SHORTCUT(HomeSwitch, bool, UnlockHome)
SHORTCUT(CardSwitch, bool, UnlockCard)
SHORTCUT(TetrisSwitch, bool, UnlockTetris)
SHORTCUT(DailyDungeonStyleIndex, int, DailyDungeonStyleIndex)
SHORTCUT(EndlessDifficulty, int, EndlessDifficulty)
SHORTCUT(EndlessAchievementsDifficulty, int, EndlessAchievementsDifficulty)

long long DataController::getEndlessGoldTime() { return game()->getEndlessGoldTime(); }
// Written by hand like the getter above, because SHORTCUT would define a setter too.
long long DataController::getEndlessEquipmentTime() { return game()->getEndlessEquipmentTime(); }

SHORTCUT(IsFirstPayOne, bool, IsFirstPayOne)
SHORTCUT(IsFirstPayTwo, bool, IsFirstPayTwo)
SHORTCUT(IsFirstPayThree, bool, IsFirstPayThree)
SHORTCUT(IsFirstPayFour, bool, IsFirstPayFour)
SHORTCUT(IsFirstPayFive, bool, IsFirstPayFive)
SHORTCUT(IsFirstPaySix, bool, IsFirstPaySix)
#undef SHORTCUT

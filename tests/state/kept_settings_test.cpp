// Every user setting is on disk once it is set: a process killed right after setting them all
// leaves each one to the next launch.
#include "data/DataController.h"

#include "../support/KillChild.h"

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

namespace {

// A value other than the setting's default, by kind.
bool changedFlag(bool initial) { return !initial; }
int changedInt(int initial) { return initial + 7; }
float changedFloat(float initial) { return initial + 1.5f; }
std::string changedText(const char* initial) { return std::string(initial) + "-kept"; }
long long changedNumberStamp(long long initial) { return initial + 12345; }
long long changedTextStamp(const char*) { return 1500000000; }

// Sets one setting in a child that is killed right after; true when the child was killed.
bool setAndKill(const std::function<void()>& set)
{
  cocos2d::UserDefault::destroyInstance();
  return killWriterAfter(0, [&set](int readyFd) {
    set();
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(5);
    for (;;) pause();
  });
}

}  // namespace

TEST(KeptSettingsTest, EachSettingSetJustBeforeAKillIsReadAtTheNextLaunch)
{
  // Each alone, so that no other setting's write carries it to the disk.
#define USER_SETTING(kind, Name, key, defaultValue, flush)                                   \
  ASSERT_TRUE(setAndKill([] { DataController::set##Name(changed##kind(defaultValue)); })) << key; \
  cocos2d::UserDefault::destroyInstance();                                                   \
  EXPECT_EQ(DataController::get##Name(), changed##kind(defaultValue)) << key;
#include "data/UserSettings.def"
#undef USER_SETTING
  cocos2d::UserDefault::destroyInstance();
}

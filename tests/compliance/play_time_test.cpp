#include "ComplianceSupport.h"

#include "data/DataController.h"
#include "web/PlayTimeCheck.h"
#include "../support/FreshDataFolder.h"

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace compliance_test;

namespace {

class PlayTimeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  // One minute of frames, then the minute check.
  static bool playAMinute(PlayTimeCheck& check, float seconds = 60)
  {
    check.addCheckTime(seconds);
    return check.minuteCheck();
  }

  Recorder clock;
};

struct HourCase {
  const char* name;
  int day, hour, minute, second;
  bool outside;
};

const HourCase kHours[] = {
    {"friday_at_20_00_00", Friday, 20, 0, 0, false},
    {"saturday_at_20_30", Saturday, 20, 30, 0, false},
    {"sunday_at_20_59_59", Sunday, 20, 59, 59, false},
    {"friday_at_19_59_59", Friday, 19, 59, 59, true},
    {"saturday_at_21_00_00", Saturday, 21, 0, 0, true},
    {"thursday_at_20_30", Thursday, 20, 30, 0, true},
    {"monday_at_20_15", Monday, 20, 15, 0, true},
};

class PermittedHourTest : public PlayTimeTest, public ::testing::WithParamInterface<HourCase> {};

// A minor (12) is blocked by the minute check outside Friday to Sunday 20:00-20:59 only; an age
// not supplied yet (0) and an adult never are.
TEST_P(PermittedHourTest, TheMinuteCheckBlocksAMinorOnlyOutsideTheHour)
{
  const HourCase& c = GetParam();
  clock.now = at(c.day, c.hour, c.minute, c.second);
  EXPECT_EQ(PlayTimeCheck::isOutsideMinorPlayTime(PlayTimeCheck::localTime(clock.now)), c.outside);
  for (int age : {12, 17, 0, 18}) {
    clock.age = age;
    clock.shown.clear();
    PlayTimeCheck check(true, clock.hooks());
    const bool minor = age >= 1 && age <= 17;
    EXPECT_EQ(playAMinute(check), minor && c.outside) << "age " << age;
    EXPECT_EQ(check.isPlayTimeExceeded(), minor && c.outside) << "age " << age;
    EXPECT_EQ(clock.shown, minor && c.outside ? std::vector<std::string>{"blocking-lifted"} : std::vector<std::string>{})
        << "age " << age;
  }
}

INSTANTIATE_TEST_SUITE_P(Hours, PermittedHourTest, ::testing::ValuesIn(kHours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTimeTest, WholeSecondsOfEachMinuteAreCountedAndStored)
{
  PlayTimeCheck check(true, clock.hooks());
  for (int i = 0; i < 3; ++i) {
    (void)playAMinute(check, 60.7f);
  }
  EXPECT_EQ(check.getTodayPlaySeconds(), 180);
  EXPECT_EQ(DataController::getPlayGameTime(), 180);
  EXPECT_EQ(check.getSecondsSinceCheck(), 0);
}

// The stored day start: at or below 1400000000 it is unset and becomes now (the seconds go on
// counting); above, it is a day long past, so a new day begins at 0.
TEST_F(PlayTimeTest, TheDayStartAtTheUnsetEdge)
{
  for (long long stored : {0LL, 1400000000LL, 1400000001LL}) {
    DataController::setAntiAddictionTime(stored);
    DataController::setPlayGameTime(500);
    PlayTimeCheck check(true, clock.hooks());
    (void)playAMinute(check);
    EXPECT_EQ(check.getTodayPlaySeconds(), stored > 1400000000LL ? 0 : 560) << stored;
    EXPECT_EQ(DataController::getAntiAddictionTime(), clock.now) << stored;
  }
}

TEST_F(PlayTimeTest, LocalMidnightStartsANewDayAndAClockSetBackDoesNot)
{
  clock.age = 12;
  clock.now = at(Saturday, 23, 58);
  PlayTimeCheck check(true, clock.hooks());
  (void)playAMinute(check);
  (void)playAMinute(check);
  EXPECT_EQ(check.getTodayPlaySeconds(), 120);
  EXPECT_TRUE(check.isPlayTimeExceeded());

  clock.now = at(Saturday, 20, 10);  // set back: the same accounting day, inside the hour
  (void)playAMinute(check);
  EXPECT_EQ(check.getTodayPlaySeconds(), 180);
  EXPECT_TRUE(check.isPlayTimeExceeded()) << "only a new day clears it";

  clock.age = 0;
  clock.now = at(Sunday, 0, 0, 30);
  (void)playAMinute(check);
  EXPECT_EQ(check.getTodayPlaySeconds(), 0);
  EXPECT_FALSE(check.isPlayTimeExceeded());
  EXPECT_EQ(DataController::getAntiAddictionTime(), clock.now);
}

TEST_F(PlayTimeTest, ThePlaySecondsSurviveARelaunch)
{
  clock.now = at(Friday, 10, 0);
  {
    PlayTimeCheck first(true, clock.hooks());
    (void)playAMinute(first);
    (void)playAMinute(first);
  }
  cocos2d::UserDefault::destroyInstance();  // a new process reads the stored values
  clock.now = at(Friday, 18, 0);
  PlayTimeCheck sameDay(true, clock.hooks());
  EXPECT_EQ(sameDay.getTodayPlaySeconds(), 120);
  (void)playAMinute(sameDay);
  EXPECT_EQ(sameDay.getTodayPlaySeconds(), 180);

  cocos2d::UserDefault::destroyInstance();
  clock.now = at(Saturday, 9, 0);
  PlayTimeCheck nextDay(true, clock.hooks());
  (void)playAMinute(nextDay);
  EXPECT_EQ(nextDay.getTodayPlaySeconds(), 0);
}

TEST_F(PlayTimeTest, OtherLanguagesRunNoRuleAndStoreNothing)
{
  clock.age = 12;
  clock.now = at(Monday, 3, 0);
  PlayTimeCheck check(false, clock.hooks());
  check.addCheckTime(120);
  check.step(5);
  EXPECT_FALSE(check.minuteCheck());
  EXPECT_EQ(check.getSecondsSinceCheck(), 120) << "not reset";
  EXPECT_TRUE(clock.shown.empty());
  EXPECT_FALSE(check.isMinor());
  EXPECT_EQ(DataController::getAntiAddictionTime(), 0);
  EXPECT_EQ(DataController::getPlayGameTime(), 0);
}

// The tick: nothing in its first second; a minute's time runs the minute check first, and on the
// same tick a freshly exceeded time shows the play-time dialog.
TEST_F(PlayTimeTest, TheTickChecksEachMinuteAfterItsFirstSecond)
{
  clock.age = 12;
  PlayTimeCheck check(true, clock.hooks());
  check.addCheckTime(61);
  check.step(0.5f);
  EXPECT_TRUE(clock.shown.empty());
  check.step(0.5f);
  EXPECT_EQ(clock.shown, (std::vector<std::string>{"blocking-lifted", "game-time"}));
  EXPECT_EQ(check.getTodayPlaySeconds(), 61);
  clock.shown.clear();
  check.step(0.1f);
  EXPECT_EQ(clock.shown, std::vector<std::string>{"game-time"}) << "no minute check before 60 s more";
}

// Countdown notices in hour 20, each once per process, for any age below 18 once the first
// minute check copied it; none before that check, none while the play-time dialog is up.
TEST_F(PlayTimeTest, TheCountdownNoticesOfTheHour)
{
  clock.now = at(Thursday, 20, 50);
  PlayTimeCheck check(true, clock.hooks());
  check.step(1);
  EXPECT_TRUE(clock.shown.empty()) << "age 18 until the first minute check";
  (void)playAMinute(check);
  check.step(0.1f);
  EXPECT_EQ(clock.shown, std::vector<std::string>{"exit:15"});
  check.step(0.1f);
  clock.now = at(Thursday, 20, 56);
  check.step(0.1f);
  check.step(0.1f);
  EXPECT_EQ(clock.shown, (std::vector<std::string>{"exit:15", "exit:5"}));
  EXPECT_EQ(check.getExitNoticeStage(), 3);

  Recorder early;
  early.now = at(Friday, 20, 31);
  PlayTimeCheck second(true, early.hooks());
  (void)playAMinute(second);
  second.step(1);
  early.gameTimeShown = true;
  early.now = at(Friday, 20, 47);
  second.step(0.1f);
  EXPECT_EQ(early.shown, std::vector<std::string>{"exit:30"});
  EXPECT_TRUE(second.isMinor());
}

// The first notice a player sees on entering at each minute of the evening: above 1800, 2700
// and 3300 seconds into hour 20 (whole minutes only).
TEST_F(PlayTimeTest, TheFirstCountdownNoticeByTheMinuteOfEntry)
{
  const std::pair<int, std::vector<std::string>> minutes[] = {
      {30, {}}, {31, {"exit:30"}}, {45, {"exit:30"}}, {46, {"exit:15"}}, {55, {"exit:15"}}, {56, {"exit:5"}}};
  for (const auto& [minute, expected] : minutes) {
    Recorder entry;
    entry.now = at(Monday, 20, minute, 59);
    PlayTimeCheck check(true, entry.hooks());
    (void)playAMinute(check);
    check.step(1);
    EXPECT_EQ(entry.shown, expected) << "20:" << minute;
  }
  Recorder before;
  before.now = at(Monday, 19, 59, 59);
  PlayTimeCheck check(true, before.hooks());
  (void)playAMinute(check);
  check.step(1);
  EXPECT_TRUE(before.shown.empty());
}

}  // namespace

// UTC calendar tests and the typed user settings.
#include "StateTestSupport.h"

#include "ui/MyUtil.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/String.h"
#include "cocos2d/io/UserDefault.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace statetest;

namespace {

// Checks the day, week and short-wait arithmetic on fixed UTC stamps, then the settings that
// DataController keeps in UserDefault. The calendar tests pass in both times, so the real clock
// has no part in them. The settings tests share one process-wide store, which holds values in
// memory and in a file. To tell the two apart, they destroy the instance and read again, so that a
// value can only come from the file.
constexpr long long kSunday = 1704585600;  // 2024-01-07 00:00:00 UTC
constexpr long long kDay = 86400;
constexpr long long kWednesday10 = kSunday + 3 * kDay;  // 2024-01-10 00:00:00 UTC

// The day must be a midnight stamp, since the time is simply added: Wednesday at 12:00 is
// 1704844800 + 43200 = 1704888000.
long long at(long long day, int hour, int minute, int second = 0)
{
  return day + hour * 3600 + minute * 60 + second;
}

TEST(Calendar, NewDayIsALaterUtcDay)
{
  // One second is enough when it crosses midnight, while 86399 seconds within one day are not. The
  // last case goes back a day: a different date that lies earlier is no new day.
  const struct {
    long long earlier, later;
    bool expected;
  } cases[] = {
      {kSunday - 1, kSunday, true},
      {kSunday, at(kSunday, 23, 59, 59), false},
      {1704024000, 1704067200, true},  // 31 December 2023 noon, 1 January 2024
      {kSunday + kDay, kSunday, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DataController::isAfterOneDayCross12PM(c.earlier, c.later), c.expected) << c.earlier << " " << c.later;
  }
}

TEST(Calendar, WeekEndsOnSaturdayLastSecond)
{
  // A week has 604800 seconds, and the count runs to its last second, not to the next Sunday: from
  // Wednesday noon, 302400 seconds in, 604799 - 302400 = 302399 remain.
  EXPECT_EQ(DataController::getTimeFromNextWeek(kSunday), 604799);
  EXPECT_EQ(DataController::getTimeFromNextWeek(kSunday + 604799), 0);
  EXPECT_EQ(DataController::getTimeFromNextWeek(at(kWednesday10, 12, 0)), 302399);

  EXPECT_FALSE(DataController::notInTheSameWeek(kSunday, kSunday + 604798));
  // Saturday 23:59:59, where the time left reaches 0, already counts as the next week; one second
  // earlier does not.
  EXPECT_TRUE(DataController::notInTheSameWeek(kSunday, kSunday + 604799));
  EXPECT_TRUE(DataController::notInTheSameWeek(at(kSunday + 6 * kDay, 23, 0), kSunday + 7 * kDay));
}

TEST(Calendar, MinutesLeftOfShortWaits)
{
  EXPECT_EQ(DataController::getAfterSave5Minute(at(kWednesday10, 10, 0, 30), at(kWednesday10, 10, 2, 10)), 3);
  EXPECT_EQ(DataController::getAfterSave5Minute(at(kWednesday10, 10, 0), at(kWednesday10, 10, 5)), 0);
  // A clock that stands ten minutes before the save leaves the full five minutes.
  EXPECT_EQ(DataController::getAfterSave5Minute(at(kWednesday10, 10, 0), at(kWednesday10, 9, 50)), 5);
  EXPECT_EQ(DataController::getAfterSave5Minute(at(kWednesday10 + kDay, 8, 30), at(kWednesday10, 8, 20)), 15);
  // The wait carries over midnight: 40 of 60 minutes are gone.
  EXPECT_EQ(DataController::getAfterSaveOneHour(at(kWednesday10, 23, 30), at(kWednesday10 + kDay, 0, 10)), 20);
  // The limit itself counts as passed: 2 x 3600 = 7200 seconds is enough, 7199 is not.
  EXPECT_TRUE(DataController::isAfterXHour(kSunday, kSunday + 7200, 2));
  EXPECT_FALSE(DataController::isAfterXHour(kSunday, kSunday + 7199, 2));
}

// The inherited SetUp drops the store and deletes its file, so a test sees defaults until it sets
// something itself.
class Settings : public SaveTest {};

TEST_F(Settings, EmptyStoreGivesTheDefaults)
{
  // Taken before the getter runs, because an unset device stamp must read as no earlier than this
  // moment.
  const long long before = MyUtil::getCurrentTimeLong();
  EXPECT_EQ(DataController::getNetworkTime(), 1400000000);
  EXPECT_GE(DataController::getNetworkLocalTime(), before);
  EXPECT_EQ(DataController::getTetrisFilterRareType(), 7);
  EXPECT_EQ(DataController::getTetrisFilterColorType(), 5);
  EXPECT_EQ(DataController::getFashionFilterRare(), "1;1;1");
  EXPECT_TRUE(DataController::getIsFirstPlayGame());
  EXPECT_FALSE(DataController::getIsCrash());
  EXPECT_FALSE(DataController::getIsFinishGuide(1000042));
}

TEST_F(Settings, ServerTimeAlsoStampsTheDeviceClock)
{
  // An old stamp goes in first, so the check below fails if setting the server time leaves it at
  // 5. It also needs a device clock past 1700000000, in November 2023.
  DataController::setNetworkLocalTime(5);
  DataController::setNetWorkTime(1700000000);
  EXPECT_EQ(DataController::getNetworkTime(), 1700000000);
  EXPECT_GE(DataController::getNetworkLocalTime(), 1700000000) << "the device clock of the store";
}

TEST_F(Settings, StampsAndIdKeysRoundTrip)
{
  // Stamps are kept as text: one that is no number reads as 0, and a negative one keeps its sign.
  cocos2d::UserDefault::getInstance()->setStringForKey("KEY_ONLINE_ANNOUNCEMENT_TIME", "abc");
  EXPECT_EQ(DataController::getOnlineAnnouncementTime(), 0);
  DataController::setOnlineAnnouncementTime(-12);
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("KEY_ONLINE_ANNOUNCEMENT_TIME"), "-12");

  // Larger than 32 bits can hold (4294967295), so a narrowed stamp would not come back equal.
  DataController::setLastSaveTime(9876543210LL);
  EXPECT_EQ(DataController::getLastSaveTime(), 9876543210LL);
  DataController::setTownsEventTime(1234);
  EXPECT_EQ(DataController::getLastSaveTime(), 9876543210LL) << "the town events keep their own stamp";

  // The id in decimal digits is the whole key, with no prefix.
  DataController::setIsFinishGuide(1000041, true);
  EXPECT_TRUE(cocos2d::UserDefault::getInstance()->getBoolForKey("1000041"));

  // Flushed settings survive a restart of the store.
  cocos2d::UserDefault::destroyInstance();
  EXPECT_TRUE(DataController::getIsFinishGuide(1000041));
  EXPECT_EQ(DataController::getLastSaveTime(), 9876543210LL);
}

// A game killed right after a setting changed keeps it, whether or not its setter flushes: the
// settings the store writes later on its own, an id-keyed flag and a key written by a feature.
TEST_F(Settings, EverySettingIsOnDiskWhenTheGameIsKilled)
{
  // Both start as the opposite of what the child sets, so reading false afterwards proves that the
  // child's write arrived.
  DataController::setNeedShowBlackText(true);
  DataController::setIsFirstPlayGame(true);
  const pid_t child = fork();
  if (child == 0) {
    DataController::setNeedShowBlackText(false);
    DataController::setIsFirstPlayGame(false);
    DataController::setAgreeAgreement(true);
    DataController::setIsPlayingBossBGM(true);
    DataController::setRaceCurrentHour(13.5f);
    DataController::setMoreGameInNetwork(true);
    DataController::setIsFinishGuide(1000007, true);
    cocos2d::UserDefault::getInstance()->setStringForKey("KEY_FEATURE_OWN", "kept");
    _exit(0);  // as killed: no destructor, no flush
  }
  int status = 0;
  // The file may be read only once the child has ended, and status 0 shows that it got through all
  // its setters.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Memory is not shared after the fork, so this instance still holds the values from before it.
  cocos2d::UserDefault::destroyInstance();
  // The parent's own instance is dropped without writing: what the next launch reads is the file.
  EXPECT_FALSE(DataController::getNeedShowBlackText());
  EXPECT_FALSE(DataController::getIsFirstPlayGame());
  EXPECT_TRUE(DataController::getAgreeAgreement());
  EXPECT_TRUE(DataController::getIsPlayingBossBGM());
  EXPECT_FLOAT_EQ(DataController::getRaceCurrentHour(), 13.5f);
  EXPECT_TRUE(DataController::getMoreGameInNetwork());
  EXPECT_TRUE(DataController::getIsFinishGuide(1000007));
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("KEY_FEATURE_OWN"), "kept");
}

TEST_F(Settings, MoreGamesListLivesInTheWritableFolder)
{
  EXPECT_EQ(DataController::getMoreGameData(), nullptr);
  auto* list = cocos2d::__Dictionary::create();
  list->setObject(cocos2d::__String::create("https://example.org/a.png"), "picname");
  DataController::saveMoreGameData(list);
  auto* loaded = DataController::getMoreGameData();
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->valueForKey("picname")->getCString(), "https://example.org/a.png");
  // create() hands out autoreleased objects and no frame loop runs here to free them; neither
  // dictionary may be used after this.
  cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace

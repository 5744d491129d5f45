#include "DungeonTestSupport.h"

#include "actors/Hero.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/WeatherSystemManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

namespace {

// Counts the weather announcements while alive.
class ChangeCounter {
 public:
  ChangeCounter()
  {
    listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        WeatherSystemManager::kChangeEvent, [this](cocos2d::EventCustom*) { ++count; });
  }
  ~ChangeCounter() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
  int count = 0;

 private:
  cocos2d::EventListenerCustom* listener = nullptr;
};

WeatherSystemManager* startAt(float hour)
{
  DataController::setRaceCurrentHour(hour);
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  weather->reload();
  return weather;
}

}  // namespace

TEST(WeatherCycle, FirstTickTakesTheWeatherOfTheStoredHour)
{
  cocos2d::testing::TestDriver driver;
  struct Case {
    float hour;
    int weather;
    bool night;
    int changes;
  };
  // weather = int(hour / 600) + 1; 5 and 6 are night; weather 1 is the start value, so no change.
  const Case cases[] = {{0, 1, false, 0}, {599, 1, false, 0}, {600, 2, false, 1}, {2999, 5, true, 1}, {3300, 6, true, 1}};
  for (const Case& c : cases) {
    WeatherSystemManager* weather = startAt(c.hour);
    ChangeCounter changes;
    weather->updateTime(0.1f);
    EXPECT_EQ(weather->getWeather(), c.weather) << c.hour;
    EXPECT_EQ(weather->isNight(), c.night) << c.hour;
    EXPECT_EQ(changes.count, c.changes) << c.hour;
    if (c.changes > 0) {
      EXPECT_FLOAT_EQ(DataController::getRaceCurrentHour(), c.hour + 0.1f) << "a change of weather saves the hour";
    }
  }
}

TEST(WeatherCycle, WrapsAroundAndSavesOnlyOnChangesAndEveryMinute)
{
  cocos2d::testing::TestDriver driver;
  WeatherSystemManager* weather = startAt(3599.9f);
  ChangeCounter changes;
  weather->updateTime(0.2f);  // w would be 7: nothing; the wrap sets weather 1
  EXPECT_EQ(weather->getWeather(), 1);
  EXPECT_FLOAT_EQ(weather->getCurrentHour(), 0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_FLOAT_EQ(DataController::getRaceCurrentHour(), 0);

  // 59 seconds of ticks write nothing; the 61st second writes the hour.
  for (int i = 0; i < 59; ++i) {
    weather->updateTime(1.0f);
  }
  EXPECT_FLOAT_EQ(DataController::getRaceCurrentHour(), 0);
  weather->updateTime(1.0f);
  weather->updateTime(1.0f);
  EXPECT_FLOAT_EQ(DataController::getRaceCurrentHour(), 61);

  // A restart resumes from the saved hour: the cycle goes back at most a minute.
  weather->updateTime(30.0f);
  WeatherSystemManager* restarted = startAt(DataController::getRaceCurrentHour());
  EXPECT_FLOAT_EQ(restarted->getCurrentHour(), 61);
}

// The hero's second check runs once per second of ticks (after more than a second has gathered),
// and never while no hero is on the floor.
TEST(WeatherCycle, TheHeroCheckRunsOncePerSecondAndOnlyWithAHero)
{
  cocos2d::testing::TestDriver driver;
  dungeontest::readyHero();
  WeatherSystemManager* weather = startAt(10);
  int checks = 0;
  GameLogic* logic = GameLogic::getInstance();
  logic->setHero(Hero::create());
  weather->setSecondHook([&checks] { ++checks; });
  for (int i = 0; i < 8; ++i) weather->updateTime(0.125f);
  EXPECT_EQ(checks, 0) << "one second gathered is not more than one";
  weather->updateTime(0.125f);
  EXPECT_EQ(checks, 1);
  for (int i = 0; i < 20; ++i) weather->updateTime(0.25f);
  EXPECT_EQ(checks, 5) << "every fifth quarter second";
  logic->removeHero();
  for (int i = 0; i < 10; ++i) weather->updateTime(0.5f);
  EXPECT_EQ(checks, 5) << "no hero, no check";
  weather->setSecondHook(nullptr);
  dungeontest::dropHero();
}

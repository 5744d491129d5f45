#include "ComplianceScene.h"
#include "ComplianceSupport.h"

#include "app/GlobalSchedule.h"
#include "app/HealthNotices.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "web/IdentityBindingLayer.h"
#include "../support/FreshDataFolder.h"

USING_NS_CC;
using namespace compliance_test;

namespace {

class GlobalScheduleTest : public ComplianceScene {
 protected:
  explicit GlobalScheduleTest(const char* language = "zh") : ComplianceScene(language) {}
  void SetUp() override
  {
    ComplianceScene::SetUp();
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    GlobalSchedule::destroyForTests();
    GlobalSchedule::setClock([this] { return now; });
  }
  void TearDown() override
  {
    GlobalSchedule::destroyForTests();
    GlobalSchedule::setClock(nullptr);
    HealthNotices::destroyInstance();
    ComplianceScene::TearDown();
  }
  Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
  bool ticking() { return GlobalSchedule::getInstance() && !scheduler()->isTargetPaused(GlobalSchedule::getInstance()); }

  long long now = at(Thursday, 15, 0);
};

// One entry for the whole process: a second creation registers nothing and keeps the first.
TEST_F(GlobalScheduleTest, OneSchedulerEntryTicksForTheProcess)
{
  GlobalSchedule* first = GlobalSchedule::create(0, -1);
  GlobalSchedule* second = GlobalSchedule::create(0, -1);
  EXPECT_EQ(GlobalSchedule::getInstance(), first);
  EXPECT_TRUE(scheduler()->isScheduled(CC_SCHEDULE_SELECTOR(GlobalSchedule::update), first));
  EXPECT_FALSE(scheduler()->isScheduled(CC_SCHEDULE_SELECTOR(GlobalSchedule::update), second));
  second->release();
  // A first frame that starts the timer, then 61 one-second ticks: one minute check.
  driver.step(62, 1.0f);
  EXPECT_EQ(DataController::getPlayGameTime(), 60);
  EXPECT_EQ(DataController::getAntiAddictionTime(), now);
}

TEST_F(GlobalScheduleTest, TheStartGateRefusesAMinorAtAnyHour)
{
  PlayerCard::getInstance()->setAge(12);
  now = at(Saturday, 20, 15);  // inside the permitted hour, and still refused at start
  EXPECT_FALSE(GlobalSchedule::runStartGate());
  EXPECT_NE(driver.findNode(GlobalSchedule::kBlockingName), nullptr);
  EXPECT_FALSE(ticking());
  tap("ConfirmButton");
  EXPECT_EQ(ended, 1) << "confirming the notice ends the game";

  for (int age : {0, 18, 30}) {
    PlayerCard::getInstance()->setAge(age);
    EXPECT_TRUE(GlobalSchedule::runStartGate()) << age;
    EXPECT_TRUE(ticking()) << age;
  }
}

// The day's play over for a player whose age has gone: with a player id the binding form opens
// and a successful binding lets the next start through; without one the play-time dialog.
TEST_F(GlobalScheduleTest, AnOverDayWithoutAnAgeAsksForTheIdentity)
{
  PlayerCard::getInstance()->setAge(15);
  ASSERT_NE(GlobalSchedule::create(0, -1), nullptr);
  (void)GlobalSchedule::getInstance()->uupdateAntiAddiction();
  ASSERT_TRUE(GlobalSchedule::getInstance()->check().isPlayTimeExceeded());
  PlayerCard::getInstance()->setAge(0);
  DataController::setWebUserID("");
  EXPECT_FALSE(GlobalSchedule::runStartGate());
  EXPECT_NE(driver.findNode("GameTimeOver"), nullptr);
  EXPECT_EQ(driver.findNode("IdentityBinding"), nullptr);

  DataController::setWebUserID("5");
  EXPECT_FALSE(GlobalSchedule::runStartGate());
  driver.step();
  ASSERT_NE(driver.findNode("IdentityBinding"), nullptr);
  EXPECT_FALSE(ticking());
}

// The town's first arrival of a launch tells a minor the minutes left before 21:00 by the device
// clock; an adult, or a later arrival, sees nothing.
TEST_F(GlobalScheduleTest, TheTownTellsAMinorTheMinutesLeftTonightOncePerLaunch)
{
  const auto paperText = [this]() -> std::string {
    Node* paper = driver.findNode(HealthNotices::kPaperName);
    auto* label = paper ? dynamic_cast<Label*>(paper->getChildByName("PaperText")) : nullptr;
    return label ? label->getString() : std::string();
  };
  const struct {
    int age;
    int hour;
    int minute;
    const char* minutes;  // empty: no note
  } cases[] = {{0, 20, 47, "13"}, {0, 20, 0, "60"}, {0, 19, 59, "0"}, {18, 20, 47, ""}};
  for (const auto& c : cases) {
    GlobalSchedule::destroyForTests();
    HealthNotices::destroyInstance();
    if (Node* paper = driver.findNode(HealthNotices::kPaperName)) paper->removeFromParent();
    PlayerCard::getInstance()->setAge(c.age);
    now = at(Thursday, c.hour, c.minute);
    ASSERT_TRUE(GlobalSchedule::runStartGate()) << c.age;
    HealthNotices::getInstance()->showFirstAATips();
    if (*c.minutes == 0) {
      EXPECT_EQ(driver.findNode(HealthNotices::kPaperName), nullptr) << c.age;
      continue;
    }
    EXPECT_NE(paperText().find(std::string("剩余") + c.minutes + "分钟"), std::string::npos)
        << c.hour << ":" << c.minute << " " << paperText();
    driver.findNode(HealthNotices::kPaperName)->removeFromParent();
    HealthNotices::getInstance()->showFirstAATips();
    EXPECT_EQ(driver.findNode(HealthNotices::kPaperName), nullptr) << "once per launch";
  }
}

// The first start makes the schedule: its tick waits 3 s when an age is known (or the rules are
// off), and starts at once for a player without one.
TEST_F(GlobalScheduleTest, TheFirstStartDelaysTheTickOnlyWhenAnAgeIsKnown)
{
  const struct {
    const char* language;
    int age;
    bool delayed;
  } cases[] = {{"zh", 18, true}, {"zh", 0, false}, {"en", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " age " + std::to_string(c.age));
    setenv("VORN_LANGUAGE", c.language, 1);
    GameController::destroyInstance();
    GlobalSchedule::destroyForTests();
    PlayerCard::getInstance()->setAge(c.age);
    ASSERT_TRUE(GlobalSchedule::runStartGate());
    PlayTimeCheck& check = GlobalSchedule::getInstance()->check();
    const float before = check.getSecondsSinceCheck();
    driver.step(1, 0.5f);  // the frame that starts the timer
    driver.step(5, 0.5f);  // 2.5 s: still inside a 3 s delay
    EXPECT_EQ(check.getSecondsSinceCheck() > before, !c.delayed);
    driver.step(3, 0.5f);  // 4 s
    EXPECT_GT(check.getSecondsSinceCheck(), before);
  }
  setenv("VORN_LANGUAGE", "zh", 1);
  GameController::destroyInstance();
}

// The play-time rules are those of the language the game state was made in, whatever the language
// reads at the press.
TEST_F(GlobalScheduleTest, ThePlayTimeRulesKeepTheLanguageOfTheGameState)
{
  PlayerCard::getInstance()->setAge(12);
  ASSERT_TRUE(GameController::getInstance()->getIsChinese());
  setenv("VORN_LANGUAGE", "en", 1);
  EXPECT_FALSE(GlobalSchedule::runStartGate()) << "a minor is refused under the rules made in Chinese";
  EXPECT_TRUE(GlobalSchedule::isMinor());

  GlobalSchedule::destroyForTests();
  GameController::destroyInstance();
  ASSERT_FALSE(GameController::getInstance()->getIsChinese());
  setenv("VORN_LANGUAGE", "zh", 1);
  EXPECT_TRUE(GlobalSchedule::runStartGate()) << "no rules for a game state made in English";
  EXPECT_FALSE(GlobalSchedule::isMinor());
  GameController::destroyInstance();
}

class EnglishScheduleTest : public GlobalScheduleTest {
 protected:
  EnglishScheduleTest() : GlobalScheduleTest("en") {}
};

TEST_F(EnglishScheduleTest, OtherLanguagesStartAMinorAndStoreNothing)
{
  PlayerCard::getInstance()->setAge(12);
  EXPECT_TRUE(GlobalSchedule::runStartGate());
  EXPECT_TRUE(ticking());
  driver.step(61, 1.0f);
  EXPECT_EQ(driver.findNode(GlobalSchedule::kBlockingName), nullptr);
  EXPECT_EQ(DataController::getAntiAddictionTime(), 0);
  EXPECT_FALSE(GlobalSchedule::isMinor());
}

// The weather cycle moves with the one tick in any language, and stands while the tick is paused.
TEST_F(EnglishScheduleTest, TheTickDrivesTheWeatherInEveryLanguage)
{
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  DataController::setRaceCurrentHour(100);
  weather->reload();
  ASSERT_NE(GlobalSchedule::create(0, -1), nullptr);
  driver.step(62, 1.0f);  // a first frame that starts the timer, then 61 one-second ticks
  EXPECT_FLOAT_EQ(weather->getCurrentHour(), 100 + 61);
  GlobalSchedule::pauseGlobal();
  driver.step(5, 1.0f);
  EXPECT_FLOAT_EQ(weather->getCurrentHour(), 100 + 61);
}

}  // namespace

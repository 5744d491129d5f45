// The rules of the mode screens: which endless stages are open in both lists, what a stage button
// shows and starts, the countdown text, and which difficulties the difficulty select covers.
#include "modes/EndlessRules.h"
#include "modes/SelectModeLayer.h"

#include <gtest/gtest.h>

TEST(EndlessRulesTest, OpenStagesOfBothListsFollowTheDifficultiesAndTheBestStage)
{
  struct Normal {
    int unlocked, floor, open;
  };
  // Every passed difficulty opens 10 stages, every 10 floors of the current one another.
  const Normal normal[] = {{1, 0, 0},  {1, 9, 0},   {1, 10, 1},  {1, 57, 5},  {2, 0, 10},
                           {3, 9, 20}, {3, 99, 29}, {4, 100, 40}, {4, 95, 39}, {5, 300, 40}};
  for (const Normal& c : normal) {
    EXPECT_EQ(EndlessRules::openNormalStages(c.unlocked, c.floor), c.open) << c.unlocked << "/" << c.floor;
  }
  struct Hard {
    int best, open;
    bool listOpen;
  };
  // Stages 41 to best + 1, once stage 40 is the best; at most all 40.
  const Hard hard[] = {{0, 0, false}, {39, 0, false}, {40, 1, true}, {41, 2, true},
                       {60, 21, true}, {79, 40, true}, {80, 40, true}};
  for (const Hard& c : hard) {
    EXPECT_EQ(EndlessRules::openHardStages(c.best), c.open) << c.best;
    EXPECT_EQ(EndlessRules::hardListOpen(c.best), c.listOpen) << c.best;
  }
}

TEST(EndlessRulesTest, StageButtonsShowTheirNumberWithinTheListAndStartTheirStage)
{
  struct Case {
    int stage, shown, started;
  };
  const Case cases[] = {{1, 1, 1}, {40, 40, 40}, {41, 1, 41}, {79, 39, 79}, {80, 40, 80}, {95, 40, 80}};
  for (const Case& c : cases) {
    EXPECT_EQ(EndlessRules::shownNumber(c.stage), c.shown) << c.stage;
    EXPECT_EQ(EndlessRules::startedStage(c.stage), c.started) << c.stage;
  }
}

TEST(EndlessRulesTest, TimedWindowsCountDownThreeHoursAsHoursMinutesAndSeconds)
{
  EXPECT_EQ(EndlessRules::secondsLeft(1000, 1000), 3 * 3600);
  EXPECT_EQ(EndlessRules::secondsLeft(1000, 1000 + 3 * 3600), 0);
  EXPECT_EQ(EndlessRules::timeString(5), "00:00:05");
  EXPECT_EQ(EndlessRules::timeString(0), "00:00:00");
  EXPECT_EQ(EndlessRules::timeString(3 * 3600 - 1), "02:59:59");
  EXPECT_EQ(EndlessRules::timeString(1 * 3600 + 2 * 60 + 5), "01:02:05");
}

TEST(SelectModeRulesTest, LockedDifficultiesAreCoveredAndOnlyOpenOnesTappable)
{
  struct Case {
    int mode, unlocked, normalUnlocked, normalFinished;
    const char* covered;   // one character per entry 1..count: 'x' covered
    const char* tappable;  // 'y' tappable
  };
  const Case cases[] = {
      {1, 1, 1, 1, ".xxx", "y..."},
      {1, 2, 2, 1, "..xx", "yy.."},
      {1, 3, 3, 2, "...x", "yyy."},
      {1, 4, 4, 3, "....", "yyyy"},
      // The dream's nightmare: covered until the normal descent's third difficulty is finished,
      // but always tappable (the tap itself is refused while it is not finished).
      {2, 1, 4, 1, ".x", "yy"},
      {2, 1, 4, 3, "..", "yy"},
      {2, 2, 4, 1, "..", "yy"},
  };
  for (const Case& c : cases) {
    const SelectModeLayer::Entries entries =
        SelectModeLayer::entriesOf(c.mode, c.unlocked, c.normalUnlocked, c.normalFinished);
    std::string covered, tappable;
    for (int k = 1; k <= entries.count; ++k) {
      covered += entries.covered[static_cast<size_t>(k)] ? 'x' : '.';
      tappable += entries.tappable[static_cast<size_t>(k)] ? 'y' : '.';
    }
    EXPECT_EQ(covered, c.covered) << "mode " << c.mode << " unlocked " << c.unlocked;
    EXPECT_EQ(tappable, c.tappable) << "mode " << c.mode << " unlocked " << c.unlocked;
  }
  EXPECT_EQ(SelectModeLayer::shownModeOf(3), 1);
  EXPECT_EQ(SelectModeLayer::shownModeOf(4), 1);
  EXPECT_EQ(SelectModeLayer::shownModeOf(2), 2);
}

// The town's rules that need no screen: the ring's turns, the sky's phases, the task arrow, the
// arrival steps and the unlock awards.
#include "quests/MailBoxCell.h"
#include "town/TownArrival.h"
#include "town/TownGuidepost.h"
#include "town/TownRing.h"
#include "town/TownSky.h"
#include "town/TownsMissionLayer.h"
#include "town/TownsNPCManager.h"
#include "web/WebRequestController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFrame = 1.0f / 60;

// A drag of dx points taking the given seconds, then the release.
int dragAndRelease(TownRing& ring, float dx, float seconds, bool dream = false)
{
  EXPECT_TRUE(ring.beginTouch(100));
  for (float t = 0; t < seconds; t += kFrame) ring.tickTouch(kFrame);
  ring.moveTouch(100 + dx);
  return ring.releaseIndex(dream);
}

void settle(TownRing& ring, int frames = 600)
{
  for (int i = 0; i < frames && ring.stepSpring(kFrame); ++i) {
  }
}

}  // namespace

TEST(TownRingTest, ASlowShortDragSpringsBackWithTheFramesTheSpringRuleGives)
{
  TownRing ring;
  // 200 points x 0.09375 = 18.75 degrees, released after the flick window.
  const int next = dragAndRelease(ring, 200, 0.3f);
  EXPECT_FLOAT_EQ(ring.rotation(), 18.75f);
  EXPECT_EQ(next, 0);
  EXPECT_FALSE(ring.turnTo(next)) << "the same building";
  EXPECT_FLOAT_EQ(ring.target(), 0);
  // Frame 1: v = (0 - 18.75) x 5 = -93.75, r = 18.75 - 93.75 / 60.
  ring.stepSpring(kFrame);
  EXPECT_NEAR(ring.rotation(), 17.1875f, 1e-4);
  // Frame 2: v = -93.75 + 32.8125 (damping 0.35) - 85.9375 (force 5 x 17.1875) = -146.875.
  ring.stepSpring(kFrame);
  EXPECT_NEAR(ring.rotation(), 17.1875f - 146.875f / 60, 1e-4);
  settle(ring);
  EXPECT_FALSE(ring.springing());
  EXPECT_TRUE(ring.settled());
  EXPECT_FLOAT_EQ(ring.rotation(), 0);
  EXPECT_EQ(ring.index(), 0);
}

TEST(TownRingTest, ReleasesPickTheNearestBuildingOrTheFlickNeighbour)
{
  struct Case {
    float startRotation;
    int startIndex;
    float dx;
    float seconds;
    bool dream;
    int expected;
  };
  const Case cases[] = {
      // Past half a step (40 degrees left, 426.7 points) the next building faces the player.
      {0, 0, -426.7f, 0.5f, false, 1},
      // 25 degrees left stays.
      {0, 0, -266.7f, 0.5f, false, 0},
      // A quick flick of 11.25 degrees moves exactly one building, either way.
      {0, 0, 120, 0.1f, false, 5},
      {0, 0, -120, 0.1f, false, 1},
      // A quick move under 10 degrees is no flick.
      {0, 0, -100, 0.1f, false, 0},
      // From building 3 (rotation -180), 35 degrees right: building 2.
      {-180, 3, 373.4f, 0.5f, false, 2},
      // The dream mode always turns to the gate.
      {0, 0, -426.7f, 0.5f, true, 0},
      // On a positive rotation a leftward release rounds (360 - r + 30) / 60 down: 330.5 stays at 0.
      {332, 0, -16, 0.5f, false, 0},
  };
  for (const Case& c : cases) {
    TownRing ring;
    ring.setIndex(c.startIndex);
    ring.setRotation(c.startRotation);
    EXPECT_EQ(dragAndRelease(ring, c.dx, c.seconds, c.dream), c.expected) << c.dx << " after " << c.seconds;
  }
}

TEST(TownRingTest, TurnsThroughTheGateTargetAFullTurnAndSettleAtZero)
{
  // From building 5 on a negative rotation, a flick toward building 0.
  TownRing fromFive;
  fromFive.setIndex(5);
  EXPECT_FLOAT_EQ(fromFive.rotation(), -300);
  const int next = dragAndRelease(fromFive, -120, 0.1f);
  EXPECT_EQ(next, 0);
  EXPECT_TRUE(fromFive.turnTo(next));
  EXPECT_FLOAT_EQ(fromFive.target(), -360);
  settle(fromFive);
  EXPECT_FLOAT_EQ(fromFive.rotation(), 0);
  EXPECT_FLOAT_EQ(fromFive.target(), 0);

  // From building 1 on a positive rotation (300), back to building 0.
  TownRing fromOne;
  fromOne.setIndex(1);
  fromOne.setRotation(300);
  EXPECT_TRUE(fromOne.turnTo(0));
  EXPECT_FLOAT_EQ(fromOne.target(), 360);
  settle(fromOne);
  EXPECT_FLOAT_EQ(fromOne.rotation(), 0);
}

TEST(TownRingTest, OnlyTheLastTenDegreesBeforeTheGateTargetAFullTurn)
{
  struct Case {
    int previous;
    float rotation;
    float target;
  };
  // Turning to building 0 from a building other than 1 (positive side) or 5 (negative side).
  for (const Case& c : {Case{2, 320, 0}, Case{2, 350, 0}, Case{2, 351, 360}, Case{4, -320, 0}, Case{4, -350, 0},
                        Case{4, -351, -360}}) {
    TownRing ring;
    ring.setIndex(c.previous);
    ring.setRotation(c.rotation);
    ring.turnTo(0);
    EXPECT_FLOAT_EQ(ring.target(), c.target) << c.previous << " at " << c.rotation;
  }
}

TEST(TownRingTest, TheSpringSettlesOnlyWithinAHundredthOfADegree)
{
  // At rest 0.03 degrees short of the gate: one 0.1 s step covers half the gap (v = 0.15, 0.015 moved).
  TownRing ring;
  ring.setRotation(-0.03f);
  ring.turnTo(0);
  EXPECT_TRUE(ring.stepSpring(0.1f)) << "0.015 short: settled for touches, still springing";
  EXPECT_TRUE(ring.settled());
  EXPECT_NEAR(ring.rotation(), -0.015f, 1e-6f);
}

TEST(TownRingTest, TouchesWaitForTheSpringToSettle)
{
  TownRing ring;
  dragAndRelease(ring, -426.7f, 0.5f);
  ring.turnTo(1);
  EXPECT_FALSE(ring.beginTouch(100)) << "springing";
  settle(ring);
  EXPECT_TRUE(ring.beginTouch(100));
}

TEST(TownRingTest, AngleHelpersFollowTheWalkRules)
{
  EXPECT_FLOAT_EQ(TownRing::reduceTurns(-365.5f), -5.5f);
  EXPECT_FLOAT_EQ(TownRing::reduceTurns(725), 5);
  // The walk step keeps whole degrees once a full turn is reached, and nothing changes below it.
  const std::pair<float, float> wraps[] = {{-365.5f, -5}, {725.9f, 5}, {360, 0}, {-360, 0}, {359.7f, 359.7f}, {-359.7f, -359.7f}};
  for (const auto& [angle, wrapped] : wraps) EXPECT_FLOAT_EQ(TownRing::wrapWholeDegrees(angle), wrapped) << angle;
  EXPECT_FLOAT_EQ(TownRing::angleDistance(10, 350), 20);
  EXPECT_FLOAT_EQ(TownRing::angleDistance(10, 70), 60);
  EXPECT_FLOAT_EQ(TownRing::angleDistance(0, 100), 100);
  EXPECT_FLOAT_EQ(TownRing::angleDistance(0, 120), 240) << "past 100 degrees the rule takes 360 - c";
  EXPECT_FLOAT_EQ(TownRing::followSpeedFactor(0, 60, 6), 1.85f);
  EXPECT_FLOAT_EQ(TownRing::followSpeedFactor(0, 3, 6), 0.85f);
  EXPECT_FLOAT_EQ(TownRing::followSpeedFactor(0, 9, 6), 1.5f);
  EXPECT_EQ(TownRing::turnDirection(0, 0.4f), 1);
  EXPECT_EQ(TownRing::turnDirection(0, 0.8f), 0) << "only half a degree counts as there";
  EXPECT_EQ(TownRing::turnDirection(0, 359.6f), 1);
  EXPECT_EQ(TownRing::turnDirection(0, 60), 0);
  EXPECT_EQ(TownRing::turnDirection(0, 300), 2) << "300 lies nearer as -60";
  EXPECT_EQ(TownRing::turnDirection(10, -300), 0) << "-300 lies nearer as 60";
}

TEST(TownSkyTest, PhasesGiveTheirSkyBodyAndBuilding)
{
  struct Case {
    int phase;
    const char* idle;
    const char* transform;
    const char* body;
    int building;
  };
  const Case cases[] = {
      {1, "idle1", "transform6", "sun", 0},  {2, "idle2", "transform1", "sun", 5},
      {3, "idle3", "transform2", "sun", 4},  {4, "idle4", "transform3", "sun", 3},
      {5, "idle5", "transform4", "moon", 2}, {6, "idle6", "transform5", "moon", 1},
      {0, "idle1", "transform6", "moon", -1}, {7, "idle1", "transform6", "moon", -1},
  };
  for (const Case& c : cases) {
    const TownSky::Look look = TownSky::lookOf(c.phase);
    EXPECT_STREQ(look.idle, c.idle) << c.phase;
    EXPECT_STREQ(look.transform, c.transform) << c.phase;
    EXPECT_STREQ(look.body, c.body) << c.phase;
    EXPECT_EQ(look.building, c.building) << c.phase;
  }
  EXPECT_EQ(TownSky::endAnimation(1), "moon_end");
  EXPECT_EQ(TownSky::endAnimation(5), "sun_end");
  EXPECT_EQ(TownSky::endAnimation(3), "sun_end");
  EXPECT_EQ(TownSky::endAnimation(6), "moon_end");
}

TEST(TownSkyTest, TheFrontSkyFadesOutOverOneStep)
{
  // Facing building 0 at rest: the first sky is opaque; the second shows behind it.
  TownSky::Opacity o = TownSky::opacityAt(0, 0);
  EXPECT_EQ(o.first, 255);
  EXPECT_EQ(o.second, 255);
  EXPECT_EQ(o.third, 0);
  // Half a step toward building 1 (rotation -30): half faded, the third sky behind.
  o = TownSky::opacityAt(-30, 0);
  EXPECT_EQ(o.first, 127);
  EXPECT_EQ(o.second, 0);
  EXPECT_EQ(o.third, 255);
  // A whole step away the front sky is gone.
  EXPECT_EQ(TownSky::opacityAt(-60, 0).first, 0);
  EXPECT_EQ(TownSky::opacityAt(-240, 3).first, 0);
}

TEST(TownGuidepostTest, TheNearestTaskBuildingDecidesTheArrow)
{
  struct Case {
    std::vector<std::string> entries;
    int current;
    int mode;
    bool shown;
    bool right;
    const char* icon;
  };
  const Case cases[] = {
      // Both one step away: the earlier wins, pointing right.
      {{"1|receive", "5|complete"}, 0, 1, true, true, "ui_task_new.png"},
      {{"5|complete", "1|receive"}, 0, 1, true, false, "ui_task_complete.png"},
      // Two steps away going left.
      {{"4|daily"}, 0, 1, true, false, "ui_task_everyday.png"},
      {{"2|receive"}, 0, 1, true, true, "ui_task_new.png"},
      // The current building alone, an empty list, the dream mode: no arrow.
      {{"0|receive"}, 0, 1, false, false, ""},
      {{}, 0, 1, false, false, ""},
      {{"1|receive"}, 0, 2, false, false, ""},
      // Three steps away to the right is left; four steps wraps to two.
      {{"0|receive"}, 3, 1, true, false, "ui_task_new.png"},
      {{"3|complete", "4|receive"}, 0, 1, true, false, "ui_task_new.png"},
      // A malformed entry is skipped; the other still counts.
      {{"|receive", "3|"}, 0, 1, true, false, ""},
  };
  for (const Case& c : cases) {
    const TownGuidepost::Pick pick = TownGuidepost::pick(c.entries, c.current, c.mode);
    EXPECT_EQ(pick.shown, c.shown) << testing::PrintToString(c.entries);
    if (!c.shown) continue;
    EXPECT_EQ(pick.right, c.right) << testing::PrintToString(c.entries);
    EXPECT_EQ(pick.icon, c.icon) << testing::PrintToString(c.entries);
  }
}

TEST(TownMailLetterTest, TheLettersIconFollowsItsAttachmentsAndItsReadFlag)
{
  struct Case {
    bool attachments, taken, read;
    const char* icon;
  };
  const Case cases[] = {
      {true, false, false, "ui_mailbox_icon_letter2.png"}, {true, false, true, "ui_mailbox_icon_letter2.png"},
      {false, false, false, "ui_mailbox_icon_letter1.png"}, {false, false, true, "ui_mailbox_icon_letter3.png"},
      {true, true, false, "ui_mailbox_icon_letter3.png"},  {true, true, true, "ui_mailbox_icon_letter3.png"},
  };
  for (const Case& c : cases) {
    WebMail mail;
    if (c.attachments) mail.rewards.push_back(MailRewardData{});
    mail.hasReceivedReward = c.taken;
    mail.hasRead = c.read;
    EXPECT_STREQ(MailBoxCell::letterFrame(mail), c.icon) << c.attachments << c.taken << c.read;
  }
}

TEST(TownArrivalTest, RoutesForAFirstVisitAReturnACrashAndTheBar)
{
  using Step = TownArrival::Step;
  TownArrival::Facts first;
  EXPECT_EQ(TownArrival::plan(first),
            (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::BuffBar, Step::PlaceNpcs, Step::ViolationTips,
                               Step::MinorPlayTime, Step::MailLetter, Step::Comics, Step::IdentityCheck}));

  // Back on the same layer: nothing that runs once, the rest again.
  TownArrival::Facts again = first;
  again.firstArrival = false;
  EXPECT_EQ(TownArrival::plan(again), (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::ViolationTips, Step::MinorPlayTime,
                                                         Step::MailLetter, Step::Comics, Step::IdentityCheck}));

  // A crash asks to resume in place of the buff bar.
  TownArrival::Facts crashed = first;
  crashed.crashed = true;
  EXPECT_EQ(TownArrival::plan(crashed)[2], Step::CrashDialog);

  // The bar's run ends the sequence after the comics.
  TownArrival::Facts bar = first;
  bar.barRun = true;
  EXPECT_EQ(TownArrival::plan(bar), (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::Comics}));

  // The ghost island ends after its own comics; its modes first collect their rewards.
  TownArrival::Facts ghost = first;
  ghost.ghostIsland = true;
  ghost.mode = 4;
  EXPECT_EQ(TownArrival::plan(ghost), (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::BuffBar, Step::PlaceNpcs,
                                                         Step::GhostRewards, Step::GhostComics}));

  // A grown hero: the level achievement, the bag question past level 5, the puzzle at floor 100.
  TownArrival::Facts grown = again;
  grown.heroLevel = 60;
  grown.totalMaxFloor = 100;
  grown.payFailureMark = true;
  EXPECT_EQ(TownArrival::plan(grown),
            (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::HeroLevelAchievement, Step::UnlockTetris, Step::ViolationTips,
                               Step::BagGuideDialog, Step::MinorPlayTime, Step::MailLetter, Step::Comics,
                               Step::IdentityCheck, Step::PayFailureDialog}));
  grown.totalMaxFloor = 99;
  grown.tetrisUnlocked = true;
  // With pets unlocked the pets notice comes before the damaged-data notice, unless the last
  // launch crashed or its box was ticked.
  TownArrival::Facts pets = first;
  pets.petUnlocked = true;
  EXPECT_EQ(TownArrival::plan(pets),
            (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::BuffBar, Step::PlaceNpcs, Step::PetsNotice,
                               Step::ViolationTips, Step::MinorPlayTime, Step::MailLetter, Step::Comics,
                               Step::IdentityCheck}));
  for (auto mute : {+[](TownArrival::Facts& f) { f.crashed = true; },
                    +[](TownArrival::Facts& f) { f.announcementSwitchedOff = true; }}) {
    TownArrival::Facts muted = pets;
    mute(muted);
    const std::vector<Step> plan = TownArrival::plan(muted);
    EXPECT_EQ(std::count(plan.begin(), plan.end(), Step::PetsNotice), 0);
  }
  for (const auto& [level, asked] : {std::pair{5, false}, std::pair{6, true}}) {
    TownArrival::Facts young = again;
    young.heroLevel = level;
    const std::vector<Step> plan = TownArrival::plan(young);
    EXPECT_EQ(std::count(plan.begin(), plan.end(), Step::BagGuideDialog), asked ? 1 : 0) << "level " << level;
  }
  grown.bagGuideDone = true;
  const std::vector<Step> steps = TownArrival::plan(grown);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::UnlockTetris), 0);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::BagGuideDialog), 0);
}

// Back from a run, the first arrival asks for a rating once the server allows it, none was given
// and a new UTC day began since the last prompt; it comes before anything else of that arrival.
TEST(TownArrivalTest, TheRatingPromptNeedsARunTheSwitchNoRatingAndANewDay)
{
  using Step = TownArrival::Step;
  TownArrival::Facts due;
  due.backFromRun = true;
  due.ratingSwitch = true;
  due.ratingNewDay = true;
  EXPECT_EQ(TownArrival::plan(due),
            (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::RatingPrompt, Step::BuffBar, Step::PlaceNpcs,
                               Step::ViolationTips, Step::MinorPlayTime, Step::MailLetter, Step::Comics,
                               Step::IdentityCheck}));
  TownArrival::Facts bar = due;
  bar.barRun = true;
  EXPECT_EQ(TownArrival::plan(bar), (std::vector<Step>{Step::ActivityBuffs, Step::VersionCheck, Step::RatingPrompt, Step::Comics}));
  const std::pair<const char*, void (*)(TownArrival::Facts&)> spoilers[] = {
      {"not back from a run", [](TownArrival::Facts& f) { f.backFromRun = false; }},
      {"switch off", [](TownArrival::Facts& f) { f.ratingSwitch = false; }},
      {"already given", [](TownArrival::Facts& f) { f.ratingGiven = true; }},
      {"same day", [](TownArrival::Facts& f) { f.ratingNewDay = false; }},
      {"arrived before", [](TownArrival::Facts& f) { f.firstArrival = false; }},
  };
  for (const auto& [what, spoil] : spoilers) {
    TownArrival::Facts facts = due;
    spoil(facts);
    const std::vector<Step> plan = TownArrival::plan(facts);
    EXPECT_EQ(std::count(plan.begin(), plan.end(), Step::RatingPrompt), 0) << what;
  }
}

TEST(TownArrivalTest, ALostRunShowsItsModesGameOver)
{
  struct Case {
    int mode;
    bool needDream, needEndless;
    int reached, counted;
    bool boss;
    bool dream, endless, raise;
  };
  const Case cases[] = {
      {1, true, true, 5, 1, true, false, false, false},  // the normal mode has no game-over screen
      {2, true, false, 0, 0, false, true, false, false},
      {2, false, true, 0, 0, false, false, false, false},
      {3, false, true, 5, 4, true, false, true, true},
      {3, false, true, 4, 4, true, false, true, false},  // not strictly greater
      {3, false, true, 5, 4, false, false, true, false},  // no boss killed
  };
  for (const Case& c : cases) {
    const TownArrival::GameOver over =
        TownArrival::gameOver(c.mode, c.needDream, c.needEndless, c.reached, c.counted, c.boss);
    EXPECT_EQ(over.dream, c.dream) << c.mode;
    EXPECT_EQ(over.endless, c.endless) << c.mode;
    EXPECT_EQ(over.raiseEndlessDifficulty, c.raise) << c.mode << " " << c.reached << "/" << c.counted;
  }
}

TEST(TownUnlockTest, AwardEntriesFillTheirCurrencySlot)
{
  using cocos2d::Value;
  using cocos2d::ValueMap;
  EXPECT_EQ(TownsNPCManager::awardAmounts(ValueMap{{"coin_type", Value(1)}, {"num", Value(50)}}),
            (std::array<int, 6>{0, 50, 0, 0, 0, 0}));
  EXPECT_EQ(TownsNPCManager::awardAmounts(ValueMap{{"coin_type", Value(5)}, {"num", Value(7)}}),
            (std::array<int, 6>{0, 0, 0, 0, 0, 7}));
  const ValueMap nothing[] = {ValueMap{{"coin_type", Value(1)}, {"num", Value(0)}},
                              ValueMap{{"coin_type", Value(6)}, {"num", Value(10)}},
                              ValueMap{{"coin_type", Value(-1)}, {"num", Value(10)}}, ValueMap{{"num", Value(10)}},
                              ValueMap{}};
  for (size_t i = 0; i < std::size(nothing); ++i) {
    EXPECT_EQ(TownsNPCManager::awardAmounts(nothing[i]), (std::array<int, 6>{})) << "entry " << i;
  }
  const int texts[] = {0, 700125, 700124, 700128, 731049, 514030, 560032, 5193321, 0};
  for (int feature = 0; feature <= 8; ++feature) EXPECT_EQ(TownsNPCManager::popupTextId(feature), texts[feature]);
}

// The mission building tries its areas in a fixed order: the notes board, the spinner, the gacha.
TEST(TownMissionAreas, TheFirstAreaInOrderThatHoldsTheTapWins)
{
  using cocos2d::Rect;
  using cocos2d::Vec2;
  struct Case {
    const char* what;
    Rect board, spinner, gacha;
    std::string expected;
  };
  const Rect all(0, 0, 100, 100), none(0, 0, 0, 0), far(500, 500, 10, 10);
  const Case cases[] = {
      {"all three hold it", all, all, all, "bound_2"},
      {"spinner and gacha hold it", far, all, all, "bound_05"},
      {"only the gacha", far, far, all, "bound_06"},
      {"an empty board box holds nothing", Rect(50, 50, 0, 100), all, all, "bound_05"},
      {"none", far, none, far, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto boxOf = [&c](const std::string& area) {
      if (area == "bound_2") return c.board;
      if (area == "bound_05") return c.spinner;
      if (area == "bound_06") return c.gacha;
      return Rect();
    };
    EXPECT_EQ(TownsMissionLayer::firstAreaAt(boxOf, Vec2(50, 50)), c.expected);
  }
}

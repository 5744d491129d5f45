// The fishing data: pond keys, the weighted draw with the festival, the kept fish, movement times,
// the town's daily count on server time, the catch and the state events.
#include "FishingTestSupport.h"

#include "fishing/FishFarmingLakeLayer.h"
#include "fishing/FishTipsLayer.h"

#include <map>
#include <set>

namespace {

using fishtest::FishingTest;
using cocos2d::Value;
using cocos2d::ValueMap;

// Reading the key by its digits: 1 for the town or 2 for the dungeon, then the cast, then the
// digit argument, then two places for the floor in tens. Town, cast 3, digit 2, floor 47 gives 1 3
// 2 04. The tens are at least 1, so floors 0 and 9 share 01 with floors 10 and 19, while floor 100
// gives 10.
TEST(FishPondKey, PlaceCastDifficultyAndDepthMakeTheKey)
{
  struct Case {
    bool dungeon;
    int cast, digit, floor, key;
  };
  for (const Case& c : {Case{false, 3, 2, 47, 13204}, Case{false, 1, 1, 0, 11101}, Case{false, 4, 4, 9, 14401},
                        Case{false, 2, 3, 10, 12301}, Case{true, 1, 2, 100, 21210}, Case{true, 4, 1, 19, 24101}}) {
    EXPECT_EQ(FishManager::pondKey(c.dungeon, c.cast, c.digit, c.floor), c.key) << c.cast << " " << c.digit << " " << c.floor;
  }
}

// The draw is tested on tables small enough to work out by hand. Every helper stays on the pond of
// cast 1, so a draw for another cast finds no pond.
class FishDraw : public FishingTest {
 protected:
  // One pond at the town's cast-1 key listing these ids, over these fish.
  void tables(std::initializer_list<int> listed, const std::map<int, ValueMap>& fishes)
  {
    ValueMap ponds;
    ponds[std::to_string(townKey(1))] = Value(fishtest::pond(listed));
    ValueMap pool;
    for (const auto& [id, fields] : fishes) pool[std::to_string(id)] = Value(fields);
    fish()->setTables(ponds, pool, {});
  }
  // A sign of 0 ties the fish to no festival: its weight is not scaled and it is in the draw on
  // ordinary days too.
  static ValueMap weighted(int weight, int weightSign = 0, int festivalSign = 0)
  {
    return fishtest::entry({{"weight", Value(weight)}, {"weight_sign", Value(weightSign)}, {"festival_sign", Value(festivalSign)}});
  }
  // A fish that was not drawn has no entry here, so count(id) == 0 tells that it stayed out.
  // Reading a missing id with [] would insert it, and at() would throw.
  std::map<int, int> draws(int n)
  {
    std::map<int, int> seen;
    for (int i = 0; i < n; ++i) ++seen[fish()->drawFishId(1)];
    return seen;
  }
};

TEST_F(FishDraw, WeightsShareTheDrawsAndATwiceListedIdCountsOnce)
{
  // The seed makes the run repeatable. The bounds are about five standard deviations wide (some 39
  // draws for fish 1 and 2), yet narrow enough to notice a double count: if id 2 weighed twice,
  // the shares would be 1 : 2 : 2 of 5, and fish 1 would come near 1600 instead of 2000.
  RandomSource::getInstance()->seed(7);
  tables({1, 2, 2, 3}, {{1, weighted(1)}, {2, weighted(1)}, {3, weighted(2)}});
  const std::map<int, int> seen = draws(8000);
  // Weights 1 : 1 : 2 of a total of 4.
  EXPECT_NEAR(seen.at(1), 2000, 200);
  EXPECT_NEAR(seen.at(2), 2000, 200);
  EXPECT_NEAR(seen.at(3), 4000, 250);
}

TEST_F(FishDraw, TheFestivalOpensItsFishAndScalesTheWeightsOfItsSign)
{
  RandomSource::getInstance()->seed(8);
  tables({1, 2, 3, 4}, {{1, weighted(10)}, {2, weighted(10, 7)}, {3, weighted(10, 0, 5)}, {4, weighted(1, 9)}});
  std::map<int, int> seen = draws(3000);
  EXPECT_EQ(seen.count(3), 0u) << "a festival fish stays out without the festival";
  // From here sign 5 lets fish 3 in, sign 7 doubles fish 2 from 10 to 20, and sign 9 halves fish 4
  // from 1 to 0.5, which is cut to 0 and takes it out of the draw altogether.
  festivalOn = true;
  festival.festivalSign = {5};
  festival.weightSign = {{7, 200}, {9, 50}};
  seen = draws(9000);
  // Weights 10, 20, 10 and int(1 x 0.5) = 0 of a total of 40.
  EXPECT_NEAR(seen[1], 2250, 220);
  EXPECT_NEAR(seen[2], 4500, 260);
  EXPECT_NEAR(seen[3], 2250, 220);
  EXPECT_EQ(seen.count(4), 0u);
}

// Three ways to end with nothing to draw, each of which must still give a usable fish: a total
// weight of 0, a listed id that the fish table lacks, and a cast whose key has no pond.
TEST_F(FishDraw, APondWithoutAnyFishToWeighGivesTheDefaultFish)
{
  tables({1}, {{1, weighted(0)}});
  EXPECT_EQ(fish()->drawFishId(1), FishManager::kDefaultFish) << "weights adding up to 0";
  tables({5}, {{1, weighted(3)}});
  EXPECT_EQ(fish()->drawFishId(1), FishManager::kDefaultFish) << "no listed fish in the pool";
  EXPECT_EQ(fish()->drawFishId(2), FishManager::kDefaultFish) << "no pond for the cast";
}

// The border lies between difficulty 4 and 5. Drawing fish 11 leaves the clear flag false, and
// while it is false a refresh keeps the fish. Fish 12 leaves the flag true, so the following
// refresh draws again.
TEST_F(FishDraw, AnEasyFishStaysUntilCaughtAndAHardOneIsDrawnAnew)
{
  const auto withDifficulty = [](int difficulty) {
    return fishtest::entry({{"weight", Value(1)}, {"difficulty", Value(difficulty)}});
  };
  tables({11}, {{11, withDifficulty(4)}, {12, withDifficulty(5)}});
  // The comma operator finishes the refresh before prizePoolId is read, so the value compared is
  // the one after the draw.
  EXPECT_EQ((fish()->refreshFish(1), fish()->prizePoolId), 11);
  EXPECT_FALSE(DataController::getFishingPrizeClear());
  // The pool changes; the kept easy fish does not.
  tables({12}, {{11, withDifficulty(4)}, {12, withDifficulty(5)}});
  EXPECT_EQ((fish()->refreshFish(1), fish()->prizePoolId), 11);
  DataController::setFishingPrizeClear(true);
  EXPECT_EQ((fish()->refreshFish(1), fish()->prizePoolId), 12);
  EXPECT_TRUE(DataController::getFishingPrizeClear()) << "a hard fish is spent at once";
}

// The wait is the fish's own time multiplied by a random factor from 0.5 up to, but not including,
// 1.5. The default fish shows it too: 5000 ms gives the range from 2500 to 7500.
TEST_F(FishingTest, AFishLoadsItsFieldsOrTheDefaultsAndItsWaitTakesTheRandomFactor)
{
  fish()->refreshFish(1);
  EXPECT_EQ(fish()->needIngress, fishtest::kSureNeed);
  EXPECT_FLOAT_EQ(fish()->greenBar, 10000);
  EXPECT_GE(fish()->waitTime, fishtest::kSureWaitMs * 0.5f);
  EXPECT_LT(fish()->waitTime, fishtest::kSureWaitMs * 1.5f);
  EXPECT_GE(fish()->halfStrokeCount, 3);
  EXPECT_LE(fish()->halfStrokeCount, 7);
  fish()->setTables({}, {}, {});
  // With the flag set the refresh has to draw from the emptied tables. A fish that stays until
  // caught would otherwise keep its old id.
  DataController::setFishingPrizeClear(true);
  fish()->refreshFish(1);
  EXPECT_EQ(fish()->prizePoolId, FishManager::kDefaultFish);
  EXPECT_EQ(fish()->needIngress, 100);
  EXPECT_EQ(fish()->ingressRate, 10);
  EXPECT_FLOAT_EQ(fish()->offset, 1000);
  EXPECT_FLOAT_EQ(fish()->interval, 300);
  EXPECT_GE(fish()->waitTime, 2500);
  EXPECT_LT(fish()->waitTime, 7500);
}

// The interval is in milliseconds and the result in seconds: a factor of 2 on 250 ms gives 0.5. An
// empty sequence counts as a factor of 1. Every move takes one off halfStrokeCount, which stops at
// 0 and does not go negative.
TEST_F(FishingTest, MovesLastTheirFactorTimesTheIntervalAndCountTheHalfStrokesDown)
{
  fish()->movementSequence.clear();
  fish()->halfStrokeCount = 2;
  EXPECT_FLOAT_EQ(fish()->getNextMoveTime(), 0.3f);
  EXPECT_EQ(fish()->halfStrokeCount, 1);
  fish()->movementSequence = {Value(2.0f)};
  fish()->interval = 250;
  for (int move = 0; move < 3; ++move) EXPECT_FLOAT_EQ(fish()->getNextMoveTime(), 0.5f);
  EXPECT_EQ(fish()->halfStrokeCount, 0);
  // A sequence is used up in some order before it is drawn again.
  fish()->movementSequence = {Value(1.0f), Value(2.0f), Value(4.0f)};
  fish()->interval = 1000;
  // The queue may still hold factors of the sequence before, and those would be served ahead of
  // the new ones.
  fish()->moveQueue.clear();
  std::multiset<float> used;
  for (int move = 0; move < 3; ++move) used.insert(fish()->getNextMoveTime());
  EXPECT_EQ(used, (std::multiset<float>{1.0f, 2.0f, 4.0f}));
}

TEST_F(FishingTest, TheTownCountsTwentyFourCatchesAServerDay)
{
  fish()->refreshFishNumber();
  ASSERT_EQ(fish()->remainingFishNumber, 24);
  fish()->refreshFish(1);
  // One catch more than the day allows: the 25th must leave the stored count at 24 and the
  // remaining number at 0, not at -1.
  for (int caught = 1; caught <= 25; ++caught) {
    fish()->setFishType(FishManager::FISH_VICTORY);
    fish()->refreshFishNumber();
  }
  EXPECT_EQ(DataController::getFishingNum(), 24) << "the count stops at 24";
  EXPECT_EQ(fish()->remainingFishNumber, 0);
  // The device clock does not matter; the server's next UTC day does.
  DataController::setNetWorkTime(fishtest::kNoon + 11 * 3600);
  fish()->refreshFishNumber();
  EXPECT_EQ(fish()->remainingFishNumber, 0) << "23:00 the same day";
  DataController::setNetWorkTime(fishtest::kNoon + 12 * 3600);
  fish()->refreshFishNumber();
  EXPECT_EQ(fish()->remainingFishNumber, 24) << "00:00 the next day";
  EXPECT_EQ(DataController::getLastFishingUpdate(), fishtest::kNoon + 12 * 3600);
}

TEST_F(FishingTest, TheCatchIsAwardedBeforeItIsCountedAndReachesTasksAndAchievementsOnce)
{
  festivalOn = true;
  festival.duplicateSign = {{3, 250}};
  fish()->refreshFish(1);
  fish()->fishDuplicateSign = 3;
  // Both start at -1 because 0 is a valid answer for the count. A listener that was not called
  // would therefore show up as a failure.
  int countAtAward = -1;
  int coinsAtAward = -1;
  auto* listener = fishtest::EventLog::dispatcher()->addCustomEventListener(FishManager::kVictoryEvent, [&](cocos2d::EventCustom*) {
    countAtAward = DataController::getFishingNum();
    coinsAtAward = fish()->awardCoins;
  });
  fish()->refreshFishNumber();
  fish()->setFishType(FishManager::FISH_VICTORY);
  // The listener writes to locals of this test and should hear the town's catch alone, so it goes
  // before the second catch in the dungeon.
  fishtest::EventLog::dispatcher()->removeEventListener(listener);
  EXPECT_EQ(log.count(FishManager::kVictoryEvent), 1);
  EXPECT_EQ(coinsAtAward, fishtest::kSureCoins * 2) << "a duplicate sign of 250 % doubles";
  EXPECT_EQ(countAtAward, 0) << "counted only after the award was handed out";
  EXPECT_EQ(DataController::getFishingNum(), 1);
  EXPECT_EQ(tasks.kinds, std::vector<int>{TaskEvents::kFishCaught});
  EXPECT_EQ(achievements, 0) << "the achievement counts dungeon catches";
  EXPECT_TRUE(DataController::getFishingPrizeClear());
  // In the dungeon the town's count stays and the achievement counts.
  game()->setLocation(FishManager::kDungeonScene);
  DataController::setVornFishingPrizePoolID(5);
  fish()->setFishType(FishManager::FISH_VICTORY);
  game()->setLocation(bagtest::kTown);
  EXPECT_EQ(DataController::getFishingNum(), 1);
  EXPECT_EQ(achievements, 1);
  EXPECT_EQ(DataController::getVornFishingPrizePoolID(), 0);
  EXPECT_EQ(tasks.kinds.size(), 2u);
}

// The festival's duplicate percentage multiplies the catch by max(percent, 100) / 100 in whole
// times: below 100 it still gives the catch once.
TEST_F(FishingTest, TheDuplicatePercentageNeverGivesLessThanOneCatch)
{
  festivalOn = true;
  // The percentage is cut to whole hundreds, so 199 still gives one catch and 200 is the first to
  // give two. The six rounds stay well below the day's 24 catches.
  for (const auto& [percent, times] : {std::pair{50, 1}, std::pair{0, 1}, std::pair{100, 1}, std::pair{199, 1}, std::pair{200, 2}, std::pair{300, 3}}) {
    festival.duplicateSign = {{3, percent}};
    fish()->refreshFish(1);
    fish()->fishDuplicateSign = 3;
    fish()->refreshFishNumber();
    fish()->setFishType(FishManager::FISH_VICTORY);
    EXPECT_EQ(fish()->awardCoins, fishtest::kSureCoins * times) << percent << " %";
  }
}

TEST_F(FishingTest, EveryStateChangePostsItsOwnEventAndTheVictoryOnlyItsAward)
{
  using F = FishManager;
  const std::vector<std::pair<F::FishType, std::string>> cases = {
      {F::FISH_NONE, "FISH_NONE_EVENT_LAYER"},       {F::FISH_SWING_ROD, "FISH_SWING_ROD_EVENT_LAYER"},
      {F::FISH_BEGIN, "FISH_BEGIN_EVENT_LAYER"},     {F::FISH_WAIT, "FISH_WAIT_EVENT_LAYER"},
      {F::FISH_FISHING, "FISH_FISHING_EVENT_LAYER"}, {F::FISH_SLIP, "FISH_SLIP_EVENT_LAYER"},
      {F::FISH_BROKEN, "FISH_BROKEN_EVENT_LAYER"},   {F::FISH_VICTORY, "FISH_VICTORY_EVENT_LAYER"},
      {F::FISH_CANNOT, "FISH_CANNOT_EVENT_LAYER"},
  };
  // The victory hands out an award, so a fish has to be chosen first. No screen is open here, and
  // the manager stays in the state it was given: FISH_BEGIN does not go on to FISH_WAIT by itself.
  fish()->refreshFish(1);
  for (const auto& [state, event] : cases) {
    log.events.clear();
    fish()->setFishType(state);
    EXPECT_EQ(fish()->fishType, state);
    ASSERT_EQ(log.events.size(), 1u) << event;
    EXPECT_EQ(log.events.front().first, event);
  }
}

// The range includes 2000000 and excludes 3000000.
TEST(FishDungeonEvent, EventIdsFromTwoToThreeMillionKeepTheHeroAtTheSpot)
{
  for (const auto& [id, stays] : std::vector<std::pair<int, bool>>{
           {1999999, false}, {2000000, true}, {2500000, true}, {2999999, true}, {3000000, false}, {0, false}}) {
    EXPECT_EQ(FishManager::keepsHeroAtSpot(id), stays) << id;
  }
}

// The track is centred, so its left end is (640 - 516) / 2 = 62. The right limit is 30 short of
// its right end: 320 + 258 - 30 = 548. Standing exactly on either limit keeps the reel going. A
// full progress of 100 wins even at x 10 or 600, where the place alone would end the attempt.
TEST(FishReel, VictoryComesFirstThenTheBrokenLineOnTheLeftThenTheEscapeOnTheRight)
{
  using F = FishManager;
  struct Case {
    float progress, x;
    F::FishType outcome;
  };
  // Window 640, track 516: the line breaks left of 62, the fish escapes right of 548.
  for (const Case& c : {Case{100, 10, F::FISH_VICTORY}, Case{100, 600, F::FISH_VICTORY}, Case{99, 61.9f, F::FISH_BROKEN},
                        Case{99, 62, F::FISH_FISHING}, Case{99, 548, F::FISH_FISHING}, Case{99, 548.1f, F::FISH_SLIP},
                        Case{0, 320, F::FISH_FISHING}}) {
    EXPECT_EQ(FishPondLayer::reelOutcome(c.progress, 100, c.x, 640, FishPondLayer::kTrackWidth), c.outcome) << c.progress << " " << c.x;
  }
}

// Fourteen or more catches left give 4 fish, 7 to 13 give 2, 1 to 6 give 1, and 0 or less gives
// none. For the depth, a spawn farther than the third argument is subtracted (500 - 200 = 300), a
// nearer one added (500 + 120 = 620). An equal distance counts as near.
TEST(FishLake, TheCatchesLeftDecideTheFishAndTheDistanceTheDepth)
{
  for (const auto& [left, count] : std::vector<std::pair<int, int>>{{24, 4}, {14, 4}, {13, 2}, {7, 2}, {6, 1}, {1, 1}, {0, 0}, {-3, 0}}) {
    EXPECT_EQ(FishFarmingLakeLayer::fishCountFor(left), count) << left;
  }
  EXPECT_EQ(FishFarmingLakeLayer::spawnZ(500, 200, 150), 300) << "beyond the hero: behind it";
  EXPECT_EQ(FishFarmingLakeLayer::spawnZ(500, 120, 150), 620) << "near: in front";
  EXPECT_EQ(FishFarmingLakeLayer::spawnZ(500, 150, 150), 650);
}

// 86399 is the last second of a day and so the longest countdown of the town's panel. 3661 has one
// of each unit and shows that each is padded on its own.
TEST(FishTipsCountdown, TheTimeIsWrittenAsHoursMinutesAndSecondsOfTwoDigits)
{
  for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
           {86399, "23:59:59"}, {0, "00:00:00"}, {1, "00:00:01"}, {3661, "01:01:01"}, {36000, "10:00:00"}}) {
    EXPECT_EQ(FishTipsLayer::countdownText(seconds), text);
  }
}

}  // namespace

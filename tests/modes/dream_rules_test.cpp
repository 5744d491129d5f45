// The dream settlement's arithmetic and the leaderboard's ranking, worked by hand from their rules.
#include "modes/ClientGamePlayerDetailLayer.h"
#include "modes/DreamGameOverLayerM.h"
#include "modes/DreamRules.h"
#include "modes/LeaderboardRanking.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

TEST(DreamRulesTest, TheScoreFollowsTheFloorTheDifficultyAndTheClear)
{
  struct Case {
    int floor, difficulty;
    bool cleared;
    int score;
  };
  const Case cases[] = {
      // 20/5 × 2² + 100 = 116
      {20, 1, false, 116},
      // 50/5 × 5² + 100 = 350
      {50, 1, false, 350},
      // 33/5 × 3.3² + 100 = 6.6 × 10.89 + 100 = 171.874: the fraction is dropped
      {33, 1, false, 171},
      // 100/5 × 10² + 100 + 200
      {100, 1, true, 2300},
      // 50/2.5 × 5² + 100 = 600; 100/2.5 × 10² + 100 + 400 = 4500
      {50, 2, false, 600},
      {100, 2, true, 4500},
      {0, 1, false, 100},
      {60, 3, false, 0},
      {60, 0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DreamRules::score(c.floor, c.difficulty, c.cleared), c.score)
        << c.floor << "/" << c.difficulty << "/" << c.cleared;
  }
}

TEST(DreamRulesTest, TheQuotientsAreTakenInSinglePrecision)
{
  // 322 / 2.5 is 128.8, which single precision holds as 128.8000030517578125 (0.8 over a step of
  // 2^-16 rounds up to 52429 steps) and double precision just below 128.8. 32.2² = 1036.84 and
  // 128.8 × 1036.84 = 133545 exactly, so the sum is a hair above 133645 with a single-precision
  // quotient and a hair below it in double precision throughout: the rule gives 133645.
  EXPECT_EQ(DreamRules::score(322, 2, false), 133645);
  // Each step's precision on its own: 428 / 2.5 = 171.2 is held as 171.19999695 and 42.8 as
  // 42.79999924, so the double sum is 313710.991; back in single precision (steps of 1/32 there)
  // it becomes 313711.0, while the double sum alone would drop to 313710.
  EXPECT_EQ(DreamRules::score(428, 2, false), 313711);
  // 45.7 held in single precision (45.70000076) makes 457 / 5 × 45.7² + 100 the double 190987.9956,
  // which single precision (steps of 1/64 there) rounds to 190988; with the tenth in double
  // precision the sum is 190987.9892, rounded to 190987.984375.
  EXPECT_EQ(DreamRules::score(457, 1, false), 190988);
  // 191.6 held in single precision (191.60000610) makes 479 / 2.5 × 47.9² + 100 the double
  // 439708.9980, rounded to 439709 in steps of 1/32; with the quotient in double precision the sum
  // is 439708.9840, rounded to 439708.96875.
  EXPECT_EQ(DreamRules::score(479, 2, false), 439709);
  const double allDouble = 322 / 2.5 * std::pow(322 / 10.0, 2.0) + 100;
  EXPECT_EQ(static_cast<int>(allDouble), 133644) << "the case tells the two precisions apart";
}

TEST(DreamRulesTest, BonusRewardsAndBands)
{
  EXPECT_EQ(DreamRules::survivalBonus(355), 35);
  EXPECT_EQ(DreamRules::survivalBonus(9), 0);
  EXPECT_EQ(355 + DreamRules::survivalBonus(355), 390);

  struct Plan {
    int floor;
    bool cleared;
    bool item, equipment;
    int itemBand;
  };
  const Plan plans[] = {{20, false, false, false, 1}, {21, false, true, false, 1}, {40, false, true, false, 1},
                        {41, false, true, false, 2}, {60, false, true, false, 2}, {61, false, true, true, 3},
                        {80, false, true, true, 3},  {81, false, true, true, 4},  {100, false, true, true, 4},
                        {101, false, false, false, 1}, {12, true, true, true, 5}, {100, true, true, true, 5}};
  for (const Plan& p : plans) {
    const DreamRules::RewardPlan plan = DreamRules::rewardPlan(p.floor, p.cleared);
    EXPECT_EQ(plan.item, p.item) << p.floor << "/" << p.cleared;
    EXPECT_EQ(plan.equipment, p.equipment) << p.floor << "/" << p.cleared;
    EXPECT_EQ(DreamRules::itemBand(p.floor, p.cleared), p.itemBand) << p.floor << "/" << p.cleared;
  }

  struct Band {
    int unlocked, deepest, band;
  };
  const Band bands[] = {{2, 45, 3}, {4, 100, 15}, {2, 0, 1}, {2, 20, 1}, {2, 21, 2},
                        {3, 1, 6},  {3, 41, 8},   {1, 90, 1}, {5, 90, 1}};
  for (const Band& b : bands) {
    EXPECT_EQ(DreamRules::equipmentBand(b.unlocked, b.deepest), b.band) << b.unlocked << "/" << b.deepest;
  }
  EXPECT_STREQ(DreamRules::zoneOf(89), "zone1");
  EXPECT_STREQ(DreamRules::zoneOf(90), "zone2");
  EXPECT_STREQ(DreamRules::zoneOf(0), "zone1");
}

TEST(DreamRulesTest, BoxesStandByTheirCount)
{
  EXPECT_EQ(DreamRules::boxFraction(1, 0), Vec2(0.5f, 0.4f));
  EXPECT_EQ(DreamRules::boxFraction(2, 0), Vec2(0.3f, 0.4f));
  EXPECT_EQ(DreamRules::boxFraction(2, 1), Vec2(0.7f, 0.4f));
  EXPECT_EQ(DreamRules::boxFraction(3, 0), Vec2(0.5f, 0.5f));
  EXPECT_EQ(DreamRules::boxFraction(3, 1), Vec2(0.25f, 0.35f));
  EXPECT_EQ(DreamRules::boxFraction(3, 2), Vec2(0.75f, 0.35f));
}

TEST(DreamRulesTest, ARewardIsPickedFromItsBandAndZone)
{
  ValueMap items;
  items["2"] = ValueMap{{"rewardID", Value(ValueVector{Value(90001), Value("90005")})}};
  items["3"] = ValueMap{{"rewardID", Value(ValueVector{})}};
  ValueMap equipment;
  equipment["4"] = ValueMap{{"zone1", Value(ValueMap{{"rewardID", Value(ValueVector{Value(210001)})}})},
                            {"zone2", Value(ValueMap{{"rewardID", Value(ValueVector{Value(210005), Value(230005)})}})}};
  std::vector<std::pair<int, int>> draws;
  const auto last = [&draws](int from, int to) {
    draws.emplace_back(from, to);
    return to;
  };
  EXPECT_EQ(DreamGameOverLayerM::pickReward(items, 2, nullptr, last), 90005) << "ids may be numeric text";
  EXPECT_EQ(draws.back(), std::make_pair(0, 1));
  EXPECT_EQ(DreamGameOverLayerM::pickReward(equipment, 4, "zone2", last), 230005);
  EXPECT_EQ(DreamGameOverLayerM::pickReward(equipment, 4, "zone1", last), 210001);
  EXPECT_EQ(draws.back(), std::make_pair(0, 0));
  EXPECT_EQ(DreamGameOverLayerM::pickReward(items, 3, nullptr, last), 0) << "an empty list gives nothing";
  EXPECT_EQ(DreamGameOverLayerM::pickReward(items, 9, nullptr, last), 0) << "a missing band gives nothing";
}

using LeaderboardRanking::Entry;

Entry entry(std::uint32_t id, std::uint32_t score) { return Entry{id, "n" + std::to_string(id), "", score}; }

std::vector<std::uint32_t> idsOf(const std::vector<Entry>& rows)
{
  std::vector<std::uint32_t> ids;
  for (const Entry& row : rows) ids.push_back(row.id);
  return ids;
}

TEST(LeaderboardRankingTest, ThePlayerIsRankedAgainstTheFieldAndTheLowestRowDropped)
{
  constexpr std::uint32_t me = 7777;
  const std::vector<Entry> field = {entry(1, 500), entry(2, 300), entry(3, 100)};

  // Above the lowest rival: the lowest rival is dropped, N rows.
  LeaderboardRanking::Ranking mid = LeaderboardRanking::rank(field, entry(me, 200), me, false);
  EXPECT_EQ(idsOf(mid.rows), (std::vector<std::uint32_t>{1, 2, me}));
  EXPECT_EQ(mid.ownIndex, 2);
  EXPECT_EQ(mid.ownRank, 3);
  EXPECT_FALSE(mid.reinserted);

  // The lowest: every rival stays and the player's row comes back as row N + 1.
  LeaderboardRanking::Ranking last = LeaderboardRanking::rank(field, entry(me, 50), me, false);
  EXPECT_EQ(idsOf(last.rows), (std::vector<std::uint32_t>{1, 2, 3, me}));
  EXPECT_EQ(last.ownIndex, 3);
  EXPECT_EQ(last.ownRank, 4);
  EXPECT_TRUE(last.reinserted);

  // Scores compare as unsigned values: the largest one ranks first.
  LeaderboardRanking::Ranking top = LeaderboardRanking::rank(field, entry(me, 0xFFFFFFF0u), me, false);
  EXPECT_EQ(top.ownIndex, 0);
  EXPECT_EQ(top.ownRank, 1);

  // Black-listed and dropped: no row for the player.
  LeaderboardRanking::Ranking banned = LeaderboardRanking::rank(field, entry(me, 50), me, true);
  EXPECT_EQ(idsOf(banned.rows), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(banned.ownIndex, -1);
}

TEST(LeaderboardRankingTest, EmptyFieldsAndPlacesBeyondTwenty)
{
  constexpr std::uint32_t me = 9;
  // No rivals: ranked 1, dropped as the last row and put back at index 0.
  LeaderboardRanking::Ranking alone = LeaderboardRanking::rank({}, entry(me, 10), me, false);
  EXPECT_EQ(idsOf(alone.rows), (std::vector<std::uint32_t>{me}));
  EXPECT_EQ(alone.ownIndex, 0);
  EXPECT_EQ(alone.ownRank, 1);
  LeaderboardRanking::Ranking empty = LeaderboardRanking::rank({}, entry(me, 10), me, true);
  EXPECT_TRUE(empty.rows.empty());

  // 24 rivals above the player: place 25, appended after the 24 rivals.
  std::vector<Entry> crowd;
  for (std::uint32_t i = 1; i <= 24; ++i) crowd.push_back(entry(100 + i, 1000 - i));
  LeaderboardRanking::Ranking far = LeaderboardRanking::rank(crowd, entry(me, 1), me, false);
  ASSERT_EQ(far.rows.size(), 25u);
  EXPECT_EQ(far.ownIndex, 24);
  EXPECT_EQ(far.ownRank, 25);
  EXPECT_EQ(far.rows.back().id, me);

  EXPECT_EQ(LeaderboardRanking::rankText(25, false), "25");
  EXPECT_EQ(LeaderboardRanking::rankText(25, true), "20+");
  EXPECT_EQ(LeaderboardRanking::rankText(21, true), "20+");
  EXPECT_EQ(LeaderboardRanking::rankText(20, true), "20");
  EXPECT_EQ(LeaderboardRanking::rankText(21, false), "21");
  EXPECT_STREQ(LeaderboardRanking::rankIconFrame(1), "ui_noticeboard_icon_rank_1.png");
  EXPECT_STREQ(LeaderboardRanking::rankIconFrame(3), "ui_noticeboard_icon_rank_3.png");
  EXPECT_STREQ(LeaderboardRanking::rankIconFrame(4), "ui_noticeboard_icon_rank_normal.png");
  EXPECT_STREQ(LeaderboardRanking::kindIconFrame(10000, true), "ui_noticeboard_icon_lv_cn.png");
  EXPECT_STREQ(LeaderboardRanking::kindIconFrame(20001, false), "");
}

TEST(LeaderboardRankingTest, ThePinnedRowFollowsTheVisibleRange)
{
  // A view of 9 rows (576 points) over 25 rows (1600 points). A top-down table at its top has the
  // offset view − content = −1024; at its bottom 0.
  constexpr float view = 576;
  constexpr float content = 1600;
  using Place = LeaderboardRanking::OwnRow;
  struct Case {
    int own;
    float offset;
    Place place;
  };
  const Case cases[] = {
      // At the top rows 0 .. 9 span the edges: first = (1600 − 1024 − 576) / 64 = 0, last = 9.
      {5, -1024, Place::Inside},
      {9, -1024, Place::PinnedBottom},
      {24, -1024, Place::PinnedBottom},
      // At the bottom: first = 1024 / 64 = 16, last = 25.
      {16, 0, Place::PinnedTop},
      {17, 0, Place::Inside},
      {24, 0, Place::Inside},
      {3, 0, Place::PinnedTop},
      // The first row is inside only while the table is pulled down beyond its top.
      {0, -1030, Place::Inside},
      {0, -1024, Place::PinnedTop},
      {-1, 0, Place::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeaderboardRanking::ownRowPlace(c.own, c.offset, view, content), c.place) << c.own << " at " << c.offset;
  }
  EXPECT_EQ(LeaderboardRanking::visibleRowRange(-512, view, content), std::make_pair(8, 17));

  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(-1024, view, content), 1);
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(0, view, content), 0);
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(-512, view, content), 0.5f);
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(0, view, 64), 1) << "a list shorter than the view does not scroll";
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(0, view, view), 1);
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(-1100, view, content), 1100.0f / 1024) << "pulled down past the top";
  EXPECT_FLOAT_EQ(LeaderboardRanking::scrollRatio(50, view, content), -50.0f / 1024) << "pulled up past the bottom";

  // The thumb becomes track × 9 / rows high; with no rows it fills the track.
  EXPECT_FLOAT_EQ(LeaderboardRanking::thumbScale(576, 60, 18), 576.0f * 9 / 18 / 60);
  EXPECT_FLOAT_EQ(LeaderboardRanking::thumbScale(576, 60, 1), 576.0f * 9 / 60);
  EXPECT_FLOAT_EQ(LeaderboardRanking::thumbScale(576, 60, 0), 576.0f / 60);
}

TEST(HeroBoardTest, SplitFloorsAndStatistics)
{
  using Detail = ClientGamePlayerDetailLayer;
  EXPECT_EQ(Detail::split("|210001||", "|"), (std::vector<std::string>{"210001"}));
  EXPECT_EQ(Detail::split("1|2||3", "|"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(Detail::split("", "|").empty());
  EXPECT_TRUE(Detail::split("||", "|").empty());

  EXPECT_EQ(Detail::floorsOfBestPlay(250), (std::array<int, 4>{100, 100, 50, 0}));
  EXPECT_EQ(Detail::floorsOfBestPlay(0), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Detail::floorsOfBestPlay(400), (std::array<int, 4>{100, 100, 100, 100}));
  EXPECT_EQ(Detail::floorsOfBestPlay(999), (std::array<int, 4>{100, 100, 100, 100}));
  EXPECT_EQ(Detail::floorsOfBestPlay(99), (std::array<int, 4>{99, 0, 0, 0}));

  EXPECT_EQ(Detail::statText(9999), "???");
  EXPECT_EQ(Detail::statText(0), "0");
  EXPECT_EQ(Detail::statText(9998), "9998");
  EXPECT_EQ(Detail::statText(10000), "10000");
}

}  // namespace

// The song venue's rules on a fixture library: the draw by thresholds, the daily refresh on the
// server clock, the paid refresh, performances across a relaunch, the stones they grant and a kill
// in the middle of a performance's start or award.
#include "SongVenueTestSupport.h"

#include "hero/BarCell.h"
#include "songvenue/SelectSongLayer.h"
#include "songvenue/SongVenueDetailBox.h"
#include "songvenue/SongVenueBottomView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/testing/TestDriver.h"

#include "../support/KillChild.h"

#include "data/HeaderStringConstants.h"

#include <filesystem>
#include <unistd.h>

using namespace songtest;
using statetest::queryValue;

namespace {

// Draws for one new song: the song roll and pick, then its condition roll (and pick).
void plain(Script& s) { s.push({1, 1, 1}); }    // song 11, condition 22
// The first 1 selects the group "11,12", the 2 picks its second song, and the last 1 is the
// condition roll of song 12. That roll is made though "22" is the single candidate, so three
// numbers are needed and no condition pick follows.
void chancy(Script& s) { s.push({1, 2, 1}); }   // song 12, condition 22
// Group 2 holds song 13 alone, so a roll of 5001 settles the song without a pick and the next
// number is already the condition roll.
void bonus(Script& s, int condition)            // song 13 with condition 21, 22 or 23
{
  // Condition 23 is alone in its group as well: 5001 is above the threshold 5000, index 1 is "23",
  // and no pick is asked for. A third number here would stay queued and shift the draws of the
  // next song.
  if (condition == 23) {
    s.push({5001, 5001});
  } else {
    // A condition roll of 1 selects the group "21,22", so a pick from 1 to 2 has to follow: 1
    // gives condition 21 and 2 gives condition 22.
    s.push({5001, 1, condition == 21 ? 1 : 2});
  }
}

using SongDraw = SongTest;
using SongRefresh = SongTest;
using SongAward = SongTest;
using SongPerformance = SongTest;

// The comparison is strict. With "5000;8000;10000" a roll of 5000 has no threshold below it, so
// index 0 gives 11, while 5001 has one below it, so index 1 gives 12. A roll of 6000 against the
// lone threshold 5000 gives index 1, which is past the last group, and the result is 0.
TEST_F(SongDraw, TheGroupIsTheCountOfThresholdsBelowTheRoll)
{
  // The last draw in a row is the pick inside the group, counted from 1: {5000, 2} takes the
  // second song of "11,12". Rows with one draw claim that no pick is made, and a pick there would
  // fail as an unscripted draw.
  struct Case {
    const char* thresholds;
    const char* groups;
    std::vector<int> draws;
    int expected;
  } cases[] = {
      {"5000;8000;10000", "11;12;13", {1}, 11},      {"5000;8000;10000", "11;12;13", {5000}, 11},
      {"5000;8000;10000", "11;12;13", {5001}, 12},   {"5000;8000;10000", "11;12;13", {8000}, 12},
      {"5000;8000;10000", "11;12;13", {8001}, 13},   {"5000;8000;10000", "11;12;13", {10000}, 13},
      {"5000;10000", "11,12;13", {5000, 2}, 12},     {"5000;10000", "11,12;13", {5000, 1}, 11},
      {"5000;10000", "11,12;13", {5001}, 13},        {"5000", "11", {6000}, 0},
      {"", "", {1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.thresholds) + " / " + c.groups + " roll " + std::to_string(c.draws.front()));
    // Assigning a new script clears the record of ranges asked for as well as the queue. The
    // checks on the first and second range below would otherwise read those of an earlier row.
    script = {};
    for (int d : c.draws) script.push({d});
    EXPECT_EQ(venue->drawFromGroups(c.thresholds, c.groups), c.expected);
    EXPECT_TRUE(script.queue.empty()) << "a single candidate is taken without a second roll";
    ASSERT_FALSE(script.asked.empty());
    // The two ranges tell the rolls apart: the group roll spans 1 to 10000, the pick spans 1 to
    // the number of candidates, here 2.
    EXPECT_EQ(script.asked.front(), std::make_pair(1, 10000));
    if (script.asked.size() > 1) {
      EXPECT_EQ(script.asked[1], std::make_pair(1, 2));
    }
  }
}

// A stored condition id other than 0 is taken as it is, while an id of 0 on a real song makes
// initData roll one, which other tests here use. Song id 0 stands for no song: nothing is rolled
// and the fields keep their empty values.
TEST_F(SongDraw, ANewSongRollsItsConditionAndALoadedOneKeepsIt)
{
  // This queues 5001, 1, 2: song 13 from the second group, then the group "21,22", then its second
  // entry, 22.
  bonus(script, 22);
  std::unique_ptr<SongVenueData> drawn = venue->createSong(4);
  EXPECT_EQ(drawn->pos, 4);
  EXPECT_EQ(drawn->id, kBonusSong);
  EXPECT_EQ(drawn->bonusConditionId, 22);
  EXPECT_EQ(drawn->conditionType, "3");
  EXPECT_EQ(drawn->showTime, kShowTime);
  EXPECT_EQ(drawn->peopleLimit, 3);
  SongVenueData loaded;
  loaded.initData(*venue, 2, kBonusSong, 23, "104", 77);
  EXPECT_EQ(loaded.bonusConditionId, 23) << "no roll for a stored condition";
  EXPECT_EQ(loaded.conditionAward, "1099,1");
  SongVenueData none;
  none.initData(*venue, 3, 0, 0, "", 0);
  EXPECT_TRUE(none.name.empty());
  EXPECT_EQ(none.showTime, 0);
  EXPECT_TRUE(script.queue.empty());
  EXPECT_EQ(script.asked.size(), 3u) << "song roll, condition roll, condition pick; nothing for the others";
}

// Two generators with one seed give the same sequence. The manager draws from the first and the
// test works out the expected result from the second, so the order and the ranges of the draws are
// checked along with the ids. One draw too many or too few would put all later rounds out of step.
TEST_F(SongDraw, ASeededRandomDrawsSongsAndConditionsByTheThresholds)
{
  RandomSource stream(20270104);
  RandomSource twin(20270104);
  venue->setDraw([&stream](int from, int to) { return stream.getRandomNum(from, to); });
  std::set<int> conditionsSeen;
  for (int i = 0; i < 60; ++i) {
    const std::unique_ptr<SongVenueData> s = venue->createSong(1);
    // Worked out from the fixture: library "5000;10000" / "11,12;13", song 13 "5000;10000" / "21,22;23".
    int expectedSong = twin.getRandomNum(1, 10000) <= 5000 ? 10 + twin.getRandomNum(1, 2) : kBonusSong;
    // Songs 11 and 12: "10000" / "22"; the roll is made, the single candidate taken.
    int expectedCondition = 22;
    // This roll must be taken for songs 11 and 12 too, although it can't change their condition.
    // The manager makes it for them, and leaving it out would put the twin one number behind.
    const int conditionRoll = twin.getRandomNum(1, 10000);
    if (expectedSong == kBonusSong) expectedCondition = conditionRoll <= 5000 ? 20 + twin.getRandomNum(1, 2) : 23;
    ASSERT_EQ(s->id, expectedSong) << "draw " << i;
    ASSERT_EQ(s->bonusConditionId, expectedCondition) << "draw " << i;
    if (expectedSong == kBonusSong) conditionsSeen.insert(expectedCondition);
  }
  // Without this check the loop could pass on a seed that leaves a branch of the condition draw
  // unused.
  EXPECT_EQ(conditionsSeen, (std::set<int>{21, 22, 23})) << "the seed reaches every condition";
}

// The steps build on each other: one manager goes through them in order, and what one step leaves
// behind is what the next starts from. A step with no draws also proves that none are made, since
// an unscripted draw fails the test.
TEST_F(SongRefresh, TheDailyRefreshFollowsTheUtcDayOfTheServerTime)
{
  // Noon plus 43200 seconds is 00:00 UTC of the next day. One second less is still the day of the
  // first refresh, so the last two steps stand on either side of the change of day.
  const long long nextMidnight = kNoon + kDay / 2;
  struct Step {
    const char* what;
    long long time;
    std::function<void(Script&)> draws;
    std::vector<int> ids;
    long long createTime;
    int playTimes;
  } steps[] = {
      {"no server time yet", SongVenueManager::kNoServerTime, nullptr, {}, 0, 0},
      {"the first day", kNoon, [](Script& s) { plain(s); chancy(s); }, {kPlain, kChancy}, kNoon, 0},
      {"the same UTC day", nextMidnight - 1, nullptr, {kPlain, kChancy}, kNoon, 1},
      {"the next UTC day", nextMidnight, [](Script& s) { chancy(s); plain(s); }, {kChancy, kPlain}, nextMidnight, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    now = step.time;
    if (step.draws) step.draws(script);
    venue->refreshSongs(false);
    EXPECT_TRUE(script.queue.empty());
    EXPECT_EQ(songIds(), step.ids);
    EXPECT_EQ(venue->createTime(), step.createTime);
    EXPECT_EQ(venue->playTimes(), step.playTimes);
    // This raises the count to 1 for the next step, which shows that a refresh on the same day
    // keeps it. The step after that shows the new day setting it back to 0.
    if (step.time == kNoon) {
      // A performance started and stopped counts for the day.
      venue->performSong(1, std::to_string(kWerewolf), nullptr);
      venue->stopPerformance();
    }
  }
  // The new manager has nothing but the database to read from, so the checks after it see what the
  // last refresh stored and not what the old object still held in memory.
  makeVenue();
  EXPECT_EQ(songIds(), (std::vector<int>{kChancy, kPlain})) << "saved";
  EXPECT_EQ(venue->createTime(), nextMidnight);
  EXPECT_EQ(venue->playTimes(), 0);
}

// The venue's day, count and level belong to the save: a save that has none (a new game in the
// same session) starts on day zero, so the day's songs are drawn for it at once.
TEST_F(SongRefresh, ASaveWithoutAVenueDoesNotInheritTheLastSavesDay)
{
  // The unlock list is "1;1;2;3;4;5", and level 3 opens the slots whose number is at most 3. That
  // makes four slots, hence the four songs queued next.
  venue->setLevel(3);
  for (int i = 0; i < 4; ++i) plain(script);
  venue->refreshSongs(false);
  venue->performSong(1, std::to_string(kWerewolf), nullptr);
  venue->stopPerformance();
  ASSERT_EQ(venue->playTimes(), 1);
  // The manager object is kept while the save under it is replaced. It still holds level 3, one
  // performance and today's date in memory, so loadFromDatabase has to overwrite all three even
  // though it finds no stored venue.
  venue->dropTables();
  makeFreshSave();
  ASSERT_TRUE(venue->createTable());
  venue->loadFromDatabase();
  EXPECT_EQ(venue->createTime(), 0);
  EXPECT_EQ(venue->playTimes(), 0);
  EXPECT_EQ(venue->level(), 1);
  // The clock still stands at the same noon. Had the old day been kept, the refresh would draw
  // nothing and these six numbers would be left in the queue.
  plain(script);
  chancy(script);
  venue->refreshSongs(false);
  EXPECT_EQ(songIds(), (std::vector<int>{kPlain, kChancy})) << "the two slots of level 1, the same UTC day";
  EXPECT_TRUE(script.queue.empty());
}

// A slot opens when its entry in "1;1;2;3;4;5" is not above the venue's level: level 1 opens two
// slots, level 3 four and level 5 six. Level 0 is below the lowest entry, so the list is empty.
TEST_F(SongRefresh, TheVenueLevelOpensTheSlots)
{
  const std::pair<int, std::vector<int>> cases[] = {{0, {}}, {1, {1, 2}}, {3, {1, 2, 3, 4}}, {5, {1, 2, 3, 4, 5, 6}}};
  for (const auto& [level, open] : cases) {
    SCOPED_TRACE(level);
    venue->setLevel(level);
    for (size_t i = 0; i < open.size(); ++i) plain(script);
    // The clock does not move between cases, so a plain daily refresh would do nothing after the
    // first one. Passing true forces the redraw, which replaces the whole list of free songs
    // instead of adding to it.
    venue->refreshSongs(true);
    EXPECT_EQ(slots(), open);
  }
  makeVenue();
  EXPECT_EQ(venue->level(), 5);
}

TEST_F(SongRefresh, APerformedSongSurvivesTheDailyAndThePaidRefresh)
{
  venue->setLevel(3);
  for (int i = 0; i < 4; ++i) plain(script);
  venue->refreshSongs(false);
  venue->performSong(2, std::to_string(kNaga), nullptr);
  // A copy is taken, not a pointer, so that the values can be compared after the refresh has
  // rebuilt the list around this song.
  const SongVenueData before = *venue->getSongAt(2);
  // The performance ended at noon plus 3600 seconds, 23 hours before this time. Its award has not
  // been received, so the song still counts as performed and keeps its slot. Three songs are drawn
  // for the four slots.
  now = kNoon + kDay;
  for (int i = 0; i < 3; ++i) chancy(script);
  venue->refreshSongs(false);
  EXPECT_EQ(slots(), (std::vector<int>{2, 1, 3, 4})) << "the performed song stays first, the others are new";
  EXPECT_EQ(songIds(), (std::vector<int>{kPlain, kChancy, kChancy, kChancy}));
  const SongVenueData* kept = venue->getSongAt(2);
  EXPECT_EQ(kept->race, before.race);
  EXPECT_EQ(kept->endTime, before.endTime);
  EXPECT_EQ(venue->playTimes(), 0);

  // The paid refresh redraws the free songs only and leaves the day's row alone.
  GameController::getInstance()->setGems(100);
  // The day and the count are read from the table as one text, so a single comparison after the
  // paid refresh shows that neither column was written with a new value.
  const std::string row = queryValue("select stone_manager_song_create_time || '/' || stone_manager_song_play_times from stone_manager_song_table");
  for (int i = 0; i < 3; ++i) plain(script);
  bool done = false;
  venue->enforceRefreshAllSongData([&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(songIds(), (std::vector<int>{kPlain, kPlain, kPlain, kPlain}));
  EXPECT_EQ(venue->getSongAt(2)->race, std::to_string(kNaga));
  EXPECT_EQ(queryValue("select stone_manager_song_create_time || '/' || stone_manager_song_play_times from stone_manager_song_table"), row);
  // Song 11 stays at the front because it is performed, so slot 2 comes before slot 1. The races
  // and the end time are stored as given at the start, and the paid refresh leaves them alone.
  EXPECT_EQ(queryValue("select group_concat(stone_song_pos || ':' || stone_song_race || ':' || stone_song_end_time, ' ') from stone_song_table"),
            "2:106:" + std::to_string(kNoon + kShowTime) + " 1::0 3::0 4::0")
      << "the table holds the list in list order; free songs store no races and end time 0";
}

// The sign of the price is dropped: "-20" with 50 gems leaves 30. Gems equal to the price are
// enough, 20 - 20 = 0, and with 19 gems nothing is charged, nothing is drawn and the callback is
// not called.
TEST_F(SongRefresh, ThePaidRefreshChargesTheAbsolutePriceOrNothing)
{
  struct Case {
    const char* price;
    int gems;
    int gemsAfter;
    bool refreshed;
  } cases[] = {{"-20", 50, 30, true}, {"20", 20, 0, true}, {"20", 19, 19, false}};
  // The day's first refresh and one performance played.
  plain(script);
  plain(script);
  venue->refreshSongs(false);
  venue->performSong(1, std::to_string(kWerewolf), nullptr);
  venue->stopPerformance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " with " + std::to_string(c.gems));
    venue->setConfig(config(3, c.price));
    GameController::getInstance()->setGems(c.gems);
    plain(script);
    plain(script);
    // The forced refresh puts song 11 back in both slots before each case. A paid refresh then
    // shows as a change to song 12, and a refused one as no change.
    venue->refreshSongs(true);
    // Draws are queued for the successful cases alone. In the refused case an attempt to draw
    // would meet an empty script and fail the test.
    if (c.refreshed) {
      chancy(script);
      chancy(script);
    }
    bool done = false;
    venue->enforceRefreshAllSongData([&done] { done = true; });
    EXPECT_EQ(done, c.refreshed);
    EXPECT_TRUE(script.queue.empty());
    EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), c.gemsAfter);
    EXPECT_EQ(songIds(), c.refreshed ? (std::vector<int>{kChancy, kChancy}) : (std::vector<int>{kPlain, kPlain}));
    EXPECT_EQ(venue->playTimes(), 1) << "a paid refresh gives no performance back";
    EXPECT_EQ(venue->createTime(), kNoon);
  }
}

// Song 11 grants 2 stones as its base. Three performers at ratio 50 give (2 x 50) / 100 = 1, so 2
// + 2 x 1 = 4. Two performers give 50 / 100 = 0 and stay at 2. Three at ratio 34 give 68 / 100 =
// 0, also 2, and at 150 they give 3, so 2 + 2 x 3 = 8.
TEST_F(SongAward, GuaranteedStonesGrowByTheTruncatedShareOfEachExtraPerformer)
{
  // count + count x (((n - 1) x ratio) / 100), the division first.
  const struct {
    const char* races;
    int ratio;
    int stones;
  } cases[] = {{"104", 50, 2}, {"104;106", 50, 2}, {"104;106;100", 50, 4}, {"104;106", 100, 4}, {"104;106;100", 34, 2},
               {"104;106;100", 150, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.races) + " ratio " + std::to_string(c.ratio));
    venue->setConfig(config(3, "20", c.ratio));
    SongVenueData s;
    // The races are passed as text and counted by their elements, so race 100 adds to the number
    // of performers although the fixture does not unlock it.
    s.initData(*venue, 1, kPlain, 22, c.races, 0);
    // The script is empty here, so this also shows that song 11 makes no chance roll: its chance
    // award is "0".
    EXPECT_EQ(venue->drawAwardStones(s), std::vector<int>(static_cast<size_t>(c.stones), 1001));
  }
}

TEST_F(SongAward, ChanceAndBonusStonesFollowTheirRules)
{
  SongVenueData chance;
  // Condition id 5 is in no table. Being other than 0, it keeps initData from rolling a condition,
  // and it adds no bonus stones, so the guaranteed and the chance award can be seen by themselves.
  chance.initData(*venue, 1, kChancy, 5, "104", 0);
  // The chance award "1004,3,30" is one roll for the whole lot: 30 passes and grants all three
  // stones, 31 grants none. The guaranteed stone 1002 comes first either way.
  script.push({30});
  EXPECT_EQ(venue->drawAwardStones(chance), (std::vector<int>{1002, 1004, 1004, 1004})) << "30 is within 30 percent";
  script.push({31});
  EXPECT_EQ(venue->drawAwardStones(chance), (std::vector<int>{1002}));

  // Condition 21: at least three performers and one of race quality 4 (106).
  const struct {
    int condition;
    const char* races;
    bool holds;
    size_t bonusStones;
  } cases[] = {{21, "100;104;106", true, 2}, {21, "104;106", false, 0}, {21, "100;104;999", false, 0},
               {22, "104", true, 0},         {22, "106", false, 0},      {23, "104", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.condition) + " with " + c.races);
    SongVenueData s;
    s.initData(*venue, 1, kBonusSong, c.condition, c.races, 0);
    EXPECT_EQ(venue->bonusConditionsHold(s), c.holds);
    const std::vector<int> granted = venue->drawAwardStones(s);
    // Song 13 also grants a guaranteed stone 1003, so the bonus is measured by counting 1099 and
    // not by the length of the list.
    EXPECT_EQ(static_cast<size_t>(std::count(granted.begin(), granted.end(), 1099)), c.bonusStones);
  }
}

// Icons stand 65 apart, the first at 30, and the fifth starts a second row 65 lower. Six icons
// make two rows: width 4 x 65 - 8 = 252, height 2 x 65 = 130. With two icons the width follows the
// number shown, 2 x 65 - 8 = 122.
TEST_F(SongAward, TheAwardNodeLaysFourIconsARow)
{
  SongVenueTables tables = smallTables();
  // Three guaranteed entries, two chance entries and one condition award make the six icons. There
  // is one icon for an entry, whatever its number of stones.
  tables.songs["14"] = cocos2d::Value(song(2, 60, 2, "1001,1;1002,2;1003,3", "1004,1,10;1005,1,10", "10000", "24"));
  tables.bonusConditions["24"] = cocos2d::Value(row({{"conditionType", cocos2d::Value("1")}, {"parameter", cocos2d::Value("1")},
                                                     {"description", cocos2d::Value("")}, {"conditionAward", cocos2d::Value("1099,2")}}));
  SongVenueManager six(tables);
  // Giving back the low end of the range is enough here: condition id 0 makes initData roll, and a
  // roll of 1 lands on 24, the single candidate.
  six.setDraw([](int from, int) { return from; });
  SongVenueData s;
  s.initData(six, 1, 14, 0, "", 0);
  ASSERT_EQ(s.bonusConditionId, 24);
  cocos2d::Node* node = six.createAwardNode(&s);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getContentSize(), cocos2d::Size(252, 130));
  ASSERT_EQ(node->getChildrenCount(), 6u);
  EXPECT_EQ(node->getChildByName("SongAward3")->getPosition(), cocos2d::Vec2(3 * 65 + 30, 30));
  EXPECT_EQ(node->getChildByName("SongAward4")->getPosition(), cocos2d::Vec2(30, 30 - 65));
  SongVenueData two;
  two.initData(*venue, 1, kChancy, 5, "", 0);
  // With no draws queued, the node has to be built from the award entries alone. A chance roll
  // made for the display would fail the test.
  script.queue.clear();
  cocos2d::Node* small = venue->createAwardNode(&two);
  EXPECT_EQ(small->getContentSize(), cocos2d::Size(2 * 65 - 8, 65));
  EXPECT_EQ(venue->createAwardNode(nullptr), nullptr);
}

TEST_F(SongPerformance, APerformanceEndsOnServerTimeAcrossARelaunchAndIsReceivedOnce)
{
  // The ratio of 100 lets the second performer count: (1 x 100) / 100 = 1 doubles the two stones
  // to four. At the fixture's usual 50 the extra share would be cut down to 0.
  venue->setConfig(config(3, "20", 100));
  plain(script);
  chancy(script);
  venue->refreshSongs(false);
  bool started = false;
  venue->performSong(1, "104;106", [&started] { started = true; });
  ASSERT_TRUE(started);
  EXPECT_EQ(setOff(kWerewolf), 2);
  EXPECT_EQ(setOff(kNaga), 2);
  EXPECT_EQ(venue->getRemainingPerformances(), 2);

  // Relaunch: every store reads the save again; the loaded song rolls nothing.
  relaunch();
  // The relaunch builds a new manager with the fixture's usual settings, so the ratio has to be
  // set again before the award is worked out.
  venue->setConfig(config(3, "20", 100));
  // The script belongs to the fixture and outlives the manager, so its record still holds the
  // three draws of each of the two songs. A seventh entry would mean that loading had rolled
  // something.
  EXPECT_TRUE(script.asked.size() == 6u) << "no draw on load";
  SongVenueData* performed = venue->getPerformingSong();
  ASSERT_NE(performed, nullptr);
  EXPECT_EQ(performed->pos, 1);
  EXPECT_EQ(performed->race, "104;106");
  EXPECT_EQ(performed->endTime, kNoon + kShowTime);
  EXPECT_EQ(setOff(kWerewolf), 2);
  // The performance is over from the second of its end time on, not one second after it.
  now = kNoon + kShowTime - 1;
  EXPECT_FALSE(venue->isCurrentSongOver());
  now = kNoon + kShowTime;
  EXPECT_TRUE(venue->isCurrentSongOver());

  // Three numbers are enough for the whole award: song 11 rolls nothing for its stones, so all of
  // them go to the new song in slot 1.
  chancy(script);
  ASSERT_TRUE(venue->receiveSongAward());
  EXPECT_EQ(stoneCount(1001), 4) << "2 + 2 x ((1 x 100) / 100)";
  // Reading everything again shows that the stones, the freed races and the new song were all
  // stored, not just changed in memory.
  relaunch();
  EXPECT_EQ(stoneCount(1001), 4);
  EXPECT_EQ(setOff(kWerewolf), 0);
  EXPECT_EQ(setOff(kNaga), 0);
  EXPECT_EQ(venue->getPerformingSong(), nullptr);
  ASSERT_NE(venue->getSongAt(1), nullptr);
  EXPECT_EQ(venue->getSongAt(1)->id, kChancy) << "the slot got a new free song";
  EXPECT_FALSE(venue->receiveSongAward()) << "received once";
  EXPECT_EQ(stoneCount(1001), 4);
  EXPECT_EQ(venue->playTimes(), 1);
}

// One performance runs at a time. The refused start must leave no trace: the song, the race and
// the day's count stay as they were and the callback is not called.
TEST_F(SongPerformance, ASecondStartIsRefusedAndAStopGrantsNothing)
{
  plain(script);
  chancy(script);
  venue->refreshSongs(false);
  venue->performSong(1, std::to_string(kWerewolf), nullptr);
  bool second = false;
  venue->performSong(2, std::to_string(kNaga), [&second] { second = true; });
  EXPECT_FALSE(second);
  EXPECT_FALSE(venue->getSongAt(2)->isPerformed());
  EXPECT_EQ(setOff(kNaga), 0);
  EXPECT_EQ(venue->playTimes(), 1);
  venue->stopPerformance();
  EXPECT_EQ(venue->getPerformingSong(), nullptr);
  EXPECT_EQ(venue->getSongAt(1)->id, kPlain) << "the song stays in its slot";
  EXPECT_EQ(venue->getSongAt(1)->endTime, 0);
  EXPECT_EQ(setOff(kWerewolf), 0);
  EXPECT_EQ(venue->playTimes(), 1) << "the day's performance is not given back";
  EXPECT_TRUE(stones()->getStones().empty());
  venue->performSong(1, std::to_string(kWerewolf), nullptr);
  // Two performances have been started today, and the limit now drops to 1. The difference is -1,
  // which is reported as 0.
  venue->setConfig(config(1));
  EXPECT_EQ(venue->getRemainingPerformances(), 0) << "never below 0";
}

TEST_F(SongPerformance, AFullStoneBagRefusesTheAwardUntilThereIsRoom)
{
  plain(script);
  chancy(script);
  venue->refreshSongs(false);
  venue->performSong(1, std::to_string(kWerewolf), nullptr);
  // One place is left for an award of two stones. The filling is stone 1002, so counting 1001
  // still shows whether a part of the award was granted.
  stones()->addStones(std::vector<int>(AttributeStoneManager::kBagCapacity - 1, 1002));
  now += kShowTime;
  EXPECT_FALSE(venue->receiveSongAward()) << "two stones, one place";
  EXPECT_EQ(stoneCount(1001), 0);
  EXPECT_EQ(venue->getSongAt(1)->race, std::to_string(kWerewolf));
  EXPECT_EQ(setOff(kWerewolf), 2);
  EXPECT_TRUE(script.queue.empty()) << "no song drawn";
  // Dropping the stone tables and loading again empties the bag. The performance was left
  // untouched by the refusal, so the same award can now be received.
  ASSERT_TRUE(DataController::excSqlVec(AttributeStoneManager::getDropStatements()));
  stones()->loadFromDb();
  // The replacement song is queued at this point and not earlier, because the refused attempt must
  // not draw: the bag is checked before a new song is rolled.
  plain(script);
  EXPECT_TRUE(venue->receiveSongAward());
  EXPECT_EQ(stoneCount(1001), 2);
}

TEST_F(SongPerformance, TheDefaultRaceCountsAsAWholeElement)
{
  plain(script);
  venue->setLevel(1);
  // An unlock list of one entry leaves one slot, so the refresh needs the draws of a single song
  // and the loop below can work on the front of the list.
  venue->setConfig(config(3, "20", 50, "1"));
  venue->refreshSongs(true);
  // The digits 100 occur inside "1000" and "1001" too, so a plain text search would answer wrongly
  // for the first and the last case.
  const std::pair<const char*, bool> cases[] = {{"1000;2", false}, {"3;100", true}, {"100", true}, {"", false}, {"10;1001", false}};
  for (const auto& [races, expected] : cases) {
    SCOPED_TRACE(races);
    venue->songs().front()->race = races;
    EXPECT_EQ(venue->hasSongWithCode100(), expected);
  }
}

// A start stores the song, its races and the day's count, and an award stores the stones, the
// freed races and the next song. If either were written in parts, a kill between them would leave
// numbers that contradict each other, which is what the checks after each kill look for.
TEST_F(SongPerformance, AKillKeepsStonesRacesAndTheDayCountInStep)
{
  // The limit is far above what the loop can reach, so no start is refused for lack of
  // performances.
  venue->setConfig(config(1000000));
  plain(script);
  venue->setConfig(config(1000000, "20", 50, "1"));
  venue->refreshSongs(false);
  ASSERT_EQ(songIds(), std::vector<int>{kPlain});
  // The save is not reset between the delays. Each run goes on from what the last kill left, so
  // the counts add up, and a performance left running is the next child's starting point.
  for (const int delayMs : {2, 5, 11, 23}) {
    SCOPED_TRACE(delayMs);
    // The child starts and receives performances over and over, the clock a show time on each time.
    ASSERT_TRUE(killWriterAfter(delayMs, [this](int readyFd) {
      // The child cannot know how many rounds it will play, so it does without a script. The low
      // end of each range gives song 11 with condition 22, and every award is therefore two stones
      // from one performer.
      venue->setDraw([](int from, int) { return from; });
      for (int round = 0;; ++round) {
        venue->performSong(1, std::to_string(kWerewolf), nullptr);
        now += kShowTime;
        (void)venue->receiveSongAward();
        // The byte goes out after the first complete round. If the write fails, _exit ends the
        // child at once without running the exit handlers or the test framework's code.
        if (round == 0 && write(readyFd, "r", 1) != 1) _exit(3);
      }
    }));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    // The parent's objects know nothing of the child's writes, so all stores are loaded again from
    // the file before they are compared.
    relaunch();
    venue->setConfig(config(1000000, "20", 50, "1"));
    const bool performing = venue->getPerformingSong() != nullptr;
    // Each start counts once with its song and races; each award is its stones with the free races.
    EXPECT_EQ(setOff(kWerewolf), performing ? 2 : 0);
    // Starts less the one still running give the awards received. With 7 starts and a performance
    // running that is 6 awards and 12 stones; with none running it is 7 awards and 14 stones. The
    // loop does not call the daily refresh, so the count is not set back as the child's clock
    // passes midnight.
    EXPECT_EQ(stoneCount(1001), 2 * (venue->playTimes() - (performing ? 1 : 0))) << "play times " << venue->playTimes();
    EXPECT_EQ(venue->songs().size(), 1u);
  }
}

// The bottom bar's countdown: hours, minutes and seconds of two digits each; the first tick
// shows one second less than the remainder (3725 s left shows 01:02:04, 36001 shows 10:00:00).
TEST(SongVenueCountdown, TheRemainderReadsAsHoursMinutesAndSecondsAndNeverBelowZero)
{
  // 3724 seconds are 1 x 3600 + 2 x 60 + 4. A remainder below 0, as when the end has already
  // passed, reads as zero.
  const std::pair<int, const char*> cases[] = {
      {3725 - 1, "01:02:04"}, {36001 - 1, "10:00:00"}, {59, "00:00:59"}, {0, "00:00:00"}, {-3, "00:00:00"}};
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(SongVenueBottomView::formatTime(seconds), shown) << seconds;
}

}  // namespace

namespace {

using SongPerformers = SongTest;

// The performer panel lists the idle owned races by quality, then id, both descending; the choice
// stops at the song's people limit, keeps the display order and fills the row of heads.
TEST_F(SongPerformers, TheChoiceKeepsTheDisplayOrderAndStopsAtThePeopleLimit)
{
  // The song id is given and the condition id is 0, so initData takes one number, the condition
  // roll. The other two that plain queues are spare, and this test does not check the queue.
  SongVenueData pair;
  plain(script);
  pair.initData(*venue, 1, kPlain, 0, "", 0);
  ASSERT_EQ(pair.peopleLimit, 2);
  SelectSongLayer* panel = SelectSongLayer::create(&pair, nullptr);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->cells().size(), 2u) << "the two idle owned races; race 100 only while the hero uses a race";
  EXPECT_EQ(panel->cells()[0]->getRaceId(), kNaga) << "quality 4 before quality 3";
  EXPECT_EQ(panel->cells()[1]->getRaceId(), kWerewolf);
  EXPECT_FALSE(panel->closingEnabled()) << "not while the panel slides in";
  BarCell* naga = panel->cells()[0];
  BarCell* werewolf = panel->cells()[1];
  // The taps come in the reverse of the display order, so a list kept in tap order would give 104
  // before 106 and fail.
  panel->onCellTapped(werewolf);
  panel->onCellTapped(naga);
  EXPECT_EQ(panel->chosenRaceIds(), (std::vector<int>{kNaga, kWerewolf})) << "display order, not tap order";
  const cocos2d::Node* heads = panel->panel()->getChildByName("SongHeads");
  ASSERT_NE(heads, nullptr);
  EXPECT_EQ(heads->getPosition(), cocos2d::Vec2(panel->panel()->getContentSize().width / 2 - 212, 828));
  ASSERT_EQ(heads->getChildrenCount(), 2u) << "one frame per performer place";
  EXPECT_EQ(heads->getChildren().at(1)->getPosition(), cocos2d::Vec2(89, 0));
  EXPECT_NE(heads->getChildren().at(1)->getChildByName("SongHead1"), nullptr);
  // A second tap on a chosen cell takes it out of the choice again and frees its place.
  panel->onCellTapped(naga);
  EXPECT_EQ(panel->chosenRaceIds(), std::vector<int>{kWerewolf});
  // The row is looked up again instead of using the old pointer, because a changed choice may
  // build the row anew.
  heads = panel->panel()->getChildByName("SongHeads");
  ASSERT_NE(heads, nullptr);
  EXPECT_NE(heads->getChildren().at(0)->getChildByName("SongHead0"), nullptr) << "the heads shift left";
  EXPECT_EQ(heads->getChildren().at(1)->getChildByName("SongHead1"), nullptr);

  // A copy with a limit of 1 is enough, since the panel takes the limit from the song it is given
  // and not from the tables.
  SongVenueData solo = pair;
  solo.peopleLimit = 1;
  SelectSongLayer* one = SelectSongLayer::create(&solo, nullptr);
  ASSERT_NE(one, nullptr);
  one->onCellTapped(one->cells()[1]);
  one->onCellTapped(one->cells()[0]);
  EXPECT_EQ(one->chosenRaceIds(), std::vector<int>{kWerewolf}) << "the limit is reached: a tip, no change";
  EXPECT_TRUE(one->cells()[1]->selected);
  EXPECT_FALSE(one->cells()[0]->selected);
  EXPECT_EQ(one->panel()->getChildByName("SongHeads")->getChildrenCount(), 1u);
}

// Races of equal quality list the higher id first: a race table in which race 104 is raised to
// the quality of race 106.
TEST_F(SongPerformers, RacesOfEqualQualityListTheHigherIdFirst)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  cocos2d::ValueMap table = files->getValueMapFromFile("raceHero.plist");
  // This guards the premise: raising race 104 to 4 makes a tie only while race 106 has quality 4
  // in the real table.
  ASSERT_EQ(table.at(std::to_string(kNaga)).asValueMap().at("quality").asInt(), 4);
  table.at(std::to_string(kWerewolf)).asValueMap()["quality"] = cocos2d::Value("4");
  const std::string folder = std::string(std::getenv("VORN_DATA_DIR")) + "/race_tie/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(files->writeValueMapToFile(table, folder + "raceHero.plist"));
  const std::vector<std::string> saved = files->getSearchPaths();
  std::vector<std::string> paths = saved;
  // Search paths are tried in order, so the folder has to come first for its table to hide the
  // real one under the same name.
  paths.insert(paths.begin(), folder);
  files->setSearchPaths(paths);
  // Without the purge, a path already resolved for the table could be used again and the changed
  // copy would not be read.
  files->purgeCachedEntries();
  relaunch();
  // The paths go back as soon as the race store has read the changed table. Files looked up from
  // here on, by the panel or by later tests, come from their usual places.
  files->setSearchPaths(saved);
  files->purgeCachedEntries();

  SongVenueData pair;
  plain(script);
  pair.initData(*venue, 1, kPlain, 0, "", 0);
  SelectSongLayer* panel = SelectSongLayer::create(&pair, nullptr);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->cells().size(), 2u);
  EXPECT_EQ(panel->cells()[0]->getRaceId(), kNaga);
  EXPECT_EQ(panel->cells()[1]->getRaceId(), kWerewolf);
}

}  // namespace

namespace {

using SongLevel = SongTest;

TEST_F(SongLevel, ANewLevelLeavesTheSongsAndTheDaysCountAlone)
{
  plain(script);
  plain(script);
  venue->refreshSongs(false);
  venue->performSong(1, std::to_string(kNaga), nullptr);
  ASSERT_EQ(venue->playTimes(), 1);
  const std::vector<int> ids = songIds();
  // Level 4 opens five slots, but the songs are not drawn by setLevel. With the script empty, a
  // draw made here would fail the test.
  venue->setLevel(4);
  EXPECT_EQ(songIds(), ids);
  EXPECT_EQ(slots(), (std::vector<int>{1, 2})) << "the new slots wait for the next refresh";
  EXPECT_EQ(venue->playTimes(), 1);
  // The level is written at once, and the count in the same row keeps its value.
  EXPECT_EQ(queryValue("select stone_manager_song_level || '/' || stone_manager_song_play_times from stone_manager_song_table"), "4/1");
  EXPECT_TRUE(script.queue.empty());
}

// The performer panel on a running scene: its tap outside, its list of races and its tips.
class SongPerformerPanel : public SongTest {
 protected:
  // The base fixture has to come first, as it makes the save and the venue that initData reads the
  // song's tables from.
  void SetUp() override
  {
    SongTest::SetUp();
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    plain(script);
    song.initData(*venue, 1, kPlain, 0, "", 0);
  }
  void swipe(const cocos2d::Vec2& from, const cocos2d::Vec2& to)
  {
    driver.touchDown(from);
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step(1);
  }
  // The callback holds the caller's pointer, so the counter must live for as long as the panel can
  // still close.
  SelectSongLayer* open(int* closed)
  {
    SelectSongLayer* panel = SelectSongLayer::create(&song, [closed] { ++*closed; });
    if (panel) scene->addChild(panel, 999);
    return panel;
  }
  // The contents of the one-button tips on the scene, oldest first; they are closed.
  std::vector<std::string> takeTips()
  {
    std::vector<std::string> shown;
    for (cocos2d::Node* child : scene->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) shown.push_back(tips->content);
    }
    // The loop runs over a copy of the children, because removing one changes the scene's own
    // list. Taking the tips away lets the next call report new ones alone.
    for (cocos2d::Node* child : std::vector<cocos2d::Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
      if (dynamic_cast<TipsLayer*>(child)) child->removeFromParent();
    }
    return shown;
  }
  static std::string text(const char* id) { return LocalString::getLocalString(id); }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  SongVenueData song;
};

TEST_F(SongPerformerPanel, OnlyAPlainTapOutsideTheRestingPanelClosesIt)
{
  int closed = 0;
  SelectSongLayer* panel = open(&closed);
  ASSERT_NE(panel, nullptr);
  // Closing removes the panel from the scene, which gives up the scene's reference. The extra one
  // keeps the object alive so that its parent can still be asked for afterwards.
  panel->retain();
  const cocos2d::Rect box = panel->panelRect();
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  // The panel is laid out on 640 by 1136 points around the middle of the window. The touch area is
  // 60 in from each side, 640 - 2 x 60 = 520, and starts 127 above the bottom.
  EXPECT_EQ(box.origin, cocos2d::Vec2(win.width / 2 - 320 + 60, win.height / 2 - 568 + 127));
  EXPECT_FLOAT_EQ(box.size.width, 520);
  const cocos2d::Vec2 outside(box.getMinX() - 20, box.getMidY());
  const cocos2d::Vec2 inside(box.getMidX(), box.getMinY() + 5);
  swipe(outside, outside);
  EXPECT_EQ(panel->getParent(), scene) << "not while the panel slides in";
  driver.step(12);
  ASSERT_TRUE(panel->closingEnabled()) << "after 0.1 s and 0.05 s of sliding";
  // The limit for a tap lies between the two swipes: 10 points of movement count as a drag, 9
  // still count as a tap.
  swipe(outside, outside + cocos2d::Vec2(0, 10));
  EXPECT_EQ(panel->getParent(), scene) << "a drag of 10 points";
  swipe(inside, inside);
  EXPECT_EQ(panel->getParent(), scene) << "a tap on the panel";
  EXPECT_EQ(closed, 0);
  swipe(outside, outside + cocos2d::Vec2(0, 9));
  EXPECT_EQ(panel->getParent(), nullptr) << "a tap outside";
  EXPECT_EQ(closed, 1);
  panel->release();
}

TEST_F(SongPerformerPanel, TheOwnRaceJoinsTheListWhileTheHeroUsesAnother)
{
  int closed = 0;
  SelectSongLayer* idle = open(&closed);
  ASSERT_NE(idle, nullptr);
  ASSERT_EQ(idle->cells().size(), 2u);
  // Two cells fill one row of a list no lower than its view, in two columns from the top.
  const cocos2d::Node* content = idle->cells()[0]->getParent();
  ASSERT_NE(content, nullptr);
  EXPECT_FLOAT_EQ(content->getContentSize().height, 640);
  for (size_t i = 0; i < 2; ++i) {
    const BarCell* cell = idle->cells()[i];
    // The columns stand at 111 and 355. Depth is measured from the top of the 640 high content,
    // with a gap of 7 above the first row, so two cells that don't fill the view still start at
    // its top.
    EXPECT_FLOAT_EQ(cell->getPositionX(), 111 + static_cast<float>(i) * 244);
    EXPECT_FLOAT_EQ(cell->getPositionY(), 640 - (7 + cell->getContentSize().height / 2));
  }

  // The second panel is opened after this change so that its list is built from the new state.
  // Race 104 drops out and race 100 comes in, which leaves the number of cells at two, so the ids
  // have to be compared.
  races()->setRaceInUse(kWerewolf);
  SelectSongLayer* inUse = open(&closed);
  ASSERT_NE(inUse, nullptr);
  std::vector<int> listed;
  for (const BarCell* cell : inUse->cells()) listed.push_back(cell->getRaceId());
  EXPECT_EQ(listed, (std::vector<int>{kNaga, ZevuziDodOrazeru::kDefaultRaceId}))
      << "the race in use is not idle; the own race joins, quality 1 after quality 4";
}

TEST_F(SongPerformerPanel, ThePerformButtonAsksForPerformancesLeftThenForAChoice)
{
  // The panel asks the shared manager, not the one the fixture keeps in venue, so the limit has to
  // be set on the shared one. With no performance left and no race chosen both reasons apply, and
  // the tip shows which is tested first.
  SongVenueManager::getInstance()->setConfig(config(0));
  int closed = 0;
  SelectSongLayer* panel = open(&closed);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->chosenRaceIds().empty());
  panel->onPerform();
  EXPECT_EQ(takeTips(), std::vector<std::string>{text("5193017")}) << "no performance left today comes first";
  SongVenueManager::getInstance()->setConfig(config(1));
  panel->onPerform();
  EXPECT_EQ(takeTips(), std::vector<std::string>{text("5193021")}) << "no race chosen";
  EXPECT_EQ(panel->getParent(), scene);
  EXPECT_EQ(closed, 0);
}

// The title and the subtitle keep their font's size, the subtitle on the separator; a choice past
// the people limit says so and changes nothing.
TEST_F(SongPerformerPanel, TheTitlesKeepTheirSizeAndAChoicePastTheLimitIsToldByItsTip)
{
  // The limit is changed on the song before the panel is made, so the panel offers one place for
  // two races.
  song.peopleLimit = 1;
  int closed = 0;
  SelectSongLayer* panel = open(&closed);
  ASSERT_NE(panel, nullptr);
  const cocos2d::Size size = panel->panel()->getContentSize();
  const cocos2d::Label* title = nullptr;
  const cocos2d::Label* subtitle = nullptr;
  // The two labels are found by their shown text, because the test has no names for them.
  for (cocos2d::Node* child : panel->panel()->getChildren()) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) {
      if (label->getString() == text("5193018")) title = label;
      if (label->getString() == text("5193019")) subtitle = label;
    }
  }
  ASSERT_TRUE(title && subtitle);
  EXPECT_EQ(title->getPosition(), cocos2d::Vec2(size.width / 2, size.height - 208));
  EXPECT_EQ(subtitle->getPosition(), cocos2d::Vec2(size.width / 2, size.height - 377)) << "on the separator";
  EXPECT_FLOAT_EQ(title->getScale(), 1);
  EXPECT_FLOAT_EQ(subtitle->getScale(), 1);

  ASSERT_EQ(panel->cells().size(), 2u);
  // The first choice fits and must bring no tip. The second is past the limit, and the check at
  // the end shows that it neither replaces the first nor joins it.
  panel->onCellTapped(panel->cells()[1]);
  EXPECT_TRUE(takeTips().empty());
  panel->onCellTapped(panel->cells()[0]);
  EXPECT_EQ(takeTips(), std::vector<std::string>{text("5193020")}) << "the one place is taken";
  EXPECT_EQ(panel->chosenRaceIds(), std::vector<int>{panel->cells()[1]->getRaceId()});
}

// The detail box's rows stand at their stated depths below the banner's top, whatever the number of
// condition lines: two lines 30 apart from 188, the third heading still at 286.
TEST_F(SongPerformerPanel, TheDetailBoxLaysItsRowsAtTheirDepths)
{
  // The empty element between the commas takes no line. The two texts therefore stand at 188 and
  // 218, not 30 further down for the second.
  song.description = "5193083,,5193084";
  SongVenueDetailBox* box = SongVenueDetailBox::create(&song);
  ASSERT_NE(box, nullptr);
  scene->addChild(box);
  ASSERT_EQ(box->getChildrenCount(), 1u);
  cocos2d::Node* banner = box->getChildren().at(0);
  const cocos2d::Size size = banner->getContentSize();
  const auto labelAt = [banner](const std::string& shown) -> const cocos2d::Label* {
    for (cocos2d::Node* child : banner->getChildren()) {
      auto* label = dynamic_cast<cocos2d::Label*>(child);
      if (label && label->getString() == shown) return label;
    }
    return nullptr;
  };
  const struct {
    std::string shown;
    float x;
    float below;
  } rows[] = {{text("5193014"), 26, 74},  {GameController::formatDuration(kShowTime), 42, 106}, {text("5193015"), 26, 156},
              {text("5193083"), 42, 188}, {text("5193084"), 42, 218},                        {text("5193016"), 26, 286}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.shown);
    const cocos2d::Label* label = labelAt(r.shown);
    ASSERT_NE(label, nullptr);
    // The y axis points up, so a depth below the banner's top is taken from its height.
    EXPECT_EQ(label->getPosition(), cocos2d::Vec2(r.x, size.height - r.below));
    EXPECT_EQ(label->getAnchorPoint(), cocos2d::Vec2(0, 0.5f)) << "left-aligned";
  }
  int bullets = 0;
  // The headings also stand at x 26, but they are labels. Asking for sprites leaves the bullets
  // alone.
  for (cocos2d::Node* child : banner->getChildren()) {
    if (dynamic_cast<cocos2d::Sprite*>(child) && child->getPositionX() == 26) ++bullets;
  }
  EXPECT_EQ(bullets, 3) << "the time and the two condition lines";
  const cocos2d::Label* title = banner->getChildByName<cocos2d::Label*>("SongTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), cocos2d::Vec2(size.width / 2 - 20, size.height - 30));
  const cocos2d::Node* awards = banner->getChildByName("SongDetailAwards");
  ASSERT_NE(awards, nullptr);
  EXPECT_EQ(awards->getPosition(), cocos2d::Vec2(58, size.height - 329));
  // The named node is a container around the button, so the position that matters is that of its
  // first child.
  const auto itemOf = [banner](const char* name) { return banner->getChildByName(name)->getChildren().at(0); };
  EXPECT_EQ(itemOf("SongSelect")->getPosition(), cocos2d::Vec2(size.width / 2, 36));
  EXPECT_EQ(itemOf("SongHelp")->getPosition(), cocos2d::Vec2(size.width - 34, size.height - 29));
  box->removeFromParent();
}

// The detail box's select button opens the performers' panel while a performance is left today,
// else says none is left.
TEST_F(SongPerformerPanel, TheDetailBoxSelectsPerformersOnlyWhileAPerformanceIsLeft)
{
  SongVenueManager* shared = SongVenueManager::getInstance();
  // The box reads the shared manager. With nothing played there, the limit set in each pass is
  // also the number of performances left.
  ASSERT_EQ(shared->playTimes(), 0);
  for (const int performances : {1, 0}) {
    SCOPED_TRACE(performances);
    shared->setConfig(config(performances));
    SongVenueDetailBox* box = SongVenueDetailBox::create(&song);
    ASSERT_NE(box, nullptr);
    box->setPosition(cocos2d::Director::getInstance()->getWinSize() / 2);
    scene->addChild(box);
    driver.step(1);
    cocos2d::Node* select = nullptr;
    // The button may lie at any depth, so the search calls itself. A lambda can't name itself
    // directly, hence the std::function captured by reference.
    std::function<void(cocos2d::Node*)> find = [&](cocos2d::Node* node) {
      if (node->getName() == "SongSelect") select = node;
      for (cocos2d::Node* child : node->getChildren()) find(child);
    };
    find(box);
    ASSERT_NE(select, nullptr);
    cocos2d::Node* button = select->getChildren().at(0);
    // The middle of the button is turned into a point on the screen, so the tap goes through the
    // real touch handling and not straight to the callback.
    driver.tap(button->convertToWorldSpace(button->getContentSize() / 2));
    driver.step(1);
    SelectSongLayer* opened = nullptr;
    for (cocos2d::Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<SelectSongLayer*>(child)) opened = found;
    }
    EXPECT_EQ(opened != nullptr, performances > 0);
    if (opened) {
      EXPECT_EQ(opened->getLocalZOrder(), 999);
      // The opened panel is taken away before the next pass, which would otherwise find it and
      // believe that a panel had opened with no performance left.
      opened->removeFromParent();
    }
    EXPECT_EQ(takeTips(), performances > 0 ? std::vector<std::string>{} : std::vector<std::string>{text("5193017")});
    box->removeFromParent();
  }
}

}  // namespace

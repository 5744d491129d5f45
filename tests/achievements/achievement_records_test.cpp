// The achievement tables, the core progress rule, the read operations and the banner queue.
#include "AchievementTestSupport.h"

#include "app/AchievementWiring.h"
#include "app/LeaderboardPlayerFill.h"
#include "hero/GamePlayer.h"
#include "state/GameReset.h"
#include "state/GameStateLinks.h"
#include "ui/SoundController.h"
#include "hero/NewGameTables.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace achievetest;
// Checks the achievement manager from its tables up to the banners on screen. The first group
// compares rows, reloads and copies with what the manager holds in memory, and follows a value
// through counting, reaching its goal and collecting the reward. The banner tests let a counted
// goal queue its views and then step the frame driver to see them start, play and leave the queue.
// Goals are written straight to the database, so setGoal() must be followed by reloadData() before
// it has an effect.
USING_NS_CC;

namespace {

class AchievementRecords : public AchievementTest {};

TEST_F(AchievementRecords, TheTablesHoldOneRowPerBundleAchievementInBothCopies)
{
  const ValueMap bundle = FileUtils::getInstance()->getValueMapFromFile(AchievementManager::kAttributeFile);
  // Without this check an empty bundle would match two empty tables and prove nothing.
  ASSERT_FALSE(bundle.empty());
  const int rows = static_cast<int>(bundle.size());
  EXPECT_EQ(queryInt("select count(*) from table_Achievement"), rows);
  EXPECT_EQ(queryInt("select count(*) from table_Achievement_temp"), rows);
  // The insert's own column order keeps gems, coins and points apart.
  const ValueMap& row = bundle.at("212003").asValueMap();
  // Comparing all three rewards of one row shows that no value landed in a neighbouring column.
  EXPECT_EQ(queryInt("select _achieveIdGems from table_Achievement where _achieveId = 212003"), row.at("rewardGems").asInt());
  EXPECT_EQ(queryInt("select _achieveCoins from table_Achievement where _achieveId = 212003"), row.at("rewardCoins").asInt());
  EXPECT_EQ(queryInt("select _achievePoints from table_Achievement where _achieveId = 212003"), row.at("rewardPoints").asInt());
  // Every id the game counts has its row (the switch-gated two are held back in memory only).
  for (const AchievementManager::Operation& op : AchievementManager::operations()) {
    // Ids are checked through the operations' ranges, so an id that the game counts but the bundle
    // lacks shows up as 0 rows.
    for (int id = op.firstId; id <= op.lastId; ++id) {
      // The operation that starts at 202015 spans single ids with a gap: 202015 is checked, 202016
      // to 203000 are skipped, and checking resumes at 203001.
      if (op.firstId == 202015 && id > 202015 && id < 203001) continue;  // the single ids' range
      EXPECT_EQ(queryInt("select count(*) from table_Achievement where _achieveId = " + std::to_string(id)), 1) << id;
    }
  }
}

TEST_F(AchievementRecords, InitOnAnExistingTableChangesNothingAndUpgradesAddOnlyWhatIsMissing)
{
  // Two marks on the existing tables: the 7 must survive both calls, and the deleted 206002 tells
  // which of them fills gaps.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Achievement set _achieveCurValue = 7 where _achieveId = 206001", {}},
                                         {"delete from table_Achievement where _achieveId = 206002", {}},
                                         {"delete from table_Achievement_temp where _achieveId = 206002", {}}}));
  ASSERT_TRUE(achievements()->initDatabase());
  EXPECT_EQ(storedValue(206002, false), -1) << "an existing table is left as it is";
  // The result is a status, not a count: it is 0 although a row has been added to each table.
  EXPECT_EQ(achievements()->insertMissingRows(), 0);
  EXPECT_EQ(storedValue(206002, false), 0);
  EXPECT_EQ(storedValue(206002, true), 0);
  EXPECT_EQ(storedValue(206001, false), 7);
  achievements()->dropTables();
  // Without a table the call returns 1 and does not create one; making tables is left to
  // initDatabase().
  EXPECT_EQ(achievements()->insertMissingRows(), 1);
  EXPECT_FALSE(DataController::tableIsExist(AchievementManager::kTable));
}

TEST_F(AchievementRecords, OfTwoRowsWithOneIdTheLaterOneIsLoaded)
{
  // The number of loaded entries before the duplicate is added, for the last check.
  const size_t loaded = achievements()->getAchievementDict(false).size();
  // Copies the row of 206001 under the same id but with goal 9, value 5 and got 1, so the three
  // checked fields tell which row was loaded.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into table_Achievement (_achieveId, _achieveName, _achieveDes, _achieveGoal, _achievePoints, _achieveIdGems,"
        " _achieveCoins, _achieveType, _achieveCurValue, _achieveGot) select _achieveId, _achieveName, _achieveDes, 9,"
        " _achievePoints, _achieveIdGems, _achieveCoins, _achieveType, 5, 1 from table_Achievement where _achieveId = 206001",
        {}}}));
  achievements()->reloadData(false);
  const AchieveEntity* e = achievements()->findAchievement(206001);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->curValue, 5);
  EXPECT_EQ(e->goal, 9);
  EXPECT_EQ(e->got, 1);
  EXPECT_EQ(achievements()->getAchievementDict(false).size(), loaded) << "one entry per id";
}

// The banner belongs to the step that reaches the goal. With goal 3, counts 1 and 2 queue nothing,
// count 3 queues one and count 4 adds none. No frame is stepped, so the banner cannot leave the
// queue in between.
TEST_F(AchievementRecords, CountingUpToTheGoalQueuesOneBannerOnTheCrossingStep)
{
  setGoal(206001, 3);
  // One call counts the whole group 206, so 206002 rises too; goal 0 keeps it from queuing a
  // banner of its own.
  setGoal(206002, 0);
  achievements()->reloadData(false);
  for (int n = 1; n <= 4; ++n) {
    achievements()->countAchievementGroup206();
    EXPECT_EQ(value(206001), n);
    EXPECT_EQ(queued(), n >= 3 ? 1 : 0) << "after count " << n;
  }
  // Raising to a lower value changes nothing but still marks the row changed.
  AchieveEntity* score = achievements()->updateAchieveValue(211001, 50);
  // Cleared by hand so that the next call alone can set it.
  score->changed = false;
  EXPECT_EQ(achievements()->updateAchieveValue(211001, 10)->curValue, 50);
  EXPECT_TRUE(score->changed);
  // An unknown id gives null instead of a new entry.
  EXPECT_EQ(achievements()->updateAchieveValue(999999, -1), nullptr);
}

// Follows two rewards from unreached through waiting to collected. The badge is on only in the
// middle state, and the points come only with the last.
TEST_F(AchievementRecords, PointsCountOnlyCollectedRewardsAndTheBadgeOnlyWaitingOnes)
{
  EXPECT_EQ(achievements()->getTotalAchievementPoints(), 0);
  EXPECT_FALSE(achievements()->hasRewardToCollect());
  // With goal 1, a single count each is enough to reach both.
  setGoal(206001, 1);
  setGoal(205001, 1);
  achievements()->reloadData(false);
  achievements()->countAchievementGroup206();
  achievements()->countAchievementGroup205();
  EXPECT_TRUE(achievements()->hasRewardToCollect());
  EXPECT_EQ(achievements()->getTotalAchievementPoints(), 0) << "reached is not collected";
  ASSERT_TRUE(achievements()->setAchieveGot(206001, true));
  ASSERT_TRUE(achievements()->setAchieveGot(205001, true));
  // Both waiting rewards are collected and no other goal is reached, so the badge goes off.
  EXPECT_FALSE(achievements()->hasRewardToCollect());
  const int points = achievements()->findAchievement(206001)->points + achievements()->findAchievement(205001)->points;
  EXPECT_EQ(achievements()->getTotalAchievementPoints(), points);
  EXPECT_TRUE(achievements()->isAchievementGot(206001));
  EXPECT_FALSE(achievements()->isAchievementGot(206002));
  // The leaderboard record carries the points and the kill and floor counters.
  achievements()->countAchievementGroup206();
  GamePlayer* player = GamePlayer::create();
  LeaderboardPlayerFill::fill(*player, false);
  EXPECT_EQ(player->getAchievementPoint(), points);
  EXPECT_EQ(player->getScore(GamePlayer::kBoardAchievement), points);
  // The kill counted here and the one counted for the goal above make 2; floors were counted once.
  EXPECT_EQ(player->getMonsterKillCount(), 2);
  EXPECT_EQ(player->getTotalGameFloor(), 1);
  // Got reaches the main table and survives a relaunch.
  AchievementManager::destroyInstance();
  achievements()->setReadFromDatabase(true);
  EXPECT_EQ(achievements()->getTotalAchievementPoints(), points);
  EXPECT_TRUE(achievements()->isAchievementGot(205001));
}

TEST_F(AchievementRecords, ARunsCopyGoesBackOnlyWhenCopiedBack)
{
  // The copy is taken before the run's flags are set, so both tables start equal and the later
  // difference is the run's own count.
  ASSERT_TRUE(achievements()->copyMainToTempTable());
  achievements()->setUseTempTable(true);
  achievements()->setReadFromDatabase(false);
  achievements()->countAchievementGroup205();
  ASSERT_TRUE(achievements()->saveChangedRows());
  EXPECT_EQ(storedValue(205001, true), 1);
  // Saving during a run writes the copy only; the main table gets the 1 when the copy is
  // explicitly taken back.
  EXPECT_EQ(storedValue(205001, false), 0);
  ASSERT_TRUE(achievements()->copyTempToMainTable());
  EXPECT_EQ(storedValue(205001, false), 1);
}

// A bundle table the game cannot find gives no achievements and asks for the damaged-data notice.
// The mark lasts for the rest of a run, so the case runs in a child process of its own.
TEST_F(AchievementRecords, AMissingBundleTableGivesNoAchievementsAndTheDamagedDataNotice)
{
  // The game's services, with the notice counted in place of the dialog.
  struct Notices : GameStateLinks::Services {
    // Keeps the real services and forwards to them, so only the notice behaves differently; it is
    // counted.
    explicit Notices(GameStateLinks::Services* game) : game(game) {}
    int floorGameMode() override { return game->floorGameMode(); }
    bool saveRunData(int mode) override { return game->saveRunData(mode); }
    bool isFreePacks() override { return game->isFreePacks(); }
    std::string digestOf(const std::string& text) override { return game->digestOf(text); }
    void showViolationTips() override { ++shown; }
    GameStateLinks::Services* game;
    int shown = 0;
  };
  ASSERT_FALSE(game()->getIsViolation());
  ASSERT_NE(GameStateLinks::services(), nullptr);
  // Runs in the child process and never returns: it ends in std::_Exit. The replaced services,
  // search paths and manager state need no restoring there.
  const auto missingTable = [this] {
    // Reads the current services before install() puts this object in their place.
    Notices notices(GameStateLinks::services());
    GameStateLinks::install(nullptr, &notices);
    FileUtils* files = FileUtils::getInstance();
    const std::string empty = files->getWritablePath() + "no_bundle/";
    files->createDirectory(empty);
    // The default root and the search paths both have to change, or the bundle file would still be
    // found.
    files->setDefaultResourceRootPath(empty);
    files->setSearchPaths({});
    achievements()->dropTables();
    // Allows the log message about the missing file, which is expected here.
    const cocos2d::testing::LogAllowance missing(AchievementManager::kAttributeFile);
    // An unreadable bundle is not a failure of the table step: the list is empty and
    // initDatabase() still returns true, leaving tables without rows.
    const bool none = achievements()->loadAttributeList().empty() && achievements()->initDatabase();
    const bool noRows = queryInt("select count(*) from table_Achievement") == 0;
    const bool marked = game()->getIsViolation();
    // The parent matches this line, so a failure shows which of the conditions did not hold. Here
    // rows=1 means that the table has no rows.
    std::fprintf(stderr, "none=%d rows=%d marked=%d notices=%d\n", none, noRows, marked, notices.shown);
    // Ends the child at once, without destructors or exit handlers.
    std::_Exit(none && noRows && marked && notices.shown > 0 ? 0 : 1);
  };
  // The "fast" style forks and goes on from the current state instead of starting the test program
  // again, so the child has the fixture as set up.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(missingTable(), ::testing::ExitedWithCode(0), "none=1 rows=1 marked=1 notices=[1-9]");
  EXPECT_FALSE(game()->getIsViolation()) << "the child's mark stays in the child";
}

TEST_F(AchievementRecords, TheResetAndTheNewGameDropAndRemakeTheTables)
{
  // Puts a 1 into the table, so that the 0 found at the end shows a remade table and not an
  // untouched one.
  achievements()->countAchievementGroup205();
  for (const OrderedSteps::Step& step : GameReset::drops()) {
    // Runs only the achievements' step out of the reset's list; the rest of the save stays.
    if (step.name == "achievements") step.run();
  }
  EXPECT_FALSE(DataController::tableIsExist(AchievementManager::kTable));
  EXPECT_FALSE(DataController::tableIsExist(AchievementManager::tableName(true)));
  // The entries in memory have to go together with the tables.
  EXPECT_EQ(achievements()->findAchievement(205001), nullptr);
  bool made = false;
  for (const OrderedSteps::Step& step : NewGameTables::steps()) {
    if (step.name != "achievements") continue;
    step.run();
    made = true;
  }
  // Fails if the new game's list has no step of this name; the loop alone would pass over that in
  // silence.
  ASSERT_TRUE(made);
  EXPECT_EQ(storedValue(205001, false), 0);
  EXPECT_EQ(value(205001), 0);
}

TEST_F(AchievementRecords, ALaunchMakesTheMainTableBesideALeftOverTempCopy)
{
  const ValueMap bundle = FileUtils::getInstance()->getValueMapFromFile(AchievementManager::kAttributeFile);
  ASSERT_FALSE(bundle.empty());
  const int rows = static_cast<int>(bundle.size());
  // An emptied run copy stays behind while the main table is gone.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from table_Achievement_temp", {}}, {"drop table table_Achievement", {}}}));
  // The loading screen's table step of a saved game, on two launches.
  for (int launch = 1; launch <= 2; ++launch) {
    // The first launch has to make the main table and refill the emptied copy. The second finds
    // both complete, and the unchanged counts show that it adds no duplicates.
    AchievementWiring::setUpTables();
    (void)achievements()->insertMissingRows();
    EXPECT_EQ(queryInt("select count(*) from table_Achievement"), rows) << launch;
    EXPECT_EQ(queryInt("select count(*) from table_Achievement_temp"), rows) << launch;
  }
  achievements()->reloadData(false);
  EXPECT_EQ(value(205001), 0);
}

class AchievementBanners : public AchievementTest {
 protected:
  void SetUp() override
  {
    AchievementTest::SetUp();
    // With both goals at 1, a single countAchievementGroup206() queues two banners.
    setGoal(206001, 1);
    setGoal(206002, 1);
    achievements()->reloadData(false);
  }
  static ShowAchieveView* front() { return achievements()->popupQueue().empty() ? nullptr : achievements()->popupQueue().front(); }
  // getIndex() compares pointers and gives -1 for a view that is not in the queue.
  static bool isQueued(ShowAchieveView* view) { return achievements()->popupQueue().getIndex(view) >= 0; }
  // Frames until the front banner has played and left the queue.
  void playOut()
  {
    ShowAchieveView* shown = front();
    // Stops as soon as the banner has left, and after 600 frames at the latest, so a banner that
    // never ends fails the check below instead of hanging. The view may be gone by then; only its
    // address is compared.
    for (int frame = 0; frame < 600 && shown && isQueued(shown); ++frame) driver.step(1);
    EXPECT_FALSE(shown && isQueued(shown)) << "the banner ends";
  }
};

// Checks the order in the queue, then the first banner's effect and label, and lastly the
// handover: the second banner must wait while the first is up and start without an empty frame
// between them.
TEST_F(AchievementBanners, TwoGoalsOfOneCallPlayOneAfterTheOtherInIdOrder)
{
  achievements()->countAchievementGroup206();
  ASSERT_EQ(queued(), 2);
  ShowAchieveView* first = achievements()->popupQueue().at(0);
  ShowAchieveView* second = achievements()->popupQueue().at(1);
  EXPECT_FALSE(first->started);
  driver.step(2);
  EXPECT_TRUE(first->started);
  EXPECT_EQ(first->getParent(), scene);
  EXPECT_FALSE(second->started) << "only one banner at a time";
  // The effect sits 300 above the window's centre and carries the achievement's name.
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(first->getChildByTag(100));
  ASSERT_NE(effect, nullptr);
  const Size window = Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(effect->getPositionX(), window.width / 2);
  EXPECT_FLOAT_EQ(effect->getPositionY(), window.height / 2 + 300);
  // The label hangs on the node mounted at this slot, which is how it moves with the skeleton.
  Node* slot = effect->getMountNode("text_achievement");
  ASSERT_NE(slot, nullptr) << "the skeleton has the slot text_achievement";
  auto* name = dynamic_cast<Label*>(slot->getChildByName("AchievementName"));
  ASSERT_NE(name, nullptr) << "the name rides on the slot's node";
  EXPECT_EQ(name->getString(), achievements()->getAchievementDict(false).at(206001)->getName());
  EXPECT_FLOAT_EQ(name->getScale(), 0.8f);
  EXPECT_EQ(name->getColor(), Color3B(235, 201, 110));
  // The banner lasts its "achievement" animation, 2 s on the scheduler's clock.
  driver.step(1, 1.9f);
  // 1.9 s plus the two short frames before it stay under the animation's 2 s.
  EXPECT_TRUE(isQueued(first)) << "still showing before the animation ends";
  // The extra reference keeps the view valid for the checks whatever the queue does with it;
  // release() below gives it back.
  second->retain();
  playOut();
  EXPECT_EQ(queued(), 1);
  EXPECT_TRUE(second->started) << "the next starts in the frame the first leaves";
  EXPECT_EQ(second->getParent(), scene);
  second->release();
  playOut();
  EXPECT_EQ(queued(), 0);
}

TEST_F(AchievementBanners, ABannerWaitingAcrossASceneChangePlaysOnTheNextSceneOnce)
{
  achievements()->countAchievementGroup206();
  driver.step(1);
  ShowAchieveView* second = achievements()->popupQueue().at(1);
  // Held across the scene change, so that its state can be read after the queue and the old scene
  // have moved on.
  second->retain();
  // The loading screen replaces the scene while the first banner shows.
  Scene* next = Scene::create();
  Director::getInstance()->replaceScene(next);
  driver.step(3);
  // Two were queued; the first went away with its scene and only the second is left.
  EXPECT_EQ(queued(), 1) << "the banner whose scene went away is dropped";
  EXPECT_TRUE(second->started);
  EXPECT_EQ(second->getParent(), next);
  int onScene = 0;
  // Counts the banner views among the new scene's children; a banner added twice would give 2.
  for (Node* child : next->getChildren()) onScene += dynamic_cast<ShowAchieveView*>(child) ? 1 : 0;
  EXPECT_EQ(onScene, 1) << "never doubled";
  second->release();
  playOut();
  EXPECT_EQ(queued(), 0);
}

// A banner animation whose name bone moves and whose name slot fades over its one second, with a
// "flash" event at 0.2 s and the "guide" event at 0.5 s, first in the search path while it lives.
class MovingBanner : public AchievementBanners {
 protected:
  void SetUp() override
  {
    AchievementBanners::SetUp();  // sets the game's search paths
    FileUtils* files = FileUtils::getInstance();
    // Located before the test folder joins the search path, so these are the game's own files. The
    // looked-up paths may now be cached.
    const std::string atlas = files->fullPathForFilename("fx_checkpoint.atlas");
    const std::string page = files->fullPathForFilename("fx_checkpoint.png");
    ASSERT_FALSE(atlas.empty());
    ASSERT_FALSE(page.empty());
    folder = std::string(VORN_TEST_OUTPUT) + "/moving_banner/";
    std::filesystem::create_directories(folder);
    // copy_file throws when the target exists unless told to overwrite, and the folder may remain
    // from an earlier run.
    std::filesystem::copy_file(atlas, folder + "fx_checkpoint.atlas", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(page, folder + "fx_checkpoint.png", std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of the statement, so the skeleton is fully written
    // before anything looks it up.
    std::ofstream(folder + "fx_checkpoint.json") << R"({
 "skeleton": {"hash": "moving_banner", "spine": "2.1.27", "width": 520, "height": 160, "images": ""},
 "bones": [{"name": "root"}, {"name": "text", "parent": "root", "y": -20}],
 "slots": [{"name": "banner", "bone": "root", "attachment": "banner_plain"},
           {"name": "text_achievement", "bone": "text", "attachment": "text_achievement"}],
 "skins": {"default": {"banner": {"banner_plain": {"width": 520, "height": 120}},
                       "text_achievement": {"text_achievement": {"width": 8, "height": 8}}}},
 "events": {"guide": {}, "flash": {}},
 "animations": {"achievement": {
  "bones": {"text": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 40, "y": 60}]}},
  "slots": {"text_achievement": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}},
  "events": [{"time": 0.2, "name": "flash"}, {"time": 0.5, "name": "guide"}]}}
})";
    // Taken before the folder is added, since TearDown restores exactly this list.
    saved = files->getSearchPaths();
    files->addSearchPath(folder, true);
    // Drops the paths remembered from the lookups above; otherwise the names would still lead to
    // the game's files.
    files->purgeCachedEntries();
  }
  void TearDown() override
  {
    // The listener refers to a vector local to the test body, so it must not stay installed
    // afterwards.
    SoundController::setRequestListener({});
    AchievementBanners::TearDown();
    // Restores the paths and then empties the cache, so later tests do not resolve names to the
    // test folder.
    FileUtils::getInstance()->setSearchPaths(saved);
    FileUtils::getInstance()->purgeCachedEntries();
  }
  std::string folder;
  std::vector<std::string> saved;
};

TEST_F(MovingBanner, TheNameFollowsItsSlotAndOnlyTheGuideEventSounds)
{
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // Counts the requests for sound 109 only; any other sound in the list is ignored here.
  const auto guides = [&sounds] { return std::count(sounds.begin(), sounds.end(), 109); };
  achievements()->countAchievementGroup206();
  driver.step(2);
  ShowAchieveView* shown = front();
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->started);
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(shown->getChildByTag(100));
  ASSERT_NE(effect, nullptr);
  // The name wherever it hangs under the effect.
  std::function<Label*(Node*)> nameUnder = [&nameUnder](Node* node) -> Label* {
    // Depth-first search by node name, starting with the node itself; null if nothing below
    // carries it.
    if (node->getName() == "AchievementName") return dynamic_cast<Label*>(node);
    for (Node* child : node->getChildren()) {
      if (Label* found = nameUnder(child)) return found;
    }
    return nullptr;
  };
  Label* name = nameUnder(effect);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(effect->getCurrent(0), nullptr);
  const float start = effect->getCurrent(0)->time;
  // The steps below rely on an early start: from under 0.1 s they reach 0.3 to 0.4, 0.6 to 0.7 and
  // 0.8 to 0.9 s. The flash at 0.2 s thus falls into the first step, the guide at 0.5 s into the
  // second, and the animation does not end.
  ASSERT_LT(start, 0.1f);
  struct Moment {
    float dt;     // scheduler time of this step
    long guides;  // sound 109 requests after it
  };
  for (const Moment& m : {Moment{0.3f, 0}, Moment{0.3f, 1}, Moment{0.2f, 1}}) {
    driver.step(1, m.dt);
    const float t = effect->getCurrent(0)->time;
    SCOPED_TRACE(t);
    // The bone: (0, -20) in the setup pose, moved by (40, 60) t; the slot's alpha 1 - t.
    const Vec2 bone = effect->convertToWorldSpace(Vec2(40 * t, -20 + 60 * t));
    const Vec2 label = name->getParent()->convertToWorldSpace(name->getPosition());
    EXPECT_NEAR(label.x, bone.x, 0.5f);
    EXPECT_NEAR(label.y, bone.y, 0.5f);
    // The label must take over the slot's fade: at t = 0.6 the expected opacity is 102. The
    // tolerance leaves room for rounding to whole steps.
    EXPECT_NEAR(name->getDisplayedOpacity(), 255 * (1 - t), 1.5f);
    EXPECT_EQ(guides(), m.guides) << "the flash event plays nothing";
  }
}

TEST_F(AchievementBanners, DroppingTheTablesDropsWaitingBanners)
{
  achievements()->countAchievementGroup206();
  ASSERT_EQ(queued(), 2);
  achievements()->dropTables();
  EXPECT_EQ(queued(), 0);
  // Frames after the drop must run through with the queue already empty.
  driver.step(2);
}

}  // namespace

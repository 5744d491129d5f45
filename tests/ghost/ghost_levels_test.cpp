// The ghost island's levels: the difficulty, the roll of bosses and rarities, the difficulty modes,
// the save, and the reward roll of a finished run with its grant, rolled again until it is taken.
#include "GhostTestSupport.h"

#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "ghost/GhostBossCell.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostRewardPreviewLayer.h"
#include "items/EquipmentManager.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/testing/TestDriver.h"

#include <algorithm>
#include <set>

using namespace ghosttest;

namespace {

using GhostLevels = GhostTest;

TEST_F(GhostLevels, TheDifficultyFollowsTheUnlockedDifficultyAndTheDeepestFloor)
{
  struct Case {
    int unlocked;
    int floor;
    int expected;
  };
  // ceil((floor + 100 (a - 1)) / 20), a = the unlocked difficulty when it is 2..4, else 1.
  const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 20, 1}, {1, 21, 2}, {2, 35, 7}, {4, 60, 18}, {5, 60, 3}, {3, 0, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(GhostVornManager::ghostDifficultyOf(c.unlocked, c.floor), c.expected) << c.unlocked << " " << c.floor;
  }
  game()->setUnlockDifficulty(1, 2);
  game()->setMaxFloor(1, 35, 2);
  EXPECT_EQ(ghosts()->getGhostDifficulty(), 7);
}

TEST_F(GhostLevels, TheLordIsAlwaysTheLastBossAndNoBossRepeatsWhileOthersRemain)
{
  std::set<int> firstBosses;
  for (int seed = 1; seed <= 24; ++seed) {
    RandomSource::getInstance()->seed(static_cast<uint64_t>(seed));
    ghosts()->createLevels();
    const auto& levels = ghosts()->getLevels();
    ASSERT_EQ(levels.size(), 3u);
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i]->level, 1001 + static_cast<int>(i));
      EXPECT_EQ(levels[i]->difficulty, 1);
      EXPECT_GE(levels[i]->rarity, 1);
      EXPECT_LE(levels[i]->rarity, 4);
      EXPECT_EQ(levels[i]->rewardAdd, (levels[i]->rarity - 1) * 10) << "the bonus of its rarity";
    }
    EXPECT_EQ(levels[2]->bossId, GhostVornManager::kLordBoss);
    EXPECT_NE(levels[0]->bossId, levels[1]->bossId);
    EXPECT_EQ(std::set<int>({levels[0]->bossId, levels[1]->bossId}), std::set<int>({5001, 5002}));
    firstBosses.insert(levels[0]->bossId);
  }
  EXPECT_EQ(firstBosses.size(), 2u) << "either boss may come first";

  // Four levels of two bosses: the later levels repeat the last boss drawn.
  setGhostDifficulty(2);
  ghosts()->createLevels();
  const auto& levels = ghosts()->getLevels();
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NE(levels[0]->bossId, levels[1]->bossId);
  EXPECT_EQ(levels[2]->bossId, levels[1]->bossId);
  EXPECT_EQ(levels[3]->bossId, levels[1]->bossId);
  EXPECT_EQ(levels[0]->rewardIds, "93001");

  // A difficulty without an entry rolls nothing and saves the empty list.
  setGhostDifficulty(9);
  ghosts()->createLevels();
  EXPECT_TRUE(ghosts()->getLevels().empty());
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn"), 0);
}

// A ghost-island level's floor is named after the map of its boss's entry (boss 500n: map n, the
// lord: map 6); a floor no level holds keeps the first map.
TEST_F(GhostLevels, EachLevelsFloorIsDrawnOnItsBossMap)
{
  GhostWiring::install();
  ghosts()->createLevels();
  game()->setChooseVornMode(4);
  game()->setChooseDifficulty(4, 1);
  GameControllerFloorState state;
  MapManager model(&state);
  const auto& levels = ghosts()->getLevels();
  ASSERT_EQ(levels.size(), 3u);
  for (const auto& level : levels) {
    const int map = level->bossId == GhostVornManager::kLordBoss ? 6 : level->bossId - 5000;
    EXPECT_EQ(model.getMapName(level->level, 1, 4), "map" + std::to_string(map)) << level->level;
  }
  EXPECT_EQ(model.getMapName(1, 1, 4), "map1");
  // The lord's level, always the last, is entered as the dungeon enters a floor.
  MapData* floor = model.enterFloor(levels[2]->level);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->mapName, "map6");
  game()->setChooseVornMode(1);
}

TEST_F(GhostLevels, LevelsAndCountersComeBackFromTheSave)
{
  ghosts()->createLevels();
  ghosts()->playTimes = 2;
  ghosts()->refreshTimes = 1;
  ghosts()->createTime = static_cast<int>(kNoon);
  ghosts()->setBossDead(ghosts()->getLevels()[1]->bossId);
  ghosts()->setGameOverFlag(1);
  std::vector<std::tuple<int, int, int, int, int>> saved;
  for (const auto& level : ghosts()->getLevels()) {
    saved.emplace_back(level->level, level->difficulty, level->rarity, level->bossId, level->bossIsDead);
  }
  GhostVornManager::purgeInstance();
  ghosts()->setConfigs(levelTable(), dropTable());
  GhostWiring::load();
  std::vector<std::tuple<int, int, int, int, int>> loaded;
  for (const auto& level : ghosts()->getLevels()) {
    loaded.emplace_back(level->level, level->difficulty, level->rarity, level->bossId, level->bossIsDead);
  }
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(std::get<4>(loaded[1]), 1);
  EXPECT_EQ(ghosts()->playTimes, 2);
  EXPECT_EQ(ghosts()->refreshTimes, 1);
  EXPECT_EQ(ghosts()->createTime, static_cast<int>(kNoon));
  EXPECT_EQ(ghosts()->gameOver, 1);
  EXPECT_EQ(ghosts()->getLevels()[0]->dropIds, "7;8") << "the reward data follow from the difficulty";
}

TEST_F(GhostLevels, DifficultyModesLowerTheDifficultyClampedAtOneAndClearTheKills)
{
  setGhostDifficulty(2);
  ghosts()->createLevels();
  struct Case {
    int mode;
    int difficulty;
  };
  const Case cases[] = {{1, 1}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    ghosts()->setBossDead(5001);
    ASSERT_TRUE(ghosts()->hasDeadBoss());
    ghosts()->changeDifficulty(c.mode);
    for (const auto& level : ghosts()->getLevels()) EXPECT_EQ(level->difficulty, c.difficulty) << "mode " << c.mode;
    EXPECT_FALSE(ghosts()->hasDeadBoss());
    EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_difficulty = " + std::to_string(c.difficulty)), 4);
  }
  // A boss no level has changes no flag, and the level table is written again all the same.
  ASSERT_TRUE(DataController::excSqlVec({{"update ghost_dungeon_vorn set ghost_dungeon_boss_is_dead = 1", {}}}));
  ghosts()->setBossDead(4242);
  EXPECT_FALSE(ghosts()->hasDeadBoss());
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_boss_is_dead = 1"), 0);
}

TEST_F(GhostLevels, WeightedPicksTakeTheFirstIndexWhoseRunningSumReachesTheRoll)
{
  struct Case {
    std::vector<int> weights;
    int roll;
    int index;
  };
  const Case cases[] = {{{30, 70}, 30, 0}, {{30, 70}, 31, 1}, {{30, 70}, 100, 1}, {{0, 0}, 1, -1}, {{}, 1, -1}, {{0, 5}, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(GhostVornManager::weightedIndex(c.weights, c.roll), c.index) << c.roll;
}

TEST_F(GhostLevels, TheRollPaysOneDropAndTheFixedRewardsOfEveryFinishedLevel)
{
  ghosts()->createLevels();
  EXPECT_EQ(ghosts()->rollRewards(), "") << "no boss died";
  ghosts()->setBossDead(5001);
  // Drop 8 gives 10001 x2; 93001 ranges 5..5; 93028 ranges "3,1": the minimum 3. Sorted by id text.
  EXPECT_EQ(ghosts()->rollRewards(), "10001,2;93001,5;93028,3");
  ghosts()->setBossDead(5002);
  EXPECT_EQ(ghosts()->rollRewards(), "10001,4;93001,10;93028,6") << "two levels add up";
  // "100" sorts before "99".
  cocos2d::ValueMap levels = levelTable();
  levels["1"].asValueMap()["rewardID"] = cocos2d::Value("99;100");
  ghosts()->setConfigs(levels, dropTable());
  ghosts()->changeDifficulty(3);
  ghosts()->setBossDead(5001);
  EXPECT_EQ(ghosts()->rollRewards(), "100,3;10001,2;99,5");
}

// A reward the player does not take (the bag-full dialog closed) leaves the run ended with its boss
// flags, nothing saved for it: the next arrival rolls it again. A granted one settles the run.
TEST_F(GhostLevels, ARefusedRunRewardLeavesTheRunEndedAndIsRolledAgain)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step();
  // The second fixed reward of difficulty 1 ranges widely, so two rolls differ.
  cocos2d::ValueMap table = levelTable();
  table["1"].asValueMap()["rewardNum"] = cocos2d::Value("5,5;1,1000000");
  ghosts()->setConfigs(table, dropTable());
  ghosts()->createLevels();
  ghosts()->setBossDead(5001);
  ghosts()->setGameOverFlag(1);
  game()->setChooseVornMode(GhostVornManager::kMode);
  game()->setBagPageCount(0);
  std::vector<bool> heard;
  const auto refuse = [&]() -> std::string {
    ghosts()->giveRewards([&heard](bool granted) { heard.push_back(granted); });
    driver.step();
    auto* full = dynamic_cast<TipsLayer*>(driver.findNode("RewardBagFullDialog"));
    EXPECT_NE(full, nullptr) << "the equipment does not fit";
    const std::string rolled = MultifunctionControlManager::getInstance()->getSavedRewardText();
    EXPECT_TRUE(full && pressItem(full, "CancelButton"));
    driver.step(5);
    return rolled;
  };
  const std::string first = refuse();
  EXPECT_EQ(first.rfind("10001,2;93001,5;93028,", 0), 0u) << first;
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(ghosts()->gameOver, 1) << "the run is still to settle";
  EXPECT_TRUE(ghosts()->hasDeadBoss());
  EXPECT_TRUE(ghosts()->awaitsRewards());
  EXPECT_EQ(savedInt("select ghost_vorn_game_over from ghost_vorn_table"), 1);
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_boss_is_dead = 1"), 1);
  EXPECT_EQ(savedInt("select count(*) from table_reward_due"), 0) << "the roll is not kept";

  // The next arrival rolls again.
  RandomSource::getInstance()->seed(4);
  const std::string second = refuse();
  EXPECT_EQ(second.rfind("10001,2;93001,5;93028,", 0), 0u) << second;
  EXPECT_NE(second, first);

  // With room the reward is granted, and the run settled with it.
  game()->setBagPageCount(2);
  const int gold = game()->getGold(1);
  ghosts()->giveRewards([&heard](bool granted) { heard.push_back(granted); });
  driver.step(5);
  EXPECT_EQ(heard, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(game()->getGold(1), gold + 5);
  EXPECT_EQ(ghosts()->gameOver, 0);
  EXPECT_FALSE(ghosts()->hasDeadBoss());
  EXPECT_EQ(savedInt("select ghost_vorn_game_over from ghost_vorn_table"), 0);
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_boss_is_dead = 1"), 0);
  EXPECT_FALSE(ghosts()->awaitsRewards()) << "nothing ended and nothing due";

  // With no boss killed, the run ends without a reward and new levels come.
  heard.clear();
  ghosts()->giveRewards([&heard](bool granted) { heard.push_back(granted); });
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(game()->getChooseVornMode(), 1);
  EXPECT_EQ(ghosts()->getLevels().size(), 3u);
}

// A reward a save still holds as due for the island is granted first, with its row settled.
TEST_F(GhostLevels, ARewardTheSaveHoldsAsDueIsGrantedFirst)
{
  cocos2d::testing::TestDriver driver;
  driver.runWithScene(cocos2d::Scene::create());
  driver.step();
  ghosts()->createLevels();
  ASSERT_TRUE(MultifunctionControlManager::getInstance()->addDueReward(GhostVornManager::kDueSource, "93001,7"));
  EXPECT_TRUE(ghosts()->awaitsRewards());
  const int gold = game()->getGold(1);
  std::vector<bool> heard;
  ghosts()->giveRewards([&heard](bool granted) { heard.push_back(granted); });
  driver.step(5);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(game()->getGold(1), gold + 7);
  EXPECT_EQ(savedInt("select count(*) from table_reward_due"), 0);
  EXPECT_FALSE(ghosts()->awaitsRewards());
}

// A finished level whose lists name no drop and no fixed reward wins nothing: the callback hears
// false and the run stays ended with its boss flags, to be rolled again at the next arrival.
TEST_F(GhostLevels, ARunThatWinsNothingStaysEndedAndHearsFalse)
{
  cocos2d::ValueMap table = levelTable();
  table["3"] = entry({{"levelNum", cocos2d::Value(1)}, {"BossID", cocos2d::Value("5001")}, {"rewaradAdd", cocos2d::Value("0")},
                      {"dropID", cocos2d::Value("")}, {"dropProb", cocos2d::Value("")}, {"rewardID", cocos2d::Value("")},
                      {"rewardNum", cocos2d::Value("")}});
  ghosts()->setConfigs(table, dropTable());
  setGhostDifficulty(3);
  ghosts()->createLevels();
  ghosts()->setBossDead(5001);
  ghosts()->setGameOverFlag(1);
  game()->setChooseVornMode(GhostVornManager::kMode);
  ASSERT_EQ(ghosts()->rollRewards(), "");
  std::vector<bool> heard;
  ghosts()->giveRewards([&heard](bool granted) { heard.push_back(granted); });
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(ghosts()->gameOver, 1);
  EXPECT_TRUE(ghosts()->hasDeadBoss());
  EXPECT_EQ(savedInt("select ghost_vorn_game_over from ghost_vorn_table"), 1);
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_boss_is_dead = 1"), 1);
  EXPECT_EQ(game()->getChooseVornMode(), GhostVornManager::kMode);
}

TEST_F(GhostLevels, ACellsBannerAndBadgeFollowItsRarity)
{
  struct Case {
    int rarity;
    const char* banner;
    const char* badge;
  };
  for (const Case& c : {Case{0, "ui_ghostisland_banner_01.png", nullptr}, Case{1, "ui_ghostisland_banner_01.png", nullptr},
                        Case{2, "ui_ghostisland_banner_02.png", "ui_ghostisland_Label_01.png"},
                        Case{3, "ui_ghostisland_banner_03.png", "ui_ghostisland_Label_02.png"},
                        Case{4, "ui_ghostisland_banner_04.png", "ui_ghostisland_Label_03.png"},
                        Case{5, "ui_ghostisland_banner_01.png", "ui_ghostisland_Label_01.png"}}) {
    EXPECT_STREQ(GhostBossCell::bannerOf(c.rarity), c.banner) << c.rarity;
    if (c.badge) {
      EXPECT_STREQ(GhostBossCell::badgeOf(c.rarity), c.badge) << c.rarity;
    } else {
      EXPECT_EQ(GhostBossCell::badgeOf(c.rarity), nullptr) << c.rarity;
    }
  }
}

// A rarity-4 cell: the boss's icon at (97, 70) of the banner, its name centred under it at y 16,
// and the bonus on the badge in the banner's upper-right corner.
TEST_F(GhostLevels, ACellShowsItsBossUnderItsIconAndItsBonusOnTheBadge)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  ghosts()->createLevels();
  ASSERT_FALSE(ghosts()->getLevels().empty());
  GhostVornData level = *ghosts()->getLevels().front();
  level.rarity = 4;
  level.rewardAdd = 30;
  GhostManorLayer::loadSheets();
  GhostBossCell* cell = GhostBossCell::create(level, [] {}, nullptr);
  ASSERT_NE(cell, nullptr);
  scene->addChild(cell);
  EXPECT_EQ(cell->getContentSize(), cocos2d::Size(462, 144));
  cocos2d::Node* banner = findUnder(cell, "GhostBossBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getBoundingBox().origin, cocos2d::Vec2::ZERO) << "drawn from the cell's origin";
  cocos2d::Node* icon = findUnder(banner, "GhostBossIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPosition(), cocos2d::Vec2(97, 70));
  auto* name = dynamic_cast<cocos2d::Label*>(findUnder(banner, "GhostBossName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getPosition(), cocos2d::Vec2(97, 16));
  EXPECT_FLOAT_EQ(name->getScale(), 0.7f) << "a short name keeps its scale";
  EXPECT_EQ(name->getColor(), cocos2d::Color3B(252, 255, 239));
  cocos2d::Node* badge = findUnder(banner, "GhostBossBadge");
  ASSERT_NE(badge, nullptr);
  const cocos2d::Rect corner = badge->getBoundingBox();
  EXPECT_EQ(cocos2d::Vec2(corner.getMaxX(), corner.getMaxY()), cocos2d::Vec2(banner->getContentSize().width, banner->getContentSize().height));
  auto* bonus = dynamic_cast<cocos2d::Label*>(findUnder(badge, "GhostBossBonus"));
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->getString(), "+30%");
  EXPECT_FLOAT_EQ(bonus->getScale(), 0.85f);
  EXPECT_EQ(bonus->getColor(), cocos2d::Color3B(252, 255, 239));
}

TEST_F(GhostLevels, ThePreviewFillsFiveColumnsFromTheTopLeftOneIconEveryTwentiethOfASecond)
{
  // Cells of 82 points with a margin of 3: the sixth goods starts the second row.
  EXPECT_EQ(GhostRewardPreviewLayer::cellCentre(0), cocos2d::Vec2(44, -44));
  EXPECT_EQ(GhostRewardPreviewLayer::cellCentre(4), cocos2d::Vec2(82 * 4 + 44, -44));
  EXPECT_EQ(GhostRewardPreviewLayer::cellCentre(5), cocos2d::Vec2(44, -(82 + 44)));
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  GhostRewardPreviewLayer* preview = GhostRewardPreviewLayer::create("10001;20001,3;;10001;20001;10001;20001");
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview);
  const auto shown = [preview] {
    int goods = 0;
    for (cocos2d::Node* child : preview->getScrollView()->getContainer()->getChildren()) goods += child->getName() == "GhostPreviewGoods";
    return goods;
  };
  // At 60 frames a second an icon comes every third frame: 0, 0.05, 0.1 ... 0.25 s.
  std::vector<int> counts;
  for (int frame = 0; frame < 18; ++frame) {
    driver.step();
    counts.push_back(shown());
  }
  EXPECT_EQ(counts.back(), 6) << "six goods, the empty entry skipped";
  EXPECT_LE(counts[1], 2);
  EXPECT_GE(counts[7], 3);
  EXPECT_LE(counts[7], 4);
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1) << "one at a time, frame " << i;
}

TEST_F(GhostLevels, ACellOutsideTheListsVisibleRectangleTakesNoTouch)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  ghosts()->createLevels();
  ASSERT_FALSE(ghosts()->getLevels().empty());
  GhostManorLayer::loadSheets();  // the cells live in the manor screen, which holds their sheets
  auto* list = cocos2d::extension::ScrollView::create(cocos2d::Size(462, 144));
  list->setPosition(100, 100);
  scene->addChild(list);
  int taps = 0;
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  GhostBossCell* cell = GhostBossCell::create(*ghosts()->getLevels().front(), [&taps] { ++taps; }, list);
  ASSERT_NE(cell, nullptr);
  list->getContainer()->addChild(cell);
  driver.step();
  driver.tap(cocos2d::Vec2(300, 170));
  driver.step();
  EXPECT_EQ(taps, 1) << "a tap on the shown cell";
  EXPECT_EQ(sounds, std::vector<int>{140}) << "the tap's sound";
  // Scrolled half out of the list: its upper part lies above the visible rectangle.
  cell->setPositionY(100);
  driver.tap(cocos2d::Vec2(300, 260));
  driver.step();
  EXPECT_EQ(taps, 1);
  // A drag of 10 points over the cell is no tap.
  driver.touchDown(cocos2d::Vec2(300, 210));
  driver.touchMove(cocos2d::Vec2(300, 220));
  driver.touchUp(cocos2d::Vec2(300, 220));
  driver.step();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(sounds.size(), 1u) << "no sound without a tap";
  SoundController::setRequestListener(nullptr);
}

TEST_F(GhostLevels, ThePreviewClosesOnlyOnATapThatBeginsAndEndsOutsideItsSheet)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  GhostRewardPreviewLayer* preview = GhostRewardPreviewLayer::create("");
  ASSERT_NE(preview, nullptr);
  // Kept alive past its removal, so that a preview closing too early fails a check.
  preview->retain();
  scene->addChild(preview);
  driver.step();
  EXPECT_EQ(preview->getScrollView(), nullptr) << "an empty list: the sheet and its title only";
  // The sheet: 565 points wide about the screen's centre.
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 inside(win.width / 2 - 280, win.height / 2);
  const cocos2d::Vec2 outside(win.width / 2 - 285, win.height / 2);
  const auto touch = [&](const cocos2d::Vec2& from, const cocos2d::Vec2& to) {
    driver.touchDown(from);
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step();
  };
  touch(inside, outside);
  EXPECT_NE(preview->getParent(), nullptr) << "begun on the sheet";
  touch(outside, outside + cocos2d::Vec2(0, 10));
  EXPECT_NE(preview->getParent(), nullptr) << "dragged 10 points";
  touch(outside, outside + cocos2d::Vec2(0, 9));
  EXPECT_EQ(preview->getParent(), nullptr) << "a tap outside closes";
  preview->release();
}

TEST_F(GhostLevels, ACellWhoseBossTheMonsterTableLacksShowsItsBannerOnlyAndTakesNoTap)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  ghosts()->createLevels();
  ASSERT_FALSE(ghosts()->getLevels().empty());
  GhostVornData unknown = *ghosts()->getLevels().front();
  unknown.bossId = 99999;
  unknown.rarity = 4;
  GhostManorLayer::loadSheets();
  int taps = 0;
  GhostBossCell* cell = GhostBossCell::create(unknown, [&taps] { ++taps; }, nullptr);
  ASSERT_NE(cell, nullptr);
  scene->addChild(cell);
  driver.step();
  EXPECT_EQ(cell->getChildrenCount(), 1) << "the banner alone: no icon, name or badge";
  driver.tap(cell->convertToWorldSpace(cocos2d::Vec2(200, 70)));
  driver.tap(cell->convertToWorldSpace(cocos2d::Vec2(0, 0)));
  driver.step();
  EXPECT_EQ(taps, 0);
}

}  // namespace

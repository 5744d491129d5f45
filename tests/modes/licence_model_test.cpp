// The season pass's rules: levels reached by experience, claims on both tracks paid once and kept
// across a relaunch, tasks fed by the game's events, the season and the day on server time, and
// the extra gift.
#include "LicenceTestSupport.h"

#include "actors/ActorDeeds.h"
#include "hero/CompetenceManager.h"
#include "modes/AdventureLicenseLayer.h"
#include "hero/NewGameTables.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "ui/LocalString.h"
#include "state/GameReset.h"

#include "cocos2d/ui/RichText.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace licencetest;

namespace {

TEST_F(LicenceTest, EveryLevelHasBothTracksAtItsThreshold)
{
  ASSERT_EQ(licence()->normalLevels.size(), 100u);
  ASSERT_EQ(licence()->advancedLevels.size(), 100u);
  // Thresholds are totals counted from zero experience, so level 3 needs 3 x kLevelExp rather than
  // one more kLevelExp after level 2. A reward text is id;count pairs joined by commas, and the
  // diamond pair is left out when the level gives none.
  for (const auto& record : licence()->normalLevels) {
    EXPECT_EQ(record->exp, kLevelExp * record->level);
    const std::string diamonds = normalDiamonds(record->level) ? ",93002;10" : "";
    EXPECT_EQ(record->rewards, "93001;" + std::to_string(normalGold(record->level)) + diamonds);
  }
}

TEST_F(LicenceTest, ALevelIsClaimableOnceReachedAndThePaidTrackOnlyOnceUnlocked)
{
  // One claim attempt: the experience held, the track (normal or paid), the level asked for, the
  // unlock state of the paid track, and whether the claim must succeed.
  struct Case {
    int exp;
    bool normal;
    int level;
    int unlock;
    bool claimed;
  };
  const Case cases[] = {
      {kLevelExp - 1, true, 1, 0, false},       // one short of level 1
      {kLevelExp, true, 1, 0, true},            // exactly its threshold
      {kLevelExp, true, 2, 0, false},           // a level above
      {kLevelExp * 3, false, 2, 0, false},      // the paid track while locked
      {kLevelExp * 3, false, 2, 1, true},
      {kLevelExp * 3, false, 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.exp) + (c.normal ? " normal " : " paid ") + std::to_string(c.level));
    // Each case needs a fresh row. Without the drop, level 1 claimed by the second case would
    // still stand in normalReward when the third case expects that column to be empty.
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_adventure_license", {}}}));
    relaunch();
    setBalances(0, 0, 0, 0);
    licence()->exp = c.exp;
    licence()->unlock = c.unlock;
    // Asked before the claim, because at exactly kLevelExp claiming level 1 leaves nothing to
    // receive. With the paid track locked it is still true, since the normal levels 1 to 3 are
    // open.
    EXPECT_EQ(licence()->hasReceivableReward(), c.exp >= kLevelExp);
    EXPECT_EQ(claim(c.normal, c.level), c.claimed);
    const int gold = c.claimed && c.normal ? normalGold(c.level) : 0;
    // Diamonds are expected from the paid track alone. This holds because the one normal claim
    // that succeeds here is level 1, which gives gold without diamonds.
    const int gems = c.claimed && !c.normal ? kPaidDiamonds : 0;
    EXPECT_EQ(storedGold(), gold);
    EXPECT_EQ(storedDiamonds(), gems);
    // Each track keeps its claimed levels in its own column, and a refused claim must leave that
    // column empty.
    EXPECT_EQ(stored(c.normal ? "normalReward" : "payReward"), c.claimed ? std::to_string(c.level) : "");
  }
}

TEST_F(LicenceTest, AClaimPaysOnceAlsoAfterARelaunch)
{
  setBalances(0, 0, 0, 0);
  licence()->exp = kLevelExp * 2;
  licence()->unlock = 1;
  // Level 2 is claimed while level 1 is still open: claims need not follow the order of the
  // levels.
  ASSERT_TRUE(claim(true, 2));
  ASSERT_TRUE(claim(false, 1));
  EXPECT_FALSE(claim(true, 2)) << "claimed already";
  relaunch();
  // Before the relaunch the refusal can come from memory; here it has to come from what was
  // stored.
  EXPECT_FALSE(claim(true, 2));
  EXPECT_FALSE(claim(false, 1));
  EXPECT_EQ(storedGold(), normalGold(2));
  EXPECT_EQ(storedDiamonds(), kPaidDiamonds);
  EXPECT_EQ(stored("normalReward"), "2");
  EXPECT_EQ(stored("payReward"), "1");
  // What is left: level 1 of the normal track and level 2 of the paid one.
  EXPECT_TRUE(licence()->hasReceivableReward());
  // The experience is not set again after the relaunch, so this claim can succeed only if the
  // experience was stored too.
  ASSERT_TRUE(claim(true, 1));
  // Levels are listed in the order they were claimed, not sorted.
  EXPECT_EQ(stored("normalReward"), "2;1");
}

TEST_F(LicenceTest, ClaimingAllSumsBothTracksIntoOneGrant)
{
  setBalances(0, 0, 0, 0);
  bool done = false;
  licence()->receiveAllRewards([&done] { done = true; });
  // With nothing to receive the callback is not called at all, so a caller must not wait for it.
  EXPECT_FALSE(done) << "nothing reached";
  licence()->exp = kLevelExp * 10;
  // Level 3 is taken by hand first, to show that claiming all skips it and pays it no second time.
  ASSERT_TRUE(claim(true, 3));
  licence()->receiveAllRewards([&done] { done = true; });
  ASSERT_TRUE(done);
  int gold = 0;
  int gems = 0;
  for (int level = 1; level <= 10; ++level) {
    // Level 3 is left out of the gold and added back in the check below, while its diamonds, if it
    // gives any, stay in the sum. Both balances started at zero and include the claim made by
    // hand.
    if (level != 3) gold += normalGold(level);
    gems += normalDiamonds(level);
  }
  EXPECT_EQ(storedGold(), gold + normalGold(3));
  EXPECT_EQ(storedDiamonds(), gems) << "the paid track is locked";
  // The earlier claim keeps its place at the front; the levels claimed together follow in
  // ascending order.
  EXPECT_EQ(stored("normalReward"), "3;1;2;4;5;6;7;8;9;10");
  EXPECT_EQ(stored("payReward"), "");

  // Unlocking late opens the paid rewards of all ten levels already reached. The normal track is
  // fully claimed up to there, so the next call pays the paid track alone.
  licence()->unlock = 1;
  // The text covers unclaimed paid levels whether reached or not: 2000 diamonds over 100 levels is
  // 20 each, and after ten claims 90 x 20 = 1800 are left.
  EXPECT_EQ(licence()->getUnreceivedAdvancedRewards(), "10001;11,93002;2000") << "ten sword levels, one of two";
  licence()->receiveAllRewards([&done] { done = true; });
  EXPECT_EQ(storedDiamonds(), gems + 10 * kPaidDiamonds);
  EXPECT_EQ(storedBagCount(shoptest::kSword), paidSwords(10));
  EXPECT_EQ(stored("payReward"), "1;2;3;4;5;6;7;8;9;10");
  EXPECT_EQ(licence()->getUnreceivedAdvancedRewards(), "10001;10,93002;1800");
}

TEST_F(LicenceTest, TheGamesEventsAdvanceTheirTasks)
{
  clock = kStart;
  licence()->checkSeasonReset(false);
  struct Case {
    const char* event;
    int kind;
    std::function<void()> happen;
    int progress;
  };
  // The cases build on each other, so their order matters. Spending 700 brings the gold task to
  // 700; gaining 300 must leave it there, because income is not spending.
  const Case cases[] = {
      {"gold spent", AdventureLicenseManager::kTaskGoldSpent, [] { game()->addGold(1, -700); }, 700},
      {"gold gained", AdventureLicenseManager::kTaskGoldSpent, [] { game()->addGold(1, 300); }, 700},
      {"a monster killed", AdventureLicenseManager::kTaskKill, [] { ActorDeeds::get().monsterKilled(1001); }, 1},
      {"a floor left", AdventureLicenseManager::kTaskFloorLeft, [] { ActorDeeds::get().floorLeft(); }, 1},
  };
  setBalances(5000, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Progress before the event, by task type, so that the tasks of other types can be shown not
    // to have moved.
    std::map<int, int> before;
    for (const auto& task : licence()->tasks) before[task->type] = task->progress;
    c.happen();
    for (const auto& task : licence()->tasks) {
      EXPECT_EQ(task->progress, task->type == c.kind ? c.progress : before[task->type]) << "task " << task->id;
    }
  }
  // The test makes no save of its own after the events, so the 700 must have reached the row
  // through the event handling.
  relaunch();
  ASSERT_NE(taskOfKind(AdventureLicenseManager::kTaskGoldSpent), nullptr);
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskGoldSpent)->progress, 700) << "kept in the row";
}

TEST_F(LicenceTest, ATaskPaysItsExperienceOnceWhenCompleteAndItsProgressIsNotCapped)
{
  AdventureLicenseTaskData* floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  ASSERT_NE(floors, nullptr);
  const int num = floors->num;
  const int exp = floors->exp;
  int calls = 0;
  licence()->receiveTaskReward(floors, [&calls] { ++calls; });
  // The callback tells that the call is over, not that something was paid: it runs for an open
  // task, a completed one and one already received, hence three calls in the end.
  EXPECT_EQ(calls, 1) << "an open task still calls back";
  EXPECT_EQ(licence()->exp, 0);
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, num - 1, {});
  // The sum passes the goal: num - 1 + 5 = num + 4, and the surplus is kept rather than cut to
  // num.
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, 5, {});
  floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  EXPECT_EQ(floors->progress, num + 4);
  // Experience is still 0 and no level is reached, so the completed task alone makes this true.
  EXPECT_TRUE(licence()->hasReceivableReward());
  licence()->receiveTaskReward(floors, [&calls] { ++calls; });
  licence()->receiveTaskReward(taskOfKind(AdventureLicenseManager::kTaskFloorLeft), [&calls] { ++calls; });
  EXPECT_EQ(calls, 3);
  // Two calls on the completed task add its experience once.
  EXPECT_EQ(licence()->exp, exp);
  EXPECT_EQ(stored("exp"), std::to_string(exp));
  relaunch();
  floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  EXPECT_TRUE(floors->received);
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, 1, {});
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskFloorLeft)->progress, num + 4) << "a received task takes no more";
}

// The season and the day follow the server time the game stored last.
TEST_F(LicenceTest, TheSeasonEndsAfterItsDaysOfServerTimeAndKeepsOnlyThePurchaseCount)
{
  // Replaces the fixture's clock, so that setNetWorkTime below moves the time the season check
  // sees.
  licence()->setClock([] { return DataController::serverTimeForResets(); });
  DataController::setNetWorkTime(kStart);
  licence()->checkSeasonReset(false);
  const long long end = kStart + kSeasonDays * kDay;
  EXPECT_EQ(stored("resetTime"), std::to_string(end));
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  licence()->exp = kLevelExp * 2;
  ASSERT_TRUE(claim(true, 1));
  licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 3, {});
  // The last moment still belongs to the old season: at end nothing changes, and one unit later
  // everything is reset. Comparing each result with newSeason checks both directions in one loop.
  for (const auto& [now, newSeason] : {std::pair{end, false}, std::pair{end + 1, true}}) {
    SCOPED_TRACE(now - end);
    DataController::setNetWorkTime(now);
    licence()->checkSeasonReset(false);
    EXPECT_EQ(licence()->exp == 0, newSeason);
    EXPECT_EQ(licence()->getUnlockState() == 0, newSeason);
    EXPECT_EQ(stored("normalReward").empty(), newSeason);
  }
  // The new season runs from the moment of the check, end + 1, and not from the end of the old
  // one.
  EXPECT_EQ(stored("resetTime"), std::to_string(end + 1 + kSeasonDays * kDay));
  EXPECT_EQ(stored("payNum"), "1");
  EXPECT_EQ(licence()->payNum, 1);
  ASSERT_TRUE(licence()->setAdvancedUnlock(0));
  EXPECT_EQ(licence()->payNum, 1) << "locking counts nothing";
}

TEST_F(LicenceTest, TasksStartAgainOnALaterUtcDayOnly)
{
  licence()->checkSeasonReset(false);
  // The start of the day after kStart. With a day of 10 and kStart at 23 this gives 23 - 3 + 10 =
  // 30.
  const long long midnight = kStart - kStart % kDay + kDay;
  struct Case {
    long long now;
    bool reset;
  };
  // The last moment of the same day, a clock that went back a whole day, and the first moment of
  // the next day. Only the last may reset the tasks, so a different day is not enough: it must be
  // later.
  const Case cases[] = {{midnight - 1, false}, {kStart - kDay, false}, {midnight, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - midnight);
    // Put back for each case, so that every comparison starts from kStart whatever the previous
    // check stored.
    licence()->taskResetTime = std::to_string(kStart);
    licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 2, {});
    // Kills add up over the cases that do not reset: 2, then 4, then 6 just before midnight clears
    // them.
    const int before = taskOfKind(AdventureLicenseManager::kTaskKill)->progress;
    clock = c.now;
    licence()->checkSeasonReset(false);
    EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskKill)->progress, c.reset ? 0 : before);
  }
  // An empty clock stands for having no server time. The check must then leave the tasks alone, so
  // the two new kills remain.
  clock.reset();
  licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 2, {});
  licence()->checkSeasonReset(false);
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskKill)->progress, 2) << "no server time, no reset";
}

TEST_F(LicenceTest, TheExtraGiftUnlocksWithThePaidTrackAndMovesToTheSecondAfterItsClaim)
{
  setBalances(0, 0, 0, 0);
  int calls = 0;
  // A grant adds 1 and a reported refusal adds 100, so the sum tells a refusal from a callback
  // that did not run.
  const auto receive = [&calls] { gift()->receiveAward([&calls](bool granted) { calls += granted ? 1 : 100; }); };
  gift()->refreshUnlockState();
  // The three fields are the gift's key, whether it is unlocked and whether it is claimed.
  EXPECT_EQ(gift()->unlockData, "1,0,0");
  receive();
  // Zero shows that the callback did not run; a refusal passed to it would have made this 100.
  EXPECT_EQ(calls, 0) << "locked";
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  gift()->refreshUnlockState();
  EXPECT_EQ(gift()->unlockData, "1,1,0");
  // A new season before the claim keeps gift 1 unlocked.
  licence()->checkSeasonReset(true);
  EXPECT_EQ(gift()->unlockData, "1,1,0");
  receive();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(storedDiamonds(), 200);
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 5);
  receive();
  EXPECT_EQ(calls, 1) << "claimed already";
  EXPECT_EQ(query("select unlockData from table_adventure_license_extra_reward"), "1,1,1");
  licence()->checkSeasonReset(true);
  // The claim lets the new season move on to gift 2, which starts locked and unclaimed. The reset
  // also locked the paid track, so it has to be unlocked again below.
  EXPECT_EQ(gift()->unlockData, "2,0,0");
  EXPECT_EQ(gift()->numberOfGift, 1);
  EXPECT_EQ(gift()->giftKey, 2);
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  gift()->refreshUnlockState();
  receive();
  // Gift 2 adds 300 diamonds to the 200 of gift 1.
  EXPECT_EQ(storedDiamonds(), 500);
  gift()->advanceGift();
  EXPECT_EQ(gift()->unlockData, "2,1,1") << "gift 2 is the last";
}

TEST_F(LicenceTest, TheResetDropsTheTablesAndANewGameMakesThemAgain)
{
  GameWiring::install();
  // Running just the season pass step keeps the other drops out of the test. If that step were
  // missing, the tables would still exist and the checks below would fail.
  for (const OrderedSteps::Step& step : GameReset::drops()) {
    if (step.name == "season pass") step.run();
  }
  EXPECT_FALSE(DataController::tableIsExist(AdventureLicenseManager::kTable));
  EXPECT_FALSE(DataController::tableIsExist(AdventureLicenseExtraRewardManager::kTable));
  bool made = false;
  for (const OrderedSteps::Step& step : NewGameTables::steps()) {
    if (step.name != "season pass") continue;
    step.run();
    made = true;
  }
  ASSERT_TRUE(made);
  EXPECT_TRUE(DataController::tableIsExist(AdventureLicenseManager::kTable));
  EXPECT_TRUE(DataController::tableIsExist(AdventureLicenseExtraRewardManager::kTable));
}

// The paid-track preview: icons appear 0.05 s apart, five to a row of 82 points; the privilege's
// caption and description follow while it is not active; a drag or a tap ending on the panel
// keeps it open.
// A list taller than its window opens at its top: three rows of five are 3 x 82 + 6 = 252 high, so
// the offset is 220 - 252.
TEST_F(LicenceTest, ThePreviewListTallerThanItsWindowOpensAtItsTop)
{
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step(1);
  CompetenceUnitGroup* privilege = CompetenceManager::getInstance()->getPrivilegeData(1);
  ASSERT_NE(privilege, nullptr);
  privilege->setActivation(true);  // no privilege lines below the goods
  std::string rewards;
  // Fifteen entries of the same item keep fifteen places: the list does not merge them, or there
  // would be no three rows.
  for (int i = 0; i < 15; ++i) rewards += (i ? "," : "") + std::string("93001;1");
  AdventureRewardPreviewLayer* preview = AdventureRewardPreviewLayer::create(rewards);
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  ASSERT_FALSE(preview->showsPrivilege());
  // The content sits in the scroll view's container, so the view itself is two parents up.
  auto* window = dynamic_cast<cocos2d::extension::ScrollView*>(preview->getContent()->getParent()->getParent());
  ASSERT_NE(window, nullptr);
  constexpr float kHeight = 3 * 82.0f + 6;
  // Goods are placed downwards from the content node at negative heights, so the node stands at
  // the list's full height for the last row to end at the bottom.
  EXPECT_FLOAT_EQ(preview->getContent()->getPositionY(), kHeight);
  EXPECT_FLOAT_EQ(window->getContentSize().height, kHeight);
  // The offset is -32. An offset of 0 would show the bottom of the list, because the container is
  // measured from its lower edge.
  EXPECT_EQ(window->getContentOffset(), cocos2d::Vec2(0, 220 - kHeight));
  // The privilege belongs to a shared manager and outlives the preview, so it is put back for the
  // tests that follow.
  privilege->setActivation(false);
  preview->removeFromParent();
}

TEST_F(LicenceTest, ThePreviewListsFiveIconsARowAndThePrivilegeWhileItIsNotActive)
{
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step(1);
  const std::string rewards = "10001;2,93001;5,93001;6,93002;1,93002;2,93001;7";
  // Collects the icons by leaving out the labels, since the privilege's caption and description
  // are children of the same node.
  const auto icons = [](AdventureRewardPreviewLayer* preview) {
    std::vector<cocos2d::Node*> found;
    for (cocos2d::Node* child : preview->getContent()->getChildren()) {
      if (!dynamic_cast<cocos2d::Label*>(child)) found.push_back(child);
    }
    return found;
  };
  CompetenceUnitGroup* privilege = CompetenceManager::getInstance()->getPrivilegeData(1);
  ASSERT_NE(privilege, nullptr);
  privilege->setActivation(false);
  AdventureRewardPreviewLayer* preview = AdventureRewardPreviewLayer::create(rewards);
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  ASSERT_NE(preview->getContent(), nullptr);
  // The heading 72 below the paper's top, the list's window of 450 x 220 at (72, 107) on the paper.
  const cocos2d::Size paper = preview->getPanel()->getContentSize();
  cocos2d::ui::RichText* heading = nullptr;
  for (cocos2d::Node* child : preview->getPanel()->getChildren()) {
    heading = heading ? heading : dynamic_cast<cocos2d::ui::RichText*>(child);
  }
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->getPosition(), cocos2d::Vec2(paper.width / 2, paper.height - 72));
  auto* window = dynamic_cast<cocos2d::extension::ScrollView*>(preview->getContent()->getParent()->getParent());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getParent(), preview->getPanel());
  EXPECT_EQ(window->getPosition(), cocos2d::Vec2(72, 107));
  EXPECT_EQ(window->getViewSize(), cocos2d::Size(450, 220));
  EXPECT_GE(paper.width, 72 + 450.0f) << "the list lies on the paper";
  driver.step(1);
  EXPECT_EQ(icons(preview).size(), 1u) << "the second icon waits 0.05 s";
  // The five icons still to come need 5 x 0.05 = 0.25 s.
  driver.step(30);
  const std::vector<cocos2d::Node*> shown = icons(preview);
  ASSERT_EQ(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i) {
    // Centre of the icon's cell: the fifth icon (i = 4) is at x = 4 x 82 + 44 = 372, and the sixth
    // starts the second row at x = 44, y = -(82 + 44) = -126.
    const float x = 82.0f * static_cast<float>(i % 5) + 3 + 41;
    const float y = -(82.0f * static_cast<float>(i / 5) + 3 + 41);
    EXPECT_FLOAT_EQ(shown[i]->getPositionX(), x) << i;
    EXPECT_FLOAT_EQ(shown[i]->getPositionY(), y) << i;
  }
  bool counted = false;
  for (cocos2d::Node* child : shown[0]->getChildren()) {
    auto* label = dynamic_cast<cocos2d::Label*>(child);
    counted = counted || (label && label->getString() == "2" && label->getPosition() == cocos2d::Vec2(34, -34));
  }
  EXPECT_TRUE(counted) << "two of one equipment carry their count";

  // Two rows: 2 x 82 + 6, then 12, the caption, 8 and the description at 0.65.
  ASSERT_TRUE(preview->showsPrivilege());
  std::vector<cocos2d::Label*> texts;
  for (cocos2d::Node* child : preview->getContent()->getChildren()) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) texts.push_back(label);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->getString(), LocalString::getLocalString("5192257"));
  EXPECT_FLOAT_EQ(texts[0]->getPositionY(), -(170.0f + 12));
  // The description's content size does not include its scale, so the 0.65 is applied here by
  // hand.
  const float height = 170.0f + 12 + 8 + texts[0]->getContentSize().height + texts[1]->getContentSize().height * 0.65f;
  // The content is at least as high as the window, so a short list still starts at the window's
  // top.
  EXPECT_FLOAT_EQ(preview->getContent()->getPositionY(), std::max(height, 220.0f));

  // Outside the panel: a drag of 10 points, then a tap that ends on the panel, keep it; a tap closes it.
  preview->retain();
  const cocos2d::Vec2 out(5, 5);
  driver.touchDown(out);
  driver.touchMove(out + cocos2d::Vec2(0, 10));
  driver.touchUp(out + cocos2d::Vec2(0, 10));
  driver.step(1);
  EXPECT_NE(preview->getParent(), nullptr) << "a drag";
  driver.touchDown(out);
  // The touch starts outside and ends on the panel: where it ends decides, not where it began.
  driver.touchUp(preview->getPanel()->getPosition());
  driver.step(1);
  EXPECT_NE(preview->getParent(), nullptr) << "a touch ending on the panel";
  driver.touchDown(out);
  // Nine points is still a tap, while the ten above already count as a drag.
  driver.touchMove(out + cocos2d::Vec2(0, 9));
  driver.touchUp(out + cocos2d::Vec2(0, 9));
  driver.step(1);
  EXPECT_EQ(preview->getParent(), nullptr) << "a tap that moved 9 points";
  // Pairs with the retain above, which kept the layer alive so that its parent could be read after
  // it closed.
  preview->release();

  privilege->setActivation(true);
  AdventureRewardPreviewLayer* active = AdventureRewardPreviewLayer::create("93001;5");
  ASSERT_NE(active, nullptr);
  EXPECT_FALSE(active->showsPrivilege());
  // One row is 82 + 6 = 88 high, so the window's 220 is used instead.
  EXPECT_FLOAT_EQ(active->getContent()->getPositionY(), 220.0f) << "one row is shorter than the window";
  privilege->setActivation(false);
}

// The level track: every row before the first locked one is a full segment (all n when none is
// locked); the progress into the first locked row is a bar, its first segment 45 of 103 points.
TEST(LicenceTrack, FullSegmentsStopBeforeTheFirstLockedRowAndTheBarShowsTheProgressIntoIt)
{
  // firstLocked counts rows from 1, and 0 means that none is locked. progress is the experience
  // gained inside the first locked row, out of the span that row takes.
  struct Case {
    int rows, firstLocked, progress, span;
    int segments;
    float percent;  // negative: no bar
  };
  // In the first row the percentage is scaled by 45 / 103: half way, 75 of 150, gives about 21.8.
  // Later rows use the plain share, so 30 of 150 gives 20. No progress into the row means no bar
  // rather than an empty one.
  const Case cases[] = {
      {5, 0, 0, 0, 5, -1},                                   // every row reached
      {5, 1, 0, 150, 0, -1},                                 // no experience
      {5, 1, 75, 150, 0, 50.0f * 45.0f / 103.0f},            // half way into the first row
      {5, 3, 0, 150, 2, -1},                                 // exactly at row 2's threshold
      {5, 3, 30, 150, 2, 20.0f},
      {5, 5, 149, 150, 4, 149.0f / 150.0f * 100.0f},        // one point short of the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, first locked " << c.firstLocked << ", " << c.progress);
    const AdventureLicenseLayer::Track track = AdventureLicenseLayer::trackOf(c.rows, c.firstLocked, c.progress, c.span);
    EXPECT_EQ(track.fullSegments, c.segments);
    // Any negative percentage stands for no bar, so just the sign is checked.
    if (c.percent < 0) {
      EXPECT_LT(track.barPercent, 0);
    } else {
      EXPECT_NEAR(track.barPercent, c.percent, 1e-4);
    }
  }
}

}  // namespace

// The floor-milestone box: a reached reward is claimed by a tap into mode 1 (goods, gold,
// diamonds, the received mark), the next one comes in; nothing is claimed before it is reached,
// for a tap that leaves the box, or while the bag cannot hold the goods.
#include "../items/ItemsTestSupport.h"

#include "data/DBUtil.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/views/LevelRewardNode.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <deque>

using cocos2d::Vec2;

namespace {

// Rewards handed out in order; a claim marks the front received and moves on.
class ListedRewards : public LevelRewardSource {
 public:
  // Hands out a copy of the front and leaves it queued, so repeated calls give the same reward
  // until noteReceived removes it. An empty queue gives nullopt, the state in which the box hides
  // itself.
  std::optional<LevelReward> getNextReward(int difficulty) override
  {
    difficulties.push_back(difficulty);
    if (rewards.empty()) return std::nullopt;
    return rewards.front();
  }
  // The mark is a row of a table of the test's own, written with the claim.
  std::optional<SqlStatement> receiveSql(const LevelReward& reward) override
  {
    // The statement is returned, not run here, so the claim can store the mark in the same commit
    // as the goods and currencies. Its table is created in SetUp.
    return SqlStatement{"insert into listed_reward_marks (id) values (?)", {static_cast<long long>(reward.id)}};
  }
  void noteReceived(const LevelReward& reward) override
  {
    received.push_back(reward.id);
    // The queue advances when the claimed id is the front's; another id is recorded but removes
    // nothing. The empty check comes first because front() on an empty deque is undefined.
    if (!rewards.empty() && rewards.front().id == reward.id) rewards.pop_front();
  }
  std::deque<LevelReward> rewards;
  std::vector<int> received;
  std::vector<int> difficulties;
};

// Each map in content is one entry of item id to amount. The target level is ten times the id, so
// reward 2 asks for level 20, the number its caption must show.
LevelReward rewardOf(int id, bool reached, std::vector<std::map<std::string, int>> content)
{
  LevelReward reward;
  reward.id = id;
  reward.reached = reached;
  reward.descTextId = "700074";  // a text with one number
  reward.targetLevel = id * 10;
  reward.content = std::move(content);
  return reward;
}

// Gives an empty string for a null skeleton, an idle track or an entry without animation, so a
// failed expectation shows a name mismatch instead of crashing.
std::string trackName(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : std::string();
}

class LevelRewardBox : public itemstest::ItemsTest {
 protected:
  void SetUp() override
  {
    itemstest::ItemsTest::SetUp();
    game()->setChooseDifficulty(1, 2);
    game()->setBagPageCount(1);
    // The source has to be in place before a box is shown. The delete below drops marks left by an
    // earlier test, since the table may already exist.
    LevelRewardSource::install(&source);
    ASSERT_TRUE(DataController::excSqlVec({{"create table if not exists listed_reward_marks (id integer)", {}},
                                           {"delete from listed_reward_marks", {}}}));
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }
  // The installed source is a member of this fixture, so the pointer is cleared before the fixture
  // is destroyed.
  void TearDown() override { LevelRewardSource::install(nullptr); }

  // Rewards must be queued before this call: the step lets the box settle on its state, which the
  // tests read straight away.
  LevelRewardNode* showBox()
  {
    LevelRewardNode* box = LevelRewardNode::create();
    box->setPosition(kCorner);
    scene->addChild(box);
    driver.step();
    return box;
  }
  void tapBox() { driver.tap(kInside); }
  // The assertion also ends the loop: if an add fails while the bag still has room, the helper
  // returns instead of spinning.
  void fillBag()
  {
    while (!manager()->isBagFull()) ASSERT_TRUE(add(10001));
  }

  static constexpr Vec2 kCorner{320, 568};
  // Lies 54 to the right of and 48 above kCorner, where the box is placed; moving one means moving
  // the other.
  static constexpr Vec2 kInside{374, 616};
  ListedRewards source;
  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
};

TEST_F(LevelRewardBox, AReachedBoxIsClaimedIntoModeOneAndTheNextRewardComesIn)
{
  // Gold (101) appears twice, 50 and then 70: the later entry wins, so the claim pays 70, not 120.
  // The middle entry mixes 5 diamonds (102) with one piece of goods (10001).
  source.rewards.push_back(rewardOf(1, true, {{{"101", 50}}, {{"102", 5}, {"10001", 1}}, {{"101", 70}}}));
  source.rewards.push_back(rewardOf(2, false, {{{"101", 500}}}));
  const int gold = game()->getGold(1);
  const int diamonds = game()->getDiamond(kSaveDatabaseName);
  const int goods = bagSize();

  LevelRewardNode* box = showBox();
  EXPECT_EQ(source.difficulties.front(), 2) << "the chosen difficulty of mode 1";
  EXPECT_TRUE(box->isReady());
  EXPECT_FALSE(box->getLabel()->isVisible());
  EXPECT_EQ(trackName(box->getSkeleton(), 1), "idle2");

  // Counted after the box is shown, so commits made while setting up do not blur the difference.
  const long commits = DBUtil::commitCount();
  box->receiveReward();
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "goods, gold, diamonds and the received mark are one commit";
  EXPECT_EQ(source.received, std::vector<int>{1});
  EXPECT_EQ(queryValue("select group_concat(id) from listed_reward_marks"), "1") << "the mark is stored with the claim";
  EXPECT_EQ(game()->getGold(1), gold + 70) << "a later gold entry replaces an earlier one";
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), diamonds + 5);
  manager()->updateData(1, false);
  EXPECT_EQ(bagSize(), goods + 1) << "the goods are in the save";
  EXPECT_FALSE(box->isReady());
  EXPECT_EQ(trackName(box->getSkeleton(), 2), "trigger1");
  tapBox();
  EXPECT_EQ(source.received.size(), 1u) << "claimed once";

  // The claim's dialog, then the next reward's box comes in closed under its goal.
  driver.step(55);
  ASSERT_NE(driver.findNode("LevelRewardDialog"), nullptr);
  cocos2d::Node* ok = driver.findNode("ConfirmButton");
  ASSERT_NE(ok, nullptr);
  // The button's position is relative to its parent, while the tap takes world coordinates, hence
  // the conversion.
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition()));
  driver.step();
  EXPECT_EQ(trackName(box->getSkeleton(), 3), "disappear");
  driver.step(35);
  EXPECT_EQ(trackName(box->getSkeleton(), 4), "appear1");
  driver.step(35);
  EXPECT_TRUE(box->getLabel()->isVisible());
  EXPECT_EQ(box->getLabel()->getString(), SafeFormat::fill(LocalString::getLocalString("700074"), {"20"}));
  EXPECT_FALSE(box->isReady());
  // Reward 2 is now at the front but not reached; a claim here would add its id to the list and
  // change the gold by its 500.
  tapBox();
  EXPECT_EQ(source.received.size(), 1u) << "a reward not reached claims nothing";
  EXPECT_EQ(game()->getGold(1), gold + 70);
}

// A next reward that is reached already comes in with "appear2" and is ready once it has appeared.
TEST_F(LevelRewardBox, AReachedNextRewardComesInGlowingAndIsReadyAtOnce)
{
  source.rewards.push_back(rewardOf(1, true, {{{"101", 30}}}));
  source.rewards.push_back(rewardOf(2, true, {{{"101", 60}}}));
  const int gold = game()->getGold(1);
  LevelRewardNode* box = showBox();
  tapBox();
  ASSERT_EQ(source.received, std::vector<int>{1});
  driver.step(55);
  cocos2d::Node* ok = driver.findNode("ConfirmButton");
  ASSERT_NE(ok, nullptr);
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition()));
  driver.step();
  EXPECT_EQ(trackName(box->getSkeleton(), 3), "disappear");
  driver.step(35);
  EXPECT_EQ(trackName(box->getSkeleton(), 4), "appear2");
  EXPECT_FALSE(box->isReady()) << "not before it has appeared";
  driver.step(35);
  EXPECT_TRUE(box->isReady());
  EXPECT_EQ(trackName(box->getSkeleton(), 1), "idle2");
  EXPECT_TRUE(box->getLabel()->isVisible());
  tapBox();
  EXPECT_EQ(source.received, (std::vector<int>{1, 2}));
  // Separate claims add up, 30 + 60 = 90, unlike two gold entries within one reward, where the
  // later replaces the earlier.
  EXPECT_EQ(game()->getGold(1), gold + 30 + 60);
}

TEST_F(LevelRewardBox, NothingIsClaimedForATapThatLeavesTheBoxOrWhileTheBagIsFull)
{
  // Gold and goods share one reward, so a full bag must hold back the gold as well: the claim is
  // all or nothing.
  source.rewards.push_back(rewardOf(3, true, {{{"101", 40}, {"10001", 1}}}));
  LevelRewardNode* box = showBox();
  const int gold = game()->getGold(1);

  // The press starts inside the box and is released at (100, 100), outside it, so it does not
  // count as a tap.
  driver.touchDown(kInside);
  driver.touchMove(Vec2(100, 100));
  driver.touchUp(Vec2(100, 100));
  EXPECT_TRUE(source.received.empty());
  EXPECT_TRUE(box->isReady());

  fillBag();
  tapBox();
  EXPECT_NE(driver.findNode("LevelRewardBagFull"), nullptr);
  EXPECT_TRUE(source.received.empty());
  EXPECT_EQ(game()->getGold(1), gold) << "nothing is credited";
  EXPECT_TRUE(box->isReady());
  cocos2d::Node* ok = driver.findNode("ConfirmButton");
  ASSERT_NE(ok, nullptr);
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition()));
  driver.step(2);
  EXPECT_EQ(driver.findNode("LevelRewardBagFull"), nullptr);

  // Gold and diamonds alone need no room.
  source.rewards.front() = rewardOf(4, true, {{{"101", 40}, {"102", 1}}});
  // The first box was shown with reward 3, so a fresh one takes up reward 4. Both stand at the
  // same spot; the old one is removed so that the tap reaches the new one.
  LevelRewardNode* currencies = showBox();
  box->removeFromParent();
  tapBox();
  EXPECT_EQ(source.received, std::vector<int>{4});
  EXPECT_EQ(game()->getGold(1), gold + 40);
  // Claiming reward 4 emptied the queue, so there is nothing left to be ready for.
  EXPECT_FALSE(currencies->isReady());
}

TEST_F(LevelRewardBox, WithNoRewardLeftTheBoxAndItsCaptionAreHidden)
{
  LevelRewardNode* box = showBox();
  EXPECT_FALSE(box->getSkeleton()->isVisible());
  EXPECT_FALSE(box->getLabel()->isVisible());
  tapBox();
  EXPECT_TRUE(source.received.empty());

  // Without a rewards source the box says so and shows nothing.
  LevelRewardSource::install(nullptr);
  // Cleared so that the message looked for below can come only from the box shown next.
  driver.clearLog();
  LevelRewardNode* absent = showBox();
  EXPECT_TRUE(driver.logContains("not available yet"));
  EXPECT_FALSE(absent->getSkeleton()->isVisible());
}

}  // namespace

// The competence screen: status text, expired mark and get button by the paid track's state,
// the opened-view flag, and which touches close it.
#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "hero/CompetenceLayer.h"
#include "hero/CompetenceManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "../support/FreshGameTables.h"
#include "../support/HostileTables.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

// Drives the competence screen with a fake privilege source, so a test picks the paid track's
// state by writing two plain fields. The fixture opens fresh tables, installs the source and runs
// an empty scene; open() then rebuilds the manager and lays a new layer on that scene. The fields
// have to be set before open(), because the privileges are refreshed there. The manager, the
// opened flag and the event dispatcher are shared by the whole process, so each test sets or
// restores what it relies on.
USING_NS_CC;

namespace {

class TrackSource : public PrivilegeSource {
 public:
  bool isPaidTrackUnlocked() const override { return unlocked; }
  int getPurchaseCount() const override { return purchases; }
  std::string getResetTime() const override { return "2027-01-01"; }
  bool unlocked = false;
  int purchases = 0;
};

class CompetenceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    CompetenceManager::setSource(&source);
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void TearDown() override
  {
    // The source is a member of this fixture, so the manager's pointer to it has to go before the
    // fixture does. Dropping the instance as well keeps these privileges out of the next test.
    CompetenceManager::setSource(nullptr);
    CompetenceManager::resetInstance();
  }
  CompetenceLayer* open()
  {
    // The refresh has to come between the new instance and the new layer: a test may have changed
    // the source's fields since the last opening, and the layer should see the current ones.
    CompetenceManager::resetInstance();
    CompetenceManager::getInstance()->refreshPrivileges();
    CompetenceLayer* layer = CompetenceLayer::create();
    scene->addChild(layer, CompetenceLayer::kZOrder);
    return layer;
  }

  TrackSource source;
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(CompetenceScreenTest, TheTracksStateDecidesTextMarkAndButton)
{
  CompetenceManager::getInstance()->refreshPrivileges();
  ASSERT_NE(CompetenceManager::getInstance()->getPrivilegeData(CompetenceLayer::kFunctionType), nullptr)
      << "the privilege table has the paid track";
  struct Case {
    bool unlocked;
    int purchases;
    bool formatted;
    bool expired;
    bool getButton;
  };
  // The town's hint dots refresh on this event.
  int refreshes = 0;
  // The event name is spelled out here, while the next test uses the layer's constant, so the
  // string itself is checked too.
  EventListenerCustom* hints = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "MAIL_BOX_EVENT_NAME", [&refreshes](EventCustom*) { ++refreshes; });
  // The middle row is a track bought twice and locked again: formatted text, the expired mark and
  // the get button. A track that was never bought has the button but the other text and no mark.
  for (const Case& c : {Case{true, 1, true, false, false}, Case{false, 2, true, true, true}, Case{false, 0, false, false, true}}) {
    // Lowered before each opening, so finding it raised afterwards is the new layer's doing and
    // not left from the previous case.
    DataController::setOpenedPrivilegeView(false);
    source.unlocked = c.unlocked;
    source.purchases = c.purchases;
    refreshes = 0;
    CompetenceLayer* layer = open();
    SCOPED_TRACE(c.unlocked * 10 + c.purchases);
    EXPECT_TRUE(DataController::getOpenedPrivilegeView());
    EXPECT_EQ(refreshes, 1);
    CompetenceManager* manager = CompetenceManager::getInstance();
    const std::string expected =
        c.formatted ? SafeFormat::fill(LocalString::getLocalString("5192255"), {manager->getPrivilegeDescription(1)})
                    : LocalString::getLocalString("5192256");
    ASSERT_NE(layer->getStatusLabel(), nullptr);
    EXPECT_EQ(layer->getStatusLabel()->getString(), expected);
    EXPECT_EQ(layer->getExpiredMark() != nullptr, c.expired);
    EXPECT_EQ(layer->getGetMenu() != nullptr, c.getButton);
    layer->removeFromParent();
  }
  // The listener writes to a local variable by reference, so it must be gone before the test
  // returns.
  Director::getInstance()->getEventDispatcher()->removeEventListener(hints);
}

// Without a privilege of the paid track the paper shows its help button only; the opened flag is
// still set and no hint refresh is sent.
TEST_F(CompetenceScreenTest, WithoutThePaidTracksPrivilegeOnlyThePaperShowsAndNoEventIsSent)
{
  const test_support::HostileTables tables("no_paid_privilege");  // one privilege, of function type 2
  CompetenceManager::resetInstance();
  CompetenceManager::getInstance()->refreshPrivileges();
  ASSERT_EQ(CompetenceManager::getInstance()->getPrivilegeData(CompetenceLayer::kFunctionType), nullptr);
  int refreshes = 0;
  EventListenerCustom* hints = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      CompetenceLayer::kRefreshEvent, [&refreshes](EventCustom*) { ++refreshes; });
  DataController::setOpenedPrivilegeView(false);
  CompetenceLayer* layer = CompetenceLayer::create();
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer, CompetenceLayer::kZOrder);
  EXPECT_TRUE(DataController::getOpenedPrivilegeView());
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(layer->getStatusLabel(), nullptr);
  EXPECT_EQ(layer->getExpiredMark(), nullptr);
  EXPECT_EQ(layer->getGetMenu(), nullptr);
  Director::getInstance()->getEventDispatcher()->removeEventListener(hints);
  CompetenceManager::resetInstance();
}

TEST_F(CompetenceScreenTest, OnlyATapOutsideThePaperClosesIt)
{
  CompetenceLayer* layer = open();
  // The last tap takes the layer off the scene, which could free it; this reference keeps
  // getParent() valid afterwards, and the release at the end pairs with it.
  layer->retain();
  const Size win = Director::getInstance()->getWinSize();
  const Size paper = layer->getPanel()->getContentSize();
  const Vec2 inside(win.width / 2, win.height / 2);
  const Vec2 outside(10, 10);
  // Checks that the chosen point really misses the centred paper. In a 640 high window a 500 high
  // paper leaves 70 below it, so y = 10 is outside.
  ASSERT_LT(outside.y, (win.height - paper.height) / 2);
  driver.tap(inside);
  EXPECT_EQ(layer->getParent(), scene);
  // Began inside, ended outside: still open.
  driver.touchDown(inside);
  driver.touchUp(outside);
  EXPECT_EQ(layer->getParent(), scene);
  // Down and up are both outside here, but the finger moved 10 in between, so it is a drag and not
  // a tap.
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(0, 10));
  driver.touchUp(outside + Vec2(0, 10));
  EXPECT_EQ(layer->getParent(), scene);
  driver.tap(outside);
  EXPECT_EQ(layer->getParent(), nullptr);
  layer->release();
}

}  // namespace

// A card's re-roll: the coupons are spent on the server first, the task changes after; a refused
// payment changes nothing, and an answer that comes after the card is gone is dropped.
#include "TaskTestSupport.h"

#include "../web/WebFixture.h"

#include "quests/NewTaskCell.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "web/WebRequestController.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace tasktest;
using web_test::CannedReply;
using web_test::SeenRequest;

namespace {

// Drives a task card's re-roll from tap to outcome against a local test server. The fixture points
// the web settings at that server and writes a known daily list and luck counter. Each case then
// calls reroll() and runs frames until the answer has been handled. The outcome is read from the
// task manager, the card and the stored text. One case has the payment accepted; the other has it
// refused, then accepted after the card has left the scene.
const char* const kCouponRoute = "POST /vorn/v1/client/coupon/pk/42";

// Runs frames until the condition holds; false after a ceiling meant for a loaded machine.
bool stepUntil(const std::function<bool()>& condition)
{
  // The condition is tested before the first frame, so one that already holds runs none. The 2 ms
  // sleep in each round gives the server time to answer while the frames go on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class TaskReroll : public TaskTest {
 protected:
  void SetUp() override
  {
    TaskTest::SetUp();
    // The settings read the environment in reload(), so every variable has to be set before that
    // call below.
    for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
      setenv((std::string("VORN_WEB_") + name).c_str(), server.baseUrl().c_str(), 1);
    }
    std::string keys;
    // Joins the test keys with commas and puts none before the first: three keys would give
    // "k0,k1,k2".
    for (int i = 0; i < WebSettings::kSigningKeyCount; ++i) keys += (i ? "," : "") + web_test::testKey(i);
    setenv("VORN_WEB_SIGNING_KEYS", keys.c_str(), 1);
    setenv("VORN_WEB_LOGIN_SALT", web_test::kTestSalt, 1);
    unsetenv("VORN_WEB_TOTAL_TIMEOUT");
    WebSettings::getInstance()->reload();
    web()->reset();
    prompter = std::make_shared<web_test::RecordingPrompter>();
    web()->setPrompter(prompter);
    DataController::setWebUserID("0042");
    // The clock stands one hour past the stored reset time, on the same day. The list written
    // below therefore survives refreshDailyTasks() and the cases start from 2001.
    DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
    tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
    tasks()->dailyTasks = "2001;3;0";
    tasks()->dailyTaskLucky = 2;
    tasks()->refreshDailyTasks();
  }
  void TearDown() override
  {
    // Requests still in flight are let finish first, so that no answer reaches the controller
    // after its reset or the next case.
    EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    web()->reset();
    TaskTest::TearDown();
  }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  NewTaskCell* showCell()
  {
    // The task screen loads the cells' sheet before it makes them.
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_task.plist");
    NewTaskCell* cell = NewTaskCell::create(tasks()->dailyTaskList().at(0), false, nullptr);
    scene->addChild(cell);
    return cell;
  }

  web_test::WebTestServer server;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
};

TEST_F(TaskReroll, APaidRerollDrawsAfterTheServerTookTheCoupons)
{
  // Atomic, because the handler that sets it may run on another thread than the one stepping the
  // frames.
  std::atomic<bool> paid{false};
  server.on(kCouponRoute, [&paid](const SeenRequest&) {
    paid = true;
    return CannedReply{200, R"({"status":0,"data":90})"};
  });
  NewTaskCell* cell = showCell();
  int luckEvents = 0;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      NewTaskManager::kLuckRefreshEvent, [&luckEvents](cocos2d::EventCustom*) { ++luckEvents; });
  cell->reroll();
  EXPECT_EQ(tasks()->dailyTasks, "2001;3;0") << "nothing changes before the answer";
  EXPECT_EQ(tasks()->dailyTaskLucky, 2);
  // Waits for the luck event and not for the request count, since the event shows that the answer
  // has also been applied to the task.
  ASSERT_TRUE(stepUntil([&] { return luckEvents == 1; }));
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  EXPECT_TRUE(paid);
  EXPECT_EQ(prompter->confirmations.size(), 1u) << "the spending is confirmed first";
  EXPECT_EQ(tasks()->dailyTaskLucky, 3);
  ASSERT_NE(cell->getTaskData(), nullptr);
  EXPECT_EQ(cell->getTaskData()->taskID, "2003") << "the one candidate of a rate above 0";
  EXPECT_FALSE(cell->isFinished());
  EXPECT_EQ(cell->getRewardAnimation(), nullptr);
  EXPECT_EQ(stored("dailyTasks"), "2003;0;0");
}

TEST_F(TaskReroll, ARefusedOrLateAnswerChangesNothing)
{
  server.on(kCouponRoute, CannedReply{200, R"({"status":3})"});
  NewTaskCell* cell = showCell();
  cell->reroll();
  EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  EXPECT_EQ(tasks()->dailyTasks, "2001;3;0");
  EXPECT_EQ(tasks()->dailyTaskLucky, 2);
  EXPECT_EQ(cell->getTaskData()->taskID, "2001");
  // The card is gone (the board rebuilt) before the server's yes arrives.
  server.on(kCouponRoute, [](const SeenRequest&) {
    // The delay holds the answer back while removeFromParent() runs right after reroll(), so the
    // card is gone when the server's yes is handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return CannedReply{200, R"({"status":0,"data":80})"};
  });
  cell->reroll();
  cell->removeFromParent();
  EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  EXPECT_EQ(tasks()->dailyTasks, "2001;3;0");
  EXPECT_EQ(tasks()->dailyTaskLucky, 2);
}

}  // namespace

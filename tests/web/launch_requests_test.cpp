// The web requests of the launch and of each return to the foreground, against a local server:
// the launch asks for the switches, more games, time and notices once; the foreground repeats the
// switches, more games, time and the activities, never the notices.
#include "WebFixture.h"

#include "../road/RoadDriver.h"

#include <map>
#include <string>

using namespace web_test;

namespace {

const char* const kSwitches = "/common-data/switches";
const char* const kMoreGames = "/moregamesSwitch/";
const char* const kTime = "/MyTimeJSON_new/";
const char* const kNotices = "/vorn/v1/client/notice";
const char* const kActivities = "/vorn/v1/client/treasure/list";

class LaunchRequestsTest : public WebFixture {
 protected:
  std::map<std::string, size_t> counts() const
  {
    std::map<std::string, size_t> seen;
    for (const char* path : {kSwitches, kMoreGames, kTime, kNotices, kActivities}) seen[path] = server.requestsTo(path).size();
    return seen;
  }
};

TEST_F(LaunchRequestsTest, TheForegroundRepeatsAllButTheNoticesAndTheLaunchSendsEachOnce)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(stepUntil([this] { return server.requestsTo(kNotices).size() == 1 && server.requestsTo(kTime).size() >= 1; }));
  ASSERT_TRUE(allAnswered());
  const auto launched = counts();
  for (const char* path : {kSwitches, kMoreGames, kNotices}) EXPECT_EQ(launched.at(path), 1u) << path;
  EXPECT_GE(launched.at(kTime), 1u);

  road.app().applicationDidEnterBackground();
  road.app().applicationWillEnterForeground();
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo(kActivities).size() > launched.at(kActivities); }));
  ASSERT_TRUE(allAnswered());
  const auto back = counts();
  for (const char* path : {kSwitches, kMoreGames, kTime, kActivities}) EXPECT_EQ(back.at(path), launched.at(path) + 1) << path;
  EXPECT_EQ(back.at(kNotices), launched.at(kNotices)) << "the notices are asked for at the launch only";
}

}  // namespace

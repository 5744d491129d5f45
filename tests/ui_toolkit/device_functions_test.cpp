/*
 * Tests the device helpers through their results and the log lines they leave: whether an address
 * can be opened, the installation's id, and the hardware address of a network interface. Expected
 * hardware addresses are read from the Linux system files, so no machine's values are fixed here.
 */
#include "ui/DeviceFunctions.h"

#include "ToolkitTestSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using DeviceFunctionsTest = ToolkitSceneTest;

TEST_F(DeviceFunctionsTest, CanOpenUrlLogsTheAddressItIsAsked)
{
  driver.clearLog();
  EXPECT_TRUE(canOpenURL("https://example.org/more"));
  EXPECT_TRUE(driver.logContains("https://example.org/more"));
  // A refused address must be logged as well, not only an accepted one.
  EXPECT_FALSE(canOpenURL("file:///tmp/x"));
  EXPECT_TRUE(driver.logContains("file:///tmp/x"));
}

// The device id is the installation's own id, the same at every call, and each reading is logged.
TEST_F(DeviceFunctionsTest, TheDeviceIdIsLoggedAsTheUniqueIdentifier)
{
  driver.clearLog();
  const std::string id = getDeviceId();
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(driver.logContains("get unique identifier:" + id));
  EXPECT_EQ(getDeviceId(), id);
}

// Every interface the system lists: the address the system shows, upper-cased.
TEST_F(DeviceFunctionsTest, MacAddressIsSixUpperCasePairs)
{
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
    std::string shown;
    std::ifstream(entry.path() / "address") >> shown;
    // Six pairs and five colons make 17 characters. Interfaces with a longer, shorter or empty
    // address are left out.
    if (shown.size() != 17) continue;
    std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(getMacAddress(entry.path().filename().string()), shown) << entry.path();
    ++read;
  }
  // Without this the test would pass even if the loop had compared nothing.
  EXPECT_GT(read, 0) << "the loopback interface at least";
  driver.clearLog();
  const cocos2d::testing::LogAllowance noInterface("for the hardware address");
  EXPECT_EQ(getMacAddress("no-such-if9"), "");
  EXPECT_TRUE(driver.logContains("no-such-if9"));
  // Far longer than a Linux interface name can be; it must give an empty result too.
  EXPECT_EQ(getMacAddress(std::string(40, 'x')), "");
}

}  // namespace

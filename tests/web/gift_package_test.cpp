// Purchase counts of web gift packages and the file helpers.
#include "../support/LogCapture.h"
#include "cocos2d/io/FileUtils.h"
#include "state/GameController.h"
#include "ui/FileUtil.h"
#include "web/GiftPackageManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Exercises purchase counts stored as text, where 7x1_12x3 means one purchase of id 7 and three of
// id 12, and then the helpers that write files and make directories. The first test passes plain
// strings through the static functions, the second goes through the manager and the game state,
// and the third works on real files under the writable path.
TEST(GiftPackageCountTest, ReadingAndCountingFollowTheStoredText)
{
  struct Case {
    std::string text;
    int id;
    int count;
    std::string afterPurchase;
  };
  const std::vector<Case> cases = {
      {"", 7, 0, "7x1"},
      {"7x1_12x3", 12, 3, "7x1_12x4"},
      {"7x1_12x3", 5, 0, "7x1_12x3_5x1"},
      {"7x1_9", 7, 1, "7x2"},  // a malformed piece is skipped and dropped
      {"__7x1__", 7, 1, "7x2"},
      {"7x1x2_12x3", 12, 3, "12x4"},  // three parts are no entry either
      {"7x1_12x3_7x5", 7, 1, "7x2_12x3_7x6"},  // every entry of the id is raised
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GiftPackageManager::purchasedNumberIn(c.text, c.id), c.count) << c.text;
    // The capture starts after the first read, so the log check covers only what withPurchaseAdded
    // reports. The empty pieces of __7x1__ must log nothing.
    test_support::LogCapture log;
    const std::string after = GiftPackageManager::withPurchaseAdded(c.text, c.id);
    EXPECT_EQ(after, c.afterPurchase) << c.text;
    const bool malformed = c.text == "7x1_9" || c.text == "7x1x2_12x3";
    EXPECT_EQ(log.contains("package limite data error!"), malformed) << c.text;
    // With a repeated id the first entry gives the count: 7x2_12x3_7x6 reads as 2, not 8.
    EXPECT_EQ(GiftPackageManager::purchasedNumberIn(after, c.id), c.count + 1) << c.text;
  }
}

TEST(GiftPackageCountTest, CountsPersistInTheGameState)
{
  // The expected 2 relies on id 12 starting with no purchases in the new table.
  GameController::getInstance()->createDefaultTable();
  GiftPackageManager* manager = GiftPackageManager::getInstance();
  manager->addPackagePurchasedNumberById(12);
  manager->addPackagePurchasedNumberById(12);
  EXPECT_EQ(manager->getPackagePurchasedNumberById(12), 2);
  // A count can exist for an id that has no package data.
  EXPECT_EQ(manager->getPackageDataById(12), nullptr);
}

TEST(FileUtilTest, WritesAndMakesDirectories)
{
  const std::string root = cocos2d::FileUtils::getInstance()->getWritablePath();
  const std::string folder = root + "made";
  EXPECT_TRUE(FileUtil::createDirectory(folder));
  const auto modeOf = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0u;
  };
  EXPECT_EQ(modeOf(folder), 0700u) << "for the player alone";
  ::chmod(folder.c_str(), 0777);  // as an older version left it
  EXPECT_TRUE(FileUtil::createDirectory(folder));  // existing
  EXPECT_EQ(modeOf(folder), 0700u) << "closed to others again";
  EXPECT_FALSE(FileUtil::createDirectory(root + "missing/child"));
  EXPECT_TRUE(FileUtil::writeFile(folder + "/a.bin", {'x', 'y'}));
  // The second write replaces the content, so z is read back, not xyz or zy.
  EXPECT_TRUE(FileUtil::writeFile(folder + "/a.bin", {'z'}));
  std::ifstream in(folder + "/a.bin");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "z");
  EXPECT_FALSE(FileUtil::writeFile(root + "missing/a.bin", {'x'}));
}

}  // namespace

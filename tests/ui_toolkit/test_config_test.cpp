/*
 * Checks which file TestConfig loads for a location and what it takes from it. A test writes a
 * value map to the path that a TestConfig object reports, calls init() on an object of a chosen
 * location and reads the values back. The paths are shared between the tests, so each test that
 * writes a file removes it at its end; a file left behind could feed the next test.
 */
#include "app/TestConfig.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

USING_NS_CC;

namespace {

class TestConfigTest : public ::testing::Test {
 public:
  void SetUp() override
  {
    // VORN_DATA_DIR must be set before the test starts, since a path cannot be built from a null
    // pointer.
    bundle = std::filesystem::path(std::getenv("VORN_DATA_DIR")) / "bundle";
    std::filesystem::create_directories(bundle);
    FileUtils::getInstance()->addSearchPath(bundle.string(), true);
  }

  void writeBundle(const std::string& name, const ValueMap& values)
  {
    // A failed ASSERT leaves only this helper; the calling test still goes on to its next line.
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(values, (bundle / name).string()));
  }

  void writeWritable(const TestConfig& config, const ValueMap& values)
  {
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(values, config.getWritableConfigPath()));
  }

  std::filesystem::path bundle;
};

TEST_F(TestConfigTest, NoFileAnywhereLeavesNoOverride)
{
  TestConfig config(1);
  config.init();
  EXPECT_TRUE(config.getValues().empty());
  EXPECT_EQ(config.rareMonsterCount, 0);
  // The defaults, a count of 0 at rarity 1, are no override; the dungeon's 3 at rarity 4 in the
  // next test is one.
  EXPECT_EQ(config.rareMonsterRare, 1);
  EXPECT_FALSE(config.hasRareMonsterOverride());
}

TEST_F(TestConfigTest, LocationChoosesTheFile)
{
  writeWritable(TestConfig(1), {{"addGold", Value("100")}});
  writeWritable(TestConfig(2), {{"addGold", Value("200")}, {"rareMonsterCount", Value("3")}, {"rareMonsterRare", Value("4")}});
  // Locations 0, 1 and 3 all read the file written for 1, while 2 has its own with 200.
  for (int location : {0, 1, 3}) {
    TestConfig town(location);
    town.init();
    EXPECT_EQ(town.getValueText("addGold"), "100") << location;
  }
  TestConfig dungeon(2);
  dungeon.init();
  EXPECT_EQ(dungeon.getValueText("addGold"), "200");
  EXPECT_EQ(dungeon.rareMonsterCount, 3);
  EXPECT_EQ(dungeon.rareMonsterRare, 4);
  EXPECT_TRUE(dungeon.hasRareMonsterOverride());
  std::filesystem::remove(TestConfig(1).getWritableConfigPath());
  std::filesystem::remove(TestConfig(2).getWritableConfigPath());
}

// Only the data folder's copy counts: a copy on the search path (the bundle) is never read, and
// the data folder's copy is taken whole.
TEST_F(TestConfigTest, OnlyTheDataFoldersCopyIsRead)
{
  writeBundle("TestConfig_Town.plist", {{"addGold", Value("100")}, {"rareMonsterCount", Value("5")}});
  TestConfig none(1);
  none.init();
  EXPECT_TRUE(none.getValues().empty());
  EXPECT_EQ(none.rareMonsterCount, 0);

  TestConfig config(1);
  // addGold is left out here: it must read back as empty, not as the bundle's 100, which a merge
  // of the two copies would give.
  writeWritable(config, {{"rareMonsterCount", Value("3")}, {"rareMonsterRare", Value("0")}});
  config.init();
  EXPECT_EQ(config.getValueText("addGold"), "");
  EXPECT_EQ(config.rareMonsterCount, 3);
  EXPECT_FALSE(config.hasRareMonsterOverride()) << "rarity 0 is no override";
  std::filesystem::remove(config.getWritableConfigPath());
  std::filesystem::remove(bundle / "TestConfig_Town.plist");
}

// The game as built reads the data folder's copy on first use, whatever the build.
TEST_F(TestConfigTest, TheInstanceReadsTheDataFoldersCopyOnFirstUseInEveryBuild)
{
  // The location has to be set before the process first asks for the instance, because that first
  // call picks the file.
  GameController::getInstance()->setLocation(1);
  TestConfig probe(1);
  writeWritable(probe, {{"addDiamond", Value("999")}});
  TestConfig* config = TestConfig::getInstance();
  EXPECT_EQ(config->getValueText("addDiamond"), "999");
  // Chosen once: entering the dungeon later does not switch files.
  GameController::getInstance()->setLocation(2);
  EXPECT_EQ(TestConfig::getInstance(), config);
  std::filesystem::remove(probe.getWritableConfigPath());
}

TEST(TestConfigKeys, TablesInDisplayOrder)
{
  const auto& keys = TestConfig::getKeys();
  ASSERT_EQ(keys.size(), 27u);
  EXPECT_EQ(keys.front(), "goToLevel");
  EXPECT_EQ(keys.back(), "addPetHp");
  const auto& second = TestConfig::getSecondKeys();
  ASSERT_EQ(second.size(), 19u);
  for (const std::string& key : second) {
    EXPECT_EQ(TestConfig::getKind(key), "text") << key;
    EXPECT_NE(key, "rareMonsterRare");
  }
  EXPECT_EQ(TestConfig::getKind("iSeeDeadPeople"), "switch");
  EXPECT_EQ(TestConfig::getTitle("addGold"), "加金币");
  EXPECT_EQ(TestConfig::getKind("unknown"), "");
}

}  // namespace

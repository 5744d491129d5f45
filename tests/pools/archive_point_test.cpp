#include "PoolsTestSupport.h"

#include "data/HeaderStringConstants.h"
#include "data/SignDataManage.h"

#include <filesystem>
#include <string>

using poolstest::PoolsTest;

namespace {

// Names of the files the writable folder holds besides the save and the archive point.
std::vector<std::string> strayFiles()
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataController::getWritableFilePath(""))) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0 && entry.file_size() == 0) {
      continue;  // an empty journal is never hot: the kept connection's, between changes
    }
    if (name == std::string(kSaveDatabaseName) + "-wal") {
      continue;  // the save's own log, while its connection is kept
    }
    if (name != kSaveDatabaseName && name != kArchivePointName && name.find(".xml") == std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace

class ArchivePointTest : public PoolsTest {};

// Dying on a special floor puts the run back as it was at the archive point, the account row as it is now.
TEST_F(ArchivePointTest, TakeRestoreAndRemoveOnARealSave)
{
  makeFreshSave();
  SignDataManage::getInstance()->initTable();
  game()->setGems(5);
  game()->setCurrentFloor(2003);
  game()->saveVornArchivePoint();
  // The copy's name is the temporary database's, after "Archive_Point_".
  ASSERT_TRUE(std::filesystem::exists(DataController::getWritableFilePath("Archive_Point_VornMaster_temp.db")));

  game()->addGold(1, 250);
  game()->setCurrentFloor(2004);
  SignDataManage::getInstance()->setSignLampNumber();
  game()->addDiamond(40);

  ASSERT_TRUE(game()->vornReadFiles());
  EXPECT_EQ(game()->getCurrentFloorFromDb(false), 2003);
  EXPECT_EQ(game()->getGold(1), 100);
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 0);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 45);
  EXPECT_TRUE(game()->verifyDBFileCorrectness(kSaveDatabaseName));
  EXPECT_TRUE(strayFiles().empty()) << strayFiles().front();

  game()->removeVornArchivePoint();
  EXPECT_FALSE(std::filesystem::exists(DataController::getWritableFilePath(kArchivePointName)));
  EXPECT_FALSE(game()->vornReadFiles());
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 45);
}

// The save file after a floor change: what it holds without the log beside it.
#include "RoadSessions.h"

#include "../save/SaveSafetySupport.h"

#include "data/DBUtil.h"
#include "data/SaveLog.h"

namespace {

using namespace roadsession;

// A floor change ends with the save's log written into its file: the file's own bytes, without
// the log beside it, hold the descent and the commit a step left in the log before it.
TEST(RoadSaveTest, FloorChangeLeavesEveryCommitInTheSaveFileItself)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  clearDataFolder();
  const int session = runSession([](RoadDriver& road) {
    savesafety::installWriteCounter();
    createHero(road);
    descend(road, 1);
    GameController::getInstance()->addGold(1, 5);  // waits in the log, as a hero step's commit does
    const std::string path = DataController::getSavePath();
    const std::string before = savesafety::saveContents();
    savesafety::resetSyncCount();
    ASSERT_TRUE(GameLogic::getInstance()->goDownstairs());
    EXPECT_LE(savesafety::syncCount(), 2) << "one durable commit a floor change";
    const std::string fileAlone = savesafety::readFile(path);
    const std::string whole = savesafety::saveContents();
    EXPECT_TRUE(whole != before) << "the floor change writes the save";
    DBUtil::closeAll();
    SaveLog::removeSideFiles(path);
    savesafety::writeFile(path, fileAlone);
    EXPECT_TRUE(savesafety::saveContents() == whole) << "the file alone holds everything committed";
  });
  EXPECT_TRUE(exitedCleanly(session));
  clearDataFolder();
}

}  // namespace

// Temporary files of writes a kill interrupted are removed at the next launch; a file another
// running copy may be writing right now (a fresh one) and the player's own files stay.
#include "../road/RoadDriver.h"

#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The file's age is set relative to its own write time, so no conversion between clocks is needed.
// With old false the file keeps the time it was just written.
void place(const fs::path& path, bool old)
{
  // The temporary stream closes at the end of this statement. If it were still open, its later
  // flush would renew the write time and undo the ageing below.
  std::ofstream(path) << "left";
  if (old) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::minutes(1));
  }
}

TEST(LaunchLeftovers, InterruptedWritesAreClearedAtLaunchAndFreshOnesKept)
{
  const fs::path folder = cocos2d::FileUtils::getInstance()->getWritablePath();
  fs::create_directories(folder);
  std::vector<std::string> leftovers = {"UserDefault.xml.tmp-a1B2c3", "VornMaster.db.part",
                                              "VornMaster.db.part-journal", "VornMaster.db.part-wal",
                                              "VornMaster.db.restore", "VornMaster.db.restore-journal",
                                              "moreGameData.plist.part", "VornMaster_temp.db",
                                              "VornMaster_temp.db-journal"};
  // These are aged a minute like the leftovers, so only their names can save them: a
  // four-character ending instead of six, ".part" in the middle or with nothing before it, another
  // file's name.
  const std::vector<std::string> kept = {"UserDefault.xml.tmp-1234", "notes.part.txt", ".part", "my.tmp-abcdefg"};
  fs::create_directories(folder / "vorn");
  leftovers.push_back("vorn/moregame_0123456789abcdef.png.part");  // a killed picture download
  for (const std::string& name : leftovers) place(folder / name, true);
  for (const std::string& name : kept) place(folder / name, true);
  // Named in the same form as the first leftover, so only its age can keep it.
  place(folder / "UserDefault.xml.tmp-fresh1", false);

  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(folder / "UserDefault.xml.tmp-fresh1")) << "a write that may be running now";
  // The launch leaves these in the writable folder, so the test takes them away itself.
  for (const std::string& name : kept) fs::remove(folder / name);
  fs::remove(folder / "UserDefault.xml.tmp-fresh1");
}

}  // namespace

// A damaged start-screen sheet, in the data folder's download folder or in the game's own folder,
// never stops the game: the start screen comes up with the game's copy or with fallback frames.
#include "SaveSafetySupport.h"

#include "../road/RoadDriver.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace savesafety;

namespace {

constexpr char kSheetName[] = "ui_mainScene_sheet";
constexpr char kSheet[] = "ui_mainScene_sheet.plist";
constexpr char kTexture[] = "ui_mainScene_sheet.png";
constexpr char kFrame[] = "main_bg_mask.png";
constexpr char kDamagedFrame[] = "main_bg_mask2.png";  // lost to every damage below

struct Damage {
  const char* name;
  std::string (*apply)(const std::string& plist);
  bool texture;  // the texture is replaced by bytes no image reader takes
};

std::string replaceFirst(std::string text, const std::string& from, const std::string& to)
{
  const size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }, false},
    {"wrong types", [](const std::string& p) { return replaceFirst(p, "<key>frames</key>", "<key>frames</key><string>0</string><key>x</key>"); }, false},
    {"one malformed frame rectangle", [](const std::string& p) { return replaceFirst(p, "{{2,2},{280,280}}", "{{2,2},{280}}"); }, false},
    {"texture that cannot load", [](const std::string& p) { return p; }, true},
};

std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeDamaged(const std::string& folder, const std::string& goodPlist, const Damage& damage)
{
  fs::create_directories(folder);
  fs::remove(folder + kSheet);
  fs::remove(folder + kTexture);
  std::ofstream(folder + kSheet, std::ios::binary) << damage.apply(goodPlist);
  if (damage.texture) {
    std::ofstream(folder + kTexture, std::ios::binary) << "not an image";
  }
}

// Starts the game in a child process; its exit status is 0 when the start screen came up.
int launchToStartScreen(const std::function<void()>& prepare, bool expectOwnFrames)
{
  const pid_t child = fork();
  if (child == 0) {
    RoadDriver::useLanguage("en_US.UTF-8");  // whatever an earlier case chose
    prepare();
    {
      RoadDriver road;
      // A damaged copy of the game's own sheet leaves its frames to the fallback.
      cocos2d::testing::ScreenCheck::Expect startScreen = RoadDriver::startScreenExpect();
      startScreen.fallbackFrames = expectOwnFrames ? 0 : 1000;
      EXPECT_TRUE(road.reachStartScreen(startScreen));
      road.driver().step(30);
      EXPECT_NE(road.driver().findNode("MainScene"), nullptr);
      auto* cache = cocos2d::SpriteFrameCache::getInstance();
      if (expectOwnFrames) {
        EXPECT_NE(cache->getSpriteFrameByName(kFrame), nullptr) << "the game's own copy was not taken";
      } else {
        EXPECT_EQ(cache->getSpriteFrameByName(kDamagedFrame), nullptr) << "the damaged copy was not the one read";
      }
      EXPECT_NE(cache->getSpriteFrameOrFallback(kFrame), nullptr);
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class DamagedSheet : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override
  {
    // The generated folder itself, not the language folder an earlier case may have chosen.
    const char* generated = std::getenv("VORN_GENERATED_RESOURCES");
    ASSERT_NE(generated, nullptr);
    _generated = std::string(generated) + "/";
    _goodPlist = readAll(_generated + kSheet);
    ASSERT_FALSE(_goodPlist.empty());
  }

  std::string _generated;
  std::string _goodPlist;
};

TEST_P(DamagedSheet, InTheDownloadFolderTheGamesOwnCopyIsTaken)
{
  const cocos2d::testing::LogAllowance damagedCopy(std::string("vorn/") + kSheetName + ".");  // the copy it damages
  const std::string downloads = cocos2d::FileUtils::getInstance()->getWritablePath() + "vorn/";
  writeDamaged(downloads, _goodPlist, GetParam());
  EXPECT_EQ(launchToStartScreen([] {}, true), 0);
  fs::remove(downloads + kSheet);
  fs::remove(downloads + kTexture);
}

// The game's own folder damaged: a linked twin of the generated folder with the sheet replaced.
TEST_P(DamagedSheet, InTheGamesOwnFolderTheStartScreenShowsFallbackFrames)
{
  const std::string twin = cocos2d::FileUtils::getInstance()->getWritablePath() + "own-resources/";
  fs::remove_all(twin);
  std::error_code error;
  fs::copy(_generated, twin, fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
  if (error) {
    fs::copy(_generated, twin, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // The damaged sheet, and the frames of it the start screen asks for.
  std::list<cocos2d::testing::LogAllowance> damaged;
  damaged.emplace_back(kSheetName);
  const cocos2d::ValueMap good = cocos2d::FileUtils::getInstance()->getValueMapFromData(_goodPlist.data(), static_cast<int>(_goodPlist.size()));
  ASSERT_EQ(good.count("frames"), 1u);
  for (const auto& [frame, unused] : good.at("frames").asValueMap()) damaged.emplace_back("frame '" + frame + "' not found");
  // Every copy of the sheet: the root one and those drawn again per language.
  writeDamaged(twin, _goodPlist, GetParam());
  for (const auto& entry : fs::directory_iterator(twin)) {
    if (entry.is_directory() && fs::exists(entry.path() / kSheet)) {
      writeDamaged(entry.path().string() + "/", _goodPlist, GetParam());
    }
  }
  EXPECT_EQ(launchToStartScreen(
                [&twin] {
                  setenv("VORN_GENERATED_RESOURCES", twin.c_str(), 1);
                  cocos2d::FileUtils::destroyInstance();
                },
                false),
            0);
  fs::remove_all(twin);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSheet, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             c = c == ' ' ? '_' : c;
                           }
                           return name;
                         });

// A start-screen skeleton that cannot be read (a copy in the download folder, searched first)
// leaves the screen without that picture, but its Start button stands and starts the game; the
// file is named in the log once.
TEST(DamagedStartSkeleton, TheStartButtonStillStartsTheGame)
{
  const std::string downloads = cocos2d::FileUtils::getInstance()->getWritablePath() + "vorn/";
  fs::create_directories(downloads);
  const cocos2d::testing::LogAllowance damagedSkeleton("cannot read skeleton main_bg_1.json");
  const pid_t child = fork();
  if (child == 0) {
    RoadDriver::useLanguage("en_US.UTF-8");
    removeSaveFiles();
    std::ofstream(downloads + "main_bg_1.json") << "{\"skeleton\": {\"spine\": \"3.6.53\"}, \"bones\": [";
    {
      RoadDriver road;
      EXPECT_TRUE(road.reachStartScreen());
      int named = 0;
      for (const std::string& line : road.driver().logLines()) {
        named += line.find("main_bg_1.json could not be read") != std::string::npos;
      }
      EXPECT_EQ(named, 1);
      EXPECT_TRUE(road.tap("StartButton"));
      EXPECT_TRUE(road.waitFor("CreateCharacter"));
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::remove(downloads + "main_bg_1.json");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The writable folders are the player's alone.
TEST(PrivateFolders, DataAndDownloadFoldersAreForThePlayerAlone)
{
  const std::string data = cocos2d::FileUtils::getInstance()->getWritablePath() + "fresh/";
  fs::remove_all(data);
  cocos2d::FileUtils::getInstance()->setWritablePath(data);
  const std::string made = cocos2d::FileUtils::getInstance()->getWritablePath();
  const std::string downloads = made + "vorn/";
  fs::create_directories(downloads);
  chmod(downloads.c_str(), 0777);  // as an older version made it
  AppDelegate::setResourceSearchPaths();
  for (const std::string& folder : {made, downloads}) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

} // namespace

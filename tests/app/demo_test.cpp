/*
 * Tests the game from two sides: inside this process through AppDelegate and a TestDriver that
 * steps frames, taps and reads pixels, and from outside by running the built programs through a
 * shell. The outside tests judge a program by its exit status, its printed text and the files it
 * leaves in the folder named by VORN_DATA_DIR, which must be set before they run. Programs started
 * this way inherit this process's environment, so variables set for one run are removed again or
 * given as a prefix to that single command. Across the tools, status 2 stands for a refused option
 * and status 1 for well-formed values that cannot be carried out. Logs and pictures are deleted
 * before runs whose checks an older file could satisfy.
 */
#include "app/AppDelegate.h"
#include "app/DemoScene.h"
#include "data/DBUtil.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/UnicodeText.h"
#include "sqlite3.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

USING_NS_CC;
using cocos2d::testing::TestDriver;

namespace {

TEST(AppDelegateTest, DesignResolutionFollowsTheFrame)
{
  struct Case {
    Size frame;
    Size design;
    ResolutionPolicy policy;
  };
  // The tablet layout needs the exact 3:4 shape in portrait: 1536x2048 is twice 768x1024 and gets
  // NO_BORDER, while 1536x2047 and the landscape 1024x768 drop back to 640x1136 with EXACT_FIT.
  // The frames expected as FIXED_WIDTH keep the 640x1136 design size too, so the policy is what
  // tells them from the fallback.
  const Case cases[] = {
      {Size(640, 1136), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
      {Size(750, 1334), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(1125, 2436), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(450, 800), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(640, 960), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
      {Size(768, 1024), Size(768, 1024), ResolutionPolicy::NO_BORDER},
      {Size(1536, 2048), Size(768, 1024), ResolutionPolicy::NO_BORDER},
      {Size(1536, 2047), Size(640, 1136), ResolutionPolicy::EXACT_FIT},  // a near miss is no tablet
      {Size(1024, 768), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
  };
  for (const auto& c : cases) {
    const auto chosen = AppDelegate::designResolutionForFrame(c.frame);
    EXPECT_EQ(chosen.size.width, c.design.width) << c.frame.width << "x" << c.frame.height;
    EXPECT_EQ(chosen.size.height, c.design.height) << c.frame.width << "x" << c.frame.height;
    EXPECT_EQ(chosen.policy, c.policy) << c.frame.width << "x" << c.frame.height;
  }
}

TEST(AppDelegateTest, TheTextureSheetKeyIsThirtyTwoHexDigitsOrNone)
{
  const std::pair<const char*, bool> cases[] = {
      {"0123456789abcdefABCDEF0123456789", true}, {"", false}, {nullptr, false},
      {"0123456789abcdef0123456789abcde", false},    // 31 digits
      {"0123456789abcdef0123456789abcdef0", false},  // 33 digits
      {"0123456789abcdef0123456789abcdeg", false},
  };
  // Length and alphabet are both checked: 31 and 33 digits fail, and so does a string of the right
  // length whose last character is "g". Upper and lower case may be mixed, and null is refused
  // just like an empty string.
  for (const auto& [hex, accepted] : cases) {
    EXPECT_EQ(AppDelegate::applyTextureSheetKey(hex), accepted) << (hex ? hex : "(none)");
  }
}

// Takes half the content size in the node's own space and converts that point to world space, so a
// tap lands in the middle whatever the node's anchor, parent or scale.
Vec2 worldCentre(Node* node)
{
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// Whether this process has the file open.
bool processHoldsOpen(const std::string& path)
{
  // On Linux each entry here is a link from a descriptor number to what it has open. The
  // error_code form keeps a descriptor that vanishes during the walk from throwing; it yields an
  // empty path, which does not match. The comparison is by text, so the path must be given as the
  // kernel reports it, absolute and with links resolved.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == std::filesystem::path(path)) return true;
  }
  return false;
}

TEST(AppDelegateTest, AClosingGameClosesItsSaveDatabase)
{
  // The process id keeps test processes running at the same time from sharing one file.
  const std::string path = (std::filesystem::temp_directory_path() / ("exit_close_" + std::to_string(getpid()) + ".db")).string();
  std::filesystem::remove(path);
  {
    // The inner block ends the delegate's life before the last check. closeDB() leaves the
    // connection open, as the check inside the block shows, so it is the delegate's destruction
    // that has to release the file.
    AppDelegate app;
    ASSERT_EQ(DBUtil::initDB(path), SQLITE_OK);
    ASSERT_EQ(DBUtil::closeDB(), SQLITE_OK);
    EXPECT_TRUE(processHoldsOpen(path)) << "the connection is kept between operations";
  }
  EXPECT_FALSE(processHoldsOpen(path));
  std::filesystem::remove(path);
}

TEST(DemoSceneTest, MenuItemsChangeWhatIsShown)
{
  TestDriver driver;
  auto* demo = DemoScene::create();
  ASSERT_NE(demo, nullptr);
  driver.runWithScene(demo);
  driver.step(10);

  Node* menu = driver.findNode(DemoScene::MENU_NAME);
  ASSERT_NE(menu, nullptr);
  // The items are picked by position below, so their number is fixed first: child 0 changes the
  // backdrop and child 1 adds a sprite.
  ASSERT_EQ(menu->getChildrenCount(), 2);
  const Vec2 backdropPoint(20, 20);
  const Color4B before = driver.readPixel(backdropPoint);

  driver.tap(worldCentre(menu->getChildren().at(0)));
  // A frame has to be drawn after the tap before the pixel can show the new backdrop. The sprite
  // count further down is plain state and is read straight after its tap, without a step.
  driver.step();
  EXPECT_EQ(demo->getBackdropIndex(), 1);
  const Color4B after = driver.readPixel(backdropPoint);
  // Alpha is left out of the comparison, so a change must show in red, green or blue.
  EXPECT_NE(std::make_tuple(before.r, before.g, before.b), std::make_tuple(after.r, after.g, after.b));

  const int sprites = demo->getSpriteCount();
  driver.tap(worldCentre(menu->getChildren().at(1)));
  EXPECT_EQ(demo->getSpriteCount(), sprites + 1);
}

TEST(DemoSceneTest, FrameLabelCountsFrames)
{
  TestDriver driver;
  driver.runWithScene(DemoScene::create());
  driver.step(30);
  auto* label = dynamic_cast<Label*>(driver.findNode(DemoScene::FRAME_LABEL_NAME));
  ASSERT_NE(label, nullptr);
  // The label is one behind the director's counter once a step has finished: with the counter at
  // 30 it reads "Frame 29". Taking the number from the counter spares the test from assuming that
  // counting began at zero.
  const std::string expected = "Frame " + std::to_string(Director::getInstance()->getTotalFrames() - 1);
  EXPECT_EQ(label->getString(), expected);
}

TEST(DemoSceneTest, ShowsGeneratedFramesAndTheTextInEnglishAndChinese)
{
  TestDriver driver;
  driver.runWithScene(DemoScene::create());
  driver.step();
  auto* english = dynamic_cast<Label*>(driver.findNode(DemoScene::ENGLISH_LABEL_NAME));
  auto* chinese = dynamic_cast<Label*>(driver.findNode(DemoScene::CHINESE_LABEL_NAME));
  ASSERT_NE(english, nullptr);
  ASSERT_NE(chinese, nullptr);
  EXPECT_EQ(english->getString(), "Tip: potions restore health.");
  EXPECT_EQ(chinese->getString(), "提示：药水可以恢复生命。");
  EXPECT_GT(chinese->getContentSize().width, 0);
  // Each is drawn with a font holding all of its characters (the Chinese one its folder's).
  for (Label* label : {english, chinese}) {
    const BMFontConfiguration* font = BMFontConfiguration::create(label->getBMFontFilePath());
    ASSERT_NE(font, nullptr) << label->getBMFontFilePath();
    // Glyphs are looked up by code point, not by byte. Each Chinese character here takes three
    // bytes in UTF-8, so the string must be decoded first.
    for (char32_t c : utf8ToCodePoints(label->getString())) {
      EXPECT_NE(font->getData().findGlyph(uint32_t(c)), nullptr) << label->getBMFontFilePath() << " lacks " << uint32_t(c);
    }
  }
  EXPECT_NE(driver.findNode(DemoScene::SKELETON_NAME), nullptr);

  // Each frame comes from its sheet, not from the fallback (which would make them all fork-sized).
  auto* button = driver.findNode(DemoScene::SHOWCASE_FRAMES[3]);
  ASSERT_NE(button, nullptr);
  // The fallback picture has another width, so 260 proves that this frame was really found in its
  // sheet.
  EXPECT_EQ(button->getContentSize().width, 260);
  const Vec2 centre = button->convertToWorldSpace(Vec2(button->getContentSize() / 2));
  // On the button's red stone, above its caption: every pixel of that tile is at least twice as red
  // as green or blue.
  const Color4B pixel = driver.readPixel(centre + Vec2(0, 20));
  // The factor turns the comparison into int arithmetic, so it cannot wrap at 255. With green 90
  // and blue 70, red must be above 180.
  EXPECT_GT(pixel.r, 2 * std::max(pixel.g, pixel.b));
}

// Runs the game through the shell with its output thrown away and returns its exit status, or -1
// if the shell did not exit normally. The arguments are pasted in as they are, so callers must
// quote whatever the shell would otherwise interpret; this is also how an empty argument is
// passed, as ''.
int runVorn(const std::string& arguments)
{
  const std::string command = std::string(VORN_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit status and what a command printed (standard output and error).
std::pair<int, std::string> runCommand(const std::string& command)
{
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  // Reads until the end of the output before pclose(), so a program that prints more than the pipe
  // holds is not left blocked. Appending by length keeps zero bytes. If popen() fails the loop is
  // skipped.
  for (size_t read; pipe && (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, read);
  }
  const int status = pipe ? pclose(pipe) : -1;
  // A status of -1, from a failed popen() or pclose(), does not count as a normal exit: its low
  // seven bits are 127 and not 0. The caller then gets -1, which no program's exit status can
  // equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(VornBinaryTest, HeadlessRunSavesTheLastFrame)
{
  const std::string shot = std::string(std::getenv("VORN_DATA_DIR")) + "/shot.png";
  ASSERT_EQ(runVorn("--headless --frames 20 --screenshot " + shot), 0);
  // The picture is loaded again instead of merely checked for existence, so a broken or empty file
  // fails here. Its size must be that of the 640x1136 design.
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 640);
  EXPECT_EQ(image->h, 1136);
  SDL_FreeSurface(image);
}

TEST(VornBinaryTest, PartnerServicesStartInOrderWithoutWritingTheirKeys)
{
  const std::string dataDir = std::getenv("VORN_DATA_DIR");
  std::filesystem::remove(dataDir + "/partner_services.log");  // earlier runs of this process append to it
  // The child process inherits this variable. It is removed after the run so that later launches
  // start without a key.
  setenv("VORN_ANALYTICS_KEY", "0123456789abcdef01234567", 1);
  ASSERT_EQ(runVorn("--headless --frames 3"), 0);
  unsetenv("VORN_ANALYTICS_KEY");
  std::ifstream log(dataDir + "/partner_services.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    // Searches for the first 16 characters of the key and not all 24, so a shortened key in the
    // log is caught as well.
    EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    lines.push_back(line);
  }
  // Eight platform services in the launch's order, the analytics client set up right after its
  // start and before the push client; then the delegate's launch: reminders cancelled, the
  // ad-mediation bridge and the crash reporter; the logout report at the end.
  ASSERT_EQ(lines.size(), 13u);
  // The position in this array is the line number in the log. Slot 4 is null because that line is
  // the analytics set-up, which has other wording and is compared on its own below. With these
  // nine lines, the reminders, two more starts and the final report the total is 13.
  const char* const services[] = {"chat-app", "social-network", "community", "analytics", nullptr,
                                  "push", "second-ad-network", "second-analytics", "ad-mediation"};
  for (size_t i = 0; i < std::size(services); ++i) {
    if (services[i]) {
      // rfind() with position 0 can match only at the start of the line, so 0 means that the line
      // begins with the service's name.
      EXPECT_EQ(lines[i].rfind(std::string(services[i]) + ": start (", 0), 0u) << i << ": " << lines[i];
    }
  }
  EXPECT_NE(lines[3].find("analytics: start (local stand-in, nothing sent; key set)"), std::string::npos);
  EXPECT_EQ(lines[4], "analytics: set up: logging on, game scenario, wrapper Cocos2d-x 5.0, channel app store");
  EXPECT_EQ(lines[9], "reminders: cancel all");
  EXPECT_EQ(lines[10].rfind("ad-mediation: start", 0), 0u);
  EXPECT_NE(lines[10].find("logging on"), std::string::npos);
  EXPECT_EQ(lines[11].rfind("crash-reporter: start", 0), 0u);
  EXPECT_EQ(lines.back(), "analytics: play-time logout report");

  // Simplified Chinese also starts the publisher's ad module, named after the game.
  std::filesystem::remove(dataDir + "/partner_services.log");
  setenv("VORN_LANGUAGE", "zh-CN", 1);
  ASSERT_EQ(runVorn("--headless --frames 3"), 0);
  unsetenv("VORN_LANGUAGE");
  std::ifstream chinese(dataDir + "/partner_services.log");
  lines.clear();
  for (std::string line; std::getline(chinese, line);) {
    lines.push_back(line);
  }
  // One line more than before: the ad module takes index 12, and the logout report moves from
  // there to 13.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[12], "publisher-ads: start (local stand-in, nothing sent; vorn)");

  // The log must be gone before the demo runs, or the file of the previous launch would make the
  // check below fail.
  std::filesystem::remove(dataDir + "/partner_services.log");
  EXPECT_EQ(runVorn("--demo --headless --frames 3"), 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/partner_services.log")) << "the demo starts no partner service";
}

// A URL given at launch reaches the chat app's client once the game runs; with no message sent to
// the chat app its answer is refused.
TEST(VornBinaryTest, AUrlGivenAtLaunchIsHandedToTheChatAppsClient)
{
  const std::string dataDir = std::getenv("VORN_DATA_DIR");
  std::filesystem::remove(dataDir + "/partner_services.log");
  // The single quotes keep the shell from treating the question mark as a file pattern.
  ASSERT_EQ(runVorn("--headless --frames 5 --open-url 'vornchat://sendmessage?errCode=0'"), 0);
  std::ifstream log(dataDir + "/partner_services.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  std::filesystem::remove(dataDir + "/partner_services.log");
  // Compares whole lines but accepts any position, so the order of the other log lines does not
  // matter here.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "chat-app: open URL: answer 0 to no message sent, ignored"), lines.end());
}

// A transaction the store still holds from an earlier run reaches the game at the start-up step;
// with no order of it in this save nothing is credited, and the store keeps it.
TEST(VornBinaryTest, TheLaunchHandsTheStoresUnfinishedTransactionToTheGame)
{
  // A folder of its own gives this launch a fresh save, which is what guarantees that no order
  // matches the waiting transaction.
  const std::string dataDir = std::string(std::getenv("VORN_DATA_DIR")) + "/unfinished-purchase";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  const std::string queue = "vorn sandbox store queue 1\nsandbox-earlier-1\tIAP_Crystals_18\t+7231\t\n";
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // written and closed before the game starts.
  std::ofstream(dataDir + "/sandbox_store_queue.txt") << queue;
  const auto [status, output] = runCommand("VORN_DATA_DIR=" + dataDir + " " + VORN_BINARY + " --headless --frames 60");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Product purchased"), std::string::npos) << output;
  EXPECT_NE(output.find("PayUtil::payResult  productType=50002  goodsId=IAP_Crystals_18"), std::string::npos) << output;
  std::ifstream in(dataDir + "/sandbox_store_queue.txt");
  // The file must be unchanged byte for byte, which shows that the transaction was neither
  // finished nor written back in another form.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), queue);
  std::filesystem::remove_all(dataDir);
}

// Without a display and without --headless the game says so and stops, instead of running unseen.
TEST(VornBinaryTest, WithoutADisplayItSuggestsHeadlessAndFails)
{
  const std::string errors = std::string(std::getenv("VORN_DATA_DIR")) + "/no_display.txt";
  for (const char* driver : {"dummy", "offscreen"}) {
    // Only standard error goes to the file, so the message has to be printed there. Each run
    // overwrites the file, and the second driver cannot pass on the first one's message.
    const std::string command = std::string("SDL_VIDEODRIVER=") + driver + " " + VORN_BINARY + " --frames 3 2>" + errors;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << driver;
    EXPECT_NE(WEXITSTATUS(status), 0) << driver;
    std::ifstream in(errors);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("no display"), std::string::npos) << driver << ": " << message;
    EXPECT_NE(message.find("--headless"), std::string::npos) << driver << ": " << message;
  }
  EXPECT_EQ(runVorn("--headless --frames 2"), 0) << "headless needs no display";
}

// The launch reads the cloud store's address: a malformed one is told on standard error and the
// game plays on without a store; a well-formed one (or none) says nothing.
TEST(VornBinaryTest, TheLaunchReportsAMalformedCloudStoreAddress)
{
  const std::string run = std::string(VORN_BINARY) + " --headless --frames 3";
  const std::pair<const char*, bool> cases[] = {
      {"VORN_CLOUD_URL=127.0.0.1:8190 ", true}, {"VORN_CLOUD_URL='http://127.0.0.1:8190/x' ", true},
      {"VORN_CLOUD_URL=http://127.0.0.1:8190 ", false}, {"", false}};
  // Each environment text ends in a space because it is put directly in front of the command. The
  // refused values are an address without a scheme and one with a path after the port. The exit
  // status is 0 in all four cases.
  for (const auto& [environment, told] : cases) {
    const auto [status, output] = runCommand(std::string(environment) + run);
    EXPECT_EQ(status, 0) << environment << output;
    EXPECT_EQ(output.find("VORN_CLOUD_URL is not an address") != std::string::npos, told) << environment << output;
  }
}

// --gallery PAGE opens that page: the reward page's light sand-stone panel fills the left margin,
// which the first page leaves in the gallery's dark grey.
TEST(VornBinaryTest, TheGalleryOpensTheGivenPage)
{
  const std::string dataDir = std::getenv("VORN_DATA_DIR");
  // Draws the given gallery page to a picture and returns the colour of one pixel in its left
  // margin. If the picture cannot be loaded the colour stays all zero, which the checks for the
  // light panel do not accept.
  const auto leftMargin = [&](const std::string& page) {
    const std::string shot = dataDir + "/gallery_" + page + ".png";
    EXPECT_EQ(runVorn("--headless --gallery " + page + " --frames 10 --screenshot " + shot), 0) << page;
    SDL_Surface* image = IMG_Load(shot.c_str());
    SDL_Color colour{0, 0, 0, 0};
    if (image) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
      // The pixel is at x 40, y 568, half way down a picture 1136 high. Rows are pitch bytes
      // apart, which may be more than width times 4, and each pixel takes 4 bytes, so x adds 160.
      // The conversion to RGBA32 fixes the byte order as red, green, blue, alpha on any machine,
      // whatever format the file was loaded in.
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 568 * rgba->pitch + 40 * 4;
      colour = SDL_Color{p[0], p[1], p[2], p[3]};
      SDL_FreeSurface(rgba);
      SDL_FreeSurface(image);
    }
    return colour;
  };
  // The same page is asked for by name and by number, so both ways of choosing it are covered.
  for (const char* page : {"reward", "6"}) {
    const SDL_Color panel = leftMargin(page);
    EXPECT_GT(panel.r, 140) << page;  // the reward panel's sand-stone tiles
    EXPECT_GT(panel.g, 140) << page;
  }
  const SDL_Color first = leftMargin("1");
  EXPECT_LT(first.r, 80);
}

TEST(VornBinaryTest, BadOptionsExitWithUsage)
{
  EXPECT_EQ(runVorn("--help"), 0);
  // The two commands that end in x.png give no --frames, unlike the screenshot runs that succeed
  // elsewhere in these tests. Page 0 and page 99 lie outside the gallery at either end.
  for (const char* arguments : {"--frames", "--frames -3", "--frames 12x", "--bogus", "--headless --screenshot ''",
                                "--headless --screenshot x.png",
                                "--headless --floor 1:1:1:7 --screenshot x.png", "--gallery 0", "--gallery 99", "--gallery nosuchpage"}) {
    EXPECT_EQ(runVorn(arguments), 2) << arguments;
  }
}

TEST(VornBinaryTest, AFloorThatCannotBeBuiltEndsWithAMessageAndNoPicture)
{
  const std::string shot = std::string(std::getenv("VORN_DATA_DIR")) + "/floor.png";
  // Both values are well formed, and 4 is within the accepted modes, so the refusal comes from
  // building the floor and gives status 1 instead of 2.
  for (const char* floor : {"1:1:99999:7", "4:1:1:7"}) {
    // A picture left by an earlier run would otherwise look like one written by this run.
    std::filesystem::remove(shot);
    EXPECT_EQ(runVorn(std::string("--headless --frames 3 --floor ") + floor + " --screenshot " + shot), 1) << floor;
    EXPECT_FALSE(std::filesystem::exists(shot)) << floor;
  }
  EXPECT_EQ(runVorn("--headless --frames 3 --floor 1:1:1:7 --screenshot " + shot), 0);
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Each refusal names the part of the value that is wrong and what it may be.
  const std::pair<const char*, const char*> refused[] = {
      {"1:1:1.5:7", "FLOOR '1.5' needs a whole number from 1 to 2147483647"},
      {"1:1:2147483648:7", "FLOOR '2147483648'"},
      {"9:1:1:7", "MODE '9' needs a whole number from 1 to 5"},
      {"0:1:1:7", "MODE '0'"},
      {"1:1:1:-1", "SEED '-1' needs a whole number from 0 to 18446744073709551615"},
      {"1:1:1:18446744073709551616", "SEED '18446744073709551616'"},
      {"1:1:1", "needs MODE:DIFFICULTY:FLOOR:SEED, four parts, has 3"},
      {"1:1:1:7:8", "needs MODE:DIFFICULTY:FLOOR:SEED, four parts, has 5"},
      {"1::1:7", "DIFFICULTY '' needs a whole number"},
      {" 1:1:1:7", "MODE ' 1'"},
      {"+1:1:1:7", "MODE '+1'"},
      {"1:5:1:7", "DIFFICULTY '5': mode 1 has difficulties 1 to 4"},
      {"2:3:1:7", "DIFFICULTY '3': mode 2 has difficulties 1 to 2"},
      {"3:3:1:7", "DIFFICULTY '3': mode 3 has difficulties 1 to 2"},
  };
  // Limits are tested one step outside: 2147483647 is the largest 32-bit signed number and
  // 18446744073709551615 the largest 64-bit unsigned one. A leading space or plus sign is refused
  // although the usual C number parsers accept both. The limit for the difficulty depends on the
  // mode, so 3 is refused for mode 2 but lies within the 1 to 4 of mode 1.
  for (const auto& [floor, message] : refused) {
    // The quotes keep the leading space of " 1:1:1:7" and the empty part of "1::1:7" as one
    // argument.
    const auto [status, output] = runCommand(std::string(VORN_BINARY) + " --headless --floor '" + floor + "'");
    EXPECT_EQ(status, 2) << floor;
    // The message must directly follow the quoted value, so the right text about another part of
    // the value does not pass.
    EXPECT_NE(output.find(std::string("--floor '") + floor + "': " + message), std::string::npos) << floor << ": " << output;
  }
  EXPECT_EQ(runVorn("--headless --floor 1:4:1:7"), 0) << "the last difficulty of the descent";
  EXPECT_EQ(runVorn("--headless --floor 2:2:1:7"), 0) << "the last difficulty of the second mode";
}

// Without the floor tables the values are well formed but no floor can be built: status 1, not
// the status of a malformed value, from the game and from the floor printer alike.
TEST(VornBinaryTest, AModeWithoutFloorTablesIsAFloorThatCannotBeBuilt)
{
  const std::filesystem::path empty = std::filesystem::path(std::getenv("VORN_DATA_DIR")) / "no_tables";
  std::filesystem::create_directories(empty);
  // Both resource folders have to point at the empty one, or the tables could still be found in
  // the other. The quotes allow for spaces in the path, and the last space separates the prefix
  // from the command.
  const std::string environment = "VORN_RESOURCES='" + empty.string() + "' VORN_GENERATED_RESOURCES='" + empty.string() + "' ";
  const auto [status, output] = runCommand(environment + VORN_BINARY + " --headless --floor 1:1:1:7");
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find("--floor '1:1:1:7': mode 1 has no floor tables"), std::string::npos) << output;
  const auto [toolStatus, toolOutput] = runCommand(environment + VORN_FLOOR_BINARY + " --mode 1 --floor 1");
  EXPECT_EQ(toolStatus, 1) << toolOutput;
  EXPECT_NE(toolOutput.find("vorn-floor: mode 1 has no floor tables"), std::string::npos) << toolOutput;
  // A printed floor begins with "mode 1 difficulty", while the refusal reads "mode 1 has no", so
  // this text tells the two apart.
  EXPECT_EQ(toolOutput.find("mode 1 difficulty"), std::string::npos) << "no floor is printed";
}

// Output and exit status of the floor printer.
std::pair<int, std::string> runFloorTool(const std::string& arguments, const std::string& environment = "")
{
  // The environment goes directly before the program's path, so a caller that gives one must end
  // it with a space.
  return runCommand(environment + std::string(VORN_FLOOR_BINARY) + " " + arguments);
}

TEST(FloorToolTest, BadValuesAreRefusedByName)
{
  const std::pair<const char*, const char*> refused[] = {
      {"--floor abc", "--floor 'abc'"},           {"--floor 2147483648", "--floor '2147483648'"},
      {"--floor 1.5", "--floor '1.5'"},           {"--floor 0", "--floor '0'"},
      {"--mode 9", "--mode '9'"},                 {"--difficulty -2", "--difficulty '-2'"},
      {"--seed abc", "--seed 'abc'"},             {"--seed 12abc", "--seed '12abc'"},
      {"--seed -1", "--seed '-1'"},               {"--seed 18446744073709551616", "--seed '18446744073709551616'"},
      {"--seed", "--seed needs a value"},         {"--bogus", "unknown option '--bogus'"},
      {"--difficulty 5", "--difficulty '5': mode 1 has difficulties 1 to 4"},
      {"--mode 2 --difficulty 3", "--difficulty '3': mode 2 has difficulties 1 to 2"},
      {"--mode 5 --difficulty 7", "--difficulty '7': mode 5 has difficulties 1 to 2"},
      {"--difficulty 2147483647", "--difficulty '2147483647': mode 1 has difficulties 1 to 4"},
  };
  // Options left out take defaults, which is why "--difficulty 5" alone is answered for mode 1. An
  // option without its value and an unknown option are refused with the same status 2 as a bad
  // number.
  for (const auto& [arguments, message] : refused) {
    const auto [status, output] = runFloorTool(arguments);
    EXPECT_EQ(status, 2) << arguments;
    EXPECT_NE(output.find(message), std::string::npos) << arguments << ": " << output;
    // The refusals mention "mode 1 has difficulties", which does not contain this text, so finding
    // it would mean that a floor was printed.
    EXPECT_EQ(output.find("mode 1 difficulty"), std::string::npos) << arguments << " printed a floor";
  }
}

TEST(FloorToolTest, HelpAndTheLargestSeed)
{
  const auto [helpStatus, help] = runFloorTool("--help");
  EXPECT_EQ(helpStatus, 0);
  EXPECT_NE(help.find("Exit status"), std::string::npos) << help;
  EXPECT_NE(help.find("mode M difficulty D floor F seed S"), std::string::npos) << "the output is described";

  const auto [status, output] = runFloorTool("--mode 1 --floor 2 --seed 18446744073709551615 --picture");
  EXPECT_EQ(status, 0) << output;
  // The largest seed must come back digit for digit, which it would not after passing through a
  // signed or floating-point number. The difficulty was not given and is shown as 1.
  EXPECT_NE(output.find("mode 1 difficulty 1 floor 2 seed 18446744073709551615\n"), std::string::npos) << output;
  EXPECT_EQ(runFloorTool("--floor 99999").first, 1);
  EXPECT_EQ(runFloorTool("--mode 1 --difficulty 4 --floor 1").first, 0) << "the last difficulty the tables have";
}

TEST(FloorToolTest, RestoringFromAnEmptyDataFolderSaysSoInOneLine)
{
  namespace fs = std::filesystem;
  const fs::path empty = fs::path(std::getenv("VORN_DATA_DIR")) / "empty_restore";
  // A database from an earlier run would let the restore succeed, so the folder has to start
  // empty.
  fs::remove_all(empty);
  fs::create_directories(empty);
  const auto [status, output] = runFloorTool("--restore", "VORN_DATA_DIR='" + empty.string() + "' ");
  EXPECT_EQ(status, 1);
  // Compares the whole output, both streams together, so any additional line, such as a database
  // error, fails the test.
  EXPECT_EQ(output, "vorn-floor: no floor is saved in " + (empty / "VornMaster.db").string() + " (save one with --save)\n");
  EXPECT_FALSE(fs::exists(empty / "VornMaster.db")) << "looking made no database";

  // A saved floor comes back.
  const auto [saved, floor] = runFloorTool("--floor 3 --seed 5 --save --picture", "VORN_DATA_DIR='" + empty.string() + "' ");
  ASSERT_EQ(saved, 0) << floor;
  // No seed is given here, so the floor has to come from the saved data in the folder that the run
  // before wrote to.
  const auto [restored, again] = runFloorTool("--floor 3 --restore --picture", "VORN_DATA_DIR='" + empty.string() + "' ");
  EXPECT_EQ(restored, 0) << again;
  // Compares from the first line break on, which leaves out the heading line and covers everything
  // below it, the picture included.
  EXPECT_EQ(again.substr(again.find('\n')), floor.substr(floor.find('\n')));
}


// The services server refuses a bad option by name, with status 2, before it listens; good values
// of each option pass (--help then ends with status 0 and listens nowhere).
TEST(ServicesServerToolTest, BadOptionsAreRefusedByName)
{
  const std::pair<const char*, const char*> refused[] = {
      {"--port 99999", "--port '99999' needs a port number from 0 to 65535"},
      {"--port abc", "--port 'abc'"},
      {"--port -1", "--port '-1'"},
      {"--port 80x", "--port '80x'"},
      {"--port ''", "--port ''"},
      {"--ad-port 65536", "--ad-port '65536'"},
      {"--cloud-port 65536", "--cloud-port '65536'"},
      {"--fail sideways", "--fail 'sideways' needs MODE[:VALUE][@PATH]"},
      {"--fail http:x", "--fail 'http:x'"},
      {"--port", "--port needs a value"},
      {"--bogus 1", "unknown option '--bogus'"},
      {"--db /", "--db '/' is a folder, not a database file"},
      {"--ad-port 0", "--ad-port needs --ad-videos FOLDER"},
  };
  const std::string notADatabase = std::string(std::getenv("VORN_DATA_DIR")) + "/noise.db";
  {
    // The block closes the stream so that all bytes are on disk before the server opens the file.
    // The bytes follow a fixed formula, beginning 0, 239, 222, so each run gets the same file, and
    // it does not start with the header of an SQLite database.
    std::ofstream noise(notADatabase, std::ios::binary);
    for (int i = 0; i < 4096; ++i) noise.put(static_cast<char>((i * 7919) & 0xFF));
  }
  const std::string noiseArguments = "--db " + notADatabase;
  const std::string noiseMessage = "--db '" + notADatabase + "' is not a database file";
  std::vector<std::pair<const char*, const char*>> all(std::begin(refused), std::end(refused));
  // The list holds bare pointers into these two strings, so both must stay alive and unchanged
  // until the loop below has finished.
  all.emplace_back(noiseArguments.c_str(), noiseMessage.c_str());
  for (const auto& [arguments, message] : all) {
    // A server that took the value would listen until stopped: timeout ends it (status 124).
    const auto [status, output] = runCommand(std::string("timeout 60 ") + VORN_SERVICES_BINARY + " " + arguments);
    EXPECT_EQ(status, 2) << arguments << ": " << output;
    EXPECT_NE(output.find(std::string("vorn-services-server: ") + message), std::string::npos) << arguments << ": " << output;
    EXPECT_EQ(output.find("listening"), std::string::npos) << arguments;
  }
  // "--ad-port 0" is refused above for want of a video folder but passes here, because --help ends
  // the program first. Port 65535 is the highest allowed, and --fail may be given more than once,
  // with or without a value and path.
  const auto [status, output] =
      runCommand(std::string(VORN_SERVICES_BINARY) + " --port 65535 --ad-port 0 --cloud-port 0 --fail http:503@MyTimeJSON_new/ --fail hang --help");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("usage: vorn-services-server"), std::string::npos) << output;
}

// The leaderboard server refuses a bad value with status 2 before it listens.
TEST(LeaderboardServerToolTest, BadValuesAreRefused)
{
  // A redirect needs both a host and a port from 1 to 65535, so 0 is refused here although the
  // services server takes it as a port. The twenty nines exceed even an unsigned 64-bit number, so
  // a value that overflows must be refused and not cut down. As above, timeout ends a server that
  // accepts its value, and its status 124 then fails the check.
  for (const char* arguments : {"--redirect :80", "--redirect host:0", "--redirect host:65536", "--redirect host",
                                "--silent-after 99999999999999999999", "--silent-after -1", "--rotate-seed-every 0",
                                "--port 65536", "--players 33"}) {
    const auto [status, output] = runCommand(std::string("timeout 60 ") + VORN_LEADERBOARD_BINARY + " " + arguments);
    EXPECT_EQ(status, 2) << arguments << ": " << output;
  }
}

}  // namespace

#include "app/AppDelegate.h"
#include "app/DemoScene.h"
#include "testing/TestDriver.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
  const Case cases[] = {
      {Size(640, 1136), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
      {Size(750, 1334), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(1125, 2436), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(450, 800), Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
      {Size(640, 960), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
      {Size(768, 1024), Size(768, 1024), ResolutionPolicy::NO_BORDER},
      {Size(1536, 2048), Size(768, 1024), ResolutionPolicy::NO_BORDER},
      {Size(1024, 768), Size(640, 1136), ResolutionPolicy::EXACT_FIT},
  };
  for (const auto& c : cases) {
    const auto chosen = AppDelegate::designResolutionForFrame(c.frame);
    EXPECT_EQ(chosen.size.width, c.design.width) << c.frame.width << "x" << c.frame.height;
    EXPECT_EQ(chosen.size.height, c.design.height) << c.frame.width << "x" << c.frame.height;
    EXPECT_EQ(chosen.policy, c.policy) << c.frame.width << "x" << c.frame.height;
  }
}

Vec2 worldCentre(Node* node)
{
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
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
  ASSERT_EQ(menu->getChildrenCount(), 2);
  const Vec2 backdropPoint(20, 20);
  const Color4B before = driver.readPixel(backdropPoint);

  driver.tap(worldCentre(menu->getChildren().at(0)));
  driver.step();
  EXPECT_EQ(demo->getBackdropIndex(), 1);
  const Color4B after = driver.readPixel(backdropPoint);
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
  EXPECT_NE(driver.findNode(DemoScene::SKELETON_NAME), nullptr);

  // Each frame comes from its sheet, not from the fallback (which would make them all fork-sized).
  auto* button = driver.findNode(DemoScene::SHOWCASE_FRAMES[3]);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getContentSize().width, 260);
  const Vec2 centre = button->convertToWorldSpace(Vec2(button->getContentSize() / 2));
  const Color4B pixel = driver.readPixel(centre + Vec2(0, 20));  // on the button's red, above its caption
  EXPECT_GT(pixel.r, 150);
  EXPECT_LT(pixel.g, 100);
}

int runVorn(const std::string& arguments)
{
  const std::string command = std::string(VORN_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VornBinaryTest, HeadlessRunSavesTheLastFrame)
{
  const std::string shot = std::string(std::getenv("VORN_DATA_DIR")) + "/shot.png";
  ASSERT_EQ(runVorn("--headless --frames 20 --screenshot " + shot), 0);
  SDL_Surface* image = IMG_Load(shot.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 640);
  EXPECT_EQ(image->h, 1136);
  SDL_FreeSurface(image);
}

TEST(VornBinaryTest, PartnerServicesStartInOrderWithoutWritingTheirKeys)
{
  const std::string dataDir = std::getenv("VORN_DATA_DIR");
  setenv("VORN_ANALYTICS_KEY", "0123456789abcdef01234567", 1);
  ASSERT_EQ(runVorn("--headless --frames 3"), 0);
  unsetenv("VORN_ANALYTICS_KEY");
  std::ifstream log(dataDir + "/partner_services.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front().rfind("chat-app: start", 0), 0u);
  EXPECT_NE(lines[3].find("analytics: start (local stand-in, nothing sent; key set)"), std::string::npos);
  EXPECT_EQ(lines.back(), "analytics: play-time logout report");
  EXPECT_EQ(runVorn("--demo --headless --frames 3"), 0);
}

// Without a display and without --headless the game says so and stops, instead of running unseen.
TEST(VornBinaryTest, WithoutADisplayItSuggestsHeadlessAndFails)
{
  const std::string errors = std::string(std::getenv("VORN_DATA_DIR")) + "/no_display.txt";
  for (const char* driver : {"dummy", "offscreen"}) {
    const std::string command = std::string("SDL_VIDEODRIVER=") + driver + " " + VORN_BINARY + " --frames 3 2>" + errors;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << driver;
    EXPECT_NE(WEXITSTATUS(status), 0) << driver;
    std::ifstream in(errors);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("no display"), std::string::npos) << driver << ": " << message;
    EXPECT_NE(message.find("--headless"), std::string::npos) << driver << ": " << message;
  }
  EXPECT_EQ(runVorn("--headless --frames 2"), 0) << "headless needs no display";
}

// --gallery PAGE opens that page: the reward page's light panel fills the left margin, which the
// first page leaves in the gallery's dark grey.
TEST(VornBinaryTest, TheGalleryOpensTheGivenPage)
{
  const std::string dataDir = std::getenv("VORN_DATA_DIR");
  const auto leftMargin = [&](const std::string& page) {
    const std::string shot = dataDir + "/gallery_" + page + ".png";
    EXPECT_EQ(runVorn("--headless --gallery " + page + " --frames 10 --screenshot " + shot), 0) << page;
    SDL_Surface* image = IMG_Load(shot.c_str());
    SDL_Color colour{0, 0, 0, 0};
    if (image) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 568 * rgba->pitch + 40 * 4;
      colour = SDL_Color{p[0], p[1], p[2], p[3]};
      SDL_FreeSurface(rgba);
      SDL_FreeSurface(image);
    }
    return colour;
  };
  for (const char* page : {"reward", "6"}) {
    const SDL_Color panel = leftMargin(page);
    EXPECT_GT(panel.r, 200) << page;  // the reward panel's parchment
    EXPECT_GT(panel.g, 200) << page;
  }
  const SDL_Color first = leftMargin("1");
  EXPECT_LT(first.r, 80);
}

TEST(VornBinaryTest, BadOptionsExitWithUsage)
{
  EXPECT_EQ(runVorn("--help"), 0);
  for (const char* arguments : {"--frames", "--frames -3", "--frames 12x", "--bogus", "--headless --screenshot x.png",
                                "--gallery 0", "--gallery 99", "--gallery nosuchpage"}) {
    EXPECT_EQ(runVorn(arguments), 2) << arguments;
  }
}

}  // namespace

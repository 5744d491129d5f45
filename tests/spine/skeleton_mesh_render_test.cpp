// Meshes and clipping drawn and read back from the frame.
#include "SpineTestSupport.h"

#include "cocos2d/render/Renderer.h"

#include <fstream>

using namespace spine;
using cocos2d::Color4B;
using cocos2d::Vec2;

namespace {

// mesh.png: the left half green, the right half blue.
void writeMeshPage()
{
  const int width = 32;
  const int height = 16;
  std::vector<unsigned char> rgba(size_t(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgba[size_t(y * width + x) * 4];
      p[x < width / 2 ? 1 : 2] = 255;
      p[3] = 255;
    }
  }
  auto* image = new cocos2d::Image();
  image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8);
  EXPECT_TRUE(image->saveToFile(spine_test::dataDir() + "mesh.png", false));
  image->release();
}

enum class Seen { Background, Green, Blue };

const char* name(Seen seen)
{
  return seen == Seen::Green ? "green" : seen == Seen::Blue ? "blue" : "background";
}

// mesh.json at (100, 100): the cloth mesh spans 60..140 x 80..120, green left of 100 and blue
// right of it; the dot (green, 8 x 8) sits at (130, 110) in a later slot.
class SkeletonMeshRenderTest : public ::testing::Test {
 protected:
  SkeletonMeshRenderTest() : driver(cocos2d::Size(200, 200), cocos2d::Size(200, 200)) {}

  void SetUp() override
  {
    for (const char* file : {"mesh.json", "mesh.atlas"}) {
      std::filesystem::copy_file(spine_test::fixturePath(file), spine_test::dataDir() + file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    writeMeshPage();
    cocos2d::FileUtils::getInstance()->addSearchPath(spine_test::dataDir(), true);
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    node = SkeletonAnimation::createWithFile("mesh.json", "mesh.atlas");
    ASSERT_NE(node, nullptr);
    node->setPosition(100, 100);
    scene->addChild(node);
    driver.step();
  }

  void TearDown() override { cocos2d::Director::getInstance()->getTextureCache()->removeAllTextures(); }

  Seen seenAt(float x, float y) const
  {
    const Color4B c = driver.readPixel(Vec2(x, y));
    if (c.g > 200 && c.r < 60 && c.b < 60) {
      return Seen::Green;
    }
    if (c.b > 200 && c.r < 60 && c.g < 60) {
      return Seen::Blue;
    }
    const Color4B empty = driver.readPixel(Vec2(10, 10));
    EXPECT_NEAR(c.r, empty.r, 8) << x << "," << y;
    EXPECT_NEAR(c.g, empty.g, 8) << x << "," << y;
    EXPECT_NEAR(c.b, empty.b, 8) << x << "," << y;
    return Seen::Background;
  }

  void expectSeen(const std::vector<std::pair<Vec2, Seen>>& points, const char* when) const
  {
    for (const auto& [point, expected] : points) {
      const Seen seen = seenAt(point.x, point.y);
      EXPECT_EQ(seen, expected) << when << " at " << point.x << "," << point.y << ": " << name(seen) << " not "
                                << name(expected);
    }
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  SkeletonAnimation* node = nullptr;
};

}  // namespace

TEST_F(SkeletonMeshRenderTest, AWeightedMeshIsDrawnWhereItsBonesHoldIt)
{
  expectSeen({{{80, 110}, Seen::Green}, {{120, 90}, Seen::Blue}, {{155, 85}, Seen::Background}}, "setup");
  // "stretch" moves the right bone 20 to the right: the bottom-right corner (held by it alone)
  // goes to x 160, the top-right one (held half by each bone) to 150. At 15 below the middle the
  // right edge is at 150 + 35/40 * 10 = 158.75; at 15 above it, 151.25.
  ASSERT_NE(node->setAnimation(0, "stretch", false), nullptr);
  driver.step(70);
  expectSeen({{{80, 110}, Seen::Green}, {{155, 85}, Seen::Blue}, {{155, 115}, Seen::Background}}, "stretched");
  // The node's box takes in the mesh: from the left edge (60) to the moved corner (160).
  const cocos2d::Rect box = node->getBoundingBox();
  EXPECT_FLOAT_EQ(box.getMinX(), 60);
  EXPECT_FLOAT_EQ(box.getMaxX(), 160);
  EXPECT_FLOAT_EQ(box.getMinY(), 80);
  EXPECT_FLOAT_EQ(box.getMaxY(), 120);
}

TEST_F(SkeletonMeshRenderTest, AClippingAttachmentMasksTheSlotsUpToItsEnd)
{
  expectSeen({{{120, 110}, Seen::Blue}}, "unclipped");
  // The L-shaped mask leaves out the cloth's top-right quarter; the dot, in a slot after the
  // mask's end slot, is drawn whole.
  ASSERT_TRUE(node->setAttachment("mask", "mask"));
  driver.step();
  expectSeen({{{120, 110}, Seen::Background},
              {{139, 119}, Seen::Background},
              {{120, 90}, Seen::Blue},
              {{80, 110}, Seen::Green},
              {{80, 90}, Seen::Green},
              {{130, 110}, Seen::Green}},
             "clipped");
  // Taking the mask off draws everything again.
  ASSERT_TRUE(node->setAttachment("mask", ""));
  driver.step();
  expectSeen({{{120, 110}, Seen::Blue}}, "mask removed");
}

// A clip whose end slot is drawn before it masks every later slot, to the end of the draw order.
TEST_F(SkeletonMeshRenderTest, AClipWhoseEndComesFirstMasksToTheEndOfTheDrawOrder)
{
  std::string text = spine_test::readFixture("mesh.json");
  const size_t slots = text.find("\"slots\": [");
  const size_t end = text.find("\"end\": \"cloth\"");
  ASSERT_NE(slots, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  text.replace(end, std::string("\"end\": \"cloth\"").size(), "\"end\": \"first\"");
  text.insert(slots + std::string("\"slots\": [").size(), "{\"name\": \"first\", \"bone\": \"root\"}, ");
  std::ofstream(spine_test::dataDir() + "mesh_early_end.json") << text;
  auto* early = SkeletonAnimation::createWithFile("mesh_early_end.json", "mesh.atlas");
  ASSERT_NE(early, nullptr);
  node->removeFromParent();
  early->setPosition(100, 100);
  scene->addChild(early);
  ASSERT_TRUE(early->setAttachment("mask", "mask"));
  driver.step();
  // The dot lies in the quarter the mask leaves out: clipped with the cloth this time.
  expectSeen({{{120, 110}, Seen::Background}, {{130, 110}, Seen::Background}, {{120, 90}, Seen::Blue}, {{80, 110}, Seen::Green}},
             "clipped to the end");
}

// Without the dot the cloth alone decides whether the skeleton is on the screen: drawn when most
// of it hangs past the left edge (at -20 it spans -60..20, blue from -20), left out wholly past it.
TEST_F(SkeletonMeshRenderTest, AMeshAloneDecidesWhetherItsSkeletonIsOnTheScreen)
{
  ASSERT_TRUE(node->setAttachment("top", ""));
  struct Case {
    const char* name;
    float x;
    std::vector<std::pair<Vec2, Seen>> seen;
    bool drawn;
  };
  const Case cases[] = {
      {"whole", 100, {{{80, 110}, Seen::Green}, {{120, 90}, Seen::Blue}}, true},
      {"past the left edge", -20, {{{10, 90}, Seen::Blue}, {{30, 90}, Seen::Background}}, true},
      {"wholly off", -45, {{{1, 90}, Seen::Background}}, false},
  };
  for (const Case& c : cases) {
    node->setPositionX(c.x);
    driver.step();
    expectSeen(c.seen, c.name);
    EXPECT_EQ(cocos2d::Director::getInstance()->getRenderer()->getDrawnVertices() > 0, c.drawn) << c.name;
  }
  // At -37 the cloth's last 3 pixels show and the dot (26..34 right of the node) does not: with
  // the cloth taken off, the frame's box is the dot's alone.
  ASSERT_TRUE(node->setAttachment("top", "dot"));
  node->setPositionX(-37);
  driver.step();
  EXPECT_GT(cocos2d::Director::getInstance()->getRenderer()->getDrawnVertices(), 0);
  ASSERT_TRUE(node->setAttachment("cloth", ""));
  driver.step();
  EXPECT_EQ(cocos2d::Director::getInstance()->getRenderer()->getDrawnVertices(), 0);
}

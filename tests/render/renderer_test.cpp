#include "RenderTestSupport.h"

#include "cocos2d/testing/FrameDrawing.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/render/BatchOrder.h"
#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GroupCommand.h"
#include "cocos2d/render/TrianglesCommand.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/ui/ScissorClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

using namespace cocos2d;

namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.ready()); }
  void TearDown() override { Director::getInstance()->getTextureCache()->removeAllTextures(); }

  // A texture of one colour, straight from raw pixels (not premultiplied).
  static Texture2D* solidTexture(const std::string& key, Color4B color, int size = 8)
  {
    auto* image = test_support::newPixelImage(size, size, [color](int, int) { return color; });
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    image->release();
    return texture;
  }

  static Sprite* spriteAt(Texture2D* texture, float x, float y)
  {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(x, y);
    return sprite;
  }

  static void drawFrame(const std::vector<Sprite*>& sprites)
  {
    Renderer* renderer = render_test::OffscreenGL::renderer();
    renderer->clear();
    for (Sprite* sprite : sprites) {
      sprite->visit(renderer, Mat4::IDENTITY, 0);
    }
    renderer->render();
  }

  render_test::OffscreenGL gl{64, 64};
};

}  // namespace

TEST_F(RendererTest, ASpriteShowsWhereItIsPlaced)
{
  // 8x8 centred on (20, 30): pixels 16..23 across, 26..33 up.
  drawFrame({spriteAt(solidTexture("red", Color4B::RED), 20, 30)});
  EXPECT_EQ(gl.pixel(20, 30), Color4B::RED);
  EXPECT_EQ(gl.pixel(16, 26), Color4B::RED);
  EXPECT_EQ(gl.pixel(23, 33), Color4B::RED);
  EXPECT_EQ(gl.pixel(15, 30), Color4B::BLACK);
  EXPECT_EQ(gl.pixel(24, 30), Color4B::BLACK);
  EXPECT_EQ(gl.pixel(20, 34), Color4B::BLACK);
  EXPECT_EQ(gl.pixel(50, 50), Color4B::BLACK);
}

TEST_F(RendererTest, TheDirectorDrawsTheRunningScenesSprites)
{
  Scene* scene = Scene::create();
  Sprite* child = spriteAt(solidTexture("green", Color4B::GREEN), 10, 10);
  Sprite* parent = spriteAt(solidTexture("red", Color4B::RED), 40, 40);
  parent->addChild(child);  // child space: parent's bottom left corner is (36, 36) on screen
  scene->addChild(parent);
  gl.driver().runWithScene(scene);
  EXPECT_EQ(gl.driver().readPixel(Vec2(40, 40)), Color4B::RED);
  EXPECT_EQ(gl.driver().readPixel(Vec2(46, 46)), Color4B::GREEN);
  EXPECT_EQ(gl.driver().readPixel(Vec2(5, 5)), Color4B::BLACK);
}

TEST_F(RendererTest, WithDrawingOffFramesStillRunButOnlyARedrawReachesTheScreen)
{
  Scene* scene = Scene::create();
  Sprite* sprite = spriteAt(solidTexture("red", Color4B::RED), 20, 20);
  scene->addChild(sprite);
  gl.driver().runWithScene(scene);
  ASSERT_EQ(gl.driver().readPixel(Vec2(20, 20)), Color4B::RED);
  Director* director = Director::getInstance();
  director->setDrawingEnabled(false);
  sprite->scheduleOnce([sprite](float) { sprite->setPosition(60, 60); }, 0.0f, "move");
  gl.driver().step(3);
  EXPECT_EQ(sprite->getPosition(), Vec2(60, 60)) << "the scheduler ran";
  EXPECT_EQ(gl.driver().readPixel(Vec2(20, 20)), Color4B::RED) << "nothing was drawn";
  director->redraw();
  EXPECT_EQ(gl.driver().readPixel(Vec2(20, 20)), Color4B::BLACK);
  EXPECT_EQ(gl.driver().readPixel(Vec2(60, 60)), Color4B::RED);
  director->setDrawingEnabled(true);
}

// One frame in three is drawn; a frame read back, or one a render texture draws in, is drawn all
// the same, so what a test reads is the scene as it stands.
TEST_F(RendererTest, DrawingOneFrameInNStillShowsEveryFrameReadAndEveryRenderTexture)
{
  Scene* scene = Scene::create();
  Sprite* sprite = spriteAt(solidTexture("red", Color4B::RED), 20, 20);
  scene->addChild(sprite);
  gl.driver().runWithScene(scene);
  frame_drawing::setDrawEvery(3);
  Director* director = Director::getInstance();
  const unsigned int first = director->getTotalFrames();
  int drawn = 0;
  Renderer* renderer = director->getRenderer();
  for (int frame = 0; frame < 6; ++frame) {
    renderer->clearDrawStats();
    gl.driver().step(1);
    if (renderer->getDrawnBatches() > 0) ++drawn;
  }
  EXPECT_EQ(director->getTotalFrames() - first, 6u);
  EXPECT_EQ(drawn, 2) << "one frame in three";

  // Moved in an undrawn frame: the read draws it first.
  sprite->setPosition(60, 60);
  gl.driver().step(1);
  EXPECT_EQ(gl.driver().readPixel(Vec2(60, 60)), Color4B::RED);
  EXPECT_EQ(gl.driver().readPixel(Vec2(20, 20)), Color4B::BLACK);

  // A render texture's drawing queued by an update is drawn in that frame, not dropped.
  RenderTexture* target = RenderTexture::create(16, 16);
  ASSERT_NE(target, nullptr);
  target->retain();
  Sprite* blue = spriteAt(solidTexture("blue", Color4B::BLUE), 8, 8);
  blue->retain();
  gl.driver().step(1);  // the next frame would go undrawn
  target->beginWithClear(0, 0, 0, 0);
  blue->visit();
  target->end();
  gl.driver().step(1);
  Image* image = target->newImage();
  ASSERT_NE(image, nullptr);
  const unsigned char* centre = image->getData() + (8 * 16 + 8) * 4;
  EXPECT_EQ(centre[2], 255) << "blue in the texture";
  EXPECT_EQ(centre[3], 255);
  image->release();
  blue->release();
  target->release();

  Director::getInstance()->reset();
  EXPECT_EQ(frame_drawing::drawEvery(), 1) << "a reset draws every frame again";
}

TEST_F(RendererTest, PremultipliedImagesBlendAsStraightAlpha)
{
  const std::string path = render_test::writeSolidPng("half.png", 8, 8, Color4B(255, 255, 255, 128));
  Sprite* sprite = Sprite::create(path);
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(32, 32);
  drawFrame({sprite});
  const Color4B pixel = gl.pixel(32, 32);
  EXPECT_NEAR(pixel.r, 128, 2);
  EXPECT_NEAR(pixel.g, 128, 2);
}

TEST_F(RendererTest, HigherGlobalZDrawsOnTopAndEqualZKeepsSubmissionOrder)
{
  Texture2D* red = solidTexture("red", Color4B::RED);
  Texture2D* green = solidTexture("green", Color4B::GREEN);
  Sprite* front = spriteAt(green, 20, 20);
  front->setGlobalZOrder(1);
  drawFrame({front, spriteAt(red, 20, 20)});
  EXPECT_EQ(gl.pixel(20, 20), Color4B::GREEN);

  drawFrame({spriteAt(green, 40, 40), spriteAt(red, 40, 40)});
  EXPECT_EQ(gl.pixel(40, 40), Color4B::RED);
}

TEST_F(RendererTest, ConsecutiveSpritesOfOneMaterialShareADrawCall)
{
  Texture2D* a = solidTexture("a", Color4B::RED, 2);
  Texture2D* b = solidTexture("b", Color4B::BLUE, 2);
  struct Case {
    const char* name;
    std::vector<int> textures;  // 0: a, 1: b, 2: a drawn additively
    ssize_t batches;
  } cases[] = {
      {"one texture", std::vector<int>(50, 0), 1},
      {"two runs", {0, 0, 0, 1, 1}, 2},
      {"alternating", {0, 1, 0, 1, 0, 1}, 6},
      {"blend change", {0, 0, 2, 2, 0}, 3},
      {"a sheet's worth", std::vector<int>(2000, 0), 1},
  };
  for (const Case& c : cases) {
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < c.textures.size(); ++i) {
      Sprite* sprite = spriteAt(c.textures[i] == 1 ? b : a, static_cast<float>(i % 60), static_cast<float>(i % 50));
      if (c.textures[i] == 2) {
        sprite->setBlendFunc(BlendFunc::ADDITIVE);
      }
      sprites.push_back(sprite);
    }
    drawFrame(sprites);
    Renderer* renderer = render_test::OffscreenGL::renderer();
    EXPECT_EQ(renderer->getDrawnBatches(), c.batches) << c.name;
    EXPECT_EQ(renderer->getDrawnVertices(), static_cast<ssize_t>(c.textures.size() * 4)) << c.name;
  }
}

// Sprites of one texture share a draw across others' sprites that do not overlap them; what
// overlaps keeps its order, and every pixel shows what queue order shows.
TEST_F(RendererTest, SpritesApartShareADrawAcrossOtherMaterialsWhileOverlapsKeepTheirOrder)
{
  Texture2D* red = solidTexture("red", Color4B::RED);
  Texture2D* green = solidTexture("green", Color4B::GREEN);
  Texture2D* blue = solidTexture("blue", Color4B::BLUE);
  struct Place {
    Texture2D* texture;
    float x, y;
  };
  struct Case {
    const char* name;
    std::vector<Place> sprites;  // 8x8, centred on x, y
    ssize_t batches;
    std::vector<std::pair<Vec2, Color4B>> pixels;
  } cases[] = {
      {"three slots of icon, frame and label side by side",
       {{red, 6, 6}, {green, 6, 20}, {blue, 6, 34}, {red, 20, 6}, {green, 20, 20}, {blue, 20, 34},
        {red, 34, 6}, {green, 34, 20}, {blue, 34, 34}},
       3,
       {{{6, 6}, Color4B::RED}, {{20, 20}, Color4B::GREEN}, {{34, 34}, Color4B::BLUE}}},
      {"a sprite passes one it does not overlap",
       {{red, 10, 10}, {green, 12, 12}, {red, 40, 40}},
       2,
       {{{12, 12}, Color4B::GREEN}, {{40, 40}, Color4B::RED}}},
      {"a sprite stays behind one it overlaps",
       {{red, 10, 10}, {green, 40, 40}, {red, 42, 42}},
       3,
       {{{41, 41}, Color4B::RED}, {{37, 37}, Color4B::GREEN}}},
      {"edges that touch count as overlapping",
       {{red, 10, 10}, {green, 18, 10}, {red, 26, 10}},
       3,
       {{{10, 10}, Color4B::RED}, {{18, 10}, Color4B::GREEN}, {{26, 10}, Color4B::RED}}},
  };
  for (const Case& c : cases) {
    std::vector<Sprite*> sprites;
    for (const Place& place : c.sprites) sprites.push_back(spriteAt(place.texture, place.x, place.y));
    drawFrame(sprites);
    EXPECT_EQ(render_test::OffscreenGL::renderer()->getDrawnBatches(), c.batches) << c.name;
    for (const auto& [at, colour] : c.pixels) {
      EXPECT_EQ(gl.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour) << c.name << " at " << at.x << "," << at.y;
    }
  }
}

// A run looks back only so far: a sprite behind more runs than that starts a run of its own.
TEST_F(RendererTest, ASpriteJoinsItsMaterialOnlyWithinTheLookBack)
{
  std::vector<Texture2D*> others;
  for (size_t i = 0; i <= BatchOrder::kLookBack; ++i) {
    others.push_back(solidTexture("other" + std::to_string(i), Color4B(0, 0, static_cast<GLubyte>(100 + i), 255), 2));
  }
  Texture2D* red = solidTexture("red", Color4B::RED, 2);
  for (const size_t between : {BatchOrder::kLookBack - 1, BatchOrder::kLookBack}) {
    std::vector<Sprite*> sprites{spriteAt(red, 2, 2)};
    for (size_t i = 0; i < between; ++i) sprites.push_back(spriteAt(others[i], 6.0f + 4.0f * static_cast<float>(i), 2));
    sprites.push_back(spriteAt(red, 2, 40));
    drawFrame(sprites);
    const ssize_t expected = static_cast<ssize_t>(between) + (between < BatchOrder::kLookBack ? 1 : 2);
    EXPECT_EQ(render_test::OffscreenGL::renderer()->getDrawnBatches(), expected) << between << " runs between";
    EXPECT_EQ(gl.pixel(2, 40), Color4B::RED);
  }
}

// Pieces of a tiling batch (a fog's cells, opaque and blended in turn) take one draw per
// material; pieces of another tiling over them keep their order.
TEST_F(RendererTest, PiecesOfOneTilingTakeADrawPerMaterialHoweverTheyAlternate)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* white = solidTexture("white", Color4B::WHITE);
  constexpr int kCells = 6;
  // A row of 8x8 cells side by side, opaque and see-through in turn, opaque from cell firstOpaque.
  const auto row = [&](bool tile, const Color3B& colour, int firstOpaque, const BlendFunc& seeThrough) {
    auto* batch = SpriteBatchNode::createWithTexture(white);
    batch->setChildrenTile(tile);
    for (int i = 0; i < kCells; ++i) {
      Sprite* piece = spriteAt(white, 4.0f + 8.0f * static_cast<float>(i), 4);
      piece->setColor(colour);
      piece->setBlendFunc(i % 2 == firstOpaque ? BlendFunc::DISABLE : seeThrough);
      batch->addChild(piece);
    }
    return batch;
  };
  const Color4B yellow(255, 255, 0, 255);
  // A piece's own child is no piece: the green one on cell 2, a child of the blended piece on
  // cell 1, stays under the opaque piece drawn on cell 2 after it.
  const auto withChild = [&] {
    SpriteBatchNode* batch = row(true, Color3B::RED, 0, BlendFunc::ALPHA_PREMULTIPLIED);
    Sprite* child = spriteAt(white, 12, 4);
    child->setColor(Color3B::GREEN);
    child->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    batch->getChildren().at(1)->addChild(child);
    return batch;
  };
  struct Case {
    const char* name;
    std::vector<SpriteBatchNode*> batches;  // in drawing order
    ssize_t draws;
    Color4B even, odd;
  } cases[] = {
      {"one tiling", {row(true, Color3B::RED, 0, BlendFunc::ALPHA_PREMULTIPLIED)}, 2, Color4B::RED, Color4B::RED},
      {"no tiling", {row(false, Color3B::RED, 0, BlendFunc::ALPHA_PREMULTIPLIED)}, kCells, Color4B::RED, Color4B::RED},
      // The second's opaque pieces lie on the first's blended ones, its added green on the first's opaque red.
      {"a second tiling over the first",
       {row(true, Color3B::RED, 0, BlendFunc::ALPHA_PREMULTIPLIED), row(true, Color3B::GREEN, 1, BlendFunc::ADDITIVE)},
       4, yellow, Color4B::GREEN},
      {"a piece's child under the next piece", {withChild()}, 3, Color4B::RED, Color4B::RED},
  };
  for (const Case& c : cases) {
    renderer->clear();
    for (SpriteBatchNode* batch : c.batches) batch->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), c.draws) << c.name;
    for (int i = 0; i < kCells; ++i) EXPECT_EQ(gl.pixel(4 + 8 * i, 4), i % 2 == 0 ? c.even : c.odd) << c.name << " cell " << i;
  }
}

TEST_F(RendererTest, BatchesOverflowIntoMoreDrawCalls)
{
  Texture2D* a = solidTexture("a", Color4B::RED, 2);
  const int count = Renderer::VBO_SIZE / 4 + 10;
  std::vector<Sprite*> sprites;
  for (int i = 0; i < count; ++i) {
    sprites.push_back(spriteAt(a, 10, 10));
  }
  drawFrame(sprites);
  EXPECT_EQ(render_test::OffscreenGL::renderer()->getDrawnBatches(), 2);
  EXPECT_EQ(render_test::OffscreenGL::renderer()->getDrawnVertices(), count * 4);
  EXPECT_EQ(gl.pixel(10, 10), Color4B::RED);
}

// The atlas holds a 10x20 picture turned clockwise into a 20x10 rect at (32, 0): red top left,
// green top right, blue bottom left, white bottom right.
TEST_F(RendererTest, RotatedFramesDrawUpright)
{
  const Color4B quadrants[2][2] = {{Color4B::RED, Color4B::GREEN}, {Color4B::BLUE, Color4B::WHITE}};
  const std::string path = render_test::writePng("rotated_atlas.png", 64, 32, [&](int x, int y) {
    if (x < 32 || x >= 52 || y >= 10) {
      return Color4B::BLACK;
    }
    const int pictureX = y;
    const int pictureY = 19 - (x - 32);
    return quadrants[pictureY < 10 ? 0 : 1][pictureX < 5 ? 0 : 1];
  });
  Texture2D* atlas = Director::getInstance()->getTextureCache()->addImage(path);
  ASSERT_NE(atlas, nullptr);
  Sprite* sprite = Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(atlas, Rect(32, 0, 10, 20), true, Vec2::ZERO, Size(10, 20)));
  sprite->setPosition(32, 32);  // covers 27..36 across, 22..41 up
  drawFrame({sprite});
  EXPECT_EQ(gl.pixel(29, 38), Color4B::RED);
  EXPECT_EQ(gl.pixel(35, 38), Color4B::GREEN);
  EXPECT_EQ(gl.pixel(29, 25), Color4B::BLUE);
  EXPECT_EQ(gl.pixel(35, 25), Color4B::WHITE);
}

TEST_F(RendererTest, CustomAndGroupCommandsRunAtTheirPlace)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  std::vector<int> order;
  CustomCommand commands[4];
  for (int i = 0; i < 4; ++i) {
    commands[i].func = [&order, i] { order.push_back(i + 1); };
  }
  GroupCommand group;
  auto submit = [&](float groupOrder) {
    order.clear();
    commands[0].init(0);
    renderer->addCommand(&commands[0]);
    group.init(groupOrder);
    renderer->addCommand(&group);
    renderer->pushGroup(group.getRenderQueueID());
    commands[2].init(1);
    renderer->addCommand(&commands[2]);
    commands[1].init(0);
    renderer->addCommand(&commands[1]);
    renderer->popGroup();
    commands[3].init(0);
    renderer->addCommand(&commands[3]);
    renderer->render();
  };
  submit(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  submit(-1);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));

  // A custom command flushes the sprites queued before it.
  Texture2D* red = solidTexture("red", Color4B::RED);
  ssize_t batchesBeforeCustom = -1;
  commands[0].init(0);
  commands[0].func = [&] { batchesBeforeCustom = renderer->getDrawnBatches(); };
  spriteAt(red, 10, 10)->visit(renderer, Mat4::IDENTITY, 0);
  renderer->addCommand(&commands[0]);
  spriteAt(red, 30, 10)->visit(renderer, Mat4::IDENTITY, 0);
  renderer->render();
  EXPECT_EQ(batchesBeforeCustom, 1);
  EXPECT_EQ(renderer->getDrawnBatches(), 2);
}

// Logic tests have no view: commands are dropped, nothing runs.
// A command freed while it waits in a queue leaves it: the render never reads it. A copy of a
// queued command is a command of its own.
TEST_F(RendererTest, ACommandFreedWhileQueuedIsNeverDrawn)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  std::vector<int> ran;
  auto* freed = new CustomCommand();
  freed->init(0);
  freed->func = [&ran] { ran.push_back(1); };
  auto* kept = new CustomCommand();
  kept->init(0);
  kept->func = [&ran] { ran.push_back(2); };
  renderer->addCommand(freed);
  renderer->addCommand(kept);
  const int group = renderer->createRenderQueue();
  renderer->pushGroup(group);
  renderer->addCommand(freed);
  renderer->popGroup();
  EXPECT_EQ(renderer->getQueuedCommandCount(), 3);
  delete freed;
  EXPECT_EQ(renderer->getQueuedCommandCount(), 1) << "out of every queue it was in";
  {
    CustomCommand copy = *kept;
  }
  EXPECT_EQ(renderer->getQueuedCommandCount(), 1) << "a copy going leaves the original queued";
  renderer->render();
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_EQ(renderer->getQueuedCommandCount(), 0);
  delete kept;  // drawn and dropped: nothing to forget
}

// A render texture filled from outside the frame's visit (a snapshot of the scene from an update)
// draws at once and leaves nothing queued for the frame.
TEST_F(RendererTest, ARenderTextureFilledOutsideTheFrameDrawsAtOnce)
{
  Scene* scene = Scene::create();
  scene->addChild(spriteAt(solidTexture("red", Color4B::RED), 8, 8));
  gl.driver().runWithScene(scene);
  Renderer* renderer = Director::getInstance()->getRenderer();
  RenderTexture* shot = RenderTexture::create(16, 16);
  ASSERT_NE(shot, nullptr);
  shot->retain();
  shot->beginWithClear(0, 0, 0, 0);
  scene->visit();
  shot->end();
  EXPECT_EQ(renderer->getQueuedCommandCount(), 0);
  Image* image = shot->newImage();
  ASSERT_NE(image, nullptr);
  const unsigned char* centre = image->getData() + (8 * 16 + 8) * 4;
  EXPECT_EQ(centre[0], 255) << "the scene is in the texture before any frame";
  EXPECT_EQ(centre[3], 255);
  image->release();
  shot->release();
}

TEST(RendererWithoutView, RenderDropsCommands)
{
  Renderer renderer;
  bool ran = false;
  CustomCommand command;
  command.init(0);
  command.func = [&ran] { ran = true; };
  renderer.addCommand(&command);
  renderer.render();
  EXPECT_FALSE(ran);
  EXPECT_EQ(renderer.getDrawnBatches(), 0);
}

// 8x8 sprites on a 64x64 screen: only those reaching it are queued, rotated or not.
TEST_F(RendererTest, SpritesWhollyOffScreenAreNotDrawn)
{
  Texture2D* red = solidTexture("red", Color4B::RED);
  struct Case {
    const char* name;
    float x, y, rotation;
    bool drawn;
  } cases[] = {
      {"inside", 20, 30, 0, true},
      {"one column in from the left", -3, 30, 0, true},
      {"just past the left edge", -4.5f, 30, 0, false},
      {"past the right edge", 69, 30, 0, false},
      {"above", 20, 70, 0, false},
      {"below", 20, -5, 0, false},
      // Turned 45 degrees its corner reaches 5.66 from the centre.
      {"turned, corner over the edge", -5, 30, 45, true},
      {"turned, wholly out", -6, 30, 45, false},
  };
  for (const Case& c : cases) {
    Sprite* sprite = spriteAt(red, c.x, c.y);
    sprite->setRotation(c.rotation);
    drawFrame({sprite});
    EXPECT_EQ(render_test::OffscreenGL::renderer()->getDrawnVertices(), c.drawn ? 4 : 0) << c.name;
  }
}

// Inside a group (a render texture's target has its own size) nothing is culled.
TEST_F(RendererTest, NothingIsCulledInsideAGroup)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Mat4 moved;
  Mat4::createTranslation(500, 500, 0, &moved);
  EXPECT_FALSE(renderer->checkVisibility(moved, Size(8, 8)));
  GroupCommand group;
  group.init(0);
  renderer->pushGroup(group.getRenderQueueID());
  EXPECT_TRUE(renderer->checkVisibility(moved, Size(8, 8)));
  renderer->popGroup();
  EXPECT_FALSE(renderer->checkVisibility(moved, Size(8, 8)));
  renderer->clean();
}

// The covered area counts what lies on screen, blended and opaque apart: a full screen opaque
// quad, an 8x8 blended one wholly inside and an 8x8 one half off the left edge.
TEST_F(RendererTest, CoverageCountsTheScreenAreaTheTrianglesCover)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Sprite* ground = spriteAt(solidTexture("ground", Color4B::GREEN, 64), 32, 32);
  ground->setBlendFunc(BlendFunc::DISABLE);
  Sprite* inside = spriteAt(solidTexture("red", Color4B::RED), 20, 30);
  Sprite* halfOut = spriteAt(solidTexture("blue", Color4B::BLUE), 0, 10);
  renderer->setCoverageCounting(true);
  drawFrame({ground, inside, halfOut});
  const float screen = 64.0f * 64.0f;
  EXPECT_FLOAT_EQ(renderer->getDrawnOpaqueCoverage(), screen);
  EXPECT_FLOAT_EQ(renderer->getDrawnCoverage(), screen + 8 * 8 + 4 * 8);
  renderer->setCoverageCounting(false);
  drawFrame({ground});
  EXPECT_EQ(renderer->getDrawnCoverage(), 0);
}

namespace {
struct ScissorRecorder : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override { scissors.push_back(batch.scissor ? *batch.scissor : Rect::ZERO); }
  std::vector<Rect> scissors;
};
}  // namespace

// Under a clip of the screen's lower half: a sprite wholly above it is not queued, the full-screen
// one is filled and counted only inside it and the observer is told the scissor; what follows
// the clip is whole again.
TEST_F(RendererTest, AScissorClipCullsWhatLiesOutsideAndCountsOnlyWhatItLetsThrough)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Sprite* ground = spriteAt(solidTexture("ground", Color4B::GREEN, 64), 32, 32);
  ground->setBlendFunc(BlendFunc::DISABLE);
  Sprite* above = spriteAt(solidTexture("red", Color4B::RED), 20, 50);
  Sprite* after = spriteAt(solidTexture("blue", Color4B::BLUE), 40, 50);
  const Rect lowerHalf(0, 0, 64, 32);
  ScissorRecorder recorder;
  renderer->setDrawObserver(&recorder);
  renderer->setCoverageCounting(true);
  ui::ScissorClip clip;
  renderer->clear();
  clip.push(renderer, 0, lowerHalf);
  ground->visit(renderer, Mat4::IDENTITY, 0);
  above->visit(renderer, Mat4::IDENTITY, 0);
  clip.pop(renderer, 0);
  after->visit(renderer, Mat4::IDENTITY, 0);
  renderer->render();
  renderer->setCoverageCounting(false);
  renderer->setDrawObserver(nullptr);

  EXPECT_EQ(renderer->getDrawnVertices(), 8) << "the sprite above the clip is queued";
  EXPECT_FLOAT_EQ(renderer->getDrawnCoverage(), 64.0f * 32.0f + 8 * 8);
  EXPECT_EQ(gl.pixel(10, 10), Color4B::GREEN);
  EXPECT_EQ(gl.pixel(10, 40), Color4B::BLACK);
  EXPECT_EQ(gl.pixel(20, 50), Color4B::BLACK);
  EXPECT_EQ(gl.pixel(40, 50), Color4B::BLUE);
  ASSERT_EQ(recorder.scissors.size(), 2u);
  EXPECT_EQ(recorder.scissors[0], lowerHalf);
  EXPECT_EQ(recorder.scissors[1], Rect::ZERO);
  EXPECT_TRUE(renderer->checkVisibility(Mat4::IDENTITY, Rect(20, 50, 8, 8)));
}

namespace {
struct VertexRecorder : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override
  {
    for (ssize_t i = 0; i < batch.indexCount; ++i) xs.push_back(batch.vertices[batch.indices[i]].vertices.x);
  }
  std::vector<float> xs;
};
}  // namespace

// A batch node passes over its leaf children wholly off screen; one passed over while the batch
// moved is drawn where the move put it once it comes into view (here: the view grows).
TEST_F(RendererTest, ABatchNodeSkipsLeafChildrenOffScreenAndPlacesThemAnewWhenSeen)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  auto* batch = SpriteBatchNode::createWithTexture(red);
  Sprite* near = spriteAt(red, 10, 30);
  Sprite* far = spriteAt(red, 100, 30);
  batch->addChild(near);
  batch->addChild(far);
  auto frame = [&](const Vec2& batchAt) {
    VertexRecorder recorder;
    batch->setPosition(batchAt);
    renderer->setDrawObserver(&recorder);
    renderer->clear();
    batch->visit(renderer, Mat4::IDENTITY, 0);
    renderer->render();
    renderer->setDrawObserver(nullptr);
    float low = 1e9f;
    float high = -1e9f;
    for (float x : recorder.xs) {
      low = std::min(low, x);
      high = std::max(high, x);
    }
    return std::make_pair(renderer->getDrawnVertices(), std::make_pair(low, high));
  };
  const Rect screen = renderer->getCullRect();
  // Far at 100 - 80 = 20 on screen, near at -70 not.
  EXPECT_EQ(frame(Vec2(-80, 0)), std::make_pair(ssize_t{4}, std::make_pair(16.0f, 24.0f)));
  // Back at the origin: far (100) is off the 64-point screen and is passed over.
  EXPECT_EQ(frame(Vec2::ZERO), std::make_pair(ssize_t{4}, std::make_pair(6.0f, 14.0f)));
  renderer->setCullRect(Rect(0, 0, 200, 64));
  const auto seen = frame(Vec2::ZERO);
  renderer->setCullRect(screen);
  EXPECT_EQ(seen.first, 8);
  EXPECT_FLOAT_EQ(seen.second.second, 104) << "far is drawn where it stood before the move";
  batch->removeAllChildren();
}

namespace {
struct PointRecorder : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override
  {
    for (ssize_t i = 0; i < batch.indexCount; ++i) {
      const Vec3& v = batch.vertices[batch.indices[i]].vertices;
      points.emplace_back(v.x, v.y);
    }
  }
  std::vector<std::pair<float, float>> points;
};

// A batch placed, turned and clipped as a case says.
struct BatchLook {
  const char* name;
  Vec2 at;
  float scale, rotation;
  Rect clip;  // a visit clip where not empty
};

// Visits the batch so placed into a fresh frame and renders it with the observer watching.
void drawPlaced(Renderer* renderer, SpriteBatchNode* batch, const BatchLook& look, DrawObserver& observer)
{
  batch->setPosition(look.at);
  batch->setScale(look.scale);
  batch->setRotation(look.rotation);
  renderer->setDrawObserver(&observer);
  renderer->clear();
  if (look.clip.size.width > 0) renderer->pushVisitClip(look.clip);
  batch->visit(renderer, Mat4::IDENTITY, 0);
  if (look.clip.size.width > 0) renderer->popVisitClip();
  renderer->render();
  renderer->setDrawObserver(nullptr);
}
}  // namespace

// A batch with a cull grid draws what the same batch without one draws, in the same order, however
// it is moved, scaled, turned or clipped, and after children come, go or change their order.
TEST_F(RendererTest, ABatchWithACullGridDrawsWhatAPlainBatchDraws)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  auto* plain = SpriteBatchNode::createWithTexture(red);
  auto* filed = SpriteBatchNode::createWithTexture(red);
  plain->retain();
  filed->retain();
  filed->setCullGrid(16);
  // 8x8 sprites 6 points apart (they overlap), over 0..120 on both axes: twice the screen.
  std::vector<Sprite*> filedSprites;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      plain->addChild(spriteAt(red, 6.0f * static_cast<float>(x), 6.0f * static_cast<float>(y)));
      filedSprites.push_back(spriteAt(red, 6.0f * static_cast<float>(x), 6.0f * static_cast<float>(y)));
      filed->addChild(filedSprites.back());
    }
  }
  using Look = BatchLook;
  const Look looks[] = {
      {"as placed", Vec2::ZERO, 1, 0, Rect::ZERO},
      {"moved left and down", Vec2(-50, -37), 1, 0, Rect::ZERO},
      {"edge on a cell boundary", Vec2(-64, -16), 1, 0, Rect::ZERO},
      {"shrunk", Vec2(5, 5), 0.5f, 0, Rect::ZERO},
      {"grown", Vec2(-100, -80), 3, 0, Rect::ZERO},
      {"turned", Vec2(30, -20), 1, 30, Rect::ZERO},
      {"turned a quarter", Vec2(20, 100), 1, 90, Rect::ZERO},
      {"turned back and shrunk", Vec2(90, 10), 0.6f, -60, Rect::ZERO},
      {"wholly off screen", Vec2(500, 500), 1, 0, Rect::ZERO},
      {"clipped to a band", Vec2(-20, -20), 1, 0, Rect(0, 40, 64, 10)},
  };
  auto draw = [&](SpriteBatchNode* batch, const Look& look) {
    PointRecorder recorder;
    drawPlaced(renderer, batch, look, recorder);
    return recorder.points;
  };
  auto compare = [&](const char* when) {
    for (const Look& look : looks) {
      const auto expected = draw(plain, look);
      EXPECT_EQ(draw(filed, look), expected) << when << ": " << look.name;
      if (std::string(look.name) == "as placed") {
        EXPECT_GT(expected.size(), 0u);
        EXPECT_LT(expected.size(), 400u * 6) << "the plain batch culls too";
      }
    }
  };
  compare("filed once");
  // One added, one removed, one brought to the front, one hidden.
  plain->addChild(spriteAt(red, 33, 21));
  filed->addChild(spriteAt(red, 33, 21));
  plain->getChildren().at(45)->removeFromParent();
  filedSprites[45]->removeFromParent();
  plain->getChildren().at(100)->setLocalZOrder(5);
  filedSprites[101]->setLocalZOrder(5);
  plain->getChildren().at(30)->setVisible(false);
  filedSprites[30]->setVisible(false);
  compare("after changes");
  plain->release();
  filed->release();
}

// A replaced scene's textures leave the cache once the frame is over; a scene pushed under
// another keeps its own, and a texture nothing holds goes when the game asks for it.
TEST_F(RendererTest, TexturesNothingDrawsLeaveTheCacheAtASceneChange)
{
  TextureCache* cache = Director::getInstance()->getTextureCache();
  auto sceneOf = [](Texture2D* texture) {
    Scene* scene = Scene::create();
    scene->addChild(spriteAt(texture, 10, 10));
    return scene;
  };
  gl.driver().runWithScene(sceneOf(solidTexture("first", Color4B::RED)));
  gl.driver().runWithScene(sceneOf(solidTexture("second", Color4B::GREEN)));
  EXPECT_EQ(cache->getTextureForKey("first"), nullptr);
  ASSERT_NE(cache->getTextureForKey("second"), nullptr);

  Director::getInstance()->pushScene(sceneOf(solidTexture("third", Color4B::BLUE)));
  gl.driver().step(2);
  EXPECT_NE(cache->getTextureForKey("second"), nullptr);
  EXPECT_NE(cache->getTextureForKey("third"), nullptr);

  solidTexture("loose", Color4B::WHITE);
  gl.driver().step();
  EXPECT_NE(cache->getTextureForKey("loose"), nullptr);
  Director::getInstance()->releaseUnusedTexturesAfterFrame();
  gl.driver().step();
  EXPECT_EQ(cache->getTextureForKey("loose"), nullptr);
  EXPECT_NE(cache->getTextureForKey("third"), nullptr);
  EXPECT_EQ(gl.driver().readPixel(Vec2(10, 10)), Color4B::BLUE);
}

namespace {
// Each drawn vertex in drawing order, with the material of its draw call.
struct DrawnVertexRecorder : DrawObserver {
  struct Drawn {
    V3F_C4B_T2F vertex;
    GLuint texture;
    BlendFunc blend;
  };
  void batchDrawn(const DrawnBatch& batch) override
  {
    for (ssize_t i = 0; i < batch.indexCount; ++i) drawn.push_back({batch.vertices[batch.indices[i]], batch.texture, batch.blend});
  }
  std::vector<Drawn> drawn;
};

// What one step of the test's driver draws.
std::vector<DrawnVertexRecorder::Drawn> stepRecorded(render_test::OffscreenGL& gl)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  DrawnVertexRecorder recorder;
  renderer->setDrawObserver(&recorder);
  gl.driver().step();
  renderer->setDrawObserver(nullptr);
  return recorder.drawn;
}

bool sameDrawn(const DrawnVertexRecorder::Drawn& a, const DrawnVertexRecorder::Drawn& b)
{
  const V3F_C4B_T2F& p = a.vertex;
  const V3F_C4B_T2F& q = b.vertex;
  return p.vertices.x == q.vertices.x && p.vertices.y == q.vertices.y && p.vertices.z == q.vertices.z && p.colors == q.colors &&
         p.texCoords.u == q.texCoords.u && p.texCoords.v == q.texCoords.v && a.texture == b.texture && a.blend == b.blend;
}
}  // namespace

// A batch drawn as one gives the renderer the vertices, materials and order the same batch gives
// sprite by sprite, and the same pixels: hidden and off-screen children are left out, a child of
// another blend or texture starts a new run, a child that is no plain leaf sprite is visited in
// its place, and a cut, tinted, flipped, scaled or turned sprite comes out as it would alone.
TEST_F(RendererTest, ABatchDrawnAsOneDrawsWhatItDrawsSpriteBySprite)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  Texture2D* blue = solidTexture("blue", Color4B::BLUE);
  const auto fill = [&](SpriteBatchNode* batch) {
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int n = y * 12 + x;
        Sprite* sprite = spriteAt(n == 40 || n == 41 ? blue : red, 7.0f * static_cast<float>(x), 7.0f * static_cast<float>(y));
        if (n == 5) sprite->setVisible(false);
        if (n == 17) sprite->setBlendFunc(BlendFunc::ADDITIVE);
        if (n == 23) sprite->setDrawnPart(Rect(2, 1, 3, 5));
        if (n == 30) sprite->setColor(Color3B(90, 200, 30));
        if (n == 31) sprite->setFlippedX(true);
        if (n == 52) sprite->setScale(1.7f, 0.6f);
        if (n == 53) sprite->setRotation(33);
        if (n == 60) sprite->setOpacity(120);
        batch->addChild(sprite);
        if (n == 70) {
          // Not a leaf: drawn by its own visit, between its neighbours.
          auto* holder = Sprite::createWithTexture(blue);
          holder->setPosition(7.0f * static_cast<float>(x) + 3, 7.0f * static_cast<float>(y) + 3);
          holder->addChild(spriteAt(red, 2, 2));
          batch->addChild(holder);
        }
      }
    }
    batch->addChild(spriteAt(red, 400, 10));  // off screen
  };
  using Look = BatchLook;
  const Look looks[] = {
      {"as placed", Vec2::ZERO, 1, 0, Rect::ZERO},
      {"moved", Vec2(-23.5f, -17.25f), 1, 0, Rect::ZERO},
      {"scaled", Vec2(3, 4), 0.7f, 0, Rect::ZERO},
      {"turned", Vec2(30, -10), 1.2f, 25, Rect::ZERO},
      {"clipped", Vec2(-10, 0), 1, 0, Rect(8, 20, 30, 12)},
  };
  // Sprite by sprite a quad under an opaque one could be left out; here all are drawn.
  renderer->setHidingUnderOpaque(false);
  for (float grid : {0.0f, 16.0f}) {
    auto* bySprite = SpriteBatchNode::createWithTexture(red);
    auto* asOne = SpriteBatchNode::createWithTexture(red);
    bySprite->retain();
    asOne->retain();
    fill(bySprite);
    fill(asOne);
    bySprite->setCullGrid(grid);
    asOne->setCullGrid(grid);
    asOne->setDrawnAsOne(true);
    const auto draw = [&](SpriteBatchNode* batch, const Look& look, std::vector<unsigned char>& pixels) {
      DrawnVertexRecorder recorder;
      drawPlaced(renderer, batch, look, recorder);
      pixels.assign(64 * 64 * 4, 0);
      glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      return std::make_pair(recorder.drawn, renderer->getDrawnBatches());
    };
    for (const Look& look : looks) {
      std::vector<unsigned char> expectedPixels, pixels;
      const auto expected = draw(bySprite, look, expectedPixels);
      const auto drawn = draw(asOne, look, pixels);
      const std::string what = std::string(look.name) + (grid > 0 ? " with a cull grid" : "");
      ASSERT_EQ(drawn.first.size(), expected.first.size()) << what;
      for (size_t i = 0; i < drawn.first.size(); ++i) {
        ASSERT_TRUE(sameDrawn(drawn.first[i], expected.first[i])) << what << ": vertex " << i;
      }
      EXPECT_EQ(drawn.second, expected.second) << what << ": draw calls";
      EXPECT_TRUE(pixels == expectedPixels) << what;
      if (std::string(look.name) == "as placed") {
        // The 10 by 10 cells whose 8-point squares reach the 64-point screen, less the hidden one;
        // the holder and the far sprite lie beyond it.
        EXPECT_EQ(expected.first.size(), 99u * 6) << what;
        EXPECT_GE(expected.second, 5) << what << ": the runs break where the material changes";
      }
    }
    bySprite->release();
    asOne->release();
  }
  renderer->setHidingUnderOpaque(true);
}

// A child hidden, or passed over off screen, while its batch moved is drawn where the move put it
// once it shows again, the batch standing still by then; each way of drawing a batch.
TEST_F(RendererTest, AChildMissingABatchsMoveIsDrawnWhereTheMovePutIt)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  struct Mode {
    const char* name;
    float grid;
    bool asOne;
  } modes[] = {{"sprite by sprite", 0, false}, {"with a cull grid", 16, false}, {"drawn as one", 16, true}};
  const Rect screen = renderer->getCullRect();
  for (const Mode& mode : modes) {
    auto* batch = SpriteBatchNode::createWithTexture(red);
    batch->retain();
    batch->setCullGrid(mode.grid);
    batch->setDrawnAsOne(mode.asOne);
    Sprite* shy = spriteAt(red, 20, 30);
    Sprite* far = spriteAt(red, 100, 10);
    batch->addChild(shy);
    batch->addChild(far);
    // The x range drawn with the batch at x.
    const auto frame = [&](float x) {
      VertexRecorder recorder;
      batch->setPosition(x, 0);
      renderer->setDrawObserver(&recorder);
      renderer->clear();
      batch->visit(renderer, Mat4::IDENTITY, 0);
      renderer->render();
      renderer->setDrawObserver(nullptr);
      const auto [low, high] = std::minmax_element(recorder.xs.begin(), recorder.xs.end());
      return recorder.xs.empty() ? std::make_pair(0.0f, 0.0f) : std::make_pair(*low, *high);
    };
    const Rect wide(0, 0, 200, 64);
    renderer->setCullRect(wide);
    EXPECT_EQ(frame(0), std::make_pair(16.0f, 104.0f)) << mode.name << ": both seen";
    renderer->setCullRect(screen);
    shy->setVisible(false);
    EXPECT_EQ(frame(10), std::make_pair(0.0f, 0.0f)) << mode.name << ": nothing on screen";
    shy->setVisible(true);
    EXPECT_EQ(frame(10), std::make_pair(26.0f, 34.0f)) << mode.name << ": shown again";
    renderer->setCullRect(wide);
    EXPECT_EQ(frame(10), std::make_pair(26.0f, 114.0f)) << mode.name << ": the far one back in view";
    renderer->setCullRect(screen);
    batch->release();
  }
}

namespace {
// Draws its children inside a visit clip.
class ClippedNode : public Node {
 public:
  static ClippedNode* create()
  {
    auto* node = new ClippedNode();
    node->init();
    node->autorelease();
    return node;
  }
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override
  {
    renderer->pushVisitClip(clip);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popVisitClip();
  }
  Rect clip{0, 0, 64, 64};
};

bool sameDrawing(const std::vector<DrawnVertexRecorder::Drawn>& a, const std::vector<DrawnVertexRecorder::Drawn>& b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameDrawn);
}
}  // namespace

// A batch queues its last frame's commands again while nothing changed, drawn as one or sprite
// by sprite; after any change to the batch, a child or what the screen lets through, the next
// frame draws what a batch that kept nothing draws.
TEST_F(RendererTest, ABatchRedrawsEveryChangeItKeptCommandsFor)
{
  Texture2D* red = solidTexture("red", Color4B::RED);
  Texture2D* blue = solidTexture("blue", Color4B::BLUE);
  Texture2D* black = solidTexture("black", Color4B(0, 0, 0, 255));
  // Held past the scene change, which drops the textures only the cache holds.
  red->retain();
  blue->retain();
  black->retain();
  struct Mode {
    float grid;
    bool asOne;
  };
  for (const Mode mode : {Mode{0, true}, Mode{16, true}, Mode{0, false}, Mode{16, false}}) {
    black->setAliasTexParameters();
    Scene* scene = Scene::create();
    ClippedNode* holder = ClippedNode::create();
    auto* batch = SpriteBatchNode::createWithTexture(red);
    batch->setCullGrid(mode.grid);
    batch->setDrawnAsOne(mode.asOne);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 7; ++i) {
      sprites.push_back(spriteAt(red, 5.0f + 9.0f * static_cast<float>(i), 20));
      batch->addChild(sprites.back());
    }
    holder->addChild(batch);
    scene->addChild(holder);
    gl.driver().runWithScene(scene);
    const auto frame = [&] { return stepRecorded(gl); };
    struct Change {
      const char* name;
      std::function<void()> apply;
      bool bySpriteOnly = false;  // drawn as one, the renderer hides nothing under covers and leaves out no fill
    };
    const Change changes[] = {
        {"a child moved", [&] { sprites[1]->setPosition(14, 33); }},
        {"a child scaled", [&] { sprites[1]->setScale(1.5f); }},
        {"a child turned", [&] { sprites[2]->setRotation(20); }},
        {"a child's anchor", [&] { sprites[2]->setAnchorPoint(Vec2(0, 1)); }},
        {"a child's colour", [&] { sprites[3]->setColor(Color3B(10, 200, 90)); }},
        {"a child's opacity", [&] { sprites[3]->setOpacity(100); }},
        {"the batch's opacity, cascading", [&] {
           batch->setCascadeOpacityEnabled(true);
           batch->setOpacity(150);
         }},
        {"a child hidden", [&] { sprites[4]->setVisible(false); }},
        {"a child shown", [&] { sprites[4]->setVisible(true); }},
        {"a texture rect", [&] { sprites[4]->setTextureRect(Rect(0, 0, 4, 6)); }},
        {"a texture", [&] { sprites[5]->setTexture(blue); }},
        {"a blend", [&] { sprites[0]->setBlendFunc(BlendFunc::ADDITIVE); }},
        {"a drawn part", [&] { sprites[6]->setDrawnPart(Rect(1, 1, 5, 5)); }},
        {"the drawn part cleared", [&] { sprites[6]->clearDrawnPart(); }},
        {"a flip", [&] { sprites[6]->setFlippedY(true); }},
        {"a global z", [&] { sprites[1]->setGlobalZOrder(3); }},
        {"a local z", [&] { sprites[0]->setLocalZOrder(4); }},
        {"a child added", [&] { batch->addChild(spriteAt(blue, 30, 22)); }},  // inside the others' bounds
        {"a child removed", [&] { sprites[2]->removeFromParent(); }},
        {"the batch moved", [&] { batch->setPosition(-7, 3); }},
        {"the batch's parent moved", [&] { holder->setPosition(2, -5); }},
        {"the clip narrowed", [&] { holder->clip = Rect(0, 0, 40, 64); }},
        // Restored for the pieces below: the batch drawn whole and opaque.
        {"the batch's opacity back", [&] { batch->setOpacity(255); }},
        {"a child over another", [&] { sprites[5]->setPosition(sprites[4]->getPosition()); }},
        {"the cover said opaque", [&] { sprites[5]->setOpaque(true); }, true},
        {"a black unblended piece", [&] {
           sprites[0]->setTexture(black);
           sprites[0]->setBlendFunc(BlendFunc::DISABLE);
         }},
        {"the piece said a fill of the clear colour", [&] { sprites[0]->setFlatColour(Color4B(0, 0, 0, 255)); }, true},
        {"the fill's texture filtered", [&] { black->setAntiAliasTexParameters(); }, true},
        {"a child of a child", [&] { sprites[1]->addChild(spriteAt(red, 1, 1)); }},
    };
    const std::string how = std::string(mode.asOne ? " drawn as one" : " sprite by sprite") + (mode.grid > 0 ? " with a cull grid" : "");
    (void)frame();
    for (const Change& change : changes) {
      const uint64_t requeued = batch->getRequeuedFrames();
      const auto before = frame();
      EXPECT_EQ(batch->getRequeuedFrames(), requeued + 1) << change.name << how << ": nothing changed";
      change.apply();
      const auto drawn = frame();
      // Drops what it kept and files the children anew.
      batch->setDrawnAsOne(mode.asOne);
      batch->setCullGrid(mode.grid);
      const auto fresh = frame();
      if (!mode.asOne || !change.bySpriteOnly) {
        EXPECT_FALSE(sameDrawing(before, fresh)) << change.name << how << ": the change shows";
      }
      EXPECT_TRUE(sameDrawing(drawn, fresh)) << change.name << how;
    }
    // A child that is not a plain leaf sprite is visited every frame: nothing is kept.
    const uint64_t requeued = batch->getRequeuedFrames();
    (void)frame();
    EXPECT_EQ(batch->getRequeuedFrames(), requeued) << how;
  }
  gl.driver().runWithScene(Scene::create());
  red->release();
  blue->release();
  black->release();
}

namespace {
// Draws only while told to: what it shows changes without touching its parent.
class SwitchedSprite : public Sprite {
 public:
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
  {
    if (on) {
      Sprite::draw(renderer, transform, flags);
    }
  }
  bool on = true;
};
}  // namespace

// Sprite by sprite, a subclass that does not say its drawing depends only on what touches its
// parent is drawn anew every frame, and its batch keeps nothing.
TEST_F(RendererTest, ABatchKeepsNoCommandsWhileASubclassSpriteMayDrawDifferently)
{
  Texture2D* red = solidTexture("red", Color4B::RED);
  red->retain();
  Scene* scene = Scene::create();
  auto* batch = SpriteBatchNode::createWithTexture(red);
  auto* switched = new SwitchedSprite();
  ASSERT_TRUE(switched->initWithTexture(red));
  switched->autorelease();
  switched->setPosition(10, 10);
  batch->addChild(switched);
  batch->addChild(spriteAt(red, 30, 10));
  scene->addChild(batch);
  gl.driver().runWithScene(scene);
  const auto frame = [&] { return stepRecorded(gl); };
  EXPECT_EQ(frame().size(), 12u);
  EXPECT_EQ(frame().size(), 12u);
  switched->on = false;
  EXPECT_EQ(frame().size(), 6u);
  EXPECT_EQ(batch->getRequeuedFrames(), 0u);
  switched->removeFromParent();
  (void)frame();
  (void)frame();
  EXPECT_EQ(batch->getRequeuedFrames(), 1u) << "plain sprites alone are kept";
  gl.driver().runWithScene(Scene::create());
  red->release();
}

namespace {
struct WorldVertexRecorder : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override { drawn.assign(batch.vertices, batch.vertices + batch.vertexCount); }
  std::vector<V3F_C4B_T2F> drawn;
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
}  // namespace

// The vertices reach the draw with the bits of the model-view's full sums, term by term, whatever
// the matrix: the identity gives each coordinate back but a zero of either sign as +0, and a
// matrix equal to it but for the sign of a zero is no identity.
TEST_F(RendererTest, VerticesReachTheDrawWithTheBitsOfTheModelViewsSums)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  std::vector<V3F_C4B_T2F> verts(6);
  const Vec3 points[] = {{-0.0f, -0.0f, -0.0f}, {0, 0, 0}, {1e-3f, -7.5f, 0}, {33.3f, 1e-39f, -0.0f}, {-1e6f, 12, 0.5f}, {-0.0f, 5, -3}};
  for (size_t i = 0; i < verts.size(); ++i) {
    verts[i].vertices = points[i];
    verts[i].colors = Color4B::WHITE;
  }
  std::vector<unsigned short> indices = {0, 1, 2, 3, 4, 5};
  Mat4 signedZeros = Mat4::IDENTITY;
  signedZeros.m[12] = signedZeros.m[13] = signedZeros.m[14] = -0.0f;
  Mat4 moved = Mat4::IDENTITY;
  moved.m[12] = 10.25f;
  moved.m[13] = -3;
  Mat4 turned;
  Mat4::createRotationZ(0.4f, &turned);
  turned.m[0] *= 1.5f;
  turned.m[12] = 7;
  const struct {
    const char* name;
    Mat4 mv;
  } cases[] = {{"the identity", Mat4::IDENTITY}, {"the identity moved by -0", signedZeros}, {"moved", moved}, {"scaled and turned", turned}};
  for (const auto& c : cases) {
    TrianglesCommand command;
    command.init(0, red->getName(), state, BlendFunc::ALPHA_PREMULTIPLIED, TrianglesCommand::Triangles::of(verts, indices), c.mv);
    WorldVertexRecorder recorder;
    renderer->setDrawObserver(&recorder);
    renderer->clear();
    renderer->addCommand(&command);
    renderer->render();
    renderer->setDrawObserver(nullptr);
    ASSERT_EQ(recorder.drawn.size(), verts.size()) << c.name;
    const float* m = c.mv.m;
    for (size_t i = 0; i < verts.size(); ++i) {
      const Vec3& p = points[i];
      const Vec3& world = recorder.drawn[i].vertices;
      EXPECT_TRUE(sameBits(world.x, m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12])) << c.name << ": x of " << i;
      EXPECT_TRUE(sameBits(world.y, m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13])) << c.name << ": y of " << i;
      EXPECT_TRUE(sameBits(world.z, m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14])) << c.name << ": z of " << i;
    }
  }
}

// A command's world box holds the bits of the x and y sums of its vertices, the first vertex
// starting each bound and a later one moving it only when beyond it (so a not-a-number first
// vertex gives not-a-number bounds and a later one is passed over).
TEST(TrianglesCommandBounds, TheWorldBoxKeepsTheBitsOfTheSums)
{
  Mat4 turned;
  Mat4::createRotationZ(0.7f, &turned);
  turned.m[0] *= 1.3f;
  turned.m[8] = 0.25f;
  turned.m[12] = -4.5f;
  turned.m[13] = 1e-3f;
  Mat4 moved = Mat4::IDENTITY;
  moved.m[12] = -0.0f;
  moved.m[13] = 17.125f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Vec3> plain = {{-0.0f, 0, 1}, {3.5f, -2, 0}, {1e-39f, 8, -2}, {-7, 0.0f, 0}, {2, 2, 5}};
  const std::vector<Vec3> nanLater = {{1, 2, 0}, {nan, 9, 0}, {-3, nan, 0}, {4, -1, 0}};
  const std::vector<Vec3> nanFirst = {{nan, 2, 0}, {1, 9, 0}, {-3, 4, 0}};
  const struct {
    const char* name;
    Mat4 mv;
    const std::vector<Vec3>* points;
  } cases[] = {
      {"identity", Mat4::IDENTITY, &plain},   {"moved by -0 and up", moved, &plain},      {"turned, scaled, z leaning", turned, &plain},
      {"a later NaN", turned, &nanLater},     {"a first NaN", turned, &nanFirst},        {"one vertex", moved, nullptr},
  };
  const std::vector<Vec3> one = {{5, -6, 0}};
  const auto bits = [](float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
  };
  for (const auto& c : cases) {
    const std::vector<Vec3>& points = c.points ? *c.points : one;
    std::vector<V3F_C4B_T2F> verts(points.size());
    for (size_t i = 0; i < points.size(); ++i) verts[i].vertices = points[i];
    std::vector<unsigned short> indices(verts.size(), 0);
    TrianglesCommand command;
    command.init(0, 0, nullptr, BlendFunc::DISABLE, TrianglesCommand::Triangles::of(verts, indices), c.mv);
    const float* m = c.mv.m;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec3& p = points[i];
      const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
      const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      minX = i == 0 || x < minX ? x : minX;
      minY = i == 0 || y < minY ? y : minY;
      maxX = i == 0 || x > maxX ? x : maxX;
      maxY = i == 0 || y > maxY ? y : maxY;
    }
    const Rect& box = command.getWorldBounds();
    EXPECT_EQ(bits(box.origin.x), bits(minX)) << c.name;
    EXPECT_EQ(bits(box.origin.y), bits(minY)) << c.name;
    EXPECT_EQ(bits(box.size.width), bits(maxX - minX)) << c.name;
    EXPECT_EQ(bits(box.size.height), bits(maxY - minY)) << c.name;
  }
}

namespace {
struct IndexRecorder : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override { indices.insert(indices.end(), batch.indices, batch.indices + batch.indexCount); }
  std::vector<unsigned short> indices;
};
}  // namespace

// Commands batched together reach the draw with each one's indices moved past the vertices of
// those before it, whatever their count.
TEST_F(RendererTest, BatchedIndicesPointPastTheVerticesBeforeThem)
{
  Renderer* renderer = render_test::OffscreenGL::renderer();
  Texture2D* red = solidTexture("red", Color4B::RED);
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  // Index counts below, at and past the widths copied at once, with uneven vertex counts.
  const struct {
    ssize_t vertices, indices;
  } shapes[] = {{3, 3}, {5, 6}, {7, 11}, {4, 4}, {9, 17}, {13, 24}, {3, 9}};
  std::vector<std::vector<V3F_C4B_T2F>> verts;
  std::vector<std::vector<unsigned short>> indices;
  std::vector<unsigned short> expected;
  unsigned short base = 0;
  for (const auto& shape : shapes) {
    verts.emplace_back(static_cast<size_t>(shape.vertices));
    for (auto& v : verts.back()) v.vertices = Vec3(10, 10, 0);
    indices.emplace_back();
    for (ssize_t i = 0; i < shape.indices; ++i) {
      indices.back().push_back(static_cast<unsigned short>((i * 5 + 2) % shape.vertices));
      expected.push_back(static_cast<unsigned short>(indices.back().back() + base));
    }
    base = static_cast<unsigned short>(base + shape.vertices);
  }
  std::vector<TrianglesCommand> commands(verts.size());
  for (size_t k = 0; k < commands.size(); ++k) {
    commands[k].init(0, red->getName(), state, BlendFunc::ALPHA_PREMULTIPLIED, TrianglesCommand::Triangles::of(verts[k], indices[k]),
                     Mat4::IDENTITY);
  }
  IndexRecorder recorder;
  renderer->setDrawObserver(&recorder);
  renderer->clear();
  for (TrianglesCommand& command : commands) renderer->addCommand(&command);
  renderer->render();
  renderer->setDrawObserver(nullptr);
  EXPECT_EQ(renderer->getDrawnBatches(), 1);
  EXPECT_EQ(recorder.indices, expected);
}

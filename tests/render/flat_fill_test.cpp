// Flat fills of the clear colour over pixels nothing has drawn on are left out of the frame, and
// so is what lies wholly under an opaque sprite drawn later; the frame stays the same byte for
// byte. A sprite drawn in part shows what the whole shows there.
#include "RenderTestSupport.h"

#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GroupCommand.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/QuadCommand.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/UntouchedPixels.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/ui/Scale9Sprite.h"
#include "cocos2d/ui/ScissorClip.h"

#include <functional>
#include <string>

using namespace cocos2d;

namespace {

using Box = UntouchedPixels::Box;

// 100x100 world points on a 100x100 or 200x200 viewport.
UntouchedPixels pixelsAtScale(int scale)
{
  UntouchedPixels pixels;
  pixels.begin(Rect(0, 0, 100, 100), 0, 0, 100 * scale, 100 * scale);
  return pixels;
}

}  // namespace

// A pixel is reached when its centre lies inside a box: boxes that only share an edge reach no
// common pixel, at any scale and off the pixel grid too.
TEST(UntouchedPixels, BoxesMeetOnlyWherePixelCentresFallInsideBoth)
{
  struct Case {
    const char* name;
    int scale;
    Rect drawn, asked;
    bool untouched;
  } cases[] = {
      {"apart", 1, Rect(0, 0, 10, 10), Rect(20, 20, 10, 10), true},
      {"sharing an edge", 1, Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), true},
      {"sharing an edge off the grid", 1, Rect(0.3f, 0, 9.9f, 10), Rect(10.2f, 0, 10, 10), true},
      {"sharing an edge at scale 2", 2, Rect(0, 0, 10.1f, 10), Rect(10.1f, 0, 10, 10), true},
      // An edge on a pixel's centre: which side fills it is the rasteriser's call, so both do.
      {"sharing an edge through pixel centres", 1, Rect(0, 0, 10.5f, 10), Rect(10.5f, 0, 10, 10), false},
      // Within the rasteriser's rounding (1/64 pixel) of a pixel centre counts as reaching it.
      {"ending a rounding short of a pixel centre", 1, Rect(0, 0, 10.5f - 1.0f / 64, 10), Rect(10.5f, 0, 10, 10), false},
      {"starting a rounding past a pixel centre", 1, Rect(0, 0, 10.5f, 10), Rect(10.5f + 1.0f / 64, 0, 10, 10), false},
      {"one column over", 1, Rect(0, 0, 11, 10), Rect(10, 0, 10, 10), false},
      {"one column over from the right", 1, Rect(19, 0, 10, 10), Rect(10, 0, 10, 10), false},
      {"one row over from below", 1, Rect(0, 0, 10, 11), Rect(0, 10, 10, 10), false},
      {"one row over from above", 1, Rect(0, 19, 10, 10), Rect(0, 10, 10, 10), false},
      {"a sliver over a pixel centre", 1, Rect(0, 0, 10.6f, 10), Rect(10.4f, 0, 10, 10), false},
      {"a sliver short of a pixel centre", 1, Rect(0, 0, 10.4f, 10), Rect(10.4f, 0, 10, 10), true},
      {"inside", 1, Rect(0, 0, 100, 100), Rect(40, 40, 2, 2), false},
      {"corner on corner", 1, Rect(0, 0, 10, 10), Rect(10, 10, 10, 10), true},
      {"a far bucket", 1, Rect(90, 90, 5, 5), Rect(91, 91, 2, 2), false},
      {"outside the viewport", 1, Rect(0, 0, 100, 100), Rect(-30, 0, 20, 20), true},
  };
  for (const Case& c : cases) {
    UntouchedPixels pixels = pixelsAtScale(c.scale);
    pixels.expect(pixels.pixelsOf(c.asked));
    pixels.touch(pixels.pixelsOf(c.drawn));
    EXPECT_EQ(pixels.openFills(), c.untouched ? 1u : 0u) << c.name;
    EXPECT_EQ(pixels.takeExpected(), c.untouched) << c.name;
    EXPECT_EQ(pixels.openFills(), 0u) << c.name;
  }
}

TEST(UntouchedPixels, AnUnknownDrawTouchesEverythingUntilTheNextFrame)
{
  UntouchedPixels pixels = pixelsAtScale(1);
  const Box box = pixels.pixelsOf(Rect(10, 10, 10, 10));
  EXPECT_EQ(box.x0, 10);
  EXPECT_EQ(box.x1, 19);
  pixels.expect(box);
  pixels.expect(Box());
  pixels.touchAll();
  EXPECT_EQ(pixels.openFills(), 1u) << "a fill reaching no pixel stays untouched";
  EXPECT_FALSE(pixels.takeExpected());
  EXPECT_TRUE(pixels.takeExpected());
  pixels.expect(box);
  EXPECT_FALSE(pixels.takeExpected()) << "filed after everything was drawn";
  pixels.begin(Rect(0, 0, 100, 100), 0, 0, 100, 100);
  pixels.expect(box);
  EXPECT_TRUE(pixels.takeExpected()) << "a new frame forgets what was drawn";
}

// Fills are asked for in the order they were filed; a draw closes the fills it meets and only
// those, in every bucket it reaches, and a fill asked for is no longer closed or counted.
TEST(UntouchedPixels, ADrawClosesTheFillsItMeetsAndTheyAreAskedForInTurn)
{
  UntouchedPixels pixels = pixelsAtScale(1);
  const Rect fills[] = {Rect(0, 0, 10, 10), Rect(60, 60, 10, 10), Rect(90, 0, 10, 10), Rect(20, 20, 4, 4)};
  for (const Rect& fill : fills) pixels.expect(pixels.pixelsOf(fill));
  EXPECT_EQ(pixels.openFills(), 4u);
  EXPECT_TRUE(pixels.takeExpected()) << "the first, before anything is drawn";
  EXPECT_EQ(pixels.openFills(), 3u);
  pixels.touch(pixels.pixelsOf(Rect(0, 0, 30, 30)));
  EXPECT_EQ(pixels.openFills(), 2u) << "over the first, asked for already, and the fourth";
  // The second reaches four buckets; this meets it in the far one only.
  pixels.touch(pixels.pixelsOf(Rect(66, 66, 10, 10)));
  EXPECT_EQ(pixels.openFills(), 1u);
  pixels.touch(pixels.pixelsOf(Rect(80, 20, 20, 20)));
  EXPECT_EQ(pixels.openFills(), 1u) << "beside the third";
  EXPECT_FALSE(pixels.takeExpected());
  EXPECT_TRUE(pixels.takeExpected());
  EXPECT_FALSE(pixels.takeExpected());
  EXPECT_EQ(pixels.openFills(), 0u);
  EXPECT_FALSE(pixels.takeExpected()) << "past the last fill filed";
}

namespace {

class FlatFillTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(gl.ready());
    black = solidTexture("black", Color4B(0, 0, 0, 255));
    black->setAliasTexParameters();
    red = solidTexture("red", Color4B::RED);
  }
  void TearDown() override
  {
    renderer()->setLeavingOutUntouchedFills(true);
    renderer()->setHidingUnderOpaque(true);
    renderer()->setClearColor(Color4F(0, 0, 0, 1));
    Director::getInstance()->getTextureCache()->removeAllTextures();
  }

  static Renderer* renderer() { return render_test::OffscreenGL::renderer(); }

  static Texture2D* solidTexture(const std::string& key, Color4B color)
  {
    auto* image = test_support::newPixelImage(8, 8, [color](int, int) { return color; });
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    image->release();
    return texture;
  }

  // An 8x8 piece of solid black at (x, y), drawn whole and said to be flat.
  Sprite* fill(float x, float y) const
  {
    Sprite* sprite = Sprite::createWithTexture(black);
    sprite->setBlendFunc(BlendFunc::DISABLE);
    sprite->setFlatColour(Color4B(0, 0, 0, 255));
    sprite->setPosition(x, y);
    return sprite;
  }
  // An 8x8 see-through piece of this colour at (x, y), premultiplied and blended so, said to be flat.
  Sprite* shade(const Color4B& colour, float x, float y) const
  {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 64; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    auto* image = new Image();
    image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 8, 8, 8, true);
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "shade " + std::to_string(colour.r) + " " + std::to_string(colour.a));
    image->release();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setFlatColour(colour);
    sprite->setPosition(x, y);
    return sprite;
  }
  Sprite* redAt(float x, float y) const
  {
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setPosition(x, y);
    return sprite;
  }

  // The frame the queueing makes, every byte of it.
  std::vector<unsigned char> frame(const std::function<void(Renderer*)>& queue, bool leaveOut, bool hide = true)
  {
    renderer()->setLeavingOutUntouchedFills(leaveOut);
    renderer()->setHidingUnderOpaque(hide);
    renderer()->clear();
    queue(renderer());
    renderer()->render();
    std::vector<unsigned char> pixels(64 * 64 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  render_test::OffscreenGL gl{64, 64};
  Texture2D* black = nullptr;
  Texture2D* red = nullptr;
};

void draw(Renderer* renderer, Node* node) { node->visit(renderer, Mat4::IDENTITY, 0); }

}  // namespace

// Each case queues one 8x8 black flat fill at (20, 20) (pixels 16..23) with what lies around it;
// the frame is compared with the one that draws every fill.
TEST_F(FlatFillTest, AFillOverUndrawnPixelsIsLeftOutAndTheFrameIsTheSame)
{
  CustomCommand custom;
  GroupCommand group;
  ui::ScissorClip clip;
  LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
  struct Case {
    const char* name;
    std::function<void(Renderer*)> queue;
    ssize_t leftOut;
  } cases[] = {
      {"alone", [&](Renderer* r) { draw(r, fill(20, 20)); }, 1},
      {"beside a sprite, edge to edge", [&](Renderer* r) { draw(r, redAt(12, 20)); draw(r, fill(20, 20)); }, 1},
      {"over a sprite by one column", [&](Renderer* r) { draw(r, redAt(13, 20)); draw(r, fill(20, 20)); }, 0},
      {"under a sprite drawn after it", [&](Renderer* r) { draw(r, fill(20, 20)); draw(r, redAt(22, 22)); }, 1},
      {"over a colour layer",
       [&](Renderer* r) {
         green->setPosition(18, 18);
         draw(r, green);
         draw(r, fill(20, 20));
       },
       0},
      {"beside a colour layer",
       [&](Renderer* r) {
         green->setPosition(24, 16);
         draw(r, green);
         draw(r, fill(20, 20));
       },
       1},
      {"after a command that may draw anywhere",
       [&](Renderer* r) {
         custom.init(0);
         custom.func = [] {};
         r->addCommand(&custom);
         draw(r, fill(20, 20));
       },
       0},
      {"inside a scissor clip",
       [&](Renderer* r) {
         clip.push(r, 0, Rect(0, 0, 64, 22));
         draw(r, fill(20, 20));
         clip.pop(r, 0);
       },
       1},
      {"inside a group",
       [&](Renderer* r) {
         group.init(0);
         r->addCommand(&group);
         r->pushGroup(group.getRenderQueueID());
         draw(r, fill(20, 20));
         r->popGroup();
       },
       0},
      {"tinted",
       [&](Renderer* r) {
         Sprite* tinted = fill(20, 20);
         tinted->setColor(Color3B(128, 128, 128));
         draw(r, tinted);
       },
       0},
      {"blended",
       [&](Renderer* r) {
         Sprite* blended = fill(20, 20);
         blended->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
         draw(r, blended);
       },
       0},
      {"its frame changed since it was said to be flat",
       [&](Renderer* r) {
         Sprite* changed = fill(20, 20);
         changed->setTextureRect(Rect(0, 0, 4, 4));
         draw(r, changed);
       },
       0},
      {"over a second fill left out", [&](Renderer* r) { draw(r, fill(20, 20)); draw(r, fill(22, 22)); }, 2},
      {"over a fill drawn over a sprite", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, fill(25, 20)); draw(r, fill(32, 20)); }, 0},
      {"queued before the sprite it is drawn over, by global order",
       [&](Renderer* r) {
         Sprite* over = fill(40, 40);
         over->setGlobalZOrder(1);
         draw(r, over);
         draw(r, fill(20, 20));
         draw(r, redAt(40, 40));
       },
       1},
      // The hidden fill is not drawn yet still asked for: the next one is not taken for it.
      {"after a fill hidden under a cover, over a sprite",
       [&](Renderer* r) {
         draw(r, redAt(40, 40));
         draw(r, fill(20, 20));
         draw(r, fill(40, 40));
         Sprite* cover = redAt(20, 20);
         cover->setOpaque(true);
         draw(r, cover);
       },
       0},
      {"a see-through black, blended premultiplied", [&](Renderer* r) { draw(r, shade(Color4B(0, 0, 0, 128), 20, 20)); }, 1},
      {"a see-through black over a sprite",
       [&](Renderer* r) {
         draw(r, redAt(14, 20));
         draw(r, shade(Color4B(0, 0, 0, 64), 20, 20));
       },
       0},
      {"a see-through grey", [&](Renderer* r) { draw(r, shade(Color4B(40, 40, 40, 128), 20, 20)); }, 0},
      {"a see-through black blended without premultiplying",
       [&](Renderer* r) {
         Sprite* plain = shade(Color4B(0, 0, 0, 128), 20, 20);
         plain->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
         draw(r, plain);
       },
       0},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> all = frame(c.queue, false);
    EXPECT_EQ(renderer()->getLeftOutFills(), 0) << c.name;
    const std::vector<unsigned char> some = frame(c.queue, true);
    EXPECT_EQ(renderer()->getLeftOutFills(), c.leftOut) << c.name;
    EXPECT_TRUE(all == some) << c.name << ": the frame changed";
  }
}

// The fill must match the clear colour byte for byte, and the frame must start cleared.
TEST_F(FlatFillTest, OnlyAFillOfTheClearColourOnAClearedFrameIsLeftOut)
{
  const auto queueFill = [&](Renderer* r) { draw(r, fill(20, 20)); };
  renderer()->setClearColor(Color4F(0, 0, 1, 1));
  (void)frame(queueFill, true);
  EXPECT_EQ(renderer()->getLeftOutFills(), 0) << "blue clear colour";
  renderer()->setClearColor(Color4F(0, 0, 0, 0));
  (void)frame(queueFill, true);
  EXPECT_EQ(renderer()->getLeftOutFills(), 0) << "a clear colour of another alpha";
  renderer()->setClearColor(Color4F(0, 0, 0, 1));
  (void)frame(queueFill, true);
  EXPECT_EQ(renderer()->getLeftOutFills(), 1);

  // A second render() without clear() draws over the first frame's pixels.
  draw(renderer(), redAt(20, 20));
  renderer()->render();
  draw(renderer(), fill(20, 20));
  renderer()->render();
  EXPECT_EQ(renderer()->getLeftOutFills(), 0);
  EXPECT_EQ(gl.pixel(20, 20), Color4B(0, 0, 0, 255));
}

// A sprite drawn in part shows, inside the part, exactly the pixels the whole sprite shows there
// (every texel differs, so a shift of one shows), and nothing outside it; flipped too.
TEST_F(FlatFillTest, ADrawnPartShowsThePixelsOfTheWholeSpriteInsideItAndNothingElse)
{
  auto* image = test_support::newPixelImage(16, 16, [](int x, int y) {
    return Color4B(static_cast<GLubyte>(16 * x), static_cast<GLubyte>(16 * y), 200, 255);
  });
  Texture2D* pattern = Director::getInstance()->getTextureCache()->addImage(image, "pattern");
  image->release();
  pattern->setAliasTexParameters();
  struct Case {
    const char* name;
    Rect part;  // in the sprite's content, 16x16
    bool flipped;
  } cases[] = {
      {"right half", Rect(8, 0, 8, 16), false},
      {"top left quarter", Rect(0, 8, 8, 8), false},
      {"bottom half, flipped", Rect(0, 0, 16, 8), true},
      {"reaching past the sprite", Rect(4, -10, 40, 40), false},
  };
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::createWithTexture(pattern);
    sprite->setBlendFunc(BlendFunc::DISABLE);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(10, 12);
    sprite->setScale(2);
    sprite->setFlippedX(c.flipped);
    const auto queue = [&](Renderer* r) { draw(r, sprite); };
    const std::vector<unsigned char> whole = frame(queue, true);
    sprite->setDrawnPart(c.part);
    const std::vector<unsigned char> part = frame(queue, true);
    const Rect shown = Rect(10 + 2 * c.part.getMinX(), 12 + 2 * c.part.getMinY(), 2 * c.part.size.width, 2 * c.part.size.height)
                           .intersection(Rect(10, 12, 32, 32));
    int differ = 0;
    int outside = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const size_t at = static_cast<size_t>(y * 64 + x) * 4;
        const bool inside = shown.containsPoint(Vec2(x + 0.5f, y + 0.5f));
        for (size_t k = 0; k < 4; ++k) {
          const unsigned char expected = inside ? whole[at + k] : (k == 3 ? 255 : 0);
          if (part[at + k] != expected) (inside ? differ : outside) += 1;
        }
      }
    }
    EXPECT_EQ(differ, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
  Sprite* sprite = Sprite::createWithTexture(pattern);
  sprite->setPosition(20, 20);
  sprite->setDrawnPart(Rect(20, 0, 4, 4));
  (void)frame([&](Renderer* r) { draw(r, sprite); }, true);
  EXPECT_EQ(renderer()->getDrawnVertices(), 0) << "a part beside the sprite draws nothing";
  sprite->clearDrawnPart();
  (void)frame([&](Renderer* r) { draw(r, sprite); }, true);
  EXPECT_EQ(renderer()->getDrawnVertices(), 4);
}

// Each case queues an 8x8 red sprite at (20, 20) and, unless it says otherwise, an opaque 16x16
// sprite of a pattern over it at (22, 22) (pixels 14..29) drawn after it; the frame is compared
// with the one that draws everything.
TEST_F(FlatFillTest, WhatLiesWhollyUnderAnOpaqueSpriteDrawnLaterIsNotDrawnAndTheFrameIsTheSame)
{
  auto* image = test_support::newPixelImage(16, 16, [](int x, int y) {
    return Color4B(static_cast<GLubyte>(16 * x), static_cast<GLubyte>(16 * y), 90, 255);
  });
  Texture2D* pattern = Director::getInstance()->getTextureCache()->addImage(image, "opaque pattern");
  image->release();
  pattern->setAliasTexParameters();
  const auto cover = [&](float x, float y) {
    Sprite* sprite = Sprite::createWithTexture(pattern);
    sprite->setOpaque(true);
    sprite->setPosition(x, y);
    return sprite;
  };
  // A 16x16 nine-slice of the pattern at (x, y), said to be opaque; a trimmed frame leaves its
  // outer column out.
  const auto slices = [&](float x, float y, GLubyte opacity, bool trimmed) {
    SpriteFrame* frame = trimmed ? SpriteFrame::createWithTexture(pattern, Rect(0, 0, 15, 16), false, Vec2(-0.5f, 0), Size(16, 16))
                                 : SpriteFrame::createWithTexture(pattern, Rect(0, 0, 16, 16));
    ui::Scale9Sprite* sprite = ui::Scale9Sprite::createWithSpriteFrame(frame);
    sprite->setOpaque(true);
    sprite->setOpacity(opacity);
    sprite->setPosition(x, y);
    return sprite;
  };
  // Covers drawn once, then given another program: another program may not keep the alpha.
  GLProgramState* sprites = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  GLProgramState* alphaTest = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
  Sprite* switched = cover(22, 22);
  Sprite* switchedBack = cover(22, 22);
  switchedBack->setGLProgramState(alphaTest);
  for (Sprite* sprite : {switched, switchedBack}) {
    sprite->retain();
    (void)frame([&](Renderer* r) { draw(r, sprite); }, true);
  }
  switched->setGLProgramState(alphaTest);
  switchedBack->setGLProgramState(sprites);
  GroupCommand group;
  ui::ScissorClip clip;
  // One command of two 8x8 red quads at these x (their left edges), from y 18.
  V3F_C4B_T2F_Quad apart[2];
  QuadCommand twoQuads;
  const auto quadsAt = [&](Renderer* r, float left, float right) {
    const float xs[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
      const float x0 = xs[i], x1 = xs[i] + 8, y0 = 18, y1 = 26;
      apart[i].tl = {Vec3(x0, y1, 0), Color4B::WHITE, Tex2F(0, 0)};
      apart[i].bl = {Vec3(x0, y0, 0), Color4B::WHITE, Tex2F(0, 1)};
      apart[i].tr = {Vec3(x1, y1, 0), Color4B::WHITE, Tex2F(1, 0)};
      apart[i].br = {Vec3(x1, y0, 0), Color4B::WHITE, Tex2F(1, 1)};
    }
    twoQuads.init(0, red->getName(), sprites, BlendFunc::ALPHA_PREMULTIPLIED, apart, 2, Mat4::IDENTITY);
    r->addCommand(&twoQuads);
  };
  struct Case {
    const char* name;
    std::function<void(Renderer*)> queue;
    ssize_t hidden;
  } cases[] = {
      {"under it", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, cover(22, 22)); }, 1},
      {"of another program since it last drew", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, switched); }, 0},
      {"back on the sprite program since it last drew", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, switchedBack); }, 1},
      {"edge on edge with it", [&](Renderer* r) { draw(r, redAt(18, 18)); draw(r, cover(22, 22)); }, 1},
      {"one column out", [&](Renderer* r) { draw(r, redAt(17, 20)); draw(r, cover(22, 22)); }, 0},
      {"drawn after it", [&](Renderer* r) { draw(r, cover(22, 22)); draw(r, redAt(20, 20)); }, 0},
      {"under two in one place: the last hides both before it",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         draw(r, cover(22, 22));
         draw(r, cover(22, 22));
       },
       2},
      {"under two apart: only the one reaching over all of it hides it",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         draw(r, cover(22, 22));
         draw(r, cover(20, 20));
       },
       1},
      {"not said to be opaque",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* plain = cover(22, 22);
         plain->setOpaque(false);
         draw(r, plain);
       },
       0},
      {"faded by one step",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* faded = cover(22, 22);
         faded->setOpacity(254);
         draw(r, faded);
       },
       0},
      {"added on top",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* added = cover(22, 22);
         added->setBlendFunc(BlendFunc::ADDITIVE);
         draw(r, added);
       },
       0},
      {"tinted, still opaque",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* tinted = cover(22, 22);
         tinted->setColor(Color3B(100, 200, 50));
         draw(r, tinted);
       },
       1},
      {"turned",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* turned = cover(22, 22);
         turned->setRotation(10);
         draw(r, turned);
       },
       0},
      {"its frame changed since it was said to be opaque",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         Sprite* changed = cover(22, 22);
         changed->setTextureRect(Rect(0, 0, 16, 16));
         draw(r, changed);
       },
       0},
      {"it is clipped short of what lies under it",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         clip.push(r, 0, Rect(0, 0, 64, 22));
         draw(r, cover(22, 22));
         clip.pop(r, 0);
       },
       0},
      {"it is clipped, what lies under it inside the clip",
       [&](Renderer* r) {
         draw(r, redAt(22, 20));
         clip.push(r, 0, Rect(0, 0, 64, 26));
         draw(r, cover(22, 22));
         clip.pop(r, 0);
       },
       1},
      {"it is inside a group",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         group.init(0);
         r->addCommand(&group);
         r->pushGroup(group.getRenderQueueID());
         draw(r, cover(22, 22));
         r->popGroup();
       },
       0},
      {"what lies under it is inside a group",
       [&](Renderer* r) {
         group.init(0);
         r->addCommand(&group);
         r->pushGroup(group.getRenderQueueID());
         draw(r, redAt(20, 20));
         r->popGroup();
         draw(r, cover(22, 22));
       },
       0},
      {"a flat fill under it", [&](Renderer* r) { draw(r, redAt(40, 40)); draw(r, fill(20, 20)); draw(r, cover(22, 22)); }, 1},
      {"under two side by side, neither over all of it",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         draw(r, cover(12, 22));
         draw(r, cover(28, 22));
       },
       1},
      {"under two side by side with a column between them",
       [&](Renderer* r) {
         draw(r, redAt(20, 20));
         draw(r, cover(11, 22));
         draw(r, cover(28, 22));
       },
       0},
      {"one command of two quads, each under one of two covers with a column between them",
       [&](Renderer* r) {
         quadsAt(r, 6, 24);
         draw(r, cover(11, 22));
         draw(r, cover(28, 22));
       },
       1},
      {"one command of two quads, the second reaching into the column between the covers",
       [&](Renderer* r) {
         quadsAt(r, 6, 16);
         draw(r, cover(11, 22));
         draw(r, cover(28, 22));
       },
       0},
      {"under one and the other drawn before it",
       [&](Renderer* r) {
         draw(r, cover(12, 22));
         draw(r, redAt(20, 20));
         draw(r, cover(28, 22));
       },
       0},
      {"clipped by its own clip to what lies under it",
       [&](Renderer* r) {
         Sprite* large = redAt(20, 20);
         large->setScale(4);
         clip.push(r, 0, Rect(18, 18, 8, 8));
         draw(r, large);
         clip.pop(r, 0);
         draw(r, cover(22, 22));
       },
       1},
      {"clipped by its own clip, reaching past it",
       [&](Renderer* r) {
         Sprite* large = redAt(20, 20);
         large->setScale(4);
         clip.push(r, 0, Rect(10, 18, 16, 8));
         draw(r, large);
         clip.pop(r, 0);
         draw(r, cover(22, 22));
       },
       0},
      {"under a nine-slice said to be opaque", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, slices(22, 22, 255, false)); }, 1},
      {"under a faded nine-slice", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, slices(22, 22, 254, false)); }, 0},
      {"under a nine-slice of a trimmed frame", [&](Renderer* r) { draw(r, redAt(20, 20)); draw(r, slices(22, 22, 255, true)); }, 0},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> all = frame(c.queue, true, false);
    EXPECT_EQ(renderer()->getHiddenUnderOpaque(), 0) << c.name;
    const std::vector<unsigned char> some = frame(c.queue, true, true);
    EXPECT_EQ(renderer()->getHiddenUnderOpaque(), c.hidden) << c.name;
    EXPECT_TRUE(all == some) << c.name << ": the frame changed";
  }
  switched->release();
  switchedBack->release();
}

// A 12x12 sprite of a pattern (every texel differs, so a shifted texture coordinate shows) scaled
// by 2 at (24, 24) (points 12..36), with opaque 32x32 covers drawn after it; the frame is compared
// with the one that draws everything, and the area drawn with what the covers leave of it.
TEST_F(FlatFillTest, AQuadPartlyUnderACoverAcrossItIsDrawnWithoutThatPart)
{
  auto* image = test_support::newPixelImage(12, 12, [](int x, int y) {
    return Color4B(static_cast<GLubyte>(20 * x), static_cast<GLubyte>(20 * y), 150, 255);
  });
  Texture2D* pattern = Director::getInstance()->getTextureCache()->addImage(image, "cut pattern");
  image->release();
  auto* coverImage = test_support::newPixelImage(16, 16, [](int, int) { return Color4B(0, 90, 200, 255); });
  Texture2D* blue = Director::getInstance()->getTextureCache()->addImage(coverImage, "cut cover");
  coverImage->release();
  const auto under = [&](bool flipped, float turned) {
    Sprite* sprite = Sprite::createWithTexture(pattern);
    sprite->setScale(2);
    sprite->setPosition(24, 24);
    sprite->setFlippedX(flipped);
    sprite->setRotation(turned);
    return sprite;
  };
  // A cover whose box starts at (x, y).
  const auto cover = [&](float x, float y) {
    Sprite* sprite = Sprite::createWithTexture(blue);
    sprite->setOpaque(true);
    sprite->setScale(2);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(x, y);
    return sprite;
  };
  struct Case {
    const char* name;
    std::vector<Vec2> coversAt;
    float drawnUnder;  // of the 24x24 under them
    bool flipped = false;
    float turned = 0;
    bool coversFirst = false;
  } cases[] = {
      {"across its top", {Vec2(8, 30)}, 24 * 18},
      {"across its bottom, flipped", {Vec2(8, -12)}, 24 * 16, true},
      {"across its left side", {Vec2(-10, 8)}, 14 * 24},
      {"across its top and its bottom", {Vec2(8, 30), Vec2(8, -12)}, 24 * 10},
      {"over its bottom right corner only", {Vec2(30, 0)}, 24 * 24},
      {"not across its whole width", {Vec2(14, 30)}, 24 * 24},
      {"drawn before it", {Vec2(8, 30)}, 24 * 24, false, 0, true},
      // Turned by 90 degrees its box is the same, but its edges no longer run along the axes.
      {"turned", {Vec2(8, 30)}, 24 * 24, false, 90},
  };
  for (const Case& c : cases) {
    const auto queue = [&](Renderer* r) {
      for (const Vec2& at : c.coversAt) {
        if (c.coversFirst) draw(r, cover(at.x, at.y));
      }
      draw(r, under(c.flipped, c.turned));
      for (const Vec2& at : c.coversAt) {
        if (!c.coversFirst) draw(r, cover(at.x, at.y));
      }
    };
    renderer()->setCoverageCounting(true);
    const std::vector<unsigned char> all = frame(queue, true, false);
    const float allArea = renderer()->getDrawnCoverage();
    const std::vector<unsigned char> some = frame(queue, true, true);
    const float someArea = renderer()->getDrawnCoverage();
    renderer()->setCoverageCounting(false);
    EXPECT_TRUE(all == some) << c.name << ": the frame changed";
    EXPECT_NEAR(allArea - someArea, 24 * 24 - c.drawnUnder, 0.01f) << c.name;
  }
}

// The same sprites drawn frame after frame, something changing between frames: each frame hides
// and cuts what the frame that draws everything shows to lie under the covers, and nothing more. A
// red 8x8 at (20, 20) lies under an opaque 16x16 at (22, 22); a 24x24 quad of a pattern at 12..36
// has an opaque 32x32 across its top from y = 30.
TEST_F(FlatFillTest, WhatIsHiddenOrCutFollowsEveryChangeFromFrameToFrame)
{
  auto* image = test_support::newPixelImage(16, 16, [](int x, int y) {
    return Color4B(static_cast<GLubyte>(16 * x), static_cast<GLubyte>(16 * y), 90, 255);
  });
  Texture2D* pattern = Director::getInstance()->getTextureCache()->addImage(image, "frame to frame pattern");
  image->release();
  const auto opaque = [&](float x, float y, float scale) {
    Sprite* sprite = Sprite::createWithTexture(pattern);
    sprite->setOpaque(true);
    sprite->setScale(scale);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(x, y);
    sprite->retain();
    return sprite;
  };
  Sprite* under = redAt(20, 20);
  under->retain();
  Sprite* cover = opaque(14, 14, 1);
  Sprite* across = opaque(8, 30, 2);
  V3F_C4B_T2F_Quad quad;
  const auto corner = [](V3F_C4B_T2F& v, float x, float y, float u, float w) {
    v.vertices = Vec3(x, y, 0);
    v.colors = Color4B::WHITE;
    v.texCoords = Tex2F(u, w);
  };
  corner(quad.tl, 12, 36, 0, 0);
  corner(quad.bl, 12, 12, 0, 1);
  corner(quad.tr, 36, 36, 1, 0);
  corner(quad.br, 36, 12, 1, 1);
  QuadCommand cut;
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  ui::ScissorClip clip;
  bool clipped = false;
  const auto queue = [&](Renderer* r) {
    draw(r, under);
    cut.init(0, pattern->getName(), state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY);
    r->addCommand(&cut);
    if (clipped) clip.push(r, 0, Rect(0, 0, 64, 22));
    draw(r, cover);
    if (clipped) clip.pop(r, 0);
    draw(r, across);
  };
  // The area not drawn: the red square when hidden, else the part a cover cuts from it, and the
  // top of the pattern above y = 30 while its quad may be cut.
  const float redHidden = 8 * 8;
  const float cutAway = 24 * 6;
  struct Step {
    const char* name;
    std::function<void()> change;
    ssize_t hidden;
    float spared;
  } steps[] = {
      {"first", [] {}, 1, redHidden + cutAway},
      {"nothing changed", [] {}, 1, redHidden + cutAway},
      // Then the cover runs from x = 17 across the red's whole height: all but its first column is cut.
      {"the cover moved off the red's left column", [&] { cover->setPositionX(17); }, 0, 7 * 8 + cutAway},
      {"moved back", [&] { cover->setPositionX(14); }, 1, redHidden + cutAway},
      // 8..32 square: the cover across the top cuts it above y = 30.
      {"the red grown past the cover", [&] { under->setScale(3); }, 0, 24 * 2 + cutAway},
      {"shrunk again", [&] { under->setScale(1); }, 1, redHidden + cutAway},
      // Clipped to y < 22 the cover cuts the red's rows 16..22.
      {"the cover clipped short of it", [&] { clipped = true; }, 0, 8 * 6 + cutAway},
      {"the clip gone", [&] { clipped = false; }, 1, redHidden + cutAway},
      {"a corner of the pattern's quad tinted", [&] { quad.tl.colors = Color4B(200, 40, 40, 255); }, 1, redHidden},
      {"its colour one again", [&] { quad.tl.colors = Color4B::WHITE; }, 1, redHidden + cutAway},
      {"the pattern's quad lowered by 2",
       [&] {
         for (auto* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) v->vertices.y -= 2;
       },
       1, redHidden + 24 * 4},
      {"the cover across moved short of its width", [&] { across->setPositionX(14); }, 1, redHidden},
  };
  renderer()->setCoverageCounting(true);
  for (const Step& step : steps) {
    step.change();
    const std::vector<unsigned char> all = frame(queue, true, false);
    const float allArea = renderer()->getDrawnCoverage();
    const std::vector<unsigned char> some = frame(queue, true, true);
    EXPECT_EQ(renderer()->getHiddenUnderOpaque(), step.hidden) << step.name;
    EXPECT_TRUE(all == some) << step.name << ": the frame changed";
    EXPECT_NEAR(allArea - renderer()->getDrawnCoverage(), step.spared, 0.01f) << step.name;
  }
  renderer()->setCoverageCounting(false);
  for (Sprite* sprite : {under, cover, across}) sprite->release();
}

/*
 * Checks how a Sprite turns a frame, a file or a texture into a content size, quad corners,
 * texture coordinates and vertex colours. Most checks read the quad straight after a setter,
 * without drawing anything. Frames are found by name in the shared SpriteFrameCache, so a sheet
 * has to be loaded before a sprite can show one of its frames. Other tests cover the fallback for
 * unknown names, the init path that subclasses override, and batch nodes.
 */
#include "RenderTestSupport.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

class SpriteTest : public render_test::SpriteSheetTest {
 protected:
  // Gives null for a name that is not cached; it does not apply the fallback.
  static SpriteFrame* frame(const char* name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }
};

// Two opposite corners suffice for an upright rectangle. Flipping swaps texture coordinates and
// leaves bl at the lower left, so width and height stay positive.
Rect quadBounds(const V3F_C4B_T2F_Quad& quad)
{
  return Rect(quad.bl.vertices.x, quad.bl.vertices.y, quad.tr.vertices.x - quad.bl.vertices.x,
              quad.tr.vertices.y - quad.bl.vertices.y);
}

}  // namespace

// sheet2 supplies this frame and sheet3 does not, which is what separates the next two tests.
constexpr char kFallbackName[] = "icon_0000_fork.png";

TEST_F(SpriteTest, MissingFrameNamesFallBackToTheApplicationsFallbackFrame)
{
  // Only a name is stored here, so it may be set before the sheet that supplies the frame is
  // loaded.
  SpriteFrameCache::getInstance()->setFallbackFrameName(kFallbackName);
  loadSheet("sheet2.plist");
  LogCapture logs;
  Sprite* sprite = Sprite::createWithSpriteFrameName("no_such_frame.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(logs.contains("no_such_frame.png"));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame(kFallbackName)));

  sprite->setSpriteFrame("another_missing.png");
  EXPECT_TRUE(sprite->isFrameDisplayed(frame(kFallbackName)));
  // A name that exists must still win over the fallback.
  Sprite* real = Sprite::createWithSpriteFrameName("plain.png");
  ASSERT_NE(real, nullptr);
  EXPECT_TRUE(real->isFrameDisplayed(frame("plain.png")));
}

// Before any sheet is loaded, or when the fallback's own sheet is missing, the engine's frame shows.
TEST_F(SpriteTest, WithoutTheFallbacksSheetTheEnginesOwnFrameShows)
{
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  cache->setFallbackFrameName(kFallbackName);
  for (const char* sheet : {"", "sheet3.plist"}) {
    SCOPED_TRACE(sheet);
    if (*sheet) {
      loadSheet(sheet);
    }
    Sprite* sprite = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(sprite, nullptr);
    // Asks the cache directly for the substitute, so the sprite can be compared with it without
    // knowing the engine frame's name.
    SpriteFrame* own = cache->getSpriteFrameOrFallback("no_such_frame.png");
    ASSERT_NE(own, nullptr);
    // Holds in both rounds, which shows that the frame on display is not the application's.
    EXPECT_EQ(frame(kFallbackName), nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(own));
    EXPECT_GT(sprite->getContentSize().width, 0.0f);
    sprite->setSpriteFrame("another_missing.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(own));
  }
}

// Content size is the untrimmed size; the trimmed rect sits at the offset from its centre.
TEST_F(SpriteTest, TrimmedFramesArePlacedByTheirOffset)
{
  loadSheet("sheet2.plist");
  Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // (20 - 8) / 2 + 2 = 8 and (20 - 12) / 2 - 1 = 3.
  EXPECT_EQ(quadBounds(sprite->getQuad()), Rect(8, 3, 8, 12));

  sprite->setFlippedX(true);
  // Mirroring negates the horizontal offset: (20 - 8) / 2 - 2 = 4. The vertical place stays 3.
  EXPECT_EQ(quadBounds(sprite->getQuad()), Rect(4, 3, 8, 12));
  // The left edge now takes the rect's right side, 16 + 8 = 24, and the right edge takes 16.
  EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoords.u, 24.0f / 64);
  EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoords.u, 16.0f / 64);
}

// Stored turned clockwise: the sprite's bottom-left corner is the rect's top-left in the atlas.
TEST_F(SpriteTest, RotatedFramesMapCornersAcrossTheTurn)
{
  loadSheet("sheet2.plist");
  Sprite* sprite = Sprite::createWithSpriteFrameName("rotated.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(10, 20));
  EXPECT_EQ(quadBounds(sprite->getQuad()), Rect(0, 0, 10, 20));
  // A copy taken before any flip, so the checks below compare against the unflipped corners.
  const V3F_C4B_T2F_Quad quad = sprite->getQuad();
  // The 10x20 frame lies on its side in the 64x32 atlas, 20 wide and 10 high, so u runs from 32 to
  // 52 and v from 0 to 10.
  const float left = 32.0f / 64, right = 52.0f / 64, top = 0.0f, bottom = 10.0f / 32;
  EXPECT_EQ(quad.bl.texCoords, Tex2F(left, top));
  // Going right along the sprite means going down the atlas, and going up the sprite means going
  // right in it.
  EXPECT_EQ(quad.br.texCoords, Tex2F(left, bottom));
  EXPECT_EQ(quad.tl.texCoords, Tex2F(right, top));
  EXPECT_EQ(quad.tr.texCoords, Tex2F(right, bottom));

  // Flipped, each corner takes the texel of the corner it is mirrored from.
  sprite->setFlippedX(true);
  // A horizontal flip swaps left and right corners of the sprite, which in the atlas changes v,
  // not u, because of the turn.
  EXPECT_EQ(sprite->getQuad().bl.texCoords, quad.br.texCoords);
  EXPECT_EQ(sprite->getQuad().tl.texCoords, quad.tr.texCoords);
  sprite->setFlippedY(true);
  // Both flips together make a half turn, so each corner takes the coordinates of the one
  // diagonally opposite.
  EXPECT_EQ(sprite->getQuad().bl.texCoords, quad.tr.texCoords);
  EXPECT_EQ(sprite->getQuad().tr.texCoords, quad.bl.texCoords);
}

TEST_F(SpriteTest, OpacityScalesColoursOnlyForPremultipliedTextures)
{
  auto* opaque = new Image();
  ASSERT_TRUE(opaque->initWithImageFile(render_test::writeSolidPng("rgb_source.png", 4, 4, Color4B::WHITE)));
  // JPEG has no alpha channel, so this file gives a texture that is not premultiplied.
  ASSERT_TRUE(opaque->saveToFile(render_test::dataDir() + "opaque.jpg"));
  opaque->release();

  // With opacity 128, premultiplied colours are scaled: 200 * 128 / 255 gives 100 and 100 * 128 /
  // 255 gives 50. Otherwise the colour stays 200, 100 and only alpha changes.
  struct Case {
    const char* file;
    bool premultiplied;
    Color4B expected;
  } cases[] = {
      {"atlas.png", true, Color4B(100, 50, 0, 128)},
      {"opaque.jpg", false, Color4B(200, 100, 0, 128)},
  };
  for (const Case& c : cases) {
    Sprite* sprite = Sprite::create(c.file);
    ASSERT_NE(sprite, nullptr) << c.file;
    EXPECT_EQ(sprite->getTexture()->hasPremultipliedAlpha(), c.premultiplied) << c.file;
    // The blend function has to match the texture, or alpha would be applied twice or not at all.
    EXPECT_EQ(sprite->getBlendFunc(),
              c.premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED)
        << c.file;
    sprite->setColor(Color3B(200, 100, 0));
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getQuad().tl.colors, c.expected) << c.file;
    EXPECT_EQ(sprite->getQuad().br.colors, c.expected) << c.file;
  }
}

TEST_F(SpriteTest, CreationFromFilesAndTextures)
{
  Sprite* whole = Sprite::create("atlas.png");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getContentSize(), Size(64, 32));
  Sprite* part = Sprite::create("atlas.png", Rect(8, 8, 4, 2));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getTexture(), whole->getTexture());
  EXPECT_EQ(part->getContentSize(), Size(4, 2));
  EXPECT_FLOAT_EQ(part->getQuad().tl.texCoords.u, 8.0f / 64);
  // The rect's y counts from the top of the picture, so the top edge is at 8 of 32.
  EXPECT_FLOAT_EQ(part->getQuad().tl.texCoords.v, 8.0f / 32);

  // No texture: the white one, as a rectangle of any size.
  Sprite* blank = Sprite::create();
  ASSERT_NE(blank, nullptr);
  ASSERT_NE(blank->getTexture(), nullptr);
  // The rectangle sets the size by itself; it is not tied to the size of the white texture.
  blank->setTextureRect(Rect(0, 0, 30, 10));
  EXPECT_EQ(blank->getContentSize(), Size(30, 10));

  LogCapture logs;
  EXPECT_EQ(Sprite::create("missing.png"), nullptr);
  EXPECT_TRUE(logs.contains("missing.png"));
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

namespace {

// Game sprites override the three-argument initWithTexture; every creation path must reach it.
class CountingSprite : public Sprite {
 public:
  using Sprite::initWithTexture;
  // The using declaration above keeps the other overloads visible. Without it this override would
  // hide the one-argument form that the test below calls.
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) override
  {
    ++calls;
    return Sprite::initWithTexture(texture, rect, rotated);
  }
  int calls = 0;
};

}  // namespace

TEST_F(SpriteTest, SubclassInitWithTextureIsUsedByEveryInit)
{
  loadSheet("sheet2.plist");
  std::vector<CountingSprite*> sprites;
  for (int i = 0; i < 4; ++i) {
    // Built with new because Sprite's create functions would make plain sprites. Each holds one
    // reference, released in the loop below.
    sprites.push_back(new CountingSprite());
  }
  EXPECT_TRUE(sprites[0]->init());
  EXPECT_TRUE(sprites[1]->initWithFile("atlas.png"));
  EXPECT_TRUE(sprites[2]->initWithSpriteFrameName("plain.png"));
  EXPECT_TRUE(sprites[3]->initWithTexture(Director::getInstance()->getTextureCache()->addImage("atlas.png")));
  for (CountingSprite* sprite : sprites) {
    // Zero would mean that an init path bypasses the override, and two that it runs the set-up
    // twice.
    EXPECT_EQ(sprite->calls, 1);
    sprite->release();
  }
}

TEST_F(SpriteTest, BatchNodeLogsChildrenOfAnotherTexture)
{
  render_test::writeSolidPng("other.png", 2, 2, Color4B::RED);
  SpriteBatchNode* batch = SpriteBatchNode::create("atlas.png");
  ASSERT_NE(batch, nullptr);
  Sprite* same = Sprite::createWithTexture(batch->getTexture());
  Sprite* other = Sprite::create("other.png");
  {
    // This scope ends the first capture, so the quiet add and the logged one are judged
    // separately.
    LogCapture logs;
    batch->addChild(same);
    EXPECT_TRUE(logs.lines.empty());
  }
  LogCapture logs;
  batch->addChild(other, 1, 7);
  EXPECT_TRUE(logs.contains("texture"));
  // The mismatch is reported but the child is still added.
  EXPECT_EQ(batch->getChildrenCount(), 2);
}

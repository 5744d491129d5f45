// Queueing a frame's sprites asks the heap nothing once the renderer's queues have grown: the
// draw checks (flat fill, opaque, the plain program) look their program up without a string.
#include "RenderTestSupport.h"

#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/sprite/Sprite.h"

#include "../support/HeapCounter.h"

namespace {

using namespace cocos2d;

TEST(DrawAllocations, TheNamedProgramIsFoundWithoutAHeapBlock)
{
  render_test::OffscreenGL gl{32, 32};
  ASSERT_TRUE(gl.ready());
  // Fetched before the count starts, so creating the cache is not measured.
  GLProgramCache* cache = GLProgramCache::getInstance();
  const long before = test_support::heapBlocksTaken();
  const GLProgram* plain = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  EXPECT_EQ(test_support::heapBlocksTaken() - before, 0);
  ASSERT_NE(plain, nullptr);
  // Building a std::string may take a heap block, so this lookup comes after the measurement; both
  // forms of the name must give the same program.
  EXPECT_EQ(cache->getGLProgram(std::string(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP)), plain);
  EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);
}

TEST(DrawAllocations, QueueingFlatOpaqueAndPlainSpritesTakesNoHeapBlock)
{
  render_test::OffscreenGL gl{64, 64};
  ASSERT_TRUE(gl.ready());
  auto* image = test_support::newPixelImage(8, 8, [](int, int) { return Color4B(0, 0, 0, 255); });
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "draw_allocations_black");
  // Drops the creator's reference; the texture stays in the cache until it is removed at the end.
  image->release();
  texture->setAliasTexParameters();
  Node* root = Node::create();
  for (int i = 0; i < 30; ++i) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    // Cells of 8x8 in rows of eight, so no sprite overlaps another: the last, i = 29, sits at (44,
    // 28), inside the view.
    sprite->setPosition(4.0f + float(i % 8) * 8, 4.0f + float(i / 8) * 8);
    // Ten sprites of each kind: flat, opaque and, for remainder 2, plain.
    if (i % 3 == 0) {
      sprite->setBlendFunc(BlendFunc::DISABLE);
      sprite->setFlatColour(Color4B(0, 0, 0, 255));
    } else if (i % 3 == 1) {
      sprite->setOpaque(true);
    }
    root->addChild(sprite);
  }
  Renderer* renderer = render_test::OffscreenGL::renderer();
  auto queueFrame = [&] {
    renderer->clear();
    root->visit(renderer, Mat4::IDENTITY, 0);
  };
  queueFrame();  // the queues grow once
  // Draws the first frame before the second is queued, so the measured frame reuses the grown
  // queues instead of adding to them.
  renderer->render();
  const long before = test_support::heapBlocksTaken();
  queueFrame();
  // Stored before render() so that only blocks taken by queueing count, not those drawing may
  // take.
  const long queued = test_support::heapBlocksTaken() - before;
  renderer->render();
  EXPECT_EQ(queued, 0);
  Director::getInstance()->getTextureCache()->removeTexture(texture);
}

}  // namespace

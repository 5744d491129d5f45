/*
 * Runs a sprite through a custom fragment shader whose matrix uniform turns colours grey, next to
 * an unfiltered sprite for comparison. The program joins a stock vertex shader with the fragment
 * source, and a program state carries the matrix to the sprite.
 */
#include "EffectsTestSupport.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Shaders.h"

using namespace cocos2d;

namespace {

// A colour matrix applied to each texel, as the game's own filter sprites do.
const char* kColorMatrixFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform mat4 fiterMat;
void main()
{
  vec4 value = texture2D(CC_Texture0, v_texCoord);
  gl_FragColor = fiterMat * value * v_fragmentColor;
}
)";

class ShaderTest : public effects_test::EffectsTest {};

TEST_F(ShaderTest, AGameFragmentShaderWithAColourMatrixTurnsASpriteGrey)
{
  GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_noMVP_vert, kColorMatrixFrag);
  ASSERT_NE(program, nullptr);
  GLProgramState* state = GLProgramState::create(program);
  Mat4 grey;  // column-major: every colour row takes the luminance weights
  for (int row = 0; row < 3; ++row) {
    // An element sits at column x 4 + row, so m[0..2] hold the weight of red for the three output
    // channels.
    grey.m[0 + row] = 0.3f;
    grey.m[4 + row] = 0.59f;
    grey.m[8 + row] = 0.11f;
  }
  grey.m[3] = grey.m[7] = grey.m[11] = 0.0f;
  grey.m[15] = 1.0f;
  state->setUniformMat4("fiterMat", grey);

  Sprite* plain = square(Color4B::RED, 16, 32, 16);
  Sprite* filtered = square(Color4B::RED, 48, 32, 16);
  filtered->setGLProgramState(state);
  Node* root = Node::create();
  root->addChild(plain);
  root->addChild(filtered);
  show(root);
  EXPECT_EQ(rgbAt(16, 32), Color3B::RED);
  const Color3B c = rgbAt(48, 32);
  // Pure red gives 0.3 x 255 = 76.5 in each channel.
  EXPECT_NEAR(c.r, 77, 2);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
}

}  // namespace

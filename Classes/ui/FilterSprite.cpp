/*
 * Draws a sprite through a shader that multiplies each pixel's colour by a 4x4 matrix. The
 * factories end in initWithTexture, which gives the sprite its own state of the shared program.
 * draw then copies the sprite's matrix into that state before the normal sprite drawing goes on.
 */
#include "ui/FilterSprite.h"

#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/Shaders.h"

USING_NS_CC;

namespace {

const char* const kFilterProgramKey = "FilterSprite";

// The sprite's tint and opacity are applied before the matrix. The uniform's name must match the
// string used in draw.
const char* const kFilterFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform mat4 fiterMat;
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
void main()
{
  gl_FragColor = fiterMat * (v_fragmentColor * texture2D(u_texture, v_texCoord));
}
)";

}  // namespace

GLProgram* FilterSprite::getFilterProgram()
{
  GLProgramCache* cache = GLProgramCache::getInstance();
  GLProgram* program = cache->getGLProgram(kFilterProgramKey);
  if (!program) {
    // The renderer hands the quads over already transformed, as for every sprite.
    program = GLProgram::createWithByteArrays(ccPositionTextureColor_noMVP_vert, kFilterFragmentShader);
    // Only a program that was built is cached; after a failure the next call tries again.
    if (program) {
      cache->addGLProgram(program, kFilterProgramKey);
    }
  }
  return program;
}

FilterSprite* FilterSprite::create()
{
  return autoreleaseIfInit(new (std::nothrow) FilterSprite(), [](FilterSprite* s) { return s->init(); });
}

FilterSprite* FilterSprite::create(const std::string& fileName)
{
  return autoreleaseIfInit(new (std::nothrow) FilterSprite(),
                           [&](FilterSprite* s) { return s->initWithFile(fileName); });
}

FilterSprite* FilterSprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
  if (!spriteFrame) {
    return nullptr;
  }
  return autoreleaseIfInit(new (std::nothrow) FilterSprite(),
                           [&](FilterSprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

FilterSprite* FilterSprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
  // A null frame is turned into a null sprite by createWithSpriteFrame.
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(spriteFrameName));
}

FilterSprite::Matrix FilterSprite::identityMatrix()
{
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes a grey of 0.3.
FilterSprite::Matrix FilterSprite::greyMatrix()
{
  // Column j holds the weights of input channel j in the red, green, blue and alpha outputs.
  return {0.3f, 0.3f, 0.3f, 0, 0.59f, 0.59f, 0.59f, 0, 0.11f, 0.11f, 0.11f, 0, 0, 0, 0, 1};
}

bool FilterSprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
  // The base goes first because it installs the standard sprite program, which would otherwise
  // replace the filter.
  const bool done = Sprite::initWithTexture(texture, rect, rotated);
  if (done) {
    // A state of its own: its matrix is this sprite's alone.
    setGLProgramState(GLProgramState::create(getFilterProgram()));
  }
  return done;
}

void FilterSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  if (GLProgramState* state = getGLProgramState()) {
    // Set at each draw, so a matrix given to setFilterMat shows at the next one without further
    // calls.
    state->setUniformMat4("fiterMat", Mat4(_filterMat.data()));
  }
  Sprite::draw(renderer, transform, flags);
}

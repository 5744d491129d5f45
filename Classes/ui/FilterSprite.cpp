#include "ui/FilterSprite.h"

USING_NS_CC;

namespace {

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

GLProgram* FilterSprite::filterProgram()
{
  static GLProgram* program = nullptr;
  if (!program) {
    program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, kFilterFragmentShader);
    CC_SAFE_RETAIN(program);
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
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(spriteFrameName));
}

FilterSprite::Matrix FilterSprite::identityMatrix()
{
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

FilterSprite::Matrix FilterSprite::greyMatrix()
{
  // Column j holds the weights of input channel j in the red, green, blue and alpha outputs.
  return {0.3f, 0.3f, 0.3f, 0, 0.59f, 0.59f, 0.59f, 0, 0.11f, 0.11f, 0.11f, 0, 0, 0, 0, 1};
}

bool FilterSprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
  const bool done = Sprite::initWithTexture(texture, rect, rotated);
  if (done) {
    setGLProgramState(GLProgramState::getOrCreateWithGLProgram(filterProgram()));
  }
  return done;
}

void FilterSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  _customCommand.init(_globalZOrder);
  _customCommand.func = [this, transform, flags] { onDraw(transform, flags); };
  renderer->addCommand(&_customCommand);
}

void FilterSprite::onDraw(const Mat4& transform, uint32_t /*flags*/)
{
  GLProgramState* state = getGLProgramState();
  Texture2D* texture = getTexture();
  if (!state || !texture) {
    return;
  }
  state->setUniformMat4("fiterMat", Mat4(_filterMat.data()));
  state->apply(transform);
  const BlendFunc& blend = getBlendFunc();
  GL::blendFunc(blend.src, blend.dst);
  GL::bindTexture2D(texture->getName());
  GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);

  // Client-side arrays: no vertex buffer may be bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const V3F_C4B_T2F_Quad quad = getQuad();
  const auto* base = reinterpret_cast<const char*>(&quad);
  const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V3F_C4B_T2F, vertices));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        base + offsetof(V3F_C4B_T2F, colors));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        base + offsetof(V3F_C4B_T2F, texCoords));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  Renderer* renderer = Director::getInstance()->getRenderer();
  renderer->addDrawnBatches(1);
  renderer->addDrawnVertices(4);
}

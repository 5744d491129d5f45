/*
 * Draws a flat rectangle as a strip of four corners. Colour changes reach the corner colours
 * through updateColor and size changes reach the local corners through setContentSize. draw moves
 * the corners to world space and queues the member command, whose callback onDraw makes the GL
 * calls later. The command and its arrays belong to the layer, so the layer has to live until the
 * renderer has run them.
 */
#include "cocos2d/scene/LayerColor.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/Renderer.h"

NS_CC_BEGIN

LayerColor::LayerColor() : _blendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED)
{
  // _drawTransform is read when the command runs, not when the callback is bound, so it holds what
  // the latest draw stored.
  _customCommand.func = [this]() { onDraw(_drawTransform); };
}

LayerColor* LayerColor::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LayerColor(), [](LayerColor* object) { return object->init(); });
}

LayerColor* LayerColor::create(const Color4B& color)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LayerColor(), [&](LayerColor* object) { return object->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LayerColor(), [&](LayerColor* object) { return object->initWithColor(color, width, height); });
}

bool LayerColor::init()
{
  // With alpha 0 and the default blending, draw queues nothing until an opacity is set.
  return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
  const Size size = Director::getInstance()->getWinSize();
  return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
  // This calls the overridden setContentSize with the window size; the requested size replaces it
  // below.
  if (!Layer::init()) {
    return false;
  }
  _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
  _displayedOpacity = _realOpacity = color.a;
  // Reads the displayed colour and opacity, so it has to follow both assignments.
  updateColor();
  // Forces the vertices to follow even when the window size already matches.
  _contentSize = Size::ZERO;
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::changeWidth(float width)
{
  setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height)
{
  setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
  setContentSize(Size(width, height));
}

// The corners start at (0, 0) in the node's own space; position, anchor, scale and rotation come
// in only through the transform given to draw.
void LayerColor::setContentSize(const Size& size)
{
  // Triangle strip order: bottom left, bottom right, top left, top right.
  _squareVertices[0] = Vec2(0, 0);
  _squareVertices[1] = Vec2(size.width, 0);
  _squareVertices[2] = Vec2(0, size.height);
  _squareVertices[3] = Vec2(size.width, size.height);
  Layer::setContentSize(size);
}

// The strip takes one colour per corner, hence four equal copies. Bytes become 0..1, so 128 gives
// about 0.502, and alpha is not multiplied into the colour.
void LayerColor::updateColor()
{
  const Color4F color(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                      _displayedOpacity / 255.0f);
  for (Color4F& corner : _squareColors) {
    corner = color;
  }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  // Wholly clear (alpha blending of alpha 0) or off screen, it changes no pixel.
  const bool clear = _displayedOpacity == 0 && _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED;
  if (clear || !renderer->checkVisibility(transform, _contentSize)) {
    return;
  }
  // Chosen at the first draw that gets this far; a program state set earlier by the caller is
  // kept.
  if (!_glProgramState) {
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    if (!_glProgramState) {
      return;
    }
  }
  // The shader applies only the projection: the corners go to world space here.
  for (int i = 0; i < 4; ++i) {
    // The matrix is stored by columns. With scale 2 and translation (10, 20), the corner (100, 50)
    // lands on (210, 120).
    const Vec2& p = _squareVertices[i];
    _noMVPVertices[i] = Vec3(transform.m[0] * p.x + transform.m[4] * p.y + transform.m[12],
                             transform.m[1] * p.x + transform.m[5] * p.y + transform.m[13],
                             transform.m[2] * p.x + transform.m[6] * p.y + transform.m[14]);
  }
  _drawTransform = transform;
  renderer->countCoverage(_noMVPVertices, _blendFunc != BlendFunc::DISABLE);
  _customCommand.init(_globalZOrder, transform, flags);
  // Starts as a point on the first corner; an empty box at the origin would stretch the result to
  // (0, 0). For a rotated layer the box is larger than the layer.
  Rect box(_noMVPVertices[0].x, _noMVPVertices[0].y, 0, 0);
  for (const Vec3& corner : _noMVPVertices) {
    box = box.unionWithRect(Rect(corner.x, corner.y, 0, 0));
  }
  _customCommand.setPaintsInside(box);
  renderer->addCommand(&_customCommand);
}

void LayerColor::onDraw(const Mat4& transform)
{
  GLProgram* program = getGLProgram();
  // The corners are already in world space, so the transform set on the program must not move them
  // a second time.
  program->use();
  program->setUniformsForBuiltins(transform);
  GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_COLOR);
  // Client-side arrays: no vertex buffer may be bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, _noMVPVertices);
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
  GL::blendFunc(_blendFunc.src, _blendFunc.dst);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // The GL call is made here directly, so its batch and vertices are reported by hand.
  Director::getInstance()->getRenderer()->addDrawnBatches(1);
  Director::getInstance()->getRenderer()->addDrawnVertices(4);
}

std::string LayerColor::getDescription() const
{
  return "<LayerColor | Tag = " + std::to_string(_tag) + ">";
}

NS_CC_END

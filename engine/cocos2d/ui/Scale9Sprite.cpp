/*
 * Draws a sprite frame cut into nine parts, so that it can be stretched while its corners keep
 * their size as long as they fit. The creators that take a file, a name or a frame end in
 * initWithSpriteFrame(), which hands the frame to setSpriteFrame(). There updateInsets() turns the
 * cap rectangle into four insets, and updateSlices() builds vertices and indices from insets, trim
 * and content size, so a change to one of these has to be followed by updateSlices(). draw()
 * submits the finished arrays, and texCoordsAt() reads the same vertices back.
 */
#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

NS_CC_BEGIN

namespace ui {

namespace {

SpriteFrame* frameOrFallback(const std::string& name)
{
  return SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(name);
}

// The sizes of the two fixed ends of an axis that is `length` long: shrunk in proportion when
// they do not fit.
std::pair<float, float> fittedEnds(float low, float high, float length)
{
  const float ends = low + high;
  // The second test also keeps the division below from a zero sum. Ends of 30 and 30 on a length
  // of 40 are scaled by 2/3 to 20 and 20, which leaves nothing for the middle.
  if (ends <= length || ends <= 0.0f) {
    return {low, high};
  }
  const float scale = length / ends;
  return {low * scale, high * scale};
}

}  // namespace

// Without a frame there are no slices, so the node draws nothing until setSpriteFrame() is called.
Scale9Sprite* Scale9Sprite::create()
{
  return autoreleaseIfInit(new (std::nothrow) Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
  return autoreleaseIfInit(new (std::nothrow) Scale9Sprite(),
                           [&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

// The rectangle in front is the cap insets; in create(file, rect) it picks a part of the texture.
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file)
{
  return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect)
{
  return create(file, rect, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file)
{
  return create(file, Rect::ZERO, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
  return createWithSpriteFrame(spriteFrame, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
  return autoreleaseIfInit(new (std::nothrow) Scale9Sprite(),
                           [&](Scale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
  return createWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
  return autoreleaseIfInit(new (std::nothrow) Scale9Sprite(),
                           [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

Scale9Sprite::~Scale9Sprite()
{
  // Balances the retain in setSpriteFrame().
  CC_SAFE_RELEASE(_spriteFrame);
}

bool Scale9Sprite::init()
{
  if (!Node::init()) {
    return false;
  }
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  // drawsOpaque() compares against this same program, so the two have to change together.
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
{
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
  if (!texture) {
    log("Scale9Sprite: cannot load '%s'", file.c_str());
    return false;
  }
  // A zero rect stands for the whole texture.
  const Rect frameRect = rect.equals(Rect::ZERO) ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
  return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, frameRect), capInsets);
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file)
{
  return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect)
{
  return initWithFile(file, rect, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const std::string& file)
{
  return initWithFile(file, Rect::ZERO, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
  // Tested before init(), so a frame without a texture fails before the node is set up.
  if (!spriteFrame || !spriteFrame->getTexture()) {
    log("Scale9Sprite: no sprite frame to show");
    return false;
  }
  if (!init()) {
    return false;
  }
  // Comes after init(), because it sets the node's size and builds the slices.
  setSpriteFrame(spriteFrame, capInsets);
  return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
  return initWithSpriteFrame(spriteFrame, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets)
{
  SpriteFrame* frame = frameOrFallback(spriteFrameName);
  if (!frame) {
    log("Scale9Sprite: no frame '%s' nor its fallback", spriteFrameName.c_str());
    return false;
  }
  return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
  return initWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets)
{
  if (!spriteFrame) {
    log("Scale9Sprite: setSpriteFrame without a frame; ignored");
    return;
  }
  // Only the first frame gives the node its size; a later one is stretched to the size the node
  // already has.
  const bool hadFrame = _spriteFrame != nullptr;
  // Retained before the old frame is released, so that passing the current frame again cannot free
  // it.
  spriteFrame->retain();
  CC_SAFE_RELEASE(_spriteFrame);
  _spriteFrame = spriteFrame;
  // Opacity is a property of the previous image and must not carry over to the new one.
  _isOpaque = false;
  Texture2D* texture = _spriteFrame->getTexture();
  _blendFunc =
      texture && texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  _capInsets = capInsets;
  // The insets depend on the new frame's original size and the slices on the insets, hence this
  // order.
  updateInsets();
  if (!hadFrame) {
    // Goes to the base method, since the slices are built once below anyway.
    Node::setContentSize(getOriginalSize());
  }
  updateSlices();
}

Size Scale9Sprite::getOriginalSize() const
{
  return _spriteFrame ? _spriteFrame->getOriginalSize() : Size::ZERO;
}

void Scale9Sprite::setContentSize(const Size& size)
{
  Node::setContentSize(size);
  updateSlices();
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
  _capInsets = capInsets;
  updateInsets();
  updateSlices();
}

// Derives the four insets from _capInsets, whose y is measured from the top of the frame. A frame
// of 90 x 60 with caps (20, 10, 40, 30) gives left 20, top 10, right 90 - 20 - 40 = 30 and bottom
// 60 - 10 - 30 = 20.
void Scale9Sprite::updateInsets()
{
  const Size original = getOriginalSize();
  // A zero rectangle means no caps were given, and the frame is cut into equal thirds: 30 and 20
  // for a frame of 90 x 60.
  if (_capInsets.equals(Rect::ZERO)) {
    _insetLeft = _insetRight = original.width / 3;
    _insetTop = _insetBottom = original.height / 3;
    return;
  }
  // Keep the centre inside the frame.
  const float left = std::clamp(_capInsets.origin.x, 0.0f, original.width);
  const float top = std::clamp(_capInsets.origin.y, 0.0f, original.height);
  _insetLeft = left;
  _insetTop = top;
  // Clamped to what left has not used, so left and right together never exceed the frame's width;
  // top and bottom follow the same rule.
  _insetRight = std::clamp(original.width - left - _capInsets.size.width, 0.0f, original.width - left);
  _insetBottom = std::clamp(original.height - top - _capInsets.size.height, 0.0f, original.height - top);
}

// Converts insets to the cap rectangle, the form that is stored: on a width of 90, left 20 and
// right 30 become a centre 40 wide, from which updateInsets() gets 30 back.
void Scale9Sprite::setInsets(float left, float top, float right, float bottom)
{
  const Size original = getOriginalSize();
  setCapInsets(Rect(left, top, original.width - left - right, original.height - top - bottom));
}

void Scale9Sprite::setInsetLeft(float left)
{
  // The other three are passed as they currently stand, so they become explicit even if they came
  // from the default thirds.
  setInsets(left, _insetTop, _insetRight, _insetBottom);
}

void Scale9Sprite::setInsetTop(float top)
{
  setInsets(_insetLeft, top, _insetRight, _insetBottom);
}

void Scale9Sprite::setInsetRight(float right)
{
  setInsets(_insetLeft, _insetTop, right, _insetBottom);
}

void Scale9Sprite::setInsetBottom(float bottom)
{
  setInsets(_insetLeft, _insetTop, _insetRight, bottom);
}

// Maps a point of the trimmed frame, u from left to right and v from bottom to top, both 0 to 1,
// to atlas coordinates. Needs a frame with a texture; updateSlices() checks that before calling.
Tex2F Scale9Sprite::texCoordAt(float u, float v) const
{
  const Texture2D* texture = _spriteFrame->getTexture();
  const Rect& rect = _spriteFrame->getRect();
  const bool rotated = _spriteFrame->isRotated();
  const auto atlasWidth = static_cast<float>(texture->getPixelsWide());
  const auto atlasHeight = static_cast<float>(texture->getPixelsHigh());
  const float left = rect.origin.x / atlasWidth;
  // The rect holds the unrotated size, so a rotated frame swaps width and height in the atlas. A
  // 30 x 40 frame at (10, 20) in a 100 x 100 atlas spans 0.1 to 0.5 across and 0.2 to 0.5 down.
  const float right = (rect.origin.x + (rotated ? rect.size.height : rect.size.width)) / atlasWidth;
  const float top = rect.origin.y / atlasHeight;
  const float bottom = (rect.origin.y + (rotated ? rect.size.width : rect.size.height)) / atlasHeight;
  // Rotated frames lie turned clockwise: the frame's x runs down the texture, its y to the right.
  const Tex2F bl = rotated ? Tex2F(left, top) : Tex2F(left, bottom);
  const Tex2F br = rotated ? Tex2F(left, bottom) : Tex2F(right, bottom);
  const Tex2F tl = rotated ? Tex2F(right, top) : Tex2F(left, top);
  // Starts at the bottom left corner and adds the way to the right by u and the way up by v; three
  // corners are enough, turned or not.
  return Tex2F(bl.u + (br.u - bl.u) * u + (tl.u - bl.u) * v, bl.v + (br.v - bl.v) * u + (tl.v - bl.v) * v);
}

Color4B Scale9Sprite::vertexColor() const
{
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  const Texture2D* texture = _spriteFrame ? _spriteFrame->getTexture() : nullptr;
  // A premultiplied texture needs vertex colours scaled by opacity too, or a fading sprite would
  // stay too bright. Red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
  if (texture && texture->hasPremultipliedAlpha()) {
    color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
    color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
    color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
  }
  return color;
}

// Recolours the existing vertices in place; a colour or opacity change moves nothing, so the
// slices need no rebuild.
void Scale9Sprite::updateColor()
{
  const Color4B color = vertexColor();
  for (V3F_C4B_T2F& vertex : _vertices) {
    vertex.colors = color;
  }
}

// Works in the original frame's space (y up). Each of the nine source parts is cut to the part
// of the frame the trimmed texture covers and mapped linearly onto its place in the node.
void Scale9Sprite::updateSlices()
{
  _vertices.clear();
  _indices.clear();
  // The arrays are already empty here, which makes draw() skip the node.
  if (!_spriteFrame || !_spriteFrame->getTexture()) {
    return;
  }
  const Size original = getOriginalSize();
  const Size trimmed = _spriteFrame->getRect().size;
  // Bottom left of the trimmed part within the original frame; the offset is measured between the
  // two centres. Original width 100, trimmed 80 and offset 5 give 10 + 5 = 15, so the texture
  // covers 15 to 95.
  const Vec2 trimOrigin((original.width - trimmed.width) / 2 + _spriteFrame->getOffset().x,
                        (original.height - trimmed.height) / 2 + _spriteFrame->getOffset().y);

  // Cut lines from low to high. As y runs up, the bottom inset comes first.
  const float sourceX[4] = {0, _insetLeft, original.width - _insetRight, original.width};
  const float sourceY[4] = {0, _insetBottom, original.height - _insetTop, original.height};
  const auto [left, right] = fittedEnds(_insetLeft, _insetRight, _contentSize.width);
  const auto [bottom, top] = fittedEnds(_insetBottom, _insetTop, _contentSize.height);
  // The max keeps the middle part from getting a negative width when the ends take up the whole
  // length.
  const float targetX[4] = {0, left, std::max(left, _contentSize.width - right), _contentSize.width};
  const float targetY[4] = {0, bottom, std::max(bottom, _contentSize.height - top), _contentSize.height};

  const Color4B color = vertexColor();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x0 = std::max(sourceX[column], trimOrigin.x);
      const float x1 = std::min(sourceX[column + 1], trimOrigin.x + trimmed.width);
      const float y0 = std::max(sourceY[row], trimOrigin.y);
      const float y1 = std::min(sourceY[row + 1], trimOrigin.y + trimmed.height);
      // Skips parts that are empty or wholly trimmed away. It also guarantees that the spans and
      // trimmed sizes divided by below are above zero.
      if (x1 <= x0 || y1 <= y0) {
        continue;
      }
      auto toTargetX = [&](float x) {
        const float span = sourceX[column + 1] - sourceX[column];
        // With insets of 30 on a frame 90 wide and a node 200 wide, the middle runs from 30 to
        // 170, so x = 45 lands at 30 + 15 * 140 / 30 = 100.
        return targetX[column] + (x - sourceX[column]) * (targetX[column + 1] - targetX[column]) / span;
      };
      auto toTargetY = [&](float y) {
        const float span = sourceY[row + 1] - sourceY[row];
        return targetY[row] + (y - sourceY[row]) * (targetY[row + 1] - targetY[row]) / span;
      };
      // Index of this slice's first corner. Nine slices make at most 36 vertices, well within an
      // unsigned short.
      const auto first = static_cast<unsigned short>(_vertices.size());
      // texCoordsAt() relies on this order of corners and on four vertices per slice.
      for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
        V3F_C4B_T2F vertex;
        vertex.vertices = Vec3(toTargetX(x), toTargetY(y), 0.0f);
        vertex.colors = color;
        vertex.texCoords = texCoordAt((x - trimOrigin.x) / trimmed.width, (y - trimOrigin.y) / trimmed.height);
        _vertices.push_back(vertex);
      }
      // Two triangles that share the edge from bottom right to top left: 0, 1, 2 and 2, 1, 3.
      _indices.insert(_indices.end(), {first, static_cast<unsigned short>(first + 1),
                                       static_cast<unsigned short>(first + 2), static_cast<unsigned short>(first + 2),
                                       static_cast<unsigned short>(first + 1), static_cast<unsigned short>(first + 3)});
    }
  }
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  // Indices exist only if updateSlices() found a frame with a texture, so the frame can be used
  // below without a null test.
  if (_indices.empty() || !getGLProgramState()) {
    return;
  }
  _command.init(_globalZOrder, _spriteFrame->getTexture()->getName(), getGLProgramState(), _blendFunc,
                TrianglesCommand::Triangles::of(_vertices, _indices), transform, flags);
  if (drawsOpaque()) {
    _command.setOccluding();
  }
  renderer->addCommand(&_command);
}

// Finds the slice under a point given in the node's own space and interpolates its texture
// coordinates. Returns false and leaves coords untouched where no slice lies, such as in a trimmed
// margin.
bool Scale9Sprite::texCoordsAt(const Vec2& point, Tex2F* coords) const
{
  // Each slice is four corners: bottom left, bottom right, top left, top right.
  for (size_t first = 0; first + 3 < _vertices.size(); first += 4) {
    const V3F_C4B_T2F& bl = _vertices[first];
    const V3F_C4B_T2F& br = _vertices[first + 1];
    const V3F_C4B_T2F& tl = _vertices[first + 2];
    const float wide = br.vertices.x - bl.vertices.x, high = tl.vertices.y - bl.vertices.y;
    // A slice squeezed to nothing covers no point and would divide by zero.
    if (wide <= 0 || high <= 0) continue;
    const float s = (point.x - bl.vertices.x) / wide, t = (point.y - bl.vertices.y) / high;
    // The upper bounds are exclusive, so a point on an edge shared by two slices belongs to the
    // right or upper one, and the outermost right and top edges count as outside.
    if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
    coords->u = bl.texCoords.u + s * (br.texCoords.u - bl.texCoords.u) + t * (tl.texCoords.u - bl.texCoords.u);
    coords->v = bl.texCoords.v + s * (br.texCoords.v - bl.texCoords.v) + t * (tl.texCoords.v - bl.texCoords.v);
    return true;
  }
  return false;
}

// The slices fill the whole content box only from an untrimmed frame; opaque texels stay opaque
// unfaded, under a blend that writes an opaque source whole, with the plain sprite program.
bool Scale9Sprite::drawsOpaque() const
{
  // _isOpaque is tested first, so the frame is not touched unless it is set; draw() gets here only
  // with slices built, and thus with a frame.
  if (!_isOpaque || _spriteFrame->getRect().size != getOriginalSize() || _displayedOpacity != 255 ||
      !(_blendFunc == BlendFunc::DISABLE || _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED || _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED)) {
    return false;
  }
  return getGLProgram() == GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

}  // namespace ui

NS_CC_END

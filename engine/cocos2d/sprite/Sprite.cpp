/*
 * Keeps one textured quad up to date and queues it for the renderer. The factories build a sprite
 * through one of the init methods, which all end in the initWithTexture() that takes a rotation.
 * Texture, rect, frame and flip changes rewrite the quad's corners and texture coordinates at
 * once, while colour changes rewrite its vertex colours. At draw time the quad is cut to the drawn
 * part if there is one, tested against the screen and handed over by pointer, with hints for flat
 * or opaque content. The texture has to be set before the rect, because the texture coordinates
 * are fractions of its size.
 */
#include "cocos2d/sprite/Sprite.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <utility>

NS_CC_BEGIN

namespace {

// A cache key only: the pixels come from the array in whiteTexture(), and no file of this name is
// read.
const char* kWhiteTextureKey = "/cc_2x2_white_image";

Texture2D* whiteTexture()
{
  TextureCache* cache = Director::getInstance()->getTextureCache();
  if (Texture2D* texture = cache->getTextureForKey(kWhiteTextureKey)) {
    return texture;
  }
  const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255};
  auto* image = new Image();
  image->initWithRawData(white, sizeof(white), 2, 2, 8);
  Texture2D* texture = cache->addImage(image, kWhiteTextureKey);
  // Drops the reference from new; the image was needed only to make the texture.
  image->release();
  return texture;
}

// The cached texture of an image file; nullptr for an empty name or an unreadable file.
Texture2D* textureForFile(const std::string& filename)
{
  if (filename.empty()) {
    log("Sprite: initWithFile with an empty file name");
    return nullptr;
  }
  return Director::getInstance()->getTextureCache()->addImage(filename);
}

// Shared by all the factories. A failed init deletes the sprite and gives nullptr; a good one is
// autoreleased, so the caller must retain it or add it to a parent to keep it. Where an init
// method is overloaded the caller spells out Args, which picks the overload and keeps the
// references as references.
template <typename... Args>
Sprite* createSprite(bool (Sprite::*init)(Args...), Args... args)
{
  auto* sprite = new (std::nothrow) Sprite();
  if (sprite && (sprite->*init)(args...)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

}  // namespace

Sprite* Sprite::create()
{
  return createSprite(&Sprite::init);
}

Sprite* Sprite::create(const std::string& filename)
{
  return createSprite<const std::string&>(&Sprite::initWithFile, filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
  return createSprite<const std::string&, const Rect&>(&Sprite::initWithFile, filename, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
  return createSprite<Texture2D*>(&Sprite::initWithTexture, texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
  return createSprite<Texture2D*, const Rect&, bool>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
  return createSprite<SpriteFrame*>(&Sprite::initWithSpriteFrame, spriteFrame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
  return createSprite<const std::string&>(&Sprite::initWithSpriteFrameName, spriteFrameName);
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
  // Both pointers are retained by this class, in setTexture() and in hasPlainProgram().
  CC_SAFE_RELEASE(_texture);
  CC_SAFE_RELEASE(_programAsked);
}

SpriteFrame* Sprite::frameOrFallback(const std::string& spriteFrameName)
{
  return SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(spriteFrameName);
}

bool Sprite::init()
{
  // The null texture goes past the overload that refuses one and reaches setTexture(), which puts
  // the white texture in its place. The size is zero until a rect is set.
  return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
  if (!texture) {
    log("Sprite: initWithTexture without a texture");
    return false;
  }
  return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
  return initWithTexture(texture, rect, false);
}

// The init that does the work. The state is reset first, then the texture is set, then the rect,
// since setTextureRect() computes coordinates from the texture and uses the offset cleared here.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
  if (!Node::init()) {
    return false;
  }
  _batchNode = nullptr;
  _opacityModifyRGB = true;
  _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  _flippedX = _flippedY = false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _offsetPosition = Vec2::ZERO;
  _unflippedOffsetPositionFromCenter = Vec2::ZERO;
  _quad = V3F_C4B_T2F_Quad();
  // A premultiplied texture leaves _opacityModifyRGB at true, so setOpacityModifyRGB() sees no
  // change and skips updateColor(); the corners then keep the white given here.
  _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = Color4B::WHITE;
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
  if (!spriteFrame) {
    log("Sprite: initWithSpriteFrame without a frame");
    return false;
  }
  // This first pass lays the frame out as an upright, untrimmed rect; setSpriteFrame() then lays
  // it out again with the frame's rotation, offset and original size.
  const bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
  setSpriteFrame(spriteFrame);
  return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
  return initWithSpriteFrame(frameOrFallback(spriteFrameName));
}

bool Sprite::initWithFile(const std::string& filename)
{
  Texture2D* texture = textureForFile(filename);
  // A file that cannot be loaded fails the init, so create() returns nullptr, whereas setTexture()
  // with a file name falls back to white.
  return texture && initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
  Texture2D* texture = textureForFile(filename);
  return texture && initWithTexture(texture, rect);
}

void Sprite::setTexture(Texture2D* texture)
{
  if (!texture) {
    texture = whiteTexture();
  }
  // The flat and opaque marks describe the old texels, so they go with the old texture.
  // updateBlendFunc() also replaces any blend function set by hand, so a custom one must be set
  // after the texture. Setting the same texture again leaves all of this alone.
  if (_texture != texture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    _hasFlatColour = false;
    _isOpaque = false;
    updateBlendFunc();
    touchParent();
  }
}

void Sprite::setTexture(const std::string& filename)
{
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
  setTexture(texture);
  // When the file could not be loaded the white texture is set with an empty rect, so the sprite
  // has zero size.
  setTextureRect(Rect(Vec2::ZERO, texture ? texture->getContentSize() : Size::ZERO));
}

void Sprite::setTextureRect(const Rect& rect)
{
  setTextureRect(rect, false, rect.size);
}

// The order counts: setTextureCoords() reads _rectRotated, and updateVertices() needs both the new
// content size and the new _rect to place one inside the other. Flips come through here too, so
// they also clear the flat and opaque marks.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
  _rectRotated = rotated;
  _hasFlatColour = false;
  _isOpaque = false;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);
  updateVertices();
  touchParent();
}

// Places the (trimmed) rect inside the content size, moved by the frame offset.
void Sprite::updateVertices()
{
  // The offset runs from the content's centre to the rect's centre, so a flip only changes its
  // sign. With content 100x80, a rect of 60x40 and offset (5, -10), the low corner is (5 + 20, -10
  // + 20) = (25, 10) and the high one (85, 50). Flipped in x, the low corner's x is -5 + 20 = 15,
  // the mirror of the gap of 15 on the right.
  float offsetX = _unflippedOffsetPositionFromCenter.x;
  float offsetY = _unflippedOffsetPositionFromCenter.y;
  if (_flippedX) {
    offsetX = -offsetX;
  }
  if (_flippedY) {
    offsetY = -offsetY;
  }
  _offsetPosition.x = offsetX + (_contentSize.width - _rect.size.width) / 2;
  _offsetPosition.y = offsetY + (_contentSize.height - _rect.size.height) / 2;
  const float x1 = _offsetPosition.x;
  const float y1 = _offsetPosition.y;
  const float x2 = x1 + _rect.size.width;
  const float y2 = y1 + _rect.size.height;
  _quad.bl.vertices = Vec3(x1, y1, 0.0f);
  _quad.br.vertices = Vec3(x2, y1, 0.0f);
  _quad.tl.vertices = Vec3(x1, y2, 0.0f);
  _quad.tr.vertices = Vec3(x2, y2, 0.0f);
}

void Sprite::setVertexRect(const Rect& rect)
{
  // Only records the rect; the corners move when updateVertices() runs.
  _rect = rect;
}

// Texture v grows downwards (the image's first row is v = 0). A rotated rect is stored turned
// 90 degrees clockwise, so its width runs down the texture.
void Sprite::setTextureCoords(Rect rect)
{
  // Without a texture size there is nothing to divide by, so the old coordinates stay.
  if (!_texture || _texture->getPixelsWide() == 0 || _texture->getPixelsHigh() == 0) {
    return;
  }
  const auto atlasWidth = static_cast<float>(_texture->getPixelsWide());
  const auto atlasHeight = static_cast<float>(_texture->getPixelsHigh());
  // The rect's size is that of the upright sprite, so a rotated one swaps its sides in the
  // texture. In a 256x128 texture a rotated rect at (64, 32) of size 40x16 covers 16 across and 40
  // down: u from 0.25 to 0.3125 and v from 0.25 to 0.5625.
  const float rectWide = _rectRotated ? rect.size.height : rect.size.width;
  const float rectHigh = _rectRotated ? rect.size.width : rect.size.height;
  float left = rect.origin.x / atlasWidth;
  float right = (rect.origin.x + rectWide) / atlasWidth;
  float top = rect.origin.y / atlasHeight;
  float bottom = (rect.origin.y + rectHigh) / atlasHeight;
  // Rotated, the sprite's x runs along the texture's v.
  if (_rectRotated ? _flippedY : _flippedX) {
    std::swap(left, right);
  }
  if (_rectRotated ? _flippedX : _flippedY) {
    std::swap(top, bottom);
  }
  if (_rectRotated) {
    _quad.bl.texCoords = Tex2F(left, top);
    _quad.br.texCoords = Tex2F(left, bottom);
    _quad.tl.texCoords = Tex2F(right, top);
    _quad.tr.texCoords = Tex2F(right, bottom);
  } else {
    _quad.bl.texCoords = Tex2F(left, bottom);
    _quad.br.texCoords = Tex2F(right, bottom);
    _quad.tl.texCoords = Tex2F(left, top);
    _quad.tr.texCoords = Tex2F(right, top);
  }
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame)
{
  if (!newFrame) {
    log("Sprite: setSpriteFrame without a frame; ignored");
    return;
  }
  // Stored before setTextureRect(), whose updateVertices() places the rect by it.
  _unflippedOffsetPositionFromCenter = newFrame->getOffset();
  Texture2D* texture = newFrame->getTexture();
  if (texture != _texture) {
    setTexture(texture);
  }
  setTextureRect(newFrame->getRect(), newFrame->isRotated(), newFrame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
  if (SpriteFrame* frame = frameOrFallback(spriteFrameName)) {
    setSpriteFrame(frame);
  }
}

SpriteFrame* Sprite::getSpriteFrame() const
{
  // The content size serves as the original size, so giving the frame to setSpriteFrame() restores
  // this layout. Flips are not part of a frame.
  return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                        _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
  return frame && frame->getRect().equals(_rect) && frame->getTexture() == _texture &&
         frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

void Sprite::setFlippedX(bool flippedX)
{
  if (_flippedX != flippedX) {
    _flippedX = flippedX;
    // The rect itself is unchanged; running it through again swaps the texture coordinates and
    // mirrors the offset. The corners are never swapped, which cutToDrawnPart() relies on.
    setTextureRect(_rect, _rectRotated, _contentSize);
  }
}

void Sprite::setFlippedY(bool flippedY)
{
  if (_flippedY != flippedY) {
    _flippedY = flippedY;
    setTextureRect(_rect, _rectRotated, _contentSize);
  }
}

void Sprite::setOpacityModifyRGB(bool modify)
{
  if (_opacityModifyRGB != modify) {
    _opacityModifyRGB = modify;
    updateColor();
  }
}

// Writes the displayed colour into all four corners. When opacity modifies RGB the channels are
// scaled to suit premultiplied blending: colour (200, 100, 50) at opacity 128 becomes (100, 50,
// 25) with alpha 128. The products are computed as int, so they do not overflow a byte, and the
// division rounds down.
void Sprite::updateColor()
{
  Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
  if (_opacityModifyRGB) {
    color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
    color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
    color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
  }
  _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
  touchParent();
}

// Keeps the blend function and the form of the vertex colours in step: a premultiplied texture
// needs colours already scaled by opacity, any other needs them unscaled.
void Sprite::updateBlendFunc()
{
  const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  setOpacityModifyRGB(premultiplied);
}

// Picks the quad for both draw() and visitAsWorldQuad(). The pointer leads into this sprite, to
// _quad or _partQuad, so it shows later changes to them. The cut is made afresh on each call,
// which is how it follows a new rect, flip or colour.
const V3F_C4B_T2F_Quad* Sprite::quadOnScreen(Renderer* renderer, const Mat4& transform)
{
  if (!_texture || !getGLProgramState()) {
    return nullptr;
  }
  if (_hasDrawnPart && !cutToDrawnPart()) {
    return nullptr;
  }
  const V3F_C4B_T2F_Quad* quad = _hasDrawnPart ? &_partQuad : &_quad;
  if (!_skipsOffScreen) {
    return quad;
  }
  // A quad wholly off screen is not drawn.
  const Vec3& low = quad->bl.vertices;
  const Vec3& high = quad->tr.vertices;
  const Rect local(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y));
  return renderer->checkVisibility(transform, local) ? quad : nullptr;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  // Counted even when nothing gets queued, so a count remembered from an earlier draw no longer
  // matches in mayQueueAgain(). _queued is cleared before the early return for the same reason:
  // getQueuedCommand() must not offer an old command.
  ++_drawCount;
  _queued = false;
  const V3F_C4B_T2F_Quad* shown = quadOnScreen(renderer, transform);
  if (!shown) {
    return;
  }
  // The command reads the quad where it lies; it does not write to it.
  auto* quad = const_cast<V3F_C4B_T2F_Quad*>(shown);
  _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, quad, 1, transform, flags);
  if (drawsFlatColour()) {
    _quadCommand.setFlatFill(_flatColour);
  }
  if (drawsOpaque(*quad)) {
    _quadCommand.setOccluding();
  }
  renderer->addCommand(&_quadCommand);
  _queued = true;
}

bool Sprite::drawsOnlyWhatTouchesItsParent() const
{
  // Compares the dynamic type, so an object of a subclass gets false until that class overrides
  // this.
  return typeid(*this) == typeid(Sprite);
}

bool Sprite::visitAsWorldQuad(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags, V3F_C4B_T2F_Quad& world)
{
  if (!_visible) {
    return false;
  }
  // Has to come before quadOnScreen(), which tests visibility with the _modelViewTransform brought
  // up to date here.
  processParentFlags(parentTransform, parentFlags);
  const V3F_C4B_T2F_Quad* quad = quadOnScreen(renderer, _modelViewTransform);
  if (!quad) {
    return false;
  }
  // The renderer's own sums: an identity model-view then keeps them bit for bit.
  const WorldTransform move(_modelViewTransform);
  // The copy brings the colours and texture coordinates along; only the corners are then replaced.
  // The sprite's own quad stays in local space for the next visit.
  world = *quad;
  world.tl.vertices = move(quad->tl.vertices);
  world.bl.vertices = move(quad->bl.vertices);
  world.tr.vertices = move(quad->tr.vertices);
  world.br.vertices = move(quad->br.vertices);
  return true;
}

// Only stores the rect; the cut is made when the sprite is drawn. The part stays in force through
// new textures and frames until clearDrawnPart().
void Sprite::setDrawnPart(const Rect& part)
{
  _drawnPart = part;
  _hasDrawnPart = true;
  touchParent();
}

// The quad's corners lie on a box of the content, bl lowest and tr highest (flips live in the
// texture coordinates); the cut keeps the colours and moves the texture coordinates along.
bool Sprite::cutToDrawnPart()
{
  const Vec3& low = _quad.bl.vertices;
  const Vec3& high = _quad.tr.vertices;
  const float x0 = std::max(low.x, _drawnPart.getMinX());
  const float x1 = std::min(high.x, _drawnPart.getMaxX());
  const float y0 = std::max(low.y, _drawnPart.getMinY());
  const float y1 = std::min(high.y, _drawnPart.getMaxY());
  // A part that merely touches an edge leaves nothing. An empty quad also ends here, so the
  // divisions below never meet a zero width or height.
  if (high.x <= low.x || high.y <= low.y || x1 <= x0 || y1 <= y0) {
    return false;
  }
  // Along an edge kept where it was the corner's own coordinates stay, bit for bit.
  const auto lerp = [](const Tex2F& a, const Tex2F& b, float share) {
    return share == 0 ? a : share == 1 ? b : Tex2F(a.u + (b.u - a.u) * share, a.v + (b.v - a.v) * share);
  };
  // Blends along the bottom and top edges by s, then between them by t, which also holds for
  // rotated quads, where u changes with y. A quad from (0, 0) to (100, 50) cut to x 25 to 75 has s
  // = 0.25 and 0.75, so a u running from 0 to 1 becomes 0.25 to 0.75.
  const auto at = [&](const V3F_C4B_T2F& corner, float x, float y) {
    const float s = x == low.x ? 0 : x == high.x ? 1 : (x - low.x) / (high.x - low.x);
    const float t = y == low.y ? 0 : y == high.y ? 1 : (y - low.y) / (high.y - low.y);
    V3F_C4B_T2F point = corner;
    point.vertices = Vec3(x, y, low.z);
    point.texCoords = lerp(lerp(_quad.bl.texCoords, _quad.br.texCoords, s), lerp(_quad.tl.texCoords, _quad.tr.texCoords, s), t);
    return point;
  };
  // Written to _partQuad only, so _quad remains whole for clearDrawnPart() and for the next cut.
  _partQuad.bl = at(_quad.bl, x0, y0);
  _partQuad.br = at(_quad.br, x1, y0);
  _partQuad.tl = at(_quad.tl, x0, y1);
  _partQuad.tr = at(_quad.tr, x1, y1);
  return true;
}

// Call it after the texture and rect are in place, since setting either clears the mark.
void Sprite::setFlatColour(const Color4B& colour)
{
  _flatColour = colour;
  _hasFlatColour = true;
  touchParent();
}

// The texels reach the pixels unchanged: white vertices, no blending, the plain sprite program,
// and nearest filtering without mipmaps (nothing from beyond the rect bleeds in). A black of any
// alpha may blend premultiplied and filter: it only darkens, and over opaque black changes nothing.
bool Sprite::drawsFlatColour() const
{
  if (!_hasFlatColour) {
    return false;
  }
  const bool black = _flatColour.r == 0 && _flatColour.g == 0 && _flatColour.b == 0;
  // _texture is used without a check: draw() comes here only after quadOnScreen() found one, and
  // mayQueueAgain() only while a command is queued.
  const bool whole = _blendFunc == BlendFunc::DISABLE && _texture->isNearestFiltered();
  const bool darkens = black && _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED && _texture->hasPremultipliedAlpha();
  if (!(whole || darkens)) {
    return false;
  }
  const Color4B white(255, 255, 255, 255);
  // A tint or fade shows up in these colours. The cut quad copies them, so looking at _quad
  // answers for _partQuad as well.
  if (!(_quad.bl.colors == white && _quad.br.colors == white && _quad.tl.colors == white && _quad.tr.colors == white)) {
    return false;
  }
  return hasPlainProgram();
}

// Opaque texels stay opaque: no vertex fades them, the blend writes an opaque source whole, and
// the plain sprite program passes the texel's alpha through.
bool Sprite::drawsOpaque(const V3F_C4B_T2F_Quad& quad) const
{
  // At alpha 1 both alpha blends give what lies beneath a weight of 1 - 1 = 0. Other blends, such
  // as an additive one, could let it show through and are refused.
  if (!_isOpaque || !(_blendFunc == BlendFunc::DISABLE || _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED ||
                      _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED)) {
    return false;
  }
  // Only alpha counts here: a tinted sprite still covers what is under it, though it no longer
  // passes drawsFlatColour().
  if (quad.bl.colors.a != 255 || quad.br.colors.a != 255 || quad.tl.colors.a != 255 || quad.tr.colors.a != 255) {
    return false;
  }
  return hasPlainProgram();
}

// The answer is kept with the program it was asked for (retained, so no other program takes its
// address) until the sprite draws with another.
bool Sprite::hasPlainProgram() const
{
  GLProgram* program = getGLProgram();
  // The cache is asked only when the program differs from the last one. The new program is
  // retained before the old is released, and the destructor releases the last. With no program the
  // answer is false.
  if (program != _programAsked) {
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(_programAsked);
    _programAsked = program;
    _programPlain = program && program == GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  }
  return _programPlain;
}

std::string Sprite::getDescription() const
{
  char text[96];
  // snprintf cuts a text that is too long and still ends it with a zero; a sprite without a
  // texture reports 0.
  std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %u>", _tag, _texture ? _texture->getName() : 0u);
  return text;
}

NS_CC_END

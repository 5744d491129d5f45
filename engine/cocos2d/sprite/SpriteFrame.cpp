/*
 * Describes one picture inside a texture and keeps that texture alive. A frame starts with a
 * texture or with only a file name, and in the second case getTexture loads the file when first
 * asked. References are counted in setTexture, so a frame can drop its texture and, as long as it
 * has a file name, load it again later.
 */
#include "cocos2d/sprite/SpriteFrame.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"

NS_CC_BEGIN

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
  return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
  return autoreleaseIfInit(new (std::nothrow) SpriteFrame(), [&](SpriteFrame* frame) {
    return frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
  });
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
  return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
  return autoreleaseIfInit(new (std::nothrow) SpriteFrame(), [&](SpriteFrame* frame) {
    return frame->initWithTexture(texture, rect, rotated, offset, originalSize);
  });
}

SpriteFrame::~SpriteFrame()
{
  CC_SAFE_RELEASE(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize)
{
  setTexture(texture);
  _rect = rect;
  _rotated = rotated;
  _offset = offset;
  _originalSize = originalSize;
  return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize)
{
  // Dropping any texture held before makes getTexture load the named file.
  setTexture(nullptr);
  _textureFilename = filename;
  _rect = rect;
  _rotated = rotated;
  _offset = offset;
  _originalSize = originalSize;
  return true;
}

Texture2D* SpriteFrame::getTexture()
{
  // A failed load leaves _texture null, so the next call tries again.
  if (!_texture && !_textureFilename.empty()) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
  }
  return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
  if (_texture != texture) {
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
  }
}

SpriteFrame* SpriteFrame::clone() const
{
  auto* copy = new (std::nothrow) SpriteFrame();
  // The copy shares the texture, or has none if this frame has not loaded its own. initWithTexture
  // leaves the file name alone, so it is copied separately and the copy can load for itself.
  copy->initWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
  copy->_textureFilename = _textureFilename;
  copy->autorelease();
  return copy;
}

NS_CC_END

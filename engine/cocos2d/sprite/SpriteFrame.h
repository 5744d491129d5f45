#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <string>

NS_CC_BEGIN

class Texture2D;

// A rectangle of a texture. rotated: stored turned 90 degrees clockwise in the texture.
// offset: where the trimmed rect's centre lies from the centre of the original, untrimmed size.
// Points equal pixels here (content scale 1).
class SpriteFrame : public Ref {
 public:
  // The texture file is loaded through the director's texture cache on first getTexture().
  static SpriteFrame* create(const std::string& filename, const Rect& rect);
  static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                        const Size& originalSize);

  ~SpriteFrame() override;

  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize);
  bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

  const Rect& getRect() const { return _rect; }
  void setRect(const Rect& rect) { _rect = rect; }
  const Rect& getRectInPixels() const { return _rect; }
  void setRectInPixels(const Rect& rectInPixels) { _rect = rectInPixels; }
  bool isRotated() const { return _rotated; }
  void setRotated(bool rotated) { _rotated = rotated; }
  const Vec2& getOffset() const { return _offset; }
  void setOffset(const Vec2& offset) { _offset = offset; }
  const Vec2& getOffsetInPixels() const { return _offset; }
  void setOffsetInPixels(const Vec2& offsetInPixels) { _offset = offsetInPixels; }
  const Size& getOriginalSize() const { return _originalSize; }
  void setOriginalSize(const Size& size) { _originalSize = size; }
  const Size& getOriginalSizeInPixels() const { return _originalSize; }
  void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSize = sizeInPixels; }
  // nullptr when the frame's texture file cannot be loaded.
  Texture2D* getTexture();
  void setTexture(Texture2D* texture);
  const std::string& getTextureFilename() const { return _textureFilename; }
  // The file getTexture() loads the texture from once the frame has none.
  void setTextureFilename(const std::string& filename) { _textureFilename = filename; }

  SpriteFrame* clone() const;

 protected:
  SpriteFrame() = default;

 private:
  Texture2D* _texture = nullptr;
  std::string _textureFilename;
  Rect _rect;
  bool _rotated = false;
  Vec2 _offset;
  Size _originalSize;
};

NS_CC_END

#pragma once

#include <string>
#include <vector>

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/render/TrianglesCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

class SpriteFrame;

namespace ui {

// A sprite frame cut into nine parts by cap insets: when the node is sized (preferred size =
// content size), the corners keep their size, the edges stretch along one axis and the centre
// along both. Cap insets are the centre part's rectangle in the frame's original (untrimmed)
// size, top-left origin; Rect::ZERO means a third of the frame each way. Trimmed and rotated
// sheet frames are handled. Colour and opacity cascade to children.
class Scale9Sprite : public Node, public BlendProtocol {
 public:
  static Scale9Sprite* create();
  // rect: the part of the image file to use (Rect::ZERO: all of it).
  static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
  static Scale9Sprite* create(const std::string& file, const Rect& rect);
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
  // A missing frame shows the fallback frame (SpriteFrameCache::getSpriteFrameOrFallback).
  static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);

  bool init() override;
  virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
  virtual bool initWithFile(const Rect& capInsets, const std::string& file);
  virtual bool initWithFile(const std::string& file, const Rect& rect);
  virtual bool initWithFile(const std::string& file);
  virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
  virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
  virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
  virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);

  // Keeps the current content size when there was a frame before; takes the frame's otherwise.
  virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
  SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
  // The frame's untrimmed size.
  Size getOriginalSize() const;

  virtual void setPreferredSize(const Size& size) { setContentSize(size); }
  virtual Size getPreferredSize() const { return _contentSize; }
  void setContentSize(const Size& size) override;

  virtual void setCapInsets(const Rect& capInsets);
  virtual Rect getCapInsets() const { return _capInsets; }
  // The insets in use (the default thirds when no cap insets are set); setting one fixes all four.
  virtual void setInsetLeft(float left);
  virtual float getInsetLeft() const { return _insetLeft; }
  virtual void setInsetTop(float top);
  virtual float getInsetTop() const { return _insetTop; }
  virtual void setInsetRight(float right);
  virtual float getInsetRight() const { return _insetRight; }
  virtual void setInsetBottom(float bottom);
  virtual float getInsetBottom() const { return _insetBottom; }

  void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  // Says every texel of the frame now shown is fully opaque; a new frame forgets it. Drawn
  // unfaded from an untrimmed frame, with the sprite program and a blend that keeps an opaque
  // texel whole, it hides from the renderer what was queued before it wholly under it.
  void setOpaque(bool opaque) { _isOpaque = opaque; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  // The texture coordinates drawn at a point of the content box; false where no slice draws.
  bool texCoordsAt(const Vec2& point, Tex2F* coords) const;

  Scale9Sprite() = default;
  ~Scale9Sprite() override;

 protected:
  void updateColor() override;

 private:
  void updateInsets();
  void setInsets(float left, float top, float right, float bottom);
  void updateSlices();
  // Texture coordinates of a point of the trimmed frame in unit coordinates (0,0 bottom left).
  Tex2F texCoordAt(float u, float v) const;
  Color4B vertexColor() const;
  bool drawsOpaque() const;

  SpriteFrame* _spriteFrame = nullptr;
  Rect _capInsets;
  float _insetLeft = 0.0f;
  float _insetTop = 0.0f;
  float _insetRight = 0.0f;
  float _insetBottom = 0.0f;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  bool _isOpaque = false;

  std::vector<V3F_C4B_T2F> _vertices;
  std::vector<unsigned short> _indices;
  TrianglesCommand _command;
};

}  // namespace ui

NS_CC_END

#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/render/QuadCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

#include <string>

NS_CC_BEGIN

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

// A textured quad drawn through one QuadCommand (batched by the renderer with its neighbours
// of the same texture, program state and blend function). Content size is the frame's
// original size; trimmed frames sit at their offset inside it, rotated ones are turned back.
class Sprite : public Node, public BlendProtocol {
 public:
  static const int INDEX_NOT_INITIALIZED = -1;

  // A sprite of the 2x2 white texture (a plain rectangle with setTextureRect).
  static Sprite* create();
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
  // A missing name shows the fallback frame (SpriteFrameCache::getSpriteFrameOrFallback).
  static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

  Sprite();
  ~Sprite() override;

  bool init() override;
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
  virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
  virtual bool initWithFile(const std::string& filename);
  virtual bool initWithFile(const std::string& filename, const Rect& rect);

  // nullptr shows the white texture.
  virtual void setTexture(Texture2D* texture);
  virtual void setTexture(const std::string& filename);
  virtual Texture2D* getTexture() const { return _texture; }
  // rect in texture points; the content size becomes the rect's size.
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  virtual void setVertexRect(const Rect& rect);
  virtual void setSpriteFrame(SpriteFrame* newFrame);
  // A missing name falls back like createWithSpriteFrameName; unchanged when that is missing too.
  virtual void setSpriteFrame(const std::string& spriteFrameName);
  // A new frame describing what the sprite shows.
  virtual SpriteFrame* getSpriteFrame() const;
  virtual bool isFrameDisplayed(SpriteFrame* frame) const;
  CC_DEPRECATED_ATTRIBUTE void setDisplayFrame(SpriteFrame* newFrame) { setSpriteFrame(newFrame); }
  CC_DEPRECATED_ATTRIBUTE SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }

  virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
  virtual void setBatchNode(SpriteBatchNode* batchNode) { _batchNode = batchNode; }

  V3F_C4B_T2F_Quad getQuad() const { return _quad; }
  bool isTextureRectRotated() const { return _rectRotated; }
  const Rect& getTextureRect() const { return _rect; }
  const Vec2& getOffsetPosition() const { return _offsetPosition; }

  bool isFlippedX() const { return _flippedX; }
  void setFlippedX(bool flippedX);
  bool isFlippedY() const { return _flippedY; }
  void setFlippedY(bool flippedY);

  void setBlendFunc(const BlendFunc& blendFunc) override
  {
    if (_blendFunc == blendFunc) {
      return;
    }
    _blendFunc = blendFunc;
    touchParent();
  }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

  // Says the frame now shown has this one colour in every texel (a fill); a new texture or
  // rect forgets it. Drawn untinted, unfaded, unblended, unfiltered and with the sprite program
  // (a black one may blend premultiplied and filter), the renderer may leave it out where only
  // the clear colour lies beneath.
  void setFlatColour(const Color4B& colour);
  bool hasFlatColour() const { return _hasFlatColour; }

  // Says every texel of the frame now shown is fully opaque; a new texture or rect forgets it.
  // Drawn unfaded, with the sprite program and a blend that keeps an opaque texel whole, it hides
  // from the renderer what was queued before it wholly under it.
  void setOpaque(bool opaque)
  {
    _isOpaque = opaque;
    touchParent();
  }

  // Draws only the part of the sprite inside this rect of its content (the quad cut to it, its
  // texture coordinates with it); an empty rect draws nothing.
  void setDrawnPart(const Rect& part);
  // Draws the whole sprite again.
  void clearDrawnPart()
  {
    _hasDrawnPart = false;
    touchParent();
  }
  bool hasDrawnPart() const { return _hasDrawnPart; }
  const Rect& getDrawnPart() const { return _drawnPart; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  std::string getDescription() const override;
  Sprite* asSprite() override { return this; }
  const Sprite* asSprite() const override { return this; }
  // Whether it draws with the plain sprite program (asked of the cache once per program taken).
  bool hasPlainProgram() const;

  // For a batch node that draws its sprites as one: visits this sprite as a leaf (its transform
  // taken under the batch's as visit() takes it) and gives the quad draw() would queue, its
  // corners moved to world space exactly as the renderer moves them; false when nothing of it
  // would be drawn (hidden, no texture or program, cut away, off screen).
  [[nodiscard]] bool visitAsWorldQuad(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags,
                                      V3F_C4B_T2F_Quad& world);

  // For a batch node that queues its children's last commands again while nothing touched it:
  // whether this sprite's drawing depends only on what touches its parent when it changes (its
  // geometry, look, texture, program, blend, visibility and the transform it is visited with).
  // True for the plain sprite; a subclass says so only when it keeps visit() and its draw() is
  // Sprite::draw on such state.
  virtual bool drawsOnlyWhatTouchesItsParent() const;
  // Counts the calls to draw().
  uint32_t getDrawCount() const { return _drawCount; }
  // The command the last draw() queued, nullptr when it queued none.
  QuadCommand* getQueuedCommand() { return _queued ? &_quadCommand : nullptr; }
  // Whether the command queued by the draw that made the count drawCount may be queued again as
  // it is: no draw since, and a flat fill still drawn as one.
  [[nodiscard]] bool mayQueueAgain(uint32_t drawCount) const
  {
    return drawCount == _drawCount && _queued && (!_quadCommand.isFlatFill() || drawsFlatColour());
  }

 protected:
  void updateColor() override;
  virtual void setTextureCoords(Rect rect);
  virtual void updateBlendFunc();
  // Whether draw() skips a quad wholly off screen (the default); a subclass drawn every frame it
  // is visited turns it off.
  void setSkipsOffScreen(bool skips) { _skipsOffScreen = skips; }

 private:
  static SpriteFrame* frameOrFallback(const std::string& spriteFrameName);
  void updateVertices();
  bool drawsFlatColour() const;
  bool drawsOpaque(const V3F_C4B_T2F_Quad& quad) const;
  // The quad draw() queues under this transform; nullptr when nothing of it is drawn.
  const V3F_C4B_T2F_Quad* quadOnScreen(Renderer* renderer, const Mat4& transform);
  // The quad cut to the drawn part; false when nothing of it is left.
  bool cutToDrawnPart();

  SpriteBatchNode* _batchNode = nullptr;
  Texture2D* _texture = nullptr;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  QuadCommand _quadCommand;
  V3F_C4B_T2F_Quad _quad;
  Rect _rect;
  bool _rectRotated = false;
  Vec2 _offsetPosition;
  Vec2 _unflippedOffsetPositionFromCenter;
  bool _opacityModifyRGB = false;
  bool _flippedX = false;
  bool _flippedY = false;
  Color4B _flatColour;
  bool _hasFlatColour = false;
  bool _isOpaque = false;
  Rect _drawnPart;
  bool _hasDrawnPart = false;
  V3F_C4B_T2F_Quad _partQuad;
  uint32_t _drawCount = 0;
  bool _queued = false;
  bool _skipsOffScreen = true;
  mutable GLProgram* _programAsked = nullptr;
  mutable bool _programPlain = false;
};

NS_CC_END

/*
 * Declares a rectangle node that caches its corners and colours and draws them through a queued
 * command. The size and colour overrides refresh the cached arrays, draw derives the world-space
 * corners, and onDraw reads the results when the command runs.
 */
#pragma once

#include "cocos2d/math/Vec3.h"
#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Layer.h"

NS_CC_BEGIN

// A solid rectangle of the node's displayed colour and opacity (not premultiplied; blended with
// ALPHA_NON_PREMULTIPLIED by default), window-sized unless given a size.
class LayerColor : public Layer, public BlendProtocol {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  bool init() override;
  virtual bool initWithColor(const Color4B& color);
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);
  void setContentSize(const Size& size) override;

  // Needs no refresh: draw and onDraw read the field each time.
  void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  std::string getDescription() const override;

 protected:
  LayerColor();

  void updateColor() override;
  void onDraw(const Mat4& transform);

  BlendFunc _blendFunc;
  Vec2 _squareVertices[4];
  Color4F _squareColors[4];
  CustomCommand _customCommand;
  // Copy of the transform from the last draw that was not skipped, kept for the callback.
  Mat4 _drawTransform;
  // GL reads this array in place, so it has to stay unchanged between draw and onDraw.
  Vec3 _noMVPVertices[4];
};

NS_CC_END

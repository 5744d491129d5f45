#pragma once

#include "cocos2d.h"

#include <array>
#include <string>

// A sprite drawn through the colour-filter program: every pixel's colour (red, green, blue,
// alpha) is multiplied by a 4x4 matrix. A new sprite has the identity and looks like a plain one.
// It is drawn like any sprite, so the program also serves a plain sprite given it.
class FilterSprite : public cocos2d::Sprite {
 public:
  // 16 floats, column-major as the shader receives them.
  using Matrix = std::array<float, 16>;

  static FilterSprite* create();
  static FilterSprite* create(const std::string& fileName);
  static FilterSprite* createWithSpriteFrame(cocos2d::SpriteFrame* spriteFrame);
  static FilterSprite* createWithSpriteFrameName(const std::string& spriteFrameName);

  // The one program of every filtered sprite, made on first use and kept in the engine's
  // program cache under "FilterSprite".
  static cocos2d::GLProgram* getFilterProgram();

  static Matrix identityMatrix();
  // Red, green and blue each become 0.3 r + 0.59 g + 0.11 b; alpha stays.
  static Matrix greyMatrix();

  bool initWithTexture(cocos2d::Texture2D* texture, const cocos2d::Rect& rect, bool rotated) override;
  void setFilterMat(const Matrix& matrix) { _filterMat = matrix; }
  const Matrix& getFilterMat() const { return _filterMat; }

  void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

 protected:
  // Drawn every frame it is visited, on screen or not.
  FilterSprite() { setSkipsOffScreen(false); }

 private:
  Matrix _filterMat = identityMatrix();
};

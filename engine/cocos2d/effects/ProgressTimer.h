#pragma once

#include <vector>

#include "cocos2d/render/TrianglesCommand.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

class Sprite;

// Shows part of a sprite by a percentage (0..100): a bar growing from the midpoint along the
// change rate's axes, or a radial sweep around the midpoint starting at 12 o'clock, clockwise
// unless reversed. Drawn with the sprite's texture, blend, colour and opacity, combined with
// this node's displayed colour and opacity.
class ProgressTimer : public Node {
 public:
  enum class Type {
    RADIAL,
    BAR,
  };

  static ProgressTimer* create(Sprite* sp);
  bool initWithSprite(Sprite* sp);

  Type getType() const { return _type; }
  void setType(Type type);
  float getPercentage() const { return _percentage; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  Sprite* getSprite() const { return _sprite; }
  void setSprite(Sprite* sprite);
  bool isReverseDirection() const { return _reverseDirection; }
  void setReverseDirection(bool reverse);
  CC_DEPRECATED_ATTRIBUTE void setReverseProgress(bool reverse) { setReverseDirection(reverse); }

  // In unit coordinates of the sprite, clamped to 0..1. For a bar it is where it grows from.
  void setMidpoint(const Vec2& point);
  const Vec2& getMidpoint() const { return _midpoint; }
  // Which axes a bar grows along (1) or shows whole (0), e.g. (1, 0) for a horizontal bar.
  void setBarChangeRate(const Vec2& barChangeRate);
  const Vec2& getBarChangeRate() const { return _barChangeRate; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  ProgressTimer() = default;
  ~ProgressTimer() override;

 private:
  // The triangles for the current state; none without a sprite or at 0%.
  void updateProgress();
  void updateBar();
  void updateRadial();
  // A point of the sprite in unit coordinates (0,0 bottom left) as a vertex of the sprite's quad.
  V3F_C4B_T2F vertexAt(const Vec2& alpha) const;
  // A convex polygon of unit-coordinate points, as a triangle fan from the first.
  void addFan(const std::vector<Vec2>& alphaPoints);
  Color4B vertexColor() const;

  Type _type = Type::RADIAL;
  float _percentage = 0.0f;
  Sprite* _sprite = nullptr;
  bool _reverseDirection = false;
  Vec2 _midpoint = Vec2(0.5f, 0.5f);
  Vec2 _barChangeRate = Vec2(1.0f, 1.0f);

  std::vector<V3F_C4B_T2F> _vertices;
  std::vector<unsigned short> _indices;
  TrianglesCommand _command;
};

NS_CC_END

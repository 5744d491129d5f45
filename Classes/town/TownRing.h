#pragma once

// The turning ring of the town's six buildings: drags turn it, a release springs it to the nearest
// building or, after a quick flick, to the neighbour. Angles in degrees (the ring node's rotation).
// Building k faces the player at rotation -60 x k or 360 - 60 x k.
class TownRing {
 public:
  static constexpr int kBuildings = 6;
  static constexpr int kStep = 60;
  static constexpr float kDegreesPerPoint = 0.09375f;
  static constexpr float kFlickSeconds = 0.18f;

  // Whole turns removed, sign kept (-365.5 becomes -5.5).
  static float reduceTurns(float angle);
  // The walk step's wrap: from a full turn on, the whole-degree remainder by 360, sign kept
  // (-365.5 becomes -5); below a full turn the angle stays as it is.
  static float wrapWholeDegrees(float angle);
  // |a - b|, or 360 - that when it exceeds 100.
  static float angleDistance(float a, float b);
  // |a - b| / c within 0.85 .. 1.85.
  static float followSpeedFactor(float a, float b, float c);
  // 1 arrived; else 0 when current is below the nearest of target, target + 360, target - 360, 2 above.
  static int turnDirection(float current, float target);
  // The angle of building n for a ring standing at rotation r.
  static float buildingAngle(int n, float r);

  // Touch began: false while the spring has not settled (the touch is not claimed).
  bool beginTouch(float x);
  void moveTouch(float x);
  // The building a release turns to (steps of the release rule); dream mode always 0.
  int releaseIndex(bool dreamMode) const;
  // Springs to building n; answers whether the building changed.
  bool turnTo(int n);
  // Makes building n current at once.
  void setIndex(int n);
  // Per frame: the touch clock that ends the quick flick.
  void tickTouch(float dt);
  // One spring frame; false once the spring stopped.
  bool stepSpring(float dt);
  // Takes touches again, as when the spring settles.
  void markSettled() { _settled = true; }

  float rotation() const { return _rotation; }
  void setRotation(float r) { _rotation = r; }
  float target() const { return _target; }
  int index() const { return _index; }
  bool settled() const { return _settled; }
  bool springing() const { return _springing; }
  float touchTime() const { return _touchTime; }
  float dragAngle() const { return _dragAngle; }
  bool indexChanged() const { return _indexChanged; }
  bool turnDirectionFlag() const { return _turnDirection; }

 private:
  int _index = 0;
  int _previous = 0;
  bool _settled = true;
  bool _springing = false;
  bool _quickFlick = true;
  float _touchTime = 0;
  float _touchStartX = 0;
  float _startAngle = 0;
  float _dragAngle = 0;
  float _target = 0;
  float _rotation = 0;
  float _velocity = 0;
  float _springForce = 0;
  bool _indexChanged = false;
  bool _turnDirection = false;
};

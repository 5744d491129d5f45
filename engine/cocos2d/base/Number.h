/*
 * Wraps int, float, double and bool values in Ref objects that cannot change after construction;
 * each named class passes itself as Self, so create() and clone() return that class, already
 * autoreleased.
 */
#pragma once

#include "cocos2d/base/Ref.h"

NS_CC_BEGIN

// Reference-counted box for a number or boolean, for the Ref-based containers.
template <typename T, typename Self>
class NumberBox : public Ref {
 public:
  explicit NumberBox(T v) : _value(v) {}

  static Self* create(T v)
  {
    // With nothrow, a failed allocation gives null, which clone() passes on too.
    auto* ret = new (std::nothrow) Self(v);
    if (ret) ret->autorelease();
    return ret;
  }
  T getValue() const { return _value; }
  Self* clone() const { return create(_value); }

 private:
  T _value;
};

class __Integer : public NumberBox<int, __Integer> {
 public:
  using NumberBox::NumberBox;
};

class __Float : public NumberBox<float, __Float> {
 public:
  using NumberBox::NumberBox;
};

class __Double : public NumberBox<double, __Double> {
 public:
  using NumberBox::NumberBox;
};

class __Bool : public NumberBox<bool, __Bool> {
 public:
  using NumberBox::NumberBox;
};

NS_CC_END

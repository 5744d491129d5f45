#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// A value row of the developer test menu: a title at the left and a control at the right.
// A user edit stores the new value in testValue, then calls block.
class TestHelperBlockCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 600;
  static constexpr float kHeight = 56;

  bool init() override;
  virtual void setTitle(const std::string& title);
  // Shows a value set from outside in the row's control.
  virtual void setTestValue(const std::string& value) { testValue = value; }
  const std::string& getTestValue() const { return testValue; }
  cocos2d::Label* getTitleLabel() const { return titleLabel; }

  std::function<void()> block;

 protected:
  TestHelperBlockCell() = default;
  // Stores a user edit and reports it.
  void edited(const std::string& value);
  float titleRight() const;

  cocos2d::Label* titleLabel = nullptr;
  std::string testValue;
};

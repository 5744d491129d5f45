// What the mode screens' tests share: a fixture run in each test language and the dialog and tap
// helpers.
#pragma once

#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

namespace modes_test {

// A fixture of a screen run in the language of the parameter.
template <class Screen>
class InLanguages : public Screen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(this->GetParam().locale);
    LocalString::reset();
    Screen::SetUp();
  }
  void TearDown() override
  {
    Screen::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

// Whether a message dialog is open over the running scene.
inline bool tipShown()
{
  for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) return true;
  }
  return false;
}

// Taps the centre of a node and lets the screen answer.
inline void tapCentre(cocos2d::testing::TestDriver& driver, cocos2d::Node* node, int frames)
{
  ASSERT_NE(node, nullptr);
  const cocos2d::Size size = node->getContentSize();
  driver.tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
  driver.step(frames);
}

}  // namespace modes_test

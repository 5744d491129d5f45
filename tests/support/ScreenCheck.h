#pragma once

#include "cocos2d/label/Label.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_support {

// Lets the screen settle, saves the frame as NAME_CODE.png in the test output and expects a clean
// screen check.
inline void checkShot(cocos2d::testing::TestDriver& driver, const std::string& name, const std::string& code,
                      int settleFrames = 10, const cocos2d::testing::ScreenCheck::Expect& expect = {})
{
  driver.step(settleFrames);
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  driver.saveFrame(folder + "/" + name + "_" + code + ".png");
  std::string faults;
  for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << name << ":" << faults;
}

// A visible label under root shows exactly text.
inline bool showsText(cocos2d::Node* root, const std::string& text)
{
  if (auto* label = dynamic_cast<cocos2d::Label*>(root); label && label->isVisible() && label->getString() == text) return true;
  for (cocos2d::Node* child : root->getChildren()) {
    if (showsText(child, text)) return true;
  }
  return false;
}

}  // namespace test_support

// The base layer's keys, sent through the director's dispatcher as the window sends them: every key
// is logged with the layer's id, and the back key closes the topmost layer when it is released.
#include "ui/BaseLayer.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <string>

USING_NS_CC;

namespace {

class PlainLayer : public BaseLayer {
 public:
  static PlainLayer* create(const std::string& id)
  {
    auto* layer = new PlainLayer();
    layer->_LAYER_ID = id;
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
};

class BaseLayerTest : public ToolkitSceneTest {
 protected:
  static void send(EventKeyboard::KeyCode code, bool pressed)
  {
    EventKeyboard event(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
  }
  static std::string line(const char* what, EventKeyboard::KeyCode code, const std::string& id)
  {
    const char* verb = std::string(what) == "onKeyPressed" ? "pressed" : "released";
    return std::string("BaseLayer Key with ") + what + " " + std::to_string(static_cast<int>(code)) + " " + verb +
           ", _LAYER_ID : " + id + " ";
  }
};

TEST_F(BaseLayerTest, KeysAreLoggedAndTheBackKeyClosesTheTopLayerOnRelease)
{
  PlainLayer* lower = PlainLayer::create("LowerLayer");
  PlainLayer* upper = PlainLayer::create("");
  ASSERT_TRUE(lower && upper);
  // Held here, so that a closed layer can still be asked where it is.
  lower->retain();
  upper->retain();
  scene->addChild(lower, 1);
  scene->addChild(upper, 2);
  driver.step();

  // Any other key only logs, on every layer.
  send(EventKeyboard::KeyCode::KEY_A, true);
  send(EventKeyboard::KeyCode::KEY_A, false);
  EXPECT_TRUE(driver.logContains(line("onKeyPressed", EventKeyboard::KeyCode::KEY_A, "LowerLayer")));
  EXPECT_TRUE(driver.logContains(line("onKeyReleased", EventKeyboard::KeyCode::KEY_A, "LowerLayer")));
  EXPECT_TRUE(driver.logContains(line("onKeyPressed", EventKeyboard::KeyCode::KEY_A, ""))) << "an id never set logs empty";
  EXPECT_EQ(upper->getParent(), scene);
  EXPECT_EQ(lower->getParent(), scene);

  // The back key (code 6) closes on release, not on press.
  ASSERT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
  send(EventKeyboard::KeyCode::KEY_BACK, true);
  EXPECT_EQ(upper->getParent(), scene);
  EXPECT_TRUE(driver.logContains(line("onKeyPressed", EventKeyboard::KeyCode::KEY_BACK, "")));
  send(EventKeyboard::KeyCode::KEY_BACK, false);
  EXPECT_TRUE(driver.logContains(line("onKeyReleased", EventKeyboard::KeyCode::KEY_BACK, "")));
  EXPECT_EQ(upper->getParent(), nullptr);
  EXPECT_FALSE(upper->isRunning()) << "removed with clean-up";
  EXPECT_EQ(lower->getParent(), scene) << "one back key closes one layer";

  send(EventKeyboard::KeyCode::KEY_BACK, true);
  send(EventKeyboard::KeyCode::KEY_BACK, false);
  EXPECT_EQ(lower->getParent(), nullptr);
  upper->release();
  lower->release();
}

}  // namespace

// A fresh town save with an empty bag, a hero with mana, a running scene and drags with the mouse.
#pragma once

#include "../support/HeldDrag.h"

#include "../shop/ShopTestSupport.h"

#include "hero/HeroManager.h"
#include "ui/LocalString.h"

#include "cocos2d.h"

#include <string>

namespace craftingtest {

constexpr int kSword = shoptest::kSword;
constexpr int kPotion = shoptest::kPotion;
constexpr int kFireEssence = 90030;  // atk_fire level 1, rate 30; mana 10
constexpr int kIronDust = 90031;     // defence level 1 rate 40, hp level 1 rate 20; mana 15
constexpr int kMoonShard = 90032;    // mage level 2, rate 35; mana 20

// The node draws the whole picture of its own file, not a frame of a sheet.
inline bool drawsOwnPicture(cocos2d::Texture2D* texture, const char* file)
{
  cocos2d::Texture2D* own = cocos2d::Director::getInstance()->getTextureCache()->addImage(file);
  return own != nullptr && texture == own;
}

class CraftingTest : public shoptest::ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    setMana(100);
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
  }
  static HeroManager* hero() { return HeroManager::getInstance(); }
  static void setMana(int mana)
  {
    hero()->nowMp = mana;
    ASSERT_TRUE(hero()->saveHeroAttr(1, false));
  }
  static int storedMana() { return queryInt("select now_mp from hero_attr"); }
  static std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }
  static cocos2d::Vec2 worldOf(cocos2d::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  // Holds past the long press, then moves in two steps and lets go.
  void drag(const cocos2d::Vec2& from, const cocos2d::Vec2& to) { test_support::heldDrag(driver, from, to); }

  cocos2d::Scene* scene = nullptr;
};

}  // namespace craftingtest

// A fresh town save with an empty bag and a running scene, the workbench screens opened on it and
// moved by the same press, hold and drag a player makes.
#pragma once

#include "../crafting/CraftingTestSupport.h"

#include "ghost/GhostIslandForgingLayer.h"
#include "ghost/GhostIslandSuitRecastLayer.h"
#include "ghost/GhostIslandSuitSetLayer.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <string>

namespace workbenchtest {

using craftingtest::CraftingTest;

constexpr int kSoul = 1;
constexpr int kHeroPiece = 20001;  // part 2, level 1, rarity 4
constexpr int kRadiantPiece = 210005;  // part 1, rarity 5
constexpr int kPetPiece = 120001;  // part 11, level 1
constexpr int kPage = 90011;       // suit stone of quality 4, codex 1
constexpr int kFaded = 90041;      // quality 2
constexpr int kRadiant = 90042;    // quality 5
constexpr int kWorn = 90043;       // quality 3
constexpr int kBound = 90044;      // quality 4
// Level 1 of "equipForging.plist": 60 + 15 soul, iron dust and a giant's tooth once each, part
// 2's extra (the moon shard) once; pets iron dust and a lucky clover once each.
constexpr int kLevelOneCost = 75;
constexpr int kIronDust = 90031;
constexpr int kTooth = 90034;
constexpr int kMoonShard = 90032;
constexpr int kClover = 90033;
constexpr int kMosaic = 30;

class WorkbenchTest : public CraftingTest {
 protected:
  template <class T>
  T* open()
  {
    T* screen = T::create();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->setActionCallback([this] { ++actions; });
    scene->addChild(screen, 999);
    driver.step(40);
    return screen;
  }
  static GoodsView* bagView(GhostIslandWorkbenchLayer* screen, GoodsData* goods) { return screen->findBagViewOf(goods); }
  // Drags a bag goods onto a slot frame (the banner's own place decides where it lands).
  void lay(GhostIslandWorkbenchLayer* screen, GoodsData* goods, int slot)
  {
    GoodsView* view = bagView(screen, goods);
    ASSERT_NE(view, nullptr) << goods->getGoodsId();
    drag(worldOf(view), worldOf(screen->getSlotFrame(slot)));
  }
  void pressAction(GhostIslandWorkbenchLayer* screen)
  {
    cocos2d::MenuItemSprite* button = screen->getActionButton();
    driver.tap(worldOf(button) + cocos2d::Vec2(0, button->getContentSize().height / 2));
    driver.step(2);
  }
  // The message of the dialog on top; empty without one.
  std::string dialogText() const
  {
    std::string text;
    for (cocos2d::Node* child : scene->getChildren()) {
      if (!dynamic_cast<TipsLayer*>(child)) continue;
      if (auto* label = dynamic_cast<cocos2d::Label*>(child->getChildByName("Content"))) text = label->getString();
    }
    return text;
  }
  bool answer(const char* button)
  {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(driver.findNode(button));
    if (!item) return false;
    item->activate();
    driver.step(30);
    return true;
  }
  static int soul() { return game()->getSoulCurrency(kSoul); }
  static int storedSoul() { return queryInt("select COL_NAME_SOUL_CURRENCY from table_GameController limit 1"); }
  static int storedUnits(int goodsId)
  {
    return queryInt("select coalesce(sum(have_num), 0) from item_base2 where goods_id = " + std::to_string(goodsId));
  }
  static std::string storedOf(const GoodsData* equipment, const std::string& column)
  {
    return query("select " + column + " from equip_base2 where have_id = " + std::to_string(equipment->getHaveId()));
  }
  int actions = 0;
};

}  // namespace workbenchtest

// A fresh town save with an empty bag and known smithy balances, and drags with the mouse.
#pragma once

#include "../crafting/CraftingTestSupport.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"

namespace smithytest {

constexpr int kSword = 10001;      // quality 3, equipment type 0, level 1
constexpr int kAxe = 20001;        // quality 4, equipment type 0
constexpr int kBlade = 10010;      // quality 4, equipment type 3
constexpr int kHammer = 30010;     // quality 4, equipment type 3
constexpr int kDagger = 10000;     // quality 1
constexpr int kBlessing = 90320;
constexpr int kReformStone = 90323;

class SmithyTest : public craftingtest::CraftingTest {
 protected:
  void SetUp() override
  {
    CraftingTest::SetUp();
    setSmithy(1, 0, 0, 0, 0);
  }
  static void setSmithy(int mode, int ermn, int erms, int stones, int hammers)
  {
    GameController* g = game();
    g->addErmn(mode, ermn - g->getErmn(mode));
    g->addErms(mode, erms - g->getErms(mode));
    g->addStrengtheningStone(mode, stones - g->getStrengtheningStone(mode));
    g->addModificationHammer(mode, hammers - g->getModificationHammer(mode));
  }
  static int stored(const char* column)
  {
    return queryInt(std::string("select ") + column + " from table_GameController where _id = 1");
  }
  static int storedEquipment() { return queryInt("select count(*) from equip_base2"); }
  static int storedEquipment(int goodsId)
  {
    return queryInt("select count(*) from equip_base2 where goods_id = " + std::to_string(goodsId));
  }
  static int storedHaveId(int haveId)
  {
    return queryInt("select count(*) from equip_base2 where have_id = " + std::to_string(haveId));
  }
};

}  // namespace smithytest

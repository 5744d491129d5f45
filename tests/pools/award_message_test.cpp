// Broken award data met in play is told to the player in a dialog the game's wiring installs.
// A program of its own: the award tables are read once, when the game first asks for an award.
#include "PoolsTestSupport.h"

#include "app/GameWiring.h"
#include "dungeon/runtime/GameLogicForActors.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <list>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// The hostile tables' values the reader refuses, each logged once as the set-up reads them.
std::list<cocos2d::testing::LogAllowance> refusedTableValues()
{
  std::list<cocos2d::testing::LogAllowance> refused;
  for (const char* line : {"dropList.plist, row 5, piece 1, key dropRate: -5 is outside",
                           "dropList.plist, row 8, piece 1, key dropRate: -3 is outside",
                           "dropList.plist, row 9, piece 2, key dropNumLow: -4 is outside",
                           "dropList.plist, row 9, piece 2, key dropNumUp: 2147483647 is outside",
                           "dropList.plist, row 9, piece 3, key dropRate: \"lots\" is not a whole number",
                           "newAwardList.plist, row g3, key weight, element 2: -5 is outside",
                           "newAwardList.plist, row gHuge, key weight, element 1: 2147483647 is outside",
                           "newAwardPoolList.plist, row 8000020, key weight, element 1: 2147483647 is outside",
                           "newAwardPoolList.plist, row 8000021, key extra_luck: 2147483647 is outside"}) {
    refused.emplace_back(line);
  }
  return refused;
}

class AwardMessageTest : public poolstest::PoolsTest {
 protected:
  const std::list<cocos2d::testing::LogAllowance> refused = refusedTableValues();
  void SetUp() override
  {
    PoolsTest::SetUp();
    makeFreshSave();
    GameWiring::install();
    driver.runWithScene(Scene::create());
  }

  // The message dialogs on the running scene, by their text.
  static std::vector<std::string> dialogTexts()
  {
    std::vector<std::string> texts;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      auto* dialog = dynamic_cast<TipsLayer*>(child);
      if (!dialog) continue;
      EXPECT_EQ(dialog->getLocalZOrder(), TipsLayer::kZOrder);
      auto* content = dynamic_cast<Label*>(dialog->getChildByName("Content"));
      texts.push_back(content ? content->getString() : std::string("(no text)"));
    }
    return texts;
  }

  cocos2d::testing::TestDriver driver;
};

TEST_F(AwardMessageTest, BrokenAwardDataIsShownInADialogAndTheGroupDrawStaysSilent)
{
  // The explorer's pool roll on a pool whose only weighed group is missing from the award list.
  GameLogicForActors run;
  EXPECT_EQ(run.rollTreasureGoods(1, 8000002), 0);
  driver.step();
  EXPECT_EQ(dialogTexts(), std::vector<std::string>{"no find poolID"});
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) child->removeFromParent();
  }
  // The group an unidentified goods stores is drawn without a word, even from a broken pool.
  EXPECT_EQ(TreasureItemManager::getInstance()->createUnidentifiedEquipPoolID(1, "8000002"), 0);
  driver.step();
  EXPECT_TRUE(dialogTexts().empty());
}

}  // namespace

// Every tab of the bag and the tool package dialogs as a player sees them, in English and Chinese.
#include "BagTestSupport.h"

#include "../support/LayoutAllowances.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "bag/BagRootLayer.h"
#include "bag/ToolPackageLayer.h"
#include "bag/UnknownItemPanelLayer.h"
#include "ui/GoodsInfoSource.h"
#include "items/ItemData.h"
#include "items/ItemsGoodsSource.h"
#include "items/MultifunctionControlManager.h"
#include "../support/ScreenCheck.h"

#include <filesystem>

using namespace bagtest;
// Opens bag screens and dialogs in a test scene and passes each to a shared screenshot check, once
// per test language. The fixture switches the language before the base set-up runs, and each test
// then fills the bag, opens a view and hands it to the fixture's check under its own name. Tests
// that show several views in one scene clear the earlier one before opening the next.
USING_NS_CC;

namespace {

class BagScreens : public BagTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale is set and the strings are reset before the base set-up, so text looked up from
    // there on is in the tested language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    BagTest::SetUp();
  }
  void TearDown() override { LocalString::reset(); }

  void check(const std::string& name)
  {
    // A fresh expectation for each shot keeps the allowances added here from carrying over to
    // other checks.
    cocos2d::testing::ScreenCheck::Expect expect;
    test_support::allowBagCaptionsOnPictures(expect);
    test_support::checkShot(driver, name, GetParam().code, 30, expect);
  }

  AppDelegate app;  // the language is the application's
};

TEST_P(BagScreens, EveryTabPassesTheScreenCheck)
{
  // Shots are filed under the language code, so this catches a locale that did not take effect
  // before a shot is stored under the wrong language.
  EXPECT_EQ(LocalString::getSuffixPath(), GetParam().code);
  for (int i = 0; i < 5; ++i) add(kSword);
  add(kHelmet);
  add(kPotion, 3);
  add(kUnlockScroll, 1);
  // Seen goods: the icon's "new" badge and its count share a corner (a fault of the icon widget).
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) goods->updateWasNew(false);
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  // No tab is selected before this shot: it shows the one the bag opens on.
  check("bag_equipment");
  bag->selectTab(BagRootLayer::kTabSkill);
  check("bag_skill");
  bag->selectTab(BagRootLayer::kTabDocument);
  check("bag_document");
  bag->selectTab(BagRootLayer::kTabOption);
  check("bag_option");
}

TEST_P(BagScreens, TheToolPackageDialogsPassTheScreenCheck)
{
  auto* fixed = dynamic_cast<ItemData*>(add(kFixedPackage, 3));
  ASSERT_NE(fixed, nullptr);
  fixed->use([](bool) {}, false);
  check("tool_package");
  for (Node* child : scene->getChildren()) child->removeFromParent();
  auto* choice = dynamic_cast<ItemData*>(add(kChoicePackage, 2));
  choice->use([](bool) {}, false);
  driver.step(1);
  auto* dialog = dynamic_cast<ToolPackageLayer*>(driver.findNode("ToolPackageLayer"));
  ASSERT_NE(dialog, nullptr);
  // Two is the whole stack added above; the shot follows the confirming click, not the choice
  // itself.
  dialog->setChosenAmount(2);
  dialog->clickDetermine();
  check("tool_package_choice");
}

TEST_P(BagScreens, TheGoodsPopUpPassesTheScreenCheckInBothViews)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_equipment.plist");
  GoodsData* offered = goodsModel()->createGoodsData(1, kSword, true, false);
  // The rarity is set before the panel is created from these goods.
  offered->setRare(4);
  UnknownItemPanelLayer* preview = UnknownItemPanelLayer::create(offered, false);
  preview->setPosition(25, 300);
  scene->addChild(preview);
  check("goods_popup_preview");
  // Both panels stand at (25, 300), so the first must go or it would show in the second shot.
  preview->removeFromParent();
  UnknownItemPanelLayer* owned = UnknownItemPanelLayer::create(add(kHelmet), true);
  owned->setPosition(25, 300);
  scene->addChild(owned);
  check("goods_popup_detailed");
}

// A reward of a few goods and of seven or more (the larger banner): the banner holds its title and goods.
TEST_P(BagScreens, TheRewardDialogPassesTheScreenCheck)
{
  GoodsInfoSource::setDefault(ItemsGoodsSource::getInstance());  // the icons, as the game wires them
  for (const char* sheet : {"general_icon_item.plist", "general_icon_equipment.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  auto* rewards = MultifunctionControlManager::getInstance();
  // Each entry is an id and an amount, parted by semicolons.
  for (const char* text : {"93002,50;93001,20;90001,5", "93002,50;90001,5;20001,6"}) {
    SCOPED_TRACE(text);
    rewards->getRewardAndView(text, nullptr, false, MultifunctionControlManager::kGrantAndView, false);
    driver.step(1);
    ASSERT_NE(driver.findNode("RewardDialog"), nullptr);
    // Only the second text contains 20001, so the shots are named reward_dialog_few, then
    // reward_dialog_many.
    check(std::string("reward_dialog_") + (std::string(text).find("20001") != std::string::npos ? "many" : "few"));
    for (Node* child : scene->getChildren()) child->removeFromParent();
    driver.step(1);
  }
}

// Runs each of the four tests above once for every entry of kAllLanguages, so a language added
// there is covered here too.
INSTANTIATE_TEST_SUITE_P(Languages, BagScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

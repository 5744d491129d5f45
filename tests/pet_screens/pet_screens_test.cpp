// Every pet screen as a player sees it, in English and Chinese.
#include "PetScreensSupport.h"

#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "items/EquipmentData.h"
#include "pets/PetDetailsLayer.h"
#include "pets/PetGetSkinLayer.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetPanel.h"
#include "pets/PetPerformLayer.h"
#include "pets/PetRootLayer.h"
#include "pets/PetWarehouseLayer.h"
#include "../support/ScreenCheck.h"

#include <filesystem>

using namespace pettest;
USING_NS_CC;

namespace {

class PetScreens : public PetScreenTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    PetScreenTest::SetUp();
  }
  void TearDown() override
  {
    PetScreenTest::TearDown();
    LocalString::reset();
  }

  void check(const std::string& name, int frames = 30, const cocos2d::testing::ScreenCheck::Expect& expect = {})
  {
    cocos2d::testing::ScreenCheck::Expect readable = expect;
    readable.readability = true;
    test_support::checkShot(driver, name, GetParam().code, frames, readable);
  }
  // Taps the worn goods on the pet panel, so the detail box shows it beside the panel.
  void tapWorn(PetRootLayer* root, const std::string& slot)
  {
    Node* worn = root->getEquipPage()->getPetPanel()->getChildByName(slot);
    ASSERT_NE(worn, nullptr);
    const Vec2 at = worn->getParent()->convertToWorldSpace(worn->getPosition());
    driver.touchDown(at);
    driver.touchUp(at);
    driver.step(3);
  }
  void clear()
  {
    for (Node* child : scene->getChildren()) child->removeFromParent();
    driver.step(1);
  }

  AppDelegate app;  // the language is the application's
};

TEST_P(PetScreens, ThePetScreenPassesTheScreenCheckOnBothPages)
{
  EXPECT_EQ(LocalString::getSuffixPath(), GetParam().code);
  add(kCollar);
  add(bagtest::kSword);
  GoodsData* vest = add(kVest);
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(vest), kFox));
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) goods->updateWasNew(false);
  auto* root = PetRootLayer::create(nullptr);
  scene->addChild(root, PetRootLayer::kTownZOrder);
  check("pet_equipment");
  tapWorn(root, "equip2");
  check("pet_equipment_detail");
  root->showPage(PetRootLayer::kSkillPage);
  check("pet_skills");
}

// The tablet lays the page out by its own values; the panel's name and power stay clear there too.
TEST_P(PetScreens, TheEquipmentPagePassesTheScreenCheckOnATablet)
{
  const test_support::WindowFrame tablet(Size(768, 1024));
  GoodsData* vest = add(kVest);
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(vest), kFox));
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) goods->updateWasNew(false);
  auto* root = PetRootLayer::create(nullptr);
  scene->addChild(root, PetRootLayer::kTownZOrder);
  // On a tablet the page shrinks its detail box to 0.89, and the box's score (0.6) and header
  // values, at their own scales, come out a little smaller than elsewhere.
  cocos2d::testing::ScreenCheck::Expect tabletBox;
  for (const char* small : {"PetDetailBox/#0/#1", "PetDetailBox/#0/#4", "PetDetailBox/#0/#5", "PetDetailBox/#0/#7", "PetDetailBox/#0/#0/#0/#0/detailLine"}) {
    tabletBox.smallLabels.push_back({small, "the pet page's detail box at 0.89 on a tablet"});
  }
  check("pet_equipment_tablet", 30, tabletBox);
  tapWorn(root, "equip2");
  check("pet_equipment_tablet_detail", 30, tabletBox);
}

TEST_P(PetScreens, ThePreparationScreenPassesTheScreenCheckWithListAndSkins)
{
  ASSERT_NE(pets()->obtainPet(kSpirit, false), nullptr);
  add(kCostume, 1);
  clear();
  auto* screen = PetWarehouseLayer::create();
  scene->addChild(screen, 999);
  check("pet_prepare");
  screen->setSkinMode(true);
  check("pet_prepare_skins");
  fox()->changeSkin("");
  pets()->toggleBattlePet(fox(), true);
  clear();
  scene->addChild(PetWarehouseLayer::create(), 999);
  check("pet_prepare_no_pet");
}

TEST_P(PetScreens, TheCardsAndPresentationsPassTheScreenCheck)
{
  scene->addChild(PetDetailsLayer::create(kFox), 999);
  check("pet_details");
  clear();
  scene->addChild(PetGetSkinLayer::create(kFox, "10101"), PetGetSkinLayer::kZOrder);
  check("pet_skin_got");
  clear();
  scene->addChild(PetPerformLayer::create(kFox, 1, nullptr), PetPerformLayer::kZOrder);
  check("pet_obtain_story", 150);
  check("pet_obtain_reveal", 300);
}

// On the details card a pet's name wider than 220 points is drawn 220 wide, a narrower one as it is.
TEST_P(PetScreens, ThePetDetailsFitEveryPetsNameToTwoHundredAndTwentyPoints)
{
  for (const auto& [id, row] : FileUtils::getInstance()->getValueMapFromFile("petList.plist")) {
    auto* shown = PetDetailsLayer::create(std::stoi(id));
    ASSERT_NE(shown, nullptr) << id;
    scene->addChild(shown, 999);
    driver.step(1);
    Node* name = driver.findNode("PetDetailsName");
    ASSERT_NE(name, nullptr) << id;
    const float width = name->getContentSize().width;
    EXPECT_FLOAT_EQ(name->getScale(), width > 220 ? 220 / width : 1.0f) << id;
    shown->removeFromParent();
    driver.step(1);
  }
}

// A skill without a bean cost shows its no-cost words at 0.7, centred 61 points in on its panel;
// words that would run off the panel's left edge there (over 122 points) are drawn 122 wide.
TEST_P(PetScreens, AFreeSkillsWordsStandAtSevenTenthsUnlessTheyWouldLeaveTheirPanel)
{
  scene->addChild(PetDetailsLayer::create(kFox), 999);
  driver.step(30);
  int free = 0;
  for (int i = 0; i < 5; ++i) {
    Node* panel = driver.findNode("PetDetailsSkill" + std::to_string(i));
    ASSERT_NE(panel, nullptr) << i;
    auto* words = dynamic_cast<Label*>(panel->getChildByName("PetDetailsNoCost"));
    if (!words) continue;
    ++free;
    EXPECT_EQ(words->getString(), LocalString::getLocalString("513044"));
    EXPECT_EQ(words->getPosition(), Vec2(61, 22)) << i;
    const float width = words->getContentSize().width;
    EXPECT_FLOAT_EQ(words->getScale(), width * 0.7f > 122 ? 122 / width : 0.7f) << i;
    EXPECT_GE(words->getBoundingBox().getMinX(), -0.01f) << i;
  }
  EXPECT_EQ(free, 2) << "the fox's passives 1005 and 1035";
  if (std::string(GetParam().code) == "en") {
    const auto* english = dynamic_cast<Label*>(driver.findNode("PetDetailsNoCost"));
    ASSERT_NE(english, nullptr);
    EXPECT_FLOAT_EQ(english->getScale(), 0.7f) << "the English words fit at 0.7";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PetScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

// The hero attribute sheet: each value is the record's field plus the buffs' bonus, the gold and
// experience rows scale by the percentage bonus, and a tap outside closes it.
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "battle/VornBuffManager.h"
#include "hero/HeroData.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/HeroManager.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

USING_NS_CC;

namespace {

class HeroSheet : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  std::string valueOf(HeroDetailedAttributesLayer* sheet, const std::string& name) const
  {
    auto* label = dynamic_cast<Label*>(sheet->getPanel()->getChildByName(name));
    return label ? label->getString() : "(none)";
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(HeroSheet, GoldAndExperienceScaleByTheirPercentage)
{
  struct Case {
    int record;
    float percent;
    int absolute;
    int shown;
  };
  // Without a percentage the record's own bonus stays; only -100% or less takes it away.
  const Case cases[] = {{10, 50, 5, 20}, {10, -150, 5, 5}, {10, 25, 0, 12}, {10, 0, 3, 13},
                        {10, -50, 0, 5}, {10, -100, 5, 5}, {10, -99, 0, 0}, {-10, 50, 0, -15}};
  for (const Case& c : cases) {
    EXPECT_EQ(HeroDetailedAttributesLayer::bonusValue(c.record, c.percent, c.absolute), c.shown)
        << c.record << " at " << c.percent << "% + " << c.absolute;
  }
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(3, 2), Color3B(125, 26, 0));
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(2, 3), Color3B(27, 127, 0));
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(2, 2), Color3B(57, 42, 0));
}

TEST_F(HeroSheet, ValuesAreTheRecordPlusTheBuffsBonus)
{
  HeroData* record = HeroData::create();
  record->retain();
  record->crit = 12;
  record->luck = -7;
  record->atk_fire = 4;
  record->coin_extra = 10;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  auto* sheet = HeroDetailedAttributesLayer::create(record);
  scene->addChild(sheet);
  EXPECT_EQ(valueOf(sheet, "Value511015"), std::to_string(12 + static_cast<int>(buffs->getCritical())) + "%");
  EXPECT_EQ(valueOf(sheet, "Value511018"), std::to_string(-7 + static_cast<int>(buffs->getLucky())));
  EXPECT_EQ(valueOf(sheet, "Value_fire_1"), std::to_string(4 + static_cast<int>(buffs->getMageAtkFireAttr())));
  EXPECT_EQ(valueOf(sheet, "Value511032"),
            std::to_string(HeroDetailedAttributesLayer::bonusValue(10, buffs->getGold(), static_cast<int>(buffs->getAbsGold()))));
  EXPECT_EQ(static_cast<Label*>(sheet->getPanel()->getChildByName("Value511015"))->getColor(), Color3B(57, 42, 0))
      << "no dungeon hero: no tint";
  record->release();
}

TEST_F(HeroSheet, WithoutARecordOnlyThePanelShowsAndATapOutsideCloses)
{
  auto* sheet = HeroDetailedAttributesLayer::create(nullptr);
  sheet->retain();
  scene->addChild(sheet);
  EXPECT_TRUE(sheet->getPanel()->getChildren().empty());
  driver.tap(Vec2(Director::getInstance()->getWinSize() / 2));
  EXPECT_EQ(sheet->getParent(), scene) << "a tap on the panel keeps it";
  driver.touchDown(Vec2(3, 3));
  driver.touchMove(Vec2(3, 13));
  driver.touchUp(Vec2(3, 13));
  EXPECT_EQ(sheet->getParent(), scene) << "a drag keeps it";
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(sheet->getParent(), nullptr);
  sheet->release();
}

class HeroSheetLanguages : public HeroSheet, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    HeroSheet::SetUp();
  }
  void TearDown() override { LocalString::reset(); }
  AppDelegate app;
};

TEST_P(HeroSheetLanguages, TheSheetPassesTheScreenCheck)
{
  HeroData* record = HeroData::create();
  record->retain();
  record->crit = 12;
  record->dodge = 8;
  record->coin_extra = 15;
  scene->addChild(HeroDetailedAttributesLayer::create(record));
  driver.step(5);
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  driver.saveFrame(folder + "/hero_sheet_" + GetParam().code + ".png");
  std::string faults;
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
  record->release();
}

INSTANTIATE_TEST_SUITE_P(Languages, HeroSheetLanguages, ::testing::Values(test_support::kEnglish, test_support::kChinese));

}  // namespace

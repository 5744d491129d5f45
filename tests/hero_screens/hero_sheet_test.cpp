// The hero attribute sheet: each value is the record's field plus the buffs' bonus, the gold and
// experience rows scale by the percentage bonus, and a tap outside closes it.
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "battle/VornBuffManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "data/BuffTableNames.h"
#include "battle/BuffData.h"
#include "actors/Hero.h"
#include "hero/HeroData.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/HeroManager.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

// Builds the attribute sheet from a hero record and checks the texts, tints and places of its
// labels, which are found by name in the panel. The plain fixture supplies fresh tables and a
// running scene. HeroSheetBonuses adds a buff with a different amount for each bonus it grants, so
// a value that reads the wrong bonus gives a wrong number. Tints appear only while GameLogic has a
// hero, and compare the shown record with the one in use. Buffs, table overrides and that hero are
// shared by the process, so the bonus fixture clears them in TearDown.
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
  // A missing label, or a node that isn't a label, gives "(none)", so the comparison fails with
  // readable text instead of using a null pointer.
  std::string valueOf(HeroDetailedAttributesLayer* sheet, const std::string& name) const
  {
    auto* label = dynamic_cast<Label*>(sheet->getPanel()->getChildByName(name));
    return label ? label->getString() : "(none)";
  }
  // A retained record: crit 12, luck -7, fire attack 4, coin bonus 10.
  static HeroData* sampleRecord()
  {
    // The caller owns one reference and has to release it at the end of the test. Fields not set
    // here keep their defaults; the bonus test relies on a water attack of 0.
    HeroData* record = HeroData::create();
    record->retain();
    record->crit = 12;
    record->luck = -7;
    record->atk_fire = 4;
    record->coin_extra = 10;
    return record;
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(HeroSheet, GoldAndExperienceScaleByTheirPercentage)
{
  // One row of the table: record is scaled by percent, absolute is added after that, and shown is
  // the expected whole number.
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
    // 10 at 50% plus 5 is 15 + 5 = 20. At -150% the scaled part stops at 0 and only the 5 is left.
    // Fractions are cut off: 10 at 25% is 12.5 and shows 12, and 10 at -99% is 0.1 and shows 0.
    EXPECT_EQ(HeroDetailedAttributesLayer::bonusValue(c.record, c.percent, c.absolute), c.shown)
        << c.record << " at " << c.percent << "% + " << c.absolute;
  }
  // The first argument is the value in use and the second the shown one: a lower shown value is
  // red, a higher one green, an equal one plain.
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(3, 2), Color3B(125, 26, 0));
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(2, 3), Color3B(27, 127, 0));
  EXPECT_EQ(HeroDetailedAttributesLayer::getCompareColor(2, 2), Color3B(57, 42, 0));
}

TEST_F(HeroSheet, ValuesAreTheRecordPlusTheBuffsBonus)
{
  HeroData* record = sampleRecord();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  auto* sheet = HeroDetailedAttributesLayer::create(record);
  scene->addChild(sheet);
  // The expected text is worked out from the buffs active at this moment, so the test holds with
  // or without buffs. The bonus is cut to a whole number before it is added. Crit carries a
  // percent sign, luck doesn't.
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
  // The closing tap removes the sheet from the scene, and the last check still asks for its
  // parent, so the test needs its own reference.
  sheet->retain();
  scene->addChild(sheet);
  EXPECT_TRUE(sheet->getPanel()->getChildren().empty());
  // The centre of the window lies on the panel, so this tap must not count as outside.
  driver.tap(Vec2(Director::getInstance()->getWinSize() / 2));
  EXPECT_EQ(sheet->getParent(), scene) << "a tap on the panel keeps it";
  // Both ends of this touch lie outside the panel. Only the 10 points of movement between them
  // tell it apart from the closing tap below.
  driver.touchDown(Vec2(3, 3));
  driver.touchMove(Vec2(3, 13));
  driver.touchUp(Vec2(3, 13));
  EXPECT_EQ(sheet->getParent(), scene) << "a drag keeps it";
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(sheet->getParent(), nullptr);
  sheet->release();
}


// A buff of its own for each value, so that a value read from the wrong bonus shows.
class HeroSheetBonuses : public HeroSheet {
 protected:
  static constexpr int kBuffId = 5000001;
  // The made-up table must be in place before addBuff() asks for the id. The reset before it
  // removes buffs left from earlier, which would otherwise add to the expected numbers.
  void SetUp() override
  {
    HeroSheet::SetUp();
    ValueMap row;
    row["timer_type"] = 0;
    row["timer_value"] = 0;
    row["stacking_time"] = 0;
    row["source"] = 0;
    // crit 3, dodge 4, luck 5, fire attack 6, absolute gold 7, penetration 8, hp regeneration 9,
    // fire defence 11, water defence 12
    const std::vector<int> types{54, 55, 33, 205, 412, 85, 87, 92, 93};
    const std::vector<int> values{3, 4, 5, 6, 7, 8, 9, 11, 12};
    ValueVector t, v, zeros;
    // The lists run in parallel: entry i of each one describes the same bonus, so all four get
    // nine entries. A type added above needs a value at the same index.
    for (size_t i = 0; i < types.size(); ++i) {
      t.emplace_back(types[i]);
      v.emplace_back(values[i]);
      zeros.emplace_back(0);
    }
    row["target_type"] = t;
    row["target_value"] = v;
    row["target_value2"] = zeros;
    row["target_value3"] = zeros;
    row["icon"] = "icon_buff.png";
    ValueMap table;
    table[std::to_string(kBuffId)] = row;
    // The table name is derived from the id, so the override lands in the table where this buff is
    // looked up.
    BuffTables::overrideTable(bufftables::tableForBuffId(kBuffId), table);
    VornBuffManager::getInstance()->resetForTests();
    VornBuffManager::getInstance()->addBuff(kBuffId);
  }
  // Runs even when an ASSERT ends a test early, so the hero, the buff and the override don't reach
  // the next test.
  void TearDown() override
  {
    GameLogic::getInstance()->setHero(nullptr);
    VornBuffManager::getInstance()->resetForTests();
    BuffTables::clearOverrides();
  }
  // Returns null when the name is missing or isn't a label, so check the result before using it
  // where a label may be absent.
  Label* labelOf(HeroDetailedAttributesLayer* sheet, const std::string& name) const
  {
    return dynamic_cast<Label*>(sheet->getPanel()->getChildByName(name));
  }
};

TEST_F(HeroSheetBonuses, EachValueTakesItsOwnBonusAndStandsInItsRowAndColumn)
{
  HeroData* record = sampleRecord();
  auto* sheet = HeroDetailedAttributesLayer::create(record);
  scene->addChild(sheet);
  // Record plus bonus: crit 12 + 3, luck -7 + 5, fire attack 4 + 6, and coins 10 at 0% plus 7.
  // Dodge and the values 8, 9, 11 and 12 come from the buff alone. The two zeros have neither a
  // field nor a bonus and would show one that leaked into the wrong row.
  const std::pair<const char*, const char*> shown[] = {
      {"Value511015", "15%"}, {"Value511033", "4%"}, {"Value511018", "-2"}, {"Value_fire_1", "10"},
      {"Value511032", "17"},  {"Value511017", "8"},  {"Value511012", "9"},  {"Value_fire_2", "11"}, {"Value_water_2", "12"},
      {"Value_water_1", "0"}, {"Value511031", "0"}};
  for (const auto& [name, text] : shown) EXPECT_EQ(valueOf(sheet, name), text) << name;

  // Rows: the left titles from 58, the right ones from 248; values centred at 210 and 400.
  const float top = sheet->getPanel()->getContentSize().height - 52;
  Label* first = labelOf(sheet, "Title511015");
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->getPositionY(), top);
  // Labels are placed by their centre, so half the width is added to get a common left edge
  // whatever the length of the title.
  EXPECT_FLOAT_EQ(first->getPositionX(), 58 + first->getBoundingBox().size.width / 2);
  Label* right = labelOf(sheet, "Title511017");
  ASSERT_NE(right, nullptr);
  EXPECT_FLOAT_EQ(right->getPositionX(), 248 + right->getBoundingBox().size.width / 2);
  EXPECT_FLOAT_EQ(right->getPositionY(), top);
  Label* second = labelOf(sheet, "Title511033");
  ASSERT_NE(second, nullptr);
  // The rows touch without a gap: the distance between two centres is half of each title's height.
  EXPECT_FLOAT_EQ(second->getPositionY(),
                  top - first->getBoundingBox().size.height / 2 - second->getBoundingBox().size.height / 2);
  EXPECT_EQ(labelOf(sheet, "Value511015")->getPosition(), Vec2(210, top));
  EXPECT_EQ(labelOf(sheet, "Value511017")->getPosition(), Vec2(400, top));
  EXPECT_EQ(labelOf(sheet, "Value511031")->getPositionX(), 400);
  // Elements: attack at 95, defence at 53, 80 apart from 58; each value 40 right of its icon.
  const char* elements[] = {"fire", "water", "wood", "light", "dark"};
  for (int i = 0; i < 5; ++i) {
    // The attack values stand at x = 98, 178, 258, 338 and 418.
    EXPECT_EQ(labelOf(sheet, std::string("Value_") + elements[i] + "_1")->getPosition(), Vec2(58 + 80 * i + 40, 95)) << elements[i];
    EXPECT_EQ(labelOf(sheet, std::string("Value_") + elements[i] + "_2")->getPosition(), Vec2(58 + 80 * i + 40, 53)) << elements[i];
  }
  record->release();
}

// With a dungeon hero each value is tinted by the raw fields only: green where the shown record is
// higher, red where the hero's record is higher, plain where they are equal.
TEST_F(HeroSheetBonuses, WithADungeonHeroTheRawFieldsAreCompared)
{
  Hero* fighter = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(fighter, nullptr);
  fighter->retain();
  GameLogic::getInstance()->setHero(fighter);
  // The attributes are worked out before getUseData() is read, because the record below is built
  // from those numbers.
  HeroManager::getInstance()->updateHeroAttribute(false);
  HeroData* inUse = HeroManager::getInstance()->getUseData();
  ASSERT_NE(inUse, nullptr);
  HeroData* record = HeroData::create();
  record->retain();
  // The differences are small and go both ways: luck one higher must be green, fire attack one
  // lower red. Crit and coin_extra are equal, so they stay plain although the buff raises the
  // numbers shown.
  record->luck = inUse->luck + 1;
  record->atk_fire = inUse->atk_fire - 1;
  record->def_dark = inUse->def_dark + 2;
  record->coin_extra = inUse->coin_extra;
  record->crit = inUse->crit;
  auto* sheet = HeroDetailedAttributesLayer::create(record);
  scene->addChild(sheet);
  const Color3B green(27, 127, 0), red(125, 26, 0), plain(57, 42, 0);
  EXPECT_EQ(labelOf(sheet, "Value511018")->getColor(), green);
  EXPECT_EQ(labelOf(sheet, "Value_fire_1")->getColor(), red);
  EXPECT_EQ(labelOf(sheet, "Value_dark_2")->getColor(), green);
  EXPECT_EQ(labelOf(sheet, "Value511015")->getColor(), plain) << "the buff's bonus is not compared";
  EXPECT_EQ(labelOf(sheet, "Value511032")->getColor(), plain) << "equal coin_extra, whatever the bonus";
  // The record in use compared with itself must leave no value tinted.
  auto* same = HeroDetailedAttributesLayer::create(inUse);
  scene->addChild(same);
  for (Node* child : same->getPanel()->getChildren()) {
    // rfind with position 0 tests for a prefix, so titles and other children are skipped. The cast
    // below relies on nodes with this prefix being labels.
    if (child->getName().rfind("Value", 0) == 0) {
      EXPECT_EQ(static_cast<Label*>(child)->getColor(), plain) << child->getName();
    }
  }
  record->release();
  fighter->release();
}

// As with the face dialog, the locale and the string reset come before the base SetUp, so the
// sheet is built with texts of the tested language.
class HeroSheetLanguages : public HeroSheet, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    HeroSheet::SetUp();
  }
  // HeroSheet has no TearDown of its own, so only the strings need to be put back.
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
  // No dungeon hero is set here, so the sheet is checked with untinted values.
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

INSTANTIATE_TEST_SUITE_P(Languages, HeroSheetLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

// The monster box: the head by elite level, the name kept within 150 points, the speed grade, the
// element rows with their muted values, the weak element, and the box in both languages.
#include "GhostTestSupport.h"

#include "../support/TestLanguages.h"

#include "actors/MonsterBase.h"
#include "app/AppDelegate.h"
#include "ghost/MonsterBoxLayer.h"
#include "items/GoodsDetailBox.h"
#include "ui/LocalString.h"

#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

using namespace ghosttest;

namespace {

// Gives each test a running scene and one monster whose figures are chosen so that shown and muted
// values both occur. The tests change the monster's fields before opening another box on it.
class MonsterBox : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    monster = MonsterBase::create();
    // The monster is never added to the scene, so this reference is what keeps it alive once the
    // autorelease pool drains; TearDown gives it back.
    monster->retain();
    monster->setMonsterName(cocos2d::__String::create(LocalString::getLocalString("600005")));
    monster->setMonsterIcon(cocos2d::__String::create("icon_monster_1005.png"));
    monster->atkMin = 10;
    monster->atkMax = 16;
    monster->maxHp = 120;
    monster->defence = 5;
    monster->gold = 7;
    monster->exp = 9;
    // Only fire's attack and wood's defence are set, so one row can show a real figure beside a
    // muted one.
    monster->atk_fire = 5;
    monster->def_wood = 3;
    monster->speed = 1.0f;
    // Elements count from 1 here, while the box tags its rows from 0: wood is weak point 3 but row
    // tag 2.
    monster->weakPoint = 3;
  }
  void TearDown() override { monster->release(); }

  // Each call adds one more box to the same scene and leaves the earlier ones there, under the
  // same node names. Search from the returned box, not from the scene. A null box is returned
  // unadded, for the caller to assert on.
  MonsterBoxLayer* open()
  {
    MonsterBoxLayer* box = MonsterBoxLayer::create(monster);
    if (box) scene->addChild(box, 996);
    return box;
  }
  static std::string textOf(cocos2d::Node* root, const std::string& name)
  {
    auto* label = dynamic_cast<cocos2d::Label*>(findUnder(root, name));
    return label ? label->getString() : std::string("<none>");
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  MonsterBase* monster = nullptr;
};

TEST_F(MonsterBox, TheFiguresElementRowsAndWeakPointFollowTheMonster)
{
  MonsterBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(findUnder(box, "MonsterBoxHead"), nullptr);
  EXPECT_EQ(findUnder(box, "MonsterBoxEliteCover"), nullptr) << "elite level 0";
  EXPECT_EQ(textOf(box, "MonsterBoxGold"), "7");
  EXPECT_EQ(textOf(box, "MonsterBoxExp"), "9");
  EXPECT_EQ(textOf(box, "MonsterBoxAttack"), LocalString::getLocalString("511001") + " 10-16");
  EXPECT_EQ(textOf(box, "MonsterBoxHealth"), LocalString::getLocalString("511002") + " 120");
  EXPECT_EQ(textOf(box, "MonsterBoxSpeed"), LocalString::getLocalString("512005"));
  // Fire: attack 5 shown as it is; its defence 0 reads "--" over a grey icon.
  cocos2d::Node* fire = box->getContainer()->getChildByTag(0);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(textOf(fire, "ElementAttackValue"), "5");
  EXPECT_EQ(findUnder(fire, "ElementAttackIcon")->getColor(), cocos2d::Color3B(255, 255, 255));
  EXPECT_EQ(textOf(fire, "ElementDefenceValue"), "--");
  EXPECT_EQ(findUnder(fire, "ElementDefenceIcon")->getColor(), cocos2d::Color3B(76, 76, 76));
  cocos2d::Node* wood = box->getContainer()->getChildByTag(2);
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(textOf(wood, "ElementDefenceValue"), "3");
  // Fire and wood are two rows apart and y grows upwards, so the difference is 2 * -38 = -76.
  EXPECT_FLOAT_EQ(wood->getPositionY() - fire->getPositionY(), -76) << "rows 38 points apart";
  EXPECT_NE(findUnder(box, "MonsterBoxWeakIcon"), nullptr) << "weak to wood";
  // The bestiary's unmet monster: "???" at the muted opacity.
  cocos2d::Node* unmet = MonsterBoxLayer::createElementRow(1, monster, "font_text_content.fnt", cocos2d::Color3B::WHITE,
                                                            cocos2d::Color3B(76, 76, 76), true, 50);
  EXPECT_EQ(textOf(unmet, "ElementAttackValue"), "???");
  EXPECT_EQ(findUnder(unmet, "ElementAttackIcon")->getOpacity(), 50);

  // An elite without a weak point; the panel slides in over 0.2 s to half its width less 10.
  monster->grade = 1;
  // 0 means no weak point: the label itself then ends in "--" and no icon is made.
  monster->weakPoint = 0;
  MonsterBoxLayer* elite = open();
  EXPECT_NE(findUnder(elite, "MonsterBoxEliteCover"), nullptr);
  EXPECT_EQ(textOf(elite, "MonsterBoxWeak"), LocalString::getLocalString("511004") + "--");
  EXPECT_EQ(findUnder(elite, "MonsterBoxWeakIcon"), nullptr);
  const float width = findUnder(elite, "MonsterBoxPanel")->getContentSize().width;
  // Read before any step, at the start of the slide: with its centre at -width / 2, the panel's
  // right edge lies at 0.
  EXPECT_FLOAT_EQ(elite->getContainer()->getPositionX(), -width / 2);
  // The end position is exact only when the slide is over, so the steps together must last at
  // least 0.2 s.
  driver.step(15);
  EXPECT_FLOAT_EQ(elite->getContainer()->getPositionX(), width / 2 - 10);
}

// Everything on the panel stands where the layout puts it, in the container centred on the panel.
TEST_F(MonsterBox, EachPartStandsAtItsPlaceOnThePanel)
{
  MonsterBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  cocos2d::Node* container = box->getContainer();
  // Bounding boxes are in the parent's coordinates, so they compare directly for children of the
  // container. The lambda returns a value, which rules out a fatal ASSERT; a missing node is
  // reported and yields an empty rectangle.
  const auto boxOf = [container](const char* name) {
    cocos2d::Node* node = findUnder(container, name);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->getBoundingBox() : cocos2d::Rect();
  };
  const cocos2d::Size panel = findUnder(container, "MonsterBoxPanel")->getContentSize();
  const float left = -panel.width / 2;
  const float right = panel.width / 2;
  const cocos2d::Rect head = boxOf("MonsterBoxHead");
  cocos2d::Rect coin;
  // The coin is looked up by its sprite frame among the container's direct children; if several
  // showed that frame, the last would be taken.
  auto* coinFrame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("symbol_gaming_money.png");
  for (cocos2d::Node* child : container->getChildren()) {
    auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
    if (sprite && sprite->isFrameDisplayed(coinFrame)) coin = sprite->getBoundingBox();
  }
  // A default rectangle has zero width, so this stops the test when no coin was found.
  ASSERT_GT(coin.size.width, 0) << "the gold coin";
  const cocos2d::Rect gold = boxOf("MonsterBoxGold");
  const cocos2d::Rect xp = boxOf("MonsterBoxXpMark");
  const cocos2d::Rect attack = boxOf("MonsterBoxAttack");
  const cocos2d::Rect weak = boxOf("MonsterBoxWeak");
  const cocos2d::Rect weakIcon = boxOf("MonsterBoxWeakIcon");
  struct Place {
    const char* what;
    float actual;
    float expected;
  };
  // Most expectations are built from the measured box of a neighbour: the head hangs on the
  // panel's edge, the coin on the head, the gold on the coin. Moving the head therefore moves what
  // is expected of those after it, and only the rows on the head itself fail.
  const Place places[] = {
      {"head left", head.getMinX(), left + 18},
      {"head top", head.getMaxY(), panel.height / 2 - 25},
      {"name left", boxOf("MonsterBoxName").getMinX(), head.getMaxX()},
      {"name bottom", boxOf("MonsterBoxName").getMinY(), head.getMidY() + 3},
      {"coin left", coin.getMinX(), head.getMaxX() - 2},
      {"coin top", coin.getMaxY(), head.getMidY()},
      {"gold left", gold.getMinX(), coin.getMaxX() + 2},
      {"gold height", gold.getMidY(), coin.getMidY()},
      {"experience mark left", xp.getMinX(), coin.getMinX() + 80},
      {"experience mark height", xp.getMidY(), gold.getMidY()},
      {"experience left", boxOf("MonsterBoxExp").getMinX(), xp.getMaxX() + 2},
      {"attack left", attack.getMinX(), left + 28},
      {"attack centre", attack.getMidY(), 95},
      {"speed right", boxOf("MonsterBoxSpeed").getMaxX(), right - 40},
      {"speed centre", boxOf("MonsterBoxSpeed").getMidY(), 95},
      {"health left", boxOf("MonsterBoxHealth").getMinX(), left + 28},
      {"defence right", boxOf("MonsterBoxDefence").getMaxX(), right - 40},
      {"weak point centre", weak.getMidX(), -15},
      {"weak point bottom", weak.getMinY(), -panel.height / 2 + 37},
      {"weak icon left", weakIcon.getMinX(), weak.getMaxX()},
      {"weak icon centre", weakIcon.getMidY(), weak.getMidY()},
  };
  for (const Place& place : places) EXPECT_NEAR(place.actual, place.expected, 0.01f) << place.what;
  EXPECT_LT(boxOf("MonsterBoxHealth").getMidY(), attack.getMinY()) << "hit points below the attack";
  for (int element = 1; element <= 5; ++element) {
    cocos2d::Node* row = container->getChildByTag(element - 1);
    ASSERT_NE(row, nullptr) << element;
    // Element 1 stands at 27 and element 5 at 27 - 4 * 38 = -125.
    EXPECT_EQ(row->getPosition(), cocos2d::Vec2(0, 27 - 38.0f * static_cast<float>(element - 1))) << element;
  }
}

TEST_F(MonsterBox, NamesKeepWithin150PointsAndSpeedsTakeTheirGrade)
{
  struct Name {
    float width;
    float scale;
  };
  // At 0.6 a name 200 points wide is shown at 0.45; one of 149 points keeps 0.6.
  for (const Name& n : {Name{200 / 0.6f, 0.45f}, Name{149 / 0.6f, 0.6f}, Name{150 / 0.6f, 0.6f}}) {
    // The width passed in is unscaled: 200 / 0.6 is about 333.3, and 150 / 333.3 gives 0.45. A
    // width of 250 lands exactly on 150 points and is not shrunk further.
    EXPECT_NEAR(MonsterBoxLayer::nameScale(n.width), n.scale, 1e-4) << n.width;
  }
  struct Speed {
    float rate;
    const char* text;
  };
  // The rates sit on both sides of each limit: 0.75 still belongs to the lower grade and 1.2 to
  // the middle one.
  for (const Speed& s : {Speed{0.75f, "512004"}, Speed{0.76f, "512005"}, Speed{1.2f, "512005"}, Speed{1.21f, "512006"}}) {
    EXPECT_EQ(GoodsDetailBox::getRateGradeText(s.rate), LocalString::getLocalString(s.text)) << s.rate;
  }
}

class MonsterBoxLanguage : public MonsterBox, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale must be set and the texts reset before the base SetUp, which already reads the
    // monster's name from LocalString.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    MonsterBox::SetUp();
  }
  void TearDown() override
  {
    MonsterBox::TearDown();
    // Puts English back, so tests that run later in the same process don't inherit this language.
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(MonsterBoxLanguage, TheBoxReadsInThePlayersLanguageWithItsExperienceMark)
{
  MonsterBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  // Lets the slide finish, so the screen check and the saved frame see the box at rest.
  driver.step(20);
  const bool chinese = std::string(GetParam().code) == "zh";
  cocos2d::Node* mark = findUnder(box, "MonsterBoxXpMark");
  ASSERT_NE(mark, nullptr);
  // One comparison covers both directions: the cast is null for a sprite, which must be so for
  // "zh" and for no other code. The mark is known to exist by now, so null can only mean another
  // node type.
  EXPECT_EQ(dynamic_cast<cocos2d::Label*>(mark) == nullptr, chinese) << "the sprite in simplified Chinese only";
  // Every other language writes the mark as its text table's word: no Latin in traditional Chinese.
  if (auto* word = dynamic_cast<cocos2d::Label*>(mark)) {
    EXPECT_EQ(word->getString(), LocalString::getLocalString("511093"));
    if (std::string(GetParam().code) == "zh-hant") {
      EXPECT_EQ(word->getString().find("XP"), std::string::npos);
    }
  }
  cocos2d::testing::ScreenCheck::Expect expect;
  // The second check runs only on failure, to print what was found.
  EXPECT_TRUE(driver.checkScreen(expect).empty()) << testing::PrintToString(driver.checkScreen(expect));
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  // The language code in the name keeps one run from overwriting another's picture.
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/monster_box_" + GetParam().code + ".png"));
}

// Runs the TEST_P once per language; the plain MonsterBox tests are not repeated.
INSTANTIATE_TEST_SUITE_P(Languages, MonsterBoxLanguage, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

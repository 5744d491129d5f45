// The goods pop-up: "???" lines of a previewed goods, the real lines of an owned one, the base
// values and the touches that close it.
#include "BagTestSupport.h"

#include "bag/UnknownItemPanelLayer.h"
#include "data/GameSettings.h"
#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"
#include "items/ItemData.h"
#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"

#include <algorithm>
#include <memory>

using namespace bagtest;
USING_NS_CC;

namespace {

// Fixture that puts the goods pop-up on the test scene, as a preview (detailed false) or as the
// view of an owned goods (detailed true).
class UnknownItem : public BagTest {
 protected:
  // The scene holds the panel, so the returned pointer is valid until removeFromParent unless a
  // test retains it. The touch listener is not registered here; a test that taps the panel
  // registers it after placing the panel.
  UnknownItemPanelLayer* show(GoodsData* goods, bool detailed)
  {
    UnknownItemPanelLayer* panel = UnknownItemPanelLayer::create(goods, detailed);
    scene->addChild(panel, 10);
    // Lets one frame pass, so that positions and texts are read from a panel that has been on a
    // running scene.
    driver.step(1);
    return panel;
  }
};

TEST_F(UnknownItem, APreviewShowsOneUnknownLinePerRandomAttributeOfTheRarity)
{
  // The number does not simply grow with the rarity: it rises to 3 at rarity 4, falls back to 2 at
  // 5 and is 0 at 6.
  const std::pair<int, int> rarities[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 0}};
  for (const auto& [rarity, lines] : rarities) {
    EXPECT_EQ(UnknownItemPanelLayer::unknownLineCount(rarity), lines) << rarity;
    GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
    sword->setRare(rarity);
    UnknownItemPanelLayer* panel = show(sword, false);
    // The static count and the lines actually built are checked separately, since the panel could
    // be right about the number and still show other texts.
    EXPECT_EQ(panel->lineTexts(), std::vector<std::string>(static_cast<size_t>(lines), "???")) << rarity;
    panel->removeFromParent();
  }
}

// Without a readable level table the preview stops after the icon: title and icon over an empty
// list, no divider, no lines, no description.
TEST_F(UnknownItem, WithoutALevelTableThePreviewEndsWithTheIcon)
{
  GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
  ASSERT_NE(sword, nullptr);
  sword->setRare(4);
  // Gives the goods a description if it has none. Its absence from the panel below then comes from
  // the missing table and not from an empty text.
  if (sword->getDes1().empty()) sword->setDes1("5197111");
  EquipmentManager* equipment = EquipmentManager::getInstance();
  // A copy by value, taken before the table is replaced. A reference could show the emptied table
  // and leave nothing to put back.
  const ValueMap levels = equipment->getEquipmentZoneDict();
  ASSERT_FALSE(levels.empty());
  equipment->useTable("equipmentZone.plist", {});
  UnknownItemPanelLayer* panel = show(sword, false);
  EXPECT_NE(driver.findNode("UnknownItemTitle"), nullptr);
  ASSERT_NE(panel->getIcon(), nullptr);
  EXPECT_EQ(panel->getIcon()->getParent(), panel->getBackground());
  ASSERT_NE(panel->getScrollView(), nullptr);
  EXPECT_TRUE(panel->lineTexts().empty()) << "no unknown lines";
  EXPECT_EQ(driver.findNode("UnknownItemDescription"), nullptr);
  // Background children: the scroll view, the title and the icon, nothing else.
  EXPECT_EQ(panel->getBackground()->getChildrenCount(), 3u);
  panel->removeFromParent();
  // The manager is a singleton that outlives this test, so the real table has to be back before
  // another test reads levels from it.
  equipment->useTable("equipmentZone.plist", levels);
}

TEST_F(UnknownItem, TheDescriptionsBottomSitsEightyTwoPointsUpInThePreviewAndThirtyInTheDetailedView)
{
  for (const bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "preview");
    GoodsData* potion = goodsModel()->createGoodsData(1, kPotion, true, false);
    ASSERT_NE(potion, nullptr);
    if (potion->getDes1().empty()) potion->setDes1("5197111");
    UnknownItemPanelLayer* panel = show(potion, detailed);
    auto* words = dynamic_cast<Label*>(driver.findNode("UnknownItemDescription"));
    ASSERT_NE(words, nullptr);
    // The anchor is part of the sum, so the check holds for whichever anchor the label uses. A
    // label 40 points tall, centred at 102 with anchor 0.5, has its bottom at 82.
    const float bottom = words->getPositionY() - words->getContentSize().height * words->getAnchorPoint().y;
    EXPECT_FLOAT_EQ(bottom, detailed ? 30 : 82);
    panel->removeFromParent();
  }
}

TEST_F(UnknownItem, AnOwnedGoodsShowsItsOwnLinesAndValues)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  UnknownItemPanelLayer* panel = show(sword, true);
  const std::optional<GoodsLines> lines = sword->getExtraAttributeLines();
  ASSERT_TRUE(lines.has_value());
  std::vector<std::string> expected = lines->lines;
  std::vector<std::string> shown = panel->lineTexts();
  // The panel may add further lines after the goods' own, so only the leading ones are compared.
  // With too few lines shown the sizes still differ and the comparison fails.
  shown.resize(std::min(shown.size(), expected.size()));
  EXPECT_EQ(shown, expected);
  // Row one of a weapon: the attack name, its own minimum, the dash and its maximum.
  const std::vector<Label*> base = panel->baseValueLabels();
  // The labels come in a fixed order that this and later tests index: 0 the name, 1 the minimum, 2
  // the dash, 3 the maximum and, where shown, 4 the grade word.
  ASSERT_GE(base.size(), 4u);
  EXPECT_EQ(base[1]->getString(), std::to_string(sword->atk_min));
  EXPECT_EQ(base[2]->getString(), "-");
  EXPECT_EQ(base[3]->getString(), std::to_string(sword->atk_max));
  EXPECT_LT(base[1]->getBoundingBox().getMaxX(), base[3]->getBoundingBox().getMinX());
}

TEST_F(UnknownItem, ArmourPartsShowTheirHpAndDefenceAndAHigherOwnValueInGreen)
{
  // Runs past the armour parts on both sides and through the gap between them: 2 to 6 count, 7 to
  // 11 do not, 12 and 13 do again, 14 and 15 do not.
  for (int part = 0; part <= 15; ++part) {
    EXPECT_EQ(UnknownItemPanelLayer::isArmourPart(part), (part >= 2 && part <= 6) || part == 12 || part == 13) << part;
  }
  auto* helmet = dynamic_cast<EquipmentData*>(add(kHelmet));
  ASSERT_NE(helmet, nullptr);
  ASSERT_NE(helmet->getBaseAttr(), nullptr);
  // One value is raised above the base and the other set equal to it, so a single panel covers
  // both colours. The base record itself is left alone, as the comparison needs it unchanged.
  helmet->hp = helmet->getBaseAttr()->hp + 5;
  helmet->defence = helmet->getBaseAttr()->defence;
  UnknownItemPanelLayer* panel = show(helmet, true);
  const std::vector<Label*> base = panel->baseValueLabels();
  // Two rows of a name and a single value. There is no range and no grade word, so the values sit
  // at indexes 1 and 3.
  ASSERT_EQ(base.size(), 4u) << "hp and defence, each with its name";
  EXPECT_EQ(base[1]->getString(), std::to_string(helmet->hp));
  EXPECT_EQ(base[1]->getColor(), Color3B(27, 127, 0)) << "above the base: green";
  EXPECT_EQ(base[3]->getString(), std::to_string(helmet->defence));
  EXPECT_EQ(base[3]->getColor(), Color3B(57, 42, 0)) << "equal to the base: the name colour";
}

TEST_F(UnknownItem, APreviewedWeaponShowsTheFixedAttackOfItsTableEntry)
{
  GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
  const ValueMap& table = goodsModel()->getEquipmentAttributeDict(1);
  // The attribute table is keyed by the goods id written as text. Its "base" map holds the attack
  // that the preview is expected to show as it stands.
  const ValueMap& entry = table.at(std::to_string(kSword)).asValueMap();
  ASSERT_NE(entry.find("base"), entry.end());
  const ValueMap& fixed = entry.at("base").asValueMap();
  UnknownItemPanelLayer* panel = show(sword, false);
  const std::vector<Label*> base = panel->baseValueLabels();
  ASSERT_GE(base.size(), 5u) << "attack row and grade word";
  EXPECT_EQ(base[1]->getString(), fixed.at("atk_min").asString());
  EXPECT_EQ(base[3]->getString(), fixed.at("atk_max").asString());
  // The grade comes from the weapon's speed and not from the attack values, so it is computed with
  // the same function the panel's text has to match.
  EXPECT_EQ(base[4]->getString(), GoodsDetailBox::getRateGradeText(sword->speed));
}

TEST_F(UnknownItem, APreviewedWeaponOfTheCategoriesFromTwentyOneTakesTheLevelTablesRange)
{
  // 210001 is a hero weapon of category 21: its table entry's fixed attack is not used.
  GoodsData* sword = goodsModel()->createGoodsData(1, 210001, true, false);
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->getPart(), 1);
  // The level picks the row of the level table, here "1". It is set before the panel is built,
  // because the labels take their texts at that time.
  sword->level = 1;
  const ValueMap& zone = goodsModel()->getEquipmentZoneDict().at("1").asValueMap();
  UnknownItemPanelLayer* panel = show(sword, false);
  const std::vector<Label*> base = panel->baseValueLabels();
  ASSERT_GE(base.size(), 5u);
  // The preview spans the widest possible roll: the lower end of the minimum and the upper end of
  // the maximum. If the minimum could roll 3 to 5 and the maximum 8 to 12, it would show 3 and 12.
  EXPECT_EQ(base[1]->getString(), zone.at("base_atk_min").asValueMap().at("min").asString());
  EXPECT_EQ(base[3]->getString(), zone.at("base_atk_max").asValueMap().at("max").asString());
  // The first name starts 4 points right of the icon, its centre half its height above the icon's.
  Sprite* icon = panel->getIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(base[0]->getBoundingBox().getMinX(), icon->getPositionX() + icon->getBoundingBox().size.width / 2 + 4);
  EXPECT_FLOAT_EQ(base[0]->getPositionY(), icon->getPositionY() + base[0]->getBoundingBox().size.height / 2);
  // The name's trailing space stands between it and the value, one space of the font wide; the
  // range's parts touch.
  const float space = Label::createWithBMFont("font_text_content.fnt", " x", TextHAlignment::LEFT)->getContentSize().width -
                      Label::createWithBMFont("font_text_content.fnt", "x", TextHAlignment::LEFT)->getContentSize().width;
  ASSERT_GT(space, 0.0f);
  ASSERT_EQ(base[0]->getString().back(), ' ');
  // The measured space is unscaled while the label is drawn scaled, hence the factor. A small
  // tolerance absorbs the rounding of the subtracted widths.
  EXPECT_NEAR(base[1]->getBoundingBox().getMinX() - base[0]->getBoundingBox().getMaxX(), space * base[0]->getScale(), 1e-3);
  EXPECT_FLOAT_EQ(base[2]->getBoundingBox().getMinX(), base[1]->getBoundingBox().getMaxX());
  // The grade word starts the second row under the name.
  EXPECT_FLOAT_EQ(base[4]->getBoundingBox().getMinX(), base[0]->getBoundingBox().getMinX());
  EXPECT_FLOAT_EQ(base[4]->getBoundingBox().getMaxY(), base[0]->getBoundingBox().getMinY());
}

TEST_F(UnknownItem, TheScoreBadgeStandsEightyPointsRightOfTheCentreFourAboveTheIconsBottom)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  UnknownItemPanelLayer* panel = show(sword, true);
  Node* badge = panel->getBackground()->getChildByName("UnknownItemScoreBadge");
  Node* score = panel->getBackground()->getChildByName("UnknownItemScore");
  Sprite* icon = panel->getIcon();
  ASSERT_TRUE(badge && score && icon);
  // The icon's position is its centre, so half of its drawn height leads to the lower edge from
  // which the badge is measured.
  const float iconBottom = icon->getPositionY() - icon->getBoundingBox().size.height / 2;
  EXPECT_FLOAT_EQ(badge->getPositionX(), panel->getBackground()->getContentSize().width / 2 + 80);
  EXPECT_FLOAT_EQ(badge->getBoundingBox().getMinY(), iconBottom + 4);
  // The score starts exactly where the badge ends and shares its height, so a badge of another
  // width moves the number along with it.
  EXPECT_FLOAT_EQ(score->getBoundingBox().getMinX(), badge->getBoundingBox().getMaxX());
  EXPECT_FLOAT_EQ(score->getPositionY(), badge->getPositionY());
  EXPECT_EQ(dynamic_cast<Label*>(score)->getString(), std::to_string(sword->getScore()));
}

TEST_F(UnknownItem, LinesHangOneUnderAnotherFromTheTopAndTheContentIsTheirSpanPlusTwenty)
{
  // The two numbers below belong to this language alone; in another one the positions would differ
  // without an error in the panel.
  ASSERT_EQ(GameSettings::language(), 0) << "English: line height 32, text raise 13";
  const float lineHeight = 32;
  const float raise = 13;
  GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
  sword->setRare(4);
  UnknownItemPanelLayer* panel = show(sword, false);
  ASSERT_NE(panel->getScrollView(), nullptr);
  ASSERT_FALSE(panel->getScrollView()->getContainer()->getChildren().empty());
  // The scroll's container has one node as its first child, and the bullets and labels hang under
  // that node.
  Node* lines = panel->getScrollView()->getContainer()->getChildren().front();
  std::vector<Sprite*> bullets;
  std::vector<Label*> labels;
  for (Node* child : lines->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) {
      labels.push_back(label);
    } else if (auto* bullet = dynamic_cast<Sprite*>(child)) {
      bullets.push_back(bullet);
    }
  }
  ASSERT_EQ(labels.size(), 3u) << "a rarity-4 preview has three unknown lines";
  ASSERT_EQ(bullets.size(), 3u);
  const auto height = [](Node* node) { return node->getBoundingBox().size.height; };
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i);
    // The first bullet sits half a line under the top. Later ones start from the previous label's
    // lower edge, so a text that wraps to several rows pushes the next line down. With labels 20
    // points tall: bullet at -16, label centre at -16 - 10 + 13 = -13, its bottom at -23, next
    // bullet at -23 - 16 - 1 = -40.
    const float bulletY =
        i == 0 ? -lineHeight / 2 : labels[i - 1]->getPositionY() - height(labels[i - 1]) / 2 - lineHeight / 2 - 1;
    EXPECT_FLOAT_EQ(bullets[i]->getPositionX(), 30);
    EXPECT_FLOAT_EQ(bullets[i]->getPositionY(), bulletY);
    EXPECT_FLOAT_EQ(labels[i]->getScale(), 0.69f);
    EXPECT_FLOAT_EQ(labels[i]->getPositionX(),
                    30 + bullets[i]->getContentSize().width / 2 + 5 + labels[i]->getBoundingBox().size.width / 2);
    EXPECT_FLOAT_EQ(labels[i]->getPositionY(), bulletY - height(labels[i]) / 2 + raise);
  }
  // The span runs from the first bullet's upper edge to the last label's lower edge, both in the
  // line node's negative coordinates. Its absolute value plus 20 is the content height.
  const float top = bullets[0]->getPositionY() + height(bullets[0]) / 2;
  const float bottom = labels.back()->getPositionY() - height(labels.back()) / 2;
  EXPECT_FLOAT_EQ(panel->getContentHeight(), std::abs(bottom - top) + 20);
  // The lines hang downward from 0, so their node is raised by the full content height to bring
  // them into the positive area of the scroll.
  EXPECT_FLOAT_EQ(lines->getPositionY(), panel->getContentHeight());
  EXPECT_EQ(panel->getUpArrow(), nullptr) << "three lines fit the 160-point view";
}

TEST_F(UnknownItem, ATapInsideStaysOnThePanelAndATapOutsideClosesItAndReachesBelow)
{
  // Counts the touches that reach a node under the panel. That tells a swallowed touch from one
  // that is passed on.
  int below = 0;
  auto* ground = Node::create();
  scene->addChild(ground, 0);
  auto* under = EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&below](Touch*, Event*) {
    ++below;
    return true;
  };
  // With scene graph priority the node drawn on top is asked first. The ground lies at Z order 0
  // and the panel at 10, so the panel decides before this listener gets the touch.
  ground->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, ground);
  UnknownItemPanelLayer* panel = show(goodsModel()->createGoodsData(1, kHelmet, true, false), false);
  panel->setPosition(25, 300);
  panel->registerTouchListener();
  // Closing removes the panel from the scene, which would release the last reference. The extra
  // one keeps getParent() callable afterwards and is given back at the end.
  panel->retain();
  // The panel's position is taken as its lower left corner, so half its size added to (25, 300)
  // hits the middle.
  driver.tap(Vec2(25 + panel->getContentSize().width / 2, 300 + panel->getContentSize().height / 2));
  EXPECT_EQ(below, 0);
  EXPECT_NE(panel->getParent(), nullptr);
  driver.tap(Vec2(600, 100));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(panel->getParent(), nullptr);
  panel->release();
}

// Children of the scroll's line container, by kind.
struct LineNodes {
  std::vector<Label*> labels;
  std::vector<Sprite*> sprites;
};

// Splits the children of the line node into labels and sprites, each in the order they were added.
// The labels match lineTexts() by index, but the sprites do not: a line may have a bullet, a
// bullet and a mark, or none.
LineNodes lineNodes(UnknownItemPanelLayer* panel)
{
  LineNodes out;
  Node* lines = panel->getScrollView()->getContainer()->getChildren().front();
  for (Node* child : lines->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) {
      out.labels.push_back(label);
    } else if (auto* sprite = dynamic_cast<Sprite*>(child)) {
      out.sprites.push_back(sprite);
    }
  }
  return out;
}

TEST_F(UnknownItem, AnOwnedPieceShowsItsAttributesThenItsExtraLinesEachInItsColourAndMarksARemodel)
{
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  Vector<BaseData*> rolled;
  BaseData* reformed = BaseData::create();
  reformed->crit = 3;
  // This flag is what brings the mark behind the line; the enchant record below goes without it
  // and so gets just a bullet.
  reformed->reform = true;
  rolled.pushBack(reformed);
  sword->copyRandAttrs(rolled);
  BaseData* enchant = BaseData::create();
  enchant->mage = 7;
  sword->setEnchantRecord(enchant);
  const std::vector<std::string> own = GoodsData::attributeLines(reformed);
  const std::vector<std::string> extra = GoodsData::attributeLines(enchant);
  // One attribute is set in each record, so each gives exactly one line. The fixed indexes used
  // for labels and sprites below depend on that.
  ASSERT_EQ(own.size(), 1u);
  ASSERT_EQ(extra.size(), 1u);
  UnknownItemPanelLayer* panel = show(sword, true);
  std::vector<std::string> expected = own;
  expected.insert(expected.end(), extra.begin(), extra.end());
  ASSERT_EQ(panel->lineTexts(), expected);
  const LineNodes nodes = lineNodes(panel);
  EXPECT_EQ(nodes.labels[0]->getColor(), Color3B(106, 84, 46));
  EXPECT_EQ(nodes.labels[1]->getColor(), Color3B(20, 83, 101));
  // The remodel mark sits 3 points right of its line, level with the line's bullet.
  ASSERT_EQ(nodes.sprites.size(), 3u) << "two bullets and one mark";
  // The sprites follow the lines: bullet of the first, its mark, then the bullet of the second.
  // The mark is therefore at index 1 and not at the end.
  Sprite* bullet = nodes.sprites[0];
  Sprite* mark = nodes.sprites[1];
  EXPECT_FLOAT_EQ(mark->getPositionY(), bullet->getPositionY());
  EXPECT_FLOAT_EQ(mark->getPositionX(), nodes.labels[0]->getBoundingBox().getMaxX() + mark->getContentSize().width / 2 + 3);
}

// Lines taller than the 160-point view get two arrows at the right edge: the down arrow while the
// top is in view, the up arrow at the end, both in between.
TEST_F(UnknownItem, TallLinesShowTheArrowOfTheWayLeftToScroll)
{
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  // Eight attributes in one record give more lines than fit the view. The arrows exist only in
  // that case, as a short list leaves the pointer null.
  BaseData* rolled = BaseData::create();
  rolled->crit = 3;
  rolled->mage = 7;
  rolled->dodge = 2;
  rolled->reply_hp = 4;
  rolled->reply_mp = 5;
  rolled->atk_fire = 6;
  rolled->atk_water = 8;
  rolled->atk_wood = 9;
  Vector<BaseData*> records;
  records.pushBack(rolled);
  sword->copyRandAttrs(records);
  UnknownItemPanelLayer* panel = show(sword, true);
  ASSERT_GE(panel->lineTexts().size(), 6u);
  extension::ScrollView* view = panel->getScrollView();
  ASSERT_NE(view, nullptr);
  const float content = panel->getContentHeight();
  ASSERT_GT(content, 160);
  Sprite* up = panel->getUpArrow();
  Sprite* down = panel->getDownArrow();
  ASSERT_TRUE(up && down);
  const float width = panel->getBackground()->getContentSize().width;
  // The arrow's centre stands 10 points under the view's upper edge, measured from the view's own
  // position, and 15 points in from the right side.
  EXPECT_EQ(up->getPosition(), Vec2(width - 15, view->getPositionY() + 160 - 10));
  EXPECT_EQ(down->getPosition(), Vec2(width - 15, 102));
  // Both arrows use the same upright picture, and a vertical scale of -1 turns this one downward.
  EXPECT_FLOAT_EQ(down->getScaleY(), -1);
  struct Case {
    float offset;
    bool up, down;
  };
  // Opened at the top (offset 160 - H), then the end (0), then halfway.
  for (const Case& c : {Case{160 - content, false, true}, Case{0, true, false}, Case{(160 - content) / 2, true, true}}) {
    SCOPED_TRACE(c.offset);
    // The first case is left untouched on purpose of the check: it verifies where the panel opens.
    // The others jump without animation, so the arrows can be read at once.
    if (c.offset != 160 - content) view->setContentOffset(Vec2(0, c.offset), false);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, c.offset);
    EXPECT_EQ(up->isVisible(), c.up);
    EXPECT_EQ(down->isVisible(), c.down);
  }
}

TEST_F(UnknownItem, TheForgedQualityLineShowsOnlyOnPartsOneToEightAndACodexSuitTakesTheBulletsPlace)
{
  struct Case {
    int goodsId;
    int part;
    int quality;
    int suitId;
    const char* text;  // empty: no line
  };
  // The line needs both a part from 1 to 8 and a quality above 0. A suit changes its text but does
  // not bring it about: the fourth case has a suit with quality 0 and shows nothing, and part 11
  // shows nothing despite its quality.
  const Case cases[] = {
      {kSword, 1, 1, 0, "5192186"}, {80001, 8, 2, 0, "5192186"}, {80001, 8, 1, 4, "5192208"},
      {kSword, 1, 0, 4, ""},        {120001, 11, 1, 4, ""},
  };
  for (const Case& c : cases) {
    // Folds the case into one number for the failure message: goods 80001 with quality 1 and suit
    // 4 gives 8000114.
    SCOPED_TRACE(c.goodsId * 100 + c.quality * 10 + c.suitId);
    for (bool detailed : {false, true}) {
      auto* sword = dynamic_cast<EquipmentData*>(goodsModel()->createGoodsData(1, c.goodsId, true, false));
      ASSERT_NE(sword, nullptr);
      ASSERT_EQ(sword->getPart(), c.part);
      // Rarity 1 has no unknown lines in a preview, and the empty record list removes the rolled
      // ones from the detailed view. What remains is the quality line alone.
      sword->setRare(1);
      sword->copyRandAttrs({});
      sword->quality = c.quality;
      sword->suitId = c.suitId;
      UnknownItemPanelLayer* panel = show(sword, detailed);
      const std::vector<std::string> texts = panel->lineTexts();
      const std::string line = c.text[0] ? LocalString::getLocalString(c.text) : std::string();
      if (line.empty()) {
        EXPECT_TRUE(texts.empty()) << texts.size();
      } else {
        ASSERT_EQ(texts, std::vector<std::string>{line});
        const LineNodes nodes = lineNodes(panel);
        EXPECT_EQ(nodes.labels[0]->getColor(), Color3B(107, 51, 98));
        // The replaced bullet is hidden and not removed, so a codex line has two sprites: the
        // invisible bullet first, then the mark at the same position.
        ASSERT_EQ(nodes.sprites.size(), c.suitId > 0 ? 2u : 1u);
        EXPECT_EQ(nodes.sprites[0]->isVisible(), c.suitId == 0) << "the codex mark replaces the bullet";
        if (c.suitId > 0) {
          EXPECT_EQ(nodes.sprites[1]->getName(), "ui_ghostisland_icon_baodian.png");
          EXPECT_EQ(nodes.sprites[1]->getPosition(), nodes.sprites[0]->getPosition());
          // The content spans from the panel's top to 24 points under the mark, plus 20.
          EXPECT_FLOAT_EQ(panel->getContentHeight(), 20 + std::abs(nodes.sprites[1]->getPositionY() - 24));
        }
      }
      panel->removeFromParent();
    }
  }
}

TEST_F(UnknownItem, TableTypeThreeWeaponsShowNoAttackAndOnlyAPreviewedPetWeaponShowsItsGrade)
{
  struct Case {
    int goodsId;
    bool detailed;
    // Zero means no base values at all. Four is a range without a grade and five the full row with
    // it, so the count alone tells which of the three layouts was built.
    size_t labels;  // name, minimum, "-", maximum, then the grade word
  };
  // 10000: a hero weapon of table type 3; 120001: a pet weapon (part 11).
  const Case cases[] = {{kSword, false, 5}, {kSword, true, 5}, {10000, false, 0},
                        {10000, true, 0},   {120001, false, 5}, {120001, true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goodsId) + (c.detailed ? " detailed" : " preview"));
    // The detailed view gets a goods the bag holds, the preview one that was merely created,
    // matching the way each view is used.
    GoodsData* goods = c.detailed ? add(c.goodsId) : goodsModel()->createGoodsData(1, c.goodsId, true, false);
    ASSERT_NE(goods, nullptr);
    UnknownItemPanelLayer* panel = show(goods, c.detailed);
    const std::vector<Label*> base = panel->baseValueLabels();
    ASSERT_EQ(base.size(), c.labels);
    if (c.labels > 0) {
      EXPECT_EQ(base[0]->getString(), LocalString::getLocalString("511001") + " ");
      EXPECT_FLOAT_EQ(base[0]->getScale(), c.detailed ? 0.73f : 0.7f);
    }
    // The grade word is read at index 4, which exists only in this layout; an owned pet weapon
    // stops at the maximum.
    if (c.labels == 5) {
      EXPECT_EQ(base[4]->getString(), GoodsDetailBox::getRateGradeText(goods->speed));
    }
    panel->removeFromParent();
  }
}

TEST_F(UnknownItem, TheSuitTitleHasNoBulletAndHangsFromTheLineAbove)
{
  // The blade and its suit's second piece, both worn: title "(2/3)", the three-piece effect inactive.
  ASSERT_TRUE(add(210005));
  ASSERT_TRUE(add(230005));
  EquipmentData* blade = nullptr;
  // Puts on whatever the bag holds, which here are the two pieces, and picks out the blade by its
  // id on the way.
  for (GoodsData* goods : goodsModel()->getGoodsVec(0)) {
    auto* piece = dynamic_cast<EquipmentData*>(goods);
    ASSERT_TRUE(goodsModel()->wearEquipment(piece, 0));
    if (piece->getGoodsId() == 210005) blade = piece;
  }
  ASSERT_NE(blade, nullptr);
  UnknownItemPanelLayer* panel = show(blade, true);
  const std::vector<std::string> texts = panel->lineTexts();
  const std::string title = LocalString::getLocalString("620016") + " (2/3)";
  const auto at = std::find(texts.begin(), texts.end(), title);
  ASSERT_NE(at, texts.end());
  const size_t i = static_cast<size_t>(at - texts.begin());
  // The checks below read the label before the title, so the title must not be the first line.
  ASSERT_GT(i, 0u) << "the special skill line comes first";
  // Exactly one line follows the title. Its text ends in "(3)", the number of pieces the effect
  // needs, and with two worn it is drawn in the colour of an inactive effect.
  ASSERT_EQ(texts.size(), i + 2);
  EXPECT_EQ(texts[i + 1], LocalString::getLocalString("620082") + " (3)");
  const LineNodes nodes = lineNodes(panel);
  ASSERT_EQ(nodes.labels.size(), texts.size());
  EXPECT_EQ(nodes.sprites.size(), texts.size() - 1) << "every line but the title has a bullet";
  Label* above = nodes.labels[i - 1];
  Label* head = nodes.labels[i];
  Label* later = nodes.labels[i + 1];
  EXPECT_EQ(above->getColor(), Color3B(137, 0, 0));
  EXPECT_EQ(head->getColor(), Color3B(107, 51, 98));
  EXPECT_EQ(later->getColor(), Color3B(142, 128, 91));
  // Without a bullet the title starts at 23, left of the bullets at 30, and its upper edge keeps 6
  // points from the line above.
  EXPECT_FLOAT_EQ(head->getBoundingBox().getMinX(), 23);
  EXPECT_FLOAT_EQ(head->getBoundingBox().getMaxY(), above->getBoundingBox().getMinY() - 6);
}

TEST_F(UnknownItem, OnlySimplifiedChineseShowsLvAsItsOwnWord)
{
  // Item 90030 (type 1) shows its imbue as "<name>  Lv1  30%".
  struct Case {
    const char* code;
    int language;
    bool replaced;
  };
  // The game reads the language through the application.
  std::unique_ptr<test_support::PlainApplication> app;
  // An application is made only if none exists, and the pointer ends its life with the test. An
  // existing one is used as it is and stays.
  if (!Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  for (const Case& c : {Case{"en", 0, false}, Case{"zh", 1, true}, Case{"zh-Hant", 2, false}}) {
    SCOPED_TRACE(c.code);
    // The variable is set before the folder object is built, so that the language check below
    // already sees the code of this round.
    setenv("VORN_LANGUAGE", c.code, 1);
    const test_support::LanguageFolder folder;
    ASSERT_EQ(GameSettings::language(), c.language);
    for (bool detailed : {false, true}) {
      GoodsData* item = goodsModel()->createGoodsData(1, 90030, true, false);
      ASSERT_NE(item, nullptr);
      const std::optional<GoodsLines> lines = item->getExtraAttributeLines();
      // The replacement is tested on a known text: a single line that really contains the level.
      // Without it the cases that expect no change would pass on any text.
      ASSERT_TRUE(lines && lines->lines.size() == 1);
      ASSERT_NE(lines->lines[0].find("Lv1"), std::string::npos);
      std::string expected = lines->lines[0];
      // The two letters are swapped for the word and the number stays, so "Lv1" becomes "等级1".
      // Traditional Chinese, language 2, keeps the letters.
      if (c.replaced) expected.replace(expected.find("Lv"), 2, "等级");
      UnknownItemPanelLayer* panel = show(item, detailed);
      EXPECT_EQ(panel->lineTexts(), std::vector<std::string>{expected});
      panel->removeFromParent();
    }
  }
  // The environment variable and the loaded texts belong to the whole process. Both are put back,
  // so that later tests do not run in the last language of the loop.
  unsetenv("VORN_LANGUAGE");
  LocalString::reset();
}

TEST_F(UnknownItem, ALongTitleShrinksToTwoHundredTenPointsExceptInChineseAndKoreanWhichTakeAFixedSize)
{
  struct Case {
    const char* code;
    const char* name;
    bool shrunk;
    // Used where the title has a fixed size: 0.7 for a short name in English and 0.85 in the two
    // Chinese languages and Korean, however long the name is.
    float scale;  // 0 where the width decides
  };
  std::unique_ptr<test_support::PlainApplication> app;
  if (!Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* longName = "An Unusually Long And Winding Name Of A Blade";
  for (const Case& c : {Case{"en", longName, true, 0}, Case{"en", "Axe", false, 0.7f}, Case{"zh", longName, false, 0.85f},
                        Case{"zh-Hant", longName, false, 0.85f}, Case{"ko", longName, false, 0.85f},
                        Case{"de", longName, true, 0}}) {
    SCOPED_TRACE(std::string(c.code) + " " + c.name);
    setenv("VORN_LANGUAGE", c.code, 1);
    const test_support::LanguageFolder folder;
    GoodsData* goods = goodsModel()->createGoodsData(1, 210005, true, false);
    ASSERT_NE(goods, nullptr);
    goods->setName(c.name);
    UnknownItemPanelLayer* panel = show(goods, false);
    auto* title = dynamic_cast<Label*>(panel->getBackground()->getChildByName("UnknownItemTitle"));
    ASSERT_NE(title, nullptr);
    if (c.shrunk) {
      // A long title is scaled to the width: one that is 420 points wide unscaled would get 210 /
      // 420 = 0.5. The second check makes sure that it really became smaller than the normal 0.7.
      EXPECT_NEAR(title->getBoundingBox().size.width, 210, 0.01);
      EXPECT_LT(title->getScale(), 0.7f);
    } else {
      EXPECT_FLOAT_EQ(title->getScale(), c.scale);
    }
    panel->removeFromParent();
  }
  unsetenv("VORN_LANGUAGE");
  LocalString::reset();
}

TEST_F(UnknownItem, ACodexItemTakesItsSkillAndSuitFromItsCodexEntryAndKeepsThem)
{
  // Codex entry 1: special skill 503, suit 4 of two pieces titled 620090.
  auto* codex = dynamic_cast<ItemData*>(goodsModel()->createGoodsData(1, 90011, true, false));
  ASSERT_NE(codex, nullptr);
  // The goods is read again after the panel has gone, and frames pass in between. Without a
  // reference of its own it could be freed by then.
  codex->retain();  // past the panel's life
  ASSERT_EQ(codex->getItemType(), 300);
  codex->rollCodexEntry(1);
  ASSERT_EQ(codex->getNewSuitId(), 1);
  // Establishes the starting point: the skill text found at the end was put there by the panel and
  // was not present from the roll.
  ASSERT_TRUE(codex->getSpecialSkillDes().empty()) << "nothing loaded before the panel";
  UnknownItemPanelLayer* panel = show(codex, false);
  const std::string skill = goodsModel()->getEquipmentSuitData(503)->getDes();
  const std::vector<std::string> texts = panel->lineTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), skill), texts.end());
  // A match at position 0 means "starts with". The piece count after the bracket is left open,
  // since this test is about the title's source and not about how many pieces are worn.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
    return text.rfind(LocalString::getLocalString("620090") + " (", 0) == 0;
  })) << "the suit title";
  panel->removeFromParent();
  EXPECT_EQ(codex->getSpecialSkillDes(), skill) << "the codex fields stay in the goods";
  codex->release();
}

TEST_F(UnknownItem, OnlyTheDetailedViewCountsTheSuitPiecesWornOnTheExclusiveRow)
{
  GoodsData* blade = add(210005);
  GoodsData* second = add(230005);
  ASSERT_TRUE(blade && second);
  // The pieces go to two different rows: the blade to row 0, the second to the list checked below.
  // Each view can then reach a different sum.
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(blade), 0));
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(second), 9999));
  ASSERT_EQ(goodsModel()->getGoodsVec(GoodsDetailBox::kGuestWornList).size(), 1);
  const std::string title = LocalString::getLocalString("620016");
  // The same blade and the same worn pieces give two results. The preview finds the blade alone, 1
  // of 3, while the detailed view adds the piece of the other row, 2 of 3.
  for (const auto& [detailed, pieces] : {std::pair{false, "(1/3)"}, std::pair{true, "(2/3)"}}) {
    UnknownItemPanelLayer* panel = show(blade, detailed);
    const std::vector<std::string> texts = panel->lineTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), title + " " + pieces), texts.end()) << detailed;
    panel->removeFromParent();
  }
}

}  // namespace

// Korean lines stand a point closer, English text sits higher on its line; language codes as the
// game keeps them (0 English, 1 and 2 Chinese, 5 German, 8 Russian, 9 Korean, 10 Japanese).
TEST(UnknownItemLayout, KoreanLinesAreCloserAndEnglishTextSitsHigher)
{
  // Calls the two static functions without a panel or a fixture. Apart from Korean's 31 points and
  // the English raise of 13, the listed languages share 32 and 10.
  for (const int language : {0, 1, 2, 5, 8, 9, 10}) {
    EXPECT_FLOAT_EQ(UnknownItemPanelLayer::lineHeight(language), language == 9 ? 31.0f : 32.0f) << language;
    EXPECT_FLOAT_EQ(UnknownItemPanelLayer::textRaise(language), language == 0 ? 13.0f : 10.0f) << language;
  }
}

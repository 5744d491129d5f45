// The goods pop-up: "???" lines of a previewed goods, the real lines of an owned one, the base
// values and the touches that close it.
#include "BagTestSupport.h"

#include "bag/UnknownItemPanelLayer.h"
#include "data/GameSettings.h"
#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"

using namespace bagtest;
USING_NS_CC;

namespace {

class UnknownItem : public BagTest {
 protected:
  UnknownItemPanelLayer* show(GoodsData* goods, bool detailed)
  {
    UnknownItemPanelLayer* panel = UnknownItemPanelLayer::create(goods, detailed);
    scene->addChild(panel, 10);
    driver.step(1);
    return panel;
  }
};

TEST_F(UnknownItem, APreviewShowsOneUnknownLinePerRandomAttributeOfTheRarity)
{
  const std::pair<int, int> rarities[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 0}};
  for (const auto& [rarity, lines] : rarities) {
    EXPECT_EQ(UnknownItemPanelLayer::unknownLineCount(rarity), lines) << rarity;
    GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
    sword->setRare(rarity);
    UnknownItemPanelLayer* panel = show(sword, false);
    EXPECT_EQ(panel->lineTexts(), std::vector<std::string>(static_cast<size_t>(lines), "???")) << rarity;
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
  shown.resize(std::min(shown.size(), expected.size()));
  EXPECT_EQ(shown, expected);
  // Row one of a weapon: the attack name, its own minimum, the dash and its maximum.
  const std::vector<Label*> base = panel->baseValueLabels();
  ASSERT_GE(base.size(), 4u);
  EXPECT_EQ(base[1]->getString(), std::to_string(sword->atk_min));
  EXPECT_EQ(base[2]->getString(), "-");
  EXPECT_EQ(base[3]->getString(), std::to_string(sword->atk_max));
  EXPECT_LT(base[1]->getBoundingBox().getMaxX(), base[3]->getBoundingBox().getMinX());
}

TEST_F(UnknownItem, ArmourPartsShowTheirHpAndDefenceAndAHigherOwnValueInGreen)
{
  for (int part = 0; part <= 15; ++part) {
    EXPECT_EQ(UnknownItemPanelLayer::isArmourPart(part), (part >= 2 && part <= 6) || part == 12 || part == 13) << part;
  }
  auto* helmet = dynamic_cast<EquipmentData*>(add(kHelmet));
  ASSERT_NE(helmet, nullptr);
  ASSERT_NE(helmet->getBaseAttr(), nullptr);
  helmet->hp = helmet->getBaseAttr()->hp + 5;
  helmet->defence = helmet->getBaseAttr()->defence;
  UnknownItemPanelLayer* panel = show(helmet, true);
  const std::vector<Label*> base = panel->baseValueLabels();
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
  const ValueMap& entry = table.at(std::to_string(kSword)).asValueMap();
  ASSERT_NE(entry.find("base"), entry.end());
  const ValueMap& fixed = entry.at("base").asValueMap();
  UnknownItemPanelLayer* panel = show(sword, false);
  const std::vector<Label*> base = panel->baseValueLabels();
  ASSERT_GE(base.size(), 5u) << "attack row and grade word";
  EXPECT_EQ(base[1]->getString(), fixed.at("atk_min").asString());
  EXPECT_EQ(base[3]->getString(), fixed.at("atk_max").asString());
  EXPECT_EQ(base[4]->getString(), GoodsDetailBox::getRateGradeText(sword->speed));
}

TEST_F(UnknownItem, LinesHangOneUnderAnotherFromTheTopAndTheContentIsTheirSpanPlusTwenty)
{
  ASSERT_EQ(GameSettings::language(), 0) << "English: line height 32, text raise 13";
  const float lineHeight = 32;
  const float raise = 13;
  GoodsData* sword = goodsModel()->createGoodsData(1, kSword, true, false);
  sword->setRare(4);
  UnknownItemPanelLayer* panel = show(sword, false);
  ASSERT_NE(panel->getScrollView(), nullptr);
  ASSERT_FALSE(panel->getScrollView()->getContainer()->getChildren().empty());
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
    const float bulletY =
        i == 0 ? -lineHeight / 2 : labels[i - 1]->getPositionY() - height(labels[i - 1]) / 2 - lineHeight / 2 - 1;
    EXPECT_FLOAT_EQ(bullets[i]->getPositionX(), 30);
    EXPECT_FLOAT_EQ(bullets[i]->getPositionY(), bulletY);
    EXPECT_FLOAT_EQ(labels[i]->getScale(), 0.69f);
    EXPECT_FLOAT_EQ(labels[i]->getPositionX(),
                    30 + bullets[i]->getContentSize().width / 2 + 5 + labels[i]->getBoundingBox().size.width / 2);
    EXPECT_FLOAT_EQ(labels[i]->getPositionY(), bulletY - height(labels[i]) / 2 + raise);
  }
  const float top = bullets[0]->getPositionY() + height(bullets[0]) / 2;
  const float bottom = labels.back()->getPositionY() - height(labels.back()) / 2;
  EXPECT_FLOAT_EQ(panel->getContentHeight(), std::abs(bottom - top) + 20);
  EXPECT_FLOAT_EQ(lines->getPositionY(), panel->getContentHeight());
  EXPECT_EQ(panel->getUpArrow(), nullptr) << "three lines fit the 160-point view";
}

TEST_F(UnknownItem, ATapInsideStaysOnThePanelAndATapOutsideClosesItAndReachesBelow)
{
  int below = 0;
  auto* ground = Node::create();
  scene->addChild(ground, 0);
  auto* under = EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&below](Touch*, Event*) {
    ++below;
    return true;
  };
  ground->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, ground);
  UnknownItemPanelLayer* panel = show(goodsModel()->createGoodsData(1, kHelmet, true, false), false);
  panel->setPosition(25, 300);
  panel->registerTouchListener();
  panel->retain();
  driver.tap(Vec2(25 + panel->getContentSize().width / 2, 300 + panel->getContentSize().height / 2));
  EXPECT_EQ(below, 0);
  EXPECT_NE(panel->getParent(), nullptr);
  driver.tap(Vec2(600, 100));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(panel->getParent(), nullptr);
  panel->release();
}

}  // namespace

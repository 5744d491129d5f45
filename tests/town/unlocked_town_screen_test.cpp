// The town of a save with every feature open, in every language: each building of the ring,
// the offer column and the buttons the unlocks bring, as the player reaches them by turning the
// ring, each frame saved and checked.
#include "TownScreenSupport.h"

#include "../support/PixelImage.h"
#include "../support/UnlockedSave.h"

#include <cmath>
#include <filesystem>
#include <vector>

USING_NS_CC;
using namespace townscreen;

namespace {

class UnlockedTownScreens : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }
};

// A quick flick of 120 points to the left: the ring turns on to the next building, which plays its
// opening once the hero has walked round.
void flickToNextBuilding(RoadDriver& road)
{
  auto& driver = road.driver();
  driver.touchDown(Vec2(380, 600));
  driver.step(3);
  driver.touchMove(Vec2(260, 600));
  driver.touchUp(Vec2(260, 600));
  settleRing(road);
  for (int frame = 0; frame < 600; frame += 10) {
    Node* hero = driver.findNode("TownHero");
    if (!hero) break;
    const Vec2 at = hero->getParent()->convertToWorldSpace(hero->getPosition());
    if (std::fabs(at.x - Director::getInstance()->getVisibleSize().width / 2) < 1) break;
    driver.step(10);
  }
  driver.step(60);
}

// Where a button's picture is drawn in the world: its frame's trimmed rectangle, not the frame's
// whole size (a frame keeps a clear band for its caption).
Rect drawnBox(Sprite* sprite)
{
  SpriteFrame* frame = sprite->getSpriteFrame();
  const Size whole = frame->getOriginalSize();
  const Size drawn = frame->getRect().size;
  const Vec2 centre = Vec2(whole.width / 2, whole.height / 2) + frame->getOffset();
  const Rect local(centre.x - drawn.width / 2, centre.y - drawn.height / 2, drawn.width, drawn.height);
  return RectApplyAffineTransform(local, sprite->getNodeToWorldAffineTransform());
}

Rect labelBox(Label* label)
{
  const Size size = label->getContentSize();
  return RectApplyAffineTransform(Rect(0, 0, size.width, size.height), label->getNodeToWorldAffineTransform());
}

void collect(Node* node, std::vector<Label*>& labels, std::vector<MenuItemSprite*>& items)
{
  if (!node->isVisible()) return;
  if (auto* label = dynamic_cast<Label*>(node); label && !label->getString().empty()) labels.push_back(label);
  if (auto* item = dynamic_cast<MenuItemSprite*>(node)) items.push_back(item);
  for (Node* child : node->getChildren()) collect(child, labels, items);
}

}  // namespace

TEST_P(UnlockedTownScreens, EveryBuildingOfTheOpenTownIsClean)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  TownsRootLayer* town = test_support::UnlockedSave::open(road);
  ASSERT_NE(town, nullptr);
  EXPECT_NE(road.driver().findNode("TownPetsButton"), nullptr) << "a pet is owned";

  // The money banner's mail and privilege buttons and the offer column: no caption lies on a
  // button's picture.
  for (const char* holder : {"WealthMailNode", "TownRightTopNode"}) {
    SCOPED_TRACE(holder);
    Node* node = road.driver().findNode(holder);
    ASSERT_NE(node, nullptr);
    std::vector<Label*> labels;
    std::vector<MenuItemSprite*> items;
    collect(node, labels, items);
    EXPECT_GE(items.size(), 2u);
    for (MenuItemSprite* item : items) {
      auto* picture = dynamic_cast<Sprite*>(item->getNormalImage());
      if (!picture || !picture->getSpriteFrame()) continue;
      const Rect drawn = drawnBox(picture);
      for (Label* label : labels) {
        EXPECT_FALSE(drawn.intersectsRect(labelBox(label)))
            << "'" << label->getString() << "' at " << labelBox(label).origin.x << "," << labelBox(label).origin.y << " "
            << labelBox(label).size.width << "x" << labelBox(label).size.height << " lies on the picture of "
            << item->getName() << " at " << drawn.origin.x << "," << drawn.origin.y << " " << drawn.size.width << "x"
            << drawn.size.height;
      }
    }
  }
  // The turntable's entry shows a wheel, not an empty ring: its picture covers most of its box.
  auto* turntable = dynamic_cast<MenuItemSprite*>(road.driver().findNode("ui_left_btn_Turntable.png"));
  ASSERT_NE(turntable, nullptr) << "past floor 30 the column offers the turntable";
  SpriteFrame* wheel = static_cast<Sprite*>(turntable->getNormalImage())->getSpriteFrame();
  Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile("camp_general_right_btn.png"));
  const Size texels = wheel->getRectInPixels().size;
  EXPECT_LT(test_support::seeThroughTexels(sheet, *wheel), texels.width * texels.height / 2)
      << "the turntable's picture is mostly see-through";
  for (int index = 0; index < TownRing::kBuildings; ++index) {
    SCOPED_TRACE("building " + std::to_string(index));
    if (index > 0) flickToNextBuilding(road);
    EXPECT_EQ(town->ring().index(), index);
    road.driver().step(10);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_town_" + std::to_string(index) + "_" + GetParam().code + ".png");
    // The task arrow stands at the window's middle height at the right edge, where the foot of the
    // column of four entries puts the fold button: the arrow's clear top corner meets its rim.
    road.expectCleanScreen("unlocked town " + std::to_string(index), {},
                           {"node 'isShrinkAgainButton' at\nis partly under sprite of ui_task.png\n(TaskArrow) at (544.0,513.0 "});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedTownScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

// The town as a new player first sees it, in English and Chinese: other players' heroes keep off the
// player's hero, the townspeople, the captions and the buttons; the offer column's captions stay off their pictures;
// every named townsperson and every picture that answers a tap shows the answer on the screen.
#include "TownScreenSupport.h"

#include "../support/TapSweep.h"

#include "app/HealthNotices.h"
#include "fishing/FishFarmingLakeLayer.h"
#include "shop/ExploreSupplyManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/GamePlayer.h"
#include "hero/HeroFigure.h"
#include "hero/HeroUserNode.h"
#include "town/TownsVornLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

USING_NS_CC;
using namespace townscreen;

namespace {

Rect worldBox(Node* node)
{
  const Size size = node->getContentSize();
  return RectApplyAffineTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldAffineTransform());
}

bool shown(Node* node)
{
  for (Node* at = node; at; at = at->getParent()) {
    if (!at->isVisible()) return false;
  }
  return true;
}

// The world box of the picture a skeleton slot shows (its region's corners).
Rect slotBox(spine::SkeletonAnimation* skeleton, const std::string& slotName)
{
  skeleton->getAttachmentBoundingBox("");  // poses the bones
  spine::spSlot* slot = skeleton->findSlot(slotName);
  if (!slot || !slot->attachment || slot->attachment->type != spine::SP_ATTACHMENT_REGION) return Rect::ZERO;
  float corners[8];
  spine::spRegionAttachment_computeWorldVertices(static_cast<const spine::spRegionAttachment*>(slot->attachment),
                                                 slot->bone, corners);
  Vec2 low(corners[0], corners[1]), high = low;
  for (int i = 2; i < 8; i += 2) {
    low = Vec2(std::min(low.x, corners[i]), std::min(low.y, corners[i + 1]));
    high = Vec2(std::max(high.x, corners[i]), std::max(high.y, corners[i + 1]));
  }
  return RectApplyAffineTransform(Rect(low.x, low.y, high.x - low.x, high.y - low.y),
                                  skeleton->getNodeToWorldAffineTransform());
}

// What a walker must never stand on, each with a name for the fault line.
struct Spot {
  std::string what;
  Rect box;
};

void collectLabels(Node* node, std::vector<Spot>& places)
{
  if (!node->isVisible()) return;
  if (auto* label = dynamic_cast<Label*>(node); label && !label->getString().empty()) {
    places.push_back({"caption '" + label->getString() + "'", worldBox(label)});
  }
  for (Node* child : node->getChildren()) collectLabels(child, places);
}

void collectButtons(Node* node, std::vector<Spot>& places)
{
  if (!node->isVisible()) return;
  if (dynamic_cast<MenuItem*>(node)) {
    places.push_back({"button " + node->getName(), worldBox(node)});
    return;
  }
  for (Node* child : node->getChildren()) collectButtons(child, places);
}

// The player's hero, the facing building's captions (its name plates and worded pictures), its named
// townspeople and the buttons over the ring, on the screen.
std::vector<Spot> placesToKeepOff(RoadDriver& road, TownsRootLayer* town, TownsBuildingLayer* building)
{
  std::vector<Spot> places;
  if (Node* figure = road.driver().findNode("TownHero")) {
    const Vec2 foot = figure->getParent()->convertToWorldSpace(figure->getPosition());
    places.push_back({"the hero", Rect(foot.x - 40, foot.y, 80, 130)});
  }
  collectLabels(building, places);
  for (const std::string& slot : TownsRootLayer::captionSlots()) {
    const Rect box = slotBox(building->getSkeleton(), slot.c_str());
    if (box.size.width > 0) places.push_back({"worded picture " + slot, box});
  }
  // The named townspeople the player taps (and the tamer's tiger).
  for (const std::string& slot : TownsRootLayer::townspeopleSlots()) {
    const Rect box = slotBox(building->getSkeleton(), slot.c_str());
    if (box.size.width > 0) places.push_back({"townsperson " + slot, box});
  }
  for (Node* child : town->getChildren()) {
    if (child != town->getWheel()) collectButtons(child, places);
  }
  const Rect screen(Vec2::ZERO, Director::getInstance()->getVisibleSize());
  places.erase(std::remove_if(places.begin(), places.end(), [&screen](const Spot& p) { return !screen.intersectsRect(p.box); }),
               places.end());
  return places;
}

// The walker's figure as drawn: narrower and lower than its tap box.
Rect figureBox(HeroUserNode* walker)
{
  const Rect tap = walker->tapRect();
  return Rect(tap.getMidX() - 30, tap.getMinY() + 5, 60, 110);
}

// What the walker stands on, or an empty text.
std::string standsOn(HeroUserNode* walker, const std::vector<Spot>& places)
{
  const Rect figure = figureBox(walker);
  for (const Spot& place : places) {
    if (place.box.intersectsRect(figure)) return place.what;
  }
  return "";
}

void faceBuilding(RoadDriver& road, TownsRootLayer* town, int index)
{
  town->setBuildingIndex(index);
  // The hero walks round to the top of the ring and the building's opening plays.
  for (int frame = 0; frame < 600; frame += 10) {
    road.driver().step(10);
    Node* hero = road.driver().findNode("TownHero");
    const Vec2 at = hero->getParent()->convertToWorldSpace(hero->getPosition());
    if (std::fabs(at.x - Director::getInstance()->getVisibleSize().width / 2) < 1) break;
  }
  road.driver().step(60);
}

// The town's offer column, once the road reaches the town.
Node* offerColumn(RoadDriver& road, TownsRootLayer*& town)
{
  town = reachTown(road);
  return town ? road.driver().findNode("TownRightTopNode") : nullptr;
}

class TownCrowdScreens : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }
};

}  // namespace

TEST_P(TownCrowdScreens, WalkersKeepOffTheHeroTheTownspeopleTheCaptionsAndTheButtons)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // A walker of our own, its every draw 0: the lowest path (520 above the ring's centre), a second
  // of rest, then a slow walk of 0.05 degrees a frame.
  HeroUserNode* walker = HeroUserNode::create(GamePlayer::create(), [] { return 0u; });
  ASSERT_NE(walker, nullptr);
  GameLogic::getInstance()->addObject(walker);
  town->addPlayerNodes();
  ASSERT_EQ(walker->getParent(), town->getWheel());
  EXPECT_EQ(walker->getNameLabel()->getString(), "") << "no nickname, an empty name label";

  const Kind sectors[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("sector " + std::to_string(index));
    faceBuilding(road, town, index);
    TownsBuildingLayer* building = town->getBuilding(sectors[index]);
    ASSERT_NE(building, nullptr);
    const std::vector<Spot> places = placesToKeepOff(road, town, building);
    // The player's hero, come to the top of the ring, stands on nothing either.
    Node* hero = road.driver().findNode("TownHero");
    ASSERT_NE(hero, nullptr);
    const Vec2 foot = hero->getParent()->convertToWorldSpace(hero->getPosition());
    const Rect heroFigure(foot.x - 30, foot.y + 5, 60, 110);
    for (const Spot& place : places) {
      if (place.what != "the hero") {
        EXPECT_FALSE(place.box.intersectsRect(heroFigure)) << "the hero stands on " << place.what;
      }
    }
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_crowd_" + std::to_string(index) + "_" + GetParam().code + ".png");
    // The walkers the town brought: none stands on anything once the ring has settled.
    for (int frame = 0; frame < 120; frame += 20) {
      road.driver().step(20);
      for (Node* node : GameLogic::getInstance()->getObjectArray()) {
        auto* other = dynamic_cast<HeroUserNode*>(node);
        if (!other || other == walker || !shown(other)) continue;
        const std::string on = standsOn(other, placesToKeepOff(road, town, building));
        if (!on.empty()) ADD_FAILURE() << "a walker stands on " << on;
      }
    }
    // Our walker, set down on each place it can reach: it steps off within two seconds and stays off.
    for (const Spot& place : places) {
      float onIt = NAN;
      for (float rotation = 0; rotation < 360 && std::isnan(onIt); rotation += 0.5f) {
        walker->setRotation(rotation);
        if (place.box.intersectsRect(figureBox(walker))) onIt = rotation;
      }
      if (std::isnan(onIt)) continue;
      SCOPED_TRACE(place.what);
      road.driver().step(120);
      for (int frame = 0; frame < 60; frame += 10) {
        const std::string on = standsOn(walker, placesToKeepOff(road, town, building));
        if (!on.empty()) {
          ADD_FAILURE() << "set down at " << onIt << " degrees, the walker still stands on " << on;
          break;
        }
        road.driver().step(10);
      }
    }
  }
  faceBuilding(road, town, 0);
  road.expectCleanScreen("town crowd");
}

// A walker passing in front of the capsule machine leaves the tap to the machine (pets locked: its tip).
TEST_P(TownCrowdScreens, AWalkerInFrontOfTheCapsuleMachineLeavesItsTapToTheMachine)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  const std::shared_ptr<void> restore(nullptr, [game, pets = game->getUnlockPet()](void*) { game->setUnlockPet(pets); });
  game->setUnlockPet(false);
  HeroUserNode* walker = HeroUserNode::create(GamePlayer::create(), [] { return 0u; });
  ASSERT_NE(walker, nullptr);
  GameLogic::getInstance()->addObject(walker);
  town->addPlayerNodes();
  faceBuilding(road, town, static_cast<int>(Kind::Mission));
  TownsBuildingLayer* mission = town->getBuilding(Kind::Mission);
  ASSERT_NE(mission, nullptr);
  const Vec2 machine = boundCentre(mission, "bound_06");
  float over = NAN;
  for (float rotation = 0; rotation < 360 && std::isnan(over); rotation += 0.5f) {
    walker->setRotation(rotation);
    if (walker->tapRect().containsPoint(machine)) over = rotation;
  }
  ASSERT_FALSE(std::isnan(over)) << "a walker can pass in front of the machine";
  road.driver().tap(machine);
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("GamePlayerDetailLayer"), nullptr) << "the walker took the machine's tap";
  Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_TRUE(test_support::showsText(scene, LocalString::getLocalString("5192223"))) << "the machine's tip";
}

// Each name plate stands just over (or under) the townsperson it names, and no plate is written
// across a worded picture (the notes board, the spinner, the capsules) nor across another picture of
// its building than those its layout writes plates on.
TEST_P(TownCrowdScreens, EachNamePlateStandsByItsTownspersonClearOfTheWordedPictures)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  constexpr float kPlateGap = 90;  // the farthest a plate's edge lies from its figure's head or feet
  const Kind sectors[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
  // Besides the ground and its own townsperson, the pictures a building's plates may be written on: the
  // houses write them on their plain front wall (never on the warehouse's door or its fashion corner);
  // the gate and the crack write them on open air (the gate's front is its doorway's frame).
  const std::map<Kind, std::set<std::string>> backdrops = {
      {Kind::Vorn, {}},
      {Kind::Shop, {"body"}},
      {Kind::Smithy, {"body"}},
      {Kind::Warehouse, {"body"}},
      {Kind::Mission, {"body"}},
      {Kind::InfiniteVorn, {}},
  };
  int plates = 0;
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("sector " + std::to_string(index));
    faceBuilding(road, town, index);
    TownsBuildingLayer* building = town->getBuilding(sectors[index]);
    ASSERT_NE(building, nullptr);
    std::vector<Spot> figures, worded;
    for (const char* slot : {"guard", "pathkeeper", "keeper", "tamer", "tiger", "smith1", "smith2", "tailor", "npc1",
                             "npc2", "sartos", "amanda"}) {
      const Rect box = slotBox(building->getSkeleton(), slot);
      if (box.size.width > 0) figures.push_back({slot, box});
    }
    for (const char* slot : {"sign", "board", "spinner", "gacha", "warehouse-bbsborad"}) {
      const Rect box = slotBox(building->getSkeleton(), slot);
      if (box.size.width > 0) worded.push_back({slot, box});
    }
    std::vector<Spot> pictures;
    for (const auto& each : building->getSkeleton()->getSkeleton()->slots) {
      const std::string& slot = each->data->name;
      if (slot == "earth" || slot == "ground" || backdrops.at(sectors[index]).count(slot)) continue;
      const Rect box = slotBox(building->getSkeleton(), slot);
      if (box.size.width > 0) pictures.push_back({slot, box});
    }
    for (Node* plate : building->getChildren()) {
      // The mission hall names its plates after their bones.
      const std::string& name = plate->getName();
      if ((name.rfind("NamePlate", 0) != 0 && name.rfind("npc_name_node", 0) != 0) || !shown(plate)) continue;
      std::vector<Spot> words;
      collectLabels(plate, words);
      if (words.empty()) continue;
      ++plates;
      Rect box = words[0].box;
      for (const Spot& word : words) box = box.unionWithRect(word.box);
      SCOPED_TRACE(words.back().what);
      const auto names = [&box](const Spot& figure) {
        const bool over = figure.box.getMinX() <= box.getMidX() && box.getMidX() <= figure.box.getMaxX();
        const float gap = std::max(box.getMinY() - figure.box.getMaxY(), figure.box.getMinY() - box.getMaxY());
        return over && gap <= kPlateGap;
      };
      const bool named = std::any_of(figures.begin(), figures.end(), names);
      EXPECT_TRUE(named) << "no townsperson under or over the plate at " << box.getMidX() << ", " << box.getMidY();
      for (const Spot& picture : worded) {
        EXPECT_FALSE(picture.box.intersectsRect(box)) << "written across the worded picture " << picture.what;
      }
      for (const Spot& picture : pictures) {
        const bool own = std::any_of(figures.begin(), figures.end(),
                                     [&](const Spot& figure) { return figure.what == picture.what && names(figure); });
        EXPECT_TRUE(own || !picture.box.intersectsRect(box))
            << "written across the picture " << picture.what << " (" << picture.box.getMinX() << ".."
            << picture.box.getMaxX() << ", " << picture.box.getMinY() << ".." << picture.box.getMaxY()
            << "), the plate from " << box.getMinX() << " to " << box.getMaxX() << ", " << box.getMinY() << " to "
            << box.getMaxY();
      }
    }
  }
  EXPECT_GE(plates, 12) << "two plates a building";
}

TEST_P(TownCrowdScreens, TheOfferColumnsCaptionsStayOffTheirPictures)
{
  RoadDriver road;
  TownsRootLayer* town = nullptr;
  Node* column = offerColumn(road, town);
  ASSERT_NE(column, nullptr);
  // The fund too, bought and with rewards left: the longest captions are the fund's and the gift's.
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  const std::shared_ptr<void> restore(nullptr, [supply, unlock = supply->getUnlockValue()](void*) {
    (void)supply->setUnlockValue(unlock);
  });
  (void)supply->setUnlockValue(1);
  town->createRightTopNode();
  ASSERT_NE(road.driver().findNode("ui_left_btn_fund.png"), nullptr);
  road.driver().step(1);
  // Each entry's button and the caption centred under it.
  std::vector<std::pair<MenuItem*, Label*>> entries;
  std::vector<Label*> captions;
  std::function<void(Node*)> visit = [&](Node* node) {
    for (Node* child : node->getChildren()) visit(child);
    if (auto* label = dynamic_cast<Label*>(node); label && shown(label)) captions.push_back(label);
  };
  visit(column);
  std::function<void(Node*)> buttons = [&](Node* node) {
    for (Node* child : node->getChildren()) buttons(child);
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item || !shown(item)) return;
    const Rect button = worldBox(item);
    for (Label* caption : captions) {
      const Rect box = worldBox(caption);
      if (std::fabs(box.getMidX() - button.getMidX()) < 2 && box.getMidY() < button.getMidY() &&
          box.getMidY() > button.getMinY() - 30) {
        entries.emplace_back(item, caption);
      }
    }
  };
  buttons(column);
  ASSERT_GE(entries.size(), 3u) << "the shop, the fund and the first-purchase gift";
  // Every caption is read at a size a player reads, however long its words are in the player's
  // language: lines at least kReadableLine points high (letters of about 14 points); no caption
  // reaches another.
  constexpr float kReadableLine = 18;
  for (size_t i = 0; i < captions.size(); ++i) {
    Label* caption = captions[i];
    SCOPED_TRACE(caption->getString());
    const float scale = caption->getNodeToWorldAffineTransform().a;
    EXPECT_GE(caption->getLineHeight() * scale, kReadableLine);
    for (size_t j = i + 1; j < captions.size(); ++j) {
      EXPECT_FALSE(worldBox(caption).intersectsRect(worldBox(captions[j]))) << "meets " << captions[j]->getString();
    }
  }
  // The picture draws nothing where its caption is written: the pixels there are the same with the
  // button and without it (the captions hidden both times).
  cocos2d::frame_drawing::setDrawEvery(1);
  for (Label* caption : captions) caption->setVisible(false);
  for (const auto& [item, caption] : entries) {
    SCOPED_TRACE(caption->getString());
    const Rect box = worldBox(caption);
    const auto sample = [&road, &box] {
      road.driver().step(1);
      std::vector<Color4B> pixels;
      for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 4; ++j) {
          pixels.push_back(road.driver().readPixel(Vec2(box.getMinX() + box.size.width * i / 8, box.getMinY() + box.size.height * j / 4)));
        }
      }
      return pixels;
    };
    const std::vector<Color4B> with = sample();
    item->setVisible(false);
    const std::vector<Color4B> without = sample();
    item->setVisible(true);
    int differing = 0;
    for (size_t k = 0; k < with.size(); ++k) differing += with[k] != without[k] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the picture of " << item->getName() << " shows under its caption";
  }
  for (Label* caption : captions) caption->setVisible(true);
}

namespace {

struct Tap {
  const char* who;
  Kind building;
  int sector;
  const char* slot;  // the picture tapped (its centre)
  const char* bone;  // the bone that moves when it answers by itself
  const char* says = nullptr;  // the text of the dialog it opens
  bool healthPaper = false;    // tapped while the play-time paper is up (it stays: the tap was not its)
};


}  // namespace

TEST_P(TownCrowdScreens, TheNamedTownspeopleAndThePicturesThatLookLikeButtonsAnswerATap)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Tap taps[] = {
      {"Mira the path keeper under the play-time paper", Kind::Vorn, 0, "pathkeeper", "pathkeeper", nullptr, true},
      {"the gate's brazier", Kind::Vorn, 0, "lantern", "lantern"},
      {"Grenn the shop keeper", Kind::Shop, 1, "keeper", "keeper"},
      {"Lisette the tiger tamer", Kind::Shop, 1, "tamer", "tamer", "907063"},
      {"the tiger", Kind::Shop, 1, "tiger", "tiger", "907063"},
      {"the shop street's front", Kind::Shop, 1, "stall2", "stall2"},
      {"Borin the smith", Kind::Smithy, 2, "smith1", "smith1"},
      {"Merla the smith", Kind::Smithy, 2, "smith2", "smith2"},
      {"the smithy's anvil", Kind::Smithy, 2, "anvil", "anvil"},
      {"the smithy's bucket", Kind::Smithy, 2, "bucket", "bucket"},
      {"the smithy's bellows", Kind::Smithy, 2, "bellows", "bellows"},
      {"the warehouse's bell", Kind::Warehouse, 3, "bell", "bell"},
      {"Lisette the tailor", Kind::Warehouse, 3, "tailor", "tailor"},
      {"Odo the warehouse keeper", Kind::Warehouse, 3, "keeper", "keeper"},
      {"Sartos the quest giver", Kind::Mission, 4, "npc1", "npc1"},
      {"the mission hall's front", Kind::Mission, 4, "body", "bell"},
      {"Ysolde the pet keeper", Kind::InfiniteVorn, 5, "amanda", "amanda"},
      {"Tarn the endless guide", Kind::InfiniteVorn, 5, "sartos", "sartos"},
  };
  Scene* scene = Director::getInstance()->getRunningScene();
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.who);
    if (town->getPage() != tap.sector) faceBuilding(road, town, tap.sector);
    TownsBuildingLayer* building = town->getBuilding(tap.building);
    ASSERT_NE(building, nullptr);
    spine::SkeletonAnimation* skeleton = building->getSkeleton();
    const Rect picture = slotBox(skeleton, tap.slot);
    ASSERT_GT(picture.size.width, 0) << "the picture is drawn";
    spine::spBone* bone = skeleton->findBone(tap.bone);
    ASSERT_NE(bone, nullptr);
    const float restY = bone->worldY;
    const auto opened = [&] {
      return scene->getChildrenCount() + town->getChildrenCount() + building->getChildrenCount();
    };
    if (tap.healthPaper) {
      HealthNotices::getInstance()->showAboutToExitNode(30);
      road.driver().step(2);
    }
    const ssize_t screensBefore = opened();
    std::set<Node*> standing;
    for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town), static_cast<Node*>(building)}) {
      for (Node* child : parent->getChildren()) standing.insert(child);
    }
    // Under the paper the tap lands on the figure's head, where the paper's corner would lie.
    const Vec2 point(picture.getMidX(), tap.healthPaper ? picture.getMaxY() - 12 : picture.getMidY());
    road.driver().tap(point);
    bool answered = false;
    for (int frame = 0; frame < 30 && !answered; ++frame) {
      road.driver().step(1);
      ASSERT_EQ(TownsRootLayer::getInstance(), town) << "the tap left the town";
      skeleton->getAttachmentBoundingBox("");
      answered = std::fabs(bone->worldY - restY) > 8 || opened() > screensBefore;
    }
    std::string tracks;
    for (int track : {51, 52, 53, 54, 55, 56, 71, 72, 102}) tracks += " " + currentAnimation(skeleton, track);
    EXPECT_TRUE(answered) << "nothing on the screen answers the tap at " << picture.getMidX() << ", " << picture.getMidY()
                          << (building->hasTapAreaAt(Vec2(picture.getMidX(), picture.getMidY())) ? " (a tap area)" : "")
                          << " tracks" << tracks << " page " << town->getPage() << " over:" << [&] {
                               std::string names;
                               for (Node* child : scene->getChildren()) names += " " + child->getName();
                               for (Node* child : town->getChildren()) if (child->getLocalZOrder() >= 999) names += " /" + child->getName();
                               for (Node* child : building->getChildren()) names += " +" + child->getName();
                               return names;
                             }();
    if (tap.healthPaper) {
      EXPECT_NE(scene->getChildByName(HealthNotices::kPaperName), nullptr) << "the tap went to the paper's close button";
    }
    road.driver().step(40);
    if (tap.says) {
      EXPECT_TRUE(test_support::showsText(scene, LocalString::getLocalString(tap.says))) << "the dialog tells its event";
      std::filesystem::create_directories(VORN_TEST_OUTPUT);
      road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_tiger_event_" + GetParam().code + ".png");
    }
    // Whatever opened closes by one back key, as the player closes it.
    if (opened() > screensBefore) {
      road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
      road.driver().step(60);
    }
    // A screen or pop-up the back key leaves (its own closing is tested with it) goes as well.
    building->closePopup();
    for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
      for (Node* child : Vector<Node*>(parent->getChildren())) {
        if (!standing.count(child) && child->getName() != "TownExitQuestion") child->removeFromParent();
      }
    }
    town->resetRingView(0);
    road.driver().step(10);
    ASSERT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
  }
}

// Every button of the offer column opens its screen on a real tap.
TEST_P(TownCrowdScreens, EachOfferColumnButtonOpensItsScreenOnATap)
{
  RoadDriver road;
  TownsRootLayer* town = nullptr;
  Node* column = offerColumn(road, town);
  ASSERT_NE(column, nullptr);
  // Names and places first: a closing screen may rebuild the column.
  std::vector<std::pair<std::string, Rect>> buttons;
  std::function<void(Node*)> visit = [&](Node* node) {
    for (Node* child : node->getChildren()) visit(child);
    auto* item = dynamic_cast<MenuItem*>(node);
    // The fold arrows fold the column (their own test is the hub's).
    if (!item || !shown(item) || !item->isEnabled() || item->getName() == "isShrinkAgainButton" ||
        item->getName() == "putAgainButton") {
      return;
    }
    buttons.emplace_back(item->getName(), worldBox(item));
  };
  visit(column);
  ASSERT_GE(buttons.size(), 2u) << "the shop and the first-purchase gift at least";
  Scene* scene = Director::getInstance()->getRunningScene();
  const auto opened = [&] { return scene->getChildrenCount() + town->getChildrenCount(); };
  for (const auto& [name, box] : buttons) {
    SCOPED_TRACE(name);
    std::set<Node*> standing;
    for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
      for (Node* child : parent->getChildren()) standing.insert(child);
    }
    const ssize_t before = opened();
    road.driver().tap(Vec2(box.getMidX(), box.getMidY()));
    bool answered = false;
    for (int frame = 0; frame < 30 && !answered; ++frame) {
      road.driver().step(1);
      answered = opened() > before;
    }
    EXPECT_TRUE(answered) << "nothing opens on a tap at " << box.getMidX() << ", " << box.getMidY();
    road.driver().step(30);
    for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
      for (Node* child : Vector<Node*>(parent->getChildren())) {
        if (!standing.count(child)) child->removeFromParent();
      }
    }
    road.driver().step(10);
  }
}

namespace {

// The world box of an area (a bounding box) of a skeleton slot.
Rect areaBox(spine::SkeletonAnimation* skeleton, const spine::spSlot& slot)
{
  const auto* area = static_cast<const spine::spBoundingBoxAttachment*>(slot.attachment);
  std::vector<float> corners(area->vertices.size());
  spine::spBoundingBoxAttachment_computeWorldVertices(area, slot.bone, corners.data());
  Vec2 low(corners[0], corners[1]), high = low;
  for (size_t i = 2; i + 1 < corners.size(); i += 2) {
    low = Vec2(std::min(low.x, corners[i]), std::min(low.y, corners[i + 1]));
    high = Vec2(std::max(high.x, corners[i]), std::max(high.y, corners[i + 1]));
  }
  return RectApplyAffineTransform(Rect(low.x, low.y, high.x - low.x, high.y - low.y), skeleton->getNodeToWorldAffineTransform());
}

// A thing of the facing building a player may tap: a tap area, a named townsperson or a picture
// that looks like a button, or a button of the building.
struct Target {
  std::string what;
  Rect box;
  bool area = false;       // an area of the skeleton (never drawn)
  std::string picture;     // the picture drawn, for a townsperson or a picture
};

// The pictures that look like buttons without an area of their own (the townspeople are the town's own list).
constexpr const char* kButtonLikePictures[] = {"warehouse-moregame-2"};

// What the game gives no answer to, by its rule.
struct Silent {
  Kind building;
  const char* what;
  const char* rule;
};
const Silent kSilent[] = {
    {Kind::Mission, "townsperson npc2",
     "the mission hall gives its second townsperson, Merlin the sage, no tap area: only the hall, the notes board, "
     "the quest giver, the spinner and the capsule machine answer"},
    {Kind::Warehouse, "picture warehouse-moregame-2",
     "the more-games sign is a picture shown outside Chinese with no tap area of its own"},
    {Kind::Warehouse, "area warehouse-bbsborad of boardbound",
     "the notice board opens the stored jump address, and a new hero has none stored"},
};

const Silent* silentRule(Kind building, const std::string& what)
{
  for (const Silent& silent : kSilent) {
    if (silent.building == building && what == silent.what) return &silent;
  }
  return nullptr;
}

std::vector<Target> tapTargets(TownsBuildingLayer* building)
{
  std::vector<Target> targets;
  spine::SkeletonAnimation* skeleton = building->getSkeleton();
  skeleton->getAttachmentBoundingBox("");  // poses the bones
  for (const auto& slot : skeleton->getSkeleton()->slots) {
    if (slot->attachment && slot->attachment->type == spine::SP_ATTACHMENT_BOUNDING_BOX) {
      targets.push_back({"area " + slot->attachment->name + " of " + slot->data->name, areaBox(skeleton, *slot), true, ""});
    }
  }
  const auto addPicture = [&](const std::string& kind, const char* slotName) {
    const Rect box = slotBox(skeleton, slotName);
    spine::spSlot* slot = skeleton->findSlot(slotName);
    if (box.size.width > 0) targets.push_back({kind + " " + slotName, box, false, slot->attachment->name});
  };
  // The one-shot areas first: an area over the same picture would spend them.
  std::stable_partition(targets.begin(), targets.end(), [](const Target& t) { return t.what.rfind("area bound_0", 0) == 0; });
  for (const std::string& slot : TownsRootLayer::townspeopleSlots()) addPicture("townsperson", slot.c_str());
  for (const char* slot : kButtonLikePictures) addPicture("picture", slot);
  std::function<void(Node*)> buttons = [&](Node* node) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<MenuItem*>(node); item && item->isEnabled()) {
      targets.push_back({"button " + item->getName(), worldBox(item), false, ""});
    }
    for (Node* child : node->getChildren()) buttons(child);
  };
  buttons(building);
  return targets;
}

// Where a finger taps a target: a picture at its centre; an area at the first point of a grid over
// it that lies in no smaller area and no picture (those answer for themselves). Never under a button
// that is not the target.
Vec2 tapPoint(const Target& target, const std::vector<Target>& targets, const std::vector<Rect>& otherButtons)
{
  const Rect screen(Vec2::ZERO, Director::getInstance()->getVisibleSize());
  const auto free = [&](const Vec2& p) {
    if (!screen.containsPoint(p)) return false;
    for (const Rect& button : otherButtons) {
      if (button.containsPoint(p) && !target.box.equals(button)) return false;
    }
    if (!target.area) return true;
    for (const Target& other : targets) {
      if (&other == &target || !other.box.containsPoint(p)) continue;
      if (!other.area || other.box.size.width * other.box.size.height < target.box.size.width * target.box.size.height) return false;
    }
    return true;
  };
  const Vec2 centre(target.box.getMidX(), target.box.getMidY());
  if (free(centre)) return centre;
  for (int i = 1; i < 8; ++i) {
    for (int j = 1; j < 8; ++j) {
      const Vec2 p(target.box.getMinX() + target.box.size.width * i / 8, target.box.getMinY() + target.box.size.height * j / 8);
      if (free(p)) return p;
    }
  }
  return centre;
}

void awaitNoHealthPaper(RoadDriver& road)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  for (int frame = 0; frame < 900 && scene->getChildByName(HealthNotices::kPaperName); frame += 10) road.driver().step(10);
}

class TownTapSweep : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }
};

}  // namespace

// Round the whole ring: every area of each building's skeleton, every named townsperson, the
// pictures that look like buttons and the building's buttons answer a tap with something the player
// sees (that does not change by itself), or are named silent above with the game's rule; a silent
// one has no button under it and its picture is no button frame.
TEST_P(TownTapSweep, EveryAreaTownspersonAndButtonOfTheRingAnswersATapOrIsSilentByRule)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Kind sectors[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
  std::set<std::string> metSilent;
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("sector " + std::to_string(index));
    faceBuilding(road, town, index);
    awaitNoHealthPaper(road);
    TownsBuildingLayer* building = town->getBuilding(sectors[index]);
    ASSERT_NE(building, nullptr);
    const std::vector<Target> targets = tapTargets(building);
    ASSERT_FALSE(targets.empty());
    std::vector<std::pair<std::string, Vec2>> taps;
    {
      std::vector<Spot> hud;
      for (Node* child : town->getChildren()) {
        if (child != town->getWheel()) collectButtons(child, hud);
      }
      for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (child != town) collectButtons(child, hud);
      }
      std::vector<Rect> otherButtons;
      for (const Spot& spot : hud) otherButtons.push_back(spot.box);
      for (const Target& target : targets) taps.emplace_back(target.what, tapPoint(target, targets, otherButtons));
      // The buttons over the ring, once, facing the gate.
      if (index == 0) {
        const Rect screen(Vec2::ZERO, Director::getInstance()->getVisibleSize());
        std::function<void(Node*)> hudButtons = [&](Node* node) {
          if (!node->isVisible()) return;
          if (auto* item = dynamic_cast<MenuItem*>(node)) {
            const Rect box = worldBox(item);
            const Vec2 centre(box.getMidX(), box.getMidY());
            if (item->isEnabled() && screen.containsPoint(centre)) taps.emplace_back("hud button " + item->getName(), centre);
            return;
          }
          for (Node* child : node->getChildren()) hudButtons(child);
        };
        for (Node* child : town->getChildren()) {
          if (child != town->getWheel()) hudButtons(child);
        }
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
          if (child != town) hudButtons(child);
        }
      }
      // A silent one does not look like a button: no button under the finger, no button frame.
      for (const Target& target : targets) {
        if (!silentRule(sectors[index], target.what)) continue;
        metSilent.insert(target.what);
        const Vec2 at = tapPoint(target, targets, {});
        for (const Rect& button : otherButtons) EXPECT_FALSE(button.containsPoint(at)) << target.what << " lies under a button";
        EXPECT_EQ(target.what.rfind("button ", 0), std::string::npos) << target.what << " is a button";
        for (const char* frame : {"btn", "button", "frame"}) {
          EXPECT_EQ(target.picture.find(frame), std::string::npos) << target.what << " is drawn as " << target.picture;
        }
      }
    }
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_tap_sweep_" + std::to_string(index) + "_" + GetParam().code + ".png");
    // The hero and other players' heroes breathe, blink and walk, the pond's ripples and fish and
    // the gate guard's chatter bubble come and go, and the task arrow's icon is made again whenever
    // the town refreshes its guideposts (an answer from the web, say), by themselves: no tap's answer.
    const test_support::Unseen figures = [](Node* node) {
      const std::string& name = node->getName();
      return name == "TownHero" || name == "TaskIcon" || name == FishFarmingLakeLayer::kWaveName || name == FishFarmingLakeLayer::kFishName ||
             name == TownsVornLayer::kBubbleName || dynamic_cast<HeroUserNode*>(node) != nullptr;
    };
    std::set<test_support::Part> restless = test_support::restlessOver(road.driver(), 120, figures);
    // The gate guard's chatter comes by itself every few seconds and turns his figure: held still
    // while the taps are read, so no chatter passes for a tap's answer.
    const auto holdChatter = [](TownsBuildingLayer* shown) {
      if (auto* gate = dynamic_cast<TownsVornLayer*>(shown)) gate->unschedule("guardChatter");
    };
    holdChatter(building);
    for (const auto& [what, point] : taps) {
      SCOPED_TRACE(what);
      Scene* scene = Director::getInstance()->getRunningScene();
      std::set<Node*> standing;
      for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town), static_cast<Node*>(building)}) {
        for (Node* child : parent->getChildren()) standing.insert(child);
      }
      test_support::settle(road.driver(), restless, figures);
      std::string answer;
      bool answered = test_support::tapAnswers(road.driver(), point, restless, 40, &answer, figures);
      const Silent* rule = silentRule(sectors[index], what);
      if (rule && answered) {
        // What a former screen left going may end just then: a silent one is tapped once more.
        test_support::settle(road.driver(), restless, figures);
        answered = test_support::tapAnswers(road.driver(), point, restless, 40, &answer, figures);
      }
      if (rule) {
        EXPECT_FALSE(answered) << "named silent (" << rule->rule << ") but answers a tap at " << point.x << ", " << point.y
                               << ": " << answer;
      } else {
        EXPECT_TRUE(answered) << "nothing on the screen answers a tap at " << point.x << ", " << point.y << " that a player sees"
                              << (answer.empty() ? std::string() : " (" + answer + ")");
      }
      if (Director::getInstance()->getRunningScene() != scene) {
        // The gate leads into a run: back to the town, as from the run's end.
        Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
        ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
        road.driver().step(30);
        town = TownsRootLayer::getInstance();
        ASSERT_NE(town, nullptr);
        faceBuilding(road, town, index);
        building = town->getBuilding(sectors[index]);
        restless = test_support::restlessOver(road.driver(), 120);
        holdChatter(building);
        continue;
      }
      road.driver().step(40);
      bool opened = false;
      for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town), static_cast<Node*>(building)}) {
        for (Node* child : parent->getChildren()) opened = opened || (!standing.count(child) && child->isVisible());
      }
      if (opened) {
        road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
        road.driver().step(60);
      }
      building->closePopup();
      for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
        for (Node* child : Vector<Node*>(parent->getChildren())) {
          if (!standing.count(child) && child->getName() != "TownExitQuestion") child->removeFromParent();
        }
      }
      town->resetRingView(0);
      road.driver().step(30);
      ASSERT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
      if (town->getPage() != index) faceBuilding(road, town, index);
    }
  }
  // Every silence named is met on the ring (the more-games sign is not shown in Chinese).
  for (const Silent& silent : kSilent) {
    if (std::string(silent.what) == "picture warehouse-moregame-2" && GetParam().code == std::string("zh")) continue;
    EXPECT_TRUE(metSilent.count(silent.what)) << silent.what << " is not on the ring";
  }
}

// Every figure the town's buildings draw (a picture from the figures' sheet) is in the town's list of
// townspeople, which the walkers keep off and the sweep above taps: a townsperson added to a building
// is swept without a second list.
TEST(TownTapSweepTargets, EveryFigureOfTheBuildingsIsATownspersonOfTheTownsList)
{
  namespace fs = std::filesystem;
  const std::vector<std::string>& listed = TownsRootLayer::townspeopleSlots();
  const fs::path skeletons = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "skeletons";
  int figures = 0;
  for (const auto& entry : fs::directory_iterator(skeletons)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("camp_", 0) != 0 || entry.path().extension() != ".skel") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string kind, skin, slot;
      words >> kind >> skin >> slot;
      if (kind != "region" || line.find(" tile=player.png") == std::string::npos) continue;
      ++figures;
      EXPECT_NE(std::find(listed.begin(), listed.end(), slot), listed.end())
          << "the figure " << slot << " of " << file << " is not one of the town's townspeople";
    }
  }
  EXPECT_GE(figures, static_cast<int>(listed.size())) << "the buildings' figures were not found in " << skeletons;
}

// The warehouse's front opens the warehouse wherever a player taps it up its middle, from the door
// to the foot of its sign.
TEST_P(TownCrowdScreens, TheWarehouseFrontOpensTheWarehouseFromItsDoorUpToItsSign)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  faceBuilding(road, town, 3);
  awaitNoHealthPaper(road);
  TownsBuildingLayer* building = town->getBuilding(Kind::Warehouse);
  ASSERT_NE(building, nullptr);
  const Rect door = slotBox(building->getSkeleton(), "door");
  const Rect sign = slotBox(building->getSkeleton(), "sign");
  ASSERT_GT(door.size.width, 0);
  ASSERT_GT(sign.getMinY(), door.getMaxY());
  Scene* scene = Director::getInstance()->getRunningScene();
  std::set<Node*> standing;
  for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
    for (Node* child : parent->getChildren()) standing.insert(child);
  }
  for (float share : {0.0f, 0.5f, 0.9f}) {
    const Vec2 point(door.getMidX(), door.getMidY() + share * (sign.getMinY() - door.getMidY()));
    SCOPED_TRACE("tap at " + std::to_string(point.x) + ", " + std::to_string(point.y));
    road.driver().tap(point);
    bool opened = false;
    for (int frame = 0; frame < 60 && !opened; ++frame) {
      road.driver().step(1);
      opened = road.driver().findNode("WarehouseTitle") != nullptr;
    }
    EXPECT_TRUE(opened) << "the tap on the warehouse's front opens no warehouse";
    // The warehouse and its first-visit guide go, as the other screens here are put away.
    for (Node* parent : {static_cast<Node*>(scene), static_cast<Node*>(town)}) {
      for (Node* child : Vector<Node*>(parent->getChildren())) {
        if (!standing.count(child)) child->removeFromParent();
      }
    }
    town->resetRingView(0);
    road.driver().step(30);
  }
}

// The tiger's task mark stands on the tiger's head, and a tap on the mark opens the tiger's event.
TEST_P(TownCrowdScreens, TheTigersTaskMarkStandsOnItsHeadAndATapOnItOpensTheTigersEvent)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  faceBuilding(road, town, 1);
  awaitNoHealthPaper(road);
  TownsBuildingLayer* building = town->getBuilding(Kind::Shop);
  ASSERT_NE(building, nullptr);
  Node* mark = building->getChildByName("ShopTigerMark");
  ASSERT_NE(mark, nullptr) << "a new hero's tiger task is marked";
  const Rect markBox = worldBox(mark);
  const Rect tiger = slotBox(building->getSkeleton(), "tiger");
  EXPECT_GE(markBox.getMinY(), tiger.getMaxY() - 10) << "the mark stands on the tiger, not over it";
  EXPECT_LE(markBox.getMinY(), tiger.getMaxY() + 30) << "the mark floats clear of the tiger's head";
  EXPECT_LT(std::fabs(markBox.getMidX() - tiger.getMidX()), tiger.size.width / 2);
  road.driver().tap(Vec2(markBox.getMidX(), markBox.getMidY()));
  Scene* scene = Director::getInstance()->getRunningScene();
  bool told = false;
  for (int frame = 0; frame < 90 && !told; ++frame) {
    road.driver().step(1);
    told = test_support::showsText(scene, LocalString::getLocalString("907063"));
  }
  EXPECT_TRUE(told) << "the tap on the mark opens no tiger event";
}

INSTANTIATE_TEST_SUITE_P(Languages, TownTapSweep, ::testing::Values(test_support::kEnglish, test_support::kChinese),
                         test_support::LanguageName());

INSTANTIATE_TEST_SUITE_P(Languages, TownCrowdScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());


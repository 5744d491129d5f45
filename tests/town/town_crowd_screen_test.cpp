// The town as a new player first sees it, in English and Chinese: other players' heroes keep off the
// player's hero, the townspeople, the captions and the buttons; the offer column's captions stay off their pictures;
// every named townsperson and every picture that answers a tap shows the answer on the screen.
#include "TownScreenSupport.h"

#include "app/HealthNotices.h"
#include "shop/ExploreSupplyManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/GamePlayer.h"
#include "hero/HeroFigure.h"
#include "hero/HeroUserNode.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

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
  for (const char* slot : {"sign", "board", "spinner", "gacha", "warehouse-bbsborad"}) {
    const Rect box = slotBox(building->getSkeleton(), slot);
    if (box.size.width > 0) places.push_back({std::string("worded picture ") + slot, box});
  }
  // The named townspeople the player taps (and the tamer's tiger).
  for (const char* slot : {"guard", "pathkeeper", "keeper", "tamer", "tiger", "smith1", "smith2", "tailor", "npc1",
                           "npc2", "sartos", "amanda"}) {
    const Rect box = slotBox(building->getSkeleton(), slot);
    if (box.size.width > 0) places.push_back({std::string("townsperson ") + slot, box});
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
  EXPECT_FALSE(walker->getNameLabel()->isVisible()) << "no nickname, no name plate";

  const Kind sectors[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE("sector " + std::to_string(index));
    faceBuilding(road, town, index);
    TownsBuildingLayer* building = town->getBuilding(sectors[index]);
    ASSERT_NE(building, nullptr);
    const std::vector<Spot> places = placesToKeepOff(road, town, building);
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

// Each name plate stands just over (or under) the townsperson it names, and no plate is written
// across a worded picture (the notes board, the spinner, the capsules).
TEST_P(TownCrowdScreens, EachNamePlateStandsByItsTownspersonClearOfTheWordedPictures)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  constexpr float kPlateGap = 90;  // the farthest a plate's edge lies from its figure's head or feet
  const Kind sectors[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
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
      const bool named = std::any_of(figures.begin(), figures.end(), [&box](const Spot& figure) {
        const bool over = figure.box.getMinX() <= box.getMidX() && box.getMidX() <= figure.box.getMaxX();
        const float gap = std::max(box.getMinY() - figure.box.getMaxY(), figure.box.getMinY() - box.getMaxY());
        return over && gap <= kPlateGap;
      });
      EXPECT_TRUE(named) << "no townsperson under or over the plate at " << box.getMidX() << ", " << box.getMidY();
      for (const Spot& picture : worded) {
        EXPECT_FALSE(picture.box.intersectsRect(box)) << "written across the worded picture " << picture.what;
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

INSTANTIATE_TEST_SUITE_P(Languages, TownCrowdScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

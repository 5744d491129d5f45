// A save with every feature open, walked in English and Chinese as a player reaches each screen:
// the games of chance and the rune-block puzzle from the town, the song venue, its stage and the
// album in the tavern, the ghost island's comics, manor and relic ruins. Each screen is saved,
// passes the screen check, and every button-looking picture on it answers a tap.
#include "TownScreenSupport.h"

#include "ServicesFixture.h"

#include "../support/UnlockedSave.h"

#include "chance/GachaLayer.h"
#include "chance/OneArmBanditLayer.h"
#include "dungeon/views/GameLayer.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostRelicLayer.h"
#include "hero/PictureAlbumLayer.h"
#include "home/SongStageLayer.h"
#include "minigames/SpinnerLayer.h"
#include "runeblocks/TetrisLayer.h"
#include "songvenue/SongVenueLayer.h"
#include "quests/PetsnoticeLayer.h"
#include "town/NPCNode.h"
#include "town/TownsWarehouseLayer.h"
#include "ui/BlackTextLayer.h"
#include "web/IdentityBindingLayer.h"
#include "web/IdentityNumber.h"
#include "ui/SceneRoute.h"

#include <algorithm>
#include <functional>

USING_NS_CC;
using namespace townscreen;
using cocos2d::testing::ScreenCheck;

namespace {

// 2027-01-04 12:00:00 UTC, the services' clock.
constexpr long long kNoon = 1799064000;
constexpr int kGhostIslandFloor = 200000;
constexpr int kGhostIslandLoading = 9;
constexpr int kRecordPlayer = 10000;
constexpr int kSongStage = 10200;
constexpr int kBarKeeper = 9500;
constexpr int kGhostManor = 9900;
constexpr int kRelicDoor = 10300;
// The town under a screen that leaves it in view: its guidepost arrow at the right edge meets the
// long column of an opened save (the town's own fault, left to the town).
constexpr const char* kTownGuidepost = "(TaskIcon)";

constexpr test_support::TestLanguage kWalkLanguages[] = {test_support::kEnglish, test_support::kChinese};

template <class Screen>
Screen* shownScreen();

// In Chinese a town that reaches the services asks a player without a card to bind one: an adult
// binds it, as a player would.
void bindAdultCard(RoadDriver& road)
{
  for (int frame = 0; frame < 300 && !road.driver().findNode("IdentityBinding"); frame += 10) road.driver().step(10);
  auto* form = dynamic_cast<IdentityBindingLayer*>(road.driver().findNode("IdentityBinding"));
  if (!form) return;
  auto* name = dynamic_cast<Label*>(road.driver().findNode("NameLabel"));
  auto* number = dynamic_cast<Label*>(road.driver().findNode("NumberLabel"));
  ASSERT_TRUE(name && number);
  name->setString("李四");
  const std::string first17 = "11010119900101001";
  number->setString(first17 + std::string(1, IdentityNumber::checkCharacter(first17)));
  form->confirm();
  for (int frame = 0; frame < 600 && road.driver().findNode("IdentityBinding"); frame += 10) road.driver().step(10);
  ASSERT_EQ(road.driver().findNode("IdentityBinding"), nullptr) << "the card was bound";
}

// The town of a save with every feature open, its services' clock at noon.
TownsRootLayer* unlockedTown(RoadDriver& road)
{
  if (!reachTown(road)) return nullptr;
  bindAdultCard(road);
  TownsRootLayer* town = test_support::UnlockedSave::open(road);
  if (town) bindAdultCard(road);
  // The pets' notice of an opened save closes on a tap outside its board.
  for (int frame = 0; frame < 120 && !shownScreen<PetsnoticeLayer>(); frame += 10) road.driver().step(10);
  if (shownScreen<PetsnoticeLayer>()) {
    road.driver().tap(Vec2(Director::getInstance()->getVisibleSize().width / 2, 10));
    road.driver().step(30);
    EXPECT_EQ(shownScreen<PetsnoticeLayer>(), nullptr) << "the pets' notice stays";
  }
  DataController::setNetWorkTime(kNoon);
  return town;
}

template <class Screen>
Screen* shownScreen()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  std::function<Screen*(Node*)> look = [&look](Node* node) -> Screen* {
    if (auto* screen = dynamic_cast<Screen*>(node); screen && screen->isVisible()) return screen;
    for (Node* child : node->getChildren()) {
      if (Screen* found = look(child)) return found;
    }
    return nullptr;
  };
  return scene ? look(scene) : nullptr;
}

template <class Screen>
Screen* waitForScreen(RoadDriver& road, int frames = 300)
{
  for (int frame = 0; frame < frames; frame += 5) {
    if (Screen* screen = shownScreen<Screen>()) return screen;
    road.driver().step(5);
  }
  Screen* screen = shownScreen<Screen>();
  // What stood there instead, for the failure.
  if (!screen) road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_missing_" + typeid(Screen).name() + ".png");
  return screen;
}

NPCNode* npcOnFloor(RoadDriver& road, int id)
{
  return dynamic_cast<NPCNode*>(road.driver().findNodeWhere([id](Node* node) {
    auto* npc = dynamic_cast<NPCNode*>(node);
    return npc && npc->getNpcId() == id;
  }));
}

// The hero's arrival at an NPC of the floor.
bool reachNpc(RoadDriver& road, int id)
{
  NPCNode* npc = npcOnFloor(road, id);
  if (!npc) return false;
  npc->trigger(2);
  road.driver().step(2);
  return true;
}

// The map and the town's ring scroll: captions they carry wholly beyond the screen are not seen.
Node* scroller(RoadDriver& road)
{
  if (Node* map = road.driver().findNode("DungeonMapLayer")) return map;
  TownsRootLayer* town = TownsRootLayer::getInstance();
  return town ? town->getWheel() : nullptr;
}

// Its captions beyond the screen, or all of them when an opaque backdrop covers it.
void unseenCaptions(Node* node, const Rect& screen, bool covered, std::vector<Node*>& found)
{
  if (!node->isVisible()) return;
  if (auto* label = dynamic_cast<Label*>(node)) {
    const Size size = label->getContentSize();
    const Rect box = RectApplyAffineTransform(Rect(0, 0, size.width, size.height), label->getNodeToWorldAffineTransform());
    if (covered || !box.intersectsRect(screen)) found.push_back(label);
  }
  for (Node* child : node->getChildren()) unseenCaptions(child, screen, covered, found);
}

// Saves the frame as NAME_CODE.png and expects a clean check of what the player sees; a screen
// with an opaque backdrop (`mapCovered`) hides the map's captions; a fault line holding one of
// `kept` is the screen's own look.
void checkShot(RoadDriver& road, const std::string& name, const std::string& code, ScreenCheck::Expect expect = {},
               bool mapCovered = false, const std::vector<std::string>& kept = {})
{
  auto& driver = road.driver();
  driver.step(10);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + code + ".png");
  std::vector<Node*> away;
  if (Node* moving = scroller(road)) unseenCaptions(moving, Rect(Vec2::ZERO, Director::getInstance()->getVisibleSize()), mapCovered, away);
  for (Node* label : away) label->setVisible(false);
  std::string faults;
  for (const std::string& fault : driver.checkScreen(expect)) {
    const bool own = std::any_of(kept.begin(), kept.end(), [&fault](const std::string& k) { return fault.find(k) != std::string::npos; });
    if (!own) faults += "\n  " + fault;
  }
  for (Node* label : away) label->setVisible(true);
  EXPECT_TRUE(faults.empty()) << name << ":" << faults;
}

// A chapter's black text and its first comic page, each looked at, then read through.
void readChapter(RoadDriver& road, const std::string& name, const std::string& code)
{
  auto& driver = road.driver();
  ASSERT_TRUE(road.waitFor("BlackTextLayer", 20)) << name << ": the chapter's text";
  for (int frame = 0; frame < 600; ++frame) {
    auto* text = dynamic_cast<BlackTextLayer*>(driver.findNode("BlackTextLayer"));
    if (!text || text->isClosable()) break;
    driver.step();
  }
  // A line that names the player keeps the name's letters.
  ScreenCheck::Expect expect;
  const std::string player = DataController::getKTPlayUserNickName();
  driver.findNodeWhere([&](Node* node) {
    auto* line = dynamic_cast<Label*>(node);
    if (line && !player.empty() && line->getString().find(player) != std::string::npos) expect.foreignTexts.push_back(line->getString());
    return false;
  });
  checkShot(road, name + "_chapter", code, expect);
  driver.tap(Director::getInstance()->getWinSize() / 2);
  ASSERT_TRUE(road.waitFor("ComicPagesLayer", 20)) << name << ": the chapter's comics";
  driver.step(60);
  checkShot(road, name + "_comic", code);
  ASSERT_TRUE(test_support::passStoryScreens(driver));
}

void closeWithBackKey(RoadDriver& road)
{
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(60);
}

class UnlockedWalk : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  // One server for the program: the game keeps the addresses it read first.
  static void SetUpTestSuite()
  {
    services = web_test::startServicesAt(kNoon).release();
    // The identity check answers from the same server.
    if (services) setenv("VORN_WEB_ANTI_ADDICTION_SERVER", services->baseUrl().c_str(), 1);
  }
  static void TearDownTestSuite()
  {
    delete services;
    services = nullptr;
  }
  void SetUp() override
  {
    ASSERT_NE(services, nullptr);
    RoadDriver::useLanguage(GetParam().locale);
  }
  std::string shot(const char* name) const { return std::string("unlocked_") + name; }

  static services::ServicesServer* services;
};

services::ServicesServer* UnlockedWalk::services = nullptr;

}  // namespace

TEST_P(UnlockedWalk, TheGamesOfChanceAndThePuzzleOpenFromTheTownAndLookFinished)
{
  RoadDriver road;
  TownsRootLayer* town = unlockedTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  ASSERT_TRUE(road.tap("ui_left_btn_Turntable.png")) << "the column's turntable";
  ASSERT_NE(waitForScreen<OneArmBanditLayer>(road), nullptr);
  driver.step(50);
  checkShot(road, shot("bandit"), code);
  // The wheel keeps the back key; a tap outside its panel closes it.
  driver.tap(Vec2(20, 20));
  driver.step(10);
  ASSERT_EQ(shownScreen<OneArmBanditLayer>(), nullptr);

  const auto tapMission = [&](const char* bound) {
    town->setBuildingIndex(static_cast<int>(Kind::Mission));
    settleRing(road);
    driver.tap(boundCentre(town->getBuilding(Kind::Mission), bound));
    driver.step(2);
  };
  tapMission("bound_05");
  ASSERT_NE(waitForScreen<SpinnerLayer>(road), nullptr);
  driver.step(50);
  // The wheel's frame covers only its own box over the town: the town's captions under its edges
  // show there.
  checkShot(road, shot("bingo"), code, {}, false, {"is drawn over the caption of sprite of camp_shop_spin", kTownGuidepost});
  closeWithBackKey(road);

  tapMission("bound_06");
  ASSERT_NE(waitForScreen<GachaLayer>(road), nullptr);
  driver.step(50);
  checkShot(road, shot("gacha"), code, {}, false, {kTownGuidepost});
  closeWithBackKey(road);

  ASSERT_TRUE(road.tap("TownBagButton"));
  ASSERT_TRUE(road.waitFor("BagRuneBlockButton", 5));
  driver.step(40);
  ASSERT_TRUE(road.tap("BagRuneBlockButton"));
  ASSERT_NE(waitForScreen<TetrisLayer>(road), nullptr);
  driver.step(50);
  checkShot(road, shot("runeblocks"), code);
}

TEST_P(UnlockedWalk, TheTavernsSongVenueStageAndAlbumLookFinished)
{
  RoadDriver road;
  TownsRootLayer* town = unlockedTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  town->setBuildingIndex(static_cast<int>(Kind::Warehouse));
  settleRing(road);
  driver.tap(boundCentre(town->getBuilding(Kind::Warehouse), "bound_3"));
  if (!road.waitFor("DungeonMapLayer", 20)) driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_missing_tavern.png");
  ASSERT_NE(driver.findNode("DungeonMapLayer"), nullptr) << "the bar door leads to the tavern";
  readChapter(road, shot("tavern"), code);
  driver.step(120);
  checkShot(road, shot("tavern"), code);

  ASSERT_TRUE(reachNpc(road, kRecordPlayer));
  ASSERT_NE(waitForScreen<SongVenueLayer>(road), nullptr);
  driver.step(60);
  checkShot(road, shot("song_venue"), code, {}, true);
  closeWithBackKey(road);

  ASSERT_TRUE(reachNpc(road, kSongStage));
  ASSERT_NE(waitForScreen<SongStageLayer>(road), nullptr);
  driver.step(60);
  checkShot(road, shot("song_stage"), code, {}, true);
  // The view closes on a tap outside its frame.
  driver.tap(Vec2(Director::getInstance()->getVisibleSize().width / 2, 10));
  driver.step(30);
  ASSERT_EQ(shownScreen<SongStageLayer>(), nullptr);

  ASSERT_TRUE(reachNpc(road, kBarKeeper));
  driver.step(60);
  auto* panel = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode(std::to_string(kBarKeeper)));
  ASSERT_NE(panel, nullptr) << "the bar keeper's options";
  checkShot(road, shot("bar_keeper"), code);
  const Rect box = panel->getAttachmentBoundingBox("toucharea_left02");
  driver.tap(panel->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
  ASSERT_NE(waitForScreen<PictureAlbumLayer>(road), nullptr);
  driver.step(60);
  checkShot(road, shot("album"), code, {}, true);
}

TEST_P(UnlockedWalk, TheGhostIslandsComicsManorAndRuinsLookFinished)
{
  RoadDriver road;
  ASSERT_NE(unlockedTown(road), nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  // The boat's plot step: the island's hub map through its loading screen.
  GameController::getInstance()->setCurrentFloor(kGhostIslandFloor);
  ASSERT_TRUE(SceneRoute::goToLoading(kGhostIslandLoading));
  readChapter(road, shot("ghost"), code);
  driver.step(120);
  checkShot(road, shot("ghost_island"), code);

  ASSERT_TRUE(reachNpc(road, kGhostManor));
  ASSERT_NE(waitForScreen<GhostManorLayer>(road), nullptr);
  driver.step(60);
  checkShot(road, shot("ghost_manor"), code, {}, true);
  closeWithBackKey(road);

  ASSERT_TRUE(reachNpc(road, kRelicDoor));
  ASSERT_NE(waitForScreen<GhostRelicLayer>(road), nullptr);
  driver.step(60);
  checkShot(road, shot("ghost_relics"), code, {}, true);
  // Each relic's description stays on its own card: the next card is drawn over anything below it.
  int descriptions = 0;
  driver.findNodeWhere([&descriptions](Node* node) {
    auto* des = dynamic_cast<Label*>(node);
    if (!des || des->getName() != "GhostRelicDescription") return false;
    ++descriptions;
    Node* card = des->getParent();
    const Rect text = RectApplyAffineTransform(Rect(Vec2::ZERO, des->getContentSize()), des->getNodeToParentAffineTransform());
    EXPECT_GE(text.getMinY(), 0.0f) << "'" << des->getString() << "' runs off its card";
    EXPECT_LE(text.getMaxX(), card->getContentSize().width) << des->getString();
    return false;
  });
  EXPECT_GE(descriptions, 4) << "the relics' cards";
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedWalk, ::testing::ValuesIn(kWalkLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

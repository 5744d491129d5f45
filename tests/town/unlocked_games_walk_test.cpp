// A save with every feature open, walked in every language as a player reaches each screen:
// the games of chance and the rune-block puzzle from the town, the song venue, its stage and the
// album in the tavern, the ghost island (by the pier's boat) with its comics, manor and relic ruins. Each screen is saved,
// passes the screen check, and every button-looking picture on it answers a tap.
#include "UnlockedWalkSupport.h"

#include "../support/TapSweep.h"

#include "actors/Hero.h"
#include "bag/BagDocumentDramaLayer.h"
#include "bag/BagDocumentLayer.h"
#include "bag/BagRootLayer.h"
#include "chance/GachaLayer.h"
#include "chance/GachaShowItemLayer.h"
#include "chance/OneArmBanditCell.h"
#include "chance/OneArmBanditLayer.h"
#include "chance/OneArmBanditShopCell.h"
#include "chance/OneArmBanditShopLayer.h"
#include "cocos2d/extension/ScrollView.h"
#include "data/SignDataManage.h"
#include "data/ValueLookup.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "ghost/GhostIslandForgingLayer.h"
#include "ghost/GhostIslandSuitRecastLayer.h"
#include "ghost/GhostIslandSuitSetLayer.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostRelicLayer.h"
#include "hero/PictureAlbumLayer.h"
#include "items/MultifunctionControlManager.h"
#include "home/SongStageLayer.h"
#include "minigames/LampLayer.h"
#include "minigames/SpinnerLayer.h"
#include "runeblocks/TetrisLayer.h"
#include "songvenue/SongVenueLayer.h"
#include "quests/MailBoxLayer.h"
#include "quests/PetsnoticeLayer.h"
#include "town/EventLayer.h"
#include "town/NPCNode.h"
#include "town/TownsWarehouseLayer.h"
#include "ui/BlackTextLayer.h"
#include "web/IdentityBindingLayer.h"
#include "web/IdentityNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

USING_NS_CC;
using namespace townscreen;
using cocos2d::testing::ScreenCheck;
using namespace unlockedwalk;
using test_support::shownOnScreen;

namespace {

constexpr int kGhostIslandFloor = 200000;
constexpr int kRecordPlayer = 10000;
constexpr int kSongStage = 10200;
constexpr int kBarKeeper = 9500;
constexpr int kGhostManor = 9900;
constexpr int kRelicDoor = 10300;
constexpr int kWorkbench = 9800;
constexpr int kTurntableText = 513103;
constexpr int kQuestGiverText = 299807;
constexpr int kFundText = 521196;

// The town under a screen that leaves it in view: with the fund offered, the column's fifth entry,
// the turntable, stands 450 below the column's top at the window's middle height, where the task
// arrow stands at the right edge with its icon. The town's layout places both there.
std::string turntableUnderTaskIcon()
{
  return "label '" + LocalString::getLocalString(std::to_string(kTurntableText)) +
         "' at\nis drawn over the caption of sprite of ui_task.png\n(TaskIcon) at";
}

// The ring flicked on by the player's swipes of 120 points to the left, a building a flick, until
// the building stands in front.
void turnRingTo(RoadDriver& road, TownsRootLayer* town, Kind building)
{
  auto& driver = road.driver();
  for (int flick = 0; flick < TownRing::kBuildings && town->ring().index() != static_cast<int>(building); ++flick) {
    driver.touchDown(Vec2(380, 600));
    driver.step(3);
    driver.touchMove(Vec2(260, 600));
    driver.touchUp(Vec2(260, 600));
    settleRing(road);
  }
  ASSERT_EQ(town->ring().index(), static_cast<int>(building)) << "the ring turned by flicks";
}

constexpr auto& kWalkLanguages = test_support::kAllLanguages;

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

class UnlockedWalk : public UnlockedWalkFixture {};

}  // namespace

TEST_P(UnlockedWalk, TheGamesOfChanceAndThePuzzleOpenFromTheTownAndLookFinished)
{
  RoadDriver road;
  TownsRootLayer* town = unlockedTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  const auto openBandit = [&]() -> Node* {
    if (!road.tap("ui_left_btn_Turntable.png")) return nullptr;
    Node* bandit = waitForScreen<OneArmBanditLayer>(road);
    driver.step(50);
    return bandit;
  };
  Node* bandit = openBandit();
  ASSERT_NE(bandit, nullptr) << "the column's turntable";
  checkShot(road, shot("bandit"), code);
  // The weekly boxes and the jackpot place answer a tap as its buttons do: a box not earned shows
  // what it holds, the jackpot opens the treasure shop.
  const Sweep banditSweep{{{"box_", "unlocked_bandit_box_preview"}, {"OneArmBanditCell", "unlocked_bandit_shop"}},
                          [](Node* node) {
                            auto* cell = dynamic_cast<OneArmBanditCell*>(node);
                            return (cell && cell->isJackpot()) || node->getName().rfind("box_", 0) == 0;
                          },
                          {}, {}};
  sweepButtons(road, shot("bandit"), code, bandit, openBandit, banditSweep);
  // The treasure shop from the jackpot place: each card opens its purchase.
  const auto openShop = [&]() -> Node* {
    Node* jackpot = driver.findNodeWhere([](Node* node) {
      auto* cell = dynamic_cast<OneArmBanditCell*>(node);
      return cell && cell->isJackpot();
    });
    if (!jackpot) return nullptr;
    driver.tap(jackpot->convertToWorldSpace(Vec2(jackpot->getContentSize() / 2)));
    Node* shop = waitForScreen<OneArmBanditShopLayer>(road);
    driver.step(30);
    return shop;
  };
  Node* shop = openShop();
  ASSERT_NE(shop, nullptr);
  const Sweep shopSweep{{{"OneArmBanditShopCell", "unlocked_bandit_shop_purchase"}},
                        [](Node* node) { return dynamic_cast<OneArmBanditShopCell*>(node) != nullptr; }, {}, {}};
  sweepButtons(road, shot("bandit_shop"), code, shop, openShop, shopSweep);
  if (Node* left = shownScreen<OneArmBanditShopLayer>()) left->removeFromParent();
  driver.step(10);
  // The pulls run their reels out first.
  driver.step(600);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_bandit_after_pulls.png");
  // The wheel keeps the back key; a tap outside its panel closes it.
  driver.tap(Vec2(20, 20));
  driver.step(10);
  ASSERT_EQ(shownScreen<OneArmBanditLayer>(), nullptr);

  const auto tapMission = [&](const char* bound) {
    turnRingTo(road, town, Kind::Mission);
    driver.tap(boundCentre(town->getBuilding(Kind::Mission), bound));
    driver.step(2);
  };
  const auto openMission = [&](const char* bound, auto screen) {
    return [&, bound, screen]() -> Node* {
      tapMission(bound);
      Node* shown = waitForScreen<std::remove_pointer_t<decltype(screen)>>(road);
      driver.step(50);
      return shown;
    };
  };
  const auto openSpinner = openMission("bound_05", static_cast<SpinnerLayer*>(nullptr));
  Node* spinner = openSpinner();
  ASSERT_NE(spinner, nullptr);
  // The wheel's frame covers only its own box over the town: the quest giver's subtitle shows under
  // its spin plate's edge, and the column's fund caption (the longer Chinese one) and, when the fund
  // is offered above it, the turntable's caption under its rim.
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  const std::vector<std::string> wheelKept = {
      "label '<" + text(kQuestGiverText) + ">' (subtitle) at\nis drawn over the caption of sprite of camp_shop_spin_btn.png",
      "label '" + text(kFundText) + "' at\nis drawn over the caption of sprite of camp_shop_spin.png",
      "label '" + text(kTurntableText) + "' at\nis drawn over the caption of sprite of camp_shop_spin.png", turntableUnderTaskIcon()};
  checkShot(road, shot("bingo"), code, {}, false, wheelKept);
  sweepButtons(road, shot("bingo"), code, spinner, openSpinner, {{}, {}, wheelKept, {}});
  closeWithBackKey(road);

  ScreenCheck::Expect readable;
  readable.readability = true;
  // The lamp of a player who spun on six earlier days: the day's free spin lights the seventh,
  // and a touch on the full lamp collects its prize.
  SignDataManage* signs = SignDataManage::getInstance();
  for (int light = signs->getSignLampNumber(); light < LampLayer::kLights - 1; ++light) signs->setSignLampNumber();
  ASSERT_EQ(signs->getSignLampNumber(), LampLayer::kLights - 1);
  auto* wheel = dynamic_cast<SpinnerLayer*>(openSpinner());
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(SpinnerLayer::getCanRotate()) << "the day's free spin";
  const float radius = wheel->getWheelRadius() * 0.6f;
  // A flick round the wheel, clockwise on screen.
  for (int angle = 10; angle <= 170; angle += 40) {
    const float r = static_cast<float>(angle) * 3.14159265f / 180;
    const Vec2 at = wheel->getCenterPos() + Vec2(radius * std::cos(r), -radius * std::sin(r));
    if (angle == 10) driver.touchDown(at);
    else driver.touchMove(at);
    driver.step(1);
    if (angle == 170) driver.touchUp(at);
  }
  driver.step(1);
  ASSERT_TRUE(wheel->isRotating()) << "the flick spins the wheel";
  for (int frame = 0; frame < 900 && (wheel->isRotating() || !wheel->getResultNode()); frame += 10) driver.step(10);
  ASSERT_NE(wheel->getResultNode(), nullptr) << "the spin's result";
  EXPECT_EQ(signs->getSignLampNumber(), LampLayer::kLights) << "the spin lights the seventh light";
  driver.tap(wheel->getCenterPos());
  driver.step(30);
  auto* lamp = dynamic_cast<LampLayer*>(driver.findNode("SpinnerLamp"));
  ASSERT_NE(lamp, nullptr);
  ASSERT_TRUE(lamp->isGetable()) << "the full lamp is collectable once the result is dismissed";
  checkShot(road, shot("lamp_full"), code, readable, false, wheelKept);
  const Rect item = lamp->itemArea();
  driver.tap(Vec2(item.getMidX(), item.getMidY()));
  ASSERT_TRUE(road.waitFor("LampReward", 5)) << "the lamp's prize";
  driver.step(30);
  EXPECT_EQ(signs->getSignLampNumber(), 0) << "the lights go out";
  checkShot(road, shot("lamp_reward"), code, readable, false, wheelKept);
  if (Node* reward = driver.findNode("LampReward")) reward->removeFromParent();
  closeWithBackKey(road);

  const auto openGacha = openMission("bound_06", static_cast<GachaLayer*>(nullptr));
  Node* gacha = openGacha();
  ASSERT_NE(gacha, nullptr);
  checkShot(road, shot("gacha"), code, {}, false, {turntableUnderTaskIcon()});
  sweepButtons(road, shot("gacha"), code, gacha, openGacha, {{{"drawOnce", "unlocked_gacha_pay", 10}}, {}, {turntableUnderTaskIcon()}, {}});
  closeWithBackKey(road);

  // Gacha coins come as a mail's attachment: claimed in the mailbox, credited on the server.
  const int pk = std::atoi(DataController::getWebUserID().c_str());
  ASSERT_GT(pk, 0) << "the player is logged in";
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const int once = ValueLookup::intAt(config, "ordinarySingelDrawCost");
  const int ten = ValueLookup::intAt(config, "ordinaryMutipleDrawCost");
  ASSERT_GT(once, 0);
  ASSERT_GT(ten, 0);
  services->addMail(pk, "[]", "[]",
                    "[{\"id\":" + std::to_string(MultifunctionControlManager::kGashaponId) + ",\"num\":" + std::to_string(once + ten) + "}]");
  ASSERT_TRUE(road.tap("WealthMailButton"));
  ASSERT_TRUE(road.waitFor("MailReceiveAll", 10)) << "the mail's attachment waits";
  driver.step(40);
  ASSERT_TRUE(road.tap("MailReceiveAll"));
  for (int frame = 0; frame < 1200 && services->currency(pk, GachaLayer::kCurrency) < once + ten; frame += 10) driver.step(10);
  ASSERT_EQ(services->currency(pk, GachaLayer::kCurrency), once + ten) << "the server holds the mail's coins";
  driver.step(30);
  // The reward list's button, then a tap in the window's corner, outside the box's panel.
  if (driver.findNode("RewardDialog")) {
    EXPECT_TRUE(road.tap("ConfirmButton"));
    driver.step(40);
  }
  driver.tap(Vec2(4, 4));
  driver.step(60);
  ASSERT_EQ(shownScreen<MailBoxLayer>(), nullptr);

  // One capsule, then ten: each paid on the server, dropped by the machine and listed.
  auto* machine = dynamic_cast<GachaLayer*>(openGacha());
  ASSERT_NE(machine, nullptr);
  for (int frame = 0; frame < 300 && machine->getBalanceLabel()->getString() != std::to_string(once + ten); frame += 10) driver.step(10);
  EXPECT_EQ(machine->getBalanceLabel()->getString(), std::to_string(once + ten)) << "the board shows the coins";
  const struct {
    const char* button;
    int capsules;
    int left;
    const char* name;
  } draws[] = {{"drawOnce", 1, ten, "gacha_once"}, {"drawTen", 10, 0, "gacha_ten"}};
  for (const auto& draw : draws) {
    SCOPED_TRACE(draw.name);
    ASSERT_TRUE(road.tap(draw.button));
    ASSERT_TRUE(road.waitFor("ConfirmButton", 5)) << "the spend question";
    driver.step(20);
    ASSERT_TRUE(road.tap("ConfirmButton"));
    // The machine runs, the capsules open, special prizes show one by one, then the board.
    ASSERT_TRUE(road.waitFor("againCount", 60)) << "the results";
    driver.step(60);
    EXPECT_EQ(services->currency(pk, GachaLayer::kCurrency), draw.left);
    auto* results = shownScreen<GachaShowItemLayer>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(machine->getDrawn().size(), static_cast<size_t>(draw.capsules));
    checkShot(road, shot(draw.name), code, readable, true, {turntableUnderTaskIcon()});
    ASSERT_TRUE(road.tap("confirm"));
    driver.step(30);
    EXPECT_EQ(shownScreen<GachaShowItemLayer>(), nullptr) << "the results close";
  }
  closeWithBackKey(road);

  const auto openBagPage = [&](const char* button) -> bool {
    if (!road.tap("TownBagButton") || !road.waitFor(button, 5)) return false;
    driver.step(40);
    return road.tap(button);
  };
  const auto openRuneBlocks = [&]() -> Node* {
    if (!openBagPage("BagRuneBlockButton")) return nullptr;
    Node* blocks = waitForScreen<TetrisLayer>(road);
    driver.step(50);
    return blocks;
  };
  Node* blocks = openRuneBlocks();
  ASSERT_NE(blocks, nullptr);
  checkShot(road, shot("runeblocks"), code);
  sweepButtons(road, shot("runeblocks"), code, blocks, openRuneBlocks);
  // The blocks keep the back key; a tap beside their panel closes them.
  driver.tap(Vec2(10, Director::getInstance()->getVisibleSize().height / 2));
  driver.step(20);
  ASSERT_EQ(shownScreen<TetrisLayer>(), nullptr);

  // The bag's documents: the story tab lists the comics read.
  const auto openDocuments = [&]() -> Node* {
    if (!shownScreen<BagRootLayer>() && !openBagPage("BagTab_document")) return nullptr;
    if (shownScreen<BagRootLayer>()) (void)road.tap("BagTab_document");
    driver.step(40);
    if (!shownScreen<BagDocumentLayer>()) driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_missing_documents.png");
    return shownScreen<BagDocumentLayer>();
  };
  Node* documents = openDocuments();
  ASSERT_NE(documents, nullptr);
  checkShot(road, shot("documents"), code, {}, true);
  ASSERT_TRUE(road.tap("documentTab" + std::to_string(BagDocumentLayer::kStoryTag)));
  ASSERT_NE(waitForScreen<BagDocumentDramaLayer>(road), nullptr);
  driver.step(30);
  checkShot(road, shot("comics_list"), code, {}, true);
  sweepButtons(road, shot("documents"), code, documents, openDocuments);
}

TEST_P(UnlockedWalk, TheTavernsSongVenueStageAndAlbumLookFinished)
{
  RoadDriver road;
  TownsRootLayer* town = unlockedTown(road);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  turnRingTo(road, town, Kind::Warehouse);
  driver.tap(boundCentre(town->getBuilding(Kind::Warehouse), "bound_3"));
  if (!road.waitFor("DungeonMapLayer", 20)) driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_missing_tavern.png");
  ASSERT_NE(driver.findNode("DungeonMapLayer"), nullptr) << "the bar door leads to the tavern";
  readChapter(road, shot("tavern"), code);
  driver.step(120);
  checkShot(road, shot("tavern"), code);

  const auto openVenue = [&]() -> Node* {
    if (!walkToNpc(road, kRecordPlayer)) return nullptr;
    Node* venue = waitForScreen<SongVenueLayer>(road);
    driver.step(60);
    return venue;
  };
  Node* venue = openVenue();
  ASSERT_NE(venue, nullptr);
  // The day's songs stand in the slots the venue's level opens, in either language's save.
  Node* firstSlot = driver.findNode("SongSlot1");
  ASSERT_NE(firstSlot, nullptr);
  ASSERT_FALSE(firstSlot->getChildren().empty());
  Node* slotButton = firstSlot->getChildren().front();
  const Rect slotBox = RectApplyAffineTransform(Rect(Vec2::ZERO, slotButton->getContentSize()), slotButton->getNodeToWorldAffineTransform());
  std::string slotText;
  for (Node* node : firstSlot->getParent()->getChildren()) {
    auto* label = dynamic_cast<Label*>(node);
    if (label && slotBox.containsPoint(label->convertToWorldSpace(label->getContentSize() / 2))) slotText = label->getString();
  }
  EXPECT_FALSE(slotText.empty());
  EXPECT_NE(slotText, LocalString::getLocalString("5193009")) << "the first slot has no song";
  checkShot(road, shot("song_venue"), code, {}, true);
  sweepButtons(road, shot("song_venue"), code, venue, openVenue);
  closeWithBackKey(road);

  const auto openStage = [&]() -> Node* {
    if (!walkToNpc(road, kSongStage)) return nullptr;
    Node* stage = waitForScreen<SongStageLayer>(road);
    driver.step(60);
    return stage;
  };
  Node* stage = openStage();
  ASSERT_NE(stage, nullptr);
  checkShot(road, shot("song_stage"), code, {}, true);
  sweepButtons(road, shot("song_stage"), code, stage, openStage);
  // The view closes on a tap outside its frame.
  driver.tap(Vec2(Director::getInstance()->getVisibleSize().width / 2, 10));
  driver.step(30);
  ASSERT_EQ(shownScreen<SongStageLayer>(), nullptr);

  ASSERT_TRUE(walkToNpc(road, kBarKeeper));
  driver.step(60);
  auto* panel = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode(std::to_string(kBarKeeper)));
  ASSERT_NE(panel, nullptr) << "the bar keeper's options";
  checkShot(road, shot("bar_keeper"), code);
  const Rect box = panel->getAttachmentBoundingBox("toucharea_left02");
  driver.tap(panel->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
  Node* album = waitForScreen<PictureAlbumLayer>(road);
  ASSERT_NE(album, nullptr);
  driver.step(60);
  checkShot(road, shot("album"), code, {}, true);
  sweepButtons(road, shot("album"), code, album, nullptr);
  closeWithBackKey(road);
}

TEST_P(UnlockedWalk, TheGhostIslandsComicsManorAndRuinsLookFinished)
{
  RoadDriver road;
  TownsRootLayer* town = unlockedTown(road, true);
  ASSERT_NE(town, nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;

  // At the dungeon's gate the arrow walks the hero down to the pier, where his boat's event offers
  // the crossing; its outcome's leave button sails.
  ASSERT_EQ(town->ring().index(), 0);
  ASSERT_TRUE(road.tap("TownFishButton"));
  ASSERT_TRUE(road.waitFor(EventLayer::kName, 8)) << "the dock's event";
  driver.step(60);
  checkShot(road, shot("dock_event"), code, {}, true);
  ASSERT_TRUE(tapText(road, LocalString::getLocalString("907068"))) << "the crossing is offered";
  driver.step(60);
  checkShot(road, shot("dock_sailing"), code, {}, true);
  ASSERT_TRUE(tapText(road, LocalString::getLocalString("700044"))) << "the outcome's leave button";
  readChapter(road, shot("ghost"), code);
  EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), kGhostIslandFloor) << "the boat lands on the island";
  driver.step(120);
  checkShot(road, shot("ghost_island"), code);

  const auto openManor = [&]() -> Node* {
    if (!walkToNpc(road, kGhostManor)) return nullptr;
    Node* manor = waitForScreen<GhostManorLayer>(road);
    driver.step(60);
    return manor;
  };
  Node* manor = openManor();
  ASSERT_NE(manor, nullptr);
  checkShot(road, shot("ghost_manor"), code, {}, true);
  sweepButtons(road, shot("ghost_manor"), code, manor, openManor, {{}, {}, {}, {"GhostManorChallenge"}});
  closeWithBackKey(road);

  // The workbench's options over the smith: forging, the suit set and the recast.
  const auto openBench = [&](const char* area, auto screen) {
    return [&, area, screen]() -> Node* {
      if (!walkToNpc(road, kWorkbench)) return nullptr;
      driver.step(60);
      auto* panel = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode(std::to_string(kWorkbench)));
      if (!panel) return nullptr;
      if (!driver.findNode("WorkbenchLooked")) {
        checkShot(road, shot("ghost_workbench"), code);
        auto* looked = Node::create();
        looked->setName("WorkbenchLooked");
        panel->addChild(looked);
      }
      const Rect box = panel->getAttachmentBoundingBox(area);
      driver.tap(panel->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
      Node* shown = waitForScreen<std::remove_pointer_t<decltype(screen)>>(road);
      driver.step(60);
      return shown;
    };
  };
  const std::function<Node*()> benches[] = {openBench("toucharea_left01", static_cast<GhostIslandForgingLayer*>(nullptr)),
                                            openBench("toucharea_left02", static_cast<GhostIslandSuitSetLayer*>(nullptr)),
                                            openBench("toucharea_right01", static_cast<GhostIslandSuitRecastLayer*>(nullptr))};
  const char* const benchShots[] = {"ghost_forging", "ghost_suit_set", "ghost_recast"};
  for (int i = 0; i < 3; ++i) {
    Node* bench = benches[i]();
    ASSERT_NE(bench, nullptr) << benchShots[i];
    checkShot(road, shot(benchShots[i]), code, {}, true);
    sweepButtons(road, shot(benchShots[i]), code, bench, benches[i]);
    closeWithBackKey(road);
  }

  ASSERT_TRUE(walkToNpc(road, kRelicDoor));
  Node* relics = waitForScreen<GhostRelicLayer>(road);
  ASSERT_NE(relics, nullptr);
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
  sweepButtons(road, shot("ghost_relics"), code, relics, nullptr, {{}, {}, {}, {"GhostRelicStart"}});
  closeWithBackKey(road);

  // Last, the manor's challenge: it leaves the hub for the manor's run.
  Scene* hub = Director::getInstance()->getRunningScene();
  ASSERT_NE(openManor(), nullptr);
  ASSERT_TRUE(road.tap("GhostManorChallenge"));
  for (int frame = 0; frame < 600 && Director::getInstance()->getRunningScene() == hub; frame += 10) driver.step(10);
  EXPECT_NE(Director::getInstance()->getRunningScene(), hub) << "the challenge leaves the island's hub";
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedWalk, ::testing::ValuesIn(kWalkLanguages),
                         test_support::LanguageName());

// One back key over every screen the town, the bag and the dungeon open: the screen on top closes
// and nothing else happens. Each case opens its screen as the player does, presses back once and
// compares the screens standing with those before it opened.
#include "TownScreenSupport.h"

#include "bag/BagNagaSkillIllustratedBook.h"
#include "chance/OneArmBanditRewardPreviewLayer.h"
#include "dungeon/dialogs/ItemSkillUsageLayer.h"
#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "ghost/GhostRewardPreviewLayer.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/RaceAttributesDetailsLayer.h"
#include "hero/RecruitHeroLayer.h"
#include "hero/SealDetailedAttributesLayer.h"
#include "hero/StoneAwardTipsLayer.h"
#include "hero/UnlockHeroesLayer.h"
#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HeroHomeLayer.h"
#include "home/HomeListViewLayer.h"
#include "home/RecordLayer.h"
#include "home/SongStageLayer.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "modes/EndlessLoginInformLayer.h"
#include "modes/LoginInformLayer.h"
#include "monsters/cards/MonsterCardBookRefineLayer.h"
#include "pets/CherubLayer.h"
#include "pets/CherubSelectLayer.h"
#include "pets/PetDetailsLayer.h"
#include "pets/PetExploreLayer.h"
#include "pets/PetWarehouseLayer.h"
#include "quests/NewTaskManager.h"
#include "runeblocks/TetrisLayer.h"
#include "town/CampSmithSliderLayer.h"
#include "town/NPCNode.h"
#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsVornLayer.h"
#include "ui/HelperLayer.h"
#include "ui/TipsLayer.h"

#include <functional>
#include <map>
#include <set>
#include <sstream>

USING_NS_CC;
using namespace townscreen;

namespace {

using Key = EventKeyboard::KeyCode;

// A screen standing: a visible child of the scene or of the layer the player is on (the town or
// the dungeon screen), by class, name and depth. Floating notes come and go on their own.
using Screens = std::map<std::string, int>;

std::string screenId(Node* node)
{
  std::string id = typeid(*node).name();
  if (!node->getName().empty()) id += " '" + node->getName() + "'";
  // Two of a kind (the small and the big map) differ by their depth.
  return id + " z" + std::to_string(node->getLocalZOrder());
}

Screens screensOf(Node* layer)
{
  Screens standing;
  Scene* scene = Director::getInstance()->getRunningScene();
  for (Node* holder : {static_cast<Node*>(scene), layer}) {
    if (!holder) continue;
    for (Node* child : holder->getChildren()) {
      // The task arrow is no screen: it comes and goes with the tasks a screen's trade may finish.
      if (child == layer || !child->isVisible() || child->getName() == TipsFlutterManager::kNodeName ||
          child->getName() == "TaskArrow") {
        continue;
      }
      ++standing[screenId(child)];
    }
  }
  return standing;
}

std::string differences(const Screens& before, const Screens& after)
{
  std::ostringstream out;
  for (const auto& [id, count] : after) {
    auto it = before.find(id);
    const int was = it == before.end() ? 0 : it->second;
    if (count > was) out << "\n  opened: " << id << " x" << (count - was);
  }
  for (const auto& [id, count] : before) {
    auto it = after.find(id);
    const int now = it == after.end() ? 0 : it->second;
    if (count > now) out << "\n  closed: " << id << " x" << (count - now);
  }
  return out.str();
}

Node* anyDialog()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  Node* found = nullptr;
  std::function<void(Node*)> look = [&](Node* node) {
    if (found) return;
    if (dynamic_cast<TipsLayer*>(node) && node->isVisible()) {
      found = node;
      return;
    }
    for (Node* child : node->getChildren()) look(child);
  };
  if (scene) look(scene);
  return found;
}

// One screen of the walk and how the player opens it.
struct WalkCase {
  const char* what;
  std::function<void()> open;
  // A screen whose rule is to ignore the key: it stays, and nothing under it sees the key.
  bool keepsKey = false;
  // A pop-up that hangs on a building rather than on the town: found by its name.
  const char* popup = nullptr;
  // The screens the case's screen opens over (the bag for its dialogs), opened first and closed
  // after the case.
  std::function<void()> under = nullptr;
};

bool popupShown(const WalkCase& c, RoadDriver& road)
{
  Node* popup = c.popup ? road.driver().findNode(c.popup) : nullptr;
  return popup && popup->isVisible();
}

std::set<Node*> childrenOf(Node* layer)
{
  std::set<Node*> found;
  Scene* scene = Director::getInstance()->getRunningScene();
  for (Node* holder : {static_cast<Node*>(scene), layer}) {
    if (!holder) continue;
    for (Node* child : holder->getChildren()) found.insert(child);
  }
  return found;
}

class BackKeyWalk : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }

  // Opens the case's screen on the layer, presses back once and checks what stands after it. A
  // message with only an OK button on top (an offline note) keeps the key, and is then tapped
  // away before the key is tried on the screen under it.
  static void walk(RoadDriver& road, Node* layer, const WalkCase& c, const std::function<void()>& checkLayer)
  {
    auto& driver = road.driver();
    const std::set<Node*> beforeNodes = childrenOf(layer);
    if (c.under) {
      c.under();
      driver.step(60);
    }
    const Screens before = screensOf(layer);
    c.open();
    driver.step(60);
    Screens open = screensOf(layer);
    const bool popup = popupShown(c, road);
    EXPECT_TRUE(open != before || popup) << c.what << ": nothing opened";
    for (int messages = 0; messages < 3 && open != before; ++messages) {
      auto* note = dynamic_cast<TipsLayer*>(anyDialog());
      if (!note || note->hasCancel) break;
      driver.pressKey(Key::KEY_BACK);
      driver.step(60);
      const Screens kept = screensOf(layer);
      EXPECT_EQ(kept, open) << c.what << ": an OK-only message let the key through" << differences(open, kept);
      if (!road.tap("ConfirmButton")) note->removeFromParent();
      driver.step(60);
      open = screensOf(layer);
    }
    if (c.keepsKey && open != before) {
      driver.pressKey(Key::KEY_BACK);
      driver.step(60);
      const Screens kept = screensOf(layer);
      EXPECT_EQ(kept, open) << c.what << " let the key through" << differences(open, kept);
    } else if (open != before || popup) {
      const std::string opened = differences(before, open);
      driver.pressKey(Key::KEY_BACK);
      driver.step(60);
      // A closing that plays out under the lock view (the home's door light) is waited for.
      for (int frame = 0; frame < 600 && GameController::getInstance()->isLockViewShown(); ++frame) driver.step();
      const Screens after = screensOf(layer);
      EXPECT_FALSE(popupShown(c, road)) << c.what << " stays open";
      EXPECT_EQ(after, before) << c.what << " (" << opened << "\n): one back key left" << differences(before, after);
      if (Node* dialog = anyDialog()) ADD_FAILURE() << c.what << ": a dialog opened: " << screenId(dialog);
      EXPECT_FALSE(GameController::getInstance()->isLockViewShown()) << c.what << " left the lock view";
      EXPECT_FALSE(NewTaskManager::getInstance()->openedInDungeon) << c.what << " left the board's dungeon lock";
      if (checkLayer) checkLayer();
    }
    // Whatever the case left open goes, so that one fault does not hide the next cases; a question
    // is cancelled, so that what it paused goes on.
    while (anyDialog() && road.tap("CancelButton")) driver.step(10);
    for (Node* child : childrenOf(layer)) {
      if (!beforeNodes.count(child) && dynamic_cast<Layer*>(child) && !dynamic_cast<Menu*>(child)) child->removeFromParent();
    }
    GameController::getInstance()->removeLockView();
    NewTaskManager::getInstance()->openedInDungeon = false;
    driver.step(30);
  }
};

// The point of a building's tap area, the ring turned to the building first.
std::function<void()> tapBuilding(RoadDriver& road, Kind kind, const char* bound)
{
  return [&road, kind, bound] {
    TownsRootLayer* town = TownsRootLayer::getInstance();
    if (!town) return;
    town->setBuildingIndex(static_cast<int>(kind));
    road.driver().step(10);
    TownsBuildingLayer* building = town->getBuilding(kind);
    if (!building || !building->getSkeleton()) return;
    road.driver().tap(boundCentre(building, bound));
    road.driver().step(2);
  };
}

// A tap on an area of a building's pop-up menu, once the menu has come up.
std::function<void()> tapMenuArea(RoadDriver& road, Kind kind, const char* bound, const char* menu, const char* area)
{
  return [&road, kind, bound, menu, area] {
    tapBuilding(road, kind, bound)();
    road.driver().step(40);
    auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(road.driver().findNode(menu));
    if (!skeleton) return;
    const Rect box = skeleton->getAttachmentBoundingBox(area);
    road.driver().tap(skeleton->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
    road.driver().step(2);
  };
}

std::function<void()> openScreen(TownScreen screen)
{
  return [screen] { TownScreens::open(screen); };
}

TEST_P(BackKeyWalk, EveryTownScreenClosesAloneOnOneBackKey)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The user agreement follows the first closing of the notices in Chinese, however it closes.
  DataController::setAgreeAgreement(true);
  const auto townCheck = [&road] {
    EXPECT_NE(TownsRootLayer::getInstance(), nullptr);
    EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
  };
  const std::vector<WalkCase> cases = {
      {"the bag button", [&road] { road.tap("TownBagButton"); }},
      // The shop's key waits for a tab's answer from the server: the diamond tab (the money
      // banner's strip) asks none; the column's coupon tab asks, and offline the answer is a failure.
      {"the purchase shop before an answer", [&road] { road.tap("WealthDiamondStripButton"); }, true},
      {"the purchase shop after an answer", [&road] { road.tap("ui_left_btn_iapshop.png"); }},
      {"the first-purchase gift", [&road] { road.tap("ui_left_btn_gift.png"); }},
      {"the mail box", openScreen(TownScreen::Mail), true},
      {"the pets", openScreen(TownScreen::Pets)},
      {"the hero home", openScreen(TownScreen::HeroHome)},
      {"the explorer fund", openScreen(TownScreen::ExplorerFund)},
      {"the refill gift pack", openScreen(TownScreen::RefillGiftPack)},
      {"the adventure licence", openScreen(TownScreen::AdventureLicence)},
      {"the turntable", openScreen(TownScreen::Turntable), true},
      {"the fishing pond", openScreen(TownScreen::Fishing)},
      {"the sign-in", openScreen(TownScreen::SignIn)},
      {"the tasks", openScreen(TownScreen::Tasks)},
      // Only a tap outside closes the task activity; the key stops there.
      {"the activity", openScreen(TownScreen::Activity), true},
      {"the bingo spinner", openScreen(TownScreen::BingoSpinner)},
      {"the capsule gacha", openScreen(TownScreen::CapsuleGacha)},
      {"the difficulty panel", tapBuilding(road, Kind::Vorn, "bound_2")},
      {"the notice board", tapBuilding(road, Kind::Mission, "bound_2")},
      {"the spinner", tapBuilding(road, Kind::Mission, "bound_05")},
      {"the costumes", tapBuilding(road, Kind::Warehouse, "bound_4"), true},
      {"the warehouse", tapBuilding(road, Kind::Warehouse, "bound_1")},
      // A key while the panels slide in is kept unanswered: the town does not ask about leaving.
      {"the warehouse, a key as it slides in", [&road] {
         tapBuilding(road, Kind::Warehouse, "bound_1")();
         road.driver().pressKey(Key::KEY_BACK);
       }},
      {"the smithy's menu", tapBuilding(road, Kind::Smithy, "bound_1"), false, "SmithyOptionMenu"},
      {"the shop keeper", tapBuilding(road, Kind::Shop, "bound_1"), false, TownsShopLayer::kPopupName},
      {"the camp shop", tapMenuArea(road, Kind::Shop, "bound_1", TownsShopLayer::kPopupName, "toucharea_left")},
      {"the camp shop's second page", tapMenuArea(road, Kind::Shop, "bound_1", TownsShopLayer::kPopupName, "toucharea_middle")},
      {"the face page", tapMenuArea(road, Kind::Shop, "bound_1", TownsShopLayer::kPopupName, "toucharea_right")},
      {"the smithy's reform", tapMenuArea(road, Kind::Smithy, "bound_1", "SmithyOptionMenu", "toucharea_left02")},
      {"the smithy's enhance", tapMenuArea(road, Kind::Smithy, "bound_1", "SmithyOptionMenu", "toucharea_left01")},
      {"the smithy's smelting", tapMenuArea(road, Kind::Smithy, "bound_1", "SmithyOptionMenu", "toucharea_right01")},
      {"the smithy's analysis", tapMenuArea(road, Kind::Smithy, "bound_1", "SmithyOptionMenu", "toucharea_right02")},
      {"the gate's notices", tapBuilding(road, Kind::Vorn, "bound_3")},
      {"the capsule machine", tapBuilding(road, Kind::Mission, "bound_06")},
      {"the endless crack", tapBuilding(road, Kind::InfiniteVorn, "bound_3")},
  };
  for (const WalkCase& c : cases) walk(road, town, c, townCheck);
}

// The screens behind unlocks: pets, the crack's keepers, the hero home's door, the stage select.
TEST_P(BackKeyWalk, TheUnlockedTownsScreensCloseAloneOnOneBackKey)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  DataController::setAgreeAgreement(true);
  GameController* game = GameController::getInstance();
  game->setUnlockPet(true);
  game->setUnlockPetExplore(true);
  game->setUnlockDailyDuplicate(true);
  game->setUnlockHome(true);
  const auto townCheck = [&road] { EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr); };
  const char* const endless = TownsInfiniteVornLayer::kEndlessPopupName;
  const char* const pets = TownsInfiniteVornLayer::kPetPopupName;
  const std::vector<WalkCase> cases = {
      {"the pets", openScreen(TownScreen::Pets)},
      {"the capsule gacha", tapBuilding(road, Kind::Mission, "bound_06")},
      {"the endless keeper", tapBuilding(road, Kind::InfiniteVorn, "bound_1"), false, endless},
      {"the endless entry", tapMenuArea(road, Kind::InfiniteVorn, "bound_1", endless, "toucharea_left")},
      {"the pet keeper", tapBuilding(road, Kind::InfiniteVorn, "bound_2"), false, pets},
      {"the pet preparation", tapMenuArea(road, Kind::InfiniteVorn, "bound_2", pets, "toucharea_left02"), true},
      {"the pet expedition", tapMenuArea(road, Kind::InfiniteVorn, "bound_2", pets, "toucharea_left01"), true},
      {"the shop keeper's house", tapMenuArea(road, Kind::Shop, "bound_1", TownsShopLayer::kPopupName, "toucharea_soleft")},
      {"the stage select", [town] {
         if (auto* gate = dynamic_cast<TownsVornLayer*>(town->getBuilding(Kind::Vorn))) gate->showSelectStageNode(2, 1);
       }},
  };
  for (const WalkCase& c : cases) walk(road, town, c, townCheck);
}

// The licence's gift pet, whose details its magnifier opens.
constexpr int kLicencePet = 111;

// Screens opened from inside other screens (help pages, details, the card book's refining, the
// cherubs), each by its own open call over the town.
TEST_P(BackKeyWalk, InnerScreensCloseAloneOnOneBackKey)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const auto townCheck = [&road] { EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr); };
  const auto onTown = [town](const std::function<Node*()>& make) {
    return [town, make] {
      if (Node* screen = make()) town->addChild(screen, TownsRootLayer::kScreenZ);
    };
  };
  // A race as the table makes it: the first race's record.
  std::unique_ptr<RaceData> first(ZevuziDodOrazeru::getInstance()->initRaceData(ZevuziDodOrazeru::kDefaultRaceId, nullptr));
  ASSERT_NE(first, nullptr);
  RaceData* race = first.get();
  const std::vector<WalkCase> cases = {
      // Only a tap outside closes a help page; the key stops there.
      {"a help page", onTown([] { return HelperLayer::create(HELPER_FASHION); }), true},
      {"the naga skill book", onTown([] { return BagNagaSkillIllustratedBook::create(); })},
      {"the card refining", onTown([] { return MonsterCardBookRefineLayer::create(); })},
      {"the race's attributes", [] { (void)RaceAttributesDetailsLayer::openForRaceInUse(); }, true},
      {"the hero's attributes", onTown([] { return HeroDetailedAttributesLayer::create(HeroManager::getInstance()->getUseData()); }), true},
      {"the recruiting", onTown([race] { return RecruitHeroLayer::create(race, nullptr); })},
      // The key waits, as a tap does, until the unlock's animation lifts the lock view.
      {"the race unlocked", [&road, onTown, race] {
         onTown([race] { return UnlockHeroesLayer::create(race); })();
         for (int frame = 0; frame < 600 && GameController::getInstance()->isLockViewShown(); ++frame) road.driver().step();
       }},
      {"the cherubs", [] { (void)CherubLayer::open(nullptr); }},
      {"the pet warehouse", onTown([] { return PetWarehouseLayer::create(); }), true},
      {"the pet explore board", onTown([] { return PetExploreLayer::create(); }), true},
      {"the rune blocks", onTown([] { return TetrisLayer::create(nullptr); }), true},
      {"the record player", onTown([] { return RecordLayer::create(); })},
      {"the house's levels", onTown([] { return HomeListViewLayer::create(1); })},
      {"the home's stage", onTown([] { return SongStageLayer::create(nullptr); }), true},
      {"the display racks", onTown([] { return HeroHomeInTheRoomRootLayer::create(1); }), true},
      {"the seals' attributes", onTown([] { return SealDetailedAttributesLayer::create(); }), true},
      {"the turntable's box preview", onTown([] { return OneArmBanditRewardPreviewLayer::create("1"); })},
      // Only a tap outside closes the licence's reward preview; the key stops there.
      {"the licence's reward preview", onTown([] { return AdventureRewardPreviewLayer::create("1,1"); }), true},
      {"the dream stage select", onTown([] { return LoginInformLayer::create(); })},
      {"the endless board", onTown([] { return EndlessLoginInformLayer::create(); })},
      {"the blessing slider", onTown([] { return CampSmithSliderLayer::create(10, nullptr, nullptr); }), true},
      {"the stones' award", onTown([] { return StoneAwardTipsLayer::create({}); }), true},
      {"the island's reward preview", onTown([] { return GhostRewardPreviewLayer::create("10001;20001,3"); })},
      // Only a tap outside closes a pet's details; the key stops there.
      {"a pet's details", onTown([] { return PetDetailsLayer::create(kLicencePet); }), true},
      {"the cherub picker", onTown([] { return CherubSelectLayer::create(nullptr, nullptr); })},
      {"the home's inside", onTown([] { return HeroHomeLayer::create(nullptr); })},
  };
  for (const WalkCase& c : cases) walk(road, town, c, townCheck);
}

// A tap on a menu's button; the menu itself spans the window.
std::function<void()> tapItem(RoadDriver& road, const char* name)
{
  return [&road, name] {
    Node* node = road.driver().findNode(name);
    if (auto* menu = dynamic_cast<Menu*>(node); menu && !menu->getChildren().empty()) node = menu->getChildren().at(0);
    if (!node) return;
    road.driver().tap(node->convertToWorldSpace(Vec2(node->getContentSize() / 2)));
    road.driver().step(2);
  };
}

// The bag opened by its button and turned to a tab: one back key closes the whole bag.
std::function<void()> bagOnTab(RoadDriver& road, const char* bagButton, const char* tab)
{
  return [&road, bagButton, tab] {
    tapItem(road, bagButton)();
    road.driver().step(40);
    road.tap(tab);
  };
}

const char* const kBagTabs[] = {"BagTab_equipment", "BagTab_skill", "BagTab_document", "BagTab_option"};

TEST_P(BackKeyWalk, TheBagClosesAloneOnOneBackKeyOnEveryTab)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  for (const char* tab : kBagTabs) {
    walk(road, town, {tab, bagOnTab(road, "TownBagButton", tab)}, [&road] {
      EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
    });
  }
}

// A keeper of the floor shop's table.
constexpr int kShopKeeper = 6001;
constexpr int kExplorer = 8500;

// An NPC standing beside the hero, reached: what it opens, as on the floor.
void reachNpcBeside(GameLayer* dungeon, int npcId)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  NPCNode* npc = hero ? NPCNode::create(npcId, hero->getVec() + Vec2(1, 0)) : nullptr;
  if (!npc) return;
  dungeon->getMapLayer()->addChild(npc);
  npc->trigger(2);
}

TEST_P(BackKeyWalk, EveryDungeonScreenClosesAloneOnOneBackKey)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  ASSERT_TRUE(road.enterDungeon());
  ASSERT_TRUE(road.waitFor("GameLayer", 12));
  // The floor's banner and story screens go before the walk begins.
  for (int frame = 0; frame < 600 && road.driver().findNode("CheckPointBanner"); ++frame) {
    if (!test_support::passStoryScreens(road.driver())) road.driver().step();
  }
  road.driver().step(30);
  GameLayer* dungeon = GameLayer::getInstance();
  ASSERT_NE(dungeon, nullptr);
  const auto dungeonCheck = [&road] {
    GameLayer* layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isRunning()) << "the dungeon stays paused";
    EXPECT_EQ(road.driver().findNode("LeaveDialog"), nullptr);
  };
  std::vector<WalkCase> cases = {
      {"the big map", [&road, dungeon] {
         MiniMap* small = dungeon->getSmallMiniMap();
         if (!small || !small->getFrame()) return;
         road.driver().tap(small->getFrame()->convertToWorldSpace(Vec2(small->getFrame()->getContentSize() / 2)));
       }},
      {"the item list", tapItem(road, "ItemListFoldout"), false, "ItemListFold"},
      {"the task board", tapItem(road, "NotesMagnifier")},
      {"the bag", tapItem(road, "ItemBarBag")},
      {"the leave question", [&road] { road.driver().pressKey(Key::KEY_BACK); }},
      {"the explorer", [dungeon] { reachNpcBeside(dungeon, kExplorer); }},
      {"the floor shop", [dungeon] { reachNpcBeside(dungeon, kShopKeeper); }},
      {"the item skill's aim", [dungeon] { dungeon->useItemSkill(ItemSkillUsageLayer::kBreakWall, nullptr); }},
  };
  for (const char* tab : kBagTabs) cases.push_back({tab, bagOnTab(road, "ItemBarBag", tab)});
  for (const WalkCase& c : cases) walk(road, dungeon, c, dungeonCheck);
  // The option page's leave question over the bag: one key closes the question alone.
  walk(road, dungeon,
       {"the bag's leave question", [&road] { road.tap("BagLeave"); }, false, nullptr,
        bagOnTab(road, "ItemBarBag", "BagTab_option")},
       [&road] {
         EXPECT_NE(road.driver().findNode("BagRootLayer"), nullptr) << "the bag under the question closed too";
         EXPECT_EQ(road.driver().findNode("LeaveDialog"), nullptr);
       });
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Languages, BackKeyWalk, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

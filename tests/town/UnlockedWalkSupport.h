// What the walks of a save with every feature open share: its town, the screens it waits for, the
// way to a floor's NPC, the checked frames and the sweep of a screen's buttons, and a fixture with one services server a program.
#pragma once

#include "TownScreenSupport.h"

#include "ServicesFixture.h"

#include "../support/LayoutAllowances.h"
#include "../support/MapTapArea.h"
#include "../support/TapSweep.h"
#include "../support/UnlockedSave.h"

#include "actors/Hero.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/testing/TestDriver.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "quests/PetsnoticeLayer.h"
#include "town/NPCNode.h"
#include "web/IdentityBindingLayer.h"
#include "web/IdentityNumber.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace unlockedwalk {

using namespace cocos2d;
using namespace townscreen;
using cocos2d::testing::ScreenCheck;

// 2027-01-04 12:00:00 UTC, the services' clock.
constexpr long long kNoon = 1799064000;

template <class Screen>
Screen* shownScreen();

// In Chinese a town that reaches the services asks a player without a card to bind one: an adult
// binds it, as a player would.
inline void bindAdultCard(RoadDriver& road)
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

// The town of a save with every feature open (`withDock`: the hero home's dock too), its services'
// clock at noon.
inline TownsRootLayer* unlockedTown(RoadDriver& road, bool withDock = false)
{
  if (!reachTown(road)) return nullptr;
  bindAdultCard(road);
  TownsRootLayer* town = test_support::UnlockedSave::open(road, withDock);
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
inline Screen* shownScreen()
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
inline Screen* waitForScreen(RoadDriver& road, int frames = 300)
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

inline NPCNode* npcOnFloor(RoadDriver& road, int id)
{
  return dynamic_cast<NPCNode*>(road.driver().findNodeWhere([id](Node* node) {
    auto* npc = dynamic_cast<NPCNode*>(node);
    return npc && npc->getNpcId() == id;
  }));
}

// The floor as a player who knows it sees it: the cells the fog hides are entered like the others.
class KnownFloor : public PathGrid {
 public:
  explicit KnownFloor(const MapData& data) : floor(data), seen(data, nullptr) {}
  int getPathWidth() const override { return seen.getPathWidth(); }
  int getPathHeight() const override { return seen.getPathHeight(); }
  PathCell getPathCell(int x, int y) const override
  {
    PathCell cell = seen.getPathCell(x, y);
    const TileData* tile = floor.tileAt(x, y);
    if (cell.hasTile && tile) cell.obstacle = AStarFindPath::isObstacleKind(tile->type, tile->occupyType);
    return cell;
  }

 private:
  const MapData& floor;
  FloorPathGrid seen;
};

// The hero walks up to what stands on a cell of the floor as a player leads him: while the cell
// lies under the HUD or beyond the screen, a tap on the furthest cell of his way to it that is in
// view and not past the fog's edge (the view follows the hero, the fog lifts as he walks), then a
// tap on the cell. False when no tap reaches it; `name` names the frame then saved.
inline bool walkToCell(RoadDriver& road, const Vec2& target, const std::string& name)
{
  GameLayer* dungeon = GameLayer::getInstance();
  GameUiLayer* hud = dungeon ? dungeon->getUiLayer() : nullptr;
  Hero* hero = GameLogic::getInstance() ? GameLogic::getInstance()->getHero() : nullptr;
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  if (!hud || !hero || !data) return false;
  const auto free = [&](const Vec2& p) { return test_support::mapTakesTap(road.driver(), p); };
  // A point of the cell a tap may take: its middle, or an edge the HUD leaves in view.
  const auto spot = [&](const Vec2& cell, Vec2& point) {
    constexpr float kInset = 30;
    for (const Vec2& shift : {Vec2::ZERO, Vec2(0, -kInset), Vec2(0, kInset), Vec2(kInset, 0), Vec2(-kInset, 0)}) {
      point = hud->cellToScreen(cell) + shift;
      if (free(point)) return true;
    }
    return false;
  };
  const KnownFloor known(*data);
  for (int leg = 0; leg < 16; ++leg) {
    Vec2 point;
    if (spot(target, point)) {
      road.driver().tap(point);
      road.driver().step(120);
      return true;
    }
    // The way to a cell beside it (a figure's own cell is not entered).
    std::vector<Vec2> way;
    for (const Vec2& side : {Vec2(0, -1), Vec2(-1, 0), Vec2(1, 0), Vec2(0, 1)}) {
      way = AStarFindPath(known).findPathCells(hero->getVec(), target + side, false);
      if (!way.empty()) break;
    }
    const auto fog = std::find_if(way.begin(), way.end(), [data](const Vec2& cell) {
      return !data->exploredCells.isExploredInside(static_cast<int>(cell.x), static_cast<int>(cell.y));
    });
    const auto reach = fog == way.end() ? way.end() : fog + 1;
    const auto last = std::find_if(std::make_reverse_iterator(reach), way.rend(), [&](const Vec2& cell) { return spot(cell, point); });
    if (last == way.rend() || *last == hero->getVec()) break;
    (void)spot(*last, point);
    road.driver().tap(point);
    road.driver().step(90);
  }
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/unlocked_missing_walk_" + name + ".png");
  return false;
}

// The hero walks up to an NPC of the floor and taps it.
inline bool walkToNpc(RoadDriver& road, int id)
{
  NPCNode* npc = npcOnFloor(road, id);
  return npc && walkToCell(road, npc->getVec(), std::to_string(id));
}

// Taps the middle of the shown label that reads TEXT, as a player taps a button by its caption.
inline bool tapText(RoadDriver& road, const std::string& text)
{
  Node* found = road.driver().findNodeWhere([&text](Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    if (!label || label->getString() != text) return false;
    for (Node* up = label; up; up = up->getParent()) {
      if (!up->isVisible()) return false;
    }
    return true;
  });
  if (!found) return false;
  const Size size = found->getContentSize();
  road.driver().tap(found->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
  road.driver().step(2);
  return true;
}

// The map and the town's ring scroll: captions they carry wholly beyond the screen are not seen.
inline Node* scroller(RoadDriver& road)
{
  if (Node* map = road.driver().findNode("DungeonMapLayer")) return map;
  TownsRootLayer* town = TownsRootLayer::getInstance();
  return town ? town->getWheel() : nullptr;
}

// Its captions beyond the screen, or all of them when an opaque backdrop covers it.
inline void unseenCaptions(Node* node, const Rect& screen, bool covered, std::vector<Node*>& found)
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
// with an opaque backdrop (`mapCovered`) hides the map's captions; a fault line holding every
// line of one of `kept` is the screen's own look.
inline void checkShot(RoadDriver& road, const std::string& name, const std::string& code, ScreenCheck::Expect expect = {},
               bool mapCovered = false, const std::vector<std::string>& kept = {})
{
  expect.readability = true;
  test_support::allowHomeNamesOnPictures(expect);
  test_support::allowBagCaptionsOnPictures(expect);
  // A goods offer's line list starts on its divider, which stands above the foot of the goods icon.
  expect.coveredLabels.push_back(
      {"UnknownItemPanelLayer/#0/equipScrollView/#0/#0/#1", "the list topped on the divider, 18.5 below the icon's centre"});
  auto& driver = road.driver();
  driver.step(10);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + code + ".png");
  std::vector<Node*> away;
  if (Node* moving = scroller(road)) unseenCaptions(moving, Rect(Vec2::ZERO, Director::getInstance()->getVisibleSize()), mapCovered, away);
  for (Node* label : away) label->setVisible(false);
  std::string faults;
  for (const std::string& fault : driver.checkScreen(expect)) {
    const bool own = std::any_of(kept.begin(), kept.end(), [&fault](const std::string& k) { return holdsEveryLine(fault, k); });
    if (!own) faults += "\n  " + fault;
  }
  for (Node* label : away) label->setVisible(true);
  EXPECT_TRUE(faults.empty()) << name << ":" << faults;
}

// A button tapped by the sweep whose answer is a screen of its own: looked at before it closes.
struct Answer {
  const char* button;  // the button's name
  const char* shot;    // the frame's name
  int frames = 60;     // until the answer has come in
};

// Taps every shown, enabled button of `screen` at its centre and expects the screen to answer:
// something shown changes that does not change by itself. What a tap opens goes again; a tap that
// closes the screen answers, and `reopen` brings it back. `answers` are saved and checked.
// `pictures` names the screen's pictures that look like buttons without being menu items.
struct Sweep {
  std::vector<Answer> answers;
  std::function<bool(Node*)> pictures;
  std::vector<std::string> kept;   // fault lines of the answers' own look
  std::vector<std::string> later;  // buttons that leave the scene: tapped by the walk at its end
};

inline void sweepButtons(RoadDriver& road, const std::string& name, const std::string& code, Node* screen,
                  const std::function<Node*()>& reopen, const Sweep& sweep = {})
{
  const std::vector<Answer>& answers = sweep.answers;
  const std::function<bool(Node*)>& pictures = sweep.pictures;
  const std::vector<std::string>& kept = sweep.kept;
  auto& driver = road.driver();
  const Rect visible(Vec2::ZERO, Director::getInstance()->getVisibleSize());
  std::vector<std::pair<std::string, Rect>> buttons;
  std::function<void(Node*)> visit = [&](Node* node) {
    if (!node->isVisible()) return;
    for (Node* child : node->getChildren()) visit(child);
    auto* item = dynamic_cast<MenuItem*>(node);
    auto* menu = item ? dynamic_cast<Menu*>(item->getParent()) : nullptr;
    const bool picture = pictures && pictures(node);
    if (!picture && (!item || !item->isEnabled() || (menu && !menu->isEnabled()))) return;
    const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
    if (!visible.containsPoint(Vec2(box.getMidX(), box.getMidY()))) return;
    std::string named = node->getName();
    if (named.empty() && menu) named = menu->getName();
    if (named.empty()) named = cocos2d::testing::describeNode(node) + " " + typeid(*node).name();
    if (std::find(sweep.later.begin(), sweep.later.end(), named) != sweep.later.end()) return;
    buttons.emplace_back(named, box);
  };
  visit(screen);
  EXPECT_FALSE(buttons.empty()) << name << ": no button";
  // Held while a tap may close it.
  Vector<Node*> held;
  if (screen) held.pushBack(screen);
  Scene* scene = Director::getInstance()->getRunningScene();
  held.pushBack(scene);
  // What moves by itself over the frames a tap is given.
  const std::set<test_support::Part> restless = test_support::restlessOver(driver, 30);
  std::string silent;
  std::set<std::string> looked;
  for (const auto& [button, box] : buttons) {
    SCOPED_TRACE(name + ": " + button);
    if (!screen || !test_support::shownOnScreen(screen)) break;
    std::set<Node*> standing;
    for (Node* parent : {static_cast<Node*>(scene), screen->getParent()}) {
      for (Node* child : parent->getChildren()) standing.insert(child);
    }
    Node* parent = screen->getParent();
    const bool answered = test_support::tapAnswers(driver, Vec2(box.getMidX(), box.getMidY()), restless);
    // A tap that leads to another scene (a run, a floor) answers and ends the sweep.
    if (Director::getInstance()->getRunningScene() != scene) break;
    if (!answered) silent += "\n  " + button;
    const auto answer = std::find_if(answers.begin(), answers.end(), [&](const Answer& a) {
      return button.find(a.button) != std::string::npos && !looked.count(a.shot);
    });
    if (answer != answers.end()) {
      looked.insert(answer->shot);
      driver.step(answer->frames);
      checkShot(road, answer->shot, code, {}, true, kept);
    }
    driver.step(20);
    // What the tap opened goes, as the player closes it: by the back key, else it is taken away.
    const auto opened = [&] {
      for (Node* holder : {static_cast<Node*>(scene), parent}) {
        for (Node* child : holder->getChildren()) {
          if (!standing.count(child) && child != screen && child->isVisible()) return true;
        }
      }
      return false;
    };
    if (opened()) {
      driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
      driver.step(40);
    }
    for (Node* holder : {static_cast<Node*>(scene), parent}) {
      for (Node* child : Vector<Node*>(holder->getChildren())) {
        if (!standing.count(child) && child != screen) child->removeFromParent();
      }
    }
    driver.step(5);
    if (!screen->getParent() || !test_support::shownOnScreen(screen)) {
      screen = reopen ? reopen() : nullptr;
      if (screen) held.pushBack(screen);
      if (screen) driver.step(40);
    }
  }
  EXPECT_TRUE(silent.empty()) << name << ": nothing answers a tap on" << silent;
}

inline void closeWithBackKey(RoadDriver& road)
{
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(60);
}

class UnlockedWalkFixture : public ::testing::TestWithParam<test_support::TestLanguage> {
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

  static inline services::ServicesServer* services = nullptr;
};

}  // namespace unlockedwalk

// A small player for the dungeon screen: it reads what the screen and the floor model show and
// answers with taps and keys only (walk towards the exit, fight what blocks the way, pick up what
// lies near, drink a potion below a third of health, take the stairs).
#pragma once

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/runtime/ItemGame.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/TreasureItem.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace descent {

using cocos2d::Vec2;

constexpr int kLifePotion = 90001;
constexpr int kReturnScroll = 90003;
constexpr int kSettleFrames = 600;
constexpr int kHuntReach = 10;  // monsters this many steps away are fought before the stairs
constexpr int kReviveWaitFrames = 600;  // the death plays before the revival is offered

// What the bot did on one decision.
enum class Move { Walked, Fought, PickedUp, Drank, Stairs, Dialog, Waited, Stuck, Dead, Left };

class DescentBot {
 public:
  explicit DescentBot(cocos2d::testing::TestDriver& driver) : _driver(driver) {}

  // Screens the bot passes on the way; the test saves the picture of each first sight.
  std::function<void(const std::string& moment)> onMoment;
  bool drinks = true;  // false: the bot never heals

  // Back to town by the return scroll, as a player leaves with what was found; false without one.
  bool readReturnScroll()
  {
    if (!useGoods(kReturnScroll)) return false;
    // The run's summary comes up in the dungeon; its button leads to town.
    for (int i = 0; i < 600 && !_driver.findNode("TapToReturnButton"); ++i) _driver.step();
    cocos2d::Node* button = _driver.findNode("TapToReturnButton");
    if (!button) return false;
    _driver.step(30);
    if (onMoment) onMoment("summary");
    _driver.tap(screenOf(_driver.findNode("TapToReturnButton")));
    for (int i = 0; i < 900 && !_driver.findNode("TownsRootLayer"); ++i) _driver.step();
    return _driver.findNode("TownsRootLayer") != nullptr;
  }

  int kills() const { return _kills; }
  void setKills(int kills) { _kills = kills; }

  static Hero* hero() { return GameLogic::getInstance()->getHero(); }
  static int floor() { return GameController::getInstance()->getCurrentFloor(); }
  static int health() { return HeroManager::getInstance()->nowHp; }

  bool onDungeonScreen() const { return GameLayer::getInstance() && _driver.findNode("GameLayer") && hero(); }

  // One decision: handle a dialog, heal, or take the next step towards the exit.
  Move decide()
  {
    if (!onDungeonScreen()) return Move::Left;
    if (handleLaterInteractions()) return Move::Dialog;
    if (tapDialogButton("NextFloorDialog") || tapDialogButton("StairsDialog")) {
      waitForFloorChange();
      return Move::Stairs;
    }
    Hero* h = hero();
    if (!h->isAlive()) return waitForReviveOffer() ? Move::Dialog : Move::Dead;
    if (!settle()) return Move::Waited;
    if (drinks && lowOnHealth() && drinkPotion()) return Move::Drank;
    return stepTowardsGoal();
  }

  // Waits until the hero stands still with no walk planned; false after the limit.
  bool settle(int frames = kSettleFrames)
  {
    for (int i = 0; i < frames; ++i) {
      if (!onDungeonScreen()) return false;
      Hero* h = hero();
      GameUiLayer* ui = GameLayer::getInstance()->getUiLayer();
      const bool switching = GameLayer::getInstance()->isSwitchingFloor();
      if (h->getHeroStatus() == Hero::kReady && !h->isMoving() && ui->getPath().empty() && !switching &&
          ui->isControlEnabled()) {
        return true;
      }
      if (!h->isAlive() || anyDialog()) return false;
      _driver.step();
    }
    return false;
  }

  bool lowOnHealth() const
  {
    const int maxHp = HeroManager::getInstance()->getMaxHp();
    return maxHp > 0 && health() * 3 < maxHp;
  }

 private:
  struct Cell {
    int x;
    int y;
    bool operator<(const Cell& other) const { return std::make_pair(x, y) < std::make_pair(other.x, other.y); }
  };

  static Cell cellOf(const Vec2& v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }
  static Vec2 vecOf(const Cell& c) { return Vec2(static_cast<float>(c.x), static_cast<float>(c.y)); }

  bool anyDialog() const
  {
    for (const char* name : {"NextFloorDialog", "StairsDialog", "LeaveDialog"}) {
      if (_driver.findNode(name)) return true;
    }
    return false;
  }

  void tapNode(cocos2d::Node* node)
  {
    const cocos2d::Size size = node->getContentSize();
    const Vec2 centre = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    _driver.tap(centre);
    _driver.step(2);
  }

  bool tapDialogButton(const std::string& dialogName, const std::string& button = "ConfirmButton")
  {
    cocos2d::Node* dialog = _driver.findNode(dialogName);
    if (!dialog) return false;
    cocos2d::Node* confirm = nullptr;
    std::function<void(cocos2d::Node*)> search = [&](cocos2d::Node* node) {
      for (cocos2d::Node* child : node->getChildren()) {
        if (!confirm && child->getName() == button) confirm = child;
        if (!confirm) search(child);
      }
    };
    search(dialog);
    if (!confirm) return false;
    _driver.tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()));
    _driver.step(2);
    return true;
  }

  // The revive offer (revive, or give up when the price cannot be paid) and the stair cards
  // (down with the free card, then the reward note closed).
  bool handleLaterInteractions()
  {
    if (_driver.findNode("ReviveShopOffer")) {
      // Coupons cannot pay: the offer is refused first (it covers the revive dialog's buttons).
      if (!tapDialogButton("ReviveShopOffer", "CancelButton")) return false;
      if (std::getenv("VORN_DESCENT_DUMP")) {
        _driver.step(5);
        std::function<void(cocos2d::Node*, int)> dump = [&](cocos2d::Node* node, int depth) {
          std::fprintf(stderr, "%*s%s z=%d vis=%d run=%d acts=%d\n", depth * 2, "", node->getName().c_str(), node->getLocalZOrder(),
                       node->isVisible() ? 1 : 0, node->isRunning() ? 1 : 0,
                       static_cast<int>(cocos2d::Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node)));
          if (depth < 3) for (cocos2d::Node* child : node->getChildren()) dump(child, depth + 1);
        };
        dump(cocos2d::Director::getInstance()->getRunningScene(), 0);
      }
      _refusedShop = true;
      return true;
    }
    if (cocos2d::Node* layer = _driver.findNode("GameReviveLayer")) {
      cocos2d::Node* button = _driver.findNode(_refusedShop ? "GiveUpButton" : "ReviveButton");
      if (std::getenv("VORN_DESCENT_DUMP")) {
        std::fprintf(stderr, "descent: revive layer children %d button %p refused %d hero status %d alive %d\n",
                     static_cast<int>(layer->getChildrenCount()), static_cast<void*>(button), _refusedShop ? 1 : 0,
                     static_cast<int>(hero()->getHeroStatus()), hero()->isAlive() ? 1 : 0);
      }
      // No buttons, or the death text: the revival or the end of the run is playing, and needs frames.
      if (!button || _driver.findNode("DeathTextScreen")) {
        _driver.step(10);
        return true;
      }
      tapNode(button);
      return true;
    }
    if (_driver.findNode("DownstairsChoiceLayer")) {
      cocos2d::Node* down = _driver.findNode("DownstairsGoDown");
      if (!down) return false;
      tapNode(down);
      return true;
    }
    if (_driver.findNode("DownstairsRewardDialog")) return tapDialogButton("DownstairsRewardDialog");
    if (_driver.findNode("DownstairsNoRewardDialog")) return tapDialogButton("DownstairsNoRewardDialog");
    return false;
  }

  // A fallen hero is offered a revival once the death has played, or stands up again when the
  // revival is playing; false when neither comes.
  bool waitForReviveOffer()
  {
    for (int i = 0; i < kReviveWaitFrames && onDungeonScreen(); ++i) {
      if (_driver.findNode("GameReviveLayer") || hero()->isAlive()) return true;
      _driver.step();
    }
    return false;
  }

  void waitForFloorChange()
  {
    const int before = floor();
    for (int i = 0; i < 400 && onDungeonScreen() && floor() == before; ++i) _driver.step();
    for (int i = 0; i < 400 && onDungeonScreen() && GameLayer::getInstance()->isSwitchingFloor(); ++i) _driver.step();
    _driver.step(10);
    _visitedGoods.clear();
    _avoid.clear();
  }

  static ItemGame* goodsSlot(const cocos2d::Vector<ItemGame*>& slots, int goodsId)
  {
    for (ItemGame* slot : slots) {
      if (slot->getItemKind() == ItemGame::kKindGoods && slot->getItemId() == goodsId && slot->getUseStatus() &&
          slot->isReady()) {
        return slot;
      }
    }
    return nullptr;
  }

  static Vec2 screenOf(const cocos2d::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

  bool drinkPotion()
  {
    const int before = health();
    return useGoods(kLifePotion) && health() > before;
  }

  // From a bar slot with one tap, else from the folded-out list with a select and a use; false
  // when the goods is nowhere to tap.
  bool useGoods(int goodsId)
  {
    auto* bar = dynamic_cast<GameItemLayer*>(_driver.findNode("GameItemLayer"));
    if (!bar) return false;
    if (ItemGame* slot = goodsSlot(bar->getBarSlots(), goodsId)) {
      _driver.tap(screenOf(slot));
      _driver.step(2);
      return true;
    }
    // The list is filled when it folds out; the bag says whether the goods is there to find.
    if (EquipmentManager::getInstance()->getItemCount(goodsId) <= 0) return false;
    if (!bar->isUnfolded()) {
      cocos2d::Node* foldout = _driver.findNode("ItemListFoldout");
      if (!foldout) return false;
      _driver.tap(screenOf(foldout));
      _driver.step(2);
      _driver.step(20);
    }
    bool used = false;
    if (ItemGame* entry = goodsSlot(bar->getListEntries(), goodsId)) {
      _driver.tap(screenOf(entry));
      _driver.step(2);
      _driver.tap(screenOf(entry));
      _driver.step(2);
      used = true;
    }
    _driver.step(20);
    // A return scroll may have left the dungeon by now: the bar is looked up again.
    bar = dynamic_cast<GameItemLayer*>(_driver.findNode("GameItemLayer"));
    if (bar && bar->isUnfolded()) {
      if (cocos2d::Node* fold = _driver.findNode("ItemListFold")) {
        _driver.tap(screenOf(fold));
        _driver.step(2);
      }
    }
    return used;
  }

  bool isOpen(const TileData* tile) const
  {
    return tile && (tile->type == TILE_GROUND || tile->type == TILE_ENTRANCE) &&
           !AStarFindPath::isObstacleKind(tile->type, tile->occupyType);
  }

  // Cost of entering a cell: free ground 1, a monster (a fight) 8, a pick-up 2; -1 closed.
  int costOf(const Cell& c) const
  {
    if (_avoid.count(c)) return -1;
    const TileData* tile = MapManager::getInstance()->getTileData(vecOf(c));
    if (!tile) return -1;
    if (tile->type == TILE_EXIT) return 1;
    if (GameLogic::getInstance()->getMonsterAtCell(vecOf(c))) return 8;
    if (tile->type != TILE_WALL && tile->type != TILE_NONE && tile->occupyType == OCCUPY_ITEM) return 2;
    return isOpen(tile) ? 1 : -1;
  }

  // Cheapest path from the hero to the goal cell (start first), empty when there is none.
  std::vector<Cell> plan(const Cell& from, const Cell& goal) const
  {
    std::map<Cell, int> best{{from, 0}};
    std::map<Cell, Cell> cameFrom;
    using Entry = std::pair<int, Cell>;
    auto later = [](const Entry& a, const Entry& b) { return a.first > b.first || (a.first == b.first && b.second < a.second); };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
    open.push({0, from});
    while (!open.empty()) {
      const auto [cost, cell] = open.top();
      open.pop();
      if (cost > best[cell]) continue;
      if (cell.x == goal.x && cell.y == goal.y) {
        std::vector<Cell> path{cell};
        while (path.back().x != from.x || path.back().y != from.y) path.push_back(cameFrom.at(path.back()));
        return {path.rbegin(), path.rend()};
      }
      const Cell around[] = {{cell.x, cell.y + 1}, {cell.x, cell.y - 1}, {cell.x + 1, cell.y}, {cell.x - 1, cell.y}};
      for (const Cell& next : around) {
        const int step = costOf(next);
        if (step < 0) continue;
        const auto known = best.find(next);
        if (known == best.end() || cost + step < known->second) {
          best[next] = cost + step;
          cameFrom[next] = cell;
          open.push({cost + step, next});
        }
      }
    }
    return {};
  }

  Cell exitCell() const
  {
    const MapData* data = MapManager::getInstance()->getMapData();
    return data ? Cell{data->exitX, data->exitY} : Cell{-1, -1};
  }

  // The goal: goods lying near (a few steps) first, then the exit.
  std::vector<Cell> goalPath(const Cell& from)
  {
    const MapData* data = MapManager::getInstance()->getMapData();
    std::vector<Cell> bestPath;
    if (data) {
      for (const TileData* tile : data->tiles) {
        const bool goods = tile->occupyType == OCCUPY_ITEM || tile->occupyType == OCCUPY_COIN;
        const Cell c{tile->x, tile->y};
        if (!goods || _visitedGoods.count(c) || std::abs(c.x - from.x) + std::abs(c.y - from.y) > 6) continue;
        std::vector<Cell> path = plan(from, c);
        if (path.size() >= 2 && path.size() <= 8 && (bestPath.empty() || path.size() < bestPath.size())) bestPath = path;
      }
    }
    if (!bestPath.empty()) return bestPath;
    // Then, while healthy, the monsters of the floor within reach: each fight's experience counts
    // on the deeper floors.
    const int maxHp = HeroManager::getInstance()->getMaxHp();
    for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
      if (health() * 2 < maxHp) break;
      const Cell c = cellOf(monster->getVec());
      if (_avoid.count(c) || !monster->isVisible() || std::abs(c.x - from.x) + std::abs(c.y - from.y) > kHuntReach) continue;
      std::vector<Cell> path = plan(from, c);
      if (path.size() >= 2 && path.size() <= kHuntReach + 1 && (bestPath.empty() || path.size() < bestPath.size())) {
        bestPath = path;
      }
    }
    if (!bestPath.empty()) return bestPath;
    std::vector<Cell> toExit = plan(from, exitCell());
    if (!toExit.empty()) return toExit;
    // No way out yet (a boss floor opens when its boss falls): the nearest monster that can be reached.
    for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
      const Cell c = cellOf(monster->getVec());
      if (_avoid.count(c) || monster->getMonsterState() == MonsterBase::kStateDead) continue;
      std::vector<Cell> path = plan(from, c);
      if (path.size() >= 2 && (bestPath.empty() || path.size() < bestPath.size())) bestPath = path;
    }
    return bestPath;
  }

  void tapCell(const Cell& c) { _driver.tap(GameLayer::getInstance()->getUiLayer()->cellToScreen(vecOf(c))); }

  void noticeTreasureBeside(const Vec2& heroCell)
  {
    GameLogic* logic = GameLogic::getInstance();
    for (TreasureItem* treasure : logic->getTreasureVec()) {
      Vec2 cell;
      if (logic->getCellOf(treasure, cell) && std::abs(cell.x - heroCell.x) + std::abs(cell.y - heroCell.y) <= 2.0f) {
        if (onMoment) onMoment("chest");
        return;
      }
    }
  }

  Move stepTowardsGoal()
  {
    Hero* h = hero();
    noticeTreasureBeside(h->getVec());
    const Cell from = cellOf(h->getVec());
    const std::vector<Cell> path = goalPath(from);
    if (path.size() < 2) {
      ++_stuck;
      if (_stuck >= 5 && !_dumped && std::getenv("VORN_DESCENT_DUMP")) {
        _dumped = true;
        const Cell exit = exitCell();
        const MapData* data = MapManager::getInstance()->getMapData();
        std::fprintf(stderr, "descent: stuck at %d,%d exit %d,%d\n", from.x, from.y, exit.x, exit.y);
        for (int y = from.y - 3; y <= from.y + 4; ++y) {
          for (int x = from.x - 4; x <= from.x + 5; ++x) {
            const TileData* t = MapManager::getInstance()->getTileData(Vec2(static_cast<float>(x), static_cast<float>(y)));
            if (t) std::fprintf(stderr, "descent: cell %d,%d type %d occupy %d cost %d\n", x, y, t->type, t->occupyType, costOf({x, y}));
          }
        }
        for (int y = 0; data && y < 60; ++y) {
          std::string row;
          for (int x = 0; x < 60; ++x) {
            const TileData* t = MapManager::getInstance()->getTileData(Vec2(static_cast<float>(x), static_cast<float>(y)));
            char c = ' ';
            if (t) c = t->type == TILE_WALL ? '#' : t->type == TILE_EXIT ? 'E' : t->type == TILE_ENTRANCE ? 'S' : t->type == TILE_NONE ? ' ' : (t->occupyType == 0 ? '.' : static_cast<char>('0' + t->occupyType % 10));
            if (x == from.x && y == from.y) c = '@';
            row += c;
          }
          std::fprintf(stderr, "descent: map %2d %s\n", y, row.c_str());
        }
      }
      return Move::Stuck;
    }
    const Cell next = path[1];
    if (MonsterBase* monster = GameLogic::getInstance()->getMonsterAtCell(vecOf(next))) {
      return fight(monster, next);
    }
    // Walk up to four free cells, stopping before a monster or a pick-up.
    size_t reach = 1;
    while (reach + 1 < path.size() && reach < 4) {
      const Cell ahead = path[reach + 1];
      if (costOf(ahead) != 1 || GameLogic::getInstance()->getMonsterAtCell(vecOf(ahead))) break;
      ++reach;
    }
    const Cell target = path[reach];
    const TileData* tile = MapManager::getInstance()->getTileData(vecOf(target));
    const bool goods = tile && (tile->occupyType == OCCUPY_ITEM || tile->occupyType == OCCUPY_COIN);
    if (goods) _visitedGoods.insert(target);
    const Vec2 before = h->getVec();
    tapCell(target);
    _driver.step(2);
    settle();
    if (h->getVec() == before && !anyDialog()) {
      if (++_stuck > 3) _avoid.insert(target);
      return Move::Stuck;
    }
    _stuck = 0;
    if (tile && tile->type == TILE_EXIT) return Move::Stairs;
    return goods ? Move::PickedUp : Move::Walked;
  }

  Move fight(MonsterBase* monster, const Cell& cell)
  {
    monster->retain();
    tapCell(cell);
    _driver.step(12);
    if (onMoment) onMoment("fight");
    for (int i = 0; i < 3600 && onDungeonScreen() && hero()->getHeroStatus() == Hero::kFighting; ++i) {
      if (drinks && i % 10 == 0 && lowOnHealth()) drinkPotion();
      _driver.step();
    }
    const bool dead = monster->getMonsterState() == MonsterBase::kStateDead;
    if (std::getenv("VORN_DESCENT_TRACE")) {
      std::fprintf(stderr, "descent: fight %d monster hp %d hero hp %d/%d\n", monster->monsterId, monster->getHp(), health(),
                   HeroManager::getInstance()->getMaxHp());
    }
    monster->release();
    if (dead) ++_kills;
    if (!onDungeonScreen()) return Move::Dead;
    if (!hero()->isAlive()) return waitForReviveOffer() ? Move::Dialog : Move::Dead;
    settle();
    return Move::Fought;
  }

  cocos2d::testing::TestDriver& _driver;
  std::set<Cell> _visitedGoods;
  std::set<Cell> _avoid;
  int _stuck = 0;
  int _kills = 0;
  bool _dumped = false;
  bool _refusedShop = false;  // the revival could not be paid: the next death offer is given up
};

}  // namespace descent

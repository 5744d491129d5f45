// A careful player for the dungeon screen: it reads what the screen and the floor model show and
// answers with taps, drags and keys only. It walks towards the exit, fights what blocks the way,
// picks up what lies near, drinks the potions it carries (health below a third, before the stairs
// and a boss below half; mana below a third), stocks up on potions and a return scroll at the rest
// floors' shop, answers every dialog the run can show and takes the stairs.
#pragma once

#include "../support/MapTapArea.h"
#include "../support/StoryScreens.h"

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
#include "fishing/FishPondLayer.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "shop/ShopTrade.h"
#include "shop/ShopWallet.h"
#include "shop/VornShopLayer.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include "story/DramaContentLayer.h"
#include "ui/TipsLayer.h"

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
constexpr int kManaPotion = 90002;
constexpr int kReturnScroll = 90003;
constexpr int kShopkeeperFirst = 6001;
constexpr int kShopkeeperLast = 6999;
constexpr int kRestFloorFirst = 2001;
constexpr int kRestFloorLast = 2010;
constexpr int kPotionsWanted = 6;  // the shop tops the life potions up to this many
constexpr int kScrollsWanted = 1;
constexpr int kSettleFrames = 600;
constexpr int kHuntReach = 10;  // monsters this many steps away are fought before the stairs
constexpr int kReviveWaitFrames = 600;  // the death plays before the revival is offered

// What the bot did on one decision.
enum class Move { Walked, Fought, PickedUp, Drank, Stairs, Dialog, Shopped, Waited, Stuck, Dead, Left };

// Each dialog the run can put over the dungeon and the button the bot answers it with: goods that
// do not fit stay behind, nothing is paid in diamonds, the run is not given up.
struct DialogAnswer {
  const char* dialog;
  const char* button;
};
inline constexpr DialogAnswer kDialogAnswers[] = {
    {"BagFullDialog", "CancelButton"},       {"DownstairsBagFullDialog", "CancelButton"},
    {"LevelRewardBagFull", "ConfirmButton"}, {"LevelRewardDialog", "ConfirmButton"},
    {"PaidBoxDialog", "CancelButton"},       {"NoDiamondsDialog", "CancelButton"},
    {"LeaveDialog", "CancelButton"},       {"NoviceGuideLayer", "NoviceGuideButton"},
};

class DescentBot {
 public:
  explicit DescentBot(cocos2d::testing::TestDriver& driver) : _driver(driver) {}

  // Screens the bot passes on the way; the test saves the picture of each first sight.
  std::function<void(const std::string& moment)> onMoment;
  bool drinks = true;  // false: the bot never heals

  // A cell the player heads for in place of the exit, fighting what stands on the way; the
  // goods and monsters near it are left alone. A cell off the floor (x < 0) heads for the exit.
  void headFor(const Vec2& cell) { _goal = cellOf(cell); }

  // Back to town by the return scroll, as a player leaves with what was found; false without one.
  bool readReturnScroll()
  {
    if (!useGoods(kReturnScroll)) return false;
    // The scroll asks first; the player confirms.
    for (int i = 0; i < 120 && !_driver.findNode("ReturnItemQuestion"); ++i) _driver.step();
    if (!_driver.findNode("ReturnItemQuestion")) return false;
    _driver.step(30);
    if (!tapDialogButton("ReturnItemQuestion")) return false;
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
  // The hero fell at least once in this session (revived or not).
  bool sawDeath() const { return _sawDeath; }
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
    if (!h->isAlive()) {
      _sawDeath = true;
      return waitForReviveOffer() ? Move::Dialog : Move::Dead;
    }
    if (!settle()) {
      // A panel the bot does not know holds the hero: the back key closes it, as a player would.
      if (h->getHeroStatus() == Hero::kPaused && !anyDialog() && ++_heldWaits >= 3) {
        _heldWaits = 0;
        _driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
        _driver.step(30);
      }
      return Move::Waited;
    }
    _heldWaits = 0;
    if (drinks && lowOnHealth() && drinkPotion()) return Move::Drank;
    if (drinks && lowOnMana() && useGoods(kManaPotion)) return Move::Drank;
    if (wantsShop()) return visitShop();
    return stepTowardsGoal();
  }

  // The run's way home: a return scroll in the bag.
  static bool hasWayHome() { return EquipmentManager::getInstance()->getItemCount(kReturnScroll) > 0; }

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

  bool lowOnHealth() const { return healthBelow(1, 3); }

  // Health below the fraction part / whole of the most.
  static bool healthBelow(int part, int whole)
  {
    const int maxHp = HeroManager::getInstance()->getMaxHp();
    return maxHp > 0 && health() * whole < maxHp * part;
  }

  static bool lowOnMana()
  {
    HeroManager* heroes = HeroManager::getInstance();
    const int maxMp = heroes->getMaxMp();
    return maxMp > 0 && heroes->nowMp * 3 < maxMp;
  }

 private:
  struct Cell {
    int x;
    int y;
    bool operator<(const Cell& other) const { return std::make_pair(x, y) < std::make_pair(other.x, other.y); }
  };

  static Cell cellOf(const Vec2& v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }
  static Vec2 vecOf(const Cell& c) { return Vec2(static_cast<float>(c.x), static_cast<float>(c.y)); }

  // Asked every frame while the bot waits: one walk of the scene for all the names.
  bool anyDialog() const
  {
    static const std::set<std::string, std::less<>> names = [] {
      std::set<std::string, std::less<>> all = {"NextFloorDialog", "StairsDialog", "ExplorerLayer", "GameReviveLayer",
                                                "DownstairsChoiceLayer"};
      for (const DialogAnswer& answer : kDialogAnswers) all.insert(answer.dialog);
      return all;
    }();
    const auto named = [](cocos2d::Node* node) { return !node->getName().empty() && names.count(node->getName()) > 0; };
    if (_driver.findNodeWhere(named)) return true;
    return shopScreen() != nullptr || fishingScreen() != nullptr;
  }

  // A fishing pond's screen while it is open.
  static FishPondLayer* fishingScreen()
  {
    GameLayer* layer = GameLayer::getInstance();
    if (!layer) return nullptr;
    for (cocos2d::Node* child : layer->getChildren()) {
      if (auto* pond = dynamic_cast<FishPondLayer*>(child)) return pond;
    }
    return nullptr;
  }

  // The floor's shop while it is open.
  static VornShopLayer* shopScreen()
  {
    GameLayer* layer = GameLayer::getInstance();
    if (!layer) return nullptr;
    for (cocos2d::Node* child : layer->getChildren()) {
      if (auto* shop = dynamic_cast<VornShopLayer*>(child)) return shop;
    }
    return nullptr;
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
    // A black-screen text (a boss's story, the death text) or a comic: read through.
    if (test_support::passStoryScreens(_driver)) return true;
    // A story paper picked up on the floor: read, then closed by a tap beside its text.
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      if (dynamic_cast<DramaContentLayer*>(child)) {
        _driver.step(30);
        _driver.tap(cocos2d::Vec2(20, 20));
        _driver.step(2);
        return true;
      }
    }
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
      _sawDeath = true;
      cocos2d::Node* button = _driver.findNode(_refusedShop ? "GiveUpButton" : "ReviveButton");
      if (std::getenv("VORN_DESCENT_DUMP")) {
        std::fprintf(stderr, "descent: revive layer children %d button %p refused %d hero status %d alive %d\n",
                     static_cast<int>(layer->getChildrenCount()), static_cast<void*>(button), _refusedShop ? 1 : 0,
                     static_cast<int>(hero()->getHeroStatus()), hero()->isAlive() ? 1 : 0);
      }
      // No buttons, or the death text: the revival or the end of the run is playing, and needs frames.
      if (!button || _driver.findNode("BlackTextLayer")) {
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
    for (const DialogAnswer& answer : kDialogAnswers) {
      if (!_driver.findNode(answer.dialog)) continue;
      if (onMoment) onMoment(answer.dialog);
      if (!tapDialogButton(answer.dialog, answer.button)) _driver.step(10);
      _driver.step(10);
      return true;
    }
    // The explorer's offer, a shop the bot did not mean to open and a fishing pond it walked into
    // are closed with the back key.
    if (_driver.findNode("ExplorerLayer") || shopScreen() || fishingScreen()) {
      _driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
      _driver.step(40);
      return true;
    }
    return false;
  }

  // --- the rest floors' shop ---

  bool wantsShop() const
  {
    const int f = floor();
    if (!drinks || f < kRestFloorFirst || f > kRestFloorLast || _shoppedFloors.count(f)) return false;
    EquipmentManager* goods = EquipmentManager::getInstance();
    return goods->getItemCount(kReturnScroll) < kScrollsWanted || goods->getItemCount(kLifePotion) < kPotionsWanted;
  }

  const TileData* shopkeeper() const
  {
    const MapData* data = MapManager::getInstance()->getMapData();
    if (!data) return nullptr;
    for (const TileData* tile : data->tiles) {
      if (tile->occupyType == OCCUPY_NPC && tile->objectID >= kShopkeeperFirst && tile->objectID <= kShopkeeperLast) return tile;
    }
    return nullptr;
  }

  // Walks beside the shopkeeper, opens the shop and buys what is missing; once a floor.
  Move visitShop()
  {
    const TileData* keeper = shopkeeper();
    const Cell from = cellOf(hero()->getVec());
    if (!keeper) {
      _shoppedFloors.insert(floor());
      return Move::Waited;
    }
    const Cell at{keeper->x, keeper->y};
    if (std::abs(at.x - from.x) + std::abs(at.y - from.y) > 1) {
      // The keeper's cell is closed to walking: the way leads to a free cell beside it.
      std::vector<Cell> best;
      for (const Cell& side : {Cell{at.x + 1, at.y}, Cell{at.x - 1, at.y}, Cell{at.x, at.y + 1}, Cell{at.x, at.y - 1}}) {
        if (costOf(side) != 1) continue;
        std::vector<Cell> path = plan(from, side);
        if (path.size() >= 2 && (best.empty() || path.size() < best.size())) best = path;
      }
      if (best.empty()) {
        _shoppedFloors.insert(floor());
        return Move::Stuck;
      }
      tapCell(best[std::min<size_t>(4, best.size() - 1)]);
      _driver.step(2);
      settle();
      return Move::Walked;
    }
    _shoppedFloors.insert(floor());
    tapCell(at);
    for (int i = 0; i < 120 && !shopScreen(); ++i) _driver.step();
    if (!shopScreen()) return Move::Stuck;
    _driver.step(40);
    if (onMoment) onMoment("shop");
    EquipmentManager* goods = EquipmentManager::getInstance();
    for (int tries = 0; tries < 4 && goods->getItemCount(kReturnScroll) < kScrollsWanted; ++tries) {
      if (!buy(kReturnScroll)) break;
    }
    for (int tries = 0; tries < kPotionsWanted && goods->getItemCount(kLifePotion) < kPotionsWanted; ++tries) {
      if (!buy(kLifePotion)) break;
    }
    _driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
    for (int i = 0; i < 120 && shopScreen(); ++i) _driver.step();
    _driver.step(20);
    return Move::Shopped;
  }

  static bool under(const cocos2d::Node* node, const std::string& name)
  {
    for (const cocos2d::Node* up = node; up; up = up->getParent()) {
      if (up->getName() == name) return true;
    }
    return false;
  }

  // Whether one unit of the stock's goods costs no more than the balance it is paid from.
  static bool affords(GoodsData* goods)
  {
    const ShopPrice* price = VornShopManager::getInstance()->getGoodsList().findPrice(goods);
    const ShopOffer offer =
        ShopTrade::dungeonOffer(goods, price ? *price : ShopPrice{}, GameController::getInstance()->getChooseVornMode());
    return offer.unitPrice <= ShopWallet::balance(offer.wallet, offer.mode);
  }

  // Closes the tips the shop put up (such as "Not enough gold."), as a player reads and confirms them.
  void answerTips()
  {
    for (int round = 0; round < 4; ++round) {
      cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
      cocos2d::Node* confirm = nullptr;
      for (cocos2d::Node* child : scene ? scene->getChildren() : cocos2d::Vector<cocos2d::Node*>()) {
        if (!dynamic_cast<TipsLayer*>(child) || !child->isVisible()) continue;
        std::function<void(cocos2d::Node*)> search = [&](cocos2d::Node* node) {
          for (cocos2d::Node* inner : node->getChildren()) {
            if (!confirm && inner->getName() == "ConfirmButton") confirm = inner;
            if (!confirm) search(inner);
          }
        };
        search(child);
        if (confirm) break;
      }
      if (!confirm) return;
      _driver.tap(screenOf(confirm));
      _driver.step(20);
    }
  }

  // Drags the stock's goods onto the bag panel and confirms one; false when it is not for sale or
  // costs more than the bot holds. The drag leaves the row upwards (a sideways move scrolls the row).
  bool buy(int goodsId)
  {
    VornShopLayer* shop = shopScreen();
    cocos2d::Node* bagPanel = _driver.findNode("bagPanel");
    if (!shop || !bagPanel) return false;
    GoodsView* offer = nullptr;
    std::function<void(cocos2d::Node*)> search = [&](cocos2d::Node* node) {
      for (cocos2d::Node* child : node->getChildren()) {
        auto* view = dynamic_cast<GoodsView*>(child);
        if (!offer && view && view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId && under(view, "stockPanel") &&
            view->isVisible()) {
          offer = view;
        }
        if (!offer) search(child);
      }
    };
    search(shop);
    if (!offer || !affords(offer->getGoodsData())) return false;
    const int before = EquipmentManager::getInstance()->getItemCount(goodsId);
    const cocos2d::Size size = offer->getContentSize();
    const Vec2 from = offer->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    const cocos2d::Size panel = bagPanel->getContentSize();
    const Vec2 to = bagPanel->convertToWorldSpace(Vec2(panel.width / 2, panel.height / 2));
    const Vec2 turn(from.x, to.y);
    _driver.touchDown(from);
    _driver.step(2);
    for (int i = 1; i <= 10; ++i) {
      _driver.touchMove(from + (turn - from) * (static_cast<float>(i) / 10.0f));
      _driver.step();
    }
    for (int i = 1; i <= 5; ++i) {
      _driver.touchMove(turn + (to - turn) * (static_cast<float>(i) / 5.0f));
      _driver.step();
    }
    _driver.touchUp(to);
    _driver.step(10);
    if (cocos2d::Node* ok = _driver.findNode("okButton")) {
      _driver.tap(screenOf(ok));
      _driver.step(10);
    }
    _driver.step(10);
    answerTips();
    return EquipmentManager::getInstance()->getItemCount(goodsId) > before;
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
    // The stairs lead down: a walk to another cell goes round them.
    if (tile->type == TILE_EXIT) return _goal.x < 0 || (c.x == _goal.x && c.y == _goal.y) ? 1 : -1;
    if (tile->occupyType == OCCUPY_STORY) return -1;  // a story paper is read, not walked over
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
    if (_goal.x >= 0) return plan(from, _goal);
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
    if (path.size() < 2 && !_avoid.empty()) {
      // Cells given up on may have closed the only way on: they are tried again.
      _avoid.clear();
      return Move::Stuck;
    }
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
    MonsterBase* ahead = GameLogic::getInstance()->getMonsterAtCell(vecOf(next));
    const TileData* goalTile = MapManager::getInstance()->getTileData(vecOf(path.back()));
    const bool nearStairs = goalTile && goalTile->type == TILE_EXIT && path.size() <= 5;
    // A careful player heals before a boss and before the stairs.
    if (drinks && (nearStairs || (ahead && ahead->isBoss())) && healthBelow(1, 2) && drinkPotion()) return Move::Drank;
    if (ahead) return fight(ahead, next);
    // Walk up to four free cells in view, stopping before a monster or a pick-up.
    size_t reach = 1;
    while (reach + 1 < path.size() && reach < 4) {
      const Cell ahead = path[reach + 1];
      if (costOf(ahead) != 1 || GameLogic::getInstance()->getMonsterAtCell(vecOf(ahead))) break;
      ++reach;
    }
    // A cell the HUD covers takes no tap: a nearer one of the way is tapped.
    while (reach > 1 && !test_support::mapTakesTap(_driver, GameLayer::getInstance()->getUiLayer()->cellToScreen(vecOf(path[reach])))) --reach;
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
    if (!onDungeonScreen()) return Move::Left;
    if (!hero()->isAlive()) {
      _sawDeath = true;
      return waitForReviveOffer() ? Move::Dialog : Move::Dead;
    }
    settle();
    return Move::Fought;
  }

  cocos2d::testing::TestDriver& _driver;
  std::set<Cell> _visitedGoods;
  std::set<Cell> _avoid;
  Cell _goal{-1, -1};
  int _stuck = 0;
  int _kills = 0;
  bool _dumped = false;
  bool _refusedShop = false;  // the revival could not be paid: the next death offer is given up
  std::set<int> _shoppedFloors;
  bool _sawDeath = false;
  int _heldWaits = 0;  // decisions in a row the hero stood held with no dialog the bot knows
};

}  // namespace descent

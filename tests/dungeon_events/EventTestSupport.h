// Shared pieces of the dungeon event tests: a host that records what the steps ask for, value-map
// builders for fixture tables, and a recorder of the dialog's custom events.
#pragma once

#include "../state/StateTestSupport.h"

#include "data/RandomSource.h"
#include "dungeon/events/EventDialogEvents.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/TileData.h"
#include "dungeon/events/VornEventManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eventtest {

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;
using cocos2d::Vec2;

// Builds the int list a table column holds. An empty list gives an empty vector, so the column is
// still present in its row, only without entries.
inline ValueVector ints(std::initializer_list<int> list)
{
  ValueVector out;
  for (int v : list) out.push_back(Value(v));
  return out;
}

// The two lists run in parallel: step types[i] takes values[i], so {32, 14} with {1, 0} is step 32
// with value 1, then step 14 with value 0. The lengths are not compared here, so a caller must
// keep them equal.
inline ValueMap resultRow(int refresh, int buttons, std::initializer_list<int> types, std::initializer_list<int> values)
{
  ValueMap row;
  row["refresh_type"] = Value(refresh);
  // A fixed text id; a test that reads the description overwrites it afterwards.
  row["description"] = Value("900200");
  row["button_type"] = Value(buttons);
  row["result_type_list"] = Value(ints(types));
  row["result_value_list"] = Value(ints(values));
  return row;
}

// Weight and result match by position, so both lists need the same length. The row has no trigger,
// trigger value or description: a test that shows the option in a dialog adds them itself.
inline ValueMap optionRow(std::initializer_list<int> weights, std::initializer_list<int> results)
{
  ValueMap row;
  row["probability_list"] = Value(ints(weights));
  row["result_list"] = Value(ints(results));
  return row;
}

// The row covers floors first to last and lists a single event object, so a test knows which
// object a chosen row gives. Level and difficulty are fixed at 1 and the room number at 0;
// condition and chain tag stay 0 unless a test asks for them.
inline ValueMap createRow(int type, int first, int last, int weight, int eventObject, int condition = 0, int chainTag = 0)
{
  ValueMap row;
  row["floor"] = Value(ints({first, last}));
  row["needLevel"] = Value(1);
  row["difficulty"] = Value(1);
  row["event_type"] = Value(type);
  row["condition"] = Value(condition);
  row["weight"] = Value(weight);
  row["event_list"] = Value(ints({eventObject}));
  row["chain_tag"] = Value(chainTag);
  row["room_num"] = Value(0);
  return row;
}

// What the steps asked of the world, with a hero and a few tiles of its own.
class RecordingHost : public PlotStepHost {
 public:
  bool dungeon = true;
  // Both pools start full, so a test of healing or of gained mp must lower them first, or the
  // clamps below hide the change.
  int hp = 100, maxHp = 100, mp = 50, maxMp = 50;
  bool hero = true;
  // Owns the tiles, keyed by whole cell coordinates. Pointers handed out by addTile, tileAt and
  // findObjectTileById stay good until the entry is replaced or the host is destroyed.
  std::map<std::pair<int, int>, std::unique_ptr<TileData>> tiles;
  std::vector<std::pair<int, int>> replacedEventIds;
  // One log for many kinds of request, in the order they came, so a test can compare the order of
  // steps as well as their values.
  std::vector<std::string> calls;
  std::vector<float> treasureDelays;
  std::vector<std::pair<int, int>> tips;
  std::vector<int> sounds;
  std::vector<std::pair<int, int>> popups;
  int gold = 0, diamonds = 0, endless = 0;
  // One count for all goods: takeItem lowers it whatever id is asked for.
  int ownedItems = 0;

  // Adding a tile twice at the same coordinates destroys the first one, and a pointer kept from
  // the first call then dangles.
  TileData* addTile(int x, int y, int objectId)
  {
    auto tile = std::make_unique<TileData>(x, y);
    tile->type = TILE_GROUND;
    tile->occupyType = OCCUPY_EVENT_DIALOGUE;
    tile->objectID = objectId;
    // Taken before the move, which leaves the unique pointer empty.
    TileData* raw = tile.get();
    tiles[{x, y}] = std::move(tile);
    return raw;
  }
  // The log's format is name, space, number: note("transmit", 5) adds "transmit 5".
  void note(const std::string& what, int value) { calls.push_back(what + " " + std::to_string(value)); }

  bool inDungeon() const override { return dungeon; }
  TileData* tileAt(const Vec2& cell) const override
  {
    // Coordinates are cut to whole numbers to match the map's key; a cell that was never added
    // gives null.
    const auto found = tiles.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
    return found == tiles.end() ? nullptr : found->second.get();
  }
  Vec2 heroCell() const override { return Vec2(1, 1); }
  void replaceFloorEventId(int oldId, int newId) override { replacedEventIds.emplace_back(oldId, newId); }
  // Only x reaches the log and the tile is left as it was, so a test that must tell cells apart
  // gives them different x values.
  bool removeNpcAtCell(const Vec2& cell) override { note("removeNpc", static_cast<int>(cell.x)); return true; }
  bool playNpcTrigger(const Vec2& cell) override { note("npcTrigger", static_cast<int>(cell.x)); return true; }
  TileData* makeEventObject(const Vec2& cell, int id) override
  {
    // The id is only logged: the tile comes back with its old objectID, and null comes back where
    // the test added no tile.
    note("eventObject", id);
    return tileAt(cell);
  }
  // The transfer NPC stands on the cell's own tile, as the placer leaves it.
  TileData* makeTransmitNpcObject(const Vec2& cell, int id) override
  {
    note("transmit", id);
    return tileAt(cell);
  }
  void showCover(const Vec2& cell) override { note("cover", static_cast<int>(cell.x)); }
  void walkHeroTo(const Vec2& cell, float seconds) override
  {
    note("walk", static_cast<int>(cell.x));
    // The log holds whole numbers only, so the walk's time is kept apart; a second walk overwrites
    // it.
    walkSeconds = seconds;
  }
  float walkSeconds = 0;
  // The cell the *Nearby makers and the back-room maker report (x 7 tells it from the event's).
  Vec2 freeCell{7, 2};
  Vec2 makeEventMapObjectNearby(const Vec2& cell, int objectId) override
  {
    // The event's x becomes part of the name: object 2003 beside cell (3, 2) is logged as
    // "mapObjectNear3 2003".
    note("mapObjectNear" + std::to_string(static_cast<int>(cell.x)), objectId);
    return freeCell;
  }
  Vec2 makeEventObjectNearby(const Vec2& cell, int eventId) override
  {
    note("eventObjectNear" + std::to_string(static_cast<int>(cell.x)), eventId);
    return freeCell;
  }
  Vec2 makeTransmitNpcObjectNearby(const Vec2& cell, int objectId) override
  {
    note("transmitNear" + std::to_string(static_cast<int>(cell.x)), objectId);
    return freeCell;
  }
  Vec2 makeEventObjectAtBackRoomEntrance(int eventId) override
  {
    note("backRoom", eventId);
    return freeCell;
  }
  TileData* findObjectTileById(int objectId) const override
  {
    // The map is ordered by x, then y, so of several tiles with the same id the one with the
    // lowest x is found.
    for (const auto& [at, tile] : tiles) {
      if (tile->objectID == objectId) return tile.get();
    }
    return nullptr;
  }
  void pauseHeroForEvent() override { note("pause", 0); }
  void panCameraTo(const Vec2& cell) override { note("pan", static_cast<int>(cell.x)); }
  void shakeView() override { note("shake", 5); }
  bool openMiniGame(int kind) override { note("miniGame", kind); return true; }
  // The reveal calls report 1 whatever was asked; no tile changes.
  int revealFloor() override { note("revealFloor", 0); return 1; }
  int revealExit() override { note("revealExit", 0); return 1; }
  int revealObjectTiles(int count, int objectId) override { note("revealObjects " + std::to_string(count), objectId); return 1; }
  // Gold never falls below zero here: 20 gold and an amount of -30 leave 0.
  void addGold(int amount) override { gold = std::max(0, gold + amount); }
  // A queued reward is credited by the queue: recorded here, not added to gold or pet books.
  std::vector<std::pair<int, int>> queuedRewards;
  bool queueCurrencyReward(int queuedGold, int queuedPetBooks) override
  {
    queuedRewards.emplace_back(queuedGold, queuedPetBooks);
    return true;
  }
  // Unlike gold, diamonds and the endless score are plain sums that a negative amount can take
  // below zero.
  void addDiamonds(int amount) override { diamonds += amount; }
  void addEndlessScore(int amount) override { endless += amount; }
  int coinExtra() const override { return 0; }
  bool openEventTreasure(const Vec2&, int awardIndex, int, float delay, bool) override
  {
    note("treasure", awardIndex);
    // Grows together with the "treasure" entries of the log, so the delay at index n belongs to
    // the n-th treasure asked for.
    treasureDelays.push_back(delay);
    return true;
  }
  bool takeItem(int goodsId) override
  {
    // A refusal leaves no log entry, so a "take" entry means that an item was really given up.
    if (ownedItems < 1) return false;
    --ownedItems;
    note("take", goodsId);
    return true;
  }
  void showRewardPopup(int kind, int amount) override { popups.emplace_back(kind, amount); }
  bool hasHero() const override { return hero; }
  int heroHp() const override { return hp; }
  int heroMaxHp() const override { return maxHp; }
  int heroMp() const override { return mp; }
  int heroMaxMp() const override { return maxMp; }
  void healHero(int amount) override { hp = std::min(maxHp, hp + amount); }
  void hurtHero(int damage) override { hp = std::max(0, hp - damage); }
  // Held between 0 and maxMp: from 50 of 50, +10 stays at 50 and -60 gives 0.
  void changeHeroMp(int amount) override { mp = std::max(0, std::min(maxMp, mp + amount)); }
  void showHeroGain(int kind, int amount) override { note("gain" + std::to_string(kind), amount); }
  void addBuff(int id) override { note("buff", id); }
  void floatTip(int type, int value) override { tips.emplace_back(type, value); }
  void playSound(int id) override { sounds.push_back(id); }
  int crackStabilizerNumber() const override { return 0; }
  int pets = 0;
  // Each call counts, even for a pet id obtained before.
  void obtainPet(int petId, bool) override { ++pets; note("pet", petId); }
  int ownedPetCount() const override { return pets; }
  // Goes past note because its argument is text, not a number.
  void removeNewTask(const std::string& key) override { calls.push_back("removeNewTask " + key); }
  void setSurveyFlag(int) override {}
  void updateNpcTasks(int type, int value) override { note("npcTasks" + std::to_string(type), value); }
  void removeNpcTask(int list, int taskId) override { note("removeNpcTask" + std::to_string(list), taskId); }
  void changeScene(int type) override { note("scene", type); }
  // Work asked for later, with its delay; a test runs it when it means to.
  std::vector<std::pair<float, std::function<void()>>> later;
  // Nothing runs by itself: a test calls the stored function, and can check the delay beside it
  // first.
  void runLater(float seconds, std::function<void()> work) override { later.emplace_back(seconds, std::move(work)); }
};

// Records the names (and the int or text user data) of the dialog's custom events.
class DialogEvents {
 public:
  // The listeners capture this object's address, so it must stay where it was built until its
  // destructor has removed them.
  DialogEvents()
  {
    for (const char* name : {EventDialogEvents::kExit, EventDialogEvents::kRefresh, EventDialogEvents::kRefreshDescription,
                             EventDialogEvents::kSetResultId, EventDialogEvents::kClickControl, EventDialogEvents::kSetVisible}) {
      const std::string event = name;
      listeners.push_back(dispatcher()->addCustomEventListener(event, [this, event](cocos2d::EventCustom* custom) {
        std::string entry = event;
        if (event == EventDialogEvents::kSetResultId || event == EventDialogEvents::kClickControl) {
          // The event's name decides how the untyped user data is read, so a sender must pass the
          // matching type. The value is copied into the entry during the dispatch, so the sender
          // may point at a local variable. The exit and refresh events are recorded by name alone.
          entry += " " + std::to_string(*static_cast<int*>(custom->getUserData()));
        } else if (event == EventDialogEvents::kRefreshDescription) {
          entry += " " + *static_cast<std::string*>(custom->getUserData());
        } else if (event == EventDialogEvents::kSetVisible) {
          entry += *static_cast<bool*>(custom->getUserData()) ? " true" : " false";
        }
        seen.push_back(entry);
      }));
    }
  }
  ~DialogEvents()
  {
    // The dispatcher belongs to the Director and outlives this object; a listener left behind
    // would write into a destroyed vector.
    for (auto* listener : listeners) dispatcher()->removeEventListener(listener);
  }
  std::vector<std::string> seen;

 private:
  static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }
  // Kept only for removal; the dispatcher holds the listeners.
  std::vector<cocos2d::EventListenerCustom*> listeners;
};

// A fresh manager on a fresh save, drawing from its own seeded source, with the recording host.
class EventTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    reloadTables();
    // Comes after reloadTables, so the manager already has its host and source when the tables are
    // read.
    ASSERT_TRUE(events()->createTables());
  }
  // A new manager, reading its tables through its own loader, with this host and source.
  void reloadTables()
  {
    // Destroyed first, so that the next events() call builds a new manager instead of returning
    // the used one.
    VornEventManager::destroyInstance();
    events()->setHost(&host);
    events()->setRandomSource(&source);
  }
  // The manager was given the addresses of this fixture's host and source, so it goes before they
  // do.
  void TearDown() override { VornEventManager::destroyInstance(); }

  static VornEventManager* events() { return VornEventManager::getInstance(); }
  static constexpr unsigned long long kSeed = 2026;
  RandomSource source{kSeed};
  // Makes the same draws as the manager's source, so a test knows each r before it is drawn.
  RandomSource twin{kSeed};
  RecordingHost host;
};

}  // namespace eventtest

// The steps of a plot result: typed (step, value) pairs run in order on the event's cell.
#include "dungeon/events/VornEventManager.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "dungeon/events/EventDialogEvents.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/TileData.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMapObjectFirst = 2003;
constexpr int kMapObjectSecond = 2004;
constexpr int kFishPondObject = 9100;
constexpr int kTigerTaskResult = 4990421;
constexpr int kComicAchievementPage = 80107;
constexpr const char* kFirstPetMission = "1003";
constexpr int kEndlessTask = 2810001;
constexpr int kSoundReveal = 101;
constexpr int kSoundRestore = 110;
constexpr int kSoundReward = 148;
constexpr int kGhostHubFloor = 200000;
constexpr int kGhostHubLoading = 9;
constexpr int kTownLoading = 4;
constexpr int kTipGold = 0;
constexpr int kTipGoods = 2;
constexpr int kTipBuff = 3;
constexpr int kGoldGainKind = 6;
constexpr int kCurrencyDiamonds = 1;
constexpr int kCurrencyEndless = 4;
constexpr float kSurveyRewardDelay = 0.5f;

std::vector<int> intList(const cocos2d::ValueMap& row, const char* key)
{
  std::vector<int> list;
  for (const cocos2d::Value& value : ValueLookup::findList(&row, key)) list.push_back(ValueLookup::toInt(value));
  return list;
}

// The transfer NPC object of a step value (1 to 5); 0 for other values.
int transmitObjectOf(int value)
{
  // 0 means no object, while -1 is a real answer, so callers must compare with 0 and not test for
  // a positive number. Values 3 and 4 share an object, but only 3 makes the callers reset the
  // fishing counters.
  switch (value) {
    case 1: return 7000;
    case 2: return 8000;
    case 3:
    case 4: return kFishPondObject;
    case 5: return -1;
    default: return 0;
  }
}

// Running the same step twice leaves a single entry.
void addUnlessPresent(std::vector<int>& list, int value)
{
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The two vectors are parallel and must stay equally long: an entry's key and value share an
// index. With keys {7, 9} and values {2000010, 0}, setting key 9 to 2000020 overwrites the second
// value, while setting key 5 appends to both.
void setChain(std::vector<int>& keys, std::vector<int>& values, int key, int value)
{
  const auto at = std::find(keys.begin(), keys.end(), key);
  if (at == keys.end()) {
    keys.push_back(key);
    values.push_back(value);
    return;
  }
  values[static_cast<size_t>(at - keys.begin())] = value;
}

}  // namespace

// Either switches the cell to another event, when the id lies in the event span, or runs the steps
// of the result's row in list order until one returns false. applyEventResult calls it for results
// that do not wait.
void VornEventManager::analysisPlotResult(const cocos2d::Vec2& cell, int resultId)
{
  buttonType = -1;
  PlotStepHost& services = host();
  const bool dungeon = services.inDungeon();
  TileData* tile = dungeon ? services.tileAt(cell) : nullptr;
  // Taken before any step runs, because steps may overwrite the tile's objectID or replace the
  // tile, and replaceFloorEventId needs the id the floor list still holds.
  const int oldObjectId = tile ? tile->objectID : 0;
  // The result is being carried out now, so the tile must no longer hold it as waiting.
  if (tile) tile->pendingEventResult = 0;
  if (resultId >= kFirstEventId && resultId <= kLastEventId) {
    // In the camp, ids from 2800000 to 2899999 still refresh the dialog but are not stored as the
    // camp's event: 2810001 is left out, 2990001 is stored.
    if (!dungeon && !(resultId >= 2800000 && resultId < 2900000)) setCampEventId(resultId);
    // The tile gets its new id before the refresh event, so a listener that reads the tile finds
    // the new event.
    if (tile) tile->objectID = resultId;
    dispatch(EventDialogEvents::kRefresh);
    if (dungeon) services.replaceFloorEventId(oldObjectId, resultId);
    return;
  }
  const cocos2d::ValueMap* row = ValueLookup::findMap(&plotResultMap, std::to_string(resultId));
  if (!row) return;
  if (const cocos2d::Value* buttons = ValueLookup::find(row, "button_type")) buttonType = ValueLookup::toInt(*buttons);
  const std::vector<int> types = intList(*row, "result_type_list");
  const std::vector<int> values = intList(*row, "result_value_list");
  if (values.size() < types.size()) cocos2d::log("event: result %d has fewer values than steps; the rest is skipped", resultId);
  // Shared by all steps of this result so that several chests open one after another; each dungeon
  // chest step adds half a second.
  float treasureDelay = 0.1f;
  // Steps pair up by index, so the shorter list sets the limit: three types with two values run
  // two steps.
  const size_t steps = std::min(types.size(), values.size());
  for (size_t i = 0; i < steps; ++i) {
    // A step may replace the cell's tile: every step looks it up again.
    // A step whose row lacks a key or whose list runs short ends the result; it logs why.
    if (!runStep(types[i], values[i], cell, resultId, dungeon ? services.tileAt(cell) : nullptr, oldObjectId, treasureDelay)) break;
  }
}

// Sends a step to the group that owns its type. A false from a group ends the whole result; of the
// groups, only the buff draw (47, 48) and the chain start (51) give one that counts. A new type
// must be added both to a range here and to its group's switch, or it falls through to the camp
// steps.
bool VornEventManager::runStep(int type, int value, const cocos2d::Vec2& cell, int resultId, TileData* tile, int oldObjectId,
                               float& treasureDelay)
{
  if ((type >= 11 && type <= 23) || type == 55 || type == 56 || (type >= 61 && type <= 68)) {
    return runFloorStep(type, value, cell, resultId, tile, oldObjectId);
  }
  if ((type >= 31 && type <= 36) || type == 39 || type == 105 || type == 111 || type == 112) {
    return runRewardStep(type, value, cell, tile, treasureDelay);
  }
  if ((type >= 41 && type <= 48) || type == 58 || type == 59) return runHeroStep(type, value);
  if ((type >= 51 && type <= 54) || type == 57) return runStateStep(type, value, resultId);
  // Types no table names are skipped.
  (void)runCampStep(type, value);
  return true;
}

// Types 12 and 13 are handled first because they also have a meaning in the camp; the others
// change the floor and do nothing outside the dungeon. It returns true in every case, so a floor
// step never stops the result.
bool VornEventManager::runFloorStep(int type, int value, const cocos2d::Vec2& cell, int resultId, TileData* tile, int oldObjectId)
{
  PlotStepHost& services = host();
  const bool dungeon = services.inDungeon();
  // Replaces the cell's event by the step value. In the camp the exclusion test looks at the
  // result that holds the step, not at the new event id.
  if (type == 13) {
    buttonType = -1;
    if (dungeon) {
      if (tile) tile->objectID = value;
      services.replaceFloorEventId(oldObjectId, value);
    } else if (!isCampExcluded(resultId)) {
      setCampEventId(value);
    }
    return true;
  }
  // Ends the camp's event by storing 0. The one task result instead marks its task complete and
  // leaves the stored event alone. In the dungeon this step does nothing.
  if (type == 12) {
    if (!dungeon && !isCampExcluded(resultId)) {
      if (resultId == kTigerTaskResult) {
        DataController::setTigerTaskCompleteType(true);
        dispatch(EventDialogEvents::kNpcTaskUpdate);
      } else {
        setCampEventId(0);
      }
    }
    return true;
  }
  if (!dungeon) return true;
  const auto cover = [&](const cocos2d::Vec2& at) { services.showCover(at); };
  // The nearby and back room calls return the cell they used; Vec2::ZERO is taken as no placement,
  // so no cover is shown for it.
  const auto coverIfPlaced = [&](const cocos2d::Vec2& at) {
    if (at != cocos2d::Vec2::ZERO) cover(at);
  };
  // The order matters: the old NPC goes before the new object is made on the same cell, and the
  // hero walks there last. needBack can only be set on a tile that was really made. Types 16 to 23
  // differ just in these three flags.
  const auto placeEvent = [&](bool withCover, bool needBack, bool walk) {
    if (withCover) cover(cell);
    removeNpcAtCell(cell);
    TileData* made = services.makeEventObject(cell, value);
    if (made && needBack) made->needBack = true;
    if (walk) services.walkHeroTo(cell, 0.2f);
  };
  switch (type) {
    // Only value 0 empties the cell; other values leave it as it is.
    case 11:
      if (value == 0) {
        cover(cell);
        removeNpcAtCell(cell);
      }
      break;
    // The cover shows for every value, but the NPC is removed and a map object made only for 0 and
    // 1.
    case 14:
      cover(cell);
      if (value == 0 || value == 1) {
        removeNpcAtCell(cell);
        (void)services.makeEventMapObject(cell, value == 0 ? kMapObjectFirst : kMapObjectSecond);
      }
      break;
    case 15: {
      cover(cell);
      removeNpcAtCell(cell);
      const int object = transmitObjectOf(value);
      // An unknown value has already cleared the cell by now and places nothing in its stead.
      if (object == 0) break;
      TileData* made = services.makeTransmitNpcObject(cell, object);
      if (made && value == 3) made->fishingNumber = made->fishPondRefreshNumber = 0;
      break;
    }
    case 16: placeEvent(true, false, false); break;
    case 17: placeEvent(false, false, false); break;
    case 18: placeEvent(true, true, false); break;
    case 19: placeEvent(false, true, false); break;
    case 20:
    case 22: placeEvent(true, false, true); break;
    case 21: placeEvent(false, false, true); break;
    case 23: placeEvent(false, true, true); break;
    // Types 55 and 56 place nothing now: they note the object on the tile and raise
    // delayNextTransmit. The flag goes up even when the cell has no tile.
    case 55:
      delayNextTransmit = true;
      if (tile) {
        tile->transmitEventObject = value;
        tile->needBack = true;
      }
      break;
    case 56:
      delayNextTransmit = true;
      if (tile && transmitObjectOf(value) != 0) {
        tile->needBack = true;
        tile->transmitNPCObject = transmitObjectOf(value);
        if (value == 3) tile->fishingNumber = tile->fishPondRefreshNumber = 0;
      }
      break;
    case 61:
      if (value == 0 || value == 1) coverIfPlaced(services.makeEventMapObjectNearby(cell, value == 0 ? kMapObjectFirst : kMapObjectSecond));
      break;
    case 62: coverIfPlaced(services.makeEventObjectNearby(cell, value)); break;
    case 63:
      if (transmitObjectOf(value) != 0) coverIfPlaced(services.makeTransmitNpcObjectNearby(cell, transmitObjectOf(value)));
      break;
    case 64: coverIfPlaced(services.makeEventObjectAtBackRoomEntrance(value)); break;
    // A known value plays the reveal sound even if no tile opened; an unknown one returns before
    // it.
    case 65: {
      int opened = 0;
      switch (value) {
        case 0: opened = services.revealFloor(); break;
        case 1: opened = services.revealExit(); break;
        case 2: opened = services.revealObjectTiles(1, kMapObjectFirst); break;
        case 3: opened = services.revealObjectTiles(999, kMapObjectFirst); break;
        case 4: opened = services.revealObjectTiles(1, kMapObjectSecond); break;
        default: return true;
      }
      (void)opened;
      services.playSound(kSoundReveal);
      break;
    }
    case 66:
      if (value == 1) services.renewMonsters();
      break;
    case 67: coverIfPlaced(services.makeEventObjectNearby(services.heroCell(), value)); break;
    case 68:
      // The hero is paused before the camera moves, and neither happens when no tile holds the
      // object.
      if (TileData* target = services.findObjectTileById(value)) {
        services.pauseHeroForEvent();
        services.panCameraTo(target->getCell());
      }
      break;
    default: break;
  }
  return true;
}

// Turns an award index into an amount in three lookups: the best floor gives a band of ten floors,
// the award row's list for the difficulty gives a prize key at that band, and the prize row gives
// the bounds of a random draw. Steps 34 and 39 read 0 as nothing to grant.
int VornEventManager::awardAmount(int awardIndex)
{
  GameController* game = GameController::getInstance();
  const int difficulty = game->getChooseDifficulty(game->getChooseVornMode());
  int floor = game->getMaxFloor(1, game->getUnlockDifficulty(1));
  // Floors outside 1 to 100 count as floor 1, which keeps the band within the ten entries used:
  // floor 10 gives band 0, floor 37 band 3, floor 100 band 9.
  if (floor < 1 || floor > 100) floor = 1;
  const int band = (floor - 1) / 10;
  if (band < 0 || band > 9) return 0;
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  // row and key point into this map, so it has to live until the prize has been looked up.
  const cocos2d::ValueMap awards = files->getValueMapFromFile("vornEventAwardIndex.plist");
  const cocos2d::ValueMap* row = ValueLookup::findMap(&awards, std::to_string(awardIndex));
  const cocos2d::Value* key = ValueLookup::element(ValueLookup::findList(row, "award" + std::to_string(difficulty)), band);
  if (!key) return 0;
  const cocos2d::ValueMap prizes = files->getValueMapFromFile("goldPrize.plist");
  const cocos2d::ValueMap* prize = ValueLookup::findMap(&prizes, key->asString());
  const cocos2d::Value* low = ValueLookup::find(prize, "coin_main");
  const cocos2d::Value* high = ValueLookup::find(prize, "coin_max");
  if (!low || !high) return 0;
  // A prize may take gold (a negative amount); one beyond a million either way gives nothing.
  constexpr TableRange kPrizeRange{-1000000, 1000000, 0};
  for (const char* bound : {"coin_main", "coin_max"}) {
    if (!kPrizeRange.admitsCell(*prize, bound, "goldPrize.plist", key->asString())) return 0;
  }
  const int extra = host().coinExtra();
  // The extra comes on top after the draw and a negative one is ignored. It also softens a loss: a
  // draw of -50 with an extra of 20 gives -30.
  return draws().getRandomNum(ValueLookup::toInt(*low), ValueLookup::toInt(*high)) + (extra > 0 ? extra : 0);
}

// Grants or takes gold, items, diamonds and endless score. Dungeon and camp use different services
// for the same type, and tile is null in the camp. It returns true in every case, so a reward that
// fails does not hold up the steps after it.
bool VornEventManager::runRewardStep(int type, int value, const cocos2d::Vec2& cell, const TileData* tile, float& treasureDelay)
{
  PlotStepHost& services = host();
  const bool dungeon = services.inDungeon();
  // The camp grants a gain as a reward of the queue (the main game's gold, shown in turn); the
  // dungeon adds it to the run's gold and shows it on the hero. A camp loss comes off directly.
  const auto grantGold = [&](int amount) {
    if (dungeon) {
      services.addGold(amount);
      services.showHeroGain(kGoldGainKind, amount);
    } else if (amount > 0) {
      // The sound belongs to an accepted reward, so it stays silent when the queue refuses.
      if (services.queueCurrencyReward(amount, 0)) services.playSound(kSoundReward);
    } else {
      services.addGold(amount);
    }
  };
  switch (type) {
    // The delay starts at 0.1 seconds, so three chest steps in one result open at 0.1, 0.6 and 1.1
    // seconds. Camp awards go to the queue and leave the delay untouched.
    case 31:
    case 32:
    case 33:
      if (dungeon) {
        // The cell's item or essence as the step finds it puts the chest in front by its y.
        const bool overFloorObject = tile && (tile->occupyType == OCCUPY_ITEM || tile->occupyType == OCCUPY_ESSENCE);
        (void)services.openEventTreasure(cell, value, type, treasureDelay, overFloorObject);
        treasureDelay += 0.5f;
      } else if (services.grantCampEventAward(value)) {
        // The queue shows the popup, or the bag-full choice; the reward's sound plays either way.
        services.playSound(kSoundReward);
      }
      break;
    case 34: {
      const int amount = awardAmount(value);
      if (amount > 0 || (amount < 0 && dungeon)) grantGold(amount);
      if (amount < 0) services.floatTip(kTipGold, -amount);
      break;
    }
    case 35:
      // The tip appears only if takeItem reports success.
      if (services.takeItem(value)) services.floatTip(kTipGoods, value);
      break;
    case 36:
      // Here the value is the amount itself, not an award index as in 34. A loss is shown as a
      // positive number: -30 floats 30.
      if (value != 0) grantGold(value);
      if (value < 0) services.floatTip(kTipGold, -value);
      break;
    case 39: {
      // Passes the amount as the queue's second currency, in dungeon and camp alike; zero and
      // negative amounts are dropped.
      const int amount = awardAmount(value);
      if (amount > 0 && services.queueCurrencyReward(0, amount)) services.playSound(kSoundReward);
      break;
    }
    case 105: {
      const int stabilizer = services.crackStabilizerNumber();
      // A negative stabilizer number counts as 0. With a value of 50 and a stabilizer of 10, both
      // the popup and the score get 60.
      const int amount = value + (stabilizer > 0 ? stabilizer : 0);
      services.showRewardPopup(kCurrencyEndless, amount);
      services.playSound(kSoundReward);
      services.addEndlessScore(amount);
      DataController::setDailyDuplicateTime(DataController::getNetworkTime());
      services.removeNpcTask(1, kEndlessTask);
      services.updateNpcTasks(type, 2);
      break;
    }
    case 111:
    case 112: {
      // The diamonds and the cleared flag are one commit: a kill between them cannot pay twice.
      const int diamonds = type == 111 ? 300 : 100;
      // Captures only the number and asks for the manager and host again when it runs. For 111
      // that is after this call has returned, when a captured reference could point to a host that
      // has since been replaced.
      const auto grant = [diamonds] {
        PlotStepHost& later = VornEventManager::getInstance()->host();
        // Opened before the two changes so that both fall under its commit; the popup waits for
        // the commit to succeed.
        SaveAction action;
        later.addDiamonds(diamonds);
        later.setSurveyFlag(0);
        if (action.commit()) later.showRewardPopup(kCurrencyDiamonds, diamonds);
      };
      // The survey's reward comes half a second after its step; until then the flag stays set.
      if (type == 111) {
        services.runLater(kSurveyRewardDelay, grant);
      } else {
        grant();
      }
      break;
    }
    default: break;
  }
  return true;
}

// Positive amounts heal, negative ones hurt. With keepOne the damage stops at one point left: 30
// health and -50 gives 29 damage, and at 1 health nothing happens. Step 43 asks for this; step 45
// does not, so its loss is passed on in full.
void VornEventManager::changeHealth(int amount, bool keepOne)
{
  PlotStepHost& services = host();
  if (!services.hasHero() || amount == 0) return;
  if (amount > 0) {
    services.healHero(amount);
    return;
  }
  int damage = -amount;
  const int hp = services.heroHp();
  if (keepOne && damage >= hp) damage = hp - 1;
  if (damage > 0) services.hurtHero(damage);
}

void VornEventManager::changeMana(int amount)
{
  PlotStepHost& services = host();
  if (!services.hasHero() || amount == 0) return;
  // A loss is cut to what the hero has: with 20 mana, -50 becomes -20. Gains are passed on without
  // a cap here.
  services.changeHeroMp(amount < 0 ? std::max(amount, -services.heroMp()) : amount);
}

// Buffs, health and mana of the hero. Steps that need a hero are skipped without one and the
// result goes on; only a buff draw with broken table data returns false.
bool VornEventManager::runHeroStep(int type, int value)
{
  PlotStepHost& services = host();
  switch (type) {
    case 41:
    case 42:
      services.addBuff(value);
      services.floatTip(kTipBuff, value);
      break;
    case 43: changeHealth(value, true); break;
    case 44: changeMana(value); break;
    case 45:
    case 46: {
      if (!services.hasHero()) break;
      // The value is a percentage of the maximum, scaled by a random 50 to 150 percent, hence the
      // division by 10000. A maximum of 400, a value of -20 and k at 75 give -60. The product is
      // formed in long long so that large values do not overflow an int, and the division drops
      // the fraction, so small results may become 0.
      const long long k = draws().getRandomNum(50, 150);
      const long long base = type == 45 ? services.heroMaxHp() : services.heroMaxMp();
      const int amount = static_cast<int>(base * value * k / 10000);
      if (type == 45) {
        changeHealth(amount, false);
      } else {
        changeMana(amount);
      }
      break;
    }
    case 47:
    case 48: {
      const cocos2d::ValueMap* row = ValueLookup::findMap(&eventBuffIndexMap, std::to_string(value));
      // An unknown index merely skips this step, whereas a row without its two lists ends the
      // result.
      if (!row) break;
      if (!ValueLookup::find(row, "buff_id") || !ValueLookup::find(row, "weight")) {
        cocos2d::log("event: buff index %d: its buff_id or weight list is not found; the rest of the result is skipped", value);
        return false;
      }
      const std::vector<int> ids = intList(*row, "buff_id");
      const std::vector<int> weights = intList(*row, "weight");
      const int index = drawWeighted(weights, draws());
      // The size is cast to int because index may be -1; compared as unsigned, -1 would count as
      // past the end. A draw of -1 means no weight was above 0 and gives no buff.
      if (index >= static_cast<int>(ids.size())) {
        cocos2d::log("event: buff index %d: buff_id entry %d is not found; the rest of the result is skipped", value, index + 1);
        return false;
      }
      // An id of 0 is a valid entry that gives nothing, so a table can hold a chance of no buff.
      if (index >= 0 && ids[static_cast<size_t>(index)] != 0) {
        services.addBuff(ids[static_cast<size_t>(index)]);
        services.floatTip(kTipBuff, ids[static_cast<size_t>(index)]);
      }
      break;
    }
    case 58:
      if (!services.hasHero()) break;
      services.playSound(kSoundRestore);
      // Only the missing part is added, so a hero already full gets no heal or mana call.
      if (services.heroMaxHp() > services.heroHp()) services.healHero(services.heroMaxHp() - services.heroHp());
      if (services.heroMaxMp() > services.heroMp()) services.changeHeroMp(services.heroMaxMp() - services.heroMp());
      break;
    case 59: services.sendHeroHome(); break;
    default: break;
  }
  return true;
}

// Changes the player's chains, conditions and triggers. Steps 51 and 57 save at once, while 52 to
// 54 change only the lists in memory.
bool VornEventManager::runStateStep(int type, int value, int /*resultId*/)
{
  switch (type) {
    case 51: {
      const cocos2d::ValueMap* row = ValueLookup::findMap(&eventCreateMap, std::to_string(value));
      // An event without a create row starts no chain, but the steps after it still run.
      if (!row) break;
      const cocos2d::Value* tag = ValueLookup::find(row, "chain_tag");
      if (!tag) {
        cocos2d::log("event: the chain_tag of event %d is not found; the rest of the result is skipped", value);
        return false;
      }
      // The chain's tag comes from the event's row and its value is the event id, so a later event
      // with the same tag replaces this one.
      setChain(chainKeys, chainValues, ValueLookup::toInt(*tag), value);
      (void)saveToCopy(host().inDungeon());
      break;
    }
    case 52: addUnlessPresent(eventConditions, value); break;
    case 53: addUnlessPresent(optionTriggers, value); break;
    case 54: {
      const auto at = std::find(optionTriggers.begin(), optionTriggers.end(), value);
      if (at != optionTriggers.end()) optionTriggers.erase(at);
      break;
    }
    case 57:
      // Here the step value is the chain tag itself. The chain stays in the list with value 0, so
      // chainValueOf can still tell it from one never started, which gives -1.
      setChain(chainKeys, chainValues, value, 0);
      (void)saveToTable(host().runMode());
      break;
    default: break;
  }
  return true;
}

// Comics, pets, tasks and scene changes, reached for every type the other groups do not claim.
// Despite the name, only 37 is held back in the dungeon. False means just that the type is
// unknown, and runStep ignores it.
bool VornEventManager::runCampStep(int type, int value)
{
  PlotStepHost& services = host();
  const bool dungeon = services.inDungeon();
  switch (type) {
    case 37:
      if (dungeon) break;
      services.collectComic(value);
      if (value == kComicAchievementPage) services.completeComicAchievement();
      services.showComic(value);
      break;
    case 38:
      services.obtainPet(value, dungeon);
      if (value == 101) DataController::setCrackEventID("");
      dispatch(EventDialogEvents::kNpcTaskUpdate);
      // The first pet ends the mission that asks for one.
      if (services.ownedPetCount() == 1) services.removeNewTask(kFirstPetMission);
      if (value == 102) services.updateNpcTasks(type, 2);
      break;
    case 130:
      // Both ids are stored before the task update goes out, so its listeners already read the new
      // event.
      setCampEventId(value);
      DataController::setCrackEventID(std::to_string(value));
      dispatch(EventDialogEvents::kNpcTaskUpdate);
      break;
    case 101: case 102: case 103: case 104:
    case 131: case 132: case 133: case 134: case 135: case 136: case 137: case 138: case 139: case 140:
      // The tasks change first, so the panel refresh that follows shows their new state.
      services.updateNpcTasks(type, value);
      // The feature the hand-in opened shows in the guide before the panel redraws.
      if (type == 104) dispatch(EventDialogEvents::kRefreshGuide);
      dispatch(EventDialogEvents::kRefreshNewTaskPanel);
      break;
    case 150:
      // To the ghost island's hub map.
      services.setCurrentFloor(kGhostHubFloor);
      services.stopCampDrags();
      services.changeScene(kGhostHubLoading);
      break;
    case 151: services.changeScene(kTownLoading); break;
    default: return false;
  }
  return true;
}

// Stores the id unchecked: callers apply the camp's exclusion rules first, and 0 clears the event,
// as step 12 does.
void VornEventManager::setCampEventId(int eventId) { DataController::setTownsEventObjectID(eventId); }

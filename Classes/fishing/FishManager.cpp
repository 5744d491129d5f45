/*
 * Decides which fish takes the bait, how it behaves on the reel and what a catch pays, in town and
 * dungeon alike. A cast starts with refreshFish, which keeps the stored fish or draws one by
 * weight and loads its parameters into the public fields. setFishType then carries the attempt on
 * by posting the state's event, but a victory goes through giveAward, which fills the award fields
 * first. The stored fish and the daily count live in DataController, the rest in one shared
 * instance.
 */
#include "fishing/FishManager.h"

#include "actors/Hero.h"
#include "actors/TaskEvents.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "dungeon/events/PlayFloorPlacer.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "ui/AUtils.h"
#include "web/ActivityData.h"

#include "cocos2d.h"

#include <algorithm>
#include <map>
#include <string>

USING_NS_CC;

namespace {

FishManager* s_instance = nullptr;

constexpr int kTownPlace = 1;
constexpr int kDungeonPlace = 2;
constexpr int kTownMode = 1;
constexpr int kMinHalfStrokes = 3;
constexpr int kMaxHalfStrokes = 7;
constexpr float kDefaultMoveSeconds = 0.3f;

void post(const char* event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

// u = a 32-bit draw / 2^32, in [0, 1).
float unitDraw() { return static_cast<float>(RandomSource::getInstance()->nextUInt32()) / 4294967296.0f; }

int intField(const ValueMap& entry, const char* key, int fallback)
{
  const Value* value = ValueLookup::find(&entry, key);
  return value ? ValueLookup::toInt(*value) : fallback;
}

float floatField(const ValueMap& entry, const char* key, float fallback)
{
  const Value* value = ValueLookup::find(&entry, key);
  if (!value) return fallback;
  return value->getType() == Value::Type::STRING ? static_cast<float>(std::atof(value->asString().c_str())) : value->asFloat();
}

bool listsSign(const ActivityData* festival, int sign)
{
  return festival && std::find(festival->festivalSign.begin(), festival->festivalSign.end(), sign) != festival->festivalSign.end();
}

}  // namespace

const char* FishManager::eventOf(FishType type)
{
  switch (type) {
    case FISH_NONE: return "FISH_NONE_EVENT_LAYER";
    case FISH_SWING_ROD: return "FISH_SWING_ROD_EVENT_LAYER";
    case FISH_BEGIN: return "FISH_BEGIN_EVENT_LAYER";
    case FISH_WAIT: return "FISH_WAIT_EVENT_LAYER";
    case FISH_FISHING: return "FISH_FISHING_EVENT_LAYER";
    case FISH_SLIP: return "FISH_SLIP_EVENT_LAYER";
    case FISH_BROKEN: return "FISH_BROKEN_EVENT_LAYER";
    case FISH_CANNOT: return "FISH_CANNOT_EVENT_LAYER";
    default: return "";
  }
}

FishManager* FishManager::getInstance()
{
  if (!s_instance) s_instance = new FishManager();
  return s_instance;
}

// The two callbacks move to the new manager, while tables, fish and state start anew. Pointers
// taken from getInstance before this call dangle afterwards.
void FishManager::resetInstance()
{
  FishManager* fresh = new FishManager();
  if (s_instance) {
    fresh->_festival = std::move(s_instance->_festival);
    fresh->_catchAchievement = std::move(s_instance->_catchAchievement);
  }
  delete s_instance;
  s_instance = fresh;
}

FishManager::FishManager()
{
  FileUtils* files = FileUtils::getInstance();
  fishPondMap = files->getValueMapFromFile(kPondFile);
  prizePoolMap = files->getValueMapFromFile(kPrizePoolFile);
  goldPrizeMap = files->getValueMapFromFile(kGoldPrizeFile);
}

void FishManager::setTables(ValueMap pond, ValueMap prizePool, ValueMap goldPrize)
{
  fishPondMap = std::move(pond);
  prizePoolMap = std::move(prizePool);
  goldPrizeMap = std::move(goldPrize);
}

bool FishManager::inDungeon() { return GameController::getInstance()->getLocation() == kDungeonScene; }

void FishManager::refreshFishNumber()
{
  // No server answer yet: no reset, the stored count stands.
  if (const std::optional<long long> now = DataController::serverTimeForResets()) {
    if (DataController::isLaterUtcDay(DataController::getLastFishingUpdate(), *now)) {
      // Count and day are written together; without the new day, later calls would zero the count
      // again.
      DataController::setFishingNum(0);
      DataController::setLastFishingUpdate(*now);
    }
  }
  remainingFishNumber = kDailyCatches - std::max(DataController::getFishingNum(), 0);
}

// Raises the stored count only; remainingFishNumber keeps its value until the next
// refreshFishNumber.
void FishManager::addFishNumber()
{
  if (remainingFishNumber <= 0) return;
  DataController::setFishingNum(std::min(DataController::getFishingNum() + 1, kDailyCatches));
}

// Depth is the floor divided by 10 without remainder, at least 1, so floors 0 to 19 share depth 1.
// In the dungeon, cast level 3, digit 2 and floor 37 give 20000 + 3000 + 200 + 3 = 23203.
int FishManager::pondKey(bool dungeon, int castLevel, int difficultyDigit, int floor)
{
  const int depth = std::max((floor == 0 ? 1 : floor) / 10, 1);
  return (dungeon ? kDungeonPlace : kTownPlace) * 10000 + castLevel * 1000 + difficultyDigit * 100 + depth;
}

int FishManager::currentPondKey(int castLevel) const
{
  GameController* game = GameController::getInstance();
  if (inDungeon()) {
    return pondKey(true, castLevel, game->getChooseDifficulty(game->getChooseVornMode()), game->getCurrentFloor());
  }
  const int unlocked = game->getUnlockDifficulty(kTownMode);
  // Outside 2 to 4 the digit is 1, while getMaxFloor still gets the raw difficulty.
  const int digit = unlocked >= 2 && unlocked <= 4 ? unlocked : 1;
  return pondKey(false, castLevel, digit, game->getMaxFloor(kTownMode, unlocked));
}

// Makes two passes over the eligible fish: the first adds up the weights, the second repeats the
// sum until it reaches a random number. An unknown pond, an empty pool or a total below 1 gives
// kDefaultFish.
int FishManager::drawFishId(int castLevel)
{
  const ValueMap* pond = ValueLookup::findMap(&fishPondMap, std::to_string(currentPondKey(castLevel)));
  if (!pond) return kDefaultFish;
  const ActivityData* fest = festival();
  // Keyed by the id's text: an id listed twice counts once.
  std::map<std::string, const ValueMap*> eligible;
  for (const Value& id : ValueLookup::findList(pond, "award_pool")) {
    const std::string key = std::to_string(ValueLookup::toInt(id));
    const ValueMap* entry = ValueLookup::findMap(&prizePoolMap, key);
    if (!entry) continue;
    const int sign = intField(*entry, "festival_sign", 0);
    if (sign == 0 || (fest && listsSign(fest, sign))) eligible[key] = entry;
  }
  if (eligible.empty()) return kDefaultFish;
  const bool adjusted = fest && !fest->weightSign.empty();
  // Adds one weight to the running sum and cuts the fraction at each step: 10 at 150 percent and 5
  // at 50 percent give 15, then 17.5 cut to 17. Both passes must use it in the same map order, or
  // the second sum could end below the total.
  const auto grow = [&](int total, const ValueMap& entry) {
    const int weight = intField(entry, "weight", 0);
    if (!adjusted) return total + weight;
    float factor = 1.0f;
    const int sign = intField(entry, "weight_sign", 0);
    for (const auto& [each, percent] : fest->weightSign) {
      if (each == sign) {
        factor = static_cast<float>(std::max(percent, 1)) / 100.0f;
        break;
      }
    }
    return static_cast<int>(static_cast<float>(weight) * factor + static_cast<float>(total));
  };
  int total = 0;
  for (const auto& [key, entry] : eligible) total = grow(total, *entry);
  // Nothing to weigh: the default fish.
  if (total < 1) return kDefaultFish;
  // With weights 3 and 7, draws 1 to 3 take the first fish and 4 to 10 the second; a weight of 0
  // is not picked.
  const int r = AUtils::getRandomInt(1, total);
  int running = 0;
  for (const auto& [key, entry] : eligible) {
    running = grow(running, *entry);
    if (running >= r) return std::atoi(key.c_str());
  }
  return kDefaultFish;
}

// The fish stored for this place is offered again until its clear flag is set or its id is 0;
// while it is kept, castLevel plays no part in the choice. Town and dungeon have separate ids and
// flags, so a cast in one leaves the other's fish alone.
float FishManager::refreshFish(int castLevel)
{
  moveQueue.clear();
  movementSequence.clear();
  const bool dungeon = inDungeon();
  const int kept = dungeon ? DataController::getVornFishingPrizePoolID() : DataController::getFishingPrizePoolID();
  const bool spent = dungeon ? DataController::getVornFishingPrizeClear() : DataController::getFishingPrizeClear();
  prizePoolId = kept == 0 || spent ? drawFishId(castLevel) : kept;
  dungeon ? DataController::setVornFishingPrizePoolID(prizePoolId) : DataController::setFishingPrizePoolID(prizePoolId);

  // Defaults come first, so a missing entry or field falls back to them and not to the previous
  // fish's values.
  needIngress = 100;
  ingressRate = 10;
  offset = 1000;
  greenBar = 1000;
  waitTime = 5000;
  awardId = 0;
  interval = 300;
  fishWeightSign = fishDuplicateSign = fishFestivalSign = 0;
  awardType = 0;
  awardCoins = 0;
  awardGoodsIds.clear();
  awardGoodsNum = 1;
  halfStrokeCount = AUtils::getRandomInt(kMinHalfStrokes, kMaxHalfStrokes);

  if (const ValueMap* entry = ValueLookup::findMap(&prizePoolMap, std::to_string(prizePoolId))) {
    awardId = intField(*entry, "award_id", awardId);
    waitTime = floatField(*entry, "wait_time", waitTime);
    greenBar = floatField(*entry, "green_bar", greenBar);
    offset = floatField(*entry, "offset", offset);
    interval = floatField(*entry, "interval", interval);
    ingressRate = intField(*entry, "ingress_rate", ingressRate);
    needIngress = intField(*entry, "need_ingress", needIngress);
    movementSequence = ValueLookup::findList(entry, "movement_sequence");
    awardType = intField(*entry, "award_type", awardType);
    fishWeightSign = intField(*entry, "weight_sign", 0);
    fishDuplicateSign = intField(*entry, "duplicate_sign", 0);
    fishFestivalSign = intField(*entry, "festival_sign", 0);
    // A fish above the limit sets the clear flag already at the cast, so the next cast draws anew
    // even if this one gets away.
    const bool hard = intField(*entry, "difficulty", 0) > kKeptDifficulty;
    dungeon ? DataController::setVornFishingPrizeClear(hard) : DataController::setFishingPrizeClear(hard);
  }
  // Spreads the wait between half and one and a half times the table's value: 5000 ms becomes 2500
  // to 7500 ms.
  waitTime = waitTime * (0.5f + unitDraw());
  return waitTime;
}

float FishManager::getNextMoveTime()
{
  float result = kDefaultMoveSeconds;
  if (moveQueue.empty() && !movementSequence.empty()) {
    for (const Value& factor : movementSequence) {
      moveQueue.push_back(factor.getType() == Value::Type::STRING ? static_cast<float>(std::atof(factor.asString().c_str()))
                                                                  : factor.asFloat());
    }
    // Fisher-Yates with the game's random source.
    for (size_t i = moveQueue.size(); i > 1; --i) {
      std::swap(moveQueue[i - 1], moveQueue[static_cast<size_t>(AUtils::getRandomInt(0, static_cast<int>(i) - 1))]);
    }
  }
  if (!moveQueue.empty()) {
    result = moveQueue.front() * interval / 1000.0f;
    moveQueue.erase(moveQueue.begin());
  }
  if (halfStrokeCount > 0) --halfStrokeCount;
  return result;
}

// The state is stored before the event goes out, so listeners that read fishType see the new one.
// Setting the same state again posts again, which the fish button uses while reeling.
void FishManager::setFishType(FishType type)
{
  fishType = type;
  if (type != FISH_VICTORY) {
    if (*eventOf(type) != '\0') post(eventOf(type));
    return;
  }
  const bool dungeon = inDungeon();
  if (dungeon) {
    // Without this the caught fish could be offered again at the next cast.
    DataController::setVornFishingPrizeClear(true);
    DataController::setVornFishingPrizePoolID(0);
    if (_catchAchievement) _catchAchievement();
  } else {
    DataController::setFishingPrizeClear(true);
    DataController::setFishingPrizePoolID(0);
  }
  // The screen grants the catch inside the award's event; the day's count is raised only after
  // it, so a kill in between never costs a catch that was not given.
  giveAward();
  if (!dungeon) addFishNumber();
  TaskEvents::get().taskEvent(TaskEvents::kFishCaught, nullptr, nullptr);
}

// Gives whole multiples only: 250 percent is 2, 199 is 1, and less than 100 is raised to 1. The
// first entry with the fish's sign decides.
int FishManager::awardMultiplier() const
{
  const ActivityData* fest = festival();
  if (!fest) return 1;
  for (const auto& [sign, percent] : fest->duplicateSign) {
    if (sign == fishDuplicateSign) return std::max(percent, 100) / 100;
  }
  return 1;
}

// dispatchCustomEvent calls its listeners before it returns, so the award fields must be complete
// when kVictoryEvent is posted. A type other than goods or event is paid in coins.
void FishManager::giveAward()
{
  awardCoins = 0;
  awardGoodsIds.clear();
  awardGoodsNum = 1;
  const int times = awardMultiplier();
  Hero* hero = GameLogic::getInstance()->getHero();
  if (awardType == kAwardGoods) {
    for (int i = 0; i < times; ++i) {
      const int goodsId = TreasureItemManager::getInstance()->rollGoodsId(kGoodsTableKind, std::to_string(awardId), true);
      if (goodsId != 0) awardGoodsIds.push_back(goodsId);
    }
    post(kVictoryEvent);
  } else if (awardType == kAwardEvent) {
    post(kVictoryEvent);
    if (inDungeon()) awardDungeonEvent();
    // In the dungeon awardDungeonEvent sets the hero's pose itself, so the cast idle below is
    // skipped.
    return;
  } else {
    const HeroData* data = hero ? HeroManager::getInstance()->getUseData() : nullptr;
    // The hero's extra is added before multiplying: 20 extra and a draw of 100 at multiplier 2 pay
    // 240 coins. Without a gold entry the extra alone is paid.
    int coins = data ? data->coin_extra : 0;
    if (const ValueMap* gold = ValueLookup::findMap(&goldPrizeMap, std::to_string(awardId))) {
      coins += AUtils::getRandomInt(intField(*gold, "coin_main", 0), intField(*gold, "coin_max", 0));
    }
    awardCoins = coins * times;
    post(kVictoryEvent);
  }
  if (inDungeon()) {
    if (Hero* fisher = GameLogic::getInstance()->getHero()) fisher->runVornCastIdle();
  }
}

// fishPoint must hold the pond's cell by now. The NPC there is removed before the picked event's
// object is placed on the same cell.
void FishManager::awardDungeonEvent()
{
  VornEventManager* events = VornEventManager::getInstance();
  const int eventId = events->pickEventsForFloor();
  events->showCommonCoverLoopOne(fishPoint);
  events->removeNpcAtCell(fishPoint);
  PlayFloorPlacer::placer().makeEventMonsterTransmitNPCObject(fishPoint, eventId);
  if (keepsHeroAtSpot(eventId)) {
    post(kCloseWinDontHandleEvent);
    GameLayer* layer = GameLayer::getInstance();
    if (layer && layer->getUiLayer()) layer->getUiLayer()->gotoPosition(fishPoint, kWalkToSpotSeconds);
  } else {
    post(kCloseWinEvent);
  }
  if (Hero* hero = GameLogic::getInstance()->getHero()) hero->runIdle();
}

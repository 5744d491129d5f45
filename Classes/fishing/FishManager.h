#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <vector>

struct ActivityData;

// Fishing's data: the pond, prize-pool and gold tables, the weighted draw of the fish that takes
// the bait, the current fish's parameters, the fishing state (every change is posted as a custom
// event) and the town's daily count of catches on server time.
class FishManager {
 public:
  enum FishType : int32_t {
    FISH_NONE = 0,
    FISH_SWING_ROD = 1,
    FISH_BEGIN = 2,
    FISH_WAIT = 3,
    FISH_FISHING = 4,
    FISH_SLIP = 5,
    FISH_BROKEN = 6,
    FISH_VICTORY = 7,
    FISH_CANNOT = 8,
  };

  static constexpr const char* kPondFile = "fishpond.plist";
  static constexpr const char* kPrizePoolFile = "fishpondPrizePool.plist";
  static constexpr const char* kGoldPrizeFile = "goldPrize.plist";
  static constexpr int kDailyCatches = 24;
  static constexpr int kDefaultFish = 20001;
  static constexpr int kDungeonScene = 2;
  static constexpr int kAwardGoods = 1;
  static constexpr int kAwardEvent = 2;
  // A fish above this difficulty is not kept for the next cast.
  static constexpr int kKeptDifficulty = 4;
  static constexpr int kGoodsTableKind = 1;
  static constexpr int kFirstStayEvent = 2000000;
  static constexpr int kLastStayEvent = 2999999;
  // A dungeon event caught with these ids keeps the hero at the spot: the screen closes without
  // its close callback.
  static bool keepsHeroAtSpot(int eventId) { return eventId >= kFirstStayEvent && eventId <= kLastStayEvent; }
  static constexpr float kWalkToSpotSeconds = 0.7f;

  static constexpr const char* kVictoryEvent = "FISH_VICTORY_EVENT_LAYER";
  static constexpr const char* kCloseWinEvent = "FISH_CLOSE_WIN_EVENT_LAYER";
  static constexpr const char* kCloseWinDontHandleEvent = "FISH_CLOSE_WIN_DONT_HANDLER_EVENT_LAYER";
  // The event a state change posts; empty for the victory (the award posts it) and unknown values.
  static const char* eventOf(FishType type);

  static FishManager* getInstance();
  // A fresh manager with the bundle's tables (tests start over with it).
  static void resetInstance();

  // Where the festival (the activity of fishing) and the catch achievement come from; without
  // them there is no festival and nothing is counted.
  void setFestivalSource(std::function<const ActivityData*()> source) { _festival = std::move(source); }
  void setCatchAchievement(std::function<void()> counter) { _catchAchievement = std::move(counter); }
  void setTables(cocos2d::ValueMap pond, cocos2d::ValueMap prizePool, cocos2d::ValueMap goldPrize);

  // The daily reset on server time, then the town's catches left.
  void refreshFishNumber();
  // Chooses the fish for a cast of this strength (1 to 4) and loads its parameters; the wait in ms.
  float refreshFish(int castLevel);
  // Seconds of the fish's next movement on the reel board.
  float getNextMoveTime();
  // Stores the state and posts its event; the victory books and hands out the catch.
  void setFishType(FishType type);
  // Back to no fishing without an event (a screen that closes mid-attempt).
  void resetState() { fishType = FISH_NONE; }
  // The weighted draw of the current place's pool.
  int drawFishId(int castLevel);

  // place × 10000 + cast level × 1000 + difficulty digit × 100 + depth.
  static int pondKey(bool dungeon, int castLevel, int difficultyDigit, int floor);
  int currentPondKey(int castLevel) const;
  static bool inDungeon();
  const ActivityData* festival() const { return _festival ? _festival() : nullptr; }

  cocos2d::Vec2 fishPoint;
  FishType fishType = FISH_NONE;
  cocos2d::ValueMap fishPondMap;
  cocos2d::ValueMap prizePoolMap;
  cocos2d::ValueMap goldPrizeMap;
  int remainingFishNumber = 0;
  int fishWeightSign = 0;
  int fishDuplicateSign = 0;
  int fishFestivalSign = 0;
  int awardType = 0;
  int needIngress = 100;
  int ingressRate = 10;
  float offset = 1000;
  float greenBar = 1000;
  float waitTime = 5000;
  int awardId = 0;
  int prizePoolId = 0;
  float interval = 300;
  cocos2d::ValueVector movementSequence;
  std::vector<float> moveQueue;
  int halfStrokeCount = 3;
  int awardCoins = 0;
  std::vector<int> awardGoodsIds;
  int awardGoodsNum = 1;

 private:
  FishManager();
  void giveAward();
  void addFishNumber();
  // The festival's award multiplier of the current fish.
  int awardMultiplier() const;
  void awardDungeonEvent();

  std::function<const ActivityData*()> _festival;
  std::function<void()> _catchAchievement;
};

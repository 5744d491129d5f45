// A town save with a display hero, a fishing manager on small fixture tables and a server clock,
// and helpers that record the fishing events with the game time they came at.
#pragma once

#include "../bag/BagTestSupport.h"

#include "actors/Hero.h"
#include "actors/TaskEvents.h"
#include "dungeon/runtime/GameLogic.h"
#include "fishing/FishManager.h"
#include "fishing/FishPondLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "web/ActivityData.h"

#include <string>
#include <utility>
#include <vector>

namespace fishtest {

// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;
constexpr long long kDay = 86400;
// The fixture's fish: a coin fish whose catch zone covers the whole track (a sure catch).
constexpr int kSureFish = 30001;
constexpr int kSureCoins = 50;
constexpr int kSureWaitMs = 3000;
constexpr int kSureNeed = 100;
constexpr int kSureRate = 10;

inline cocos2d::ValueMap entry(std::initializer_list<std::pair<const char*, cocos2d::Value>> fields)
{
  cocos2d::ValueMap map;
  for (const auto& [key, value] : fields) map[key] = value;
  return map;
}

inline cocos2d::ValueMap pond(std::initializer_list<int> ids)
{
  cocos2d::ValueVector list;
  for (int id : ids) list.push_back(cocos2d::Value(std::to_string(id)));
  return entry({{"award_pool", cocos2d::Value(list)}});
}

// Counts the task events by kind.
class CountingTasks : public TaskEvents {
 public:
  void taskEvent(int kind, MonsterBase*, TreasureItem*) override { kinds.push_back(kind); }
  std::vector<int> kinds;
};

// Every fishing event with the frame it came at.
class EventLog {
 public:
  EventLog()
  {
    for (const char* name : {"FISH_NONE_EVENT_LAYER", "FISH_SWING_ROD_EVENT_LAYER", "FISH_BEGIN_EVENT_LAYER", "FISH_WAIT_EVENT_LAYER",
                             "FISH_FISHING_EVENT_LAYER", "FISH_SLIP_EVENT_LAYER", "FISH_BROKEN_EVENT_LAYER", "FISH_VICTORY_EVENT_LAYER",
                             "FISH_CANNOT_EVENT_LAYER", "FISH_VORN_NPC_EVENT_LAYER", "FISH_CLOSE_WIN_EVENT_LAYER",
                             "FISH_CLOSE_WIN_DONT_HANDLER_EVENT_LAYER", "EXIT_FISH_EVENT_LAYER", "FISH_UPDATE_POND"}) {
      const std::string event = name;
      listeners.push_back(dispatcher()->addCustomEventListener(event, [this, event](cocos2d::EventCustom*) {
        events.emplace_back(event, frame);
      }));
    }
  }
  ~EventLog()
  {
    for (cocos2d::EventListenerCustom* listener : listeners) dispatcher()->removeEventListener(listener);
  }
  int count(const std::string& name) const
  {
    int n = 0;
    for (const auto& [event, at] : events) n += event == name;
    return n;
  }
  // The frame of the first such event; -1 when none came.
  int first(const std::string& name) const
  {
    for (const auto& [event, at] : events) {
      if (event == name) return at;
    }
    return -1;
  }
  static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }

  int frame = 0;
  std::vector<std::pair<std::string, int>> events;
  std::vector<cocos2d::EventListenerCustom*> listeners;
};

class FishingTest : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    bagtest::BagTest::SetUp();
    DataController::setNetWorkTime(kNoon);
    DataController::setFishingNum(0);
    DataController::setLastFishingUpdate(kNoon);
    DataController::setFishingRefreshNum(0);
    DataController::setLastFishingRefreshUpdate(0);
    DataController::setFishingPrizePoolID(0);
    DataController::setFishingPrizeClear(true);
    DataController::setVornFishingPrizePoolID(0);
    DataController::setVornFishingPrizeClear(true);
    FishManager::resetInstance();
    fish()->setFestivalSource([this]() -> const ActivityData* { return festivalOn ? &festival : nullptr; });
    fish()->setCatchAchievement([this] { ++achievements; });
    useSureFish();
    TaskEvents::install(&tasks);
  }
  void TearDown() override
  {
    TaskEvents::install(nullptr);
    GameLogic::getInstance()->setHero(nullptr);
    bagtest::BagTest::TearDown();
  }

  static FishManager* fish() { return FishManager::getInstance(); }
  // The town's pond key for a cast (a new save: difficulty digit 1, depth 1).
  static int townKey(int cast) { return FishManager::pondKey(false, cast, 1, 0); }

  void useSureFish()
  {
    cocos2d::ValueMap ponds;
    for (int cast = 1; cast <= 4; ++cast) ponds[std::to_string(townKey(cast))] = cocos2d::Value(pond({kSureFish}));
    cocos2d::ValueMap fishes;
    fishes[std::to_string(kSureFish)] =
        cocos2d::Value(entry({{"award_type", cocos2d::Value(0)}, {"award_id", cocos2d::Value(7)}, {"weight", cocos2d::Value(1)},
                              {"difficulty", cocos2d::Value(1)}, {"wait_time", cocos2d::Value(kSureWaitMs)},
                              {"green_bar", cocos2d::Value(10000)}, {"need_ingress", cocos2d::Value(kSureNeed)},
                              {"ingress_rate", cocos2d::Value(kSureRate)}}));
    cocos2d::ValueMap gold;
    gold["7"] = cocos2d::Value(entry({{"coin_main", cocos2d::Value(kSureCoins)}, {"coin_max", cocos2d::Value(kSureCoins)}}));
    fish()->setTables(ponds, fishes, gold);
  }

  // A display hero in the scene, as the town has one.
  Hero* addHero()
  {
    Hero* hero = Hero::createForDisplay(ZevuziDodOrazeru::getInstance()->getSetOffRace(), 1.2f);
    if (!hero) return nullptr;
    hero->initSide(false, true);
    hero->setPosition(320, 300);
    scene->addChild(hero);
    GameLogic::getInstance()->setHero(hero);
    return hero;
  }

  // Steps the game clock frame by frame, counting the frames in the log.
  void run(int frames)
  {
    for (int i = 0; i < frames; ++i) {
      driver.step();
      ++log.frame;
    }
  }
  void seconds(float s) { run(static_cast<int>(s * 60 + 0.5f)); }

  int gold() const { return game()->getGoldFromDb(1, false); }

  ActivityData festival;
  bool festivalOn = false;
  int achievements = 0;
  CountingTasks tasks;
  EventLog log;
};

}  // namespace fishtest

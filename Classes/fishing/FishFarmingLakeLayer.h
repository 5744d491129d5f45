#pragma once

#include "data/RandomSource.h"

#include "cocos2d.h"

#include <optional>

// The town pond's living scenery: jumping and swimming fish, as many as the day's catches left
// allow, and waves, spawned on the turning ground (the lake's parent) every cycle of 10 seconds.
class FishFarmingLakeLayer : public cocos2d::Layer {
 public:
  static constexpr int kFishCycleTag = 10;
  static constexpr int kWaveCycleTag = 11;
  static constexpr int kNoHeroZ = 998;
  static constexpr const char* kFishName = "FishLakeFish";
  static constexpr const char* kWaveName = "FishLakeWave";

  static FishFarmingLakeLayer* create();
  FishFarmingLakeLayer();
  bool init() override;
  void refresh();
  // A fish cycle from now: the first fish at once, the next cycle a full interval later.
  void startFishShow() { refresh(); }
  void createWave();

  // Fish per cycle for the catches left: 4 from 14, 2 from 7, 1 from 1, none at 0.
  static int fishCountFor(int remaining);
  // The spawn's z-order on the ground: behind the hero beyond heroRadius, in front of it within.
  static int spawnZ(int heroZ, float distance, float heroRadius);

 protected:
  ~FishFarmingLakeLayer() override;

 private:
  // The town's position index, from the hub that carries the ground.
  int positionIndex() const;
  // The hero's depth on the ground, none without a hero.
  std::optional<int> heroZ() const;
  void spawn(bool wave, int position);
  float unitDraw();
  int draw(int from, int to) { return random.getRandomNum(from, to); }

  cocos2d::EventListenerCustom* updatePondListener = nullptr;
  int sectorAngle = 60;
  float maxRadius = 260;
  float minRadius = 100;
  float heroRadius = 150;
  int fishCount = 0;
  float refreshInterval = 10;
  // Scenery draws of their own: the game's seeded stream (floors, rewards) is not moved by them.
  RandomSource random;
};

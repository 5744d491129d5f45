#pragma once

#include "cocos2d.h"

#include <memory>

struct RaceData;

// The read-only overlay of the race in use: its turnable figure, its three ratings and its
// attribute slots with the effect of each slotted stone or the level at which a slot opens.
class RaceAttributesDetailsLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;

  static RaceAttributesDetailsLayer* create(RaceData* race);
  // Opens the overlay of the race in use (the default race when none is set off) on the running scene.
  static RaceAttributesDetailsLayer* openForRaceInUse();

  void refreshPanel();
  cocos2d::Sprite* getBackground() const { return background; }

 private:
  RaceAttributesDetailsLayer();
  ~RaceAttributesDetailsLayer() override;
  bool init(RaceData* shown);

  cocos2d::Sprite* background = nullptr;
  RaceData* race = nullptr;
  std::unique_ptr<RaceData> ownRecord;  // the default race's record when no race is set off
};

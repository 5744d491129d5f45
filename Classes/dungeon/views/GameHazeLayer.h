#pragma once

#include "dungeon/views/ClippedLayer.h"

namespace spine {
class SkeletonAnimation;
}

// The haze over the dungeon map: an idle loop with a passing shadow every 5 to 15 seconds (half
// of them mirrored), a flash that thins it, and a second skeleton that narrows the view; drawn
// inside the clip its owner gives.
class GameHazeLayer : public ClippedLayer {
 public:
  static constexpr const char* kSkeleton = "fx-shadow.json";
  static constexpr const char* kAtlas = "fx_shadow.atlas";

  static GameHazeLayer* create();
  bool init() override;

  void runShadowNormal();
  void runShadow();
  void flashHaze();
  void showViewReduce();
  void removeViewReduce();
  spine::SkeletonAnimation* getHaze() const { return _haze; }
  spine::SkeletonAnimation* getViewReduce() const { return _viewReduce; }

 private:
  void createHaze();
  void scheduleNextShadow();

  spine::SkeletonAnimation* _haze = nullptr;
  spine::SkeletonAnimation* _viewReduce = nullptr;
};

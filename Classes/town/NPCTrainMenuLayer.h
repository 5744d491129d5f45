#pragma once

#include "town/NPCMenuLayer.h"

// The training dummy's two-entry menu: attribute stones (0) or race training (1).
class NPCTrainMenuLayer : public NPCMenuLayer {
 public:
  static NPCTrainMenuLayer* create();
  static Look trainLook();
  bool init() override;

 private:
  NPCTrainMenuLayer() = default;
};

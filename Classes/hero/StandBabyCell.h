#pragma once

#include "cocos2d.h"

#include <memory>

struct RaceData;

// One figure of an album entry on the details screen: a frame with the hero or pet mark, the
// figure's name and its side view, greyed while the player does not own it.
class StandBabyCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 202;
  static constexpr float kHeight = 246;

  static StandBabyCell* create(int type, int id);
  bool init(int type, int id);

  int getFigureType() const { return figureType; }
  int getFigureId() const { return figureId; }
  bool isOwned() const { return owned; }

 protected:
  StandBabyCell();
  ~StandBabyCell() override;

 private:
  int figureId = 0;
  int figureType = 0;
  bool owned = false;
  std::unique_ptr<RaceData> race;
};

#pragma once

#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

// The mission building of the town ring: two NPC name plates on the skeleton's bones, the notes
// board, the bingo spinner and (once pets are open) the capsule gacha behind its tap areas.
class TownsMissionLayer : public TownsBuildingLayer {
 public:
  static constexpr int kSkeletonTag = 4;
  static constexpr int kLockedGachaText = 5192223;
  static constexpr int kBellSound = 133;
  static constexpr int kClickSound = 140;
  // The second plate leans with the sign it hangs on.
  static constexpr float kSecondPlateRotation = 16.5f;

  static TownsMissionLayer* create(ClickHandler onClick = nullptr);
  // The town ring builds this class for its mission sector.
  static void install();

  bool init() override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onBoundClick(const std::string& name) override;
  std::vector<std::string> ownTapAreas() const override { return {"bound_05", "bound_06"}; }
  // The name plates are drawn while any part of them is on the screen (wholly off it they are
  // left out of the screen's labels).
  void update(float delta) override;
  static bool isOnScreen(cocos2d::Node* plate);
  // The building's own areas at a point of the layer's space; the name of the one that acted.
  std::string tapBuildingAt(const cocos2d::Vec2& point);
  // The first of the notes board, spinner and gacha areas, in that order, whose box holds the
  // point (an empty box holds nothing), or "".
  static std::string firstAreaAt(const std::function<cocos2d::Rect(const std::string&)>& boxOf, const cocos2d::Vec2& point);

 private:
  explicit TownsMissionLayer(ClickHandler onClick);
  void addNamePlate(const std::string& nameId, const char* titleId, const char* bone, float rotation);

  std::string _firstNpcNameId = "299907";
  std::string _secondNpcNameId = "299906";
};

#pragma once

#include "town/GameModeInfer.h"
#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

// The dream entrance that stands in the dungeon entrance's place while the dream mode is chosen:
// its building leads to the dream stage select, the dream difficulty select and the dream shop,
// its sign shows the dream difficulty, and its portal takes the town back to the normal descent.
class TownsDreamVornLayer : public TownsBuildingLayer, public GameModeInfer {
 public:
  static constexpr int kDreamMode = 2;
  static constexpr int kNormalMode = 1;
  static constexpr int kScreenZ = 999;
  static constexpr int kPortalSound = 159;
  static constexpr int kFishingLevel = 2;
  static constexpr const char* kSignSlot = "dreamvorn-level";

  // The stage select and the difficulty select belong to the modes; until installed they say
  // "not available yet".
  static void setStageSelectOpener(std::function<void()> opener);
  static void setModeSelectOpener(std::function<void(GameModeInfer* infer)> opener);

  static TownsDreamVornLayer* create(ClickHandler onClick);
  // The sign's attachment format of a language, null when the sign stays as it is.
  static const char* levelSignFormat(int language);

  bool init() override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void animBeginDuring() override;
  void animStop() override;
  void onBoundClick(const std::string& /*name*/) override {}
  void refreshDifficultySign() override;

  // A tap at a point of the layer's space: the base's trigger animations, then the first area hit.
  void tapAreas(const cocos2d::Vec2& point);
  void startPortal();
  const std::string& getSignAttachment() const { return _signAttachment; }
  spine::SkeletonAnimation* getEdge() const { return _edge; }

 private:
  explicit TownsDreamVornLayer(ClickHandler onClick);
  void setSign(const std::string& attachment);

  std::string npcNameId1 = "299910";
  std::string npcNameId2 = "299903";
  std::string _signAttachment;
  spine::SkeletonAnimation* _edge = nullptr;
};

#pragma once

#include "town/GameModeInfer.h"
#include "town/TownsBuildingLayer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// The dungeon entrance of the town ring: its entrance starts a run (through the stage select once
// a stage was reached), its sign shows the chosen difficulty, the mode select and the guard's
// announcements open from it, the portal leads to the dream mode, and the guard chatters.
class TownsVornLayer : public TownsBuildingLayer, public GameModeInfer {
 public:
  static constexpr int kFirstChatterText = 513080;
  static constexpr int kLastChatterText = 513088;
  static constexpr int kUnreadNoticesText = 513089;
  static constexpr int kDreamLockedText = 700102;
  static constexpr int kStageFloorText = 521009;
  static constexpr int kFirstStageFloor = 2001;
  static constexpr int kStageRows = 10;
  static constexpr float kRowGap = 63;
  static constexpr int kUpgradeTrack = 19;
  static constexpr int kPanelZ = 999;
  // The stage panel stays under the town's full screens (TownsRootLayer::kScreenZ).
  static constexpr int kStagePanelZ = 999;
  static constexpr int kPanelBackgroundTag = 100;
  static constexpr float kChatterSeconds = 10;
  static constexpr float kChatterDelay = 5;
  static constexpr const char* kStagePanelName = "StageSelectPanel";
  static constexpr const char* kBubbleName = "GuardBubble";
  static constexpr const char* kEntranceName = "DungeonEntrance";

  // The mode select (reports a chosen difficulty back) and the announcement board; until their
  // owners install them, they say "not available yet".
  using ModeSelectOpener = std::function<void(GameModeInfer* infer)>;
  static void setModeSelectOpener(ModeSelectOpener opener);
  static void setAnnouncementOpener(std::function<void()> opener);
  // Whether every announcement has been read; without a source there are none to read.
  static void setAnnouncementsSeenSource(std::function<bool()> source);

  static TownsVornLayer* create(ClickHandler onClick);

  // The stage select's difficulty icon, null for none.
  static const char* stageIcon(int difficulty, bool chinese);
  // The sign's attachment format of a language, null when the sign stays as it is.
  static const char* levelSignFormat(int language);
  static float chatterScale(int language);
  static int startFloorOfTag(int tag) { return tag / 10 + kFirstStageFloor; }
  // The chatter line of a uniform random draw; draws equal to the last line are redrawn.
  static int chatterTextOf(uint32_t draw) { return kFirstChatterText + static_cast<int>(draw % 9u); }

  bool init() override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void animBeginDuring() override;
  void animStop() override;
  void onBoundClick(const std::string& name) override;
  void refreshDifficultySign() override { refreshLevelSign(); }

  // A tap at a point of the layer's space: the base's trigger animations, then the areas' actions.
  void tapAreas(const cocos2d::Vec2& point);
  void onEntranceTouched();
  void showSelectMode();
  void showSelectStageNode(int checkPoint, int difficulty);
  void onStageSelected(cocos2d::Ref* sender);
  void showGuardDialog(bool fromTap);
  void guardChatter(float dt);
  void dismissGuardDialog(float dt);
  void playUpgrade(std::function<void()> onEvent, std::function<void()> onEnd);
  void refreshLevelSign();

  cocos2d::Node* getStagePanel() const { return _stagePanel; }
  spine::SkeletonAnimation* getGuardBubble() const { return _guardBubble; }
  bool areTapsEnabled() const { return _tapsEnabled; }
  int getLastChatterText() const { return _lastText; }

 private:
  explicit TownsVornLayer(ClickHandler onClick);
  void enterDream();
  void closeStagePanel(bool shrink);
  void addNamePlate(const char* bone, const std::string& nameId, const std::string& titleId);
  void startRun(int floor);
  void scheduleChatter();

  cocos2d::Node* _stagePanel = nullptr;
  spine::SkeletonAnimation* _guardBubble = nullptr;
  int _lastText = 0;
  bool _tapsEnabled = false;
  std::string _firstNameId = "299900";
  std::string _secondNameId = "299903";
  std::function<void()> _onUpgradeEvent;
  std::function<void()> _onUpgradeEnd;
};

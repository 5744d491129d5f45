#pragma once

#include "dungeon/views/DungeonNotesPanel.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <optional>
#include <string>
#include <vector>

// The mission notes panel: a header with the title, a fold button and a magnifier that opens the
// notice board, over a scrolling list of the current tasks and the camp NPC tasks taken. The
// player folds it with the button; the dungeon's events fold it and unfold it again.
class NotesTaskVorn : public DungeonNotesPanel, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kTitleHeight = 44;
  static constexpr float kListWidth = 245;
  static constexpr float kListHeight = 300;
  static constexpr float kMinListHeight = 100;
  static constexpr int kTitleText = 521053;
  static constexpr int kFinishedText = 521068;
  static constexpr int kOngoingText = 521052;
  static constexpr int kTypeTags[] = {521232, 521233, 521234, 521235};
  static constexpr int kButtonSound = 140;
  static constexpr int kBoardZOrder = 999;

  static NotesTaskVorn* create();
  ~NotesTaskVorn() override;

  void refreshTaskList() override;
  void keepAbove(float worldY) override;
  void foldPanel() override;
  void unfoldPanel() override;
  void pushAnimation();
  void pullAnimation();
  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual bool onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // The areas a touch claims, in the panel's space.
  cocos2d::Rect foldArea() const;
  cocos2d::Rect magnifierArea() const;
  // Whether a taken camp task is done: "type" 1 reaches a floor, 2 defeats a boss; nullopt when it
  // shows no status.
  static std::optional<bool> npcTaskDone(const cocos2d::ValueMap& mission);

  bool isShown() const { return shown; }
  bool isAutoFolded() const { return autoFolded; }
  bool isExpanded() const { return expanded; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::ui::Scale9Sprite* getBackground() const { return background; }
  cocos2d::Node* getContentNode() const { return contentNode; }

 private:
  NotesTaskVorn();
  void taskVornShow();
  void updateListTouch();
  // One line of the list: what it says, and its status label.
  struct Line {
    std::string words;
    std::string status;
    cocos2d::Color3B colour;
    bool camp = false;  // a camp NPC's task, under the divider
    cocos2d::Label* state = nullptr;
  };
  std::vector<Line> currentLines(bool& divider) const;
  // Only the statuses changed and the list rests where a rebuild would leave it: they are set in place.
  bool refreshStatusesInPlace(const std::vector<Line>& wanted, bool divider);
  void rebuildTaskList(std::vector<Line> wanted, bool divider);
  float addLine(cocos2d::Node* list, float y, Line& line);
  float statusColumn() const;
  // A status wider than its column is shrunk to fit.
  static void fitStatus(cocos2d::Label* state);

  // The most the list shows before it scrolls.
  float listRoom = kListHeight;
  bool shown = true;
  bool autoFolded = false;
  bool expanded = true;
  cocos2d::EventListenerCustom* refreshListener = nullptr;
  cocos2d::EventListenerCustom* layerRefreshListener = nullptr;
  cocos2d::ui::Scale9Sprite* background = nullptr;
  cocos2d::Sprite* foldButton = nullptr;
  cocos2d::Sprite* magnifierButton = nullptr;
  cocos2d::Label* titleLabel = nullptr;
  cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
  cocos2d::Node* contentNode = nullptr;
  cocos2d::Vec2 savedOffset;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  float titleHeight = 0;
  std::vector<Line> lines;
  bool hasDivider = false;
  bool linesNarrow = false;  // the lines' wrap width
  float statusX = 0;          // where the statuses stand, from the background's width when built
};

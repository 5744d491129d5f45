#pragma once

#include "cocos2d.h"

#include <array>

class GameModeInfer;

// The difficulty panel of a dungeon entrance: one banner per difficulty of the chosen mode (four
// of the normal descent, scrolled three at a time; two of the dream mode), the chosen one marked,
// the locked ones covered. A tap stores the difficulty and tells the entrance; a tap outside closes.
class SelectModeLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kBackgroundTag = 100;
  static constexpr int kNormalMode = 1;
  static constexpr int kDreamMode = 2;
  static constexpr int kDreamRefusedText = 700105;
  static constexpr int kDreamNightmareNeedsFinished = 3;
  static constexpr float kFirstEntryRaise = 115;
  static constexpr float kOutsideTop = 80;
  static constexpr float kOutsideRight = 20;
  static constexpr const char* kPanelName = "SelectModePanel";

  // The panel's state of the entries, worked out from the game state's difficulties.
  struct Entries {
    int count = 0;
    std::array<bool, 5> covered{};
    std::array<bool, 5> tappable{};
  };
  // u: the shown mode's unlocked difficulty; normalUnlocked and normalFinished: the normal descent's.
  static Entries entriesOf(int shownMode, int unlocked, int normalUnlocked, int normalFinished);
  // Modes without difficulties of their own are shown as the normal descent.
  static int shownModeOf(int chosenMode) { return chosenMode == kDreamMode ? kDreamMode : kNormalMode; }

  static SelectModeLayer* create(GameModeInfer* infer);
  ~SelectModeLayer() override;

  virtual bool initSelectMode();
  void showSelectModeNode(int mode);
  void clickMode(cocos2d::Ref* sender);
  void clickScroll(cocos2d::Ref* sender);
  void dismissSelectModeNode();

  cocos2d::Layer* getPanel() const { return selectModeNode; }
  cocos2d::MenuItemSprite* getItem(int difficulty) const;
  cocos2d::Node* getCover(int difficulty) const;
  cocos2d::Menu* getUpMenu() const { return upMenu; }
  cocos2d::Menu* getDownMenu() const { return downMenu; }
  cocos2d::Node* getFirstPage() const { return firstPage; }
  cocos2d::Node* getSecondPage() const { return secondPage; }
  bool isScrolledDown() const { return isScrolled; }
  int getShownMode() const { return shownMode; }

 private:
  explicit SelectModeLayer(GameModeInfer* infer) : gameModeInfer(infer) {}
  void addEntry(int number, const Entries& entries);
  void removePanel();
  bool outsidePanel(const cocos2d::Vec2& point) const;

  GameModeInfer* gameModeInfer = nullptr;
  int shownMode = kNormalMode;
  int chosenDifficulty = 1;
  int language = 0;
  bool isScrolled = false;
  cocos2d::Layer* selectModeNode = nullptr;
  std::array<cocos2d::MenuItemSprite*, 5> items{};
  std::array<cocos2d::Node*, 5> covers{};
  cocos2d::Node* listNode = nullptr;
  cocos2d::Node* firstPage = nullptr;
  cocos2d::Node* secondPage = nullptr;
  cocos2d::Menu* upMenu = nullptr;
  cocos2d::Menu* downMenu = nullptr;
  float entryHeight = 0;
};

#pragma once

#include "cocos2d/base/Value.h"

#include <array>
#include <deque>

namespace cocos2d {
class Node;
}

// The seven features that open one by one.
enum UNLOCK_FEATURES : int {
  UNLOCK_NONE = 0,
  UNLOCK_DAILY_DUPLICATE = 1,
  UNLOCK_RUNES = 2,
  UNLOCK_PET = 3,
  UNLOCK_PET_EXPLORE = 4,
  UNLOCK_HOME = 5,
  UNLOCK_CARD = 6,
  UNLOCK_TETRIS = 7,
};

// The town's feature unlocks: sets the flag, pays the award of the feature's mission, and shows
// the unlock popups one after another.
class TownsNPCManager {
 public:
  static constexpr float kPopupSeconds = 3.5f;
  static constexpr int kTetrisFloor = 99;
  static constexpr const char* kPopupName = "FunctionUnlockPopup";

  static TownsNPCManager* getInstance();

  // The popup text id of a feature, 0 for none.
  static int popupTextId(int feature);
  // The six currency amounts (slots 0-5) an award entry grants; all 0 when it grants nothing.
  static std::array<int, 6> awardAmounts(const cocos2d::ValueMap& entry);

  void unlockFeature(int feature);
  void unlockShowView();
  void grantMissionAward(const cocos2d::ValueMap& entry);
  // The unlock items: kind 12 opens the daily duplicate, kind 13 the runes.
  static void installUnlockItems();
  // The town on arrival: the rune-block puzzle opens past floor 99 of the normal mode.
  void unlockFunction(int feature);

  // "missionIndex.plist" by default; tests hand in their own.
  void setMissionIndex(cocos2d::ValueMap index) { _missionIndex = std::move(index); _indexLoaded = true; }
  const std::deque<int>& unlockQueue() const { return _unlockQueue; }
  void pushUnlock(int feature) { _unlockQueue.push_back(feature); }
  bool isShowingUnlock() const { return _showingUnlock; }
  // Forgets the queue and the popup (a new game, tests).
  void reset();

 private:
  TownsNPCManager() = default;
  const cocos2d::ValueMap* missionEntry(const char* npc, const char* mission);
  void endPopup(cocos2d::Node* popup);

  cocos2d::ValueMap _missionIndex;
  bool _indexLoaded = false;
  std::deque<int> _unlockQueue;
  bool _showingUnlock = false;
};

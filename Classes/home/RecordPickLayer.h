#pragma once

#include "ui/RecordManager.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <vector>

class RecordPickCell;

// The picker of one scene kind's record: the unlocked records the kind may play and a row for no
// music; the confirm button stores the choice and closes, a tap outside closes without storing.
class RecordPickLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  // Sent by a setup card before it opens the picker, and once a choice was stored.
  static constexpr const char* kRecordEvent = "RECORD_LAYER_EVENT";
  static constexpr const char* kRefreshEvent = "RECORD_LAYER_REFRESH_EVENT";

  static RecordPickLayer* create(RecordData* entry, std::function<void()> onPicked);
  bool init(RecordData* entry, std::function<void()> onPicked);
  void showView();
  void closeLayer();
  // The confirm button.
  void confirm();

  const std::vector<RecordPickCell*>& getPickCells() const { return pickCells; }
  RecordPickCell* getNoMusicCell() const { return noMusicCell; }
  cocos2d::Sprite* getBackground() const { return background; }

 private:
  RecordPickLayer();

  cocos2d::Sprite* background = nullptr;
  RecordData* entry = nullptr;
  std::function<void()> onPicked;
  cocos2d::Vec2 touchStart;
  bool isTouchValid = false;
  cocos2d::Node* contentNode = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  std::vector<RecordPickCell*> pickCells;
  RecordPickCell* noMusicCell = nullptr;
  RecordManager::RecordList records;
};

#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollViewDelegate.h"

#include <vector>

class ActivityTaskCell;
namespace cocos2d::extension {
class ScrollView;
}

// The fireworks activity's screen (activity 5): its tasks in a column, the ready ones first, each
// paid out through its row's receive button. Launching fireworks in the town adds the progress.
class FireworksActivityLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kSound = 140;
  static constexpr int kDailyResetText = 5192269;
  static constexpr float kBadgeMargin = 10;  // the daily-reset badge's rounded ends
  static constexpr float kListWidth = 524, kListHeight = 658;
  static constexpr float kRowGap = 6, kBottomMargin = 16, kFirstHeight = 17;

  static FireworksActivityLayer* create();
  ~FireworksActivityLayer() override;
  bool init() override;
  void refreshView();
  // Row a before row b: a receivable one, then one not yet received, then the higher sort id.
  static bool compareTaskCells(const ActivityTaskCell* a, const ActivityTaskCell* b);

  cocos2d::Sprite* getBackground() const { return background; }
  cocos2d::extension::ScrollView* getList() const { return list; }
  const std::vector<ActivityTaskCell*>& getRows() const { return rows; }

 private:
  FireworksActivityLayer();

  cocos2d::Sprite* background = nullptr;
  cocos2d::extension::ScrollView* list = nullptr;
  std::vector<ActivityTaskCell*> rows;
};

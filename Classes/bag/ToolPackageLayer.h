#pragma once

#include "cocos2d.h"

#include <functional>

class GoodsData;

// How many of the owned tool packages to open: a slider from 1 to the owned count and a determine
// button. A fixed package (item type 30) grants its whole reward list times the amount; a choice
// package (29) hands the amount to the choice dialog. The callback hears the number opened, or 0
// when the player dismissed the dialog.
class ToolPackageLayer : public cocos2d::Layer {
 public:
  using Callback = std::function<void(int)>;
  static constexpr int kZOrder = 1001;
  static constexpr int kClickSound = 140;

  static ToolPackageLayer* create(GoodsData* item, Callback callback);
  // Installs the use of item types 29 and 30: the dialog, then the packages opened are consumed.
  static void installItemEffect();

  void setChosenAmount(int amount);
  void clickDetermine();
  void closeWithCount(int count);

  // --- Read back ---
  int getChosenAmount() const { return _chosen; }
  int getOwnedCount() const { return _owned; }
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::Node* getCountLine() const { return _countLine; }

 private:
  ToolPackageLayer() = default;
  bool init(GoodsData* item, Callback callback);
  void refreshView();
  void refreshNum();

  int _goodsId = 0;
  int _chosen = 1;
  int _owned = 0;
  GoodsData* _item = nullptr;
  cocos2d::Sprite* _background = nullptr;
  Callback _callback;
  cocos2d::Node* _countLine = nullptr;
  cocos2d::Node* _slider = nullptr;
};

#pragma once

#include "cocos2d.h"

#include <functional>

struct AttributeStoneData;

namespace cocos2d::extension {
class ScrollView;
}

// The icon of one attribute stone: rarity frame, icon, level, count, selection frame and corner
// marks. A tap calls its callback or, when asked for, opens the stone's detail box.
class StoneView : public cocos2d::Node {
 public:
  using Callback = std::function<void(StoneView*)>;
  static constexpr float kSize = 88.0f;
  static constexpr float kTapSlop = 10.0f;
  static constexpr int kDetailZOrder = 4995;

  static StoneView* create(AttributeStoneData* stone, Callback callback, cocos2d::extension::ScrollView* clipView);
  // Rarity frame of rare 1-6; empty for another rarity.
  static std::string qualityFrameName(int rare);
  // "Lv.%d", or its Chinese form.
  static std::string levelText(int level);
  // The game language is simplified Chinese (read now: the language can change between screens).
  static bool isChinese();

  void addTouchListener();
  void setSelected(bool selected);
  bool isSelected() const;
  void setLabelVisible(bool visible);
  void setCountVisible(bool visible);
  void setCount(int value);
  void setProbabilityVisible(bool visible);
  void setAddedVisible(bool visible);
  AttributeStoneData* getStone() const { return stone; }

 private:
  StoneView();
  bool init(AttributeStoneData* shown, Callback tap, cocos2d::extension::ScrollView* clip);
  void listen();
  bool touchBegan(cocos2d::Touch* touch);
  void touchEnded();
  void openDetail();

  Callback callback;
  AttributeStoneData* stone = nullptr;
  cocos2d::Sprite* qualityFrame = nullptr;
  cocos2d::Sprite* selectFrame = nullptr;
  bool detailOnTap = false;
  cocos2d::extension::ScrollView* clipView = nullptr;
  cocos2d::Vec2 touchStart;
  bool tapPending = false;
  cocos2d::Label* levelLabel = nullptr;
  cocos2d::Label* countLabel = nullptr;
  cocos2d::Sprite* probabilityMark = nullptr;
  cocos2d::Sprite* addedMark = nullptr;
  int count = 1;
  bool listening = false;
};

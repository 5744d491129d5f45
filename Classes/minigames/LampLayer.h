#pragma once

#include "cocos2d.h"

#include <functional>

namespace spine {
class SkeletonAnimation;
}

// The camp spinner's bonus lamp: each spin lights one of seven lights; with all seven lit the
// prize shown in the lamp (gold, diamonds or an item, drawn beforehand from the bingo table) is
// collected with a touch, which grants it, puts the lights out and draws the next prize in one
// save transaction. The count and the prize live in "lamp_Task".
class LampLayer : public cocos2d::Node {
 public:
  static constexpr int kLights = 7;
  static constexpr int kGold = 101;
  static constexpr int kDiamonds = 102;
  static constexpr int kItem = 103;
  static constexpr int kCollectSound = 148;
  static constexpr const char* kPool = "turntableBingoAttribute.plist";
  // The prize holder's place from the lamp's origin, and the dialog of a prize the bag cannot take.
  static constexpr float kItemX = 147, kItemY = -340;
  static constexpr const char* kBagFullName = "LampBagFull";

  static LampLayer* create();
  bool init() override;

  void addSignLamp();
  void checkSignReward();
  void refreshLamp(bool itemOnly);
  // One entry of the pool (keys in ascending numeric order, a uniform pick): type, id, number.
  struct Prize {
    int type = 0;
    int id = 0;
    int number = 0;
  };
  static Prize getRandomBingoAttribute();
  static Prize storedPrize();
  void createNewLampTask();
  void showLampGoods();
  void showNewLampGoods(float);
  // Collects the prize; false when nothing was granted (no prize, or a full bag).
  bool drawGoodsLogic();

  bool isGetable() const { return _getable; }
  // The touch area of the item (world space).
  cocos2d::Rect itemArea() const;

 protected:
  LampLayer() = default;

 private:
  bool onLampTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);

  cocos2d::Node* _rewardNode = nullptr;
  bool _firstShow = true;
  bool _getable = false;
  bool _refreshPending = false;
  bool _getableOnShow = true;
  spine::SkeletonAnimation* _lightSpine = nullptr;
  spine::SkeletonAnimation* _itemSpine = nullptr;
  bool _filledThisSpin = false;
};

#pragma once

#include "ui/GoodsInfo.h"

#include "cocos2d.h"

// The card that slides in at the upper left of the dungeon screen when a treasure yields goods:
// quality frame and icon, score, name and two attribute lines or a description. It catches no
// touches and shows the goods as they were when it was built.
class GetGoodsLayer : public cocos2d::Node {
 public:
  static constexpr int kZOrder = 996;
  static constexpr const char* kName = "GetGoodsLayer";

  static GetGoodsLayer* createWithGoods(const GoodsInfo& goods, bool autoHide);
  // Replaces the screen's card (if any) with a new one for the goods.
  static GetGoodsLayer* showInScreen(cocos2d::Node* screen, const GoodsInfo& goods, bool autoHide);

  bool myInit(const GoodsInfo& goods, bool autoHide);
  // Slides out, then leaves the screen.
  void hideAnim(float delay);

  cocos2d::Node* getContainer() const { return _container; }
  // The two attribute lines of equipment (null for items).
  cocos2d::Label* getLine(int index) const { return _lines[index]; }
  cocos2d::Label* getScoreLabel() const { return _score; }

 protected:
  GetGoodsLayer() = default;
  ~GetGoodsLayer() override = default;

 private:
  void createView();
  void buildKindLines(float bannerX, float bannerY);
  void triggerGuide();

  GoodsInfo _goods;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Node* _container = nullptr;
  cocos2d::Label* _lines[2] = {nullptr, nullptr};
  cocos2d::Label* _score = nullptr;
};

#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <memory>
#include <string>

// The advert of the season pass's paid track: the paid rewards still to collect, the licence
// privilege while it is not active, and the buy button of product 200002. An outside tap closes it.
class AdventureRewardPreviewLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kPriceLevel = 4;
  static constexpr int kPayStatusZ = 1001;
  static constexpr float kIconCell = 82;
  static constexpr int kIconsPerRow = 5;
  static constexpr float kWindowHeight = 220;
  static constexpr float kListWidth = 450;
  static constexpr float kListX = 72;
  static constexpr float kListY = 107;
  static constexpr float kHeadingMargin = 30;  // the heading stays this far inside the paper's sides
  static constexpr int kPrivilegeCaptionText = 5192257;

  static AdventureRewardPreviewLayer* create(const std::string& rewards);
  ~AdventureRewardPreviewLayer() override;

  virtual bool init(const std::string& rewards);
  void initView();
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  // The list's height for a number of goods, before any privilege text.
  static float listHeight(int goodsCount);
  // The panel's touch area in the window (a 640 x 1136 design centred in it).
  static cocos2d::Rect panelArea(const cocos2d::Size& window, float panelHeight);
  cocos2d::Sprite* getPanel() const { return paperSprite; }
  cocos2d::Node* getBuyButton() const { return buyItem; }
  cocos2d::Node* getContent() const { return content; }
  bool showsPrivilege() const { return privilegeShown; }
  const std::string& getPriceText() const { return priceText; }

 private:
  AdventureRewardPreviewLayer();
  void buy();

  cocos2d::Sprite* paperSprite = nullptr;
  bool isTouchOutside = false;
  cocos2d::Vec2 touchBeganPos;
  std::string rewardText;
  cocos2d::Node* content = nullptr;
  cocos2d::MenuItem* buyItem = nullptr;
  bool privilegeShown = false;
  std::string priceText;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

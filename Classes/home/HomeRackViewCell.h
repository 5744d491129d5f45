#pragma once

#include "home/HomeManager.h"
#include "home/HomeScreenKit.h"

#include "cocos2d.h"

#include <functional>
#include <vector>

class GoodsData;

// The card of one display rack: its picture, title and counts, a hang button with a check mark
// while hung, and a mark when an owned piece could go on it. The weapon and equipment cards draw
// their pictures their own way.
class HomeRackViewCell : public cocos2d::Node {
 public:
  // The owner's tap handler: true for the hang button, false for the card.
  using Callback = std::function<void(HomeRackViewCell*, bool)>;
  static constexpr int kNormal = 0;
  static constexpr int kSelected = 1;
  static constexpr int kDimmed = 2;
  const static cocos2d::Color3B kDarkBrown;
  const static cocos2d::Color3B kBrown;

  ~HomeRackViewCell() override;
  bool init(HomeManager::RackPtr rack, Callback callback);
  void refreshView();
  void setSelectState(int state);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  int getSelectState() const { return _selectState; }
  const HomeManager::RackPtr& getRack() const { return _rack; }
  void setRack(HomeManager::RackPtr rack) { _rack = std::move(rack); }
  cocos2d::Sprite* getCardSprite() const { return _cardSprite; }
  cocos2d::Sprite* getHangButton() const { return _hangButton; }
  bool isPreview() const { return _preview; }
  // Displayed pieces and all pieces of a rack.
  static int displayedOf(const HomeEquipmentDisplayRackData& rack);

 protected:
  HomeRackViewCell();
  // The rack's pieces on display (ascending goods id), or in preview a picture goods of each.
  std::vector<GoodsData*> pieces(bool& preview) const;
  virtual GoodsData* displayedGoods(int goodsId) const = 0;
  // Draws the picture and the texts; returns the guide of the hang button.
  virtual int drawContent(const std::vector<GoodsData*>& pieces, bool preview) = 0;

  HomeManager::RackPtr _rack;

 private:
  int _selectState = kNormal;
  Callback _callback;
  HomeScreenKit::Tap _tap;
  cocos2d::Sprite* _cardSprite = nullptr;
  cocos2d::Sprite* _highlight = nullptr;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::Sprite* _hangButton = nullptr;
  bool _preview = false;
};

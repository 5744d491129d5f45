#pragma once

#include "chance/GachaData.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <queue>

class CherubData;

// The result screen of a gacha draw: each special prize alone at the centre, then all prizes on one
// board with a confirm button and (from the machine) a button that draws the same number again.
// It grants nothing: the prizes were granted when the draw was made.
class GachaShowItemLayer : public cocos2d::Node {
 public:
  static constexpr int kCaptionText = 5010128;
  static constexpr int kPrizeSound = 148;
  static constexpr float kSpecialWait = 2.0f;

  static GachaShowItemLayer* create(GachaPrizes prizes, bool fromItem);
  bool init(GachaPrizes prizes, bool fromItem);
  void refreshView();
  void showSpecialView(std::function<void()> done);
  void showRewardView();

  // Board place of a prize by its index in the draw.
  static cocos2d::Vec2 boardPosition(int index);
  // The prizes presented alone before the board, in draw order.
  static GachaPrizes specialPrizes(const GachaPrizes& prizes);

  cocos2d::Node* getCentreNode() const { return _centreNode; }
  cocos2d::Node* getBoardNode() const { return _boardNode; }
  bool isTouchEnabled() const { return _touchEnabled; }

  static spine::SkeletonAnimation* createCherubSpine(const CherubData& cherub);
  static spine::SkeletonAnimation* createLightingSpine(const GachaData& prize);
  // A prize's figure: the cherub or a touchable goods view, centred on the origin.
  // A cherub's side figure stands off its bone's origin (it circles a pet), so it is held centred,
  // at its own size.
  static cocos2d::Node* prizeView(const GachaData& prize);

 protected:
  GachaShowItemLayer();
  ~GachaShowItemLayer() override;

 private:
  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  GachaPrizes _prizes;
  std::queue<std::shared_ptr<GachaData>> _specialQueue;
  cocos2d::Node* _centreNode = nullptr;
  cocos2d::Node* _boardNode = nullptr;
  bool _touchEnabled = false;
  bool _fromItem = false;
};

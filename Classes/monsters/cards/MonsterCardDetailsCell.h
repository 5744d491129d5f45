#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class FilterSprite;
class MonsterCardCell;

// A card on a sheet of paper with its attribute rows, for the scrolling card lists. With a
// callback a tap inside the visible part of its list calls it.
class MonsterCardDetailsCell : public cocos2d::Node {
 public:
  using Callback = std::function<void(MonsterCardDetailsCell*)>;
  static MonsterCardDetailsCell* create(CardPtr card, Callback callback, cocos2d::extension::ScrollView* scrollView,
                                        bool showActivation);
  bool init(CardPtr card, Callback callback, cocos2d::extension::ScrollView* scrollView, bool showActivation);

  const CardPtr& getCard() const { return _card; }
  bool isActivationShown() const { return _activationShown; }
  MonsterCardCell* getCardCell() const { return _cardCell; }
  FilterSprite* getPaper() const { return _paper; }

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 private:
  MonsterCardDetailsCell();
  CardPtr _card;
  Callback _callback;
  bool _activationShown = false;
  MonsterCardCell* _cardCell = nullptr;
  FilterSprite* _paper = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  bool _showActivation = false;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
};

#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <map>

namespace spine {
class SkeletonAnimation;
}  // namespace spine

// The casting page: the card book's level, the refine button and the five casting slots. It is
// built once the server time has arrived and rebuilds its slots on "MONSTER_CASTING_CARD_LAYER".
class MonsterCastingCardLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static MonsterCastingCardLayer* create(float heightFactor);
  ~MonsterCastingCardLayer() override;
  bool init(float heightFactor);

  void createView();
  void refreshSlots();
  void clickRefine();
  bool isBuilt() const { return _listener != nullptr; }
  cocos2d::Node* getSlotList() const { return _slotList; }
  cocos2d::Node* getContainer() const { return _container; }
  spine::SkeletonAnimation* getBookSpine() const { return _bookSpine; }

 private:
  void checkGuide();

  cocos2d::EventListenerCustom* _listener = nullptr;
  cocos2d::extension::ScrollView* _slotScrollView = nullptr;
  spine::SkeletonAnimation* _bookSpine = nullptr;
  cocos2d::Node* _container = nullptr;
  cocos2d::Node* _slotHolder = nullptr;
  cocos2d::Node* _slotList = nullptr;
  cocos2d::Label* _bookTitleLabel = nullptr;
  cocos2d::Menu* _refineMenu = nullptr;
  std::map<int, CastingPtr> _slotMap;
  float _heightFactor = 1.0f;
};

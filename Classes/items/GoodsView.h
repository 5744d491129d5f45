#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class GoodsData;

// The icon of one goods item with its badges: lock mark, owned count, strengthen level, new mark
// and a disabled veil. After registerTouchListener a tap opens the goods detail panel beside it.
class GoodsView : public cocos2d::Node {
 public:
  static constexpr int kTapSound = 140;
  static constexpr float kTapSlop = 10.0f;
  static constexpr float kDefaultHitSize = 88.0f;
  static constexpr int kPanelZOrder = 4995;
  // Makes the detail panel of a tapped goods (bottom-left origin, content size set).
  using PanelFactory = std::function<cocos2d::Node*(GoodsData* goods, bool panelMode)>;

  static GoodsView* create(GoodsData* goods, cocos2d::extension::ScrollView* scrollView);
  ~GoodsView() override;
  bool init(GoodsData* goods, cocos2d::extension::ScrollView* scrollView);

  virtual GoodsData* getGoodsData() const { return _goods; }
  virtual void setGoodsData(GoodsData* goods);
  void refreshView();
  void setLocked(bool locked);
  void setDisable(bool disabled);
  bool isDisable() const { return _disabled; }
  void setNewMark(bool shown);
  void setCountVisible(bool visible);
  bool getLock() const;
  void setPanelMode(bool on) { _panelMode = on; }
  void markGoldPoint();
  void registerTouchListener();
  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  // The factory every tap uses; the default shows a goods detail box that the next touch closes.
  static void setPanelFactory(PanelFactory factory);

  // Hosts lift and raise the icon while they hold it.
  bool raised = false;
  cocos2d::Vec2 savedPosition;
  int savedZOrder = 0;
  // Set by a host while the view is carried out of a slot.
  bool picked = false;

  cocos2d::Node* getIcon() const { return _icon; }
  cocos2d::Sprite* getLockMark() const { return _lockMark; }
  cocos2d::Sprite* getDisabledVeil() const { return _disabledVeil; }
  cocos2d::Label* getCountLabel() const { return _countLabel; }
  cocos2d::Label* getLevelLabel() const { return _levelLabel; }
  cocos2d::Sprite* getNewMark() const { return _newMark; }
  bool isTapPending() const { return _tapPending; }

 private:
  GoodsView() = default;

  GoodsData* _goods = nullptr;
  cocos2d::Node* _icon = nullptr;
  cocos2d::Sprite* _lockMark = nullptr;
  cocos2d::Sprite* _disabledVeil = nullptr;
  cocos2d::Label* _countLabel = nullptr;
  cocos2d::Label* _levelLabel = nullptr;
  bool _disabled = false;
  bool _panelMode = false;
  cocos2d::Sprite* _newMark = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tapPending = false;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
};

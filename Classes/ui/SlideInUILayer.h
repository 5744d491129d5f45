#pragma once

#include "ui/BaseLayer.h"

#include <array>
#include <functional>
#include <map>

enum class UIDirection { TOP = 0, LEFT = 1, BOTTOM = 2, RIGHT = 3 };

// Base of the feature screens whose panels slide in from the screen edges over a dark backdrop
// and slide out again when the screen is dismissed. A derived screen supplies the panels through
// createNodeAtDirection; it slides in by itself the first time it enters the scene.
class SlideInUILayer : public BaseLayer {
 public:
  using Callback = std::function<void()>;

  static const std::array<UIDirection, 4> DIRECTIONS;
  static float rightPanelY;

  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  virtual cocos2d::Node* createNodeAtDirection(UIDirection direction);
  virtual void setIndicatorVisible(bool visible);
  virtual bool isTouchable();
  virtual void show();
  virtual void hide();
  virtual void setActionCallback(const Callback& callback);
  virtual void setCloseCallback(const Callback& callback);
  virtual void setShowCallback(const Callback& callback);
  virtual void setHideCallback(const Callback& callback);
  virtual void nodeWillShow() {}
  virtual void nodeDidShow() {}
  virtual void nodeWillHide() {}
  virtual void nodeDidHide() {}
  virtual void setOwner(cocos2d::Node* npc);
  virtual cocos2d::Node* getNpcNode();
  virtual void setVisiter(cocos2d::Node* hero);
  virtual cocos2d::Node* getHeroNode();
  virtual void setRemoveOnHide(bool remove);
  virtual cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow);
  virtual void showSelectSpine(const cocos2d::Vec2& point);
  virtual void dismissSelectSpine();

  std::map<UIDirection, cocos2d::Node*> getNodesMap() const { return _nodesMap; }
  bool isPointInUIs(const cocos2d::Vec2& point) const;
  void clearIndicatorNodes();
  void bringNodeToFront(UIDirection direction);
  void showGuide(int guideId, const cocos2d::Vec2& point);
  bool isShown() const { return _isShown; }

 protected:
  SlideInUILayer();
  ~SlideInUILayer() override;
  // The slide of the top panel raised by `raise` over the base's own offset, which stays as it was.
  cocos2d::FiniteTimeAction* createRaisedTopAction(bool isShow, const cocos2d::Vec2& raise);

  Callback _actionCallback;
  Callback _closeCallback;
  Callback _showCallback;
  Callback _hideCallback;
  bool _autoShow = true;
  bool _removeOnHide = false;
  bool _isShown = false;
  // Between show() and the end of the slide in.
  bool _sliding = false;
  bool _touchable = false;
  bool _touchBeganInPanel = false;
  bool _selectionFlag = false;
  int _stateA = -1;
  int _stateB = -1;
  std::map<UIDirection, float> _slideOvershoot;
  std::map<UIDirection, cocos2d::Vec2> _panelOffset;
  std::map<UIDirection, cocos2d::Node*> _nodesMap;
  cocos2d::Sprite* _backdrop = nullptr;
  cocos2d::Node* _selectedEffect = nullptr;
  cocos2d::Node* _npcNode = nullptr;
  cocos2d::Node* _heroNode = nullptr;

 private:
  // Runs the panels' moves together, then `then`.
  void runPanelMoves(bool isShow, const std::function<void()>& then);
};

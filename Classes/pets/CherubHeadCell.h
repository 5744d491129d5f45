#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class CherubData;

// One cherub as a tappable head: quality frame, icon, level, stars, the battle mark and the marks
// the lists switch on and off. The pictures are centred on the node's origin.
class CherubHeadCell : public cocos2d::Node {
 public:
  using Callback = std::function<void(CherubHeadCell*)>;
  static constexpr float kSize = 88;
  static constexpr const char* kNodeName = "cherubHead";

  // Without a callback the cell cannot be tapped; with a clipping view only inside its visible area.
  static CherubHeadCell* create(CherubData* cherub, Callback onClick, cocos2d::extension::ScrollView* clip);
  bool init(CherubData* cherub, Callback onClick, cocos2d::extension::ScrollView* clip);

  CherubData* getCherubData() const { return _cherub; }
  void showMark() { _mark->setVisible(true); }
  void hideMark() { _mark->setVisible(false); }
  void showCheckBox() { _checkBox->setVisible(true); }
  void hideCheckBox() { _checkBox->setVisible(false); }
  void setSelectable(bool selectable);
  bool isSelectable() const { return _selectable; }
  bool isChosen() const { return _mark->isVisible() || _checkBox->isVisible(); }
  // The quality frame's name for a quality grade.
  static const char* qualityFrame(int quality);

 private:
  bool touchBegan(cocos2d::Touch* touch);

  Callback _onClick;
  CherubData* _cherub = nullptr;
  cocos2d::extension::ScrollView* _clip = nullptr;
  cocos2d::Sprite* _mark = nullptr;
  cocos2d::Sprite* _checkBox = nullptr;
  cocos2d::Sprite* _cover = nullptr;
  bool _selectable = true;
  cocos2d::Vec2 _touchStart;
  bool _armed = false;
};

#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

struct DrawingData;

// The card of one drawing in the details tab: rarity frame, icon and name, and while the drawing is
// not owned a cover telling how it is obtained. A tap in its band selects it, or for a drawing sold
// for diamonds or in the shop opens the purchase dialogs.
class TetrisDrawingView : public cocos2d::Node {
 public:
  using TapCallback = std::function<void(TetrisDrawingView*)>;
  static constexpr float kSide = 110.0f;
  static constexpr float kBandHeight = 30.0f;
  static constexpr int kShopZOrder = 1000;
  static constexpr const char* kBoughtEvent = "REFRESH_TETRIS_DOWN_VIEW";

  static TetrisDrawingView* create(DrawingData* drawing, TapCallback onTap, cocos2d::extension::ScrollView* clipView);
  bool init(DrawingData* drawing, TapCallback onTap, cocos2d::extension::ScrollView* clipView);
  void showView();
  void setSelected(bool selected);
  bool isSelected() const;
  DrawingData* getDrawing() const { return _drawing; }
  cocos2d::Sprite* getLockCover() const { return _cover; }
  static std::string qualityFrame(int rare);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 private:
  void openDialog(const std::string& text, std::function<void()> confirm);
  static void buy(DrawingData* drawing);

  TapCallback _onTap;
  DrawingData* _drawing = nullptr;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _selection = nullptr;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::extension::ScrollView* _clipView = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _onCard = false;
  bool _inBand = false;
};

#pragma once

#include "cocos2d.h"

#include <map>

struct DrawingData;

// The 5 x 5 board of one drawing, with its blocks dragged on it: a drop where every cell lands on
// a free cell (or one the block held) lays the block there, any other drop takes it back to the
// bag. Every drop is written at once and announced; the mosaic board then builds a new board.
class TetrisPuzzleNode : public cocos2d::Node {
 public:
  static constexpr float kCell = 54.0f;
  static constexpr float kSide = 270.0f;
  static constexpr int kDragZOrder = 999;

  static TetrisPuzzleNode* create(DrawingData* drawing);
  bool init(DrawingData* drawing);
  void showBlocks();
  void addCell(cocos2d::Node* blockNode, int x, int y, int colour);
  void drawOutlines();
  // The board cell of a point in the node's space; a number of 0 or less, or above 5, is off the board.
  static std::pair<int, int> getCellAt(const cocos2d::Vec2& point);
  void createTouchListener();
  const std::map<int, cocos2d::Node*>& getBlockNodes() const { return _blockNodes; }

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  DrawingData* _drawing = nullptr;
  cocos2d::Sprite* _background = nullptr;
  std::map<int, cocos2d::Node*> _blockNodes;
  cocos2d::Vec2 _touchStart;
  cocos2d::Node* _selected = nullptr;
  int _selectedHaveId = 0;
};

#pragma once

#include "cocos2d.h"

#include <vector>

class TetrisBagNode;
struct TetrisData;

// What the synthesis and the transfer pages share: input slots that show the blocks picked in the
// bag below (the bag's events fill and empty them), and the page's frame.
class TetrisSlotPage : public cocos2d::Node {
 public:
  static constexpr const char* kSlotView = "tetrisView";
  static constexpr float kPageWidth = 583.0f;
  static constexpr float kPageHeight = 835.0f;

  ~TetrisSlotPage() override;
  // 0 empties every slot, 1 puts the block in the first empty slot, 2 empties the slot showing it.
  virtual void refreshSlots(int mode, TetrisData* block);
  // The block shown in slot i, or null.
  TetrisData* blockIn(size_t slot) const;
  size_t slotCount() const { return _slots.size(); }
  cocos2d::Sprite* getBackground() const { return _background; }
  TetrisBagNode* getBagNode() const { return _bag; }

 protected:
  bool initPage(int bagType);
  cocos2d::Node* addSlot(const cocos2d::Vec2& centre);
  void createBagNode();
  void listen();
  cocos2d::MenuItemSprite* addButton(const char* frame, const char* name, const cocos2d::ccMenuCallback& action);

  cocos2d::Sprite* _background = nullptr;
  std::vector<cocos2d::Node*> _slots;
  TetrisBagNode* _bag = nullptr;
  int _bagType = 0;
  std::vector<cocos2d::EventListenerCustom*> _listeners;
};

#pragma once

#include "ui/SlideInUILayer.h"

#include <string>
#include <vector>

struct AttributeStoneData;
struct RaceData;
class StoneBag;
class StoneDetailBox;

// The screen on which the race in use is trained: a loose stone is set into one of the race's
// attribute slots for gold. Top: the slots, the chosen stone, its price and the training button.
class RaceAttributeTrainLayer : public SlideInUILayer {
 public:
  static constexpr int kHelpType = 28;

  static RaceAttributeTrainLayer* create();
  // Gold price of a stone of rarity rare from the ";" list of "attributeStoneConsume" (0 without an entry).
  static int costOf(int rare);
  static std::string costText(int rare);
  // The text a slot row shows: the first effect line of its stone, the opening level of a closed
  // slot, or nothing.
  static std::string slotText(const RaceData& race, int slotKey, bool open);

  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void updateTopView(AttributeStoneData* stone);
  // Pays and sets the stone; false (nothing paid, nothing moved) when the gold does not cover it.
  bool trainStoneInSlot(AttributeStoneData* stone, int slotKey);

  StoneBag* getStoneBag() const { return stoneBag; }
  StoneDetailBox* getDetailBox() const { return detailBox; }
  const std::vector<cocos2d::MenuItemSprite*>& getSlotItems() const { return slotItems; }
  cocos2d::MenuItemSprite* getTrainButton() const { return trainButton; }
  bool hasNoFreeSlot() const { return noFreeSlot; }

 protected:
  RaceAttributeTrainLayer();
  ~RaceAttributeTrainLayer() override;

 private:
  void trainPressed(AttributeStoneData* stone);
  void rowTapped(cocos2d::MenuItemSprite* row, bool open);
  void returnStone();

  cocos2d::Sprite* topBackground = nullptr;
  cocos2d::Label* titleLabel = nullptr;
  StoneDetailBox* detailBox = nullptr;
  StoneBag* stoneBag = nullptr;
  bool noFreeSlot = false;
  std::vector<cocos2d::MenuItemSprite*> slotItems;
  cocos2d::MenuItemSprite* trainButton = nullptr;
};

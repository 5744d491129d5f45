#pragma once

#include "cocos2d.h"

class GoodsData;
class GoodsView;
class Pet;

// The pet's equipment panel: the pet standing on its line, its name plate, the power of its worn
// equipment and one slot frame per pet equipment part, with the worn goods shown on them.
class PetPanel : public cocos2d::Node {
 public:
  // Frames: 0 head (part 12), 1 amulet (part 11), 2 clothes (part 13), 3 charm (part 14).
  static constexpr int kFrameCount = 4;

  static PetPanel* create(const cocos2d::Vector<GoodsData*>& goods, Pet* pet);
  ~PetPanel() override;

  void updateEquipments(const cocos2d::Vector<GoodsData*>& goods);
  const cocos2d::Vector<GoodsView*>& getAdapter() const { return _adapter; }
  const cocos2d::Vector<cocos2d::Sprite*>& getViewArr() const { return _frames; }
  // The equipment line's size: the drop rectangle of the page.
  const cocos2d::Size& getContentSize() const override;

  // The frame of a pet equipment part, -1 for any other part.
  static int frameOfPart(int part);

  // --- Read back ---
  int getPower() const { return _power; }
  cocos2d::Label* getPowerLabel() const { return _powerLabel; }
  cocos2d::Sprite* getLine() const { return _line; }
  Pet* getPet() const { return _pet; }

 private:
  PetPanel() = default;
  bool init(const cocos2d::Vector<GoodsData*>& goods, Pet* pet);
  void createView();
  void placeLevelIcon();

  Pet* _pet = nullptr;
  cocos2d::Sprite* _line = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Vector<GoodsView*> _adapter;
  cocos2d::Vector<cocos2d::Sprite*> _frames;
  cocos2d::Label* _powerLabel = nullptr;
  cocos2d::Sprite* _levelIcon = nullptr;
  int _power = 0;
  mutable cocos2d::Size _size;
};

#pragma once

#include "ui/SlideInUILayer.h"

#include "cocos2d/extension/ScrollViewDelegate.h"

#include <vector>

struct AttributeStoneData;
class StoneBag;
class StoneDetailBox;
class StoneView;

// The screen on which one stone devours others: the chosen stone with an experience bar that
// previews the materials' gain on top, the devour bag below and the detail box on the right.
class AttributeStoneLayer : public SlideInUILayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kHelpType = 27;

  static AttributeStoneLayer* create();

  // Experience figures of a main stone fed with materials worth gain.
  struct Progress {
    int current = 0;
    int need = 0;
    int gain = 0;
    float previewPercent = 0;
    float currentPercent = 0;
    bool reachesCap = false;
  };
  static Progress progressOf(const AttributeStoneData& stone, int gain);

  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void updateTopView(AttributeStoneData* stone, const std::vector<StoneView*>& materials);

  StoneBag* getStoneBag() const { return stoneBag; }
  StoneDetailBox* getDetailBox() const { return detailBox; }
  cocos2d::Label* getTitleLabel() const { return titleLabel; }
  cocos2d::Sprite* getTopBackground() const { return topBackground; }

 protected:
  AttributeStoneLayer();
  ~AttributeStoneLayer() override;

 private:
  void clearChoice();

  cocos2d::Label* titleLabel = nullptr;
  cocos2d::Sprite* topBackground = nullptr;
  StoneDetailBox* detailBox = nullptr;
  StoneBag* stoneBag = nullptr;
};

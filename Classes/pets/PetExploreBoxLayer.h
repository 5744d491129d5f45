#pragma once

#include "pets/PetExploreData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// What the box waiting at a site may hold: its name, picture, description, the gold and pet skill
// books it always carries and the icons of its possible drops. Grants nothing.
class PetExploreBoxLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static PetExploreBoxLayer* create(const PetExploreData& record);
  // The drop heading's scale for its own width: 0.9 up to 1.1 times 175 points, else 175 wide.
  static float headingScale(float width);
  ~PetExploreBoxLayer() override;

  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}
  cocos2d::Sprite* getFrame() const { return _bgSprite; }

 private:
  PetExploreBoxLayer() = default;
  bool init(const PetExploreData& record);

  cocos2d::Sprite* _bgSprite = nullptr;
};

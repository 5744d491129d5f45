#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

// The overview of the owned pets' expedition buffs: a banner for each pet with a listed buff.
class PetExploreExamineLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static PetExploreExamineLayer* create();

  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}
  cocos2d::Sprite* getFrame() const { return _bgSprite; }
  // The buff ids of a pet that the overview lists: known, neither "0" nor empty, mapIcon non-zero.
  static std::vector<std::string> listedBuffs(int petId);
  // The buff lines' scale: smaller for German, Russian and Korean.
  static float lineScale(int language);

 private:
  PetExploreExamineLayer() = default;
  bool init() override;
  cocos2d::Node* banner(int petId) const;

  cocos2d::Sprite* _bgSprite = nullptr;
};

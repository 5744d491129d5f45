#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>

// A modal card of one pet, owned or not: its figure, name, level, power, description with its
// expedition bonuses and one panel per skill. A tap outside the card closes it.
class PetDetailsLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static PetDetailsLayer* create(int petId);
  ~PetDetailsLayer() override;
  virtual bool initWithPetId(int petId);
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  // The description, then after a blank line each expedition bonus's text on its own line.
  static std::string descriptionText(const std::string& description, const std::string& bonusIds,
                                     const cocos2d::ValueMap& bonusTable);

  cocos2d::Sprite* getCard() const { return _card; }

 private:
  PetDetailsLayer();
  void buildSkills(class Pet* pet, const cocos2d::ValueMap& entry);
  cocos2d::Rect cardRect() const;

  cocos2d::Sprite* _card = nullptr;
};

#pragma once

#include "cocos2d.h"

#include <functional>

// The full-screen presentation of a newly obtained pet (type 1) or of a picture (type 2): a dark
// backdrop, story lines fading in one by one, then the reveal. A touch closes it once the reveal is
// complete.
class PetPerformLayer : public cocos2d::Node {
 public:
  static constexpr int kZOrder = 2997;
  static constexpr int kRevealSound = 144;
  static constexpr int kShownSound = 148;
  static constexpr const char* kTable = "petObtainPerform.plist";
  static constexpr const char* kFirstPetEvent = "CREATE_PET_BAG";
  static constexpr float kTextDelay = 0.5f;

  static PetPerformLayer* create(int petId, int performId, std::function<void()> onClose);
  ~PetPerformLayer() override;

  void showViewOne(int petId);
  bool isClosable() const { return _closable; }
  int getType() const { return _type; }
  // When the reveal starts after the layer was added, from the row's story lines.
  static float revealDelay(int textNum) { return kTextDelay + 1.0f + static_cast<float>(textNum); }

 private:
  PetPerformLayer();
  bool init(int petId, int performId, std::function<void()> onClose);
  void startReveal(int petId, const cocos2d::ValueMap& row);
  void onTouchEnded();

  bool _closable = false;
  int _type = 0;
  std::function<void()> _onClose;
  cocos2d::LayerColor* _backdrop = nullptr;
};

#pragma once

#include "cocos2d.h"

#include <string>

// Presents a pet skin just unlocked: a celebration over a dark screen, the title, the skin's name
// and the pet wearing it. A tap closes it, but not in its first second.
class PetGetSkinLayer : public cocos2d::Node {
 public:
  static constexpr int kZOrder = 2997;
  static constexpr float kClosableAfter = 1.0f;

  static PetGetSkinLayer* create(int petId, const std::string& skinId);
  ~PetGetSkinLayer() override;
  bool isClosable() const { return _closable; }

 private:
  PetGetSkinLayer();
  bool init(int petId, const std::string& skinId);

  bool _closable = false;
};

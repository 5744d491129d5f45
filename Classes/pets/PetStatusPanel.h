#pragma once

#include "actors/InstalledPort.h"

#include "cocos2d/math/Vec2.h"

class PetData;
namespace cocos2d {
class Node;
}

// The shared pet status panel (health and level of the shown pet) as the pet pages use it. The
// dungeon's status layer installs its own; until then nothing is shown.
class PetStatusPanel : public InstalledPort<PetStatusPanel> {
 public:
  static constexpr int kPageZ = 999;

  virtual ~PetStatusPanel() = default;

  // Moves the panel from its former parent onto the page, in the bag-page look, at the position.
  virtual void showOn(cocos2d::Node* /*page*/, const cocos2d::Vec2& /*position*/) {}
  // Previews the health a candidate record of the shown pet would have.
  virtual void preview(PetData* /*candidate*/) {}
};

#pragma once

namespace cocos2d {
class Node;
}

// The pet screens in the widget gallery, over an unsaved fixture: the fox at war at level 12 with
// its second skill unlocked, and the ice spirit at rest.
class PetGalleryPage {
 public:
  static constexpr int kFox = 101;
  static constexpr int kSpirit = 102;
  static constexpr int kFoxLevel = 12;

  // Replaces the pet manager's pets with the fixture; nothing of it is written.
  static void installFixture();
  // The pet root screen on its equipment page.
  static cocos2d::Node* create();
};

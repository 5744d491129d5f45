#pragma once

#include <string>

namespace cocos2d {
class Node;
}
namespace spine {
class SkeletonAnimation;
}

// The pet screens' shared pieces: a pet's side skeleton in a skin and a label fitted to a width.
namespace petfigure {

constexpr int kSilverPet = 108;
constexpr const char* kSilverSkin = "10801";

// The side skeleton of a pet's "spine" files wearing the skin, looping "idle1"; pet 108's silver
// skin is its own skeleton in the skin "normal". Null when the files are missing.
spine::SkeletonAnimation* createSide(const std::string& spine, int petId, const std::string& skin);
// A node as wide as width or wider is scaled down to exactly width.
void fitWidth(cocos2d::Node* node, float width);
// The power of a pet: the scores of the equipment worn under its id.
int powerOf(int petId);

}  // namespace petfigure

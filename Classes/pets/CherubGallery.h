#pragma once

namespace cocos2d {
class Node;
}

// The cherub screens with sample cherubs (kept in memory, never saved), for the widget gallery.
namespace CherubGallery {

enum Page { BATTLE, GROWTH, CHOICE, BOX, PAGE_COUNT };

// Have ids of the sample: two at war (slots 1 and 3), a growth target with its food, and a cherub
// ready for its next star with two of its kind.
constexpr int kAtWarFirst = 801;
constexpr int kAtWarThird = 802;
constexpr int kGrowing = 803;
constexpr int kFood = 804;
constexpr int kSecondFood = 805;
constexpr int kRising = 806;
constexpr int kRisingFood = 807;

void useSample();
cocos2d::Node* buildPage(Page page);

}  // namespace CherubGallery

#pragma once

namespace cocos2d {
class Node;
}

// The town's way into the card screens until the smithy exists.
namespace TownCardEntry {

// Adds the card book button to the town layer.
void add(cocos2d::Node* town);
// Opens the card screens when the feature is unlocked; otherwise says it is not.
void open();

}  // namespace TownCardEntry

#pragma once

namespace cocos2d {
class Node;
}

// The card screens with a sample collection, for the widget gallery.
namespace CardGallery {

enum Page { ROOT, PICKER, REFINE, OBTAINED, CODEX, PAGE_COUNT };

// Puts the sample collection in place (shown, not saved) and answers time requests at the
// sample's own time.
void useSample();
cocos2d::Node* buildPage(Page page);

}  // namespace CardGallery

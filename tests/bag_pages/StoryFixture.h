// A story store of fixed chapters standing in for the story subsystem in the tests.
#pragma once

#include "bag/DocumentStorySource.h"

#include "cocos2d.h"

#include <vector>

namespace pagestest {

// Serves chapters that a test puts straight into a public vector and notes each page id reported
// as seen. The list it hands out points into that vector, so marking a page changes the stored
// chapter, and adding or removing chapters can leave earlier pointers dangling.
class FixtureStories : public DocumentStorySource {
 public:
  std::vector<DocumentChapter> book;
  std::vector<int> seen;

  static DocumentPage page(int id, bool collected, bool isNew)
  {
    DocumentPage made;
    made.id = id;
    made.collected = collected;
    made.isNew = isNew;
    made.title = "Paper " + std::to_string(id);
    made.content = "The text of paper " + std::to_string(id) + ".";
    return made;
  }
  static DocumentChapter chapter(DocumentChapter::Kind kind, bool mainQuest, const std::string& title,
                                 std::vector<DocumentPage> pages)
  {
    DocumentChapter made;
    made.kind = kind;
    made.mainQuest = mainQuest;
    made.title = title;
    made.pages = std::move(pages);
    return made;
  }

  std::vector<DocumentChapter*> chapters() override
  {
    std::vector<DocumentChapter*> list;
    for (DocumentChapter& each : book) list.push_back(&each);
    return list;
  }
  // The id is noted even when the chapter has no such page, and a repeated call notes it again;
  // the answer is true in both cases.
  bool markSeen(DocumentChapter& chapter, int pageId) override
  {
    seen.push_back(pageId);
    for (DocumentPage& each : chapter.pages) {
      if (each.id == pageId) each.isNew = false;
    }
    return true;
  }
  cocos2d::Node* createPageNode(const DocumentChapter&, const DocumentPage& shown) override
  {
    auto* label = cocos2d::Label::createWithBMFont("font_text_content.fnt", shown.content);
    // The name carries the page id, for instance "page7", so a test can find the node by name.
    label->setName("page" + std::to_string(shown.id));
    return label;
  }
};

}  // namespace pagestest

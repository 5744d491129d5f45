#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// One story paper or comic page as the documents list shows it.
struct DocumentPage {
  int id = 0;
  bool collected = false;
  bool isNew = false;
  std::string title;    // story papers; comic pages take theirs from "comic_lines.plist"
  std::string content;  // story papers
};

// One story chapter (main or side quest) or comic chapter with its pages in order.
struct DocumentChapter {
  enum class Kind { Story, Comic };
  Kind kind = Kind::Story;
  bool mainQuest = false;
  std::string title;
  std::vector<DocumentPage> pages;
  // The store's own answer for the chapter's new mark; without it the pages' flags decide.
  std::function<bool()> newMark;

  bool isNothingCollected() const;
  bool hasNewPage() const;
  // Position of a page among all the chapter's pages; -1 when it is not there.
  int indexOf(int pageId) const;
};

// What the documents list needs of the story and comic stores. The story subsystem installs its
// stores here; without them (or without chapters) the story tab says nothing was found yet.
class DocumentStorySource {
 public:
  virtual ~DocumentStorySource() = default;
  // The story chapters in catalogue order, then the comic, race, soul and song chapters. The
  // chapters stay owned by the source and valid while the list is shown.
  virtual std::vector<DocumentChapter*> chapters() = 0;
  // Clears a page's new flag in its store (the store saves it); false when that failed.
  [[nodiscard]] virtual bool markSeen(DocumentChapter& chapter, int pageId) = 0;
  // The detail page of a collected page: a paper with its text, or the whole comic; null when none.
  virtual cocos2d::Node* createPageNode(const DocumentChapter& chapter, const DocumentPage& page) = 0;

  // Not owned; null uninstalls.
  static void install(DocumentStorySource* source);
  static DocumentStorySource* installed();
};

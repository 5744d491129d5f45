/*
 * Answers questions about a chapter by scanning its pages in order, and keeps the one installed
 * story source in a file-wide pointer.
 */
#include "bag/DocumentStorySource.h"

#include <algorithm>

namespace {
DocumentStorySource* gSource = nullptr;
}

bool DocumentChapter::isNothingCollected() const
{
  // A chapter without pages also counts as nothing collected, because none_of is true for an empty
  // range.
  return std::none_of(pages.begin(), pages.end(), [](const DocumentPage& page) { return page.collected; });
}

bool DocumentChapter::hasNewPage() const
{
  if (newMark) return newMark();
  return std::any_of(pages.begin(), pages.end(), [](const DocumentPage& page) { return page.isNew; });
}

int DocumentChapter::indexOf(int pageId) const
{
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].id == pageId) return static_cast<int>(i);
  }
  return -1;
}

void DocumentStorySource::install(DocumentStorySource* source) { gSource = source; }

DocumentStorySource* DocumentStorySource::installed() { return gSource; }

/*
 * Creates story papers from two text numbers, resolving both texts once at creation, so a paper
 * keeps those strings for its whole life.
 */
#include "story/SubDramaData.h"

#include "ui/LocalString.h"

#include <new>

USING_NS_CC;

namespace {
int intOf(const ValueMap& record, const char* key)
{
  auto it = record.find(key);
  return it == record.end() ? 0 : it->second.asInt();
}
}  // namespace

SubDramaData* SubDramaData::create(const ValueMap& record) { return create(intOf(record, "title"), intOf(record, "content")); }

SubDramaData* SubDramaData::create(int titleId, int contentId)
{
  auto* entry = new (std::nothrow) SubDramaData();
  if (entry && entry->init(titleId, contentId)) {
    entry->autorelease();
    return entry;
  }
  // A failed init comes here before autorelease, so a plain delete is enough; deleting null after
  // a failed allocation does nothing.
  delete entry;
  return nullptr;
}

bool SubDramaData::init(int titleId, int contentId)
{
  _titleId = titleId;
  _title = LocalString::getLocalString(std::to_string(titleId));
  if (_title.empty()) return false;
  _contentId = contentId;
  _content = LocalString::getLocalString(std::to_string(contentId));
  return !_content.empty();
}

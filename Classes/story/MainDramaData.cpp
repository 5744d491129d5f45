/*
 * Turns a catalogue record into a story chapter and sums up the collected and new flags of its
 * papers. init() rejects a record at the first unusable field, then links both ways: the chapter
 * holds its papers, and each paper is given the chapter's position. The queries read the papers'
 * flags afresh at each call.
 */
#include "story/MainDramaData.h"

#include "data/DataController.h"
#include "story/DramaManager.h"
#include "story/SubDramaData.h"
#include "ui/LocalString.h"

#include <new>

USING_NS_CC;

MainDramaData* MainDramaData::create(const ValueMap& record, const Finder& find)
{
  auto* chapter = new (std::nothrow) MainDramaData();
  if (chapter && chapter->init(record, find)) {
    chapter->autorelease();
    return chapter;
  }
  delete chapter;
  return nullptr;
}

bool MainDramaData::init(const ValueMap& record, const Finder& find)
{
  auto main = record.find("main");
  // A chapter without the mark is a side chapter.
  _isMain = main != record.end() && main->second.asBool();
  auto title = record.find("title");
  if (title == record.end()) return false;
  _title = LocalString::getLocalString(title->second.asString());
  // Checked after the lookup, so a key that yields an empty text also rejects the chapter.
  if (_title.empty()) return false;
  auto list = record.find("dramas");
  if (list == record.end() || list->second.getType() != Value::Type::VECTOR || list->second.asValueVector().empty()) return false;
  auto index = record.find("index");
  // Without "index" the papers get kNoChapter and the chapter is still made.
  const int position = index == record.end() ? SubDramaData::kNoChapter : index->second.asInt();
  for (const Value& id : list->second.asValueVector()) {
    if (SubDramaData* entry = find(id.asInt())) {
      entry->setMainIndex(position);
      _dramas.pushBack(entry);
    }
  }
  // The main table is there for the chapter's papers; the chapter stands only when it is.
  return DataController::excSqlVec({DramaManager::createSql(false)});
}

bool MainDramaData::isNothingCollected() const
{
  for (SubDramaData* entry : _dramas) {
    if (entry->isCollected()) return false;
  }
  return true;
}

// Ends at the first uncollected paper. With no papers found it is true, as isNothingCollected()
// is.
bool MainDramaData::isAllCollected() const
{
  for (SubDramaData* entry : _dramas) {
    if (!entry->isCollected()) return false;
  }
  return true;
}

bool MainDramaData::hasNewSubDrama() const
{
  for (SubDramaData* entry : _dramas) {
    if (entry->isNew()) return true;
  }
  return false;
}

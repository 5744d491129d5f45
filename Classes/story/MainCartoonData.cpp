/*
 * Builds a comic chapter from its plist record and answers questions about its comics' flags.
 * create() looks the listed ids up through the caller's finder and hands the chapter out only when
 * init() has succeeded to its end. The chapter stores no flags itself: its queries walk the comics
 * and read their present state.
 */
#include "story/MainCartoonData.h"

#include "data/DataController.h"
#include "story/CartoonManager.h"
#include "story/SubCartoonData.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <new>

USING_NS_CC;

MainCartoonData* MainCartoonData::create(const ValueMap& chapter, const Finder& find)
{
  auto* made = new (std::nothrow) MainCartoonData();
  if (made && made->init(chapter, find)) {
    made->autorelease();
    return made;
  }
  delete made;
  return nullptr;
}

bool MainCartoonData::init(const ValueMap& chapter, const Finder& find)
{
  auto des = chapter.find("des");
  _title = des == chapter.end() ? std::string() : LocalString::getLocalString(des->second.asString());
  auto list = chapter.find("crosshead_list");
  if (list == chapter.end() || list->second.getType() != Value::Type::VECTOR || list->second.asValueVector().empty()) return false;
  for (const Value& id : list->second.asValueVector()) {
    // Unknown ids are skipped: a list of 3, 9, 5 with no comic 9 gives 3, 5.
    if (SubCartoonData* comic = find(id.asInt())) _comics.pushBack(comic);
  }
  // The main table is there for the chapter's comics; the chapter stands only when it is.
  return DataController::excSqlVec({CartoonManager::createTableSql(false)});
}

bool MainCartoonData::isNothingCollected() const
{
  return std::none_of(_comics.begin(), _comics.end(), [](SubCartoonData* c) { return c->isCollected(); });
}

// True for a chapter whose ids were all unknown, and so is isNothingCollected().
bool MainCartoonData::isAllCollected() const
{
  return std::all_of(_comics.begin(), _comics.end(), [](SubCartoonData* c) { return c->isCollected(); });
}

bool MainCartoonData::hasNewSubCartoon() const
{
  return std::any_of(_comics.begin(), _comics.end(), [](SubCartoonData* c) { return c->isNew(); });
}

/*
 * Keeps the parsed announcements in two lists of plain pointers, while a third, private list owns
 * the records behind them. A refill runs as clear, add for each record, then sort, because adding
 * appends without ordering. The seen ids are a separate text held by DataController, so clearing
 * the lists leaves them alone and a reloaded announcement is still known as seen.
 */
#include "web/AnnouncementDataManager.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "web/IdList.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

int hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: tolower on a negative char is undefined.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

AnnouncementDataManager* AnnouncementDataManager::getInstance()
{
  static AnnouncementDataManager instance;
  return &instance;
}

void AnnouncementDataManager::clearAnnouncements()
{
  // Record pointers a caller kept from the lists dangle after this.
  gameAnnouncements.clear();
  activityAnnouncements.clear();
  _owned.clear();
}

void AnnouncementDataManager::addAnnouncement(AnnouncementCellData* record, int type)
{
  // Ownership is taken before the checks, so a record of a refused type is freed on return. The
  // same pointer must not be added twice.
  std::unique_ptr<AnnouncementCellData> owned(record);
  if (!record || (type != kGameKind && type != kActivityKind)) return;
  (type == kGameKind ? gameAnnouncements : activityAnnouncements).push_back(record);
  _owned.push_back(std::move(owned));
}

void AnnouncementDataManager::sortAnnouncements()
{
  for (std::vector<AnnouncementCellData*>* list : {&gameAnnouncements, &activityAnnouncements}) {
    if (list->size() < 2) continue;
    // Times are compared as numbers, since as text "9" would rank above "10". An empty or
    // unreadable time counts as 0 and sinks below later ones; equal times keep the order in which
    // they were added.
    std::stable_sort(list->begin(), list->end(), [](const AnnouncementCellData* a, const AnnouncementCellData* b) {
      return std::atoll(a->startTime.c_str()) > std::atoll(b->startTime.c_str());
    });
  }
}

const std::vector<AnnouncementCellData*>& AnnouncementDataManager::listOf(int kind) const
{
  return kind == kGameKind ? gameAnnouncements : activityAnnouncements;
}

std::string AnnouncementDataManager::seenText()
{
  return DataController::getSeenAnnouncementID();
}

bool AnnouncementDataManager::isSeen(int id) { return IdList::has(seenText(), id, ';'); }

std::string AnnouncementDataManager::withSeenId(const std::string& stored, int id) { return IdList::with(stored, id, ';'); }

void AnnouncementDataManager::markSeen(int id)
{
  DataController::setSeenAnnouncementID(withSeenId(seenText(), id));
}

bool AnnouncementDataManager::isAllAnnouncementsSeen() const
{
  const std::vector<std::string> pieces = ValueLookup::fields(seenText(), ';');
  if (pieces.empty()) return !hasAny();
  for (const std::vector<AnnouncementCellData*>* list : {&gameAnnouncements, &activityAnnouncements}) {
    for (const AnnouncementCellData* record : *list) {
      // Whole pieces are compared, so a stored 112 does not mark 12 as seen.
      if (std::find(pieces.begin(), pieces.end(), std::to_string(record->id)) == pieces.end()) return false;
    }
  }
  return true;
}

cocos2d::Color3B AnnouncementDataManager::hexStringToColor3B(const std::string& text, const cocos2d::Color3B& fallback)
{
  // Exactly seven characters keep the indexes 1 to 6 below in range.
  if (text.size() != 7) return fallback;
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const int high = hexDigit(text[static_cast<size_t>(1 + 2 * i)]);
    const int low = hexDigit(text[static_cast<size_t>(2 + 2 * i)]);
    if (high < 0 || low < 0) return fallback;
    // "#FF8000" gives 15 * 16 + 15 = 255, then 128 and 0; two digits never exceed 255, so the
    // casts below lose nothing.
    parts[i] = high * 16 + low;
  }
  return cocos2d::Color3B(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]), static_cast<uint8_t>(parts[2]));
}

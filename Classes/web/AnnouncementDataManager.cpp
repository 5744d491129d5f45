#include "web/AnnouncementManager.h"

#include "web/WebRequestController.h"

#include "data/ValueLookup.h"
#include "web/IdList.h"

#include "cocos2d/io/UserDefault.h"

#include <algorithm>
#include <cctype>

namespace {

int hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace

AnnouncementManager* AnnouncementManager::getInstance()
{
  static AnnouncementManager instance;
  return &instance;
}

const std::vector<WebNotice>& AnnouncementManager::noticesOf(int kind) const
{
  WebRequestController* web = WebRequestController::getInstance();
  return kind == kActivityKind ? web->getActivityNotices() : web->getGameNotices();
}

bool AnnouncementManager::hasAny() const { return !noticesOf(kGameKind).empty() || !noticesOf(kActivityKind).empty(); }

std::string AnnouncementManager::seenText() const
{
  return cocos2d::UserDefault::getInstance()->getStringForKey(kSeenKey, "");
}

bool AnnouncementManager::isSeen(int id) const { return IdList::has(seenText(), id, ';'); }

std::string AnnouncementManager::withSeenId(const std::string& stored, int id) { return IdList::with(stored, id, ';'); }

void AnnouncementManager::markSeen(int id)
{
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();
  settings->setStringForKey(kSeenKey, withSeenId(seenText(), id));
  settings->flush();
}

bool AnnouncementManager::isAllSeen() const
{
  const std::vector<std::string> pieces = ValueLookup::fields(seenText(), ';');
  if (pieces.empty()) return !hasAny();
  for (int kind : {kGameKind, kActivityKind}) {
    for (const WebNotice& notice : noticesOf(kind)) {
      if (std::find(pieces.begin(), pieces.end(), std::to_string(notice.id)) == pieces.end()) return false;
    }
  }
  return true;
}

void AnnouncementManager::setExpanded(int kind, int id, bool expanded)
{
  if (expanded) {
    _expanded[index(kind)].insert(id);
  } else {
    _expanded[index(kind)].erase(id);
  }
}

void AnnouncementManager::reset()
{
  for (std::set<int>& ids : _expanded) ids.clear();
}

cocos2d::Color3B AnnouncementManager::hexStringToColor3B(const std::string& text, const cocos2d::Color3B& fallback)
{
  if (text.size() != 7 || text[0] != '#') return fallback;
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    const int high = hexDigit(text[static_cast<size_t>(1 + 2 * i)]);
    const int low = hexDigit(text[static_cast<size_t>(2 + 2 * i)]);
    if (high < 0 || low < 0) return fallback;
    parts[i] = high * 16 + low;
  }
  return cocos2d::Color3B(static_cast<uint8_t>(parts[0]), static_cast<uint8_t>(parts[1]), static_cast<uint8_t>(parts[2]));
}

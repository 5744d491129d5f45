#pragma once

#include "cocos2d/base/Types.h"

#include <set>
#include <string>
#include <vector>

struct WebNotice;

// The announcements the board shows, read from the web controller's two lists (kind 1 game
// notices, kind 2 activity notices), with the ids seen on this device ("KEY_SEEN_ANNOUNCEMENT_ID",
// joined by ";") and the entries the board shows expanded while the game runs. Main thread only.
class AnnouncementManager {
 public:
  static constexpr int kGameKind = 1;
  static constexpr int kActivityKind = 2;
  static constexpr const char* kSeenKey = "KEY_SEEN_ANNOUNCEMENT_ID";

  static AnnouncementManager* getInstance();

  const std::vector<WebNotice>& noticesOf(int kind) const;
  bool hasAny() const;

  // --- Seen marks ---
  std::string seenText() const;
  bool isSeen(int id) const;
  // Adds the id to the stored seen list once (the list is written back in any case).
  void markSeen(int id);
  static std::string withSeenId(const std::string& stored, int id);
  // Every listed announcement seen; true with none listed, false with some and none seen.
  bool isAllSeen() const;

  // --- Expanded entries (kept while the game runs) ---
  bool isExpanded(int kind, int id) const { return _expanded[index(kind)].count(id) != 0; }
  void setExpanded(int kind, int id, bool expanded);
  void toggleExpanded(int kind, int id) { setExpanded(kind, id, !isExpanded(kind, id)); }
  void reset();

  // "#rrggbb" as a colour; a text of another form gives the fallback.
  static cocos2d::Color3B hexStringToColor3B(const std::string& text,
                                             const cocos2d::Color3B& fallback = cocos2d::Color3B::WHITE);

 private:
  AnnouncementManager() = default;
  static size_t index(int kind) { return kind == kActivityKind ? 1 : 0; }

  std::set<int> _expanded[2];
};

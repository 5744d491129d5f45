#pragma once

#include "web/WebTextLine.h"

#include "cocos2d/base/Types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One server announcement: its title line (none when the reply's title held no line), body
// lines, hot badge, start time (decimal epoch seconds) and id; isOpen is the board's expanded mark.
struct AnnouncementCellData {
  std::optional<AnnouncementData> title;
  std::vector<AnnouncementData> content;
  bool isHot = false;
  std::string startTime;
  int id = 0;
  bool isOpen = false;
};

// The announcements of the last good reply, game (type 1) and activity (type 2) ones, each newest
// first, and the ids seen on this device ("KEY_SEEN_ANNOUNCEMENT_ID", joined by ";"). The store
// owns its records. Main thread only.
class AnnouncementDataManager {
 public:
  static constexpr int kGameKind = 1;
  static constexpr int kActivityKind = 2;
  static constexpr const char* kSeenKey = "KEY_SEEN_ANNOUNCEMENT_ID";

  static AnnouncementDataManager* getInstance();

  void clearAnnouncements();
  // Takes the record; a type other than 1 or 2 adds (and keeps) nothing.
  void addAnnouncement(AnnouncementCellData* record, int type);
  // Each list by start time, greatest first.
  void sortAnnouncements();
  // Every listed announcement seen; true with none listed, false with some and none seen.
  bool isAllAnnouncementsSeen() const;

  // "#rrggbb" as a colour (the first character is skipped); a text of another form gives the fallback.
  static cocos2d::Color3B hexStringToColor3B(const std::string& text,
                                             const cocos2d::Color3B& fallback = cocos2d::Color3B::WHITE);

  // The list of a kind (1 game, else activity).
  const std::vector<AnnouncementCellData*>& listOf(int kind) const;
  bool hasAny() const { return !gameAnnouncements.empty() || !activityAnnouncements.empty(); }

  // --- Seen marks ---
  static std::string seenText();
  static bool isSeen(int id);
  // Adds the id to the stored seen list once (the list is written back in any case).
  static void markSeen(int id);
  static std::string withSeenId(const std::string& stored, int id);

  std::vector<AnnouncementCellData*> gameAnnouncements;
  std::vector<AnnouncementCellData*> activityAnnouncements;

 private:
  AnnouncementDataManager() = default;

  std::vector<std::unique_ptr<AnnouncementCellData>> _owned;
};

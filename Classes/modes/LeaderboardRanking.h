#pragma once

#include "net/LeaderboardMessages.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The leaderboard page's arithmetic: the player ranked against the bundle's field of rivals, which
// rows are in view, where the pinned copy of the player's row goes and the scroll bar's thumb.
namespace LeaderboardRanking {

using Entry = Zembra::Vorn::Msg::PlayerOnBoard;

constexpr int kEquipmentBoard = 10002;
constexpr int kNoRank = 99;
constexpr int kShownPlaces = 20;
constexpr float kRowHeight = 64;
constexpr float kRowWidth = 460;
constexpr float kThumbRows = 9;

struct Ranking {
  std::vector<Entry> rows;
  // Index of the player's row, -1 for none.
  int ownIndex = -1;
  // The player's place before the last row was dropped.
  int ownRank = kNoRank;
  // The player's own row was the one dropped and was put back.
  bool reinserted = false;
};

// Ranks the rivals and the player's entry by score (higher first), drops the lowest row and puts
// the player's row back when it was the one dropped (unless black-listed).
Ranking rank(std::vector<Entry> rivals, const Entry& own, std::uint32_t uniqueId, bool blackListed);

// The rows at the top and bottom edges of the table view.
std::pair<int, int> visibleRowRange(float offsetY, float viewHeight, float contentHeight);

enum class OwnRow { None, Inside, PinnedTop, PinnedBottom };
OwnRow ownRowPlace(int ownIndex, float offsetY, float viewHeight, float contentHeight);

// The scroll position: 1 at the top of the list, 0 at the bottom; 1 when the list does not scroll.
float scrollRatio(float offsetY, float viewHeight, float contentHeight);
// The thumb's vertical scale: its height becomes trackHeight × 9 / rows; the whole track without rows.
float thumbScale(float trackHeight, float thumbHeight, int rows);

// A place as the row shows it: beyond 20 the player's own row shows "20+".
std::string rankText(int rank, bool isMe);
const char* rankIconFrame(int rank);
// The board kind's icon, empty for a kind without one.
const char* kindIconFrame(int kind, bool chinese);
const char* backgroundFrame(bool isMe, bool chinese);

}  // namespace LeaderboardRanking

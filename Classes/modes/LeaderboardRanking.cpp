/*
 * Works out a leaderboard page from plain arguments, with no node or shared state touched. rank
 * merges the player into the rivals and yields the rows to show plus the player's index;
 * ownRowPlace takes that index with the scroll offset and asks visibleRowRange for the edge rows.
 * The remaining functions turn offsets, row counts, places and board kinds into scales, texts and
 * frame names.
 */
#include "modes/LeaderboardRanking.h"

#include <algorithm>

namespace LeaderboardRanking {

Ranking rank(std::vector<Entry> rivals, const Entry& own, std::uint32_t uniqueId, bool blackListed)
{
  Ranking result;
  std::vector<Entry> rows = std::move(rivals);
  rows.push_back(own);
  // Equal scores have no fixed order, because std::sort is not stable.
  std::sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].id == own.id) {
      result.ownRank = static_cast<int>(k) + 1;
      break;
    }
  }
  // The player was appended above, so there is at least one row to drop. With 20 rivals who all
  // score higher, ownRank is 21 and the player's row goes.
  rows.pop_back();
  const auto found = std::find_if(rows.begin(), rows.end(), [uniqueId](const Entry& e) { return e.id == uniqueId; });
  if (found != rows.end()) {
    result.ownIndex = static_cast<int>(found - rows.begin());
  } else if (!blackListed) {
    if (result.ownRank >= 1 && result.ownRank <= kShownPlaces) {
      // The place is capped at the row count: with 5 rivals all ahead, ownRank is 6, 5 rows
      // remain, and the row goes in at index 5, the end.
      const size_t at = std::min(static_cast<size_t>(result.ownRank - 1), rows.size());
      rows.insert(rows.begin() + static_cast<long>(at), own);
      result.ownIndex = static_cast<int>(at);
    } else {
      rows.push_back(own);
      result.ownIndex = static_cast<int>(rows.size()) - 1;
    }
    result.reinserted = true;
  }
  result.rows = std::move(rows);
  return result;
}

std::pair<int, int> visibleRowRange(float offsetY, float viewHeight, float contentHeight)
{
  const int offset = static_cast<int>(offsetY);
  const int view = static_cast<int>(viewHeight);
  const int content = static_cast<int>(contentHeight);
  const int row = static_cast<int>(kRowHeight);
  // At the top the offset is view minus content, at the bottom 0. With content 1280 and view 576,
  // offset -704 gives rows 0 and 9, offset 0 gives 11 and 20.
  return {(content + offset - view) / row, (content + offset) / row};
}

OwnRow ownRowPlace(int ownIndex, float offsetY, float viewHeight, float contentHeight)
{
  if (ownIndex < 0) return OwnRow::None;
  // Row 0 is tested on the raw offset, since at the top first is 0 and the strict comparison below
  // would miss it. It counts as inside only while the list is pulled past its top.
  if (ownIndex == 0) return offsetY < viewHeight - contentHeight ? OwnRow::Inside : OwnRow::PinnedTop;
  const auto [first, last] = visibleRowRange(offsetY, viewHeight, contentHeight);
  // Both edge rows count as outside, as they may be cut off: for edges 11 and 20, rows 12 to 19
  // are inside, 11 is pinned at the top and 20 at the bottom.
  if (first < ownIndex && ownIndex < last) return OwnRow::Inside;
  if (first < ownIndex) return OwnRow::PinnedBottom;
  return OwnRow::PinnedTop;
}

float scrollRatio(float offsetY, float viewHeight, float contentHeight)
{
  const float span = contentHeight - viewHeight;
  if (span <= 0) return 1;
  // Unclamped: pulled past an end, the thumb follows beyond the track and the bar's view clips it.
  return -offsetY / span;
}

float thumbScale(float trackHeight, float thumbHeight, int rows)
{
  if (thumbHeight <= 0) return 1;
  if (rows <= 0) return trackHeight / thumbHeight;
  // For a track of 450, a thumb of 50 and 18 rows the scale is 450 * 9 / 18 / 50 = 4.5.
  return trackHeight * kThumbRows / static_cast<float>(rows) / thumbHeight;
}

std::string rankText(int rank, bool isMe)
{
  if (rank <= kShownPlaces || !isMe) return std::to_string(rank);
  return "20+";
}

const char* rankIconFrame(int rank)
{
  switch (rank) {
    case 1: return "ui_noticeboard_icon_rank_1.png";
    case 2: return "ui_noticeboard_icon_rank_2.png";
    case 3: return "ui_noticeboard_icon_rank_3.png";
    default: return "ui_noticeboard_icon_rank_normal.png";
  }
}

const char* kindIconFrame(int kind, bool chinese)
{
  switch (kind) {
    case 10000: return chinese ? "ui_noticeboard_icon_lv_cn.png" : "ui_noticeboard_icon_lv.png";
    case 10001: return "ui_noticeboard_icon_achievement.png";
    case 10002: return "ui_noticeboard_icon_equipment.png";
    case 10003: return "ui_noticeboard_icon_money.png";
    default: return "";
  }
}

const char* backgroundFrame(bool isMe, bool chinese)
{
  if (!isMe) return "ui_noticeboard_banner_rank_player.png";
  return chinese ? "ui_noticeboard_banner_rank_me_cn.png" : "ui_noticeboard_banner_rank_me.png";
}

}  // namespace LeaderboardRanking

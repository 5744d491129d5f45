#pragma once

#include <map>
#include <string>
#include <vector>

// The local leaderboard cache "TopPlayers.db" in the writable folder, read (never written) with the
// save's key: rows of "TopPlayer" and "TopPlayerEquipments" as column texts, absent columns absent.
class TopPlayersCache {
 public:
  using Row = std::map<std::string, std::string>;
  struct Rows {
    std::vector<Row> players;
    std::vector<Row> equipments;
  };

  static std::string defaultPath();
  // A missing file, a file the key cannot read or one without "TopPlayer" gives no rows.
  static Rows read(const std::string& path);
};

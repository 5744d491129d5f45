#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Zembra::Vorn {

// One pair of masks of the packet head: the head word's and the check word's.
struct KeyPair {
  std::uint32_t head = 0;
  std::uint32_t check = 0;
  bool operator==(const KeyPair&) const = default;
};

// The protocol's shared secrets: nine selector entries (3 and 4 the same pair) and the first seed.
// Client and server read them from the same settings.
struct NetKeys {
  std::array<KeyPair, 9> table{};
  std::uint32_t firstSeed = 0;
};

// Where the leaderboard server is and whether the game uses it. Read from the environment:
// VORN_ONLINE ("1" switches the online mode on), VORN_LEADERBOARD_HOST, VORN_LEADERBOARD_PORT,
// VORN_LEADERBOARD_KEYS (16 hexadecimal words: the head and check masks of the eight distinct
// pairs, entries 0 to 3 and 5 to 8 in order) and VORN_LEADERBOARD_SEED (hexadecimal).
struct LeaderboardSettings {
  static constexpr std::uint16_t kDefaultPort = 8170;

  bool online = false;
  std::string host = "127.0.0.1";
  std::uint16_t port = kDefaultPort;
  NetKeys keys = DefaultKeys();

  static NetKeys DefaultKeys();
  // The defaults overridden by whatever the environment sets; a malformed value is logged on
  // standard error and the default kept.
  static LeaderboardSettings FromEnvironment();
  // Parses the 16-word key text into a table; false leaves keys unchanged.
  [[nodiscard]] static bool ParseKeys(const std::string& text, NetKeys& keys);
};

}  // namespace Zembra::Vorn

/*
 * Builds the leaderboard settings from built-in defaults and the environment. FromEnvironment
 * begins with a complete set of defaults and overrides one value at a time, so a malformed value
 * does not disturb the others. Key words and the seed both go through parseHexWord.
 */
#include "net/LeaderboardSettings.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Zembra::Vorn {

namespace {

// At most eight characters keep the value within 32 bits, and checking where strtoul stopped
// refuses text such as 12G4. On false, out is left as it was, which is how a bad seed keeps its
// default.
bool parseHexWord(const std::string& text, std::uint32_t& out)
{
  if (text.empty() || text.size() > 8) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0') return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// A variable set to empty text counts as unset.
const char* environment(const char* name)
{
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

NetKeys LeaderboardSettings::DefaultKeys()
{
  // The default setting of the protocol's masks and first seed; both sides may override them.
  NetKeys keys;
  keys.table = {{{0x5A3C96E1u, 0x1F2E3D4Cu},
                 {0x8B7A6958u, 0x2468ACE0u},
                 {0xC3D2E1F0u, 0x13579BDFu},
                 {0x0F1E2D3Cu, 0x9ABCDEF0u},
                 {0x0F1E2D3Cu, 0x9ABCDEF0u},
                 {0x4B5A6978u, 0x76543210u},
                 {0xE1D2C3B4u, 0x0A1B2C3Du},
                 {0x71625344u, 0xF0E1D2C3u},
                 {0x39281706u, 0x6C5D4E3Fu}}};
  keys.firstSeed = 0x6D2B7C05u;
  return keys;
}

bool LeaderboardSettings::ParseKeys(const std::string& text, NetKeys& keys)
{
  std::vector<std::uint32_t> words;
  std::size_t start = 0;
  // With <= a trailing comma yields one more, empty word, which parseHexWord refuses; empty text
  // fails the same way.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::uint32_t word = 0;
    if (!parseHexWord(text.substr(start, end - start), word)) return false;
    words.push_back(word);
    start = end + 1;
  }
  if (words.size() != 16) return false;
  // The copy carries the existing first seed along, as the text holds masks alone.
  NetKeys parsed = keys;
  std::size_t w = 0;
  for (std::size_t entry = 0; entry < parsed.table.size(); ++entry) {
    // Entry 4 repeats entry 3 and takes no words, so 16 words fill nine entries: entry 3 takes
    // words 6 and 7, entry 5 words 8 and 9.
    if (entry == 4) {
      parsed.table[4] = parsed.table[3];
      continue;
    }
    parsed.table[entry] = {words[w], words[w + 1]};
    w += 2;
  }
  keys = parsed;
  return true;
}

LeaderboardSettings LeaderboardSettings::FromEnvironment()
{
  LeaderboardSettings settings;
  if (const char* online = environment("VORN_ONLINE")) settings.online = std::string(online) == "1";
  if (const char* host = environment("VORN_LEADERBOARD_HOST")) settings.host = host;
  if (const char* port = environment("VORN_LEADERBOARD_PORT")) {
    char* end = nullptr;
    const long value = std::strtol(port, &end, 10);
    // Refuses 0, 65536 and text with trailing characters such as 80x.
    if (*end == '\0' && value > 0 && value < 65536) {
      settings.port = static_cast<std::uint16_t>(value);
    } else {
      std::fprintf(stderr, "VORN_LEADERBOARD_PORT is not a port number; %u is used\n", settings.port);
    }
  }
  if (const char* keys = environment("VORN_LEADERBOARD_KEYS")) {
    if (!ParseKeys(keys, settings.keys)) std::fprintf(stderr, "VORN_LEADERBOARD_KEYS needs 16 hexadecimal words; the default keys are used\n");
  }
  if (const char* seed = environment("VORN_LEADERBOARD_SEED")) {
    if (!parseHexWord(seed, settings.keys.firstSeed)) std::fprintf(stderr, "VORN_LEADERBOARD_SEED is not a hexadecimal word; the default seed is used\n");
  }
  return settings;
}

}  // namespace Zembra::Vorn

/*
 * Reads the store's address from the environment and accepts it only as scheme, host and optional
 * port, so an empty url stands for both an unset and a malformed address.
 */
#include "net/CloudSettings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

bool hostCharacter(unsigned char c)
{
  return std::isalnum(c) || c == '.' || c == '-';
}

}  // namespace

std::string CloudSettings::ParseUrl(const std::string& text)
{
  std::string rest;
  std::string scheme;
  for (const char* prefix : {"http://", "https://"}) {
    const std::string start(prefix);
    if (text.compare(0, start.size(), start) == 0) {
      scheme = start;
      rest = text.substr(start.size());
    }
  }
  if (scheme.empty()) return {};
  // One closing slash is dropped; a second one, or a path, stays in the text and fails the host or
  // port check below.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  const std::size_t colon = rest.find(':');
  const std::string host = rest.substr(0, colon);
  if (host.empty()) return {};
  for (unsigned char c : host) {
    if (!hostCharacter(c)) return {};
  }
  if (colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    // At most five digits keeps strtol within range: "99999" still converts and is then refused as
    // above 65535.
    if (port.empty() || port.size() > 5) return {};
    for (unsigned char c : port) {
      if (!std::isdigit(c)) return {};
    }
    const long value = std::strtol(port.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return {};
  }
  return scheme + rest;
}

CloudSettings CloudSettings::FromEnvironment()
{
  CloudSettings settings;
  const char* value = std::getenv(kUrlVariable);
  if (!value || !*value) return settings;
  settings.url = ParseUrl(value);
  if (settings.url.empty()) {
    std::fprintf(stderr, "%s is not an address like http://127.0.0.1:8190; the game has no cloud store\n", kUrlVariable);
  }
  return settings;
}

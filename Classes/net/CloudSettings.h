#pragma once

#include <string>

// Where the cloud user store is: VORN_CLOUD_URL, an address "http://HOST:PORT" (as the local
// services server prints it; https too, a port is optional). Unset, the game has no cloud package.
struct CloudSettings {
  static constexpr const char* kUrlVariable = "VORN_CLOUD_URL";

  // The store's base address without a trailing "/"; empty when there is none.
  std::string url;

  bool hasStore() const { return !url.empty(); }
  // A malformed address is logged on standard error and leaves no store.
  static CloudSettings FromEnvironment();
  // The base address of an http or https address naming a host (and a port from 1 to 65535) and
  // nothing else; empty for any other text.
  static std::string ParseUrl(const std::string& text);
};

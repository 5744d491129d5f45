#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>

// One reply of an ad-module server: transport success, the HTTP status, the body and the raw
// header lines.
struct QFADReply {
  bool ok = false;
  long status = 0;
  // A whole reply arrived (whatever its status); error says why the request failed, if it did.
  bool complete = false;
  std::string error;
  std::string body;
  std::string headers;
  // The header's value (case-insensitive name); empty when absent.
  std::string header(const std::string& name) const;
  // The body read as JSON (any root) through the bounded reader; why it could not be, otherwise.
  std::optional<std::string> parseBody(rapidjson::Document& document) const;
};

#pragma once

#include <rapidjson/document.h>

#include <string>

// One reply of an ad-module server: transport success, the HTTP status, the body and the raw
// header lines.
struct QFADReply {
  bool ok = false;
  long status = 0;
  std::string body;
  std::string headers;
  // The header's value (case-insensitive name); empty when absent.
  std::string header(const std::string& name) const;
  // The body read as a JSON object through the bounded reader: true for a 200 reply that is one;
  // otherwise false, and the document is an empty object.
  bool readJson(rapidjson::Document& document) const;
};

/*
 * Finds single headers in the raw header block and parses the body, turning each failure of the
 * JSON reader into a short reason.
 */
#include "services/QFADReply.h"

#include "cocos2d/io/JsonReader.h"

#include <cctype>

std::string QFADReply::header(const std::string& name) const
{
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    // Lines without a colon, such as the status line, are skipped. Equal lengths also keep the
    // loop below inside name.
    if (colon == std::string::npos || colon != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < colon && same; ++i) {
      // std::tolower is undefined for negative values, hence the casts.
      same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    }
    if (!same) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // The first matching line wins: "Content-Type: text/html\r" gives "text/html".
    return value;
  }
  return {};
}

std::optional<std::string> QFADReply::parseBody(rapidjson::Document& document) const
{
  using cocos2d::JsonReader;
  switch (JsonReader::read(body, document, "ad reply")) {
    // No value means success; document is then ready to use.
    case JsonReader::Result::Read: return std::nullopt;
    case JsonReader::Result::TooDeep: return "the reply nests too deep";
    case JsonReader::Result::TooLarge: return "the reply is too large";
    case JsonReader::Result::Malformed: break;
  }
  return "the reply is not JSON";
}

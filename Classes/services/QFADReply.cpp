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
    if (colon == std::string::npos || colon != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < colon && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    }
    if (!same) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    return value;
  }
  return {};
}

bool QFADReply::readJson(rapidjson::Document& document) const
{
  const bool read = ok && status == 200 &&
                    cocos2d::JsonReader::readObject(body, document, "ad reply") == cocos2d::JsonReader::Result::Read;
  if (!read) document.SetObject();
  return read;
}

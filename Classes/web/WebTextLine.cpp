/*
 * Turns JSON line objects into styled text lines. parseStyled reads a string as a JSON document
 * and passes each object of its top-level array to fromJson, which starts from a copy of the
 * defaults and overwrites only the members that pass their checks. A bad member therefore costs
 * only itself, not its line or the lines after it.
 */
#include "web/WebTextLine.h"

#include "web/WebReply.h"

#include "cocos2d/io/JsonReader.h"

#include <cctype>

namespace {

// A colour is "#" and six hexadecimal digits; anything else keeps the default.
bool isColour(const std::string& text)
{
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    // The cast matters because isxdigit is undefined for negative values, and a plain char above
    // 127 may be negative.
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

WebTextLine WebTextLine::fromJson(const rapidjson::Value& line, const WebTextLine& defaults, const char* sizeKey, Align align)
{
  WebTextLine made = defaults;
  if (!line.IsObject()) return made;
  if (const rapidjson::Value* text = web_json::member(line, "text"); text && text->IsString()) {
    // Copied by length, so a text holding an escaped null character is not cut short there.
    made.text.assign(text->GetString(), text->GetStringLength());
  }
  if (const rapidjson::Value* color = web_json::member(line, "color"); color && color->IsString()) {
    if (isColour(color->GetString())) made.color = color->GetString();
  }
  // Sizes outside 1-200 would make unreadable or screen-filling text.
  if (const rapidjson::Value* size = web_json::member(line, sizeKey); size && size->IsInt()) {
    // 200 is taken; 201, 0 and 18.5 leave the default, the last because IsInt refuses it.
    if (size->GetInt() >= 1 && size->GetInt() <= 200) made.fontSize = size->GetInt();
  }
  if (const rapidjson::Value* given = web_json::member(line, "align"); align == Align::Read && given && given->IsString()) {
    made.align = given->GetString();
  }
  if (const rapidjson::Value* bold = web_json::member(line, "bold"); bold && bold->IsBool()) {
    made.bold = bold->GetBool();
  }
  return made;
}

std::vector<WebTextLine> WebTextLine::parseStyled(const std::string& styled, const WebTextLine& defaults, Align align)
{
  std::vector<WebTextLine> lines;
  // A text that is no styled array (plain, malformed, too deep or too long) gives no lines.
  rapidjson::Document document;
  cocos2d::JsonReader::read(styled, document, "styled web text");
  if (!document.IsArray()) return lines;
  for (const rapidjson::Value& line : document.GetArray()) {
    // An empty object still makes a line, equal to the defaults: [{}, 5] gives one line.
    if (line.IsObject()) lines.push_back(fromJson(line, defaults, "fontSize", align));
  }
  return lines;
}

std::vector<WebTextLine> WebTextLine::parseStyled(const std::string& styled) { return parseStyled(styled, WebTextLine(), Align::Kept); }

WebTextLine WebTextLine::boldDefaults()
{
  WebTextLine defaults;
  defaults.bold = true;
  return defaults;
}

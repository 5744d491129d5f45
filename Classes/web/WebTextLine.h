#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

// One styled line of a web text (package names, mail, announcements, activity titles).
struct WebTextLine {
  std::string text;
  std::string color = "#ffffff";
  int fontSize = 18;
  std::string align = "left";
  bool bold = false;

  // Whether a line object's "align" is read: announcement and activity lines carry one, package
  // and mail lines keep "left".
  enum class Align { Kept, Read };

  // A line object's members over the given defaults; a missing or mistyped member keeps its
  // default. sizeKey names the size member ("fontSize", or "Size" in activity titles).
  static WebTextLine fromJson(const rapidjson::Value& line, const WebTextLine& defaults, const char* sizeKey, Align align);
  // The lines of a text that itself holds a JSON array of line objects; elements that are not
  // objects are skipped, and a text that is no array gives none. Package and mail lines: plain,
  // aligned left.
  static std::vector<WebTextLine> parseStyled(const std::string& styled);
  static std::vector<WebTextLine> parseStyled(const std::string& styled, const WebTextLine& defaults, Align align);
  // Announcement lines are bold unless they say otherwise.
  static WebTextLine boldDefaults();
};

using GiftPackageFontData = WebTextLine;
using MailFontData = WebTextLine;
using AnnouncementData = WebTextLine;
using ActivityTextData = WebTextLine;

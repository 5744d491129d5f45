#pragma once

#include "cocos2d/base/Value.h"

#include <string>
#include <vector>

// The six configuration tables of the hero home. A copy found earlier on the search path (a
// download) is taken only when it is a whole plist of the expected shape; otherwise the next copy
// (in the end the game's own) is read.
struct HomeTables {
  cocos2d::ValueMap villaShow;
  cocos2d::ValueMap villaLevel;
  cocos2d::ValueMap villaDecoration;
  cocos2d::ValueMap donateGroup;
  cocos2d::ValueMap donate;
  cocos2d::ValueMap songVenue;

  static constexpr const char* kVillaShow = "villaShow.plist";
  static constexpr const char* kVillaLevel = "villaLevel.plist";
  static constexpr const char* kVillaDecoration = "villaDecoration.plist";
  static constexpr const char* kDonateGroup = "donateGroup.plist";
  static constexpr const char* kDonate = "donate.plist";
  static constexpr const char* kSongVenue = "songVenue.plist";

  static HomeTables load();
  // The first copy of the file on the search path that passes the shape check; empty when none does.
  static cocos2d::ValueMap loadTable(const std::string& file);
  // Whether a table has the shape its file needs: a non-empty dictionary of decimal keys whose rows
  // are dictionaries holding every required value (integers where numbers are read).
  [[nodiscard]] static bool hasExpectedShape(const std::string& file, const cocos2d::ValueMap& table);
};

// Lookups into a table row; a missing value reads as 0 or the empty text.
namespace HomeRow {
const cocos2d::ValueMap* row(const cocos2d::ValueMap& table, const std::string& key);
int intOf(const cocos2d::ValueMap* row, const std::string& key);
std::string textOf(const cocos2d::ValueMap* row, const std::string& key);
// The pieces of a text list, empty pieces dropped.
std::vector<std::string> split(const std::string& text, char delimiter);
// The leading decimal integer of a text, 0 without one.
int leadingInt(const std::string& text);
}  // namespace HomeRow

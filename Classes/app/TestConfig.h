#pragma once

#include "cocos2d/base/Value.h"

#include <map>
#include <string>
#include <vector>

// Developer overrides read once, on first use, from "TestConfig_Vorn.plist" (in the dungeon) or
// "TestConfig_Town.plist" (elsewhere) in the writable data folder, in every build; no other copy
// is read. The developer menu opens only in developer builds (no NDEBUG).
class TestConfig {
 public:
  static TestConfig* getInstance();
  static constexpr bool isDeveloperBuild()
  {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }

  // The file for a game-state location (2 is the dungeon).
  static std::string getConfigFileName(int location);
  // The 27 keys in display order; the 19 text keys except "rareMonsterRare".
  static const std::vector<std::string>& getKeys();
  static const std::vector<std::string>& getSecondKeys();
  // Title text and kind ("text" or "switch") of a key; empty for an unknown key.
  static std::string getTitle(const std::string& key);
  static std::string getKind(const std::string& key);

  // Chooses the file for the location; init() reads it.
  explicit TestConfig(int location);
  void init();

  std::string getWritableConfigPath() const;
  const cocos2d::ValueMap& getValues() const { return _values; }
  // A value as text ("" when missing), as the developer menu edits it.
  std::string getValueText(const std::string& key) const;
  // A value as an integer, 0 when missing; the rare-monster keys read their fields.
  int getIntValue(const std::string& key) const;
  // The floor generator's override applies only when both values are above 0.
  bool hasRareMonsterOverride() const { return rareMonsterCount > 0 && rareMonsterRare > 0; }

  int rareMonsterCount = 0;
  int rareMonsterRare = 1;

 private:
  std::string _fileName;
  cocos2d::ValueMap _values;
};

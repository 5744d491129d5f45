// The settings the widgets and sounds read: the game language and the kept sound switches.
#include "data/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <iterator>

namespace {

// Checks how GameSettings narrows engine language codes, names the text tables and caches the two
// sound switches. The switch test puts this store behind a local GameSettings and changes its
// values between calls, so the read count shows whether an answer came from the cache or the
// store.
class CountingStore : public GameSettings::Store {
 public:
  int readSwitch(GameSettings::Switch which) override
  {
    ++reads;
    return which == GameSettings::Switch::Sound ? sound : music;
  }
  int sound = 0;
  int music = 0;
  int reads = 0;
};

TEST(GameSettingsTest, OnlyLanguagesWithTextsAreKeptTheRestPlayInEnglish)
{
  // Engine codes: 0 English ... 12; the game has texts for 1, 2, 5, 8, 9 and 10.
  const int withTexts[] = {1, 2, 5, 8, 9, 10};
  // Starts at -1 to cover a code below the range; 5 stays 5, while 3 becomes English.
  for (int code = -1; code <= 12; ++code) {
    const bool kept = std::find(std::begin(withTexts), std::end(withTexts), code) != std::end(withTexts);
    EXPECT_EQ(GameSettings::languageOfCode(code), kept ? code : GameSettings::kEnglish) << code;
  }
}

TEST(GameSettingsTest, EachLanguageHasTheCodeOfItsTextTables)
{
  // The last pair, 3, has no texts and still gets a usable code.
  const std::pair<int, const char*> codes[] = {{0, "en"}, {1, "zh"}, {2, "zh-hant"}, {5, "de"},
                                               {8, "ru"}, {9, "kr"}, {10, "jp"}, {3, "en"}};
  for (const auto& [language, code] : codes) {
    EXPECT_EQ(GameSettings::textCode(language), code) << language;
  }
}

TEST(GameSettingsTest, ASwitchIsReadOnceFromItsStoreAndOffWithoutOne)
{
  GameSettings settings;
  EXPECT_FALSE(settings.isOn(GameSettings::Switch::Sound)) << "nothing is kept before a store is installed";
  // -1 means not yet known, unlike a kept 0 for off; caching off here would hide the store
  // installed below.
  EXPECT_EQ(settings.getCached(GameSettings::Switch::Sound), -1) << "and the missing store is asked again later";

  CountingStore store;
  store.sound = 1;
  settings.setStore(&store);
  EXPECT_TRUE(settings.isOn(GameSettings::Switch::Sound));
  EXPECT_FALSE(settings.isOn(GameSettings::Switch::Music));
  EXPECT_TRUE(settings.isOn(GameSettings::Switch::Sound));
  // Three questions, two reads: the second one about Sound is answered from the cache, and Music
  // is read although it is off.
  EXPECT_EQ(store.reads, 2) << "each switch is read once";

  store.sound = 0;
  settings.setCached(GameSettings::Switch::Sound, 1);
  EXPECT_TRUE(settings.isOn(GameSettings::Switch::Sound)) << "a set value stands over the store";
  // Drops the set value, so the next question reads the store's 0, the third read.
  settings.forget();
  EXPECT_FALSE(settings.isOn(GameSettings::Switch::Sound));
  EXPECT_EQ(store.reads, 3);
}

}  // namespace

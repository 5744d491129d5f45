// The cherub tables as the cherub store reads them, held against each other, the buff tables, the
// cherub sheets and the text tables.
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Follows each cherub from its template row to the level rows, and from there to the buffs they
// name, then checks the star and experience tables that go with them. The template names columns
// of the level table, and each such cell holds a buff id and an amount, so a renamed column or
// buff shows up as a broken link. The fixture loads all tables before each test, and the tests
// only read them.
USING_NS_CC;

namespace {

class CherubTables : public ::testing::Test {
 protected:
  static ValueMap load(const char* file)
  {
    ValueMap table = FileUtils::getInstance()->getValueMapFromFile(file);
    EXPECT_FALSE(table.empty()) << file;
    return table;
  }
  // Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
  static std::vector<std::string> split(const std::string& text, char separator)
  {
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes the size itself so that a closing separator yields a last empty part: for
    // "a;" the second round starts at 2, the size, and adds "".
    while (start <= text.size()) {
      const size_t end = text.find(separator, start);
      parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return parts;
  }

  // Declared first so that it is constructed before the tables below are loaded.
  cocos2d::testing::TestDriver driver;
  ValueMap english = FileUtils::getInstance()->getValueMapFromFile("ResourcesEN/LocalString_en.plist");
  ValueMap chinese = FileUtils::getInstance()->getValueMapFromFile("ResourcesCN/LocalString_zh.plist");
  ValueMap templates = load("littleAngelTemplate.plist");
  ValueMap levels = load("littleAngelExp.plist");
  ValueMap stars = load("littleAngelStar.plist");
  ValueMap buffs = load("vornEventBuffFour.plist");
};

TEST_F(CherubTables, EveryCherubHasItsNameIconAndABuffForEachKeyAtEveryLevelUpToItsLimit)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_angel_icon.plist");
  for (const auto& [id, value] : templates) {
    SCOPED_TRACE("cherub " + id);
    const ValueMap& row = value.asValueMap();
    const std::string name = row.at("name").asString();
    // Guards the at() calls on the next line, which throw for an unknown text id.
    ASSERT_TRUE(english.count(name) && chinese.count(name)) << name;
    EXPECT_NE(english.at(name).asString(), chinese.at(name).asString());
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(row.at("icon").asString()), nullptr);
    const int quality = row.at("quality").asInt();
    EXPECT_TRUE(quality >= 2 && quality <= 4) << "qualities 2 to 4 have experience rules";
    const int limit = row.at("levelLimit").asInt();
    // Each cherub is checked up to its own limit, so the level table must reach at least the
    // highest limit among them.
    for (int level = 1; level <= limit; ++level) {
      ASSERT_TRUE(levels.count(std::to_string(level))) << "level " << level;
      const ValueMap& levelRow = levels.at(std::to_string(level)).asValueMap();
      // Each part is the name of a column that every one of these level rows must have.
      for (const std::string& key : split(row.at("attributeBuffTemplate").asString(), ';')) {
        ASSERT_TRUE(levelRow.count(key)) << key << " at level " << level;
        // The first part is the buff id and the second its amount: a cell "12,30" would need a
        // buff row "12" and passes with 30. Further parts are allowed and not read.
        const std::vector<std::string> parts = split(levelRow.at(key).asString(), ',');
        ASSERT_GE(parts.size(), 2u);
        const auto buff = buffs.find(parts[0]);
        ASSERT_NE(buff, buffs.end()) << parts[0];
        EXPECT_EQ(buff->second.asValueMap().at("source").asInt(), 9) << "cherub buffs have source 9";
        EXPECT_GT(std::atoi(parts[1].c_str()), 0);
      }
    }
  }
}

TEST_F(CherubTables, StarRowsFollowEachOtherWithRisingLevelsWithinTheLimitAndAllLevelsCost)
{
  // Starting from 0 makes the first star demand level 1 or more; after that each star must demand
  // more than the one before.
  int previous = 0;
  // Counts up to the number of rows, which exposes gaps: three rows keyed 1, 2 and 4 fail at 3.
  for (size_t star = 1; star <= stars.size(); ++star) {
    ASSERT_TRUE(stars.count(std::to_string(star))) << "star rows are numbered from 1 without gaps";
    const ValueMap& row = stars.at(std::to_string(star)).asValueMap();
    const int condition = row.at("levelCondition").asInt();
    EXPECT_GT(condition, previous) << star;
    EXPECT_GE(row.at("consume").asInt(), 1);
    EXPECT_GE(row.at("recourse").asInt(), 1);
    // Tested against every cherub, so the lowest level limit bounds all stars and each cherub can
    // reach the last one.
    for (const auto& [id, value] : templates) EXPECT_LE(condition, value.asValueMap().at("levelLimit").asInt()) << id;
    previous = condition;
  }
  // Goes over all rows of the level table, whether or not a cherub's limit reaches them.
  for (const auto& [level, value] : levels) {
    const ValueMap& row = value.asValueMap();
    for (const char* key : {"expToNextlevel1", "expToNextlevel2", "expToNextlevel3", "expGive1", "expGive2", "expGive3",
                            "expGive4", "expGive5", "expGive6"}) {
      ASSERT_TRUE(row.count(key)) << key << " at level " << level;
      EXPECT_GT(row.at(key).asInt(), 0) << key << " at level " << level;
    }
  }
  for (const char* text : {"909100", "909101", "909102", "909103", "909104"}) {
    EXPECT_TRUE(english.count(text) && chinese.count(text)) << text;
  }
}

}  // namespace

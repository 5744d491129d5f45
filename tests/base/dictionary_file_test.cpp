/*
 * Writes dictionaries to plist files and loads them again to check what survives the trip: nested
 * dictionaries and arrays keep their kind, while scalars and integer keys come back as text. The
 * files go to the folder named by VORN_DATA_DIR, which has to be set and writable before these
 * tests run.
 */
#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Number.h"
#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

USING_NS_CC;

namespace {

// getenv() returns null for an unset variable, and std::string can't be built from null.
std::string dataPath(const std::string& name) { return std::string(std::getenv("VORN_DATA_DIR")) + "/" + name; }

}  // namespace

TEST(DictionaryFileTest, WritesAndReadsNestedPlist)
{
  __Dictionary* stats = __Dictionary::create();
  stats->setObject(__Integer::create(30), "hp");
  stats->setObject(__Bool::create(true), "alive");
  __Dictionary* save = __Dictionary::create();
  save->setObject(__String::create("Rogue"), "name");
  save->setObject(stats, "stats");
  // The trailing nullptr ends the argument list and isn't stored, hence the count of 2 after
  // loading.
  save->setObject(__Array::create(__String::create("key"), __Float::create(1.5f), nullptr), "items");

  const std::string path = dataPath("save.plist");
  ASSERT_TRUE(save->writeToFile(path.c_str()));

  __Dictionary* loaded = __Dictionary::createWithContentsOfFile(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // Only the top level counts: name, stats and items, not the two keys inside stats.
  EXPECT_EQ(loaded->count(), 3u);
  EXPECT_EQ(loaded->valueForKey("name")->_string, "Rogue");

  // Nested dictionaries and arrays come back as such; scalars as strings.
  auto* loadedStats = dynamic_cast<__Dictionary*>(loaded->objectForKey("stats"));
  ASSERT_NE(loadedStats, nullptr);
  EXPECT_EQ(loadedStats->valueForKey("hp")->intValue(), 30);
  // The flag is a string by now, so boolValue() has to interpret the written text.
  EXPECT_TRUE(loadedStats->valueForKey("alive")->boolValue());
  auto* items = dynamic_cast<__Array*>(loaded->objectForKey("items"));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->count(), 2);
  EXPECT_EQ(static_cast<__String*>(items->getObjectAtIndex(0))->_string, "key");
  EXPECT_FLOAT_EQ(static_cast<__String*>(items->getObjectAtIndex(1))->floatValue(), 1.5f);
}

TEST(DictionaryFileTest, IntegerKeysAreWrittenAsText)
{
  __Dictionary* byId = __Dictionary::create();
  // The key is an int here, but plist keys are text, so the loaded dictionary is asked for "7".
  byId->setObject(__String::create("sword"), 7);
  const std::string path = dataPath("ids.plist");
  ASSERT_TRUE(byId->writeToFile(path.c_str()));
  EXPECT_EQ(__Dictionary::createWithContentsOfFile(path.c_str())->valueForKey("7")->_string, "sword");
}

TEST(DictionaryFileTest, MissingFileGivesEmptyDictionary)
{
  __Dictionary* dict = __Dictionary::createWithContentsOfFile(dataPath("absent.plist").c_str());
  // A caller can't tell a missing file by a null result; the dictionary is merely empty.
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->count(), 0u);
}

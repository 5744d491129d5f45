// The monster card tables as the card manager reads them, held against each other, the buff
// tables, the monster tables, the card sheets and the text tables.
#include "battle/BuffData.h"
#include "cocos2d/testing/TestDriver.h"
#include "monsters/cards/CardTableValues.h"
#include "state/GameController.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

// Follows the ids in the monster card tables from one table to the next and checks that each leads
// to a row, a sprite frame or a text. The fixture loads the four tables shared by the tests, and
// the tests load the others they need themselves. Cells that hold several values are lists joined
// by ";", which are split and compared by position. GoogleTest builds a new fixture for each test,
// so the tables are read again every time and no test sees another's state.
USING_NS_CC;
using cardtables::intOf;
using cardtables::rowOf;
using cardtables::textOf;

namespace {

class CardTables : public ::testing::Test {
 protected:
  // Reports an empty table but still returns it. EXPECT is needed here: ASSERT contains a plain
  // return and does not compile in a function that returns a value.
  static ValueMap load(const char* file)
  {
    ValueMap table = FileUtils::getInstance()->getValueMapFromFile(file);
    EXPECT_FALSE(table.empty()) << file;
    return table;
  }
  // Demands a non-empty English text and a Chinese entry that differs from it. The ASSERTs leave
  // only this helper, so a caller goes on to its next text.
  void expectText(const std::string& key, const std::string& where)
  {
    const auto en = english.find(key);
    ASSERT_TRUE(en != english.end() && !en->second.asString().empty()) << where << ": no English text " << key;
    const auto zh = chinese.find(key);
    ASSERT_TRUE(zh != chinese.end()) << where << ": no Chinese text " << key;
    EXPECT_NE(zh->second.asString(), en->second.asString()) << where << ": text " << key << " is not translated";
  }
  static std::vector<std::string> split(const std::string& text) { return GameController::split(text, ";"); }

  // Has to stay the first member: the tables below are loaded by member initialisers, which run in
  // this order, after the driver is constructed.
  cocos2d::testing::TestDriver driver;
  ValueMap english = FileUtils::getInstance()->getValueMapFromFile("ResourcesEN/LocalString_en.plist");
  ValueMap chinese = FileUtils::getInstance()->getValueMapFromFile("ResourcesCN/LocalString_zh.plist");
  ValueMap basis = load("monsterCardBasis.plist");
  ValueMap attributes = load("monsterCardAttribute.plist");
  ValueMap book = load("monsterCardBook.plist");
  ValueMap consume = load("monsterCardConsume.plist");
};

TEST_F(CardTables, EveryCardHasItsLooksTextsAndAValueForEachAttributeAtEveryLevel)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("monstercard_ui.plist");
  for (const auto& [id, entry] : basis) {
    SCOPED_TRACE(id);
    // Held as a pointer because the cardtables readers take rows that way.
    const ValueMap* row = &entry.asValueMap();
    EXPECT_GE(intOf(row, "quality"), 2);
    EXPECT_LE(intOf(row, "quality"), 5);
    EXPECT_TRUE(intOf(row, "type") == 1 || intOf(row, "type") == 2);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(textOf(row, "resource")), nullptr);
    expectText(textOf(row, "name"), id + " name");
    // Parallel lists: the buff id at position i is described by the text id at position i, so a
    // card with two attributes needs exactly two descriptions.
    const auto ids = split(textOf(row, "attribute"));
    const auto descriptions = split(textOf(row, "attributedes"));
    ASSERT_FALSE(ids.empty());
    ASSERT_EQ(descriptions.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      const int buff = std::atoi(ids[i].c_str());
      const ValueMap* buffRow = BuffTables::findRow(buff);
      ASSERT_NE(buffRow, nullptr) << ids[i];
      // Existing in the buff tables is not enough: the row must also carry source 7, which sets
      // card buffs apart from other buffs.
      EXPECT_EQ(intOf(buffRow, "source"), 7) << ids[i] << " is no card buff";
      expectText(descriptions[i], id + " attribute");
    }
    // A list with one cell per level, and in each cell one value per attribute. For a card with
    // two attributes a cell such as "5;10" passes and "5" fails.
    const Value* values = cardtables::valueOf(rowOf(attributes, id), "value");
    // The pointer is tested first, so a missing column fails here instead of being dereferenced.
    ASSERT_TRUE(values && values->getType() == Value::Type::VECTOR);
    ASSERT_GE(values->asValueVector().size(), 20u) << "a card can reach level 20";
    // Covers every cell of the list, including those past the twentieth.
    for (const Value& level : values->asValueVector()) EXPECT_EQ(split(level.asString()).size(), ids.size());
  }
}

TEST_F(CardTables, BookCastingMosaicAndRefineCoverEveryLevel)
{
  const ValueMap mosaic = load("monsterCardMosaic.plist");
  const ValueMap refine = load("monsterCardRefine.plist");
  // Carries the slot count of the previous level, starting from 0. Counts of 1, 1, 2 pass, while 2
  // followed by 1 fails.
  int bars = 0;
  for (int level = 1; level <= 20; ++level) {
    SCOPED_TRACE(level);
    const ValueMap* row = rowOf(book, level);
    ASSERT_NE(row, nullptr);
    EXPECT_GT(intOf(row, "exp"), 0);
    EXPECT_GE(intOf(row, "castingBar"), bars) << "slots never close again";
    bars = intOf(row, "castingBar");
    // Four list positions, as many as there are card qualities from 2 to 5; each needs a positive
    // cost and a positive time.
    for (size_t quality = 0; quality < 4; ++quality) {
      EXPECT_GT(cardtables::listIntOf(rowOf(consume, level), "consume", quality), 0);
      EXPECT_GT(cardtables::listIntOf(rowOf(consume, level), "time", quality), 0);
    }
  }
  // Holds the count of level 20 after the loop, so the last book level must open exactly five
  // slots.
  EXPECT_EQ(bars, 5);
  // Together with the loop below this proves that the keys are 1 to 25 and nothing else.
  EXPECT_EQ(mosaic.size(), 25u);
  for (int key = 1; key <= 25; ++key) {
    const ValueMap* row = rowOf(mosaic, key);
    ASSERT_NE(row, nullptr) << key;
    // Integer division puts five keys on each bookmark: key 5 gives 4 / 5 + 1 = 1, key 6 gives 5 /
    // 5 + 1 = 2 and key 25 gives 24 / 5 + 1 = 5.
    EXPECT_EQ(intOf(row, "bookmark"), (key - 1) / 5 + 1) << key;
    // Level 20 is the last book level checked above, so a higher demand would fall outside that
    // range.
    EXPECT_LE(intOf(row, "cardbookLevel"), 20) << key;
  }
  for (int attempt = 1; attempt <= 10; ++attempt) EXPECT_NE(rowOf(refine, attempt), nullptr) << attempt;
  EXPECT_GT(intOf(&GameController::getInstance()->getConfigTable("generalConfig.plist"), "monstercardEraseCD"), 0);
}

TEST_F(CardTables, EveryMonsterAndBossOfTheFirstSetDropsACardAndDecksNameCards)
{
  const ValueMap monsters = load("monstersAttribute_1.plist");
  const ValueMap drops = load("monsterCardDrop.plist");
  for (const auto& [monster, entry] : monsters) {
    SCOPED_TRACE(monster);
    // The drop table is read with two kinds of key: the row of a monster id names its card, and
    // the row of that card's id holds the general drop rate.
    const int card = intOf(rowOf(drops, monster), "cardId");
    ASSERT_NE(rowOf(basis, card), nullptr);
    EXPECT_GT(intOf(rowOf(drops, card), "generalDropRate"), 0);
    // Compares text ids, not texts: card and monster must share the same name entry.
    EXPECT_EQ(textOf(rowOf(basis, card), "name"), textOf(&entry.asValueMap(), "name"));
  }
  const ValueMap decks = load("monsterCardDeck.plist");
  for (const auto& [key, entry] : decks) {
    SCOPED_TRACE(key);
    const ValueMap* row = &entry.asValueMap();
    const auto cards = split(textOf(row, "cardID"));
    EXPECT_GE(cards.size(), 3u);
    EXPECT_LE(cards.size(), 5u) << "the deck tab shows decks of 3 to 5 cards";
    for (const std::string& card : cards) EXPECT_NE(rowOf(basis, card), nullptr) << card;
    for (const std::string& buff : split(textOf(row, "buffID"))) {
      EXPECT_NE(BuffTables::findRow(std::atoi(buff.c_str())), nullptr) << buff;
    }
    expectText(textOf(row, "name"), key + " name");
    expectText(textOf(row, "des"), key + " des");
  }
}

TEST_F(CardTables, TheCardScreensTextsExist)
{
  for (const char* id : {"512009", "513077", "540004", "700019", "700028", "5192252", "560001", "560003", "560004",
                         "560005", "560006", "560007", "560008", "560009", "560010", "560011", "560012", "560013",
                         "560014", "560015", "560016", "560017", "560018", "560019", "560020", "560021", "560022",
                         "560023", "560024", "560025", "560026", "560027", "560033", "560034", "560101", "560102",
                         "560103", "560104", "560105", "560106", "560107", "560108", "560111", "560112", "560113", "511004"}) {
    expectText(id, "screens");
  }
  // These two texts must keep their placeholders, %d for a number and %s for a string. Only the
  // English wording is checked for them.
  EXPECT_NE(english.at("560018").asString().find("%d"), std::string::npos);
  EXPECT_NE(english.at("560007").asString().find("%s"), std::string::npos);
}

}  // namespace

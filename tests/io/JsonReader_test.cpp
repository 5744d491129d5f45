// The bounded reader of outside JSON text: what it reads, and the two limits it holds.
#include "cocos2d/base/Log.h"
#include "cocos2d/io/JsonReader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

USING_NS_CC;

namespace {

using Result = JsonReader::Result;

// Gives balanced brackets whose nesting equals the depth: arrays(3) is "[[[]]]".
std::string arrays(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(JsonReaderTest, DepthCountsArraysAndObjectsOutsideStringsOnly)
{
  const int limit = JsonReader::kMaxDepth;
  // The limit itself is still read and one more is refused. In the mixed case the object adds one
  // level to the arrays inside it, which makes limit + 1.
  const struct {
    const char* what;
    std::string text;
    Result result;
  } cases[] = {
      {"arrays at the limit", arrays(limit), Result::Read},
      {"arrays one past", arrays(limit + 1), Result::TooDeep},
      {"objects and arrays mixed, one past", "{\"a\":" + arrays(limit) + "}", Result::TooDeep},
      {"brackets in a string", "[\"" + std::string(1000, '[') + "\"]", Result::Read},
      // An escaped quote does not end the string: the brackets after it are still text.
      {"an escaped quote in a string", "[\"\\\"" + std::string(1000, '{') + "\"]", Result::Read},
      {"deep and unclosed", std::string(200000, '['), Result::TooDeep},
      {"malformed", "[1,", Result::Malformed},
      {"empty", "", Result::Malformed},
  };
  for (const auto& c : cases) {
    rapidjson::Document document;
    // The document starts as an object, so finding it null afterwards proves that the refusal
    // cleared it.
    document.SetObject();
    EXPECT_EQ(JsonReader::read(c.text, document, "test"), c.result) << c.what;
    EXPECT_EQ(document.IsNull(), c.result != Result::Read) << c.what << ": a refused text leaves nothing behind";
  }
}

TEST(JsonReaderTest, TextPastTheByteLimitIsNotRead)
{
  // Two characters in front, 98 in the middle and two behind make 102. A limit of 102 lets the
  // text through and 101 refuses it, so the limit is inclusive.
  const std::string text = "[\"" + std::string(98, 'x') + "\"]";  // 102 bytes
  rapidjson::Document document;
  EXPECT_EQ(JsonReader::read(text, document, "test", text.size()), Result::Read);
  EXPECT_EQ(JsonReader::read(text, document, "test", text.size() - 1), Result::TooLarge);
  // The document still held the array from the first read, and the refusal must clear that too.
  EXPECT_TRUE(document.IsNull());
  EXPECT_EQ(JsonReader::kMaxBytes, size_t(1) << 20);
}

TEST(JsonReaderTest, ReadObjectWantsAnObjectAndEachRefusalIsOneLogLine)
{
  std::vector<std::string> lines;
  setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  rapidjson::Document document;
  EXPECT_EQ(JsonReader::readObject("{\"a\":1}", document, "ad reply"), Result::Read);
  EXPECT_EQ(document["a"].GetInt(), 1);
  // This is valid JSON, but its root is an array, so readObject treats it as malformed and clears
  // the document.
  EXPECT_EQ(JsonReader::readObject("[1]", document, "ad reply"), Result::Malformed);
  EXPECT_TRUE(document.IsNull());
  EXPECT_TRUE(lines.empty()) << "nothing is logged for text that is merely not JSON";
  EXPECT_EQ(JsonReader::readObject(arrays(100), document, "ad reply"), Result::TooDeep);
  // The sink refers to the local vector and must be removed before the vector goes away. It comes
  // before the ASSERT because a failing ASSERT returns at once.
  setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ad reply"), std::string::npos) << lines[0];
}

}  // namespace

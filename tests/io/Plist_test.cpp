/*
 * Checks the plist reader and writer through text in memory and through files. Values are written
 * and read back, hand-made texts try the forms that the reader accepts, and broken ones show how
 * much of a table survives. Reading does not throw on bad input: it gives an empty or partial
 * result and a single log line naming the source, so most tests compare both the values and the
 * captured log. The small helpers build texts with one fault or a chosen depth.
 */
#include "IoTestSupport.h"

#include "cocos2d/io/PlistReader.h"
#include "cocos2d/io/PlistWriter.h"

#include <gmock/gmock.h>

#include <climits>

USING_NS_CC;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

namespace {

// Puts the body inside a complete header and root element, so that a fault in the body is the only
// fault in the text.
std::string plist(const std::string& body)
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// The length is passed along, so zero bytes inside the text do not end it. The name is what the
// log line is expected to contain.
ValueMap readMap(const std::string& text, const std::string& name = "test.plist")
{
  return PlistReader::readMap(text.data(), text.size(), name);
}

// The order follows the map and is not fixed, so callers compare without regard to order.
std::vector<std::string> keysOf(const ValueMap& map)
{
  std::vector<std::string> keys;
  for (const auto& entry : map) {
    keys.push_back(entry.first);
  }
  return keys;
}

class PlistTest : public IoTest {};

TEST_F(PlistTest, NestedValuesRoundTripThroughAFile)
{
  ValueVector party{Value("战士"), Value(ValueMap{{"name", Value("魔法使い")}, {"level", Value(7)}}), Value(ValueVector{})};
  // The values are picked for what a text format loses easily: markup characters, text of blanks
  // only, the empty string, a carriage return, and numbers at the edge of their type. The carriage
  // return needs care in the writer, because the reader turns a plain one into a line feed.
  const ValueMap original{
      {"title", Value("地下城 <深处> & \"光\"")},
      {"blank", Value("   ")},
      {"lines", Value(" tab\tcr\r\nend ")},
      {"empty", Value("")},
      {"negative", Value(-42)},
      {"max", Value(INT_MAX)},
      {"ratio", Value(0.1)},
      {"scale", Value(1.5f)},
      {"yes", Value(true)},
      {"no", Value(false)},
      {"party", Value(party)},
      {"nothing", Value(ValueMap{})},
      {"キー 空白", Value("ok")},
  };
  const std::string path = scratchPath("round.plist");
  ASSERT_TRUE(files()->writeToFile(original, path));
  LogCapture log;
  const ValueMap back = files()->getValueMapFromFile(path);
  EXPECT_TRUE(log.lines.empty());

  // All keys are compared first, because at() below throws when a key is missing.
  ASSERT_THAT(keysOf(back), UnorderedElementsAreArray(keysOf(original)));
  EXPECT_EQ(back.at("title").asString(), "地下城 <深处> & \"光\"");
  EXPECT_EQ(back.at("blank").asString(), "   ");
  EXPECT_EQ(back.at("lines").asString(), " tab\tcr\r\nend ");
  // The type is checked as well as the text: an empty string must come back as a string and not as
  // a null value.
  EXPECT_EQ(back.at("empty").getType(), Value::Type::STRING);
  EXPECT_EQ(back.at("empty").asString(), "");
  EXPECT_EQ(back.at("negative").getType(), Value::Type::INTEGER);
  EXPECT_EQ(back.at("negative").asInt(), -42);
  EXPECT_EQ(back.at("max").asInt(), INT_MAX);
  EXPECT_EQ(back.at("ratio").getType(), Value::Type::DOUBLE);
  // Compared exactly, so the writer must put out enough digits for 0.1 to come back as the same
  // double.
  EXPECT_EQ(back.at("ratio").asDouble(), 0.1);
  EXPECT_EQ(back.at("scale").asFloat(), 1.5f);
  EXPECT_EQ(back.at("yes").getType(), Value::Type::BOOLEAN);
  EXPECT_TRUE(back.at("yes").asBool());
  EXPECT_FALSE(back.at("no").asBool());
  EXPECT_EQ(back.at("キー 空白").asString(), "ok");
  EXPECT_EQ(back.at("nothing").getType(), Value::Type::MAP);
  EXPECT_TRUE(back.at("nothing").asValueMap().empty());

  const ValueVector& members = back.at("party").asValueVector();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].asString(), "战士");
  EXPECT_EQ(members[1].asValueMap().at("name").asString(), "魔法使い");
  EXPECT_EQ(members[1].asValueMap().at("level").asInt(), 7);
  // An empty vector keeps its place and its type and is not dropped as a null value would be.
  EXPECT_EQ(members[2].getType(), Value::Type::VECTOR);
  EXPECT_TRUE(members[2].asValueVector().empty());
}

TEST_F(PlistTest, VectorRootRoundTripsAndNullsAreLeftOut)
{
  // Four values go in and three come out. A null has no plist form, so the later values move up
  // and "two" goes from index 2 to 1. Code that relies on positions must not store nulls.
  const ValueVector original{Value(1), Value(), Value("two"), Value(ValueVector{Value(3.25)})};
  const std::string path = scratchPath("list.plist");
  ASSERT_TRUE(files()->writeValueVectorToFile(original, path));
  const ValueVector back = files()->getValueVectorFromFile(path);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].asInt(), 1);
  EXPECT_EQ(back[1].asString(), "two");
  EXPECT_EQ(back[2].asValueVector().at(0).asDouble(), 3.25);
}

TEST_F(PlistTest, WriterSortsKeysSoOutputIsStable)
{
  // The same keys go in from both ends. The two maps may be walked in different orders, but their
  // texts must be equal.
  ValueMap forward, backward;
  const char* keys[] = {"b", "a", "c", "aa", "B"};
  for (const char* key : keys) {
    forward[key] = Value(key);
  }
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
    backward[*it] = Value(*it);
  }
  EXPECT_EQ(PlistWriter::writeMap(forward), PlistWriter::writeMap(backward));

  // The keys are given as z, a, m and must come out as a, m, z. The empty map becomes one
  // self-closing element, and each level below the root dict adds one tab.
  const ValueMap small{{"z", Value(1)}, {"a", Value(ValueVector{Value(true)})}, {"m", Value(ValueMap{})}};
  EXPECT_EQ(PlistWriter::writeMap(small),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>a</key>\n"
            "\t<array>\n"
            "\t\t<true/>\n"
            "\t</array>\n"
            "\t<key>m</key>\n"
            "\t<dict/>\n"
            "\t<key>z</key>\n"
            "\t<integer>1</integer>\n"
            "</dict>\n"
            "</plist>\n");
}

TEST_F(PlistTest, ReaderHandlesEveryScalarForm)
{
  // One entry for each way of writing a value. Blanks around dates and numbers are dropped, while
  // strings keep theirs.
  const ValueMap map = readMap(plist(
      "<dict>"
      "<key>date</key><date> 2015-04-01T10:00:00Z </date>"
      "<key>data</key><data>\n  aGVs\n  bG8=\n</data>"
      "<key>plus</key><integer> +12 </integer>"
      "<key>huge</key><integer>9000000000</integer>"
      "<key>exp</key><real>-1.5e3</real>"
      "<key>selfclosed</key><string/>"
      "<key>entity</key><string>&lt;&#x4E2D;&gt;</string>"
      "<key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>"
      "<!-- a comment --><key>lineEnds</key><string>a\r\nb\rc</string>"
      "<key>mixed</key><string>a<!-- note -->b<![CDATA[<raw> &amp;\r\n]]>c&unknown;</string>"
      "<key>spacedEnd</key><string>v</string\n>"
      "</dict>"));
  EXPECT_EQ(map.at("date").asString(), "2015-04-01T10:00:00Z");
  // Data stays as its encoded text. Only the blanks and line breaks between the pieces are taken
  // out.
  EXPECT_EQ(map.at("data").asString(), "aGVsbG8=");
  EXPECT_EQ(map.at("plus").asInt(), 12);
  // 9000000000 does not fit a 32-bit int, so the number is kept as a double and not cut off.
  EXPECT_EQ(map.at("huge").asDouble(), 9000000000.0);
  EXPECT_EQ(map.at("exp").asDouble(), -1500.0);
  EXPECT_EQ(map.at("selfclosed").asString(), "");
  EXPECT_EQ(map.at("entity").asString(), "<中>");
  // When a key is given twice, the later value replaces the earlier one.
  EXPECT_EQ(map.at("dup").asInt(), 2);
  // Both a carriage return with line feed and a lone carriage return are read as one line feed, as
  // XML asks.
  EXPECT_EQ(map.at("lineEnds").asString(), "a\nb\nc");
  // The comment vanishes and the text around it is joined. Inside CDATA the ampersand form stays
  // as typed, though line ends are still changed, and an entity that the reader does not know is
  // kept as written.
  EXPECT_EQ(map.at("mixed").asString(), "ab<raw> &amp;\nc&unknown;");
  EXPECT_EQ(map.at("spacedEnd").asString(), "v");
}

TEST_F(PlistTest, ReaderSkipsThePrologAndAttributes)
{
  // Each quoted part holds characters that would end the construct around it: "]>" in the entity,
  // and ">" and "/>" in the attributes. A reader that looked for the next bracket without minding
  // quotes would stop too early.
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
      "<!DOCTYPE plist [ <!ENTITY x \"]>\"> ]>\n"
      "<plist version='1>0' extra=\"a/>b\">\n<dict><key>k</key><string kind=\"x\">v</string></dict>\n</plist>\n";
  LogCapture log;
  EXPECT_EQ(readMap(text).at("k").asString(), "v");
  EXPECT_TRUE(log.lines.empty());
}

// The count must not exceed the length of the text, as the unsigned subtraction would wrap around
// and nothing would be cut.
std::string withoutTail(const std::string& text, size_t count) { return text.substr(0, text.size() - count); }

// A depth of 2 gives two opening tags followed by two closing ones, so the innermost array is
// empty.
std::string nestedArrays(int depth)
{
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text;
}

TEST_F(PlistTest, BadInputGivesAnEmptyOrPartialResultAndOneLogLine)
{
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> keptKeys;
  };
  const std::string goodEntry = "<key>good</key><integer>1</integer>";
  // Two kinds of fault are told apart. Broken markup, such as an unclosed element or a wrong end
  // tag, gives an empty map even when a good entry came first. A bad entry in sound markup, such
  // as a key without a value or a number with letters, is skipped and the good entry stays. The
  // truncated case loses 12 characters: the 8 of the plist end tag and the last 4 of the
  // integer's.
  const Case cases[] = {
      {"empty input", "", {}},
      {"not XML", "this is not a plist", {}},
      {"binary", std::string("bplist00\0\xff\x01", 11), {}},
      {"truncated", withoutTail(plist("<dict>" + goodEntry), 12), {}},
      {"unclosed", "<plist><dict>" + goodEntry, {}},
      {"wrong root", "<dict>" + goodEntry + "</dict>", {}},
      {"array root", plist("<array><integer>1</integer></array>"), {}},
      {"empty plist", plist(""), {}},
      {"key without value", plist("<dict><key>lonely</key>" + goodEntry + "</dict>"), {"good"}},
      {"key at end", plist("<dict>" + goodEntry + "<key>last</key></dict>"), {"good"}},
      {"value without key", plist("<dict><string>stray</string>" + goodEntry + "</dict>"), {"good"}},
      {"unknown element", plist("<dict><key>odd</key><color>red</color>" + goodEntry + "</dict>"), {"good"}},
      {"bad integer", plist("<dict><key>n</key><integer>12abc</integer>" + goodEntry + "</dict>"), {"good"}},
      {"bad real", plist("<dict><key>r</key><real></real>" + goodEntry + "</dict>"), {"good"}},
      {"too deep", plist("<dict>" + goodEntry + "<key>deep</key>" + nestedArrays(100000) + "</dict>"), {"good", "deep"}},
      {"too deep and unclosed", plist("<dict><key>deep</key>" + std::string(300000, '<') + "</dict>"), {}},
      {"mismatched end tag", plist("<dict>" + goodEntry + "<key>s</key><string>v</strin></dict>"), {}},
      {"longer end tag", plist("<dict>" + goodEntry + "<key>s</key><string>v</strings></dict>"), {}},
      {"end tag cut off", "<plist><dict><key>s</key><string>v</string", {}},
      {"several problems", plist("<dict><key>a</key><key>b</key><bad/>" + goodEntry + "</dict>"), {"good"}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const ValueMap map = readMap(c.text, "bad.plist");
    EXPECT_THAT(keysOf(map), UnorderedElementsAreArray(c.keptKeys)) << c.what;
    // Exactly one line for each text, also for the one with several problems, so a damaged table
    // cannot flood the log.
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("bad.plist"))) << c.what;
  }
}

TEST_F(PlistTest, DepthCapKeepsTheShallowPart)
{
  LogCapture log;
  // Two arrays more than the limit, and the root dict takes a level of its own, so the innermost
  // arrays must be cut off.
  const std::string text = plist("<dict><key>deep</key>" + nestedArrays(PlistReader::kMaxDepth + 2) + "</dict>");
  const ValueMap map = readMap(text);
  int depth = 2;  // the root dict is level 1
  const Value* level = &map.at("deep");
  // Goes down until an array is empty, which is the last level kept. With a limit of 5 there would
  // be seven arrays on levels 2 to 8; levels 2 to 5 stay, and three steps from 2 give 5.
  while (level->getType() == Value::Type::VECTOR && !level->asValueVector().empty()) {
    level = &level->asValueVector().front();
    ++depth;
  }
  EXPECT_EQ(depth, PlistReader::kMaxDepth);
  EXPECT_THAT(log.lines, ElementsAre(HasSubstr("deeper than")));
}

TEST_F(PlistTest, ReadVectorRejectsADictRoot)
{
  LogCapture log;
  // An empty dict would give an empty vector in any case, so the log line is what shows that the
  // root was refused.
  const std::string text = plist("<dict/>");
  EXPECT_TRUE(PlistReader::readVector(text.data(), text.size(), "map.plist").empty());
  EXPECT_THAT(log.lines, ElementsAre(HasSubstr("map.plist")));
}

TEST_F(PlistTest, ValuesConvertAsTheGameExpects)
{
  const ValueMap map = readMap(plist(
      "<dict>"
      "<key>int</key><integer>42</integer>"
      "<key>real</key><real>2.75</real>"
      "<key>true</key><true/>"
      "<key>false</key><false/>"
      "<key>zeroText</key><string>0</string>"
      "<key>falseText</key><string>false</string>"
      "<key>numberText</key><string>17</string>"
      "</dict>"));
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    bool asBool;
    const char* asString;
  };
  // A real is cut towards zero, so 2.75 becomes 2. The texts "0" and "false" count as false
  // although they are not empty. The null pointer for the real skips the text comparison, because
  // the number of digits is not fixed here.
  const Case cases[] = {
      {"int", 42, 42.0f, true, "42"},
      {"real", 2, 2.75f, true, nullptr},
      {"true", 1, 1.0f, true, "true"},
      {"false", 0, 0.0f, false, "false"},
      {"zeroText", 0, 0.0f, false, "0"},
      {"falseText", 0, 0.0f, false, "false"},
      {"numberText", 17, 17.0f, true, "17"},
  };
  for (const auto& c : cases) {
    const Value& value = map.at(c.key);
    EXPECT_EQ(value.asInt(), c.asInt) << c.key;
    EXPECT_FLOAT_EQ(value.asFloat(), c.asFloat) << c.key;
    EXPECT_EQ(value.asBool(), c.asBool) << c.key;
    if (c.asString) {
      EXPECT_EQ(value.asString(), c.asString) << c.key;
    }
  }
  // The text of the real is turned back into a number, so any spelling of 2.75 is accepted.
  EXPECT_EQ(std::stod(map.at("real").asString()), 2.75);
}

TEST_F(PlistTest, FilesAreFoundThroughTheSearchPaths)
{
  writeScratch("res/data/table.plist", plist("<dict><key>rows</key><integer>3</integer></dict>"));
  files()->setSearchPaths({scratchPath("res")});
  EXPECT_EQ(files()->getValueMapFromFile("data/table.plist").at("rows").asInt(), 3);
  const std::string text = files()->getStringFromFile("data/table.plist");
  // The same bytes are parsed once more from memory, without a file name, and must give the same
  // table.
  EXPECT_EQ(files()->getValueMapFromData(text.data(), static_cast<int>(text.size())).at("rows").asInt(), 3);
}

// A table file is parsed from its own bytes and no further: one that fills a page to its last
// byte reads whole, the same cut inside its last end tag reads as nothing, an empty one as
// nothing; each failure is one log line naming the file.
TEST_F(PlistTest, FilesAreReadToTheirLastByteAndNoFurther)
{
  // The text has exactly this many bytes, so a parser that looked for a closing zero would read
  // beyond the file's own content.
  constexpr size_t kPage = 4096;
  const std::string head = "<?xml version=\"1.0\"?><plist><dict><key>k</key><string>v</string></dict><!--";
  const std::string tail = "--></plist>";
  // The gap is filled with blanks inside an XML comment, which the reader skips, so the table
  // stays the same whatever the padding.
  const std::string page = head + std::string(kPage - head.size() - tail.size(), ' ') + tail;
  ASSERT_EQ(page.size(), kPage);
  struct Case {
    const char* what;
    std::string text;
    bool loads;
  };
  // The cut drops just the last character, the bracket that closes the plist end tag. That is
  // enough for the whole table to read as nothing.
  const Case cases[] = {
      {"a whole page", page, true},
      {"cut in the last end tag", page.substr(0, kPage - 1), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    // The three cases share one path, and each write replaces the text of the case before.
    const std::string path = writeScratch("paged.plist", c.text);
    LogCapture log;
    const ValueMap map = files()->getValueMapFromFile(path);
    EXPECT_EQ(map.count("k"), c.loads ? 1u : 0u) << c.what;
    EXPECT_EQ(log.lines.size(), c.loads ? 0u : 1u) << c.what;
    // EXPECT does not stop the test, so the log is checked for being empty before its first line
    // is used.
    if (!c.loads && !log.lines.empty()) {
      EXPECT_THAT(log.lines[0], HasSubstr("paged.plist")) << c.what;
    }
  }
}

}  // namespace

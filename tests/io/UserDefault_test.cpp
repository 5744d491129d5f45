/*
 * Checks that the key-value store keeps its values through its XML file, reads missing or
 * unparsable values as defaults, and recovers from a damaged file. Dropping the singleton flushes
 * it, and the next access loads the file again, so most cases write values, drop the instance and
 * read them back. Each drop leaves earlier instance pointers dangling, which is why the tests keep
 * fetching the store afresh.
 */
#include "IoTestSupport.h"

#include "cocos2d/io/UserDefault.h"

#include <gmock/gmock.h>

#include <cstring>

USING_NS_CC;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class UserDefaultTest : public IoTest {
 protected:
  void SetUp() override
  {
    IoTest::SetUp();
    UserDefault::destroyInstance();
    // The files go only after the instance is dropped, because its flush could write the XML file
    // again.
    std::filesystem::remove(UserDefault::getXMLFilePath());
    std::filesystem::remove(UserDefault::getXMLFilePath() + ".bad");
  }
  void TearDown() override
  {
    UserDefault::destroyInstance();
    IoTest::TearDown();
  }

  static UserDefault* store() { return UserDefault::getInstance(); }

  // Drops the instance (which flushes) and reads the file again.
  static UserDefault* reloaded()
  {
    UserDefault::destroyInstance();
    return UserDefault::getInstance();
  }

  static Data dataOf(const std::string& bytes)
  {
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<ssize_t>(bytes.size()));
    return data;
  }

  static std::string bytesOf(const Data& data)
  {
    // The size is passed along because the bytes may include zeros.
    return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
  }
};

TEST_F(UserDefaultTest, FileLivesInTheWritablePath)
{
  EXPECT_EQ(UserDefault::getXMLFilePath(), FileUtils::getInstance()->getWritablePath() + "UserDefault.xml");
  EXPECT_FALSE(UserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, MissingKeysReadAsTheDefault)
{
  // Holds text that is no number, for the checks on values of another kind further down.
  store()->setStringForKey("present", "not a number");
  EXPECT_FALSE(store()->getBoolForKey("absent"));
  EXPECT_TRUE(store()->getBoolForKey("absent", true));
  EXPECT_EQ(store()->getIntegerForKey("absent"), 0);
  EXPECT_EQ(store()->getIntegerForKey("absent", -5), -5);
  EXPECT_EQ(store()->getFloatForKey("absent"), 0.0f);
  EXPECT_EQ(store()->getFloatForKey("absent", 2.5f), 2.5f);
  EXPECT_EQ(store()->getDoubleForKey("absent"), 0.0);
  // 1e300 is beyond the range of float, so a default narrowed on its way through would not compare
  // equal.
  EXPECT_EQ(store()->getDoubleForKey("absent", 1e300), 1e300);
  EXPECT_EQ(store()->getStringForKey("absent"), "");
  EXPECT_EQ(store()->getStringForKey("absent", "fallback"), "fallback");
  EXPECT_TRUE(store()->getDataForKey("absent").isNull());
  EXPECT_EQ(bytesOf(store()->getDataForKey("absent", dataOf("dflt"))), "dflt");

  // A value of another kind that does not parse reads as the default too.
  EXPECT_EQ(store()->getIntegerForKey("present", 7), 7);
  EXPECT_EQ(store()->getDoubleForKey("present", 0.5), 0.5);
  EXPECT_TRUE(store()->getBoolForKey("present", true));
  EXPECT_EQ(store()->getIntegerForKey(nullptr, 3), 3);
}

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReload)
{
  // The explicit length is needed: the leading zero byte would otherwise end the string at once.
  const std::string binary("\0\x01\xfe\xff bytes", 9);
  store()->setBoolForKey("music", true);
  store()->setBoolForKey("sound", false);
  store()->setIntegerForKey("gold", -123456);
  store()->setFloatForKey("volume", 0.3f);
  store()->setDoubleForKey("playTime", 12345.678901234);
  store()->setStringForKey("hero", "勇者 Ärger");
  store()->setDataForKey("blob", dataOf(binary));
  store()->flush();
  EXPECT_TRUE(UserDefault::isXMLFileExist());

  UserDefault* again = reloaded();
  EXPECT_TRUE(again->getBoolForKey("music"));
  // The default is the opposite of the stored value, so a lost key cannot pass as a stored false.
  EXPECT_FALSE(again->getBoolForKey("sound", true));
  EXPECT_EQ(again->getIntegerForKey("gold"), -123456);
  // Compared exactly, so the text in the file must carry enough digits to give back the same
  // float.
  EXPECT_EQ(again->getFloatForKey("volume"), 0.3f);
  EXPECT_EQ(again->getDoubleForKey("playTime"), 12345.678901234);
  EXPECT_EQ(again->getStringForKey("hero"), "勇者 Ärger");
  EXPECT_EQ(bytesOf(again->getDataForKey("blob")), binary);
  EXPECT_EQ(again->getStringForKey("gold"), "-123456");

  again->deleteValueForKey("gold");
  again->setIntegerForKey("music", 1);  // a key can change kind
  // This drops the instance behind "again", so the next line asks store() instead of the old
  // pointer.
  EXPECT_EQ(reloaded()->getIntegerForKey("gold", 99), 99);
  EXPECT_TRUE(store()->getBoolForKey("music"));
}

TEST_F(UserDefaultTest, FlushWritesAtOnceAndPlainKeysBecomeElements)
{
  store()->setIntegerForKey("highScore", 120);
  store()->flush();
  // Read while the instance is still alive, so the text comes from flush() and not from the drop.
  const std::string text = FileUtils::getInstance()->getStringFromFile(UserDefault::getXMLFilePath());
  EXPECT_THAT(text, HasSubstr("<userDefaultRoot>"));
  EXPECT_THAT(text, HasSubstr("<highScore>120</highScore>"));
}

TEST_F(UserDefaultTest, OddKeysAndValuesRoundTrip)
{
  // Spaces, leading digits and markup cannot stand in an XML element name, and an XML parser turns
  // a raw "\r\n" into "\n", so such entries need more than plain elements.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"with space", "v1"},
      {"1startsWithDigit", "v2"},
      {"", "empty key"},
      {"entry", "the entry word"},
      {"xmlReserved", "v3"},
      {"名前", "日本語"},
      {"a<b>&\"c'", "<tag attr=\"x\">&amp;</tag>"},
      {"tab\tnew\nline", "v4"},
      {"colon:key", "v5"},
      {"blanks", "   "},
      {"crlf", "one\r\ntwo\rthree"},
      {"emptyValue", ""},
  };
  for (const auto& [key, value] : entries) {
    store()->setStringForKey(key.c_str(), value);
  }
  store()->flush();
  LogCapture log;
  UserDefault* again = reloaded();
  // The reload must log nothing, so none of these entries makes the file count as malformed.
  EXPECT_TRUE(log.lines.empty());
  for (const auto& [key, value] : entries) {
    // "missing" tells a lost key from the entry whose stored value is empty.
    EXPECT_EQ(again->getStringForKey(key.c_str(), "missing"), value) << key;
  }
}

TEST_F(UserDefaultTest, MalformedFileIsSetAsideAndAnEmptyStoreIsUsed)
{
  const std::string path = UserDefault::getXMLFilePath();
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", "<?xml version=\"1.0\"?><userDefaultRoot><gold>12</gold"},
      {"wrong root", "<?xml version=\"1.0\"?><settings><gold>12</gold></settings>"},
      {"binary", std::string("\0\x13\xff", 3)},
  };
  for (const auto& [what, contents] : cases) {
    // From the second case on, an instance holding gold 5 is alive; dropped later, its flush could
    // overwrite the contents written below.
    UserDefault::destroyInstance();
    std::filesystem::remove(path + ".bad");
    writeFile(path, contents);
    ASSERT_EQ(FileUtils::getInstance()->getStringFromFile(path), contents) << what;

    LogCapture log;
    // This first access loads the file. The truncated case does contain gold 12, yet -1 comes
    // back: nothing is salvaged from a damaged file.
    EXPECT_EQ(store()->getIntegerForKey("gold", -1), -1) << what;
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("UserDefault.xml"))) << what;
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(path + ".bad"), contents) << what;
    // The damaged file was moved, not copied, and reading alone has not created a new one.
    EXPECT_FALSE(UserDefault::isXMLFileExist()) << what;

    store()->setIntegerForKey("gold", 5);
    EXPECT_EQ(reloaded()->getIntegerForKey("gold"), 5) << what;
  }
}

}  // namespace

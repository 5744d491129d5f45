// The ad module's device identity: the id kept beside the data folder, its settings fallback, the
// facts the reports carry, the stored sort id and the kit's validators.
#include "../support/FreshDataFolder.h"
#include "../support/PlainApplication.h"

#include "services/QFADDeviceIdStore.h"
#include "services/QFADKeychainUtil.h"
#include "services/QFADMobileUtil.h"
#include "services/QFADRewardAdManager.h"
#include "services/QFADUserDefaultManage.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/utsname.h>

namespace {

using cocos2d::UserDefault;

// A store that refuses its first writes, or that reads back something else.
class FlakyStore : public QFADDeviceIdStore {
 public:
  explicit FlakyStore(int refusals, bool garbled = false) : QFADDeviceIdStore(""), _refusals(refusals), _garbled(garbled) {}
  std::string read() const override
  {
    ++reads;
    return _garbled && !_held.empty() ? _held + "?" : _held;
  }
  bool write(const std::string& id) override
  {
    ++writes;
    if (_refusals > 0) {
      --_refusals;
      return false;
    }
    _held = id;
    return true;
  }
  mutable int reads = 0;
  int writes = 0;

 private:
  int _refusals;
  bool _garbled;
  std::string _held;
};

bool isUuid(const std::string& id)
{
  static const std::regex pattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return std::regex_match(id, pattern);
}

class DeviceIdentity : public ::testing::Test {
 protected:
  void SetUp() override
  {
    static test_support::PlainApplication app;
    std::filesystem::remove_all(QFADDeviceIdStore::defaultFolder());
    UserDefault::getInstance()->deleteValueForKey(QFADUserDefaultManage::kUuidKey);
  }
  void TearDown() override { std::filesystem::remove_all(QFADDeviceIdStore::defaultFolder()); }
};

// The id is made once, kept beside the data folder and outlives the game's settings; an id an
// earlier installation left there is the one answered.
TEST_F(DeviceIdentity, TheDeviceIdOutlivesTheSettingsAndAnEarlierIdIsKept)
{
  const std::string folder = QFADDeviceIdStore::defaultFolder();
  EXPECT_EQ(folder.rfind(cocos2d::FileUtils::getInstance()->getWritablePath(), 0), std::string::npos)
      << "not inside the data folder";
  const std::string first = QFADMobileUtil::getMAC();
  EXPECT_TRUE(isUuid(first)) << first;
  EXPECT_EQ(QFADDeviceIdStore().read(), first);
  EXPECT_EQ(QFADUserDefaultManage::getStoredDeviceId(), "") << "the store took it: no settings copy";
  // The game's data goes (settings file and all): the id stays.
  UserDefault::destroyInstance();
  std::filesystem::remove(UserDefault::getXMLFilePath());
  EXPECT_EQ(QFADMobileUtil::getMAC(), first);

  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "UUID") << "0A1B2C3D-0000-4000-8000-00000000ABCD\n";
  EXPECT_EQ(QFADMobileUtil::getMAC(), "0A1B2C3D-0000-4000-8000-00000000ABCD");
}

// Three writes, each read back; only when none took does the settings copy keep the id, and the
// next call answers that same copy.
TEST_F(DeviceIdentity, TheIdIsWrittenUpToThreeTimesThenKeptInTheSettings)
{
  struct Case {
    int refusals;
    bool garbled;
    int writes;
    bool inSettings;
  };
  for (const Case& c : {Case{0, false, 1, false}, Case{2, false, 3, false}, Case{3, false, 3, true},
                        Case{9, false, 3, true}, Case{0, true, 3, true}}) {
    UserDefault::getInstance()->deleteValueForKey(QFADUserDefaultManage::kUuidKey);
    FlakyStore store(c.refusals, c.garbled);
    const std::string id = QFADMobileUtil::getMAC(store);
    EXPECT_TRUE(isUuid(id)) << c.refusals;
    EXPECT_EQ(store.writes, c.writes) << c.refusals << " " << c.garbled;
    EXPECT_EQ(QFADUserDefaultManage::getStoredDeviceId(), c.inSettings ? id : "") << c.refusals << " " << c.garbled;
    const int writes = store.writes;
    EXPECT_EQ(QFADMobileUtil::getMAC(store), c.garbled ? id + "?" : id) << "read afresh, never made anew";
    EXPECT_EQ(store.writes, writes);
  }
  // A store that never works: the settings copy is answered on every later call.
  std::filesystem::remove_all(QFADDeviceIdStore::defaultFolder());
  UserDefault::getInstance()->deleteValueForKey(QFADUserDefaultManage::kUuidKey);
  std::ofstream(QFADDeviceIdStore::defaultFolder().substr(0, QFADDeviceIdStore::defaultFolder().size() - 1)) << "a file in the way";
  const std::string kept = QFADMobileUtil::getMAC();
  EXPECT_EQ(QFADUserDefaultManage::getStoredDeviceId(), kept);
  EXPECT_EQ(QFADMobileUtil::getMAC(), kept);
  std::filesystem::remove(QFADDeviceIdStore::defaultFolder().substr(0, QFADDeviceIdStore::defaultFolder().size() - 1));
}

// The ad log and the impression report: the desktop has no advertising id (the all-zero one of
// an untracked device), the device id is ours, the model and version come from the system.
TEST_F(DeviceIdentity, ReportsCarryTheZeroAdvertisingIdAndTheSystemFacts)
{
  QFADSettings settings;
  QFADRewardAdManager manager(settings, [] { return 1; }, [] { return 1773172800LL; });
  const auto log = manager.adLogRecord(2, 1773172800LL);
  EXPECT_EQ(log.at("imei"), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(log.at("mac"), QFADMobileUtil::getMAC());
  EXPECT_TRUE(isUuid(log.at("mac")));
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  EXPECT_EQ(log.at("terminInfo"), name.machine);
  EXPECT_EQ(log.at("osVer"), name.release);
  EXPECT_EQ(log.at("os"), "1");
  EXPECT_EQ(manager.mdshowRecord("http://127.0.0.1/m?a=1&b=2&c=3").at("idfa"), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(QFADMobileUtil::getPhoneModel(), std::string(name.machine) + " " + name.release);
  EXPECT_FALSE(QFADMobileUtil::iPhoneX());
  EXPECT_TRUE(QFADMobileUtil::isNotchedModel("iPhone10,3"));
  EXPECT_TRUE(QFADMobileUtil::isNotchedModel("iPhone10,6"));
  EXPECT_FALSE(QFADMobileUtil::isNotchedModel("iPhone10,4"));
  // Boot time: whole seconds divided by 10000; nothing when the system does not say.
  EXPECT_EQ(QFADMobileUtil::bootTimeFrom("cpu  1 2 3\nbtime 1767182400\nprocesses 9\n"), "176718");
  EXPECT_EQ(QFADMobileUtil::bootTimeFrom("cpu  1 2 3\n"), "");
  EXPECT_EQ(QFADMobileUtil::bootTimeFrom("btime x\n"), "");
  EXPECT_FALSE(QFADMobileUtil::getBootTime().empty());
  EXPECT_GT(std::stoull(QFADMobileUtil::getRam()), 0u);
  EXPECT_GT(std::stoull(QFADMobileUtil::getDisk()), 0u);
  const std::string network = QFADMobileUtil::getNetworkType();
  EXPECT_TRUE(network == "WIFI" || network == "未联网") << network;
}

// The stored sort id: -1 when none is stored or the text is not a whole number.
TEST_F(DeviceIdentity, TheLastSortIdIsMinusOneUnlessAWholeNumberIsStored)
{
  struct Case {
    const char* stored;
    long long sortId;
  };
  UserDefault::getInstance()->deleteValueForKey(QFADUserDefaultManage::kLastSortIdKey);
  EXPECT_EQ(QFADUserDefaultManage::getLastSortId(), -1);
  for (const Case& c : {Case{"12", 12}, Case{"-1", -1}, Case{"0", 0}, Case{"abc", -1}, Case{"12x", -1}, Case{"", -1},
                        Case{"99999999999999999999", -1}}) {
    UserDefault::getInstance()->setStringForKey(QFADUserDefaultManage::kLastSortIdKey, c.stored);
    EXPECT_EQ(QFADUserDefaultManage::getLastSortId(), c.sortId) << c.stored;
  }
  QFADUserDefaultManage::setLastSortId(40);
  EXPECT_EQ(QFADUserDefaultManage::getLastSortId(), 40);
}

// The module's generic settings: an absent value reads as none, a default is kept, a value set
// without one is "-1" for the last sort id and "" for any other key, and a removed key is gone.
TEST_F(DeviceIdentity, SettingsWithoutAValueFollowTheirKey)
{
  using M = QFADUserDefaultManage;
  const char* const key = "QFAD_TEST_VALUE";
  M::removeValueForKey(key);
  EXPECT_FALSE(M::getValueForKey(key));
  EXPECT_FALSE(M::getValueForKey(key, std::nullopt));
  EXPECT_EQ(M::getValueForKey(key, std::string("first")), "first");
  EXPECT_EQ(M::getValueForKey(key, std::string("second")), "first") << "the default was kept";
  M::setValue(std::string(""), key);
  EXPECT_EQ(M::getValueForKey(key), "") << "an empty text is a value";
  M::removeValueForKey(key);
  EXPECT_FALSE(M::getValueForKey(key));

  struct Case {
    const char* key;
    const char* stored;
  };
  for (const Case& c : {Case{M::kLastSortIdKey, "-1"}, Case{M::kFailAdLogKey, ""}, Case{key, ""}}) {
    M::setValue(std::nullopt, c.key);
    EXPECT_EQ(M::getValueForKey(c.key), c.stored) << c.key;
  }
  EXPECT_EQ(M::getLastSortId(), -1);
  M::setLastSortId(33);
  EXPECT_EQ(M::getValueForKey(M::kLastSortIdKey), "33");
  M::removeValueForKey(M::kLastSortIdKey);
  EXPECT_EQ(M::getLastSortId(), -1);
  M::removeValueForKey(M::kFailAdLogKey);
  M::removeValueForKey(key);
  EXPECT_TRUE(M::firstInstall());
  EXPECT_TRUE(M::updateInstall());
}

// The kit's keyed store keeps archives beside the device id: a new store on the same folder (a
// new run, wiped game data) reads them back; saving replaces, deleting removes.
TEST_F(DeviceIdentity, TheKeyedStoreKeepsArchivesWhereTheDeviceIdIs)
{
  const std::string folder = QFADDeviceIdStore::defaultFolder();
  QFADDeviceIdStore store(folder);
  const std::string key = "session/../key";
  EXPECT_FALSE(QFADKeychainUtil::load(key, store));
  ASSERT_TRUE(QFADKeychainUtil::save(key, "archive one", store));
  ASSERT_TRUE(QFADKeychainUtil::save(key, "archive two", store));
  EXPECT_EQ(QFADKeychainUtil::load(key), "archive two") << "the default store is the device id's";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().parent_path().string() + "/", folder) << "a key names no path of its own";
  }
  EXPECT_FALSE(QFADKeychainUtil::load("other", store));
  EXPECT_TRUE(QFADKeychainUtil::deleteItem(key, store));
  EXPECT_FALSE(QFADKeychainUtil::load(key, QFADDeviceIdStore(folder)));
  EXPECT_TRUE(QFADKeychainUtil::deleteItem(key)) << "nothing left to delete";
}

TEST(KitOrientation, TheDesktopWindowDoesNotTurn)
{
  for (int orientation : {1, 0, 3}) {
    EXPECT_EQ(QFADMobileUtil::setScreenOrientation(orientation), QFADMobileUtil::kOneOrientation);
  }
}

TEST(KitValidators, MailMobileAndIdentityNumbers)
{
  struct Case {
    bool (*check)(const std::string&);
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {QFADMobileUtil::checkEmail, "a.b+c@example.org", true},
      {QFADMobileUtil::checkEmail, "a@b.c", false},
      {QFADMobileUtil::checkEmail, "a@b.museum", false},
      {QFADMobileUtil::checkEmail, "no-at.example.org", false},
      {QFADMobileUtil::checkMobile, "13812345678", true},
      {QFADMobileUtil::checkMobile, "19812345678", true},   // 198: the second pattern
      {QFADMobileUtil::checkMobile, "16612345678", true},   // 166: the fourth
      {QFADMobileUtil::checkMobile, "19912345678", true},   // 199: the third
      {QFADMobileUtil::checkMobile, "138123456789", false}, // twelve digits
      {QFADMobileUtil::checkMobile, "12812345678", false},
      // 11010519491231002X: the weighted sum of the first 17 digits is 167, 167 mod 11 = 2, "X".
      {QFADMobileUtil::checkIdentityCard, "11010519491231002X", true},
      {QFADMobileUtil::checkIdentityCard, " 11010519491231002x\n", true},
      {QFADMobileUtil::checkIdentityCard, "110105194912310021", false},  // wrong check character
      {QFADMobileUtil::checkIdentityCard, "11010519491231002", false},
      {QFADMobileUtil::checkIdentityCard, "11010519491231002X1", false},
      {QFADMobileUtil::checkIdentityCard, "11010519490230002X", false},  // 30 February
      {QFADMobileUtil::checkIdentityCard, "11010519000229002X", false},  // 1900 had no 29 February
      {QFADMobileUtil::checkIdentityCard, "00010519491231002X", false},  // no such region
  };
  for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text;
  // Leap days: 2000 and 1996 have one. Their check characters worked out the same way.
  auto withCheck = [](std::string first17) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (first17[static_cast<size_t>(i)] - '0') * kWeights[i];
    return first17 + "10X98765432"[sum % 11];
  };
  EXPECT_TRUE(QFADMobileUtil::checkIdentityCard(withCheck("11010520000229001")));
  EXPECT_TRUE(QFADMobileUtil::checkIdentityCard(withCheck("11010519960229001")));
  EXPECT_FALSE(QFADMobileUtil::checkIdentityCard(withCheck("11010519970229001")));
}

}  // namespace

// Every kept setting is on disk once it is set: a process killed right after setting one, or one
// that quits through the game's own exit path, leaves it to the next launch.
#include "AppController.h"

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "net/CloudStorageManager.h"
#include "services/PublisherReports.h"
#include "services/QFADUserDefaultManage.h"
#include "story/NoviceGuideEntity.h"
#include "story/NoviceGuideManage.h"
#include "ui/DeviceFunctions.h"

#include "../support/ChildWait.h"
#include "../support/KillChild.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace {

// A value other than the setting's default, by kind.
bool changedFlag(bool initial) { return !initial; }
int changedInt(int initial) { return initial + 7; }
float changedFloat(float initial) { return initial + 1.5f; }
std::string changedText(const char* initial) { return std::string(initial) + "-kept"; }
long long changedNumberStamp(long long initial) { return initial + 12345; }
long long changedTextStamp(const char*) { return 1500000000; }

// A first launch: no settings file yet, so a value read back can only come from the child's session.
void forgetStore()
{
  cocos2d::UserDefault::destroyInstance();
  std::remove(cocos2d::UserDefault::getXMLFilePath().c_str());
}

// Sets one setting in a child of a first launch that is killed right after; true when the child was killed.
bool setAndKill(const std::function<void()>& set)
{
  forgetStore();
  return killWriterAfter(0, [&set](int readyFd) {
    set();
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) _exit(5);
    for (;;) pause();
  });
}

// Sets values in a child that then quits as the game does: the application's will-terminate step,
// then the process ends (no store shut down by hand). True when the child ended by itself with 0.
bool setAndQuit(const std::function<void()>& set)
{
  cocos2d::UserDefault::destroyInstance();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    set();
    AppController::getInstance()->willTerminate();
    std::exit(0);
  }
  const int status = childwait::waitChild(child);
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The values kept outside the typed settings, each with the game's own way of storing it and of
// reading it at the next launch (the bag's save stamps and the mails' read list are typed settings).
struct KeptValue {
  const char* key;
  std::function<void()> set;
  std::function<std::string()> read;
  std::string expected;
};

cocos2d::UserDefault* store() { return cocos2d::UserDefault::getInstance(); }

// The ids of the game's guide steps, from its guide table; each is shown once, then kept finished.
const std::vector<int>& guideIds()
{
  static const std::vector<int> ids = [] {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    AppDelegate::setResourceSearchPaths();
    std::vector<int> found;
    if (cocos2d::__Array* guides = NoviceGuideManage::getInstance()->getGuideList()) {
      for (ssize_t i = 0; i < guides->count(); ++i) {
        found.push_back(static_cast<NoviceGuideEntity*>(guides->getObjectAtIndex(i))->guideId);
      }
    }
    files->setSearchPaths(paths);
    return found;
  }();
  return ids;
}

// The guide steps the next launch would show again.
std::string unfinishedGuides()
{
  if (guideIds().empty()) return "no guide table";
  std::string unfinished;
  for (int id : guideIds()) {
    if (!DataController::getIsFinishGuide(id)) unfinished += std::to_string(id) + " ";
  }
  return unfinished;
}

// The installation's id is made by the game at its first use; the session notes the one it made.
std::string madeIdNote()
{
  return cocos2d::FileUtils::getInstance()->getWritablePath() + "kept-installation-id";
}

std::string sameInstallationId()
{
  std::ifstream note(madeIdNote());
  std::string made;
  std::getline(note, made);
  return !made.empty() && getDeviceId() == made ? "the same id" : "a new id";
}

std::string storedList(const char* key)
{
  std::string texts;
  for (const std::string& text : QFADUserDefaultManage::getList(key)) texts += text + ";";
  return texts;
}

const std::vector<KeptValue>& keptValues()
{
  // 2026-06-01 00:00:00 UTC as the server's clock, an hour later on the device's.
  constexpr long long kServerTime = 1780272000;
  constexpr long long kStamp = 1780275600;
  static const std::vector<KeptValue> values = {
      {"KEY_NETWORK_TIME_NEW", [] { DataController::setNetWorkTime(kServerTime); },
       [] { return std::to_string(DataController::getNetworkTime()); }, std::to_string(kServerTime)},
      {"KEY_LOCAL_TIME", [] { DataController::setNetworkLocalTime(kStamp); },
       [] { return std::to_string(DataController::getNetworkLocalTime()); }, std::to_string(kStamp)},
      {"KEY_KT_USER_NICK_NAME", [] { DataController::setKTPlayUserNickName("Aldric"); },
       [] { return DataController::getKTPlayUserNickName(); }, "Aldric"},
      {QFADUserDefaultManage::kUuidKey, [] { QFADUserDefaultManage::setStoredDeviceId("5f0c-kept"); },
       [] { return QFADUserDefaultManage::getStoredDeviceId(); }, "5f0c-kept"},
      // The cloud save's stamp: a save is let through, so the next one within the interval is not.
      {CloudStorageManager::kSaveStampKey,
       [] { (void)CloudStorageManager::getInstance()->checkSaveInterval(kStamp); },
       [] { return std::to_string(store()->getIntegerForKey(CloudStorageManager::kSaveStampKey, 0)); },
       std::to_string(kStamp)},
      {"guide-finished flags", [] { for (int id : guideIds()) DataController::setIsFinishGuide(id, true); },
       unfinishedGuides, ""},
      {"installation id", [] { std::ofstream(madeIdNote()) << getDeviceId() << "\n"; }, sameInstallationId,
       "the same id"},
      // Once per advertising id, itself made once per installation.
      {PublisherReports::kRegisterTag, PublisherReports::pelmoraReportRegisterOnce,
       [] {
         const std::string key = std::string(PublisherReports::kRegisterTag) + getAdvertisingId();
         return store()->getBoolForKey(key.c_str(), false) ? "reported" : "to report";
       },
       "reported"},
      // The ad reports not delivered, resent at the next start.
      {QFADUserDefaultManage::kFailAdLogKey,
       [] { (void)QFADUserDefaultManage::addToList(QFADUserDefaultManage::kFailAdLogKey, R"({"adId":"41"})"); },
       [] { return storedList(QFADUserDefaultManage::kFailAdLogKey); }, R"({"adId":"41"};)"},
      {QFADUserDefaultManage::kFailMdshowKey,
       [] { (void)QFADUserDefaultManage::addToList(QFADUserDefaultManage::kFailMdshowKey, R"({"show":"7"})"); },
       [] { return storedList(QFADUserDefaultManage::kFailMdshowKey); }, R"({"show":"7"};)"},
      {QFADUserDefaultManage::kLastSortIdKey, [] { QFADUserDefaultManage::setLastSortId(1234); },
       [] { return std::to_string(QFADUserDefaultManage::getLastSortId()); }, "1234"},
  };
  return values;
}

}  // namespace

TEST(KeptSettingsTest, EachValueKeptOutsideTheTypedSettingsSurvivesAKillRightAfterItIsSet)
{
  for (const KeptValue& value : keptValues()) {
    SCOPED_TRACE(value.key);
    ASSERT_TRUE(setAndKill([&value] { value.set(); }));
    cocos2d::UserDefault::destroyInstance();
    EXPECT_EQ(value.read(), value.expected);
  }
  cocos2d::UserDefault::destroyInstance();
}

// Every kept value set in one session, which the player then quits: the next launch reads each back.
TEST(KeptSettingsTest, EverySettingSetInASessionThatQuitsIsReadAtTheNextLaunch)
{
  forgetStore();
  // The typed settings last: some of the other values' owners write the store out themselves.
  const auto setEverything = [] {
    for (const KeptValue& value : keptValues()) value.set();
#define USER_SETTING(kind, Name, key, defaultValue) DataController::set##Name(changed##kind(defaultValue));
#include "data/UserSettings.def"
#undef USER_SETTING
  };
  ASSERT_TRUE(setAndQuit(setEverything));
  cocos2d::UserDefault::destroyInstance();
#define USER_SETTING(kind, Name, key, defaultValue) EXPECT_EQ(DataController::get##Name(), changed##kind(defaultValue)) << key;
#include "data/UserSettings.def"
#undef USER_SETTING
  for (const KeptValue& value : keptValues()) EXPECT_EQ(value.read(), value.expected) << value.key;
  cocos2d::UserDefault::destroyInstance();
}

TEST(KeptSettingsTest, EachSettingSetJustBeforeAKillIsReadAtTheNextLaunch)
{
  // Each alone, so that no other setting's write carries it to the disk.
#define USER_SETTING(kind, Name, key, defaultValue)                                   \
  ASSERT_TRUE(setAndKill([] { DataController::set##Name(changed##kind(defaultValue)); })) << key; \
  cocos2d::UserDefault::destroyInstance();                                                   \
  EXPECT_EQ(DataController::get##Name(), changed##kind(defaultValue)) << key;
#include "data/UserSettings.def"
#undef USER_SETTING
  cocos2d::UserDefault::destroyInstance();
}

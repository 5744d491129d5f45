// The save on real file systems that refuse writes: a read-only mount, a full disk, a disk with no
// room for one more file. A save that reads is played from and the player is told once; one the
// key cannot read is kept as it is; where nothing can be opened or written the game says so.
// Each case runs in a child with a mount namespace of its own, over a small memory file system.
#include "SaveSafetySupport.h"

#include "../road/RoadDriver.h"
#include "../support/ChildWait.h"
#include "../support/CreationTables.h"

#include "app/SaveWriteNotice.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAtLaunch.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include "sqlite3.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace savesafety;
using Problem = SaveWriteWatch::Problem;

namespace {

constexpr int kCannotMount = 77;

GameController* game()
{
  return GameController::getInstance();
}

bool writeText(const char* path, const std::string& text)
{
  const int fd = open(path, O_WRONLY);
  const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) close(fd);
  return ok;
}

// A mount namespace of this process's own, so nothing it mounts is seen outside; without the
// right to mount, a user namespace first (where the kernel lets one be made).
bool ownMountNamespace()
{
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs body in a child whose data folder is a fresh memory file system mounted with options. The
// test is skipped, with the reason, where this process may not mount one.
void onMemoryDisk(const std::string& options, const std::function<void(const std::string&)>& body)
{
  DBUtil::closeAll();
  const std::string previous = cocos2d::FileUtils::getInstance()->getWritablePath();
  const std::string folder = previous + "disk/";
  std::filesystem::create_directories(folder);
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!ownMountNamespace() || mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      _exit(kCannotMount);
    }
    cocos2d::FileUtils::getInstance()->setWritablePath(folder);
    cocos2d::UserDefault::destroyInstance();
    body(folder);
    DBUtil::setWriteWatch(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  const int status = childwait::waitChild(child);
  std::filesystem::remove_all(folder);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
    GTEST_SKIP() << "this process may not mount a memory file system (no right to mount, no user namespaces); "
                    "the case needs one";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
}

void remountReadOnly(const std::string& folder)
{
  ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr), 0)
      << std::strerror(errno);
}

// Takes every block that is left, down to the last byte.
void fillDisk(const std::string& folder)
{
  const int fd = open((folder + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(64 * 1024, 'f');
  for (size_t size = block.size(); size > 0; size /= 2) {
    while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  }
  close(fd);
}

// Takes every file entry that is left: no new file (such as the save's log) can be made.
void takeEveryFileEntry(const std::string& folder)
{
  for (int n = 0;; ++n) {
    const int fd = open((folder + "entry" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
      ASSERT_EQ(errno, ENOSPC);
      return;
    }
    close(fd);
  }
}

// Root ignores file modes; without its capabilities the modes hold for it too.
void dropCapabilities()
{
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

// A save of this game with gold in it; with logLeft a later change waits in the log a killed
// process left beside it. The gold the save holds is returned.
int makeSave(bool logLeft)
{
  EXPECT_TRUE(runLaunch());
  makeCreationTables();  // a made character's: gold counts towards its achievements
  game()->addGold(1, 400);
  const int gold = game()->getGold(1);
  DBUtil::closeAll();
  if (!logLeft) {
    return gold;
  }
  const pid_t killed = fork();
  if (killed == 0) {
    game()->addGold(1, 7);  // committed to the log, never written into the file
    _exit(0);
  }
  int status = 0;
  waitpid(killed, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(std::filesystem::file_size(DataController::getSavePath() + "-wal"), 0u) << "no log was left";
  return gold + 7;
}

// The message label of a dialog.
cocos2d::Label* contentOf(cocos2d::Node* node)
{
  if (!node) return nullptr;
  if (node->getName() == "Content") return dynamic_cast<cocos2d::Label*>(node);
  for (cocos2d::Node* child : node->getChildren()) {
    if (cocos2d::Label* label = contentOf(child)) return label;
  }
  return nullptr;
}

void writeForeignSave()
{
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DataController::getSavePath().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(db, "otherkey", 8), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "create table table_GameController(_id integer)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

enum class Disk { ReadOnlyMount, Full, NoFileEntries };

void breakDisk(Disk disk, const std::string& folder)
{
  switch (disk) {
    case Disk::ReadOnlyMount:
      remountReadOnly(folder);
      break;
    case Disk::Full:
      fillDisk(folder);
      break;
    case Disk::NoFileEntries:
      takeEveryFileEntry(folder);
      break;
  }
}

struct ReadableCase {
  const char* name;
  const char* options;
  Disk disk;
  bool logLeft;
  Problem problem;
  bool readOnly;  // opened for reading only (a full disk still takes what fits)
};

void PrintTo(const ReadableCase& c, std::ostream* out) { *out << c.name; }

class ReadableSave : public ::testing::TestWithParam<ReadableCase> {};

// The save is played from: read whole (what a killed process left in its log too), every change
// refused and told with its cause, the file and its log untouched.
TEST_P(ReadableSave, IsPlayedFromAndKeepsNoProgress)
{
  const ReadableCase c = GetParam();
  onMemoryDisk(c.options, [&c](const std::string& folder) {
    const int gold = makeSave(c.logLeft);
    const std::string save = DataController::getSavePath();
    breakDisk(c.disk, folder);
    const std::string bytes = readFile(save);
    const std::string log = readFile(save + "-wal");

    ASSERT_TRUE(SaveAtLaunch::setUp()) << "a save that reads is played from";
    EXPECT_FALSE(SaveAtLaunch::isUnreadable());
    EXPECT_FALSE(SaveAtLaunch::cannotPlay());
    EXPECT_EQ(SaveAtLaunch::writeProblem(), c.problem);
    EXPECT_EQ(DBUtil::isReadOnly(save), c.readOnly);
    EXPECT_EQ(game()->getGold(1), gold);

    WatchRecord watch;
    DBUtil::setWriteWatch(&watch);
    const std::string page(8192, 'x');
    EXPECT_FALSE(DataController::excSqlVec({{"create table filler(t text)", {}},
                                            {"insert into filler values(?)", {page}},
                                            {"update table_GameController set _gold = ?", {1LL}}}));
    DBUtil::setWriteWatch(nullptr);
    ASSERT_FALSE(watch.problems.empty()) << "the refused change was not told";
    EXPECT_EQ(watch.problems.front(), c.problem);
    EXPECT_EQ(game()->getGold(1), gold);
    EXPECT_FALSE(DBUtil::tableIsExist("filler"));
    DBUtil::closeAll();
    if (c.readOnly) {
      EXPECT_EQ(readFile(save), bytes) << "the save was written";
      EXPECT_EQ(readFile(save + "-wal"), log) << "the log was written";
    }
    if (c.disk == Disk::Full) {
      // Room again: the same save takes changes.
      std::filesystem::remove(folder + "filler");
      ASSERT_TRUE(SaveAtLaunch::setUp());
      game()->addGold(1, 1);
      DBUtil::closeAll();
      EXPECT_EQ(game()->getGold(1), gold + 1);
      EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Disks, ReadableSave,
    ::testing::Values(ReadableCase{"ReadOnlyMount", "size=4m", Disk::ReadOnlyMount, false, Problem::ReadOnlyFolder, true},
                      ReadableCase{"ReadOnlyMountWithALogLeft", "size=4m", Disk::ReadOnlyMount, true,
                                   Problem::ReadOnlyFolder, true},
                      ReadableCase{"FullDisk", "size=4m", Disk::Full, false, Problem::DiskFull, false},
                      ReadableCase{"NoRoomForTheLog", "size=4m,nr_inodes=64", Disk::NoFileEntries, false,
                                   Problem::DiskFull, true}),
    [](const ::testing::TestParamInfo<ReadableCase>& info) { return std::string(info.param.name); });

// A save the game's key cannot read is unreadable on a disk that refuses writes too: never taken
// for a read-only save, never written.
TEST(UnwritableDisk, ASaveTheKeyCannotReadIsUnreadableThere)
{
  for (const Disk disk : {Disk::ReadOnlyMount, Disk::Full}) {
    SCOPED_TRACE(disk == Disk::Full ? "full disk" : "read-only mount");
    onMemoryDisk("size=4m", [disk](const std::string& folder) {
      writeForeignSave();
      const std::string save = DataController::getSavePath();
      breakDisk(disk, folder);
      const std::string bytes = readFile(save);
      EXPECT_EQ(DBUtil::inspectFile(save), DBUtil::FileKind::Unreadable);
      EXPECT_FALSE(SaveAtLaunch::setUp());
      EXPECT_TRUE(SaveAtLaunch::isUnreadable());
      EXPECT_FALSE(SaveAtLaunch::cannotPlay()) << "a new save is offered";
      EXPECT_EQ(readFile(save), bytes);
    });
  }
}

struct NothingCase {
  const char* name;
  Disk disk;
  bool saveThere;  // a save no one may open (no read right), else none
  Problem problem;
  const char* text;
  bool emptyLeft = false;  // an empty save and journal, as a first launch killed at its first write leaves
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

class NothingOpens : public ::testing::TestWithParam<NothingCase> {};

// Nothing can be opened or written: said as such (a text that says the game quits), nothing set
// aside, nothing left behind.
TEST_P(NothingOpens, IsSaidAndNothingIsSetAside)
{
  const NothingCase c = GetParam();
  onMemoryDisk("size=4m", [&c](const std::string& folder) {
    const std::string save = DataController::getSavePath();
    if (c.saveThere) {
      makeSave(false);
      ASSERT_EQ(chmod(save.c_str(), 0), 0);
    }
    if (c.emptyLeft) {
      writeFile(save, "");
      writeFile(save + "-journal", "");
    }
    breakDisk(c.disk, folder);
    if (c.saveThere) {
      dropCapabilities();
    }
    EXPECT_FALSE(SaveAtLaunch::setUp());
    EXPECT_TRUE(SaveAtLaunch::cannotPlay());
    EXPECT_FALSE(SaveAtLaunch::isInUse());
    EXPECT_EQ(SaveAtLaunch::writeProblem(), c.problem);
    EXPECT_STREQ(SaveWriteNotice::quitTextIdOf(SaveAtLaunch::writeProblem(), SaveAtLaunch::saveWasThere()), c.text);
    std::string keptAs;
    EXPECT_FALSE(SaveAtLaunch::setAsideAndStartNew(&keptAs));
    EXPECT_EQ(keptAs, "");
    EXPECT_EQ(std::filesystem::exists(save), c.saveThere);
    EXPECT_FALSE(std::filesystem::exists(save + ".unreadable"));
    // What the rest of the launch opens makes no file either, and the next launch says the same.
    EXPECT_NE(DBUtil::initDB(save), DBUtil::OK);
    DBUtil::closeAll();
    for (const char* suffix : {"", "-journal", "-wal"}) {
      EXPECT_EQ(std::filesystem::exists(save + suffix), c.saveThere && *suffix == '\0') << suffix;
    }
    EXPECT_FALSE(SaveAtLaunch::setUp());
    EXPECT_EQ(SaveAtLaunch::writeProblem(), c.problem);
    EXPECT_STREQ(SaveWriteNotice::quitTextIdOf(SaveAtLaunch::writeProblem(), SaveAtLaunch::saveWasThere()), c.text);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Disks, NothingOpens,
    ::testing::Values(NothingCase{"NoSaveOnAReadOnlyMount", Disk::ReadOnlyMount, false, Problem::ReadOnlyFolder, "730110"},
                      NothingCase{"NoSaveOnAFullDisk", Disk::Full, false, Problem::DiskFull, "730111"},
                      NothingCase{"AnEmptySaveOnAFullDisk", Disk::Full, false, Problem::DiskFull, "730111", true},
                      NothingCase{"ASaveNoOneMayOpenOnAReadOnlyMount", Disk::ReadOnlyMount, true,
                                  Problem::ReadOnlyFolder, "730113"}),
    [](const ::testing::TestParamInfo<NothingCase>& info) { return std::string(info.param.name); });

struct NoticeCase {
  const char* name;
  Disk disk;
  const char* text;
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class WriteNotice : public ::testing::TestWithParam<NoticeCase> {};

// A whole launch over a save that reads but cannot be written: the writes of the loading fail
// before any screen is up, and the player is told once, on the start screen, where it stays.
TEST_P(WriteNotice, IsShownOnceOnTheStartScreen)
{
  const NoticeCase c = GetParam();
  onMemoryDisk("size=16m", [&c](const std::string& folder) {
    {
      RoadDriver earlier;  // an earlier launch made the launch's own tables
      ASSERT_TRUE(earlier.reachStartScreen());
    }
    makeSave(false);
    DBUtil::closeAll();
    cocos2d::UserDefault::destroyInstance();
    breakDisk(c.disk, folder);
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    auto* notice = dynamic_cast<SaveWriteNotice*>(DBUtil::writeWatch());
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(road.waitFor(SaveWriteNotice::kNodeName, 2));
    road.driver().step(60);
    EXPECT_TRUE(notice->wasTold());
    std::vector<cocos2d::Node*> shown;
    std::function<void(cocos2d::Node*)> collect = [&](cocos2d::Node* node) {
      if (node->getName() == SaveWriteNotice::kNodeName) shown.push_back(node);
      for (cocos2d::Node* child : node->getChildren()) collect(child);
    };
    collect(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_EQ(shown.size(), 1u) << "told once";
    EXPECT_NE(road.driver().findNode("MainScene"), nullptr) << "on the start screen";
    cocos2d::Label* label = contentOf(shown.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalString::getLocalString(c.text));
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/save_notice_" + c.name + ".png"));
  });
}

INSTANTIATE_TEST_SUITE_P(Disks, WriteNotice,
                         ::testing::Values(NoticeCase{"ReadOnlyMount", Disk::ReadOnlyMount, "730105"},
                                           NoticeCase{"FullDisk", Disk::Full, "730107"}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A save behind a link into a folder that cannot be written is judged where the link leads: read as
// it stands, the player told it cannot keep progress (as without a link), and Start goes on with
// the hero it holds, never to a new hero.
TEST(UnwritableDisk, ALinkedSaveInAReadOnlyFolderIsReadAndToldAsWithoutALink)
{
  onMemoryDisk("size=16m", [](const std::string& folder) {
    {
      RoadDriver earlier;  // an earlier launch made the launch's own tables
      ASSERT_TRUE(earlier.reachStartScreen());
    }
    const int gold = makeSave(false);
    DBUtil::closeAll();
    cocos2d::UserDefault::destroyInstance();
    const std::string save = DataController::getSavePath();
    const std::string away = folder + "away/";
    std::filesystem::create_directories(away);
    ASSERT_EQ(mount("tmpfs", away.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m"), 0) << std::strerror(errno);
    std::filesystem::copy_file(save, away + "VornMaster.db");
    std::filesystem::remove(save);
    std::filesystem::create_symlink(away + "VornMaster.db", save);
    remountReadOnly(away);

    ASSERT_TRUE(SaveAtLaunch::setUp());
    EXPECT_TRUE(DBUtil::isReadOnly(save));
    EXPECT_EQ(SaveAtLaunch::writeProblem(), Problem::ReadOnlyFolder);
    EXPECT_EQ(game()->getGold(1), gold) << "read where the link leads";
    DBUtil::closeAll();

    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.waitFor(SaveWriteNotice::kNodeName, 2));
    cocos2d::Label* label = contentOf(road.driver().findNode(SaveWriteNotice::kNodeName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalString::getLocalString("730105"));
    EXPECT_TRUE(std::filesystem::is_symlink(save));
  });
}

// An unreadable save on a read-only mount: the new save is asked for, the old file cannot be set
// aside, and the player reads why in a dialog before the game ends, not after.
TEST(UnwritableDisk, AFailedSettingAsideIsReadBeforeTheGameEnds)
{
  onMemoryDisk("size=16m", [](const std::string& folder) {
    writeForeignSave();
    cocos2d::UserDefault::destroyInstance();
    breakDisk(Disk::ReadOnlyMount, folder);
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.waitFor("UnreadableSave", 2));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("UnreadableSaveNotSetAside", 2));
    road.driver().step(120);
    ASSERT_NE(cocos2d::Director::getInstance()->getRunningScene(), nullptr) << "the game ended unread";
    cocos2d::Label* label = contentOf(road.driver().findNode("UnreadableSaveNotSetAside"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalString::getLocalString("730102"));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    road.driver().step(5);
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningScene(), nullptr) << "the confirm ends the game";
  });
}

}  // namespace

namespace {

class LinkedSave : public ::testing::Test {
 protected:
  void SetUp() override
  {
    removeSaveFiles();
    elsewhere = std::filesystem::path(DataController::getSavePath()).parent_path() / "elsewhere";
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere);
  }
  void TearDown() override
  {
    DBUtil::closeAll();
    removeSaveFiles();
    std::filesystem::remove_all(elsewhere);
  }
  std::filesystem::path elsewhere;
};

// A save kept elsewhere behind a link is played where it is: its changes and its keying land in
// the file the link leads to, and the link stays a link.
TEST_F(LinkedSave, IsUsedWhereTheLinkLeads)
{
  const std::string save = DataController::getSavePath();
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "a plain save" : "a keyed save");
    const std::string real = (elsewhere / "VornMaster.db").string();
    if (plain) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(real.c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, "create table kept(v integer); insert into kept values (5)", nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    } else {
      const int gold = makeSave(false);
      std::filesystem::rename(save, real);
      ASSERT_GT(gold, 0);
    }
    std::filesystem::create_symlink(real, save);
    ASSERT_TRUE(SaveAtLaunch::setUp());
    EXPECT_TRUE(std::filesystem::is_symlink(save));
    EXPECT_EQ(DBUtil::inspectFile(real), DBUtil::FileKind::Keyed);
    if (plain) {
      EXPECT_EQ(queryValue("select v from kept"), "5");
    }
    ASSERT_TRUE(runLaunch());
    game()->addGold(1, 3);
    const int gold = game()->getGold(1);
    DBUtil::closeAll();
    EXPECT_TRUE(std::filesystem::is_symlink(save));
    std::filesystem::remove(save);
    std::filesystem::rename(real, save);  // the file itself, read without the link
    ASSERT_TRUE(SaveAtLaunch::setUp());
    EXPECT_EQ(game()->getGold(1), gold);
    DBUtil::closeAll();
    removeSaveFiles();
  }
}

// A link to a place that is not there (a drive not mounted) is never removed nor replaced: the
// player is told the place cannot be reached, and nothing is written anywhere.
TEST_F(LinkedSave, ToAPlaceThatIsNotThereIsToldAndLeftAlone)
{
  const std::string save = DataController::getSavePath();
  const std::filesystem::path target = elsewhere / "unmounted" / "VornMaster.db";
  std::filesystem::create_symlink(target, save);
  EXPECT_FALSE(SaveAtLaunch::setUp());
  EXPECT_TRUE(SaveAtLaunch::cannotPlay());
  EXPECT_EQ(SaveAtLaunch::writeProblem(), Problem::Unreachable);
  EXPECT_STREQ(SaveWriteNotice::quitTextIdOf(SaveAtLaunch::writeProblem(), SaveAtLaunch::saveWasThere()), "730114");
  EXPECT_NE(DBUtil::initDB(save), DBUtil::OK);
  DBUtil::closeAll();
  EXPECT_FALSE(SaveAtLaunch::setAsideAndStartNew(nullptr));
  ASSERT_TRUE(std::filesystem::is_symlink(save));
  EXPECT_EQ(std::filesystem::read_symlink(save), target);
  EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
  for (const char* suffix : {"-journal", "-wal", ".unreadable"}) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(save + suffix))) << suffix;
  }
}

// The launch says so on the start screen, and the link is still there after it.
TEST_F(LinkedSave, ToAPlaceThatIsNotThereIsSaidOnTheStartScreen)
{
  const std::string save = DataController::getSavePath();
  const std::filesystem::path target = elsewhere / "unmounted" / "VornMaster.db";
  std::filesystem::create_symlink(target, save);
  {
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.waitFor("UnreadableSave", 2));
    cocos2d::Label* label = contentOf(road.driver().findNode("UnreadableSave"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LocalString::getLocalString("730114"));
  }
  DBUtil::closeAll();
  EXPECT_EQ(std::filesystem::read_symlink(save), target);
  EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace

/*
 * Checks how FileUtils turns names into paths, reads and writes files, and picks its resource and
 * writable roots. Most tests write small files whose text tells where they lie, then read them
 * back by relative name to see which copy won. FileUtils is one shared instance that takes up its
 * resource roots when it is created, so a test that changes those variables destroys the instance
 * before asking again. The writable path follows the environment at each call until one is set by
 * hand. Environment and engine settings outlive the instance and are put back by scoped helpers.
 */
#include "IoTestSupport.h"
#include "cocos2d/app/EngineSettings.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>

USING_NS_CC;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class FileUtilsTest : public IoTest {};

// Sets or unsets environment variables for one scope, restoring them after.
class ScopedEnvironment {
 public:
  // An empty optional unsets the variable, which is not the same as setting it to "". The value
  // from before the scope is saved first.
  void set(const char* name, const std::optional<std::string>& value)
  {
    // Only the first set of a name saves the old value. If a test sets the same name twice, the
    // second call must not record the test's own first value as the one to restore.
    if (!_saved.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because the pointer from getenv may stop being valid once setenv
      // changes the variable.
      _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    apply(name, value);
  }
  // This also runs when an ASSERT leaves the test early, so later tests in the process see the old
  // environment.
  ~ScopedEnvironment()
  {
    for (const auto& [name, value] : _saved) {
      apply(name.c_str(), value);
    }
  }

 private:
  static void apply(const char* name, const std::optional<std::string>& value)
  {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  // The state of each name before its first set, where nullopt means that the variable did not
  // exist and is to be unset again.
  std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndTheFirstHitWins)
{
  // The folders end in a slash so that a + "same.txt" is exactly the path expected back.
  const std::string a = scratchPath("a/"), b = scratchPath("b/"), c = scratchPath("c/");
  writeScratch("a/same.txt", "from a");
  writeScratch("b/same.txt", "from b");
  writeScratch("b/only_b.txt", "only b");
  writeScratch("c/same.txt", "from c");

  files()->setSearchPaths({a, b});
  EXPECT_EQ(files()->fullPathForFilename("same.txt"), a + "same.txt");
  EXPECT_EQ(files()->getStringFromFile("same.txt"), "from a");
  EXPECT_EQ(files()->getStringFromFile("only_b.txt"), "only b");

  // Changing the paths drops cached hits.
  files()->setSearchPaths({b, a});
  EXPECT_EQ(files()->getStringFromFile("same.txt"), "from b");
  // True puts the folder in front, so the order is now c, b, a. The hit in b from the line before
  // must not be reused.
  files()->addSearchPath(c, true);
  EXPECT_EQ(files()->getStringFromFile("same.txt"), "from c");
  // The order becomes b, a, c, with c listed once.
  files()->addSearchPath(c);  // moving an existing path to the back
  EXPECT_EQ(files()->getStringFromFile("same.txt"), "from b");
}

TEST_F(FileUtilsTest, ResourceRootIsTheLastSearchPathAndAnchorsRelativeOnes)
{
  const std::string root = files()->getDefaultResourceRootPath();
  EXPECT_EQ(root, std::string(std::getenv("VORN_RESOURCES")) + "/");
  EXPECT_THAT(files()->getSearchPaths(), ElementsAre(root));

  const std::string a = scratchPath("a/");
  // The root is given first here but is moved to the end. The relative "fonts" is placed under the
  // root and gets a slash, while the absolute folder stays as it is.
  files()->setSearchPaths({root, "fonts", a});
  EXPECT_THAT(files()->getSearchPaths(), ElementsAre(root + "fonts/", a, root));
  // An added path goes before the root and not behind it, so the root stays the last resort.
  files()->addSearchPath("images");
  EXPECT_THAT(files()->getSearchPaths(), ElementsAre(root + "fonts/", a, root + "images/", root));

  // Without the variable, a build tree falls back to the source tree's Resources folder.
  {
    ScopedEnvironment environment;
    environment.set("VORN_RESOURCES", std::nullopt);
    // The root was worked out by the present instance, so a new one is needed to notice that the
    // variable is gone.
    FileUtils::destroyInstance();
    EXPECT_EQ(files()->getDefaultResourceRootPath(), root);
  }

  // The new root is given without a slash and gets one. It also takes over the last place in the
  // search paths, which is why the file in it is found without adding a path.
  files()->setDefaultResourceRootPath(scratchPath("root"));
  writeScratch("root/in_root.txt", "root file");
  EXPECT_EQ(files()->getSearchPaths().back(), scratchPath("root/"));
  EXPECT_EQ(files()->getStringFromFile("in_root.txt"), "root file");
}

TEST_F(FileUtilsTest, GeneratedRootMirrorsEachSearchPathAndTheSourceCopyWins)
{
  // The same name lies in several folders with different text, and the other names exist on the
  // generated side only, so each read shows which folder was used.
  writeScratch("source/both.txt", "source");
  writeScratch("source/lang/both.txt", "source lang");
  writeScratch("generated/both.txt", "generated");
  writeScratch("generated/only_generated.txt", "generated only");
  writeScratch("generated/lang/lang_generated.txt", "generated lang");
  ScopedEnvironment environment;
  environment.set("VORN_RESOURCES", scratchPath("source"));
  environment.set("VORN_GENERATED_RESOURCES", scratchPath("generated"));
  FileUtils::destroyInstance();

  EXPECT_EQ(files()->getStringFromFile("both.txt"), "source");
  EXPECT_EQ(files()->getStringFromFile("only_generated.txt"), "generated only");
  EXPECT_EQ(files()->getSearchPaths().size(), 1u);  // the generated twin is not a visible search path

  // A relative search path is looked for in both roots, before the roots themselves.
  files()->addSearchPath("lang", true);
  // With "lang" in front the folders are tried as source/lang, generated/lang, source, generated.
  // This file exists in the second only, while both.txt below is already found in the first.
  EXPECT_EQ(files()->getStringFromFile("lang_generated.txt"), "generated lang");
  EXPECT_EQ(files()->getStringFromFile("both.txt"), "source lang");
  EXPECT_TRUE(files()->isDirectoryExist("lang"));

  // Search paths outside the resource root have no generated twin.
  writeScratch("elsewhere/x.txt", "x");
  // This replaces "lang". The generated copy of lang_generated.txt lies in generated/lang, which
  // no search path leads to any more, so the read further down gives "".
  files()->setSearchPaths({scratchPath("elsewhere")});
  EXPECT_EQ(files()->getStringFromFile("x.txt"), "x");
  EXPECT_EQ(files()->getStringFromFile("lang_generated.txt"), "");
}

TEST_F(FileUtilsTest, ResolutionFoldersAreTriedBeforeThePlainFile)
{
  writeScratch("a/ui/button.png", "plain");
  writeScratch("a/ui/hd/button.png", "hd");
  files()->setSearchPaths({scratchPath("a")});
  // The name gets its slash, and an empty entry for the plain file is added at the end. Without
  // that entry a file that has no hd version would not be found.
  files()->setSearchResolutionsOrder({"hd"});
  EXPECT_THAT(files()->getSearchResolutionsOrder(), ElementsAre("hd/", ""));
  // The resolution folder goes between the folder and the file name, so "ui/button.png" is tried
  // as ui/hd/button.png.
  EXPECT_EQ(files()->getStringFromFile("ui/button.png"), "hd");
  // Only the plain entry is left, and the hd path found just before must be forgotten with the old
  // order.
  files()->setSearchResolutionsOrder({});
  EXPECT_EQ(files()->getStringFromFile("ui/button.png"), "plain");
}

TEST_F(FileUtilsTest, HitsAreCachedUntilPurgedAndMissesAreNot)
{
  files()->setSearchPaths({scratchPath("a")});
  // The name is asked for before the file exists. If this miss were remembered, the lookup after
  // writing the file would fail.
  EXPECT_FALSE(files()->isFileExist("later.txt"));
  const std::string path = writeScratch("a/later.txt", "x");
  EXPECT_EQ(files()->fullPathForFilename("later.txt"), path);

  std::filesystem::remove(path);  // behind FileUtils' back
  // The file is gone but the cached path still comes back, so a returned path is no proof that the
  // file exists. Code that changes files by other means must purge the cache.
  EXPECT_EQ(files()->fullPathForFilename("later.txt"), path);
  files()->purgeCachedEntries();
  LogCapture log;
  EXPECT_EQ(files()->fullPathForFilename("later.txt"), "");
  EXPECT_THAT(log.lines, ElementsAre(HasSubstr("later.txt")));
}

TEST_F(FileUtilsTest, AbsolutePathsPassThrough)
{
  EXPECT_TRUE(files()->isAbsolutePath("/x/y"));
  EXPECT_FALSE(files()->isAbsolutePath("x/y"));
  EXPECT_FALSE(files()->isAbsolutePath(""));
  // An absolute path is returned without a look at the disk, so a missing file gives its path and
  // not "".
  EXPECT_EQ(files()->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
  // The folder part of the second path, "/sheets/", is put in front of the name. Neither file has
  // to exist.
  EXPECT_EQ(files()->fullPathFromRelativeFile("tex.png", "/sheets/atlas.plist"), "/sheets/tex.png");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyResultsAndOneLogLineNamingIt)
{
  // Each reader returns true when it got its own form of nothing: an empty string, null data, an
  // empty container or a null pointer.
  const std::vector<std::pair<const char*, std::function<bool()>>> readers = {
      {"string", [] { return files()->getStringFromFile("missing.txt").empty(); }},
      {"data", [] { return files()->getDataFromFile("missing.txt").isNull(); }},
      {"map", [] { return files()->getValueMapFromFile("missing.txt").empty(); }},
      {"vector", [] { return files()->getValueVectorFromFile("missing.txt").empty(); }},
      {"raw", [] {
         // The size starts at 7 so that a 0 afterwards proves that the call wrote it.
         ssize_t size = 7;
         return files()->getFileData("missing.txt", "rb", &size) == nullptr && size == 0;
       }},
  };
  for (const auto& [name, read] : readers) {
    // A new capture for each reader, so exactly one line is expected per failed read and not for
    // the whole loop.
    LogCapture log;
    EXPECT_TRUE(read()) << name;
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("missing.txt"))) << name;
  }
  // Asking whether a file exists, or for its size, is an ordinary question and logs nothing. A
  // missing file has size -1, which keeps it apart from an empty one with size 0.
  LogCapture log;
  EXPECT_FALSE(files()->isFileExist("missing.txt"));
  EXPECT_EQ(files()->getFileSize("missing.txt"), -1);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilsTest, WritablePathFollowsTheEnvironment)
{
  EXPECT_EQ(files()->getWritablePath(), std::string(std::getenv("VORN_DATA_DIR")) + "/");

  struct Case {
    std::optional<std::string> dataDir, xdg, home;
    std::string expected;
  };
  const std::string base = scratchPath("env");
  // The data folder variable is used as it is, XDG_DATA_HOME gets "/vorn/" behind it and HOME gets
  // "/.local/share/vorn/", in this order of preference. The last row shows that an empty data
  // folder counts as unset and that a relative XDG_DATA_HOME is passed over, so HOME decides.
  const Case cases[] = {
      {base + "/data/deep", std::nullopt, std::nullopt, base + "/data/deep/"},
      {std::nullopt, base + "/xdg", base + "/unused", base + "/xdg/vorn/"},
      {std::nullopt, std::nullopt, base + "/home", base + "/home/.local/share/vorn/"},
      {"", "relative/xdg", base + "/home2", base + "/home2/.local/share/vorn/"},
  };
  for (const auto& c : cases) {
    // Made inside the loop, so each case starts from the original variables and not from those of
    // the case before.
    ScopedEnvironment environment;
    environment.set("VORN_DATA_DIR", c.dataDir);
    environment.set("XDG_DATA_HOME", c.xdg);
    environment.set("HOME", c.home);
    // The instance is not destroyed between cases: the path is worked out from the variables at
    // the call. The call also creates the folder with its parents, since none of them exists yet.
    const std::string path = files()->getWritablePath();
    EXPECT_EQ(path, c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
  }

  // A path set by hand wins over VORN_DATA_DIR, which is back in force here, and gets its closing
  // slash.
  files()->setWritablePath(base + "/custom");
  EXPECT_EQ(files()->getWritablePath(), base + "/custom/");
}

// The folder name and the variables come from the application's settings, not from the engine.
TEST_F(FileUtilsTest, TheApplicationsSettingsNameTheDataFolderAndTheVariables)
{
  // The settings belong to the whole process. They are copied here and put back by the destructor,
  // however the test ends.
  struct RestoreSettings {
    EngineSettings saved = EngineSettings::get();
    ~RestoreSettings() { EngineSettings::set(saved); }
  } restore;
  const std::string base = scratchPath("settings");
  ScopedEnvironment environment;
  // This variable carries the usual prefix and must be ignored once the settings name another one.
  environment.set("VORN_DATA_DIR", base + "/game");
  environment.set("OTHER_DATA_DIR", std::nullopt);
  environment.set("XDG_DATA_HOME", base + "/xdg");
  environment.set("OTHER_RESOURCES", scratchPath("other-root"));
  writeScratch("other-root/mark.txt", "other");

  EngineSettings other;
  other.dataFolderName = "other-app";
  other.environmentPrefix = "OTHER_";
  EngineSettings::set(other);
  // The new prefix decides the resource root, which is taken up by a new instance only.
  FileUtils::destroyInstance();
  EXPECT_EQ(files()->getWritablePath(), base + "/xdg/other-app/");
  EXPECT_EQ(files()->getDefaultResourceRootPath(), scratchPath("other-root/"));
  EXPECT_EQ(files()->getStringFromFile("mark.txt"), "other");
  // No new instance is needed this time, because the data folder variable is read at the call.
  environment.set("OTHER_DATA_DIR", base + "/own");
  EXPECT_EQ(files()->getWritablePath(), base + "/own/");

  // No prefix: no variable is read, whatever its name.
  other.environmentPrefix.clear();
  EngineSettings::set(other);
  FileUtils::destroyInstance();
  // OTHER_DATA_DIR is still set but no longer counts. XDG_DATA_HOME carries no prefix and is still
  // used, so the path is the XDG one again.
  EXPECT_EQ(files()->getWritablePath(), base + "/xdg/other-app/");
  EXPECT_NE(files()->getDefaultResourceRootPath(), scratchPath("other-root/"));
  FileUtils::destroyInstance();
}

TEST_F(FileUtilsTest, WritesReplaceTheFileWholeAndLeaveNoTemporaries)
{
  const std::string path = scratchPath("out/save.txt");
  ASSERT_TRUE(files()->createDirectory(scratchPath("out")));
  // The first text is longer than the second. Had the file been overwritten in place without being
  // cut, the end of the first text would still be there.
  ASSERT_TRUE(files()->writeStringToFile("first version, longer", path));
  ASSERT_TRUE(files()->writeStringToFile("second", path));
  EXPECT_EQ(files()->getStringFromFile(path), "second");
  EXPECT_THAT(files()->listFiles(scratchPath("out")), ElementsAre(path));

  // The bytes begin with 0 and hold another 0 further on, so any step that treated them as a C
  // string would lose data.
  const unsigned char bytes[] = {0, 1, 2, 255, 0, 'z'};
  Data data;
  data.copy(bytes, sizeof(bytes));
  ASSERT_TRUE(files()->writeDataToFile(data, path));
  const Data back = files()->getDataFromFile(path);
  ASSERT_EQ(back.getSize(), static_cast<ssize_t>(sizeof(bytes)));
  EXPECT_EQ(std::memcmp(back.getBytes(), bytes, sizeof(bytes)), 0);
  EXPECT_EQ(files()->getFileSize(path), static_cast<long>(sizeof(bytes)));

  ssize_t size = 0;
  // The caller owns the returned buffer and must release it with free, not with delete.
  unsigned char* raw = files()->getFileData(path, "rb", &size);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(size, static_cast<ssize_t>(sizeof(bytes)));
  EXPECT_EQ(std::memcmp(raw, bytes, sizeof(bytes)), 0);
  std::free(raw);

  LogCapture log;
  // Writing does not create missing parent folders: it returns false and logs one line with the
  // path.
  EXPECT_FALSE(files()->writeStringToFile("x", scratchPath("no/such/folder/file.txt")));
  EXPECT_THAT(log.lines, ElementsAre(HasSubstr("no/such/folder/file.txt")));
  // A rename that fails (the target is a folder) leaves no temporary behind.
  ASSERT_TRUE(files()->createDirectory(scratchPath("out/folder")));
  EXPECT_FALSE(files()->writeStringToFile("x", scratchPath("out/folder")));
  // The listing is sorted and marks folders with a closing slash, so "folder/" comes before
  // save.txt, and nothing else may be there.
  EXPECT_THAT(files()->listFiles(scratchPath("out")), ElementsAre(scratchPath("out/folder/"), path));
}

TEST_F(FileUtilsTest, FoldersAndFilesCanBeCreatedListedRenamedAndRemoved)
{
  const std::string deep = scratchPath("tree/a/b/c");
  // All missing parents are created in one call.
  ASSERT_TRUE(files()->createDirectory(deep));
  EXPECT_TRUE(files()->isDirectoryExist(deep));
  EXPECT_FALSE(files()->isFileExist(deep));
  EXPECT_TRUE(files()->createDirectory(deep));  // already there

  const std::string tree = scratchPath("tree/");
  writeScratch("tree/one.txt", "1");
  // Only direct children are listed, so the folders below a/ do not appear.
  EXPECT_THAT(files()->listFiles(tree), ElementsAre(tree + "a/", tree + "one.txt"));

  // Two forms of rename: a folder with two names inside it, then two full paths, which can also
  // move the file to another folder.
  EXPECT_TRUE(files()->renameFile(tree, "one.txt", "two.txt"));
  EXPECT_TRUE(files()->renameFile(tree + "two.txt", tree + "a/three.txt"));
  EXPECT_FALSE(files()->isFileExist(tree + "one.txt"));
  EXPECT_EQ(files()->getStringFromFile(tree + "a/three.txt"), "1");

  files()->setSearchPaths({scratchPath("tree")});
  EXPECT_TRUE(files()->isDirectoryExist("a/b"));
  // The file is found by its relative name here, and the same name must stop resolving as soon as
  // removeFile has deleted it.
  EXPECT_TRUE(files()->isFileExist("a/three.txt"));
  EXPECT_TRUE(files()->removeFile(tree + "a/three.txt"));
  EXPECT_FALSE(files()->isFileExist("a/three.txt"));
  EXPECT_FALSE(files()->removeFile(tree + "a/three.txt"));

  // The folder still holds a/b/c, so the removal has to go all the way down. A second removal
  // finds nothing and returns false.
  EXPECT_TRUE(files()->removeDirectory(tree));
  EXPECT_FALSE(files()->isDirectoryExist(tree));
  EXPECT_FALSE(files()->removeDirectory(tree));
}

}  // namespace

// A data table whose first copy (a download) reads as nothing comes from the next copy; every
// copy is listed in search order; a writable folder the game makes is the player's alone.
TEST_F(FileUtilsTest, DamagedFirstCopiesGiveWayAndWritableFoldersArePrivate)
{
  const std::string downloads = scratchPath("downloads/"), own = scratchPath("own/");
  writeScratch("downloads/table.plist", "<plist><dict><key>a</key>");  // cut short
  writeScratch("own/table.plist", "<plist><dict><key>a</key><integer>7</integer></dict></plist>");
  files()->setSearchPaths({downloads, own});
  // Every copy is listed, the damaged one included: the list is made from names and not from
  // contents. The table read below goes past the first copy because it reads as empty.
  EXPECT_EQ(files()->fullPathsForFilename("table.plist"),
            (std::vector<std::string>{downloads + "table.plist", own + "table.plist"}));
  const cocos2d::ValueMap table = files()->getValueMapFromFile("table.plist");
  // A missing key would make at() throw, so the test stops here first.
  ASSERT_EQ(table.count("a"), 1u);
  EXPECT_EQ(table.at("a").asInt(), 7);

  const std::string fresh = scratchPath("fresh/data/");
  files()->setWritablePath(fresh);
  ASSERT_EQ(files()->getWritablePath(), fresh);
  // The mask leaves out special bits such as set-group-id, which a new folder can inherit from its
  // parent. What remains must be owner access only, 0700.
  EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

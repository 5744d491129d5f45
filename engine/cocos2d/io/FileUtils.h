#pragma once

#include "cocos2d/base/Data.h"
#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Value.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

// Finds, reads and writes files.
//
// Relative names are looked up in the search paths, in order, first hit wins;
// each search path is tried with every resolution folder (by default just "").
// Relative search paths are relative to the default resource root, which is
// always the last search path. Hits are cached until the search paths change
// or purgeCachedEntries() is called. Absolute paths are used as they are.
//
// Names below use the application's EngineSettings: $<prefix>RESOURCES, <name> its data folder.
// Resource root: $<prefix>RESOURCES, else <executable dir>/../share/<name>/Resources
// when it exists, else the source tree's Resources folder. Files the build
// generates live under a second root ($<prefix>GENERATED_RESOURCES, else the
// build's own): every search path under the resource root is also tried there,
// right after it, so a source file wins over a generated one of the same name.
// Writable path: $<prefix>DATA_DIR, else $XDG_DATA_HOME/<name>, else
// ~/.local/share/<name>; it ends with '/' and is created on first use.
//
// Writes go to a temporary file in the same folder that is then renamed over
// the target, so a crash never leaves half a file. A missing or unreadable
// file gives an empty result and one log line naming it.
class FileUtils {
 public:
  static FileUtils* getInstance();
  static void destroyInstance();
  virtual ~FileUtils();

  // Search
  void setSearchPaths(const std::vector<std::string>& searchPaths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const;
  void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
  void addSearchResolutionsOrder(const std::string& order, bool front = false);
  const std::vector<std::string>& getSearchResolutionsOrder() const;
  const std::string& getDefaultResourceRootPath() const;
  void setDefaultResourceRootPath(const std::string& path);
  // The full path of a file, or "" (and a log line) when no search path has it.
  std::string fullPathForFilename(const std::string& filename) const;
  // Every full path of a file, in search order: a copy that fails to load gives way to the next.
  std::vector<std::string> fullPathsForFilename(const std::string& filename) const;
  // filename taken relative to the folder of relativeFile.
  std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;
  void purgeCachedEntries();
  // Log missing files (on by default).
  void setPopupNotify(bool notify);
  bool isPopupNotify() const;

  // Queries and file system changes
  bool isFileExist(const std::string& filename) const;
  bool isDirectoryExist(const std::string& dirPath) const;
  bool isAbsolutePath(const std::string& path) const;
  bool createDirectory(const std::string& dirPath);
  bool removeDirectory(const std::string& dirPath);
  bool removeFile(const std::string& filepath);
  bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
  bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
  // Size in bytes, -1 when the file is missing.
  long getFileSize(const std::string& filepath) const;
  // Full paths of the entries of a folder, sorted; folders end with '/'.
  std::vector<std::string> listFiles(const std::string& dirPath) const;
  std::string getSuitableFOpen(const std::string& filenameUtf8) const;

  // Reading
  std::string getStringFromFile(const std::string& filename) const;
  Data getDataFromFile(const std::string& filename) const;
  // A malloc'ed copy of the file that the caller frees; nullptr when missing.
  unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;
  ValueMap getValueMapFromFile(const std::string& filename) const;
  ValueMap getValueMapFromData(const char* filedata, int filesize) const;
  ValueVector getValueVectorFromFile(const std::string& filename) const;

  // Writing (full paths)
  bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
  bool writeDataToFile(const Data& data, const std::string& fullPath);
  bool writeToFile(const ValueMap& dict, const std::string& fullPath);
  bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
  bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);

  std::string getWritablePath() const;
  // Overrides the writable path; "" goes back to the default.
  void setWritablePath(const std::string& writablePath);

 protected:
  FileUtils();
  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

 private:
  // Full path of a regular file found through the search paths, "" when none; never logs.
  std::string searchFullPath(const std::string& filename) const;
  std::string resolveSearchPath(const std::string& path) const;
  void keepRootLast();
  // Reads a whole file; returns its full path, "" (logged) when it cannot.
  std::string readFile(const std::string& filename, std::string& contents) const;
  bool writeAtomically(const std::string& fullPath, const void* bytes, size_t size);

  std::vector<std::string> _searchPaths;
  std::vector<std::string> _searchResolutionsOrder;
  std::string _defaultResRootPath;
  std::string _generatedRootPath;
  // The search paths, each under the resource root followed by its generated twin.
  std::vector<std::string> _lookupPaths;
  std::string _writablePath;
  bool _popupNotify = true;
  mutable std::mutex _cacheMutex;
  mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

NS_CC_END

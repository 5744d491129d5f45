/*
 * Finds files by name across a list of folders, reads them whole or parses them as plists, and
 * writes them through a temporary file. Relative names go through searchFullPath, which tries
 * _lookupPaths with the entries of _searchResolutionsOrder and keeps hits in _fullPathCache under
 * _cacheMutex. _lookupPaths is derived from _searchPaths by keepRootLast, so a change to the
 * search paths has to rebuild it and then purge the cache, or old full paths would still be
 * returned. Failures show as empty, null, false or -1 results.
 */
#include "cocos2d/io/FileUtils.h"

#include "cocos2d/app/EngineSettings.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/PlistReader.h"
#include "cocos2d/io/PlistWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The build tree's resource folders, the fallbacks when the variables are unset.
#ifndef CC_BUILD_SOURCE_RESOURCES
#define CC_BUILD_SOURCE_RESOURCES "Resources"
#endif
#ifndef CC_BUILD_GENERATED_RESOURCES
#define CC_BUILD_GENERATED_RESOURCES ""
#endif

NS_CC_BEGIN

namespace fs = std::filesystem;

namespace {
FileUtils* s_sharedFileUtils = nullptr;

// Folder paths here end in a slash so that they can be joined by plain concatenation. An empty
// path becomes "/".
std::string withTrailingSlash(std::string path)
{
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  return path;
}

std::string environment(const char* name)
{
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool isRegularFile(const std::string& path)
{
  // stat follows symbolic links, so a link to a regular file counts as one.
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file's bytes mapped read-only while a plist is parsed from them: a large table costs no heap
// copy, and no large allocation that would make malloc sort out the blocks the last table freed.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path)
  {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
      // Kept at once, because the close below may overwrite errno.
      _error = errno;
    } else if (info.st_size > 0) {
      // mmap refuses a length of zero, so an empty file skips it and ends with a null pointer,
      // size 0 and no error.
      _size = static_cast<size_t>(info.st_size);
      void* bytes = mmap(nullptr, _size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (bytes == MAP_FAILED) {
        _error = errno;
        _size = 0;
      } else {
        _bytes = static_cast<const char*>(bytes);
      }
    }
    if (fd >= 0) {
      // The mapping stays valid after its descriptor is closed.
      close(fd);
    }
  }
  ~MappedFile()
  {
    if (_bytes) {
      munmap(const_cast<char*>(_bytes), _size);
    }
  }
  // A copy would unmap the same bytes a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // 0 when the file was read (an empty file maps nothing), else the errno of the failure.
  int error() const { return _error; }
  const char* data() const { return _bytes; }
  size_t size() const { return _size; }

 private:
  const char* _bytes = nullptr;
  size_t _size = 0;
  int _error = 0;
};

// A plist parsed straight from its mapped file; read tells whether the file could be read.
template <typename Container, typename Read>
Container readMappedPlist(const std::string& fullPath, bool& read, Read parse)
{
  // The mapping ends when this function returns, so what parse returns must not point into the
  // file's bytes.
  const MappedFile file(fullPath);
  read = file.error() == 0;
  if (!read) {
    log("FileUtils: cannot read '%s': %s", fullPath.c_str(), std::strerror(file.error()));
    return Container();
  }
  return parse(file.data(), file.size(), fullPath);
}

// An empty name comes from a lookup that has already logged.
void logMissing(bool notify, const std::string& filename)
{
  if (notify && !filename.empty()) {
    log("FileUtils: no file found for '%s'", filename.c_str());
  }
}

bool isDirectory(const std::string& path)
{
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string absoluteFolder(const std::string& path)
{
  // The error_code form does not throw; on failure the path is used as given.
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // Folds "." and ".." by text alone, without looking at the disk. Clean prefixes matter because
  // keepRootLast compares folders with starts_with.
  return withTrailingSlash((error ? fs::path(path) : absolute).lexically_normal().string());
}

std::string executableFolder()
{
  std::error_code error;
  // On Linux this link names the running program, so the result does not depend on the working
  // directory.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

// The environment setting wins, then an installed folder beside the program, then the build tree.
// A program in /usr/bin looks in /usr/bin/../share, which absoluteFolder turns into /usr/share.
std::string findResourceRoot()
{
  if (const std::string fromEnvironment = EngineSettings::environment("RESOURCES"); !fromEnvironment.empty()) {
    return absoluteFolder(fromEnvironment);
  }
  if (const std::string folder = executableFolder(); !folder.empty()) {
    const std::string installed = folder + "/../share/" + EngineSettings::get().dataFolderName + "/Resources";
    if (isDirectory(installed)) {
      return absoluteFolder(installed);
    }
  }
  return absoluteFolder(CC_BUILD_SOURCE_RESOURCES);
}

// Root of the files the build generates; searched right after each search path under the resource root.
std::string findGeneratedRoot()
{
  const std::string fromEnvironment = EngineSettings::environment("GENERATED_RESOURCES");
  const std::string root = fromEnvironment.empty() ? std::string(CC_BUILD_GENERATED_RESOURCES) : fromEnvironment;
  // An empty root means there is none. It must skip absoluteFolder, which would add a slash and
  // defeat the emptiness test in keepRootLast.
  return root.empty() ? root : absoluteFolder(root);
}

std::string defaultWritablePath()
{
  if (const std::string dataDir = EngineSettings::environment("DATA_DIR"); !dataDir.empty()) {
    return absoluteFolder(dataDir);
  }
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the search goes on to HOME.
  if (const std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') {
    return withTrailingSlash(xdg) + withTrailingSlash(EngineSettings::get().dataFolderName);
  }
  if (const std::string home = environment("HOME"); !home.empty()) {
    return withTrailingSlash(home) + ".local/share/" + withTrailingSlash(EngineSettings::get().dataFolderName);
  }
  std::error_code error;
  return withTrailingSlash((fs::temp_directory_path(error) / EngineSettings::get().dataFolderName).string());
}

// write may accept only part of the bytes, so the loop moves on by what was taken. A call
// interrupted by a signal is repeated; a result of zero counts as failure, which keeps the loop
// from spinning.
bool writeAll(int fd, const char* bytes, size_t size)
{
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Splits "a/b/c.png" into "a/b/" and "c.png".
std::pair<std::string, std::string> splitFolder(const std::string& filename)
{
  const size_t slash = filename.rfind('/');
  if (slash == std::string::npos) {
    return {std::string(), filename};
  }
  return {filename.substr(0, slash + 1), filename.substr(slash + 1)};
}
}

FileUtils* FileUtils::getInstance()
{
  if (!s_sharedFileUtils) {
    s_sharedFileUtils = new FileUtils();
  }
  return s_sharedFileUtils;
}

void FileUtils::destroyInstance()
{
  delete s_sharedFileUtils;
  // Reset so that the next getInstance builds a new object.
  s_sharedFileUtils = nullptr;
}

// Members are initialised in the order of their declaration, so _searchPaths has to be declared
// before _defaultResRootPath, which copies its first entry. The body then derives _lookupPaths for
// the first time.
FileUtils::FileUtils()
    : _searchPaths{findResourceRoot()},
      _searchResolutionsOrder{""},
      _defaultResRootPath(_searchPaths.front()),
      _generatedRootPath(findGeneratedRoot())
{
  keepRootLast();
}

FileUtils::~FileUtils() = default;

// Search

std::string FileUtils::resolveSearchPath(const std::string& path) const
{
  // Relative search paths are taken from the resource root.
  return withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
}

void FileUtils::keepRootLast()
{
  // Erasing first leaves the root in the list exactly once, at the end, so a file in any other
  // search path takes precedence over the root's copy.
  std::erase(_searchPaths, _defaultResRootPath);
  _searchPaths.push_back(_defaultResRootPath);
  _lookupPaths.clear();
  for (const auto& path : _searchPaths) {
    _lookupPaths.push_back(path);
    if (!_generatedRootPath.empty() && path.starts_with(_defaultResRootPath)) {
      // With root "/r/" and generated root "/g/", the path "/r/hd/" is followed by "/g/hd/". Paths
      // outside the root get no such partner.
      _lookupPaths.push_back(_generatedRootPath + path.substr(_defaultResRootPath.size()));
    }
  }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
  _searchPaths.clear();
  for (const auto& path : searchPaths) {
    const std::string resolved = resolveSearchPath(path);
    // A repeated path keeps its first place.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), resolved) == _searchPaths.end()) {
      _searchPaths.push_back(resolved);
    }
  }
  keepRootLast();
  purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
  const std::string resolved = resolveSearchPath(path);
  if (resolved != _defaultResRootPath) {
    // A path already in the list moves to the new place instead of appearing twice. The root is
    // left out because keepRootLast decides its place.
    std::erase(_searchPaths, resolved);
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), resolved);
  }
  keepRootLast();
  purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return _searchPaths; }

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
  _searchResolutionsOrder.clear();
  for (const auto& order : searchResolutionsOrder) {
    addSearchResolutionsOrder(order);
  }
  // The empty entry stands for the folder itself. Without it, files that lie outside a resolution
  // folder would not be found.
  if (std::find(_searchResolutionsOrder.begin(), _searchResolutionsOrder.end(), "") == _searchResolutionsOrder.end()) {
    _searchResolutionsOrder.push_back("");
  }
  purgeCachedEntries();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front)
{
  const std::string folder = order.empty() ? order : withTrailingSlash(order);
  // Like addSearchPath, this moves a known entry rather than doubling it.
  std::erase(_searchResolutionsOrder, folder);
  _searchResolutionsOrder.insert(front ? _searchResolutionsOrder.begin() : _searchResolutionsOrder.end(), folder);
  purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return _searchResolutionsOrder; }

const std::string& FileUtils::getDefaultResourceRootPath() const { return _defaultResRootPath; }

void FileUtils::setDefaultResourceRootPath(const std::string& path)
{
  const std::string root = absoluteFolder(path);
  // Must run before the member is overwritten, since it looks for the old root. Other search paths
  // were resolved when they were added and keep their full paths.
  std::replace(_searchPaths.begin(), _searchPaths.end(), _defaultResRootPath, root);
  _defaultResRootPath = root;
  keepRootLast();
  purgeCachedEntries();
}

std::string FileUtils::searchFullPath(const std::string& filename) const
{
  if (filename.empty()) {
    return {};
  }
  if (isAbsolutePath(filename)) {
    return isRegularFile(filename) ? filename : std::string();
  }
  // The lock is held through the disk search, so concurrent lookups take turns. Absolute names
  // return earlier and use neither lock nor cache.
  std::lock_guard<std::mutex> lock(_cacheMutex);
  // A hit is returned without asking the disk again, which is why removing, renaming and writing
  // files purge the cache.
  if (const auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end()) {
    return cached->second;
  }
  const auto [folder, file] = splitFolder(filename);
  for (const auto& searchPath : _lookupPaths) {
    for (const auto& resolution : _searchResolutionsOrder) {
      // The resolution folder goes right before the file name: "ui/a.png" with "hd/" is tried as
      // "ui/hd/a.png". All resolutions of one search path are tried before the next path.
      std::string candidate = searchPath + folder + resolution + file;
      if (isRegularFile(candidate)) {
        _fullPathCache.emplace(filename, candidate);
        return candidate;
      }
    }
  }
  // Misses are not cached, so a file that appears later is found.
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
  // An absolute name comes back unchecked, even if no such file exists.
  if (isAbsolutePath(filename)) {
    return filename;
  }
  std::string fullPath = searchFullPath(filename);
  if (fullPath.empty() && _popupNotify) {
    log("FileUtils: no file found for '%s'", filename.c_str());
  }
  return fullPath;
}

// Walks the folders in the same order as searchFullPath but collects every copy, best match first.
// It asks the disk each time and does not touch the cache.
std::vector<std::string> FileUtils::fullPathsForFilename(const std::string& filename) const
{
  if (filename.empty() || isAbsolutePath(filename)) {
    return filename.empty() || !isRegularFile(filename) ? std::vector<std::string>() : std::vector<std::string>{filename};
  }
  std::vector<std::string> paths;
  const auto [folder, file] = splitFolder(filename);
  for (const auto& searchPath : _lookupPaths) {
    for (const auto& resolution : _searchResolutionsOrder) {
      std::string candidate = searchPath + folder + resolution + file;
      if (isRegularFile(candidate) && std::find(paths.begin(), paths.end(), candidate) == paths.end()) {
        paths.push_back(std::move(candidate));
      }
    }
  }
  return paths;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const
{
  // Only joins the text: "a.png" beside "ui/main.plist" gives "ui/a.png", whether or not it
  // exists.
  return splitFolder(relativeFile).first + filename;
}

void FileUtils::purgeCachedEntries()
{
  // std::mutex is not recursive, so this must not be called by code that already holds
  // _cacheMutex.
  std::lock_guard<std::mutex> lock(_cacheMutex);
  _fullPathCache.clear();
}

void FileUtils::setPopupNotify(bool notify) { _popupNotify = notify; }

bool FileUtils::isPopupNotify() const { return _popupNotify; }

// Queries and file system changes

bool FileUtils::isFileExist(const std::string& filename) const { return !searchFullPath(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
  if (dirPath.empty()) {
    return false;
  }
  if (isAbsolutePath(dirPath)) {
    return isDirectory(dirPath);
  }
  for (const auto& searchPath : _lookupPaths) {
    for (const auto& resolution : _searchResolutionsOrder) {
      // For folders the resolution comes before the whole relative path: "ui" with "hd/" is looked
      // up as "hd/ui".
      if (isDirectory(searchPath + resolution + dirPath)) {
        return true;
      }
    }
  }
  return false;
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::createDirectory(const std::string& dirPath)
{
  std::error_code error;
  fs::create_directories(dirPath, error);
  // The outcome is judged by whether the folder exists now, because create_directories also
  // returns false when it was there already.
  if (!isDirectory(dirPath)) {
    log("FileUtils: cannot create folder '%s': %s", dirPath.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath)
{
  if (!isDirectory(dirPath)) {
    return false;
  }
  std::error_code error;
  fs::remove_all(dirPath, error);
  if (error) {
    log("FileUtils: cannot remove folder '%s': %s", dirPath.c_str(), error.message().c_str());
  }
  // Purged even after an error, since some of the files may be gone by then.
  purgeCachedEntries();
  return !error;
}

bool FileUtils::removeFile(const std::string& filepath)
{
  // The path is used as given, without the search paths; the same holds for renameFile.
  if (std::remove(filepath.c_str()) != 0) {
    return false;
  }
  purgeCachedEntries();
  return true;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name)
{
  const std::string folder = withTrailingSlash(path);
  return renameFile(folder + oldname, folder + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath)
{
  // On POSIX systems an existing file at the new path is replaced.
  if (std::rename(oldfullpath.c_str(), newfullpath.c_str()) != 0) {
    log("FileUtils: cannot rename '%s' to '%s': %s", oldfullpath.c_str(), newfullpath.c_str(), std::strerror(errno));
    return false;
  }
  purgeCachedEntries();
  return true;
}

long FileUtils::getFileSize(const std::string& filepath) const
{
  const std::string fullPath = searchFullPath(filepath);
  struct stat info;
  if (fullPath.empty() || stat(fullPath.c_str(), &info) != 0) {
    return -1;
  }
  return static_cast<long>(info.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const
{
  std::vector<std::string> entries;
  std::string folder = dirPath;
  if (!isAbsolutePath(folder)) {
    for (const auto& searchPath : _lookupPaths) {
      // Only the first matching folder is listed; the contents of several search paths are not
      // merged.
      if (isDirectory(searchPath + dirPath)) {
        folder = searchPath + dirPath;
        break;
      }
    }
  }
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string path = entry.path().string();
    // Folders carry a trailing slash, which tells them apart from files in the result.
    entries.push_back(entry.is_directory(error) ? withTrailingSlash(std::move(path)) : std::move(path));
  }
  if (error) {
    log("FileUtils: cannot list folder '%s': %s", dirPath.c_str(), error.message().c_str());
  }
  // The iterator gives entries in no set order, so sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const { return filenameUtf8; }

// Reading

std::string FileUtils::readFile(const std::string& filename, std::string& contents) const
{
  contents.clear();
  const std::string fullPath = searchFullPath(filename);
  if (fullPath.empty()) {
    logMissing(_popupNotify, filename);
    return {};
  }
  FILE* file = std::fopen(fullPath.c_str(), "rb");
  struct stat info;
  // When fopen has failed, the test stops before fileno would be given a null file.
  if (!file || fstat(fileno(file), &info) != 0) {
    log("FileUtils: cannot read '%s': %s", fullPath.c_str(), std::strerror(errno));
    if (file) {
      std::fclose(file);
    }
    return {};
  }
  contents.resize(static_cast<size_t>(info.st_size));
  // The second resize cuts the string to what was really read, in case the file shrank after
  // fstat.
  contents.resize(std::fread(contents.data(), 1, contents.size(), file));
  // The error flag belongs to the stream and has to be read before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    log("FileUtils: cannot read '%s'", fullPath.c_str());
    contents.clear();
    return {};
  }
  // The path is the sign of success: an empty file gives empty contents but still a path, whereas
  // a failure gives neither.
  return fullPath;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
  std::string contents;
  readFile(filename, contents);
  return contents;
}

Data FileUtils::getDataFromFile(const std::string& filename) const
{
  std::string contents;
  Data data;
  // An empty file and a missing one both yield an empty Data.
  if (!readFile(filename, contents).empty() && !contents.empty()) {
    data.copy(reinterpret_cast<const unsigned char*>(contents.data()), static_cast<ssize_t>(contents.size()));
  }
  return data;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) const
{
  CC_UNUSED_PARAM(mode);
  std::string contents;
  if (size) {
    *size = 0;
  }
  if (readFile(filename, contents).empty()) {
    return nullptr;
  }
  // The buffer comes from malloc, so the caller releases it with free. The extra byte holds a
  // closing zero that size does not count, so an empty file gives a valid pointer and size 0.
  auto* bytes = static_cast<unsigned char*>(std::malloc(contents.size() + 1));
  std::memcpy(bytes, contents.data(), contents.size());
  bytes[contents.size()] = 0;
  if (size) {
    *size = static_cast<ssize_t>(contents.size());
  }
  return bytes;
}

// A copy that reads as nothing gives way to the next copy in the search paths (a damaged download).
ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const
{
  const std::string fullPath = searchFullPath(filename);
  if (fullPath.empty()) {
    logMissing(_popupNotify, filename);
    return ValueMap();
  }
  bool read = false;
  ValueMap map = readMappedPlist<ValueMap>(fullPath, read, PlistReader::readMap);
  // Other copies are tried only if this one was readable yet gave no entries, and only for
  // relative names, as an absolute name means one exact file.
  if (!map.empty() || !read || isAbsolutePath(filename)) {
    return map;
  }
  const std::vector<std::string> copies = fullPathsForFilename(filename);
  // Starts at 1 because the first copy is normally the one just parsed. The first map with entries
  // ends the loop.
  for (size_t i = 1; i < copies.size() && map.empty(); ++i) {
    map = readMappedPlist<ValueMap>(copies[i], read, PlistReader::readMap);
  }
  return map;
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) const
{
  // A negative size counts as empty. The label takes the place of a file path.
  return PlistReader::readMap(filedata, filesize > 0 ? static_cast<size_t>(filesize) : 0, "<data>");
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const
{
  const std::string fullPath = searchFullPath(filename);
  if (fullPath.empty()) {
    logMissing(_popupNotify, filename);
    return ValueVector();
  }
  bool read = false;
  // Unlike getValueMapFromFile, an empty result is final here and no further copies are tried.
  return readMappedPlist<ValueVector>(fullPath, read, PlistReader::readVector);
}

// Writing

bool FileUtils::writeAtomically(const std::string& fullPath, const void* bytes, size_t size)
{
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  // Readers see either the old file or the complete new one, never a half written one.
  std::string temporary = fullPath + ".tmp-XXXXXX";
  // mkstemp writes the chosen name into the string itself, and the later rename and unlink rely on
  // that.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(errno));
    return false;
  }
  // mkstemp creates the file for its owner alone, hence the fchmod. The chain stops at the first
  // failure, leaving its errno for the next line. fsync comes before the rename so that the new
  // name does not appear ahead of its data.
  bool ok = fchmod(fd, 0644) == 0 && writeAll(fd, static_cast<const char*>(bytes), size) && fsync(fd) == 0;
  int error = ok ? 0 : errno;
  // close can report a write error of its own, but an earlier error is the one worth keeping.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    log("FileUtils: cannot write '%s': %s", fullPath.c_str(), std::strerror(error));
    ::unlink(temporary.c_str());
    return false;
  }
  // The new file may now come before the copy that the cache remembers for the same name.
  purgeCachedEntries();
  return true;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath)
{
  return writeAtomically(fullPath, dataStr.data(), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath)
{
  return writeAtomically(fullPath, data.getBytes(), static_cast<size_t>(data.getSize()));
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) { return writeValueMapToFile(dict, fullPath); }

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath)
{
  return writeStringToFile(PlistWriter::writeMap(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath)
{
  return writeStringToFile(PlistWriter::writeVector(vecData), fullPath);
}

std::string FileUtils::getWritablePath() const
{
  const std::string path = _writablePath.empty() ? defaultWritablePath() : _writablePath;
  // The folder is made on first use. Permissions are set only then, so an existing folder keeps
  // its own, and the path is returned even if creation failed.
  if (!isDirectory(path)) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
      log("FileUtils: cannot create writable folder '%s': %s", path.c_str(), error.message().c_str());
    } else {
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);  // the player's alone
    }
  }
  return path;
}

void FileUtils::setWritablePath(const std::string& writablePath)
{
  // An empty path brings back the default location.
  _writablePath = writablePath.empty() ? writablePath : withTrailingSlash(writablePath);
}

NS_CC_END

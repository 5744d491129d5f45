#include "data/DBUtil.h"
#include "data/SaveLog.h"

#include "cocos2d/base/Log.h"

#include "sqlite3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VORN_DB_PASSPHRASE
#error "VORN_DB_PASSPHRASE must be defined by the build"
#endif

namespace {

constexpr char kPassphrase[] = VORN_DB_PASSPHRASE;
constexpr int kPassphraseLength = sizeof(kPassphrase) - 1;
static_assert(kPassphraseLength == 15, "the database key is 15 characters long");

// A plain database file starts with this header; the legacy cipher encrypts page 1 whole.
constexpr char kPlainHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr size_t kPlainHeaderSize = sizeof(kPlainHeader);

// Connection settings of every keyed file. One exclusive connection keeps its log in its own
// memory (no shared-memory file); a commit appends its pages to the write-ahead log without a sync,
// so a process kill loses nothing committed and a power cut at most the last commits, never the
// file's consistency. A checkpoint (away from the frame: see checkpoint) syncs the log once and the
// file once. Where the log cannot be made (a folder that cannot be written), the file keeps a
// truncated rollback journal: two syncs a commit. None of this changes the cipher's format; the
// log's pages are encrypted as the file's are.
constexpr char kLockingSetting[] = "PRAGMA locking_mode=EXCLUSIVE";
constexpr char kLogSetting[] = "PRAGMA journal_mode=WAL";
constexpr char kJournalFallback[] = "PRAGMA journal_mode=TRUNCATE";
// Pages the log may hold before a commit checkpoints by itself: a stop where nothing asked.
constexpr char kSyncSettings[] = "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=4000";

// The probe table an earlier keying step created and dropped again.
constexpr char kProbeTableSql[] = "create table test(tid integer)";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The connection closeDB put aside, reused by the next initDB of the same file.
struct KeptConnection {
  sqlite3* db = nullptr;
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
};
KeptConnection kept;

// The current connection's file and whether it hit a failure that makes it unfit to keep.
KeptConnection current;
bool currentFailed = false;
// The save the launch could not make (no room, no right): no later open creates it behind the
// player's back, so the next launch meets the same missing save and says the same.
std::string notMadeAtLaunch;
// The save this launch found unreadable or held by another copy of the game: until the player chose
// what to do with it, every connection to it reads it as it stands and nothing writes it.
std::string sealedAtLaunch;
// The file the open under way only looks at (initDBForReading).
std::string lookedAtOnly;

bool isLink(const std::string& path)
{
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The file a link leads to, so that a save kept elsewhere is replaced where it is and the link
// stays; the path itself when it is no link or leads nowhere.
std::string followLink(const std::string& path)
{
  if (!isLink(path)) {
    return path;
  }
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}
SaveWriteWatch* installedWriteWatch = nullptr;

// The open player action. Its connection (null until its first operation) holds the action's
// transaction; between operations it waits here with its file and failure mark.
struct Action {
  int depth = 0;
  std::string path;
  sqlite3* db = nullptr;
  KeptConnection identity;
  bool failed = false;
  int savepoints = 0;
  bool lost = false;  // the library rolled the transaction back after a failure
};
Action action;

long committed = 0;

// What may have changed tables unseen: rollbacks and fresh connections (the file may have been
// written or replaced in between) count for every table, prepared writes for the tables they name.
long everyTableChanges = 0;
std::unordered_map<std::string, long> tableChanges;

int countCommit(void*)
{
  ++committed;
  return 0;  // go on with the commit
}

void countRollback(void*) { ++everyTableChanges; }

// Every statement that may write a table names it here while it is prepared (a trigger's too).
int countTableWrites(void*, int action, const char* first, const char* second, const char*, const char*)
{
  switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_PRAGMA:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:
      break;
  }
  for (const char* name : {first, second}) {
    if (name) {
      ++tableChanges[name];
    }
  }
  return SQLITE_OK;
}

bool fileIdentity(const std::string& path, dev_t* device, ino_t* inode)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return false;
  }
  *device = info.st_dev;
  *inode = info.st_ino;
  return true;
}

void closeKept()
{
  if (kept.db) {
    sqlite3_close(kept.db);
    ++everyTableChanges;  // with no connection open the file may be written or replaced
  }
  kept = {};
}

// A forked process never shares the kept connection: neither side could see the other's writes.
const bool forkHandlerInstalled = [] {
  pthread_atfork(closeKept, nullptr, nullptr);
  return true;
}();

int bindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& values)
{
  int index = 1;
  for (const auto& value : values) {
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<long long>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else {
      const auto& text = std::get<std::string>(value);
      // Not copied: every caller finalizes, or resets and clears, the statement while its values live.
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
      return rc;
    }
    ++index;
  }
  return SQLITE_OK;
}

// Hands stepped rows to a row callback as texts, NULL as the empty text. The column names and
// the text buffers are set up once for all rows of a statement.
class RowDelivery {
 public:
  explicit RowDelivery(sqlite3_stmt* statement) : _statement(statement)
  {
    const int count = sqlite3_column_count(statement);
    _texts.resize(count);
    _values.resize(count);
    _names.resize(count);
    for (int i = 0; i < count; ++i) _names[i] = const_cast<char*>(sqlite3_column_name(statement, i));
  }

  int deliver(DBUtil::RowCallback callback, void* context)
  {
    const int count = static_cast<int>(_texts.size());
    for (int i = 0; i < count; ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, i));
      if (text) {
        _texts[i].assign(text, sqlite3_column_bytes(_statement, i));
      } else {
        _texts[i].clear();
      }
      _values[i] = _texts[i].data();
    }
    return callback(context, count, _values.data(), _names.data());
  }

 private:
  sqlite3_stmt* _statement;
  std::vector<std::string> _texts;
  std::vector<char*> _values;
  std::vector<char*> _names;
};

int countCallback(void* context, int columnCount, char** values, char**)
{
  *static_cast<int*>(context) = columnCount > 0 ? std::atoi(values[0]) : 0;
  return 0;
}

int rowsCallback(void* context, int columnCount, char** values, char** names)
{
  SqlRow row;
  for (int i = 0; i < columnCount; ++i) {
    row.emplace(names[i], values[i]);
  }
  static_cast<std::vector<SqlRow>*>(context)->push_back(std::move(row));
  return 0;
}

bool isQuery(const std::string& sql)
{
  const size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) {
    return false;
  }
  const std::string head = sql.substr(start, 6);
  return strncasecmp(head.c_str(), "select", 6) == 0 || strncasecmp(head.c_str(), "pragma", 6) == 0;
}

std::string readBytes(const std::string& path, size_t offset, size_t count)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || static_cast<size_t>(info.st_size) <= offset) {
    return {};
  }
  count = std::min(count, static_cast<size_t>(info.st_size) - offset);
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.seekg(static_cast<std::streamoff>(offset))) {
    return {};
  }
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

unsigned bigEndian32(const std::string& bytes, size_t offset)
{
  unsigned value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

enum class JournalKind { None, Plain, Keyed };

// Whether a rollback journal is hot, and whether the pages it holds were written plain (its copy
// of page 1 has the plain header). Every write transaction journals page 1, so a hot journal of a
// plain file always shows it.
JournalKind inspectJournal(const std::string& journalPath)
{
  static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  const std::string bytes = readBytes(journalPath, 0, 64u << 20);
  if (bytes.size() < 28 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    return JournalKind::None;
  }
  size_t offset = 0;
  while (offset + 28 <= bytes.size() && std::memcmp(bytes.data() + offset, kMagic, sizeof(kMagic)) == 0) {
    const unsigned records = bigEndian32(bytes, offset + 8);
    const unsigned sector = bigEndian32(bytes, offset + 20);
    const unsigned pageSize = bigEndian32(bytes, offset + 24);
    if (sector < 32 || pageSize < 512 || pageSize > 65536) {
      break;
    }
    const size_t recordSize = pageSize + 8;
    size_t record = offset + sector;
    for (unsigned n = 0; (records == 0xffffffffu || n < records) && record + recordSize <= bytes.size(); ++n) {
      if (bigEndian32(bytes, record) == 1) {
        return std::memcmp(bytes.data() + record + 4, kPlainHeader, kPlainHeaderSize) == 0 ? JournalKind::Plain
                                                                                           : JournalKind::Keyed;
      }
      record += recordSize;
    }
    if (records == 0 || records == 0xffffffffu) {
      break;
    }
    offset = (record + sector - 1) / sector * sector;
  }
  return JournalKind::Keyed;
}

bool hasPlainHeader(const std::string& path)
{
  return readBytes(path, 0, kPlainHeaderSize) == std::string(kPlainHeader, kPlainHeaderSize);
}

int execPlain(sqlite3* db, const char* sql)
{
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// SQLite's own check of every page and index: OK when it reports "ok", CORRUPT when it reports
// damage (logged with its first finding), or the error that stopped it.
int quickCheck(sqlite3* db, const std::string& path)
{
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string finding = text ? text : "";
    rc = finding == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    if (rc != SQLITE_OK) {
      cocos2d::log("save database: %s has damaged pages (%s)", path.c_str(), finding.c_str());
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// Rolls a plain hot journal back with a plain connection (a keyed one could not read it).
int rollBackPlainJournal(const std::string& path)
{
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    rc = execPlain(db, "select count(*) from sqlite_master");
  }
  if (rc != SQLITE_OK) {
    cocos2d::log("save database: rolling back a plain journal failed: %s", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  }
  sqlite3_close(db);
  return rc;
}

// The one value a pragma reports, or "" when it failed (rc receives the outcome).
std::string pragmaValue(sqlite3* db, const char* pragma, int* rc)
{
  sqlite3_stmt* statement = nullptr;
  *rc = sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr);
  std::string mode;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(statement);
    if (*rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      mode = text ? text : "";
      *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return mode;
}

bool hasLog(const std::string& path)
{
  struct stat info {};
  return stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0;
}

// Whether this process may write the file (its effective ids and capabilities); a missing one is made.
bool mayWrite(const char* path)
{
  return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

std::string folderOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Whether the file and the side files beside it (the log, a journal) can be written.
bool mayWriteBeside(const std::string& path)
{
  return mayWrite(path.c_str()) && faccessat(AT_FDCWD, folderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Files that opened only for reading at their last check although the modes let them be written
// (a disk with no room for a log): opened for reading until checked again.
std::vector<std::string> readOnlyFiles;

bool isMarkedReadOnly(const std::string& path)
{
  return std::find(readOnlyFiles.begin(), readOnlyFiles.end(), path) != readOnlyFiles.end();
}

void markReadOnly(const std::string& path, bool readOnly)
{
  readOnlyFiles.erase(std::remove(readOnlyFiles.begin(), readOnlyFiles.end(), path), readOnlyFiles.end());
  if (readOnly) {
    readOnlyFiles.push_back(path);
  }
}

// A save reached through a link is judged where the link leads.
bool opensReadOnly(const std::string& path)
{
  const std::string target = followLink(path);
  return isMarkedReadOnly(target) || !mayWriteBeside(target);
}

// The failures of an open that say the file or its folder refuses writes or new files, not that
// the bytes are wrong.
bool refusesWrites(int rc)
{
  const int primary = rc & 0xff;
  return primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
         primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

// A file name as a URI path: the characters a URI gives a meaning are escaped.
std::string uriPath(const std::string& path)
{
  std::string uri;
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

// Opens a file for reading without making a file beside it; the key is the caller's. A log that a
// killed process left is read into the connection's memory through the cipher's layer over the
// lock-free file layer (a folder that takes no new files lets no other writer in); without a log
// the file is read as it stands. Neither the log nor the file is ever written.
int openReadOnly(const std::string& path, sqlite3** db)
{
  *db = nullptr;
  int rc = SQLITE_OK;
  if (hasLog(path)) {
    static const int shim = sqlite3mc_vfs_create("unix-none", 0);
    rc = shim == SQLITE_OK ? sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                             "multipleciphers-unix-none")
                           : shim;
    rc = rc == SQLITE_OK ? execPlain(*db, kLockingSetting) : rc;  // the log's index in memory, not in a file
  } else {
    const std::string uri = "file:" + uriPath(path) + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  return rc;
}

int applyConnectionSettings(sqlite3* db)
{
  const char* path = sqlite3_db_filename(db, "main");
  if (sqlite3_db_readonly(db, "main") == 1 || (path && *path && !mayWrite(path))) {
    // A log needs the file's write lock: a file that cannot be written is read as it stands.
    return execPlain(db, "PRAGMA synchronous=NORMAL");
  }
  int rc = execPlain(db, kLockingSetting);
  if (rc != SQLITE_OK) {
    return rc;
  }
  // An empty new file keeps a rollback journal on this connection (a log would cost it a commit
  // and its syncs before anything is in it); the next connection to it brings in the log.
  const std::string pages = pragmaValue(db, "PRAGMA page_count", &rc);
  if (rc != SQLITE_OK) {
    return rc;
  }
  if (pages == "0" || pragmaValue(db, kLogSetting, &rc) != "wal") {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_NOMEM) {
      return rc;  // the key does not fit, or the file is damaged
    }
    rc = execPlain(db, kJournalFallback);
    if (rc != SQLITE_OK) {
      return rc;
    }
  }
  return execPlain(db, kSyncSettings);
}


// Copies every committed page of the log into the file on a connection of its own, which needs
// no open transaction; OK when the file holds them all.
int checkpointConnection(sqlite3* db)
{
  int logFrames = 0;
  int copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc != SQLITE_OK) {
    return rc;
  }
  return logFrames < 0 || copiedFrames == logFrames ? SQLITE_OK : SQLITE_BUSY;  // -1: not in log mode
}

void syncFolderOf(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

void removeCopy(const std::string& copy)
{
  SaveLog::removeSideFiles(copy);
  std::remove(copy.c_str());
}

} // namespace

sqlite3* DBUtil::_db = nullptr;

DBUtil::FileKind DBUtil::inspectFile(const std::string& path)
{
  if (kept.db && kept.path == path) {
    closeKept();  // its exclusive lock would keep the probe out
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || info.st_size == 0) {
    return FileKind::Missing;
  }
  if (hasPlainHeader(path) || inspectJournal(path + "-journal") == JournalKind::Plain) {
    return FileKind::Plain;
  }
  // A keyed open of a file whose journal is keyed (or absent) is safe: it reads what it wrote.
  // It is opened as the game's connection opens it; when that is refused for want of writes (a
  // read-only file or folder, a full disk, no room for the log), it is opened for reading only.
  const auto probe = [&path](bool forWriting) {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    if (forWriting) {
      rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      rc = rc == SQLITE_OK ? sqlite3_key(db, kPassphrase, kPassphraseLength) : rc;
      rc = rc == SQLITE_OK ? execPlain(db, kLockingSetting) : rc;
    } else {
      rc = openReadOnly(path, &db);
      rc = rc == SQLITE_OK ? sqlite3_key(db, kPassphrase, kPassphraseLength) : rc;
    }
    rc = rc == SQLITE_OK ? execPlain(db, "select count(*) from sqlite_master") : rc;
    rc = rc == SQLITE_OK ? quickCheck(db, path) : rc;
    sqlite3_close(db);
    return rc;
  };
  bool readOnly = !mayWriteBeside(path);
  int rc = probe(!readOnly);
  if (!readOnly && refusesWrites(rc)) {
    readOnly = true;
    rc = probe(false);
  }
  const int primary = rc & 0xff;
  FileKind kind = FileKind::CannotOpen;
  if (rc == SQLITE_OK) {
    kind = readOnly ? FileKind::ReadOnly : FileKind::Keyed;
  } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    kind = FileKind::InUse;
  } else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_NOMEM) {
    kind = FileKind::Unreadable;  // the key does not fit, it is no database, or a page is damaged
  } else {
    cocos2d::log("save database: %s cannot be opened: %s (%d)", path.c_str(), sqlite3_errstr(rc), rc);
  }
  markReadOnly(path, kind == FileKind::ReadOnly && mayWriteBeside(path));
  return kind;
}

int DBUtil::setUpDB(const std::string& given)
{
  closeAll();
  notMadeAtLaunch.clear();
  sealedAtLaunch.clear();
  if (isLink(given) && followLink(given) == given) {
    // A link to a place that is not there: never removed nor replaced by a new save.
    cocos2d::log("save database: %s is a link to a place that cannot be reached; it is left as it is", given.c_str());
    notMadeAtLaunch = given;
    return SQLITE_CANTOPEN;
  }
  const std::string path = followLink(given);
  const std::string copy = keyingCopyPath(path);
  // A copy left by an interrupted keying: the original beside it is still whole.
  removeCopy(copy);
  if (inspectJournal(path + "-journal") == JournalKind::Plain) {
    const int rc = rollBackPlainJournal(path);
    if (rc != SQLITE_OK) {
      return rc;
    }
  }
  switch (inspectFile(path)) {
    case FileKind::Missing: {
      // A new save is created keyed: its first page is written encrypted right away.
      int rc = initDB(path);
      rc = rc == SQLITE_OK ? run({"PRAGMA user_version = 0", {}}, nullptr, nullptr) : rc;
      closeAll();  // the next connection finds a page in it and brings in the log
      if (rc != SQLITE_OK) {
        // No room or no right for it: what the attempt left (an empty file) goes, as nothing was there.
        std::remove(path.c_str());
        SaveLog::removeSideFiles(path);
        notMadeAtLaunch = path;
      }
      return rc;
    }
    case FileKind::Unreadable:
      cocos2d::log("save database: %s cannot be read with the game's key", path.c_str());
      sealedAtLaunch = path;
      return SQLITE_NOTADB;
    case FileKind::CannotOpen:
      return SQLITE_CANTOPEN;
    case FileKind::ReadOnly:
      // Read as it stands: nothing of an interrupted keying can be finished.
      cocos2d::log("save database: %s can be read but not written", path.c_str());
      return SQLITE_OK;
    case FileKind::InUse:
      cocos2d::log("save database: %s is held by another process", path.c_str());
      sealedAtLaunch = path;
      return SQLITE_BUSY;
    case FileKind::Plain:
      return keyPlainFile(path);
    case FileKind::Keyed:
      break;
  }
  // Keyed: finish what an interrupted earlier keying left, its empty probe table.
  int rc = initDB(path);
  int probe = 0;
  if (rc == SQLITE_OK) {
    probe = getDataCount({"select count(*) from sqlite_master where type = 'table' and name = 'test' and "
                          "lower(sql) = ?",
                          {std::string(kProbeTableSql)}},
                         &rc);
  }
  if (rc == SQLITE_OK && probe > 0 && getDataCount({"select count(*) from test", {}}, &rc) == 0 && rc == SQLITE_OK) {
    rc = run({"drop table test", {}}, nullptr, nullptr);
  }
  closeDB();
  return rc;
}

// The plain file is copied, the copy keyed and checked, and only then renamed over the original:
// a kill at any write leaves the plain original (and a copy the next launch removes) or the
// finished keyed file.
int DBUtil::keyPlainFile(const std::string& path)
{
  const std::string copy = keyingCopyPath(path);
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_open_v2(copy.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
    const int finished = backup ? sqlite3_backup_finish(backup) : SQLITE_OK;
    rc = rc == SQLITE_DONE ? finished : rc;
  }
  if (rc == SQLITE_OK) {
    sqlite3_stmt* raw = nullptr;
    const char* probeQuery = "select count(*) from sqlite_master where type = 'table' and name = 'test' and "
                             "lower(sql) = 'create table test(tid integer)' and not exists (select 1 from test)";
    bool probe = false;
    if (sqlite3_prepare_v2(target, probeQuery, -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW) {
      probe = sqlite3_column_int(raw, 0) > 0;
    }
    sqlite3_finalize(raw);
    if (probe) {
      rc = execPlain(target, "drop table test");
    }
  }
  if (rc == SQLITE_OK) {
    // The cipher keys only a file with a rollback journal; the copy takes the log mode at its next open.
    rc = execPlain(target, "PRAGMA journal_mode=DELETE");
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_rekey(target, kPassphrase, kPassphraseLength);
  }
  const char* failure = rc != SQLITE_OK ? sqlite3_errmsg(target ? target : source) : nullptr;
  if (failure) {
    cocos2d::log("save database: keying a copy of the plain save failed: %s (%d)", failure, rc);
  }
  sqlite3_close(target);
  sqlite3_close(source);
  if (rc == SQLITE_OK && inspectFile(copy) != FileKind::Keyed) {
    cocos2d::log("save database: the keyed copy of the plain save does not read back");
    rc = SQLITE_CORRUPT;
  }
  if (rc != SQLITE_OK) {
    removeCopy(copy);
    return rc;
  }
  if (!replaceFile(copy, path)) {
    removeCopy(copy);
    return SQLITE_CANTOPEN;
  }
  return SQLITE_OK;
}

bool DBUtil::replaceFile(const std::string& from, const std::string& destination)
{
  closeAll();
  for (const std::string& file : {from, followLink(destination)}) {
    if (inspectJournal(file + "-journal") != JournalKind::None) {
      cocos2d::log("save database: %s has a hot journal; it is not replaced", file.c_str());
      return false;
    }
  }
  const std::string to = followLink(destination);
  // What the source's log holds goes into the source first: only the file is renamed.
  if (!SaveLog::settleFile(from)) {
    cocos2d::log("save database: the log of %s could not be written into it; it is not renamed", from.c_str());
    return false;
  }
  // Cold journals and the target's log only: the old file's must not meet the new one.
  SaveLog::removeSideFiles(from);
  SaveLog::removeSideFiles(to);
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    cocos2d::log("save database: %s could not replace %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
  }
  syncFolderOf(to);
  return true;
}

bool SaveLog::settleFile(const std::string& path)
{
  if ((action.db && action.path == path) || DBUtil::isOpen()) {
    return false;  // an open transaction or connection may hold what the log still takes
  }
  if (kept.db && kept.path == path) {
    if (checkpointConnection(kept.db) == SQLITE_OK) {
      return true;
    }
    closeKept();  // a close writes the log into the file too, or leaves it for the next open
  }
  if (!hasLog(path)) {
    return true;
  }
  // A log left by a killed process: a connection of its own reads it in and closes, which
  // writes it into the file and removes it.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  rc = rc == SQLITE_OK ? sqlite3_key(db, kPassphrase, kPassphraseLength) : rc;
  rc = rc == SQLITE_OK ? applyConnectionSettings(db) : rc;
  rc = rc == SQLITE_OK ? checkpointConnection(db) : rc;
  if (rc != SQLITE_OK) {
    cocos2d::log("save database: the log of %s cannot be read in: %s (%d)", path.c_str(),
                 db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
  }
  sqlite3_close(db);
  return rc == SQLITE_OK && !hasLog(path);
}

bool SaveLog::checkpoint()
{
  if (action.depth > 0 || DBUtil::isOpen()) {
    return false;  // never inside an action or a caller's connection: their end is the moment
  }
  return !kept.db || checkpointConnection(kept.db) == SQLITE_OK;
}

void SaveLog::removeSideFiles(const std::string& path)
{
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::remove((path + suffix).c_str());
  }
}

int DBUtil::initPlain(const std::string& path)
{
  if (_db) {
    closeDB();
  }
  current = {};
  currentFailed = false;
  ++everyTableChanges;
  // The connection lives in DBUtil's unguarded state and is used on one thread: no mutex of its own.
  // A file that is there but cannot take writes beside it is read without making side files.
  struct stat info {};
  const bool there = stat(path.c_str(), &info) == 0;
  if (!there && path == notMadeAtLaunch) {
    current.path = path;
    currentFailed = true;
    return SQLITE_CANTOPEN;
  }
  const bool readOnly = there && info.st_size > 0 &&
                        (path == lookedAtOnly || followLink(path) == sealedAtLaunch || opensReadOnly(path));
  // A connection that only looks is never kept for the next caller, who may write.
  currentFailed = path == lookedAtOnly;
  const int rc = readOnly ? openReadOnly(path, &_db)
                          : sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                            nullptr);
  current.path = path;
  if (rc == SQLITE_OK) {
    fileIdentity(path, &current.device, &current.inode);
  } else {
    currentFailed = true;
  }
  return rc;
}

int DBUtil::applySettings()
{
  const int rc = applyConnectionSettings(_db);
  sqlite3_commit_hook(_db, countCommit, nullptr);  // a change of journal mode is not a commit of the game's
  sqlite3_rollback_hook(_db, countRollback, nullptr);
  sqlite3_set_authorizer(_db, countTableWrites, nullptr);
  if (rc != SQLITE_OK) {
    cocos2d::log("save database: the file cannot be opened with the game's key: %s (%d)", sqlite3_errmsg(_db), rc);
  }
  return rc;
}

int DBUtil::initDB(const std::string& path)
{
  if (_db) {
    closeDB();
  }
  const bool joinsAction = action.depth > 0 && path == action.path;
  if (joinsAction && action.db) {
    _db = action.db;
    current = action.identity;
    currentFailed = action.failed;
    return SQLITE_OK;
  }
  const int rc = initDBOutsideAction(path);
  return rc == SQLITE_OK && joinsAction ? beginActionTransaction() : rc;
}

int DBUtil::initDBForReading(const std::string& path)
{
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || info.st_size == 0) {
    return SQLITE_CANTOPEN;  // nothing to look at, and nothing is made
  }
  lookedAtOnly = path;
  const int rc = initDBOutsideAction(path);
  lookedAtOnly.clear();
  return rc;
}

int DBUtil::initDBOutsideAction(const std::string& path)
{
  if (kept.db) {
    dev_t device = 0;
    ino_t inode = 0;
    if (kept.path == path && fileIdentity(path, &device, &inode) && device == kept.device && inode == kept.inode) {
      _db = kept.db;
      current = kept;
      currentFailed = false;
      kept = {};
      return SQLITE_OK;
    }
    // Another file, or this one replaced or removed: one connection at a time, so no lock is left
    // on a file that may now stand under another name.
    closeKept();
  }
  int rc = initPlain(path);
  if (rc != SQLITE_OK) {
    logFailure(rc, "open " + path);
    return rc;
  }
  rc = sqlite3_key(_db, kPassphrase, kPassphraseLength);
  if (rc != SQLITE_OK) {
    currentFailed = true;
    logFailure(rc, "key");
    return rc;
  }
  rc = applySettings();
  if (rc != SQLITE_OK) {
    currentFailed = true;
  }
  return rc;
}

int DBUtil::closeDB()
{
  if (!_db) {
    return SQLITE_OK;
  }
  sqlite3* db = _db;
  _db = nullptr;
  if (db == action.db) {
    // The action's transaction waits for its next operation or its end.
    action.identity = current;
    action.failed = currentFailed;
    current = {};
    return SQLITE_OK;
  }
  if (!sqlite3_get_autocommit(db)) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);  // what a close does to an open transaction
  }
  if (!currentFailed && sqlite3_get_autocommit(db) && current.inode != 0) {
    if (kept.db) {
      closeKept();
    }
    kept = current;
    kept.db = db;
    current = {};
    return SQLITE_OK;
  }
  current = {};
  ++everyTableChanges;
  const int rc = sqlite3_close(db);
  if (rc != SQLITE_OK) {
    cocos2d::log("save database: close failed: %s (%d)", sqlite3_errstr(rc), rc);
  }
  return rc;
}

void DBUtil::closeAll()
{
  if (action.db) {
    commitActionTransaction();  // what the action made so far is kept; the rest begins anew
  }
  if (_db) {
    currentFailed = true;  // no keeping
    closeDB();
  }
  closeKept();
}

int DBUtil::beginTransaction()
{
  if (_db && _db == action.db) {
    const int rc = run({"SAVEPOINT batch", {}}, nullptr, nullptr);
    action.savepoints += rc == SQLITE_OK ? 1 : 0;
    return rc;
  }
  return run({"BEGIN TRANSACTION", {}}, nullptr, nullptr);
}

int DBUtil::endTransaction()
{
  if (_db && _db == action.db) {
    if (action.savepoints == 0) {
      return SQLITE_OK;
    }
    const int rc = run({"RELEASE batch", {}}, nullptr, nullptr);
    action.savepoints -= rc == SQLITE_OK ? 1 : 0;
    return rc;
  }
  return run({"END TRANSACTION", {}}, nullptr, nullptr);
}

int DBUtil::rollbackTransaction()
{
  if (_db && _db == action.db) {
    // Only the batch's own part: the action's earlier changes stay in its transaction.
    if (action.savepoints == 0 || action.lost) {
      action.savepoints = 0;
      return SQLITE_OK;
    }
    ++everyTableChanges;  // a rollback to a savepoint calls no hook
    int rc = run({"ROLLBACK TO batch", {}}, nullptr, nullptr);
    rc = rc == SQLITE_OK ? run({"RELEASE batch", {}}, nullptr, nullptr) : rc;
    --action.savepoints;
    return rc;
  }
  if (!_db || sqlite3_get_autocommit(_db)) {
    return SQLITE_OK;  // nothing to roll back (a failed commit already did)
  }
  return run({"ROLLBACK TRANSACTION", {}}, nullptr, nullptr);
}

void DBUtil::beginAction(const std::string& path)
{
  if (action.depth++ == 0) {
    action.path = path;
  }
}

long DBUtil::commitCount()
{
  return committed;
}

long DBUtil::changeMark(const std::vector<std::string>& tables)
{
  long mark = everyTableChanges;
  for (const std::string& table : tables) {
    const auto it = tableChanges.find(table);
    mark += it == tableChanges.end() ? 0 : it->second;
  }
  return mark;
}

bool DBUtil::endAction()
{
  if (action.depth == 0) {
    cocos2d::log("save database: an action ended that was never begun");
    return false;
  }
  if (--action.depth > 0) {
    return true;  // the enclosing action commits
  }
  const bool ok = commitActionTransaction();
  action = {};
  return ok;
}

// The first operation of an action on its file: the connection's transaction begins.
int DBUtil::beginActionTransaction()
{
  const int rc = run({"BEGIN TRANSACTION", {}}, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    action.db = _db;
    action.savepoints = 0;
  }
  return rc;
}

// Commits the action's transaction (rolled back instead when it was lost) and closes its
// connection the ordinary way; true when the changes are on disk.
bool DBUtil::commitActionTransaction()
{
  if (!action.db) {
    return true;  // nothing was written
  }
  sqlite3* const previous = _db == action.db ? nullptr : _db;
  KeptConnection previousIdentity = previous ? current : KeptConnection{};
  const bool previousFailed = currentFailed;
  _db = action.db;
  current = action.identity;
  currentFailed = action.failed;
  action.db = nullptr;
  bool ok = !action.lost;
  if (ok) {
    ok = run({"COMMIT TRANSACTION", {}}, nullptr, nullptr) == SQLITE_OK;
  } else {
    cocos2d::log("save database: a failure undid the action's changes; none of them is kept");
  }
  if (!sqlite3_get_autocommit(_db)) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  action.lost = false;
  action.savepoints = 0;
  closeDB();
  if (previous) {
    _db = previous;
    current = previousIdentity;
    currentFailed = previousFailed;
  }
  return ok;
}

bool DBUtil::pagesAreWhole()
{
  return _db && quickCheck(_db, sqlite3_db_filename(_db, "main")) == SQLITE_OK;
}

bool DBUtil::tableIsExist(const std::string& tableName)
{
  if (!_db) {
    return false;
  }
  int rc = SQLITE_OK;
  const auto rows = searchData(
      {"select count(type) as n from sqlite_master where type='table' and name = ?", {tableName}}, &rc);
  return rc == SQLITE_OK && !rows.empty() && rows.front().at("n") != "0";
}

bool DBUtil::checkColumnExist(const std::string& tableName, const std::string& columnName)
{
  // Exact name match (SQLite column names ignore ASCII case), not a search in the table's text.
  return getDataCount({"select count(*) from pragma_table_info(?) where name = ? collate nocase",
                       {tableName, columnName}}) > 0;
}

std::set<std::string> DBUtil::lowerColumnNames(const std::string& tableName)
{
  std::set<std::string> names;
  for (const SqlRow& row : searchData({"select name from pragma_table_info(?)", {tableName}})) {
    if (auto name = row.find("name"); name != row.end()) names.insert(asciiLower(name->second));
  }
  return names;
}

std::string DBUtil::asciiLower(std::string name)
{
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

bool DBUtil::isPlainIdentifier(const std::string& name)
{
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
    return false;
  }
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

int DBUtil::createTable(const std::string& sql, const std::string& tableName)
{
  if (!_db) {
    return run({sql, {}}, nullptr, nullptr);  // logs the missing connection
  }
  return tableIsExist(tableName) ? SQLITE_OK : run({sql, {}}, nullptr, nullptr);
}

int DBUtil::deleteTable(const std::string& sql, const std::string& tableName)
{
  return tableIsExist(tableName) ? run({sql, {}}, nullptr, nullptr) : SQLITE_OK;
}

int DBUtil::insertData(const SqlStatement& statement)
{
  return run(statement, nullptr, nullptr);
}

int DBUtil::updateData(const SqlStatement& statement)
{
  return run(statement, nullptr, nullptr);
}

bool DBUtil::excSql(const SqlStatement& statement)
{
  return run(statement, nullptr, nullptr) == SQLITE_OK;
}

int DBUtil::getDataCount(const SqlStatement& query, int* resultCode)
{
  int count = 0;
  const int rc = run(query, countCallback, &count);
  if (resultCode) {
    *resultCode = rc;
  }
  return rc == SQLITE_OK ? count : 0;
}

int DBUtil::getDataInfo(const SqlStatement& query, RowCallback callback, void* context)
{
  return run(query, callback, context);
}

std::vector<SqlRow> DBUtil::searchData(const SqlStatement& query, int* resultCode)
{
  std::vector<SqlRow> rows;
  const int rc = run(query, rowsCallback, &rows);
  if (resultCode) {
    *resultCode = rc;
  }
  return rows;
}

// One line a failure: the library's code and message, and a write's statement text (its values
// are bound, so neither they nor the key appear).
void DBUtil::logFailure(int rc, const std::string& sql)
{
  const char* message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
  if (isQuery(sql)) {
    cocos2d::log("查询失败，错误码:%d，错误原因:%s\n", rc, message);
  } else {
    cocos2d::log("插入记录失败，错误码:%d ，错误原因:%s sql=%s\n", rc, message, sql.c_str());
  }
}

int DBUtil::run(const SqlStatement& statement, RowCallback callback, void* context)
{
  if (!_db) {
    logFailure(SQLITE_MISUSE, statement.sql);
    return SQLITE_MISUSE;
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(_db, statement.sql.c_str(), -1, &raw, nullptr);
  Statement prepared(raw);
  if (rc != SQLITE_OK) {
    return noteResult(rc, statement.sql);
  }
  return step(prepared.get(), statement, callback, context);
}

bool DBUtil::excSqlBatch(const SqlBatch& batch, size_t* failedAt)
{
  const auto fail = [failedAt](size_t index) {
    if (failedAt) {
      *failedAt = index;
    }
    return false;
  };
  if (!_db) {
    logFailure(SQLITE_MISUSE, batch.empty() ? std::string() : batch.front().sql);
    return fail(0);
  }
  std::unordered_map<std::string_view, Statement> prepared;
  // Rows of one table come in a run: the previous text is compared before the map is asked.
  std::pair<const std::string_view, Statement>* last = nullptr;
  for (size_t i = 0; i < batch.size(); ++i) {
    const SqlStatement& statement = batch[i];
    auto* found = last && last->first == statement.sql ? last : nullptr;
    if (!found) {
      const auto it = prepared.find(statement.sql);
      found = it == prepared.end() ? nullptr : &*it;
    }
    if (!found) {
      sqlite3_stmt* raw = nullptr;
      const int rc = sqlite3_prepare_v2(_db, statement.sql.c_str(), -1, &raw, nullptr);
      Statement made(raw);
      if (rc != SQLITE_OK) {
        noteResult(rc, statement.sql);
        return fail(i);
      }
      found = &*prepared.emplace(statement.sql, std::move(made)).first;
    } else if (found->second) {
      sqlite3_reset(found->second.get());
      sqlite3_clear_bindings(found->second.get());
    }
    last = found;
    if (step(found->second.get(), statement, nullptr, nullptr) != SQLITE_OK) {
      return fail(i);
    }
  }
  return true;
}

// Binds and steps one prepared statement (null for a text without a statement, such as a comment).
int DBUtil::step(sqlite3_stmt* prepared, const SqlStatement& statement, RowCallback callback, void* context)
{
  int rc = SQLITE_OK;
  if (prepared) {
    rc = bindAll(prepared, statement.values);
  }
  if (rc == SQLITE_OK && prepared) {
    std::optional<RowDelivery> rows;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
      if (callback && !rows) rows.emplace(prepared);
      if (callback && rows->deliver(callback, context) != 0) {
        return SQLITE_ABORT;  // asked for by the caller: not a failure
      }
    }
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  return noteResult(rc, statement.sql);
}

// A failure is logged; one that makes the connection unfit marks it so it is not kept.
void DBUtil::setWriteWatch(SaveWriteWatch* watch)
{
  installedWriteWatch = watch;
}

SaveWriteWatch* DBUtil::writeWatch()
{
  return installedWriteWatch;
}

int DBUtil::noteResult(int rc, const std::string& sql)
{
  if (_db && _db == action.db && sqlite3_get_autocommit(_db) && !action.lost) {
    // The transaction ended under the action (the library rolled it back after a failure, or a
    // statement ended it): what follows must not commit on its own.
    action.lost = true;
    action.savepoints = 0;
    sqlite3_exec(_db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    const int primary = rc & 0xff;
    const bool unwritable = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY ||
                            primary == SQLITE_CANTOPEN;
    if (unwritable || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
      currentFailed = true;
    }
    logFailure(rc, sql);
    if (unwritable && installedWriteWatch && !isQuery(sql)) {
      SaveWriteWatch::Problem problem = primary == SQLITE_FULL ? SaveWriteWatch::Problem::DiskFull
                                                               : SaveWriteWatch::Problem::Other;
      if (const char* file = _db ? sqlite3_db_filename(_db, "main") : nullptr; file && primary != SQLITE_FULL) {
        const SaveWriteWatch::Problem found = SaveWriteWatch::diagnose(file);
        problem = found == SaveWriteWatch::Problem::None ? problem : found;
      }
      installedWriteWatch->saveCannotBeWritten(problem);
    }
  }
  return rc;
}

bool DBUtil::isReadOnly(const std::string& path)
{
  return opensReadOnly(path);
}

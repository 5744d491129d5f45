// Keys, re-keys and the default cipher of the save database library.
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// An empty key means the file is opened without any sqlite3_key call, because open() skips it
// then.
struct OpenCase {
  const char* label;
  std::string key;
  int expectedRc;
};

TEST(KeyedFile, OpensOnlyWithItsKey)
{
  const auto path = dataPath("keyed.db");
  // Needs a fresh file: writeSave creates the table unconditionally, so a leftover file makes this
  // assertion fail.
  ASSERT_EQ(writeSave(path, "s3cret"), SQLITE_OK);

  const OpenCase cases[] = {
    {"no key", "", SQLITE_NOTADB},
    {"wrong key", "secret", SQLITE_NOTADB},
    {"key with extra byte", "s3cret!", SQLITE_NOTADB},
    {"right key", "s3cret", SQLITE_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Database db = open(path, c.key);
    // A wrong key is not noticed here: opening and keying succeed without reading a page, so the
    // error first shows in readSave.
    ASSERT_TRUE(db);
    int rc = SQLITE_OK;
    const std::string rows = readSave(db.get(), &rc);
    EXPECT_EQ(rc, c.expectedRc);
    // When the query cannot be prepared, queryText returns its untouched empty string, so a failed
    // read must yield no rows.
    EXPECT_EQ(rows, c.expectedRc == SQLITE_OK ? kSaveRows : "");
  }
}

TEST(KeyedFile, BinaryKeyWithZeroBytesIsUsedWhole)
{
  const auto path = dataPath("binary.db");
  // The explicit length keeps all five bytes; built from the bare literal, the string would end at
  // the zero byte.
  const std::string key("ab\0cd", 5);
  ASSERT_EQ(writeSave(path, key), SQLITE_OK);

  // If the library cut the key at its zero byte, the two-byte prefix would open the file too.
  EXPECT_EQ(readRc(open(path, "ab").get()), SQLITE_NOTADB);
  Database db = open(path, key);
  EXPECT_EQ(readSave(db.get()), kSaveRows);
}

struct RekeyCase {
  const char* label;
  std::string fromKey;
  std::string toKey;
};

// After a re-key the rows survive, only the new key opens the file and the old one no longer does.
TEST(Rekey, KeepsRowsAndSwapsTheKey)
{
  const RekeyCase cases[] = {
    {"plain to keyed", "", "n3w"},
    {"keyed to other key", "old", "n3w"},
    {"keyed to plain", "old", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = dataPath("rekey" + std::to_string(n++) + ".db");
    ASSERT_EQ(writeSave(path, c.fromKey), SQLITE_OK);
    {
      // The inner scope closes this connection first, so the checks after it read what reached the
      // disk.
      Database db = open(path, c.fromKey);
      ASSERT_EQ(readRc(db.get()), SQLITE_OK);
      // A zero-length new key removes the encryption, which is how the "keyed to plain" case
      // works.
      ASSERT_EQ(sqlite3_rekey(db.get(), c.toKey.data(), static_cast<int>(c.toKey.size())), SQLITE_OK);
      EXPECT_EQ(readSave(db.get()), kSaveRows) << "same connection after re-key";
    }
    EXPECT_EQ(readSave(open(path, c.toKey).get()), kSaveRows);
    // This holds for the last case too: decrypting a plain file with the old key yields no valid
    // header.
    EXPECT_EQ(readRc(open(path, c.fromKey).get()), SQLITE_NOTADB);
  }
}

TEST(Rekey, PlainFileBecomesUnreadableWithoutKey)
{
  const auto path = dataPath("plain.db");
  ASSERT_EQ(writeSave(path), SQLITE_OK);
  {
    Database db = open(path);
    ASSERT_EQ(readRc(db.get()), SQLITE_OK);
    ASSERT_EQ(sqlite3_rekey(db.get(), "k", 1), SQLITE_OK);
    // A write after the re-key must use the new key as well; the reopened file below has to show
    // this fourth row.
    ASSERT_EQ(exec(db.get(), "INSERT INTO hero VALUES('Dov', 1)"), SQLITE_OK);
  }
  EXPECT_EQ(readRc(open(path).get()), SQLITE_NOTADB);
  Database db = open(path, "k");
  EXPECT_EQ(readSave(db.get()), "Ada:7,Brom:12,Cyra:3,Dov:1");
}

// The default cipher, its legacy switch, and what a keyed connection reports it uses.
TEST(DefaultCipher, IsLegacyAes128Cbc)
{
  // Passing -1 asks for the current value without changing it, and the null connection addresses
  // the global defaults.
  const int defaultIndex = sqlite3mc_config(nullptr, "default:cipher", -1);
  ASSERT_GT(defaultIndex, 0);
  EXPECT_STREQ(sqlite3mc_cipher_name(defaultIndex), "aes128cbc");
  EXPECT_EQ(sqlite3mc_config_cipher(nullptr, "aes128cbc", "default:legacy", -1), 1);

  const auto path = dataPath("cipher.db");
  ASSERT_EQ(writeSave(path, "k"), SQLITE_OK);
  Database db = open(path, "k");
  ASSERT_EQ(readRc(db.get()), SQLITE_OK);
  EXPECT_EQ(queryText(db.get(), "PRAGMA cipher"), "aes128cbc");
  EXPECT_EQ(queryText(db.get(), "PRAGMA legacy"), "1");
  // Nothing configured this connection, so it must have taken over the global default.
  EXPECT_EQ(sqlite3mc_config(db.get(), "cipher", -1), defaultIndex);
}

TEST(Library, IsSerializedThreadSafe)
{
  // 1 stands for serialized mode; 0 would be single-thread and 2 multi-thread.
  EXPECT_EQ(sqlite3_threadsafe(), 1);
}

} // namespace

// The on-disk format is the older wxSQLite3 AES-128 scheme: every page, page 1 included, is
// AES-128 CBC encrypted with a per-page key and IV. These tests check it against an
// independent implementation of that scheme built on OpenSSL.
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace dbtest;

namespace {

using Bytes = std::vector<unsigned char>;
using Digest = std::array<unsigned char, 16>;

constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with the terminator

Digest md5(const Bytes& data)
{
  Digest out{};
  unsigned int size = 0;
  EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_md5(), nullptr);
  return out;
}

// RC4 sets up a 256-byte permutation from the key, then XORs the text with the stream drawn from
// it. The output is as long as the input.
Bytes rc4(const Digest& key, const Bytes& text)
{
  std::array<unsigned char, 256> s{};
  for (int i = 0; i < 256; ++i)
    s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % key.size()]) % 256;
    std::swap(s[i], s[j]);
  }
  Bytes out(text.size());
  for (size_t n = 0, a = 0, b = 0; n < text.size(); ++n) {
    a = (a + 1) % 256;
    b = (b + s[a]) % 256;
    std::swap(s[a], s[b]);
    out[n] = text[n] ^ s[(s[a] + s[b]) % 256];
  }
  return out;
}

// The password padded to 32 bytes with the PDF padding string.
Bytes padPassword(const std::string& password)
{
  static const unsigned char padding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
  // Longer passwords count only up to byte 32. A 7-byte password gets the first 25 padding bytes,
  // and an empty one becomes the whole padding string.
  Bytes pad(password.begin(), password.begin() + std::min<size_t>(password.size(), 32));
  pad.insert(pad.end(), padding, padding + (32 - pad.size()));
  return pad;
}

// Callers pass a digest that is already one MD5, so the password material goes through 51 rounds
// in all.
Digest rehash50(Digest digest)
{
  for (int k = 0; k < 50; ++k)
    digest = md5(Bytes(digest.begin(), digest.end()));
  return digest;
}

Bytes concat(const Bytes& a, const Bytes& b)
{
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

Digest deriveKey(const std::string& password)
{
  const Bytes userPad = padPassword(password);
  // The owner password is always the empty one, so this digest is the same for every file.
  const Digest ownerDigest = rehash50(md5(padPassword("")));
  Bytes ownerKey = userPad;
  for (unsigned char i = 0; i < 20; ++i) {
    // Each round starts again from the unchanged digest: round 0 uses it as it is, round 19 with
    // every byte XORed with 19. Carrying the XOR over from round to round would give other keys.
    Digest roundKey = ownerDigest;
    for (auto& byte : roundKey)
      byte ^= i;
    ownerKey = rc4(roundKey, ownerKey);
  }
  // The hash input is 64 bytes, the padded password first and the RC4 result second; swapping them
  // changes the key.
  return rehash50(md5(concat(userPad, ownerKey)));
}

// Shifting fixes the byte order whatever the host uses: 81384 becomes E8 3D 01 00.
void appendLe32(Bytes& out, uint32_t value)
{
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

// The IV depends on the page number alone. Four steps of a multiplicative generator, z = 40692 * z
// mod 2147483399, give 16 seed bytes for MD5. Page 1 starts with z = 2, so the first values are
// 81384 and 1164194329.
Digest pageIv(uint32_t page)
{
  int64_t z = static_cast<int64_t>(page) + 1;
  Bytes seed;
  for (int j = 0; j < 4; ++j) {
    // Splitting z by q computes the product modulo 2147483399 without a large intermediate, since
    // 40692 * 52774 + 3791 is that modulus. The difference can fall below zero, and adding the
    // modulus once brings it back into range.
    const int64_t q = z / 52774;
    z = 40692 * (z - 52774 * q) - 3791 * q;
    if (z < 0)
      z += 2147483399LL;
    appendLe32(seed, static_cast<uint32_t>(z));
  }
  return md5(seed);
}

// Hashes 24 bytes: the file key, the page number in little-endian order and the four salt letters.
// Equal pages at different positions therefore encrypt differently.
Digest pageKey(const Digest& key, uint32_t page)
{
  Bytes material(key.begin(), key.end());
  appendLe32(material, page);
  material.insert(material.end(), {'s', 'A', 'l', 'T'});
  return md5(material);
}

// AES-128 CBC without padding of one page (or a 16-byte multiple prefix of it).
Bytes cryptPage(const Digest& key, uint32_t page, const unsigned char* data, size_t size, bool encrypt)
{
  const Digest aesKey = pageKey(key, page);
  const Digest iv = pageIv(page);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, aesKey.data(), iv.data(), encrypt ? 1 : 0);
  // With padding on, decryption would hold back the last block until a final call. Without it, the
  // single update returns all the bytes, provided the size is a multiple of 16.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  Bytes out(size);
  int written = 0;
  EVP_CipherUpdate(ctx, out.data(), &written, data, static_cast<int>(size));
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

// A file that cannot be opened gives an empty vector, so callers check the size or header before
// relying on the content.
Bytes readFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t headerPageSize(const unsigned char* header)
{
  // The size is stored big-endian at offset 16: bytes 10 00 (hex) give 4096. 65536 does not fit in
  // two bytes and is stored as 1.
  const size_t size = (header[16] << 8) | header[17];
  return size == 1 ? 65536 : size;
}

Bytes cryptFile(const Bytes& file, const Digest& key, size_t pageSize, bool encrypt)
{
  Bytes out;
  // Page numbers start at 1, as the key and IV derivation expects. A trailing piece shorter than a
  // page is dropped, so the caller checks that the file divides evenly.
  for (size_t offset = 0, page = 1; offset + pageSize <= file.size(); offset += pageSize, ++page) {
    const Bytes crypted = cryptPage(key, static_cast<uint32_t>(page), file.data() + offset, pageSize, encrypt);
    out.insert(out.end(), crypted.begin(), crypted.end());
  }
  return out;
}

TEST(LegacyFormat, FileWrittenWithKeyDecryptsWithTheOldScheme)
{
  const auto path = dataPath("written.db");
  ASSERT_EQ(writeSave(path, "hunter2"), SQLITE_OK);
  const Bytes file = readFile(path);
  // 512 is the smallest SQLite page; the check also covers the fixed-size reads from the buffer
  // below.
  ASSERT_GE(file.size(), 512u);
  EXPECT_NE(std::memcmp(file.data(), kSqliteHeader, 16), 0) << "header left in plain text";

  const Digest key = deriveKey("hunter2");
  // The page size is still unknown, but CBC decrypts from the front, so two blocks suffice: the
  // first holds the header string, the second starts with the page size.
  const Bytes head = cryptPage(key, 1, file.data(), 32, false);
  ASSERT_EQ(std::memcmp(head.data(), kSqliteHeader, 16), 0) << "page 1 is not in the old AES-128 scheme";
  EXPECT_NE(std::memcmp(file.data() + 16, head.data() + 16, 8), 0) << "header bytes 16..23 left in plain text";

  const size_t pageSize = headerPageSize(head.data());
  ASSERT_EQ(file.size() % pageSize, 0u);
  const auto plainPath = dataPath("decrypted.db");
  writeFile(plainPath, cryptFile(file, key, pageSize, false));
  // Opened without a key, so reading the rows shows that the pages after the first were decrypted
  // correctly too.
  Database db = open(plainPath);
  EXPECT_EQ(readSave(db.get()), kSaveRows);
}

struct LegacyFile {
  int pageSize;
  // 40 rows hold 16,000 blob bytes, at least 16 pages of 1024 or 4 pages of 4096, which exercises
  // the per-page keys beyond page 1.
  int fillerRows;  // 400-byte blobs; 0 keeps the file to a couple of pages
};

// Old files came from SQLite versions whose default page was 1 KiB; newer ones use 4 KiB.
// Files smaller than one 4 KiB page are common for saves.
class LegacyFileOpens : public testing::TestWithParam<LegacyFile> {};

TEST_P(LegacyFileOpens, WithPlainKeyCall)
{
  const auto [pageSize, fillerRows] = GetParam();
  const std::string tag = std::to_string(pageSize) + "_" + std::to_string(fillerRows);
  const auto plainPath = dataPath("plain" + tag + ".db");
  // The page size has to be set before the first table is created. The recursive query yields its
  // first row even for a count of 0, so the last WHERE is what keeps the filler table empty then.
  const std::string setup = "PRAGMA page_size=" + std::to_string(pageSize) + ";"
    "CREATE TABLE filler(x);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(fillerRows) + ")"
    " INSERT INTO filler SELECT randomblob(400) FROM n WHERE " + std::to_string(fillerRows) + " > 0;";
  ASSERT_EQ(writeSave(plainPath, "", setup), SQLITE_OK);
  const Bytes plain = readFile(plainPath);
  // cryptFile cuts the file at this size, so a page_size setting that did not take effect must
  // stop the test here.
  ASSERT_EQ(headerPageSize(plain.data()), static_cast<size_t>(pageSize));

  const auto legacyPath = dataPath("legacy" + tag + ".db");
  // The encrypted file comes from the test's own implementation alone, so the library has to read
  // pages it did not write.
  writeFile(legacyPath, cryptFile(plain, deriveKey("old save key"), pageSize, true));

  EXPECT_EQ(readRc(open(legacyPath).get()), SQLITE_NOTADB);
  // Only the key is given; cipher and page size are not set on the connection.
  Database db = open(legacyPath, "old save key");
  EXPECT_EQ(readSave(db.get()), kSaveRows);
  EXPECT_EQ(queryText(db.get(), "SELECT count(*) FROM filler"), std::to_string(fillerRows));
  ASSERT_EQ(exec(db.get(), "INSERT INTO hero VALUES('Dov', 1)"), SQLITE_OK);
  // Closes the connection so that the next open reads the library's own write back from the disk.
  db.reset();
  EXPECT_EQ(readSave(open(legacyPath, "old save key").get()), "Ada:7,Brom:12,Cyra:3,Dov:1");
}

INSTANTIATE_TEST_SUITE_P(PageSizes, LegacyFileOpens,
                         testing::Values(LegacyFile{1024, 0}, LegacyFile{1024, 40}, LegacyFile{4096, 0},
                                         LegacyFile{4096, 40}, LegacyFile{8192, 0}),
                         [](const testing::TestParamInfo<LegacyFile>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, which the two numbers ensure, as in page1024_filler40.
                           return "page" + std::to_string(info.param.pageSize) + "_filler" +
                                  std::to_string(info.param.fillerRows);
                         });

} // namespace

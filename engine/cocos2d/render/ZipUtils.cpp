/*
 * Recognises and inflates gzip, zlib and CCZ data, taken from buffers or from files read whole
 * into memory. gzip and zlib data go to Inflate; CCZ data passes header checks, an XOR decryption
 * when it is marked encrypted, and then zlib's uncompress. The key parts and the key stream
 * expanded from them are shared by all callers: changing a part only marks the stream stale, and
 * the next decryption rebuilds it, so the key has to be set before an encrypted buffer is
 * inflated. The inflating functions set *out to null first and hand over a buffer only on success.
 */
#include "cocos2d/render/ZipUtils.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Inflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

NS_CC_BEGIN

namespace {

// Signature at byte 0, compression at 4, version at 6, reserved or checksum word at 8, inflated
// length at 12; the zlib stream starts at 16.
const ssize_t kCCZHeaderSize = 16;
const int kEncryptionKeyLength = 1024;

unsigned int s_keyParts[4] = {0, 0, 0, 0};
unsigned int s_encryptionKey[kEncryptionKeyLength];
// True only while s_encryptionKey matches s_keyParts; any part that changes value clears it.
bool s_encryptionKeyIsValid = false;

// Built from single bytes, so the host's byte order and the alignment of p do not matter: 00 00 01
// 02 gives 258. The casts come before the shifts to keep a top byte of 0x80 or more out of a
// signed int's sign bit.
unsigned int readBigEndian32(const unsigned char* p)
{
  return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
         (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

unsigned int readBigEndian16(const unsigned char* p)
{
  return (static_cast<unsigned int>(p[0]) << 8) | static_cast<unsigned int>(p[1]);
}

// Expands the 128-bit key into the XOR stream (six XXTEA rounds over a zeroed block).
void expandEncryptionKey()
{
  const unsigned int delta = 0x9e3779b9;
  std::memset(s_encryptionKey, 0, sizeof(s_encryptionKey));
  unsigned int sum = 0;
  // The block is treated as a ring: z is the word before the current one, so the first word's
  // neighbour is the last.
  unsigned int z = s_encryptionKey[kEncryptionKeyLength - 1];
  auto mix = [&](unsigned int y, unsigned int p, unsigned int e) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (s_keyParts[(p & 3) ^ e] ^ z));
  };
  for (int round = 0; round < 6; ++round) {
    sum += delta;
    // e shuffles which key part each word uses. In the first round it is 2, so words 0, 1, 2, 3
    // take parts 2, 3, 0, 1.
    const unsigned int e = (sum >> 2) & 3;
    unsigned int p = 0;
    for (; p < kEncryptionKeyLength - 1; ++p) {
      const unsigned int y = s_encryptionKey[p + 1];
      // mix reads z by reference, so the word just written feeds the next one; the order of this
      // loop is part of the result.
      z = s_encryptionKey[p] += mix(y, p, e);
    }
    // The last word's following neighbour is word 0, already updated in this round.
    const unsigned int y = s_encryptionKey[0];
    z = s_encryptionKey[kEncryptionKeyLength - 1] += mix(y, p, e);
  }
  s_encryptionKeyIsValid = true;
}

// A null name is read as an empty path. A file that cannot be read gives an empty vector, which
// the signature tests in the callers turn down.
std::vector<unsigned char> readWholeFile(const char* filename)
{
  Data data = FileUtils::getInstance()->getDataFromFile(filename ? filename : "");
  if (data.isNull()) {
    return {};
  }
  return std::vector<unsigned char>(data.getBytes(), data.getBytes() + data.getSize());
}

}  // namespace

ssize_t ZipUtils::inflateMemory(unsigned char* in, ssize_t inLength, unsigned char** out)
{
  return inflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

ssize_t ZipUtils::inflateMemoryWithHint(unsigned char* in, ssize_t inLength, unsigned char** out,
                                        ssize_t outLengthHint)
{
  *out = nullptr;
  if (!in || inLength <= 0) {
    return -1;
  }
  // A negative hint is raised to 0 before the cast, which would otherwise turn -1 into the largest
  // size_t.
  size_t length = 0;
  *out = Inflate::inflateCapped(in, static_cast<size_t>(inLength), static_cast<size_t>(std::max<ssize_t>(outLengthHint, 0)),
                                length);
  // Success is judged by the pointer, not the length, so an empty result with a buffer returns 0
  // rather than -1.
  return *out ? static_cast<ssize_t>(length) : -1;
}

int ZipUtils::inflateGZipFile(const char* filename, unsigned char** out)
{
  *out = nullptr;
  std::vector<unsigned char> data = readWholeFile(filename);
  // A bare zlib file is refused here, although inflateMemory itself would take one.
  if (!isGZipBuffer(data.data(), static_cast<ssize_t>(data.size()))) {
    log("ZipUtils: '%s' is no gzip file", filename ? filename : "");
    return -1;
  }
  return static_cast<int>(inflateMemory(data.data(), static_cast<ssize_t>(data.size()), out));
}

bool ZipUtils::isGZipFile(const char* filename)
{
  std::vector<unsigned char> data = readWholeFile(filename);
  return isGZipBuffer(data.data(), static_cast<ssize_t>(data.size()));
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ssize_t len)
{
  return buffer && len >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

int ZipUtils::inflateCCZFile(const char* filename, unsigned char** out)
{
  *out = nullptr;
  std::vector<unsigned char> data = readWholeFile(filename);
  if (data.empty()) {
    log("ZipUtils: cannot read CCZ file '%s'", filename ? filename : "");
    return -1;
  }
  return inflateCCZBuffer(data.data(), static_cast<ssize_t>(data.size()), out);
}

bool ZipUtils::isCCZFile(const char* filename)
{
  std::vector<unsigned char> data = readWholeFile(filename);
  return isCCZBuffer(data.data(), static_cast<ssize_t>(data.size()));
}

// The length is tested before any byte is read. A header of exactly 16 bytes passes; a missing
// body shows up only when it is inflated.
bool ZipUtils::isCCZBuffer(const unsigned char* buffer, ssize_t len)
{
  return buffer && len >= kCCZHeaderSize && std::memcmp(buffer, "CCZ", 3) == 0 &&
         (buffer[3] == '!' || buffer[3] == 'p');
}

// Header: "CCZ!" or "CCZp", compression type (0 = zlib) and version as big-endian 16-bit,
// then 32-bit big-endian reserved word (the checksum when encrypted) and inflated length.
int ZipUtils::inflateCCZBuffer(const unsigned char* buffer, ssize_t len, unsigned char** out)
{
  *out = nullptr;
  if (!isCCZBuffer(buffer, len)) {
    log("ZipUtils: not a CCZ buffer");
    return -1;
  }
  const bool encrypted = buffer[3] == 'p';
  const unsigned int compression = readBigEndian16(buffer + 4);
  const unsigned int version = readBigEndian16(buffer + 6);
  // Plain buffers may have version 0, 1 or 2, encrypted ones only 0.
  if (compression != 0 || version > (encrypted ? 0u : 2u)) {
    log("ZipUtils: unsupported CCZ compression %u or version %u", compression, version);
    return -1;
  }
  // The input is const and decryption works in place, so it works on a copy.
  std::vector<unsigned char> body(buffer, buffer + len);
  if (encrypted) {
    if (!hasEncryptionKey()) {
      log("ZipUtils: CCZ buffer is encrypted and no key is set (ZipUtils::setPvrEncryptionKey)");
      return -1;
    }
    // Everything after the checksum word is encrypted, the length field included.
    const ssize_t wordCount = (len - 12) / 4;
    // Whole words only: 30 bytes give (30 - 12) / 4 = 4 words, and the last 2 bytes stay as
    // stored.
    std::vector<unsigned int> words(static_cast<size_t>(wordCount));
    std::memcpy(words.data(), body.data() + 12, words.size() * 4);
    decodeEncodedPvr(words.data(), wordCount);
    // The checksum covers the decrypted words, so it can be compared only after decodeEncodedPvr.
    if (checksumPvr(words.data(), wordCount) != readBigEndian32(buffer + 8)) {
      log("ZipUtils: CCZ checksum mismatch; wrong encryption key?");
      return -1;
    }
    std::memcpy(body.data() + 12, words.data(), words.size() * 4);
  }
  // Read from body, not buffer: in an encrypted file the length field of buffer is still
  // scrambled.
  const unsigned int inflatedLength = readBigEndian32(body.data() + 12);
  // The length comes from the file, so it is capped before it decides the size of an allocation.
  if (inflatedLength > Inflate::kMaxLength) {
    log("ZipUtils: refused a CCZ buffer of %u inflated bytes", inflatedLength);
    return -1;
  }
  auto* inflated = static_cast<unsigned char*>(std::malloc(std::max(inflatedLength, 1u)));
  uLongf destLength = inflatedLength;
  const int status = uncompress(inflated, &destLength, body.data() + kCCZHeaderSize,
                                static_cast<uLong>(len - kCCZHeaderSize));
  // uncompress stores the real size in destLength. A header that says 100 over a stream of 80
  // bytes is refused even though zlib reports Z_OK.
  if (status != Z_OK || destLength != inflatedLength) {
    log("ZipUtils: cannot inflate CCZ buffer (zlib status %d)", status);
    std::free(inflated);
    return -1;
  }
  *out = inflated;
  return static_cast<int>(inflatedLength);
}

void ZipUtils::setPvrEncryptionKeyPart(int index, unsigned int value)
{
  if (index < 0 || index > 3) {
    log("ZipUtils: key part index %d out of 0..3; ignored", index);
    return;
  }
  if (s_keyParts[index] != value) {
    s_keyParts[index] = value;
    s_encryptionKeyIsValid = false;
  }
}

void ZipUtils::setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2, unsigned int keyPart3,
                                   unsigned int keyPart4)
{
  setPvrEncryptionKeyPart(0, keyPart1);
  setPvrEncryptionKeyPart(1, keyPart2);
  setPvrEncryptionKeyPart(2, keyPart3);
  setPvrEncryptionKeyPart(3, keyPart4);
}

bool ZipUtils::hasEncryptionKey()
{
  return s_keyParts[0] || s_keyParts[1] || s_keyParts[2] || s_keyParts[3];
}

// XORs the first 512 words and then every 64th word with the key stream.
void ZipUtils::decodeEncodedPvr(unsigned int* data, ssize_t len)
{
  // With 640 words, words 0 to 511 are decoded, then 512 and 576, which uses 514 key words. The
  // stream starts over after 1024 key words, first at data word 33280.
  const ssize_t secureLength = 512;
  const ssize_t distance = 64;
  if (!s_encryptionKeyIsValid) {
    expandEncryptionKey();
  }
  int keyIndex = 0;
  auto nextKey = [&]() {
    const unsigned int key = s_encryptionKey[keyIndex];
    keyIndex = (keyIndex + 1) % kEncryptionKeyLength;
    return key;
  };
  // Shared by both loops, so the sparse pass starts where the dense one stopped; up to 512 words
  // the second loop does nothing.
  ssize_t i = 0;
  for (; i < len && i < secureLength; ++i) {
    data[i] ^= nextKey();
  }
  for (; i < len; i += distance) {
    data[i] ^= nextKey();
  }
}

unsigned int ZipUtils::checksumPvr(const unsigned int* data, ssize_t len)
{
  unsigned int checksum = 0;
  // Folds at most the first 128 words; later words do not affect the result.
  for (ssize_t i = 0; i < len && i < 128; ++i) {
    checksum ^= data[i];
  }
  return checksum;
}

NS_CC_END

/*
 * Runs ZipUtils on buffers built in memory: a zlib stream, and the same kind of stream behind a
 * 16-byte CCZ header. An accepted buffer yields its length and a block the caller frees, compared
 * with the source text. A refused one yields -1, a null output pointer and a log line. The
 * encryption key is set last, because the refusal for a missing key has to be seen before one
 * exists.
 */
#include "RenderTestSupport.h"

#include "cocos2d/render/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>

using namespace cocos2d;
using render_test::LogCapture;

namespace {

std::vector<unsigned char> zlibCompress(const std::string& text)
{
  // compressBound gives the worst case; compress then overwrites length with the bytes really
  // written, and the resize trims the rest.
  uLongf length = compressBound(text.size());
  std::vector<unsigned char> out(length);
  compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size());
  out.resize(length);
  return out;
}

// Byte 7 is the low byte of the version, and bytes 12 to 15 hold the inflated length, high byte
// first: 19 becomes 0, 0, 0, 19.
std::vector<unsigned char> cczHeader(char kind, unsigned version, uint32_t length)
{
  return {'C', 'C', 'Z', static_cast<unsigned char>(kind), 0, 0, 0, static_cast<unsigned char>(version), 0, 0, 0, 0,
          static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
          static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
}

}  // namespace

TEST(ZipUtils, InflatesLargeZlibStreamsAndRejectsTruncatedOnes)
{
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    // The digits of 0 to 99999 make 488,890 characters.
    text += std::to_string(i);
  }
  std::vector<unsigned char> compressed = zlibCompress(text);
  unsigned char* out = nullptr;
  const ssize_t length = ZipUtils::inflateMemory(compressed.data(), static_cast<ssize_t>(compressed.size()), &out);
  ASSERT_EQ(length, static_cast<ssize_t>(text.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)), text);
  std::free(out);

  LogCapture logs;
  // Half a stream has no end marker. The pointer still holds the block freed above, so the null
  // check shows that a failure resets it.
  EXPECT_EQ(ZipUtils::inflateMemory(compressed.data(), static_cast<ssize_t>(compressed.size() / 2), &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(logs.lines.empty());
}

TEST(ZipUtils, CczBuffers)
{
  const std::string text = "sprite sheet pixels";
  std::vector<unsigned char> ccz = cczHeader('!', 2, static_cast<uint32_t>(text.size()));
  const std::vector<unsigned char> body = zlibCompress(text);
  ccz.insert(ccz.end(), body.begin(), body.end());
  EXPECT_TRUE(ZipUtils::isCCZBuffer(ccz.data(), static_cast<ssize_t>(ccz.size())));
  EXPECT_FALSE(ZipUtils::isGZipBuffer(ccz.data(), static_cast<ssize_t>(ccz.size())));

  unsigned char* out = nullptr;
  const int length = ZipUtils::inflateCCZBuffer(ccz.data(), static_cast<ssize_t>(ccz.size()), &out);
  ASSERT_EQ(length, static_cast<int>(text.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)), text);
  std::free(out);

  // A newer version, and an encrypted buffer without a key, are refused with a log line.
  std::vector<unsigned char> future = ccz;
  future[7] = 3;
  std::vector<unsigned char> encrypted = ccz;
  encrypted[3] = 'p';
  encrypted[7] = 0;
  for (const auto* buffer : {&future, &encrypted}) {
    LogCapture logs;
    EXPECT_EQ(ZipUtils::inflateCCZBuffer(buffer->data(), static_cast<ssize_t>(buffer->size()), &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(logs.lines.empty());
  }
  LogCapture logs;
  // The loop accepted any log line; here the message must name the key.
  EXPECT_EQ(ZipUtils::inflateCCZBuffer(encrypted.data(), static_cast<ssize_t>(encrypted.size()), &out), -1);
  EXPECT_TRUE(logs.contains("key"));

  // With a key, the garbage the "decryption" makes of plain data fails the checksum.
  ZipUtils::setPvrEncryptionKey(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
  LogCapture keyed;
  EXPECT_EQ(ZipUtils::inflateCCZBuffer(encrypted.data(), static_cast<ssize_t>(encrypted.size()), &out), -1);
  EXPECT_TRUE(keyed.contains("checksum"));
}

/*
 * Inflates a whole zlib or gzip stream in memory, doubling the output buffer as it fills, up to a
 * fixed cap. Only a stream that reaches its end yields a buffer; on other outcomes the partial
 * output is freed.
 */
#include "cocos2d/render/Inflate.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <zlib.h>

namespace cocos2d::Inflate {

unsigned char* inflateCapped(const unsigned char* in, size_t inLength, size_t hint, size_t& outLength)
{
  outLength = 0;
  // zlib counts input in a uInt, so a longer length would be cut by the cast below.
  if (!in || inLength == 0 || inLength > UINT_MAX) {
    return nullptr;
  }
  z_stream stream{};
  // 15 window bits + 32: zlib or gzip, detected from the header.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) {
    log("ZipUtils: inflateInit2 failed");
    return nullptr;
  }
  // The hint only sets the first size: 0 starts at 1024 bytes, then 2048, 4096 and so on.
  size_t capacity = std::clamp<size_t>(hint, 1024, kMaxLength);
  auto* buffer = static_cast<unsigned char*>(std::malloc(capacity));
  stream.next_in = const_cast<unsigned char*>(in);
  stream.avail_in = static_cast<uInt>(inLength);
  int status = Z_OK;
  while (buffer && status == Z_OK) {
    if (stream.total_out == capacity) {
      if (capacity >= kMaxLength) {
        log("ZipUtils: refused to inflate %zu bytes past %zu bytes", inLength, kMaxLength);
        break;
      }
      capacity = std::min(capacity * 2, kMaxLength);
      auto* grown = static_cast<unsigned char*>(std::realloc(buffer, capacity));
      // The old buffer is still valid when realloc fails, and is freed below.
      if (!grown) break;
      buffer = grown;
    }
    stream.next_out = buffer + stream.total_out;
    stream.avail_out = static_cast<uInt>(capacity - stream.total_out);
    status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_BUF_ERROR && stream.avail_out > 0) {
      break;  // input ended before the stream did
    }
    // Here the output was full, which is no error: the next round grows the buffer.
    if (status == Z_BUF_ERROR) {
      status = Z_OK;
    }
  }
  outLength = stream.total_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    // Z_OK here means the loop stopped at the cap, already logged, or for lack of memory.
    if (status != Z_OK) log("ZipUtils: cannot inflate %zu bytes (zlib status %d)", inLength, status);
    std::free(buffer);
    outLength = 0;
    return nullptr;
  }
  return buffer;
}

}  // namespace cocos2d::Inflate

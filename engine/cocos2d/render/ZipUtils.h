#pragma once

#include "cocos2d/base/Macros.h"

#include <sys/types.h>

NS_CC_BEGIN

// zlib, gzip and CCZ ("CCZ!" plain, "CCZp" encrypted with the PVR key) buffers. Inflated
// buffers are malloc'ed; the caller frees them.
class ZipUtils {
 public:
  // Inflates zlib or gzip data; returns the length, or -1 (logged) with *out nullptr.
  static ssize_t inflateMemory(unsigned char* in, ssize_t inLength, unsigned char** out);
  static ssize_t inflateMemoryWithHint(unsigned char* in, ssize_t inLength, unsigned char** out,
                                       ssize_t outLengthHint);
  static int inflateGZipFile(const char* filename, unsigned char** out);
  static bool isGZipFile(const char* filename);
  static bool isGZipBuffer(const unsigned char* buffer, ssize_t len);
  static int inflateCCZFile(const char* filename, unsigned char** out);
  static bool isCCZFile(const char* filename);
  static bool isCCZBuffer(const unsigned char* buffer, ssize_t len);
  // Inflates a CCZ buffer (decrypting "CCZp" with the key); -1 (logged) when it cannot.
  static int inflateCCZBuffer(const unsigned char* buffer, ssize_t len, unsigned char** out);

  // The 128-bit key of encrypted CCZ files, whole or one 32-bit part (index 0..3) at a time.
  static void setPvrEncryptionKeyPart(int index, unsigned int value);
  static void setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2, unsigned int keyPart3,
                                  unsigned int keyPart4);

 private:
  static bool hasEncryptionKey();
  static void decodeEncodedPvr(unsigned int* data, ssize_t len);
  static unsigned int checksumPvr(const unsigned int* data, ssize_t len);
};

NS_CC_END

#pragma once

#include <array>
#include <cstddef>
#include <string>

typedef struct evp_md_ctx_st EVP_MD_CTX;

// MD5 digest of the bytes fed so far (OpenSSL's implementation).
class MD5 {
 public:
  MD5();
  explicit MD5(const std::string& text);
  ~MD5();
  MD5(const MD5&) = delete;
  MD5& operator=(const MD5&) = delete;

  void reset();
  void update(const unsigned char* bytes, size_t length);
  // Finishing works on a copy, so more bytes may still be fed afterwards.
  const std::array<unsigned char, 16>& digest();
  // 32 lower-case hexadecimal digits.
  std::string toString();

 private:
  EVP_MD_CTX* _context;
  std::array<unsigned char, 16> _digest{};
  bool _finished = false;
};

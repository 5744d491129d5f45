/*
 * Feeds bytes to an OpenSSL digest context and keeps the finished digest until more bytes arrive
 * or the context is reset.
 */
#include "data/MD5.h"

#include <openssl/evp.h>

MD5::MD5() : _context(EVP_MD_CTX_new())
{
  reset();
}

MD5::MD5(const std::string& text) : MD5()
{
  update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

MD5::~MD5()
{
  EVP_MD_CTX_free(_context);
}

void MD5::reset()
{
  EVP_DigestInit_ex(_context, EVP_md5(), nullptr);
  _finished = false;
}

void MD5::update(const unsigned char* bytes, size_t length)
{
  EVP_DigestUpdate(_context, bytes, length);
  // The stored digest no longer covers all bytes, so the next digest call computes it again.
  _finished = false;
}

const std::array<unsigned char, 16>& MD5::digest()
{
  // Repeated calls without new bytes return the stored result; the reference stays the same and
  // its contents change after later updates.
  if (!_finished) {
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    EVP_MD_CTX_copy_ex(copy, _context);
    unsigned int size = 0;
    EVP_DigestFinal_ex(copy, _digest.data(), &size);
    EVP_MD_CTX_free(copy);
    _finished = true;
  }
  return _digest;
}

std::string MD5::toString()
{
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : digest()) {
    // The high half comes first: byte 0xA3 gives "a3".
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0f];
  }
  return text;
}

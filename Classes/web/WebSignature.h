#pragma once

#include <string>
#include <utility>
#include <vector>

// The signatures of the signed function-server writes and the role login's bearer token. Shared
// by the game and the local services server; the keys and the salt are handed in, never kept.
class WebSignature {
 public:
  static constexpr int kKeyCount = 16;

  // Key index chosen by the second-to-last byte of the signed id, read as a signed byte with C's
  // remainder by 16; -1 (no key) when the id is shorter than two bytes or that byte is above 127.
  static int keyIndex(const std::string& signedId);
  // MD5 of the text followed by the key, 32 lower-case hexadecimal digits.
  static std::string sign(const std::string& text, const std::string& key);

  // The texts that are signed, without the key.
  static std::string couponText(int pk, long long change, const std::string& payId);
  static std::string currencyText(int pk, const std::string& name, long long amount, const std::string& payId);
  static std::string valuesText(const std::vector<std::pair<std::string, std::string>>& pairs, int pk,
                                const std::string& serial);

  static std::string loginToken(const std::string& account, const std::string& name, const std::string& salt);

  static constexpr const char* kReason = "test";
};

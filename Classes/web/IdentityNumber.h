#pragma once

#include <string>

// The 18-character resident identity number: six digits of the region, the birth date as
// yyyymmdd, three digits of sequence and a check character (a digit or "X") over the first 17.
class IdentityNumber {
 public:
  static constexpr size_t kLength = 18;

  // Digits where digits belong, a real calendar date and the right check character.
  [[nodiscard]] static bool isWellFormed(const std::string& number);
  // The check character of the first 17 digits ('0'-'9' or 'X'); 0 when they are not 17 digits.
  static char checkCharacter(const std::string& first17);
  // The birth date yyyymmdd of a well-formed number; 0 otherwise.
  static int birthDate(const std::string& number);
};

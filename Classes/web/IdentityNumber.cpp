/*
 * Validates an identity number in steps that build on each other: length and digits first, then
 * the calendar date, then the check character. birthDate parses only what passed all three.
 */
#include "web/IdentityNumber.h"

#include <cctype>

namespace {

// Weight i equals 2^(17-i) mod 11: 2^17 leaves 7, 2^1 leaves 2.
constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr char kCheckCharacters[] = "10X98765432";
constexpr int kFirstBirthYear = 1900;

// The caller guarantees that from + count lies within the text.
bool allDigits(const std::string& text, size_t from, size_t count)
{
  for (size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      return false;
    }
  }
  return true;
}

// Month must be 1 to 12. 2000 is a leap year, 1900 is not.
int daysIn(int year, int month)
{
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

char IdentityNumber::checkCharacter(const std::string& first17)
{
  if (first17.size() != 17 || !allDigits(first17, 0, 17)) {
    return 0;
  }
  int sum = 0;
  for (size_t i = 0; i < 17; ++i) {
    sum += (first17[i] - '0') * kWeights[i];
  }
  // Remainder 0 gives '1', 2 gives 'X'.
  return kCheckCharacters[sum % 11];
}

bool IdentityNumber::isWellFormed(const std::string& number)
{
  if (number.size() != kLength || !allDigits(number, 0, 17)) {
    return false;
  }
  const int year = std::stoi(number.substr(6, 4));
  const int month = std::stoi(number.substr(10, 2));
  const int day = std::stoi(number.substr(12, 2));
  // The month is tested before daysIn uses it as an index.
  if (year < kFirstBirthYear || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) {
    return false;
  }
  // Accepts a lower-case x.
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(number[17])));
  return last == checkCharacter(number.substr(0, 17));
}

int IdentityNumber::birthDate(const std::string& number)
{
  return isWellFormed(number) ? std::stoi(number.substr(6, 8)) : 0;
}
